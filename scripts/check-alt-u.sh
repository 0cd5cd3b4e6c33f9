#!/bin/sh
# Starts the program under Xvfb against a loopback page server (BRIX_SITES), checks that the
# main window appears (and says how long it took), presses Alt+U with xdotool and checks that
# the set's data file then holds the quote of the served page.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/lib/install.sh"
need_packages xvfb xauth xdotool python3
. "$here/scripts/lib/x-session.sh"
build=${BUILD_DIR:-$here/build/default}
tmp=$(mktemp -d)
srv=
trap '[ -z "$srv" ] || kill $srv 2>/dev/null; rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home"
python3 "$here/scripts/make-demo-home.py" "$tmp/home" "$tmp/settings.reg"
python3 - "$tmp/settings.reg" <<'PY'
import sys
p = sys.argv[1]
text = open(p, "rb").read().decode("cp1252")
boxes = "".join('"Update%d"="%s"\r\n' % (i, "1" if i == 1 else "0") for i in range(88))
text = text.replace('"LastGroup"="0"\r\n', '"LastGroup"="0"\r\n"Prompt"="0"\r\n' + boxes)
open(p, "wb").write(text.encode("cp1252"))
PY
. "$here/scripts/lib/page-server.sh"
start_page_server --page "$here/tests/fixtures/update/quote.html"
cat > "$tmp/inside.sh" <<INNER
#!/bin/sh
BRIX_HOME="$tmp/home" BRIX_REGISTRY="$tmp/settings.reg" BRIX_SITES=127.0.0.1:$port BRIX_TTS_ENGINE=none \
    "$build/src/app/Bri510" &
pid=\$!
start=\$(date +%s%N)
win=""
# Up to a minute: only a window that never comes takes that long.
for i in \$(seq 1 1200); do
    win=\$(xdotool search --onlyvisible --name "^Brixantello 5.1\$" 2>/dev/null | head -1) && [ -n "\$win" ] && break
    sleep 0.05
done
[ -n "\$win" ] || { echo "FAIL: no main window"; kill \$pid; exit 1; }
echo "main window after \$(( (\$(date +%s%N) - start) / 1000000 )) ms"
xdotool windowactivate --sync \$win 2>/dev/null || xdotool windowfocus \$win
xdotool key --window \$win alt+u
# Until the quote is saved (up to a minute), then the program is ended.
for i in \$(seq 1 600); do grep -aq "12 3/8" "$tmp/home/Set0.dat" && break; sleep 0.1; done
kill \$pid
INNER
chmod +x "$tmp/inside.sh"
x_session 300 1280x1024x24 "$tmp/inside.sh"
if python3 - "$tmp/home/Set0.dat" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if b"12 3/8" in data else 1)
PY
then echo "OK: the set's data file holds the parsed quote"; else echo "FAIL: no quote in Set0.dat"; exit 1; fi
