#!/usr/bin/env bash
# Shows the program's main job without the real sites (their names are reserved and fetch
# nothing): builds the program as scripts/run.sh does, starts a page server on 127.0.0.1
# that answers the update's requests with the sample pages the tests use, and starts the
# program on a demo set of eight stocks in a throw-away folder, with every site sent to
# that server (BRIX_SITES). When the program ends, the server is stopped and the folder
# removed. Needs a graphical session. BUILD_DIR: use that build's program, build nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
. scripts/lib/program.sh
need_display
if [ -n "${BUILD_DIR:-}" ]; then
    program=$BUILD_DIR/src/app/Bri510
else
    build_program
fi
. scripts/lib/install.sh
need_packages python3
. scripts/lib/page-server.sh

tmp=$(mktemp -d)
srv=
trap '[ -z "$srv" ] || kill "$srv" 2>/dev/null; rm -rf "$tmp"' EXIT
trap 'exit 130' INT TERM HUP
mkdir -p "$tmp/home"
python3 scripts/make-demo-home.py "$tmp/home" "$tmp/settings.reg"
start_page_server --fixtures "$here/tests/fixtures" --log "$tmp/requests.log"

cat <<EOF
The demo: a set of eight stocks, every site answered by the sample pages on 127.0.0.1:$port
(the same page for each stock). In the program:
  - Update (the first button on the right, or Alt+U) downloads the pages; watch the title.
  - Click a stock in the strip, then its sheets in the tree (Annual Balance Sheet, Insider
    Trade, Splits History ...). "Stocks Tech Watch" at the top of the tree shows the set's
    current prices; the entries under "Consultation" (market movers, earnings surprises,
    winners, losers, upgrades, downgrades, coverage) and under "Market Data" (indexes, IPO,
    splits, funds ...) show the market sheets. Each is built from the page fetched.
  - Zoom (Alt+Z) opens the sheet shown in a window of its own.
Closing the program ends the demo and removes its folder.
EOF
export BRIX_HOME="$tmp/home" BRIX_REGISTRY="$tmp/settings.reg" BRIX_SITES="127.0.0.1:$port"
status=0
start_program "$@" || status=$?
exit "$status"
