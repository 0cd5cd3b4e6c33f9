#!/bin/sh
# Shows the summary options dialog of the first stock under Xvfb and openbox (Alt+M), saves a picture of
# it, presses Enter, and then renders the page written with headless Chromium.
# Pictures: shots/summary-dialog.png and shots/summary-page.png (or the folder given).
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build/default}
out=${1:-$here/shots}
mkdir -p "$out"
. "$here/scripts/lib/install.sh"
need_packages chromium
. "$here/scripts/lib/xvfb-chromium.sh"
. "$here/scripts/lib/xvfb-openbox.sh"
# The program's own open becomes a note of what it would have opened.
demo_home opened
# The first stock of the demo set gets the fixture pages.
for f in "$here"/tests/fixtures/summary/cache/XYZ_*; do
    cp "$f" "$tmp/home/Cache/DataSheet/ACME_${f##*/XYZ_}"
done
{ inside_start BROWSER=true; cat <<INNER
# Select the first stock of the strip, then ask for its summary.
xdotool mousemove --window \$win 190 64 click 1
sleep 0.5
xdotool windowactivate --sync \$win 2>/dev/null || xdotool windowfocus \$win
xdotool key --window \$win alt+m
dlg=""
for i in \$(seq 1 600); do
    dlg=\$(xdotool search --onlyvisible --name "^Summary\$" 2>/dev/null | head -1) && [ -n "\$dlg" ] && break
    sleep 0.1
done
[ -n "\$dlg" ] || { echo "no summary dialog"; kill \$pid; exit 1; }
sleep 0.5
import -window root "$out/summary-dialog.png"
# A click on the dialog's heading gives it the keyboard; Enter is its Generate. The window
# manager hands the focus over; Enter is pressed again while nothing opened.
for try in 1 2 3; do
    xdotool mousemove --window \$dlg 40 15 click 1
    sleep 0.5
    xdotool key Return
    for i in \$(seq 1 40); do [ -s "$tmp/opened" ] && break; sleep 0.1; done
    [ -s "$tmp/opened" ] && break
done
sleep 0.5
kill \$pid
INNER
} > "$tmp/inside.sh"
run_inside_wm 300 1024x700x24
[ -s "$tmp/opened" ] || { echo "the page was not opened"; exit 1; }
page=$(head -n 1 "$tmp/opened")
case "$page" in file://*) ;; *) page="file://$page" ;; esac
# The pictures of the bar lie in the program folder, three folders above the page.
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1000,4200 \
    --user-data-dir="$tmp/chromium" --screenshot="$out/summary-page.png" "$page" 2>/dev/null
echo "saved $out/summary-dialog.png and $out/summary-page.png"
