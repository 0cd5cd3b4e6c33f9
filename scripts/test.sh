#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# BRIX_PRESET picks the build (default, ci, asan).
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET="${BRIX_PRESET:-default}"
bash scripts/install-deps.sh test
# The run command may have left the shared build without its tests.
cmake --preset "$PRESET" -DBRIX_BUILD_TESTS=ON >/dev/null
cmake --build --preset "$PRESET"
ctest --preset "$PRESET" -j "$(nproc)"
