#!/bin/sh
# Owned windows and boxes under a window manager (openbox on Xvfb), as a user meets them:
# three Zoom windows of the demo stock's balance sheet open cascaded and stay in front when
# the main window is clicked; all roll up to strips and one is restored where it stood, below
# the other strips; the news reader's "Load All Groups?" box opens over the reader, which
# stays in front after the answer; a header drag shows the drop bar. Then, with the main
# window maximised and three Zoom windows open, one after another is rolled up by its bar
# and restored, 30 times: every full-size window stays where it stood. Last, a Zoom window's
# own title-bar minimise button rolls it into a strip and hides nothing else. Pictures go to
# shots/windows (or the folder given): look at them. Exits non-zero on a fault.
# As root with BRIX_TEST_USER set (CI), the X session and the program run as that account
# (scripts/lib/test-account.sh); the pictures are taken in the session's folder and copied.
# Stopped (INT, TERM, HUP, or killed outright), it leaves nothing running and no folder
# (scripts/lib/self-group.sh). Without a window manager, or out of its 900 s, it stops with a
# FAIL line that says why, or which step it was waiting for.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build/default}
out=${1:-$here/shots/windows}
. "$here/scripts/lib/xvfb-chromium.sh"
. "$here/scripts/lib/xvfb-openbox.sh"
. "$here/scripts/lib/self-group.sh"
rerun_in_group "$@"
mkdir -p "$out"
demo_home opened.txt
cp "$here/tests/fixtures/sheets/abs.html" "$tmp/home/Cache/DataSheet/ACME_ABS.Sh"
mkdir "$tmp/shots"
x_user=$(test_account "$build/src/app/Bri510")

