#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for FUZZ_SECONDS (default 120).
# Every target runs; the script fails at the end when one found a fault, could not be
# started or was not built, naming each.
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
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# The targets are the sources' names (each fuzz/*.cpp is one executable), so a target the
# build did not make is missed, and nothing else in the build folder is taken for one.
failed=()
for src in fuzz/fuzz_*.cpp; do
  name=$(basename "$src" .cpp)
  t=build/fuzz/fuzz/$name
  if [ ! -f "$t" ] || [ ! -x "$t" ]; then
    echo "== $name: FAILED, not built ($t is missing)"
    failed+=("$name (not built)")
    continue
  fi
  echo "== $t (${SECS}s)"
  # One core each; the rate is the figure the targets are held to (>= 1,000 inputs a second).
  status=0
  "$t" -max_total_time="$SECS" -print_final_stats=1 >"$logs/$name.log" 2>&1 || status=$?
  grep -E "^(==|stat::number_of_executed_units|stat::average_exec_per_sec|SUMMARY)|ERROR|Done" \
    "$logs/$name.log" || true
  if [ "$status" -ne 0 ]; then
    # The fuzzer's own last lines: a finding's report, or why the target did not start.
    echo "-- $name ended with status $status; its last lines:"
    tail -n 30 "$logs/$name.log"
    failed+=("$name (status $status)")
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "OK: every fuzz target ran ${SECS}s without a finding"
