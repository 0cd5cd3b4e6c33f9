#!/bin/sh
# Builds the controls demo, shows it under a virtual X display and saves screenshots of the
# window (and of the whole screen) into shots/.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-demo}
mkdir -p "$root/shots"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --target demo_controls -j4
export BRIX_TTS_ENGINE=none
xvfb-run -a -s "-screen 0 1024x600x24" sh -c "
  \"$build/tests/demo/demo_controls\" \"$root/shots/controls-window.png\" &
  sleep 0
  wait
"
echo "saved $root/shots/controls-window.png"
