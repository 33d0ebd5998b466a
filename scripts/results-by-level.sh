#!/usr/bin/env bash
# The bot's RESULT line on every level (0 to 29), seed 1, each run on a fresh data folder, in
# level order, and beside it a digest of each run's log. Speed work must leave both unchanged:
#   scripts/results-by-level.sh build/release/qline before.txt   (then after.txt; cmp both files)
set -euo pipefail
bin="$(realpath "$1")"
out="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
seq 0 29 | xargs -P "$(nproc)" -I{} sh -c \
  "d=\$(mktemp -d -p '$tmp'); '$bin' --headless --level {} --bot --seed 1 --data-dir \$d 2>'$tmp/{}.err' | grep '^RESULT' >'$tmp/{}.txt'; rm -rf \$d"
for n in $(seq 0 29); do cat "$tmp/$n.txt"; done >"$out"
for n in $(seq 0 29); do echo "$n $(sha1sum <"$tmp/$n.err" | cut -d' ' -f1)"; done >"$out.log"
echo "$(wc -l <"$out") RESULT lines in $out, log digests in $out.log" >&2
