#!/usr/bin/env bash
# Installs what the benchmarks need, builds them (preset bench, a Release build in
# build/bench) and runs every one; the arguments go to each benchmark, e.g.
# --benchmark_filter=Grid or --benchmark_min_time=0.01. Ends with 0 only when every
# benchmark was built and ran to its end; otherwise names the ones that did not.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh bench
cmake --preset bench >/dev/null
cmake --build --preset bench
# The benchmarks are the sources' names (each bench/*.cpp is one executable), so one the
# build did not make is missed, and nothing else in the build folder is taken for one.
failed=()
ran=0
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
  "$b" "$@" || status=$?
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
echo "OK: $ran benchmarks ran"
