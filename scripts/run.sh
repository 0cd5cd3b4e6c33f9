#!/usr/bin/env bash
# Installs what building and running need, builds the program (not its tests) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake --preset default -DBRIX_BUILD_TESTS=OFF >/dev/null
cmake --build --preset default --target Bri510
exec ./build/default/src/app/Bri510 "$@"
