#!/bin/sh
# Starts the program under Xvfb with the report fixture pages as the first stock's cache,
# opens each report sheet from the tree, presses Alt+R and takes "HTML", and checks that
# each page was written and handed to the browser (a stand-in xdg-open logs it). Then every
# page is rendered by headless Chromium into shots/reports/<page>.png to be looked at.
# Run by hand (installs chromium when missing); CI does not run it.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build/dev}
out=${1:-$here/shots/reports}
mkdir -p "$out"
command -v chromium >/dev/null || apt-get install -y chromium >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home/Cache/DataSheet" "$tmp/bin"
python3 "$here/scripts/make-demo-home.py" "$tmp/home" "$tmp/settings.reg"
for f in "$here"/tests/fixtures/reports/source/T_*.Sh; do
    cp "$f" "$tmp/home/Cache/DataSheet/ACME_${f##*/T_}"
done
cat > "$tmp/bin/xdg-open" <<INNER
#!/bin/sh
echo "\$1" >> "$tmp/opened.txt"
INNER
chmod +x "$tmp/bin/xdg-open"

# Children of a stock node, counted from the stock (1 = Profile): sheet kind and position.
kinds="ABS:7 AIS:8 EG:9 EH:10 ER:11 EC:12 IT:13 QR:14 Call:20 Put:21"
cat > "$tmp/inside.sh" <<INNER
#!/bin/sh
PATH="$tmp/bin:\$PATH" BRIX_HOME="$tmp/home" BRIX_REGISTRY="$tmp/settings.reg" BRIX_SITES=127.0.0.1:9 \
    BRIX_TTS_ENGINE=none "$build/src/app/Bri510" &
pid=\$!
win=""
for i in \$(seq 1 40); do
    win=\$(xdotool search --onlyvisible --name "^Brixantello 5.1\$" 2>/dev/null | head -1) && [ -n "\$win" ] && break
    sleep 0.1
done
[ -n "\$win" ] || { echo "FAIL: no main window"; kill \$pid; exit 1; }
sleep 0.5
# Select ACME on the strip, then walk its tree node's children with the keyboard: a child
# below the tree's last row scrolls up to it, and a click on the child opens its sheet.
xdotool mousemove --window \$win 190 64 click 1
sleep 0.5
xdotool mousemove --window \$win 90 50 click 1
xdotool key --window \$win Home Down Right
sleep 0.3
for entry in $kinds; do
    n=\${entry#*:}
    # On the expanded stock node Right steps to its first child, Profile.
    xdotool mousemove --window \$win 90 50 click 1
    xdotool key --window \$win Home Down Right
    for i in \$(seq 2 \$n); do xdotool key --window \$win Down; done
    sleep 0.3
    # Rows are 18 pixels apart from the stock's row at 68; the tree shows rows down to 212.
    y=\$((68 + 18 * n)); [ \$y -gt 212 ] && y=212
    xdotool mousemove --window \$win 90 \$y click 1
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
chmod +x "$tmp/inside.sh"
timeout 120 xvfb-run -a -s "-screen 0 800x500x24" "$tmp/inside.sh"
touch "$tmp/opened.txt"
echo "pages opened:"
cat "$tmp/opened.txt"
fail=0
count=$(sort -u "$tmp/opened.txt" | wc -l)
[ "$count" -eq 10 ] || { echo "FAIL: $count of 10 report pages were opened"; fail=1; }
while read -r page; do
    path=$(python3 -c 'import sys, urllib.parse as u; p = sys.argv[1]; print(u.unquote(u.urlparse(p).path) if p.startswith("file:") else p)' "$page")
    [ -s "$path" ] || { echo "FAIL: page missing: $path"; fail=1; continue; }
    name=$(basename "$path" | sed 's/\.[Hh][Tt][Mm]$//; s/ /_/g')
    folder=$(basename "$(dirname "$path")" | sed 's/ /_/g')
    chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1000,700 \
        --screenshot="$out/${folder}-${name}.png" "file://$path" >/dev/null 2>&1 || { echo "FAIL: chromium on $path"; fail=1; }
done < "$tmp/opened.txt"
# The current prices page with its arrows, written by the tests' own page builder.
mkdir -p "$tmp/prices/Cache/Reports"
cp "$here/tests/fixtures/reports/golden/current.htm" "$tmp/prices/Cache/Reports/Stock Prices.Htm"
cp "$here/src/reports/images/up.gif" "$here/src/reports/images/dn.gif" "$tmp/prices/"
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1400,400 \
    --screenshot="$out/Current.png" "file://$tmp/prices/Cache/Reports/Stock Prices.Htm" >/dev/null 2>&1 || fail=1
[ $fail -eq 0 ] && echo "OK: pictures in $out" || exit 1
