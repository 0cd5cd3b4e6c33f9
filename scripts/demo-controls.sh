#!/bin/sh
# Builds the controls demo (grid, tree, ticker), shows it under a virtual X display and
# saves a picture of its window as shots/controls-window.png.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib/install.sh"
need_packages xvfb xauth
build=${BUILD_DIR:-$root/build-demo}
mkdir -p "$root/shots"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --target demo_controls -j4
BRIX_TTS_ENGINE=none xvfb-run -a -s "-screen 0 1024x600x24" \
    "$build/tests/demo/demo_controls" "$root/shots/controls-window.png"
echo "saved $root/shots/controls-window.png"
