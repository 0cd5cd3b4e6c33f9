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
# cache and settings in the session's own HOME), as x_user when set (x_session), and returns
# its status. When the window manager does not come up (openbox ends, or is not up within a
# minute), or the session runs out of time (x_session names what it was waiting for), it
# says so in a FAIL line and ends the calling script at once: nothing that follows could
# mean anything.
run_inside_wm() {
    cat > "$tmp/wm.sh" <<INNER
#!/bin/sh
echo "the window manager to start" >"$tmp/waiting"
openbox >"$tmp/openbox.log" 2>&1 &
wm=\$!
# Prints the window that the property _NET_SUPPORTING_WM_CHECK of a window (xprop's words
# for it: -root, or -id <window>) names.
check_window() {
    xprop "\$@" _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/^_NET_SUPPORTING_WM_CHECK(WINDOW): window id # //p'
}
# The window manager is up once the root window names its check window, which names itself
# and the manager.
wm_up() {
    check=\$(check_window -root) && [ -n "\$check" ] && [ "\$(check_window -id "\$check")" = "\$check" ] &&
        xprop -id "\$check" _NET_WM_NAME 2>/dev/null | grep -q '= "Openbox"\$'
}
# Up to a minute (its first start, just installed, builds its caches): the windows are to be
# managed from their first moment.
why=""
end=\$((\$(date +%s) + 60))
until wm_up; do
    if ! kill -0 \$wm 2>/dev/null; then why="openbox ended"; break; fi
    if [ "\$(date +%s)" -ge \$end ]; then why="openbox was not up after a minute"; break; fi
    sleep 0.1
done
if [ -n "\$why" ]; then
    echo "FAIL: ${0##*/}: the window manager did not start (\$why). Its log:"
    [ -s "$tmp/openbox.log" ] || echo "(empty)" >"$tmp/openbox.log"
    tail -n 10 "$tmp/openbox.log" | sed 's/^/    /'
    : >"$tmp/wm-failed"
    kill \$wm 2>/dev/null
    exit 1
fi
echo "$tmp/inside.sh to end" >"$tmp/waiting"
"$tmp/inside.sh"
status=\$?
kill \$wm
exit \$status
INNER
    chmod +x "$tmp/inside.sh" "$tmp/wm.sh"
    rm -f "$tmp/wm-failed"
    _rw_status=0
    x_session "$1" "$2" "$tmp/wm.sh" || _rw_status=$?
    if [ "$_rw_status" -eq 124 ] || [ -e "$tmp/wm-failed" ]; then
        exit 1
    fi
    return "$_rw_status"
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
