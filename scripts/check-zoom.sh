#!/bin/sh
# Zoom windows as a user meets them, under Xvfb with xdotool: the balance sheet of the demo
# stock is opened from the tree and Alt+Z pressed twice; both windows are minimised to strips
# and one restored; a header is dragged in the main grid and in a Zoom grid, and LayOut.dat is
# checked with python3 (only the current-prices sheet's order is saved); Export -> HTML in a
# Zoom window writes the balance-sheet page, rendered by headless Chromium. Pictures go to
# shots/zoom (or the folder given): look at them for aligned strips, the label highlight and
# columns in proportion. Run by hand (installs chromium when missing); CI does not run it.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build/default}
out=${1:-$here/shots/zoom}
. "$here/scripts/lib/xvfb-chromium.sh"
mkdir -p "$out"
need_packages chromium
demo_home opened.txt
for f in "$here"/tests/fixtures/reports/source/T_*.Sh; do
    cp "$f" "$tmp/home/Cache/DataSheet/ACME_${f##*/T_}"
done
cp "$here/tests/fixtures/sheets/abs.html" "$tmp/home/Cache/DataSheet/ACME_ABS.Sh"

{ inside_start; cat <<INNER
# The stock ACME from the strip, then its balance sheet (the stock node's 7th child).
INNER
open_acme_balance_sheet; cat <<INNER
sleep 0.8
cp "$tmp/home/LayOut.dat" "$tmp/layout-before.dat"
import -window root "$out/main-abs.png"
# A header dragged on the balance sheet of the main grid is not saved.
xdotool mousemove --window \$win 300 236 mousedown 1; sleep 0.2
xdotool mousemove --window \$win 320 236; sleep 0.2
xdotool mousemove --window \$win 420 236; sleep 0.2
xdotool mouseup 1
sleep 0.3
xdotool key --window \$win alt+z
sleep 0.8
xdotool key --window \$win alt+z
sleep 0.8
import -window root "$out/two-zooms.png"
zooms=\$(xdotool search --onlyvisible --name "^Zoom\$")
echo "\$zooms" | wc -l > "$tmp/zoom-count.txt"
first=\$(echo "\$zooms" | head -1)
# The two windows open cascaded; the first one moves below the main window.
xdotool windowmove \$first 0 420
sleep 0.5
# A header dragged in a Zoom grid moves the column there only.
xdotool mousemove --window \$first 200 25 mousedown 1; sleep 0.2
xdotool mousemove --window \$first 220 25; sleep 0.2
xdotool mousemove --window \$first 330 25; sleep 0.2
xdotool mouseup 1
sleep 0.3
# Hover the Export label so its highlight shows.
last=\$(echo "\$zooms" | tail -1)
xdotool mousemove --window \$last 125 326; sleep 0.2
xdotool mousemove --window \$last 128 328
sleep 0.3
import -window root "$out/zoom-dragged.png"
# Export -> HTML.
xdotool key --window \$first alt+p
sleep 0.3
xdotool key Down Return
sleep 0.8
for z in \$zooms; do xdotool mousemove --window \$z 100 3 click 1; sleep 0.5; done
import -window root "$out/strips.png"
xdotool mousemove --window \$last 60 3 click 1
sleep 0.5
import -window root "$out/one-restored.png"
kill \$pid
INNER
} > "$tmp/inside.sh"
run_inside 120 1024x700x24
fail=0
count=$(cat "$tmp/zoom-count.txt" 2>/dev/null || echo 0)
[ "$count" -eq 2 ] || { echo "FAIL: $count Zoom windows after Alt+Z twice"; fail=1; }
python3 - "$tmp/layout-before.dat" "$tmp/home/LayOut.dat" <<'PY' || fail=1
import sys
before, after = (open(p, "rb").read() for p in sys.argv[1:3])
if before != after:
    sys.exit("FAIL: a drop on the balance sheet changed LayOut.dat")
PY
touch "$tmp/opened.txt"
echo "pages opened:"; cat "$tmp/opened.txt"
grep -q "Balance" "$tmp/opened.txt" || { echo "FAIL: no balance-sheet page from the Zoom window's Export"; fail=1; }
while read -r page; do
    path=$(page_path "$page")
    shoot_page "$out/export-$(basename "$path" | sed 's/ /_/g; s/\.[Hh][Tt][Mm]$//').png" 1000,700 "file://$path" || fail=1
done < "$tmp/opened.txt"
[ $fail -eq 0 ] && echo "OK: pictures in $out" || exit 1
