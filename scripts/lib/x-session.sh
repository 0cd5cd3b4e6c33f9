# shellcheck shell=sh disable=SC2154 # reads here and tmp from its caller
# Sourced by the scripts that run the program on an X server of their own (Xvfb), through
# xvfb-chromium.sh and xvfb-openbox.sh or directly. The caller sets `here` (the source tree)
# and `tmp` (its throw-away folder, which its EXIT trap removes), and installs xvfb and xauth.

# x_session <seconds> <WxHxD> <command>...: runs the command on an X server of its own with a
# screen of WxHxD (DISPLAY and XAUTHORITY set) and returns its status once the server and
# everything the command started have ended; after <seconds> all of it is ended (status 124),
# and a FAIL line names the calling script and what the command was waiting for: the last
# line it wrote to $tmp/waiting.
# The server listens on its abstract socket alone (every client on Linux tries it first), so
# it makes no socket folder, /tmp/.X11-unix, that could stay behind. It keeps its state when
# its last client leaves (-noreset): a server reset then would drop a client that has
# connected but not yet finished its greeting (a window manager or program starting beside
# a short xprop or xdotool), whose display then fails to open with no reason given.
# Nothing is left behind:
# - the server's lock and cookie are in $tmp/x/server. As root the server runs in a mount
#   namespace of its own where that folder is /tmp; elsewhere (not root, or a chroot where no
#   such namespace can be made: scripts/lib/mount-ns.sh) its lock is in /tmp, and goes with
#   the server, which a session ended in any way ends.
# - HOME and the XDG folders of the command point into $tmp/x (openbox's cache, fontconfig's,
#   Qt's runtime folder).
# - the session (server, command, and what they start) runs in a process group of its own
#   under `timeout`; INT, TERM or HUP to the calling script ends that group at once and
#   waits for it, then the script exits with 128 + the signal's number (its EXIT trap runs).
#   A run that ends the calling script's whole session (scripts/lib/run-group.sh) ends it too,
#   and so does the calling script killed outright (timeout is told by a TERM when its parent
#   goes); $tmp then stays, as nothing of the script runs to remove it.
# With x_user set (as root; test_account), the server and the command run as that account,
# which is lent $tmp: root stays only for the namespace.
. "$here/scripts/lib/test-account.sh"
. "$here/scripts/lib/mount-ns.sh"
x_session() {
    _xs_limit=$1 _xs_screen=$2
    shift 2
    _xs_dir=$tmp/x
    mkdir -p "$_xs_dir/server"
    _xs_home=$(home_words "$_xs_dir")
    _xs_private=""
    if [ "$(id -u)" -eq 0 ]; then
        _xs_private=$(private_mounts) || _xs_private=""
    fi
    _xs_as=""
    if [ -n "${x_user:-}" ] && [ "$(id -u)" -eq 0 ]; then
        _xs_as=$(account_words "$x_user")
        chown -R "$x_user:" "$tmp"
    fi
    # A signal that comes while the session starts is acted on once its pid is known.
    _xs_pid="" _xs_pending=""
    trap '_x_signal 129' HUP
    trap '_x_signal 130' INT
    trap '_x_signal 143' TERM
    # shellcheck disable=SC2016 # expanded by the session's shell
    setpriv --pdeathsig TERM timeout "$_xs_limit" sh -c 'here=$1; . "$here/scripts/lib/x-session.sh"; shift; _x_run "$@"' sh "$here" \
        "$_xs_dir" "$_xs_screen" "${_xs_private:-no}" "$_xs_as" "$_xs_home" "$@" </dev/null &
    _xs_pid=$!
    [ -z "$_xs_pending" ] || _x_stop "$_xs_pending"
    _xs_status=0
    wait "$_xs_pid" || _xs_status=$?
    trap - HUP INT TERM
    _x_gone
    if [ "$_xs_status" -eq 124 ]; then
        echo "FAIL: ${0##*/}: its X session ran out of its $_xs_limit s, waiting for" \
            "$(tail -n 1 "$tmp/waiting" 2>/dev/null || echo "what it did not say")."
    fi
    return "$_xs_status"
}

_x_signal() {
    if [ -z "$_xs_pid" ]; then
        _xs_pending=${_xs_pending:-$1}
    else
        _x_stop "$1"
    fi
}

