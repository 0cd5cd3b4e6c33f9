#!/usr/bin/env bash
# Installs what building and running need, builds the program (not its tests) in
# build/default, where the test command adds its tests, and starts it. Needs a graphical
# session; without one it says so before building.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/program.sh
need_display
build_program
start_program "$@"
