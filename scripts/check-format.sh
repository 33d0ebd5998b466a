#!/usr/bin/env bash
# Every C++ file in the repository as .clang-format lays it out; prints the files that differ.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
status=0
while IFS= read -r -d '' f; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f (run: clang-format -i $f)" >&2
    status=1
  fi
done < <(git ls-files -z '*.cpp' '*.h' 2>/dev/null || find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0)
exit $status