# Ends the session (timeout passes the signal on to its group), waits for it, exits.
_x_stop() {
    trap '' HUP INT TERM
    kill -TERM "$_xs_pid" 2>/dev/null || true
    wait "$_xs_pid" 2>/dev/null || true
    _x_gone
    exit "$1"
}

# Waits (up to 30 s) until no process of the session's group runs. (The group is named without "--":
# dash's kill fails on `kill -0 -- -PGID` and `kill -TERM -- -PGID` with "Illegal number: -",
# signalling nothing, and takes only `kill -s KILL -- -PGID`.)
_x_gone() {
    for _ in $(seq 1 300); do
        kill -0 "-$_xs_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "-$_xs_pid" 2>/dev/null || true
}

# The server's options: its abstract socket alone, no reset when its last client leaves.
_x_server_words="-nolisten tcp -nolisten unix -noreset"

# The session, under timeout: <folder> <WxHxD> <namespace> <as> <home> <command>... (the
# namespace: the words that make it, or "no") Starts the
# server on the first display number from XVFB_SERVER (99) on that no server has (up to ten
# tries, should another take it meanwhile), runs the command, ends the server.
_x_run() {
    _xr_dir=$1 _xr_screen=$2 _xr_private=$3 _xr_as=$4 _xr_home=$5
    shift 5
    # The cookie is in the server's folder, which is /tmp for a server in a namespace.
    _xr_auth=$_xr_dir/server/Xauthority
    _xr_server_auth=$_xr_auth
    [ "$_xr_private" = no ] || _xr_server_auth=/tmp/Xauthority
    _xr_n=${XVFB_SERVER:-99}
    for _xr_try in 1 2 3 4 5 6 7 8 9 10; do
        _xr_n=$(_x_free_display "$_xr_n")
        # The cookie the server checks, and its clients with it.
        rm -f "$_xr_auth" "$_xr_dir/ready"
        $_xr_as touch "$_xr_auth" || return 1
        $_xr_as xauth -q -f "$_xr_auth" add ":$_xr_n" . "$(mcookie)" || return 1
        $_xr_as mkfifo "$_xr_dir/ready" || return 1
        # The server writes its number to the pipe once it takes connections.
        # shellcheck disable=SC2086 # _xr_as: the words that run a command as the account
        if [ "$_xr_private" != no ]; then
            # shellcheck disable=SC2016,SC2086 # expanded in the namespace; words
            $_xr_private sh -c 'mount --bind "$1" /tmp && shift && exec "$@"' \
                sh "$_xr_dir/server" $_xr_as Xvfb ":$_xr_n" -screen 0 "$_xr_screen" $_x_server_words \
                -auth "$_xr_server_auth" -displayfd 3 3>"$_xr_dir/ready" >>"$_xr_dir/server.log" 2>&1 &
        else
            $_xr_as Xvfb ":$_xr_n" -screen 0 "$_xr_screen" $_x_server_words \
                -auth "$_xr_auth" -displayfd 3 3>"$_xr_dir/ready" >>"$_xr_dir/server.log" 2>&1 &
        fi
        _xr_server=$!
        _xr_shown=""
        read -r _xr_shown <"$_xr_dir/ready" || true
        [ "$_xr_shown" != "$_xr_n" ] || break
        wait "$_xr_server" 2>/dev/null
        _xr_server=""
        _xr_n=$((_xr_n + 1))
    done
    if [ -z "$_xr_server" ]; then
        echo "FAIL: the X server did not start:" >&2
        tail -n 5 "$_xr_dir/server.log" >&2
        return 1
    fi
    _xr_status=0
    # shellcheck disable=SC2086 # words
    env DISPLAY=":$_xr_n" XAUTHORITY="$_xr_auth" $_xr_home $_xr_as "$@" || _xr_status=$?
    kill "$_xr_server" 2>/dev/null
    wait "$_xr_server" 2>/dev/null
    return "$_xr_status"
}

# The first display number from $1 on that no server on this machine has: no lock file, no
# socket, no abstract socket (a server in a mount namespace has only the last one here).
_x_free_display() {
    _xf_n=$1
    while [ -e "/tmp/.X$_xf_n-lock" ] || [ -e "/tmp/.X11-unix/X$_xf_n" ] ||
        grep -q " @/tmp/.X11-unix/X$_xf_n\$" /proc/net/unix 2>/dev/null; do
        _xf_n=$((_xf_n + 1))
    done
    echo "$_xf_n"
}
