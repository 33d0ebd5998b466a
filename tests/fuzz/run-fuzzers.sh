#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time on its seed corpus, all at once.
#   tests/fuzz/run-fuzzers.sh BUILD_DIR [SECONDS_PER_TARGET]
# New inputs go to BUILD_DIR/fuzz-work/<target> (the seed corpus in the tree is never written);
# an input that crashed, hung, leaked or broke a promise is left in BUILD_DIR/fuzz-findings/<target>
# and fails the run. Copy it into tests/fuzz/regressions/<target>/ once the fault is fixed, so the
# normal test run replays it for good.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:?usage: run-fuzzers.sh BUILD_DIR [SECONDS]}"
seconds="${2:-25}"
# With QL_FUZZ_RUNS set, each target runs that many inputs from a fixed seed instead of for a time:
# the same tree then always explores the same inputs (CI uses this, so a run is repeatable).
if [[ -n "${QL_FUZZ_RUNS:-}" ]]; then
  budget=(-runs="$QL_FUZZ_RUNS" -seed=1)
  what="$QL_FUZZ_RUNS runs"
else
  budget=(-max_total_time="$seconds")
  what="${seconds} s"
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"

targets=()
for f in "$build"/fuzz/fuzz_*; do
  [[ -x "$f" ]] && targets+=("$(basename "$f" | sed 's/^fuzz_//')")
done
if ((${#targets[@]} == 0)); then
  echo "fuzz: no fuzz targets in $build/fuzz" >&2
  exit 1
fi

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/fuzz-work/$t" "$build/fuzz-findings/$t"
  # -timeout turns a hang into a finding; -rss_limit_mb a runaway allocation.
  "$build/fuzz/fuzz_$t" "$build/fuzz-work/$t" "$here/corpus/$t" \
    "${budget[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-findings/$t/" >"$build/fuzz-$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$t.log")"
    echo "fuzz $t: ok, ${runs:-?} inputs (${what})"
  else
    status=1
    echo "fuzz $t: FAILED (log: $build/fuzz-$t.log; input kept in $build/fuzz-findings/$t/)" >&2
    grep -E "^(==[0-9]+==ERROR|SUMMARY|fuzz $t:)|runtime error" "$build/fuzz-$t.log" | head -5 >&2
  fi
done
exit $status
