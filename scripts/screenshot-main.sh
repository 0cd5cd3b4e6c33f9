#!/bin/sh
# Starts the program under Xvfb with a prepared program folder and settings file and
# saves a picture of the main window to shots/main.png (or the path given).
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build-mainwindow}
out=${1:-$here/shots/main.png}
mkdir -p "$(dirname "$out")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home"
python3 "$here/scripts/make-demo-home.py" "$tmp/home" "$tmp/settings.reg"
BRIX_HOME="$tmp/home" BRIX_REGISTRY="$tmp/settings.reg" BRIX_SITES=127.0.0.1:9 \
BRIX_GRAB_PNG="$out" BRIX_GRAB_MS=${GRAB_MS:-2500} BRIX_TTS_ENGINE=none \
    timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" "$build/src/app/Bri510"
echo "saved $out"
