#!/bin/sh
# Starts the program under Xvfb with a prepared program folder and settings file, selects
# the first stock of the strip so the ticker runs, and saves a picture of the screen to
# shots/main.png (or the path given).
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/lib/install.sh"
need_packages xvfb xauth xdotool imagemagick python3
. "$here/scripts/lib/x-session.sh"
build=${BUILD_DIR:-$here/build/default}
out=${1:-$here/shots/main.png}
mkdir -p "$(dirname "$out")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home"
python3 "$here/scripts/make-demo-home.py" "$tmp/home" "$tmp/settings.reg"
cat > "$tmp/inside.sh" <<INNER
#!/bin/sh
BRIX_HOME="$tmp/home" BRIX_REGISTRY="$tmp/settings.reg" BRIX_SITES=127.0.0.1:9 BRIX_TTS_ENGINE=none \
    "$build/src/app/Bri510" &
pid=\$!
win=""
for i in \$(seq 1 600); do
    win=\$(xdotool search --name "^Brixantello 5.1\$" 2>/dev/null | head -1) && [ -n "\$win" ] && break
    sleep 0.1
done
[ -n "\$win" ] || { echo "no main window"; kill \$pid; exit 1; }
sleep 0.5
# Click the first strip line's symbol (PicCont at 8,40; label at 168,16 inside it).
xdotool mousemove --window \$win 190 64 click 1
xdotool mousemove --window \$win 300 330
sleep 4
import -window root "$out"
kill \$pid
INNER
chmod +x "$tmp/inside.sh"
x_session 300 800x500x24 "$tmp/inside.sh"
echo "saved $out"
