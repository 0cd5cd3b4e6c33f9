#!/bin/sh
# Starts the program under Xvfb and openbox on a damaged Set0.dat and a settings file with a broken key
# line, then on a settings file that is a folder, then twice on a settings file just under
# the size the reader takes, padded with lines it does not understand. Saves a picture of
# what the user is told (shots/damaged-set-file.png, shots/unreadable-settings.png) and
# checks that the damaged file is kept byte for byte beside the new one, that the settings
# file kept its values, and that the file written on the first start is read on the second.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/lib/install.sh"
need_packages xvfb xauth xdotool imagemagick python3
# Under a window manager, as a desktop user meets the boxes: on a bare X server a box a
# screenshot was taken of could lose its window to the next focus change.
. "$here/scripts/lib/xvfb-openbox.sh"
build=${BUILD_DIR:-$here/build/default}
shots=${SHOTS:-$here/shots}
mkdir -p "$shots"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/settings-folder.reg"
python3 - "$tmp" <<'PY'
import struct, sys
tmp = sys.argv[1]
def text(b): return struct.pack("<H", len(b)) + b
def row(sym=b"", name=b""):
    r = text(b"") + text(sym) + text(name) + struct.pack("<f", 0) + text(b"")
    r += text(b"") * 18
    return r + struct.pack("<ff", 0, 0) + text(b"")
data = bytearray(row(b"AAA", b"Alpha Inc") + row(b"BBB", b"Beta Co") + row(b"CCC", b"Gamma Ltd") + row() * 198)
name_count = 2 + 2 + 3            # Spare1, Symbol "AAA", then the Name's count
data[name_count:name_count + 2] = struct.pack("<H", 0x7fff)   # runs past the end of the file
open(tmp + "/home/Set0.dat", "wb").write(data)
key = "HKEY_CURRENT_USER\\Software\\Telvor\\Brixantello5"
reg = ("REGEDIT4\r\n\r\n; the user's own note\r\n\r\n[" + key + "\r\n"
       '"RunOnce"="1"\r\n"Thanks"="1"\r\n"SplashDelay"="0"\r\n"Prompt"="0"\r\n"LastGroup"="0"\r\n\r\n'
       "[" + key + "\\Groups]\r\n\r\n")
