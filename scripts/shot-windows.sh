#!/bin/sh
# Pictures of the program's windows for a person to look at, each set up as the tests set it
# up: the first-run, mail and adviser windows, the research windows, the settings window's
# pages and the upgrade window, the main window in daily use and at a stock's sheets, the
# tree, the stock sheets, and the news reader against a small news server on 127.0.0.1.
# Written under Xvfb into shots/program (or the folder given); look at each: readable,
# aligned, nothing cut off. Needs the test build (BUILD_DIR, default build/default).
# The market sheets have their own script, shoot-market-sheets.sh.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build/default}
out=${1:-$here/shots/program}
shots=$build/tests/shots/brix_shots
. "$here/scripts/lib/test-program.sh"
need_test_program "$shots"
. "$here/scripts/lib/install.sh"
need_packages xvfb xauth
mkdir -p "$out"
. "$here/scripts/lib/x-session.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
BRIX_SHOT_DIR="$out" QT_QPA_PLATFORM=xcb BRIX_TTS_ENGINE=none ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export BRIX_SHOT_DIR QT_QPA_PLATFORM BRIX_TTS_ENGINE ASAN_OPTIONS
x_session 300 1280x900x24 "$shots" --gtest_filter='-MarketShots.*'
echo "saved to $out"
