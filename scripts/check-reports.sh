#!/bin/sh
# Starts the program under Xvfb with the report fixture pages as the first stock's cache,
# opens each report sheet from the tree, presses Alt+R and takes "HTML", and checks that
# each page was written and handed to the browser (a stand-in xdg-open logs it). Then every
# page is rendered by headless Chromium into shots/reports/<page>.png to be looked at.
# Run by hand (installs chromium when missing); CI does not run it.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build/default}
out=${1:-$here/shots/reports}
. "$here/scripts/lib/xvfb-chromium.sh"
mkdir -p "$out"
need_packages chromium
demo_home opened.txt
for f in "$here"/tests/fixtures/reports/source/T_*.Sh; do
    cp "$f" "$tmp/home/Cache/DataSheet/ACME_${f##*/T_}"
done

# Children of a stock node, counted from the stock (1 = Profile): sheet kind and position.
kinds="ABS:7 AIS:8 EG:9 EH:10 ER:11 EC:12 IT:13 QR:14 Call:20 Put:21"
{ inside_start; cat <<INNER
# Select ACME on the strip, then walk its tree node's children with the keyboard: a child
# below the tree's last row scrolls up to it, and a click on the child opens its sheet.
xdotool mousemove --window \$win 190 64 click 1
sleep 0.5
xdotool mousemove --window \$win 90 50 click 1
xdotool key --window \$win Home Down Right
sleep 0.3
prev=50
for entry in $kinds; do
    n=\${entry#*:}
    # The tree gets the keyboard from a click on the row chosen last (at first the set's
    # node): a click on whatever row lies at the top would open that node's page.
    # On the expanded stock node Right steps to its first child, Profile.
    xdotool mousemove --window \$win 90 \$prev click 1
    xdotool key --window \$win Home Down Right
    for i in \$(seq 2 \$n); do xdotool key --window \$win Down; done
    sleep 0.3
    # Rows are 18 pixels apart from the stock's row at 68; above the tree's horizontal
    # scroll bar the last whole row is at 194, where a child further down is scrolled to.
    y=\$((68 + 18 * n)); [ \$y -gt 194 ] && y=194
    xdotool mousemove --window \$win 90 \$y click 1
    prev=\$y
    sleep 0.5
    xdotool key --window \$win alt+r
    sleep 0.3
    xdotool key Down Return
    sleep 0.5
    import -window root "$out/window-\${entry%%:*}.png"
done
# The current prices page from the set: the strip's own sheet is not reachable here, so
# only the pages above are taken through the menu.
kill \$pid
INNER
} > "$tmp/inside.sh"
run_inside 120 800x500x24
touch "$tmp/opened.txt"
echo "pages opened:"
cat "$tmp/opened.txt"
fail=0
count=$(sort -u "$tmp/opened.txt" | wc -l)
[ "$count" -eq 10 ] || { echo "FAIL: $count of 10 report pages were opened"; fail=1; }
while read -r page; do
    path=$(page_path "$page")
    [ -s "$path" ] || { echo "FAIL: page missing: $path"; fail=1; continue; }
    name=$(basename "$path" | sed 's/\.[Hh][Tt][Mm]$//; s/ /_/g')
    folder=$(basename "$(dirname "$path")" | sed 's/ /_/g')
    shoot_page "$out/${folder}-${name}.png" 1000,700 "file://$path" || { echo "FAIL: chromium on $path"; fail=1; }
done < "$tmp/opened.txt"
# The current prices page with its arrows, written by the tests' own page builder.
mkdir -p "$tmp/prices/Cache/Reports"
cp "$here/tests/fixtures/reports/golden/current.htm" "$tmp/prices/Cache/Reports/Stock Prices.Htm"
cp "$here/src/reports/images/up.gif" "$here/src/reports/images/dn.gif" "$tmp/prices/"
shoot_page "$out/Current.png" 1400,400 "file://$tmp/prices/Cache/Reports/Stock Prices.Htm" || fail=1
[ $fail -eq 0 ] && echo "OK: pictures in $out" || exit 1
