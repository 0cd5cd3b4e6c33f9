#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for FUZZ_SECONDS (default 120).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
SECS="${FUZZ_SECONDS:-120}"
# The font libraries' one-time caches are not leaks of ours.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Recording a full call stack for every allocation takes half the time of a run (the page
# readers allocate a lot): one frame is kept. Every error is still caught; to see where a
# finding's memory came from, run its input again with ASAN_OPTIONS=malloc_context_size=30.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=1}"
for t in build/fuzz/fuzz/fuzz_*; do
  [ -x "$t" ] || continue
  echo "== $t (${SECS}s)"
  # One core each; the rate is the figure the targets are held to (>= 1,000 inputs a second).
  # A finding ends the script with the fuzzer's failure; only grep's "no line" is forgiven.
  "$t" -max_total_time="$SECS" -print_final_stats=1 2>&1 \
    | { grep -E "^(==|stat::number_of_executed_units|stat::average_exec_per_sec|SUMMARY)|ERROR|Done" || true; }
done
