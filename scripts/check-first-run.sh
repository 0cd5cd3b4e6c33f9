#!/bin/sh
# Starts the program under Xvfb with an empty settings file: checks that the network settings
# window comes first, then the questionnaire, then the main window, and what the settings file
# holds afterwards. Saves a picture of each step under shots/first-run-*.png.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/lib/install.sh"
need_packages xvfb xauth xdotool imagemagick python3
. "$here/scripts/lib/x-session.sh"
build=${BUILD_DIR:-$here/build/default}
shots=${SHOTS:-$here/shots}
mkdir -p "$shots"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home"
cat > "$tmp/inside.sh" <<INNER
#!/bin/sh
BRIX_HOME="$tmp/home" BRIX_REGISTRY="$tmp/settings.reg" BRIX_SITES=127.0.0.1:9 BRIX_TTS_ENGINE=none \
    "$build/src/app/Bri510" &
pid=\$!
wait_for() {
    for i in \$(seq 1 600); do
        w=\$(xdotool search --onlyvisible --name "\$1" 2>/dev/null | head -1) && [ -n "\$w" ] && { echo \$w; return 0; }
        sleep 0.1
    done
    return 1
}
net=\$(wait_for "^Brixantello Setting\\\$") || { echo "FAIL: no network settings window"; kill \$pid; exit 1; }
sleep 0.5
import -window root "$shots/first-run-1-network.png"
# Pressed and let go as one key through the X server: with --window, xdotool would send the
# press to the focused window, which closes on it, fail before the release, and leave Return
# down, repeated into the questionnaire.
xdotool windowfocus --sync \$net 2>/dev/null || true
xdotool key Return
sleep 2.5
import -window root "$shots/first-run-2-questionnaire.png"
xdotool search --onlyvisible --name "^Brixantello 5.1\\\$" >/dev/null 2>&1 && { echo "FAIL: main window before the questionnaire closed"; kill \$pid; exit 1; }
xdotool key Return
main=\$(wait_for "^Brixantello 5.1\\\$") || { echo "FAIL: no main window after the questionnaire"; kill \$pid; exit 1; }
sleep 1
import -window root "$shots/first-run-3-main.png"
kill \$pid
INNER
chmod +x "$tmp/inside.sh"
x_session 300 1024x768x24 "$tmp/inside.sh"
python3 - "$tmp/settings.reg" <<'PY'
import sys
raw = open(sys.argv[1], "rb").read()
text = raw.decode("cp1252")
fails = []
if not raw.startswith(b"REGEDIT4\r\n\r\n"): fails.append("not a REGEDIT4 file with CR LF")
if b"\n" in raw.replace(b"\r\n", b""): fails.append("bare LF line ends")
for line in ['[HKEY_CURRENT_USER\\Software\\Telvor\\Brixantello5]', '[HKEY_CURRENT_USER\\Software\\Telvor\\Brixantello5\\Groups]',
             '"RunOnce"="1"', '"ShutDown"="0"', '"Prompt"="1"', '"Thanks"="1"', '"Path"=']:
    if line not in text: fails.append("missing " + line)
if fails:
    print(text); print("FAIL:\n  " + "\n  ".join(fails)); sys.exit(1)
print("OK: network settings, questionnaire, main window; settings file as expected")
PY
