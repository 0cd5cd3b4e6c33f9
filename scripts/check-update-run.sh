#!/bin/sh
# Starts the program under Xvfb against a loopback page server that logs every request,
# presses Alt+U, and checks the request lines, the cache files written, the set's data file
# and that the window still answers afterwards. Prints the request log on failure.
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
# Every request gets the quote page (padded past the size limits, so that no task deletes
# its result); the server logs every request line.
. "$here/scripts/lib/page-server.sh"
start_page_server --page "$here/tests/fixtures/update/quote.html" --log "$tmp/requests.log"
cat > "$tmp/inside.sh" <<INNER
#!/bin/sh
BRIX_HOME="$tmp/home" BRIX_REGISTRY="$tmp/settings.reg" BRIX_SITES=127.0.0.1:$port BRIX_TTS_ENGINE=none \
    "$build/src/app/Bri510" &
pid=\$!
win=""
for i in \$(seq 1 600); do
    win=\$(xdotool search --onlyvisible --name "^Brixantello 5.1\$" 2>/dev/null | head -1) && [ -n "\$win" ] && break
    sleep 0.1
done
[ -n "\$win" ] || { echo "FAIL: no main window"; kill \$pid; exit 1; }
xdotool windowfocus --sync \$win 2>/dev/null || true
xdotool key --window \$win alt+u
# The run is over when no request arrived for three seconds.
last=-1
for i in \$(seq 1 60); do
    sleep 1
    n=\$(wc -l < "$tmp/requests.log" 2>/dev/null || echo 0)
    [ "\$n" = "\$last" ] && [ "\$n" -gt 0 ] && break
    last=\$n
done
xdotool getwindowname \$win >/dev/null || { echo "FAIL: main window gone"; exit 1; }
kill -0 \$pid || { echo "FAIL: the program ended"; exit 1; }
kill \$pid
INNER
chmod +x "$tmp/inside.sh"
x_session 600 1280x1024x24 "$tmp/inside.sh"
FIXTURE="$here/tests/fixtures/update/quote.html" python3 - "$tmp/home" "$tmp/requests.log" <<'PY'
import os, sys
home, log = sys.argv[1], sys.argv[2]
lines = open(log, "rb").read().decode("cp1252").splitlines()
syms = ["ACME", "BOLT", "CRWN", "DYNX", "EVRG", "FLUX", "GRNT", "HELO"]
want_lines = {
    "GET /t/a/ACME.html HTTP/1.1", "GET /z/a/a/ACME.html HTTP/1.1",
    "GET /cgi-bin/JMFR/FreeReport?ref=DEF&ticker=ACME&hist=2 HTTP/1.1",
    "GET /reports/bigmovers.asp?date=19990721&data=2&start=1&report=1 HTTP/1.1",
}
fails = [w for w in want_lines if w not in lines]
raw = [l for l in lines if l.endswith("HTTP/1.0")]
fails += [l for l in raw if not l.startswith("GET http://127.0.0.1:")]
if not any("Symbol=acme&Whattoget=splits" in l for l in raw): fails.append("no lower-case splits request")
if not any("TICKER=ACME" in l for l in raw): fails.append("no options request")
ds = os.path.join(home, "Cache", "DataSheet")
names = set(os.listdir(ds)) if os.path.isdir(ds) else set()
for s in syms:
    for suf in ["_ABS.Sh", "_AIS.Sh", "_ee.Sh", "_qr.Sh", "_it.Sh", "_op.Sh", "_sp.Sh", "_uph.Sh",
                "_dnh.Sh", "_mr.Sh", "_brp.Sh", "_P.Sh"]:
        if s + suf not in names: fails.append("missing " + s + suf)
for n in ["25_surp.Sh", "mwwinners.Sh", "mwlosers.Sh", "UpDown.Sh", "US.Sh", "Market.Sh", "OptSum.Sh",
          "IPO_lts.sh", "FMS_Today.Sh", "BrPG_Q.Sh", "F_Vanguard.Sh"]:
    if n not in names: fails.append("missing " + n)
sp = open(os.path.join(ds, "ACME_sp.Sh"), "rb").read() if "ACME_sp.Sh" in names else b""
fixture = open(os.environ["FIXTURE"], "rb").read()
if not (sp.startswith(b"HTTP/1.0 200") and sp.endswith(fixture[-9:] + b"\r\n")): fails.append("raw reply not stored whole plus CR LF")
if b"12 3/8" not in open(os.path.join(home, "Set0.dat"), "rb").read(): fails.append("no quote in Set0.dat")
if os.path.exists(os.path.join(home, "ErrorLog.txt")): fails.append("ErrorLog.txt written")
if fails:
    print("\n".join(lines))
    print("FAIL:\n  " + "\n  ".join(fails)); sys.exit(1)
print("OK: %d requests, all to the loopback server; cache files and quotes as expected" % len(lines))
PY
