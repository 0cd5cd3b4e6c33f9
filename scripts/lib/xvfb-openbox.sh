# shellcheck shell=sh disable=SC2154 # reads here and tmp from its caller
# Sourced by the scripts that look at the program's windows under a window manager: runs
# $tmp/inside.sh on Xvfb with openbox managing the windows (owners, stacking, focus and frames
# as a desktop user meets them). inside.sh may use demo_home and inside_start from
# xvfb-chromium.sh; what it calls beyond the X server, openbox and xprop, its script installs.
# The session leaves nothing behind and stops with the script (scripts/lib/x-session.sh).
. "$here/scripts/lib/install.sh"
need_packages xvfb xauth openbox x11-utils
. "$here/scripts/lib/x-session.sh"

# Runs $tmp/inside.sh for at most $1 seconds on a screen of $2 (WxHxD) under openbox (its
# cache and settings in the session's own HOME), as x_user when set (x_session).
run_inside_wm() {
    cat > "$tmp/wm.sh" <<INNER
#!/bin/sh
openbox >"$tmp/openbox.log" 2>&1 &
wm=\$!
# Up to a minute (its first start, just installed, builds its caches): the windows are to be
# managed from their first moment.
for i in \$(seq 1 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window ||
    { echo "FAIL: the window manager did not start:"; tail -n 5 "$tmp/openbox.log"; kill \$wm; exit 1; }
"$tmp/inside.sh"
status=\$?
kill \$wm
exit \$status
INNER
    chmod +x "$tmp/inside.sh" "$tmp/wm.sh"
    x_session "$1" "$2" "$tmp/wm.sh"
}

# Prints shell lines for inside.sh: stack_order sets \$stack to the managed windows' ids,
# bottom first, as the window manager stacks them.
stack_helpers() {
    cat <<'INNER'
stack_order() {
    stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
}
# Prints "yes" when window $1 is stacked above window $2.
above() {
    stack_order
    a=$(printf '%d' "$1"); b=$(printf '%d' "$2"); ia=-1; ib=-1; i=0
    for w in $stack; do
        [ "$(printf '%d' "$w")" = "$a" ] && ia=$i
        [ "$(printf '%d' "$w")" = "$b" ] && ib=$i
        i=$((i + 1))
    done
    [ $ia -gt $ib ] && echo yes || echo no
}
INNER
}
