#!/usr/bin/env bash
# Installs what the benchmarks need, builds them (preset bench, a Release build in
# build/bench) and runs every one; the arguments go to each benchmark, e.g.
# --benchmark_filter=Grid or --benchmark_min_time=0.01. Ends with 0 only when every
# benchmark was built and ran to its end; otherwise names the ones that did not. A goal
# "MISSED" is no failure: each ratio is measured beside its baseline in the same run on this
# machine, and its goal is the speed aimed at; the closing line counts them.
set -euo pipefail
cd "$(dirname "$0")/.."
# HUP, INT or TERM to its pid ends the install as Ctrl+C does (scripts/lib/install.sh), and the
# build at once, one build of ours at a time in build/bench (scripts/lib/build.sh).
. scripts/lib/install.sh
install_command bash scripts/install-deps.sh bench
. scripts/lib/build.sh
build_in build/bench sh -c 'cmake --preset bench >/dev/null && cmake --build --preset bench'
# The benchmarks are the sources' names (each bench/*.cpp is one executable), so one the
# build did not make is missed, and nothing else in the build folder is taken for one.
failed=()
ran=0
missed=0
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for src in bench/*.cpp; do
  name=$(basename "$src" .cpp)
  b=build/bench/bench/$name
  if [ ! -f "$b" ] || [ ! -x "$b" ]; then
    echo "== $name: FAILED, not built ($b is missing)"
    failed+=("$name (not built)")
    continue
  fi
  echo "== $name"
  status=0
  "$b" "$@" | tee "$out" || status=$?
  # A goal's line ends with its verdict, "met)" or "MISSED)": a line is a goal, counted once.
  n=$(grep -c 'MISSED)$' "$out") || true
  missed=$((missed + n))
  if [ "$status" -ne 0 ]; then
    echo "-- $name ended with status $status"
    failed+=("$name (status $status)")
  else
    ran=$((ran + 1))
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
[ "$ran" -gt 0 ] || { echo "FAILED: no benchmark found under bench/"; exit 1; }
if [ "$missed" -eq 0 ]; then
  echo "OK: $ran benchmarks ran, every goal met"
else
  echo "OK: $ran benchmarks ran; $missed goals MISSED on this machine in this run (a ratio measured" \
       "beside its baseline falls short of the speed aimed at: a measurement, not a failure of the command)"
fi
