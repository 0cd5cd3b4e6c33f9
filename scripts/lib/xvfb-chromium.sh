# shellcheck shell=sh disable=SC2154 # reads here, build and tmp from its caller
# Sourced by the scripts that drive the program under Xvfb with xdotool and render the pages
# it writes with headless Chromium. The caller sets `here` (the source tree) and `build`, and
# installs chromium when it renders pages.
# The session leaves nothing behind and stops with the script (scripts/lib/x-session.sh).
. "$here/scripts/lib/install.sh"
need_packages xvfb xauth xdotool imagemagick python3
. "$here/scripts/lib/x-session.sh"

# A throw-away folder $tmp (removed on exit) with the demo home and settings, and an
# xdg-open stand-in on $tmp/bin that adds each page it is given as a line of $tmp/$1.
demo_home() {
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    mkdir -p "$tmp/home/Cache/DataSheet" "$tmp/bin"
    python3 "$here/scripts/make-demo-home.py" "$tmp/home" "$tmp/settings.reg"
    cat > "$tmp/bin/xdg-open" <<INNER
#!/bin/sh
echo "\$1" >> "$tmp/$1"
INNER
    chmod +x "$tmp/bin/xdg-open"
}

# Prints the start of a script run inside Xvfb: the program on the demo home (with the
# environment words in $1 added), then its pid in \$pid and its main window in \$win.
inside_start() {
    cat <<INNER
#!/bin/sh
PATH="$tmp/bin:\$PATH" $1 BRIX_HOME="$tmp/home" BRIX_REGISTRY="$tmp/settings.reg" BRIX_SITES=127.0.0.1:9 \
    BRIX_TTS_ENGINE=none "$build/src/app/Bri510" &
pid=\$!
win=""
# Up to a minute: a sanitizer build on a busy machine starts slowly.
for i in \$(seq 1 600); do
    win=\$(xdotool search --onlyvisible --name "^Brixantello 5.1\$" 2>/dev/null | head -1) && [ -n "\$win" ] && break
    sleep 0.1
done
[ -n "\$win" ] || { echo "FAIL: no main window"; kill \$pid; exit 1; }
sleep 0.5
INNER
}

# Prints shell lines for inside.sh that choose ACME from the strip and open its balance sheet
# (the stock node's 7th child) from the tree.
open_acme_balance_sheet() {
    cat <<'INNER'
xdotool mousemove --window $win 190 64 click 1
sleep 0.5
xdotool mousemove --window $win 90 50 click 1
xdotool key --window $win Home Down Right
for i in $(seq 2 7); do xdotool key --window $win Down; done
sleep 0.3
xdotool mousemove --window $win 90 194 click 1
INNER
}

# Runs $tmp/inside.sh under Xvfb for at most $1 seconds on a screen of $2 (WxHxD), as x_user
# when set (x_session).
run_inside() {
    chmod +x "$tmp/inside.sh"
    x_session "$1" "$2" "$tmp/inside.sh"
}

# The file path of a page the program opened (a file: URL or a plain path).
page_path() {
    python3 -c 'import sys, urllib.parse as u; p = sys.argv[1]; print(u.unquote(u.urlparse(p).path) if p.startswith("file:") else p)' "$1"
}

# Renders the page at URL $3 into the picture $1 with a window of $2 (W,H).
shoot_page() {
    chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size="$2" \
        --screenshot="$1" "$3" >/dev/null 2>&1
}