# shellcheck disable=SC2119 # the program starts with no words added
{ inside_start; stack_helpers; cat <<INNER
out="$tmp/shots"
result="$tmp/result.txt"
waiting="$tmp/waiting"
INNER
cat <<'INNER'
: > "$result"
# Notes the step under way: what the session waits for, should it run out of time.
step() {
    current=$*
    echo "$current" >> "$waiting"
}
# Waits until the shell condition $2 holds, at most $1 seconds; false when it never did.
wait_until() {
    echo "$current, until $2" >> "$waiting"
    limit=$(($1 * 10)); n=0
    while ! eval "$2" >/dev/null 2>&1; do
        n=$((n + 1)); [ $n -ge $limit ] && return 1
        sleep 0.1
    done
}
# "x y width height" of window $1's inside on the screen.
place() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}
width_of() { place "$1" | cut -d' ' -f3; }
left_of() { place "$1" | cut -d' ' -f1; }
zoom_count() { xdotool search --onlyvisible --name "^Zoom$" 2>/dev/null | wc -l; }
iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q Iconic; }
maximised() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
# True when the places $1 and $2 ("x y w h") are the same within two pixels.
same_place() {
    set -- $1 $2
    for d in $(($1 - $5)) $(($2 - $6)) $(($3 - $7)) $(($4 - $8)); do
        [ ${d#-} -le 2 ] || return 1
    done
}
# Alt+Z in the main window; waits for Zoom window number $1.
open_zoom() {
    xdotool windowactivate --sync $win key alt+z
    wait_until 60 "[ \$(zoom_count) -ge $1 ]"
}
# Brings Zoom window $1 to the front (a restored window covers the others' bars) and clicks
# the minimise bar across its top.
click_bar() {
    xdotool windowactivate --sync "$1" 2>/dev/null
    xdotool mousemove --window "$1" 8 3 click 1
}
strip_width=150
full_width=587
# The Zoom window number $1 of $zooms.
zoom() { echo "$zooms" | sed -n "$1p"; }
# Records where each Zoom window stands (stood_1, stood_2, ...).
record_places() {
    i=0
    for z in $zooms; do i=$((i + 1)); eval "stood_$i=\"$(place $z)\""; done
}
# Notes in the result each Zoom window but number $1 that is not where it stood, with $2.
check_places() {
    i=0
    for o in $zooms; do
        i=$((i + 1)); [ $i -eq $1 ] && continue
        eval "stood=\"\$stood_$i\""
        now=$(place $o)
        same_place "$now" "$stood" || echo "moved: $2: window $i from $stood to $now" >> "$result"
    done
}
# The balance sheet of ACME (the stock node's 7th child), then Alt+Z three times, clicking
# the main window's title bar between and after.
step "ACME's balance sheet and three Zoom windows of it"
INNER
open_acme_balance_sheet; cat <<'INNER'
sleep 1
eval $(xdotool getwindowgeometry --shell $win | sed 's/^/main_/')
for n in 1 2 3; do
    open_zoom $n
    xdotool mousemove $((main_X + 300)) $((main_Y - 10)) click 1; sleep 0.3
done
import -window root "$out/zooms-after-main-click.png"
zooms=$(xdotool search --onlyvisible --name "^Zoom$")
first=$(zoom 1); middle=$(zoom 2); last=$(zoom 3)
echo "zooms $(echo "$zooms" | wc -l)" >> "$result"
echo "first-above-main $(above $first $win)" >> "$result"
echo "last-above-main $(above $last $win)" >> "$result"
eval $(xdotool getwindowgeometry --shell $first | sed 's/^/a_/')
eval $(xdotool getwindowgeometry --shell $last | sed 's/^/b_/')
echo "cascade $((b_X - a_X)) $((b_Y - a_Y))" >> "$result"
# All to strips, the last one restored.
step "the Zoom windows rolled up to strips, and the last one restored"
for z in $zooms; do click_bar $z; wait_until 60 "[ \$(width_of $z) -eq $strip_width ]"; done
sleep 0.3
import -window root "$out/strips.png"
click_bar $last
wait_until 60 "[ \$(width_of $last) -eq $full_width ]"
sleep 0.3
eval $(xdotool getwindowgeometry --shell $last | sed 's/^/c_/')
echo "restored $((c_X - b_X)) $((c_Y - b_Y))" >> "$result"
echo "strips-above-restored $(above $first $last)$(above $middle $last)" >> "$result"
import -window root "$out/one-restored.png"
for z in $zooms; do xdotool windowactivate --sync $z key Escape 2>/dev/null || true; done
wait_until 60 "[ \$(zoom_count) -eq 0 ]"
# The news reader asks "Load All Groups?"; the answer is No.
step "the news reader and its box \"Load All Groups?\""
xdotool windowactivate --sync $win key alt+o
wait_until 60 "xdotool search --onlyvisible --name 'Veduda Reader'"; sleep 0.5
reader=$(xdotool search --onlyvisible --name "Veduda Reader" | head -1)
# Its "Server List" button.
xdotool mousemove --window $reader 555 68 click 1
wait_until 60 "xdotool search --onlyvisible --name '^Load All Groups'"; sleep 0.3
import -window root "$out/load-all-groups.png"
box=$(xdotool search --onlyvisible --name "^Load All Groups" | head -1)
[ -n "$box" ] && echo "box-transient-for-reader $(xprop -id $box WM_TRANSIENT_FOR | grep -c $(printf '0x%x' $reader))" >> "$result"
xdotool key Escape
wait_until 60 "! xdotool search --onlyvisible --name '^Load All Groups'"; sleep 0.3
echo "reader-still-open $(xdotool search --onlyvisible --name "Veduda Reader" | wc -l)" >> "$result"
echo "reader-above-main $(above $reader $win)" >> "$result"
import -window root "$out/after-answer.png"
xdotool windowactivate --sync $reader key alt+x 2>/dev/null || true
wait_until 60 "! xdotool search --onlyvisible --name 'Veduda Reader'"
# A header dragged in the main grid (the balance sheet) shows the drop bar.
step "a header dragged in the main grid"
xdotool windowactivate --sync $win
xdotool mousemove --window $win 300 256 mousedown 1; sleep 0.2
xdotool mousemove --window $win 320 256; sleep 0.2
xdotool mousemove --window $win 400 262; sleep 0.2
xdotool mousemove --window $win 420 262; sleep 0.4
import -window root "$out/drop-bar.png"
xdotool mouseup 1
# The main window maximised (its title bar's maximise button, the second from the right) and
# three Zoom windows in their cascade; each in turn is rolled up by its bar and restored, 30
# times. Every full-size window stays where it stood.
step "the main window maximised, then 30 roll-ups of its Zoom windows"
xdotool windowactivate --sync $win
set -- $(place $win)
title=$(xprop -id $win _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g' | cut -d' ' -f3)
button=$((title - 9))
xdotool mousemove $(($1 + $3 - 4 - 2 * (button + 4) + button / 2 + 1)) $(($2 - title + 4 + button / 2)) click 1
wait_until 60 "maximised $win" && echo "main-maximised yes" >> "$result"
for n in 1 2 3; do open_zoom $n; done
zooms=$(xdotool search --onlyvisible --name "^Zoom$")
record_places
rounds=0
for round in $(seq 1 30); do
    k=$(( (round - 1) % 3 + 1 ))
    z=$(zoom $k)
    click_bar $z
    # Rolled up, then placed in the strips' row at the left.
    wait_until 60 "[ \$(width_of $z) -eq $strip_width ] && [ \$(left_of $z) -lt 200 ]" ||
        echo "moved: round $round: window $k did not roll up" >> "$result"
    sleep 0.2
    check_places $k "round $round"
    [ $round -eq 1 ] && import -window root "$out/maximised-one-strip.png"
    click_bar $z
    eval "stood=\"\$stood_$k\""
    wait_until 60 "same_place \"\$(place $z)\" \"$stood\"" ||
        echo "moved: round $round: window $k came back at $(place $z), stood at $stood" >> "$result"
    rounds=$round
done
echo "rounds $rounds" >> "$result"
# The title bar's own minimise button of the middle window. Openbox draws the icon and the
# caption, then the iconify, maximise and close buttons at the right: squares a little
# smaller than the title bar, each with padding.
step "the middle Zoom window's title-bar minimise button"
z=$(zoom 2)
xdotool windowactivate --sync $z 2>/dev/null
set -- $(place $z)
title=$(xprop -id $z _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g' | cut -d' ' -f3)
button=$((title - 9))
xdotool mousemove $(($1 + $3 - 4 - 3 * (button + 4) + button / 2 + 1)) $(($2 - title + 4 + button / 2)) click 1
wait_until 60 "[ \$(width_of $z) -eq $strip_width ] && [ \$(left_of $z) -lt 200 ] && ! iconic $z" &&
    echo "title-minimise-strip yes" >> "$result"
sleep 0.5
import -window root "$out/title-bar-minimise.png"
hidden=0
for w in $win $zooms; do iconic $w && hidden=$((hidden + 1)); done
echo "title-minimise-hidden $hidden" >> "$result"
maximised $win && echo "title-minimise-main-maximised yes" >> "$result"
check_places 2 "title-bar minimise"
kill $pid
INNER
} > "$tmp/inside.sh"
# A session that runs out of time, or finds no window manager, ends the script, saying so.
session=0
run_inside_wm 900 1024x700x24 || session=$?
for shot in "$tmp"/shots/*.png; do [ ! -e "$shot" ] || cp "$shot" "$out"/; done
cat "$tmp/result.txt" 2>/dev/null || true
fail=0
[ "$session" -eq 0 ] || { echo "FAIL: the session ended with status $session (what it said is above)"; fail=1; }
grep -q "^zooms 3$" "$tmp/result.txt" || { echo "FAIL: not three Zoom windows"; fail=1; }
grep -q "^first-above-main yes$" "$tmp/result.txt" || { echo "FAIL: a Zoom window fell behind the main window"; fail=1; }
grep -q "^last-above-main yes$" "$tmp/result.txt" || { echo "FAIL: a Zoom window fell behind the main window"; fail=1; }
grep -q "^cascade 0 0$" "$tmp/result.txt" && { echo "FAIL: the second Zoom window opened on the first"; fail=1; }
grep -q "^restored 0 0$" "$tmp/result.txt" || { echo "FAIL: the restored window is not where it stood"; fail=1; }
grep -q "^strips-above-restored yesyes$" "$tmp/result.txt" || { echo "FAIL: the restored window covers a strip"; fail=1; }
grep -q "^box-transient-for-reader 1$" "$tmp/result.txt" || { echo "FAIL: the box is not owned by the reader"; fail=1; }
grep -q "^reader-above-main yes$" "$tmp/result.txt" || { echo "FAIL: the reader fell behind after the answer"; fail=1; }
grep -q "^main-maximised yes$" "$tmp/result.txt" || { echo "FAIL: the main window did not maximise"; fail=1; }
grep -q "^rounds 30$" "$tmp/result.txt" || { echo "FAIL: the 30 roll-ups did not all run"; fail=1; }
grep -q "^moved: " "$tmp/result.txt" && { echo "FAIL: a roll-up moved a full-size Zoom window"; fail=1; }
grep -q "^title-minimise-strip yes$" "$tmp/result.txt" || { echo "FAIL: the title bar's minimise did not roll the Zoom window up"; fail=1; }
grep -q "^title-minimise-hidden 0$" "$tmp/result.txt" || { echo "FAIL: the title bar's minimise hid windows"; fail=1; }
grep -q "^title-minimise-main-maximised yes$" "$tmp/result.txt" || { echo "FAIL: the main window lost its maximised state"; fail=1; }
[ $fail -eq 0 ] && echo "OK: pictures in $out" || { echo "FAIL: check-windows: see the lines above; pictures in $out"; exit 1; }
