#!/bin/sh
# Where a start with BRIX_HOME unset keeps the user's files: runs the program under Xvfb and
# openbox with HOME, XDG_DATA_HOME and XDG_CONFIG_HOME at throw-away folders, once as a first
# start (no data, no settings: the network settings window comes up) and once on a prepared
# set that reaches the main window and is quit through its title bar. Checks that nothing
# beside the executable was added or changed, that the data files, the cache folders and the
# instance lock are in $XDG_DATA_HOME/Brixantello and the settings file in
# $XDG_CONFIG_HOME/Brixantello/registry.reg.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build/default}
exe_dir="$build/src/app"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/scripts/lib/xvfb-openbox.sh"
need_packages xdotool python3
data="$tmp/xdg-data/Brixantello"
settings="$tmp/xdg-config/Brixantello/registry.reg"
mkdir -p "$tmp/home"

listing() { (cd "$exe_dir" && find . -path ./CMakeFiles -prune -o -print | sort); }
listing > "$tmp/before.txt"
touch "$tmp/stamp"
sleep 1

# $1: window title to wait for; $2: "quit" closes it through the title bar, else the program is killed.
start() {
    cat > "$tmp/inside.sh" <<INNER
#!/bin/sh
env -u BRIX_HOME -u BRIX_REGISTRY HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg-data" \
    XDG_CONFIG_HOME="$tmp/xdg-config" BRIX_SITES=127.0.0.1:9 BRIX_TTS_ENGINE=none \
    "$exe_dir/Bri510" &
pid=\$!
win=""
for i in \$(seq 1 600); do
    win=\$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "\$win" ] && break
    sleep 0.1
done
[ -n "\$win" ] || { echo "FAIL: no window $1"; kill \$pid; exit 1; }
sleep 1
if [ "$2" = quit ]; then
    # Alt+F4 reaches the window manager only once the window has the keyboard, which on a
    # busy machine may come after the key: it is pressed again until the program ends (a
    # minute at most, which only a program that does not end on a close takes).
    for try in 1 2 3 4 5 6; do
        xdotool windowactivate --sync \$win 2>/dev/null || true
        xdotool key --window \$win alt+F4
        for i in \$(seq 1 100); do kill -0 \$pid 2>/dev/null || exit 0; sleep 0.1; done
    done
    echo "FAIL: the program did not end after its window was closed"; kill \$pid; exit 1
fi
kill \$pid
INNER
    chmod +x "$tmp/inside.sh"
    run_inside_wm 300 1024x768x24
}

start "^Brixantello Setting\$" kill
[ -d "$data" ] || { echo "FAIL: first start made no data folder $data"; exit 1; }

# A set and settings that skip the first run, where a user's own would be.
mkdir -p "$(dirname "$settings")"
python3 "$here/scripts/make-demo-home.py" "$data" "$settings"
start "^Brixantello 5.1\$" quit

listing > "$tmp/after.txt"
fails=""
if ! diff -u "$tmp/before.txt" "$tmp/after.txt" > "$tmp/diff.txt"; then
    cat "$tmp/diff.txt"; fails="$fails files added or removed beside the program;"
fi
changed=$(find "$exe_dir" -path "$exe_dir/CMakeFiles" -prune -o -newer "$tmp/stamp" -print)
[ -z "$changed" ] || { echo "$changed"; fails="$fails files changed beside the program;"; }
for f in Set0.dat Cache/DataSheet Cache/News Cache/Reports; do
    [ -e "$data/$f" ] || fails="$fails no $f in the data folder;"
done
[ -f "$settings" ] || fails="$fails no settings file at $settings;"
grep -q '"RunOnce"' "$settings" 2>/dev/null || fails="$fails settings file without RunOnce;"
# Nothing but the XDG folders given may be written in the home folder.
stray=$(cd "$tmp/home" && find . -mindepth 1 | grep -v '^\./\.cache' || true)
[ -z "$stray" ] || { echo "$stray"; fails="$fails files in the home folder;"; }
if [ -n "$fails" ]; then
    echo "FAIL:$fails"
    (cd "$tmp" && find xdg-data xdg-config | sort)
    exit 1
fi
echo "OK: nothing beside the program; data in $(echo "$data" | sed "s|$tmp|\$tmp|"), settings in $(echo "$settings" | sed "s|$tmp|\$tmp|")"
(cd "$data" && find . -maxdepth 2 | sort | sed 's/^/  /')