open(tmp + "/settings.reg", "wb").write(reg.encode("cp1252"))
# Written back with CR LF, the junk would pass the 16 MB the reader takes.
cap = 16 * 1024 * 1024
big = reg.replace("[" + key + "\r\n", "[" + key + "]\r\n").encode("cp1252")
big += b"junk line\n" * ((cap - len(big) - 100) // 10)
open(tmp + "/big-settings.reg", "wb").write(big)
PY
mkdir -p "$tmp/home2"
cp "$tmp/big-settings.reg" "$tmp/big-settings.reg.orig"
cp "$tmp/home/Set0.dat" "$tmp/Set0.dat.orig"
cat > "$tmp/inside.sh" <<INNER
#!/bin/sh
# Presses Return in a box: focused first, then pressed and let go as one key through the X
# server. (With --window, xdotool sends the press to the focused box, which closes on it, and
# then fails on the window that is gone before the release: the key stays down and the X
# server repeats it into the next start's box.)
press_return() {
    xdotool windowfocus --sync "\$1" 2>/dev/null || true
    xdotool key Return
}
wait_for() {
    for i in \$(seq 1 600); do
        w=\$(xdotool search --onlyvisible --name "\$1" 2>/dev/null | head -1) && [ -n "\$w" ] && { echo \$w; return 0; }
        sleep 0.1
    done
    return 1
}
BRIX_HOME="$tmp/home" BRIX_REGISTRY="$tmp/settings.reg" BRIX_SITES=127.0.0.1:9 BRIX_TTS_ENGINE=none \
    "$build/src/app/Bri510" &
pid=\$!
box=\$(wait_for "^Damaged data file\\\$") || { echo "FAIL: no message about Set0.dat"; kill \$pid; exit 1; }
sleep 0.5
import -window root "$shots/damaged-set-file.png"
press_return \$box
wait_for "^Brixantello 5.1\\\$" >/dev/null || { echo "FAIL: no main window after the message"; kill \$pid; exit 1; }
sleep 1
import -window root "$shots/damaged-set-main.png"
kill \$pid
wait \$pid 2>/dev/null || true

BRIX_HOME="$tmp/home" BRIX_REGISTRY="$tmp/settings-folder.reg" BRIX_SITES=127.0.0.1:9 BRIX_TTS_ENGINE=none \
    "$build/src/app/Bri510" &
pid=\$!
box=\$(wait_for "^Settings file\\\$") || { echo "FAIL: no message about the settings file"; kill \$pid; exit 1; }
sleep 0.5
import -window root "$shots/unreadable-settings.png"
press_return \$box
wait \$pid; rc=\$?
[ \$rc -ne 0 ] || { echo "FAIL: exit code 0 after refusing the settings file"; exit 1; }

for start in first second; do
    BRIX_HOME="$tmp/home2" BRIX_REGISTRY="$tmp/big-settings.reg" BRIX_SITES=127.0.0.1:9 BRIX_TTS_ENGINE=none \
        "$build/src/app/Bri510" &
    pid=\$!
    if [ \$start = first ]; then
        box=\$(wait_for "^Damaged settings file\\\$") || { echo "FAIL: no message about the settings file near 16 MB"; kill \$pid; exit 1; }
        press_return \$box
    fi
    wait_for "^Brixantello 5.1\\\$" >/dev/null || { echo "FAIL: no main window on the \$start start on a settings file near 16 MB"; kill \$pid; exit 1; }
    kill \$pid
    wait \$pid 2>/dev/null || true
done
INNER
chmod +x "$tmp/inside.sh"
run_inside_wm 600 1024x768x24
# shellcheck disable=SC2012 # names of our own making
copy=$(ls "$tmp/home/"Set0.dat.damaged-* 2>/dev/null | head -1)
[ -n "$copy" ] || { echo "FAIL: no damaged copy kept"; exit 1; }
cmp -s "$copy" "$tmp/Set0.dat.orig" || { echo "FAIL: the kept copy differs from the damaged file"; exit 1; }
grep -q "Set0.dat is damaged" "$tmp/home/ErrorLog.txt" || { echo "FAIL: nothing logged about Set0.dat"; exit 1; }
grep -q "key line without its closing" "$tmp/home/ErrorLog.txt" || { echo "FAIL: the broken key line was not logged"; exit 1; }
grep -q "the user's own note" "$tmp/settings.reg" || { echo "FAIL: the settings file lost its comment"; exit 1; }
grep -q '"SplashDelay"="0"' "$tmp/settings.reg" || { echo "FAIL: the settings file lost its values"; exit 1; }
[ -d "$tmp/settings-folder.reg" ] || { echo "FAIL: the settings folder was replaced"; exit 1; }
# shellcheck disable=SC2012 # names of our own making
big_copy=$(ls "$tmp/"big-settings.reg.damaged-* 2>/dev/null | head -1)
[ -n "$big_copy" ] || { echo "FAIL: the settings file near 16 MB was not kept beside the new one"; exit 1; }
cmp -s "$big_copy" "$tmp/big-settings.reg.orig" || { echo "FAIL: the kept settings file differs from the original"; exit 1; }
[ "$(stat -c %s "$tmp/big-settings.reg")" -le $((16 * 1024 * 1024)) ] || { echo "FAIL: a settings file over 16 MB was written"; exit 1; }
grep -q '"SplashDelay"="0"' "$tmp/big-settings.reg" || { echo "FAIL: the settings near 16 MB lost their values"; exit 1; }
grep -q "kept as .*big-settings.reg.damaged-" "$tmp/home2/ErrorLog.txt" || { echo "FAIL: setting the lines aside was not logged"; exit 1; }
echo "OK: damaged Set0.dat kept as $(basename "$copy"), user told; settings kept; unreadable settings refused; settings near 16 MB set aside as $(basename "$big_copy") and started twice"
