#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for FUZZ_SECONDS (default 120).
# Every target runs; the script fails at the end when one found a fault, could not be
# started or was not built, naming each. A finding's input is kept in
# build/fuzz/findings/<target>/ and named with the command that runs it again.
set -euo pipefail
cd "$(dirname "$0")/.."
# HUP, INT or TERM to its pid ends the install as Ctrl+C does (scripts/lib/install.sh), and the
# build at once, one build of ours at a time in build/fuzz (scripts/lib/build.sh).
. scripts/lib/install.sh
install_command bash scripts/install-deps.sh fuzz
. scripts/lib/build.sh
build_in build/fuzz sh -c 'cmake --preset fuzz >/dev/null && cmake --build --preset fuzz'
SECS="${FUZZ_SECONDS:-120}"
# The font libraries' one-time caches are not leaks of ours.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Recording a full call stack for every allocation takes half the time of a run (the page
# readers allocate a lot): one frame is kept. Every error is still caught; to see where a
# finding's memory came from, run its input again with ASAN_OPTIONS=malloc_context_size=30.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=1}"
# A finding names its functions, files and lines only through the symbolizer of clang's own
# release (installed with the fuzz packages).
symbolizer=$(command -v "$(clang++ -print-prog-name=llvm-symbolizer)" || true)
if [ -z "$symbolizer" ]; then
  echo "FAILED: llvm-symbolizer is missing, so a finding would show bare addresses" >&2
  exit 1
fi
export ASAN_SYMBOLIZER_PATH="$symbolizer" UBSAN_SYMBOLIZER_PATH="$symbolizer"
# The logs, and each target's temporary folder (TMPDIR): in memory where the system has such
# a folder, as the page fuzzers rewrite their cache pages for every input. The targets remove
# their folders when they end; one ended by a finding cannot, and this removes them all.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  work=$(mktemp -d -p /dev/shm brix-fuzz-XXXXXX)
else
  work=$(mktemp -d)
fi
trap 'rm -rf "$work"' EXIT
logs=$work/logs
mkdir "$logs"
# A failing target's report: from the finding's first line (where the stack frames follow),
# else the log's last lines (why the target did not start).
report() {
  local log=$1 first total
  first=$(grep -n -m1 -E "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:" "$log" |
    cut -d: -f1 || true)
  if [ -z "$first" ]; then
    tail -n 40 "$log"
    return
  fi
  total=$(wc -l <"$log")
  if [ $((total - first)) -lt 100 ]; then
    tail -n +"$first" "$log"
  else
    sed -n "${first},$((first + 79))p" "$log"
    echo "[...]"
    tail -n 15 "$log"
  fi
}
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
  mkdir "$work/$name"
  findings=build/fuzz/findings/$name
  mkdir -p "$findings"
  TMPDIR="$work/$name" "$t" -max_total_time="$SECS" -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$logs/$name.log" 2>&1 || status=$?
  rmdir --ignore-fail-on-non-empty "$findings"
  # The lines of a run's end and of a finding, matched whole: the lines of its progress
  # (NEW_FUNC and the like) name the program's functions, whatever their names hold.
  grep -E "^(==|stat::number_of_executed_units:|stat::average_exec_per_sec:|SUMMARY: |ERROR: |Done [0-9]+ runs in )" \
    "$logs/$name.log" || true
  if [ "$status" -ne 0 ]; then
    echo "-- $name ended with status $status; its report:"
    report "$logs/$name.log"
    finding=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$logs/$name.log" | tail -n 1)
    if [ -n "$finding" ]; then
      echo "-- The input is kept in $finding; to run it again:"
      echo "   cd $PWD && LSAN_OPTIONS=suppressions=fuzz/lsan.supp ASAN_SYMBOLIZER_PATH=$symbolizer" \
           "UBSAN_SYMBOLIZER_PATH=$symbolizer $t $finding"
      failed+=("$name (status $status, input $finding)")
    else
      failed+=("$name (status $status)")
    fi
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "OK: every fuzz target ran ${SECS}s without a finding"
