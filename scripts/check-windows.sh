#!/bin/sh
# Owned windows and boxes under a window manager (openbox on Xvfb), as a user meets them:
# three Zoom windows of the demo stock's balance sheet open cascaded and stay in front when
# the main window is clicked; all roll up to strips and one is restored where it stood, below
# the other strips; the news
# reader's "Load All Groups?" box opens over the reader, which stays in front after the
# answer; a header drag shows the drop bar. Pictures go to shots/windows (or the folder
# given): look at them. Run by hand; CI does not run it.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build/default}
out=${1:-$here/shots/windows}
. "$here/scripts/lib/xvfb-chromium.sh"
. "$here/scripts/lib/xvfb-openbox.sh"
mkdir -p "$out"
demo_home opened.txt
cp "$here/tests/fixtures/sheets/abs.html" "$tmp/home/Cache/DataSheet/ACME_ABS.Sh"

{ inside_start; stack_helpers; cat <<INNER
result="$tmp/result.txt"
: > "\$result"
# The balance sheet of ACME (the stock node's 7th child), then Alt+Z three times, clicking
# the main window's title bar between and after.
INNER
open_acme_balance_sheet; cat <<INNER
sleep 1
xdotool key alt+z; sleep 1.2
eval \$(xdotool getwindowgeometry --shell \$win | sed 's/^/main_/')
xdotool mousemove \$((main_X + 300)) \$((main_Y - 10)) click 1; sleep 0.5
xdotool key alt+z; sleep 1.2
xdotool mousemove \$((main_X + 300)) \$((main_Y - 10)) click 1; sleep 0.5
xdotool key alt+z; sleep 1.2
xdotool mousemove \$((main_X + 300)) \$((main_Y - 10)) click 1; sleep 0.5
import -window root "$out/zooms-after-main-click.png"
zooms=\$(xdotool search --onlyvisible --name "^Zoom\$")
first=\$(echo "\$zooms" | head -1); last=\$(echo "\$zooms" | tail -1)
middle=\$(echo "\$zooms" | sed -n 2p)
echo "zooms \$(echo "\$zooms" | wc -l)" >> "\$result"
echo "first-above-main \$(above \$first \$win)" >> "\$result"
echo "last-above-main \$(above \$last \$win)" >> "\$result"
eval \$(xdotool getwindowgeometry --shell \$first | sed 's/^/a_/')
eval \$(xdotool getwindowgeometry --shell \$last | sed 's/^/b_/')
echo "cascade \$((b_X - a_X)) \$((b_Y - a_Y))" >> "\$result"
# All to strips, the last one restored.
for z in \$zooms; do xdotool mousemove --window \$z 100 3 click 1; sleep 0.7; done
import -window root "$out/strips.png"
xdotool mousemove --window \$last 60 3 click 1; sleep 0.8
eval \$(xdotool getwindowgeometry --shell \$last | sed 's/^/c_/')
echo "restored \$((c_X - b_X)) \$((c_Y - b_Y))" >> "\$result"
echo "strips-above-restored \$(above \$first \$last)\$(above \$middle \$last)" >> "\$result"
import -window root "$out/one-restored.png"
for z in \$zooms; do xdotool windowactivate --sync \$z key Escape 2>/dev/null || true; sleep 0.3; done
sleep 1
# The news reader asks "Load All Groups?"; the answer is No.
xdotool windowactivate --sync \$win key alt+o; sleep 1.5
reader=\$(xdotool search --onlyvisible --name "Veduda Reader" | head -1)
# Its "Server List" button.
xdotool mousemove --window \$reader 555 68 click 1; sleep 1
import -window root "$out/load-all-groups.png"
box=\$(xdotool search --onlyvisible --name "^Load All Groups" | head -1)
[ -n "\$box" ] && echo "box-transient-for-reader \$(xprop -id \$box WM_TRANSIENT_FOR | grep -c \$(printf '0x%x' \$reader))" >> "\$result"
xdotool key Escape; sleep 0.8
echo "reader-still-open \$(xdotool search --onlyvisible --name "Veduda Reader" | wc -l)" >> "\$result"
echo "reader-above-main \$(above \$reader \$win)" >> "\$result"
import -window root "$out/after-answer.png"
xdotool windowactivate --sync \$reader key alt+x 2>/dev/null || true; sleep 1
# A header dragged in the main grid (the balance sheet) shows the drop bar.
xdotool windowactivate --sync \$win
xdotool mousemove --window \$win 300 256 mousedown 1; sleep 0.2
xdotool mousemove --window \$win 320 256; sleep 0.2
xdotool mousemove --window \$win 400 262; sleep 0.2
xdotool mousemove --window \$win 420 262; sleep 0.4
import -window root "$out/drop-bar.png"
xdotool mouseup 1
kill \$pid
INNER
} > "$tmp/inside.sh"
run_inside_wm 120 1024x700x24
cat "$tmp/result.txt"
fail=0
grep -q "^zooms 3$" "$tmp/result.txt" || { echo "FAIL: not three Zoom windows"; fail=1; }
grep -q "^first-above-main yes$" "$tmp/result.txt" || { echo "FAIL: a Zoom window fell behind the main window"; fail=1; }
grep -q "^last-above-main yes$" "$tmp/result.txt" || { echo "FAIL: a Zoom window fell behind the main window"; fail=1; }
grep -q "^cascade 0 0$" "$tmp/result.txt" && { echo "FAIL: the second Zoom window opened on the first"; fail=1; }
grep -q "^restored 0 0$" "$tmp/result.txt" || { echo "FAIL: the restored window is not where it stood"; fail=1; }
grep -q "^strips-above-restored yesyes$" "$tmp/result.txt" || { echo "FAIL: the restored window covers a strip"; fail=1; }
grep -q "^box-transient-for-reader 1$" "$tmp/result.txt" || { echo "FAIL: the box is not owned by the reader"; fail=1; }
grep -q "^reader-above-main yes$" "$tmp/result.txt" || { echo "FAIL: the reader fell behind after the answer"; fail=1; }
[ $fail -eq 0 ] && echo "OK: pictures in $out" || exit 1
