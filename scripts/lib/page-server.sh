# shellcheck shell=sh disable=SC2034,SC2154 # sets srv and port for, and reads here and tmp from, its caller
# Sourced by the scripts that point the program at a page server on 127.0.0.1 (BRIX_SITES).
# The caller sets `here` (the source tree) and `tmp` (its throw-away folder).

# start_page_server <page_server.py options>: starts the server (--page FILE: one page for
# every request; --fixtures DIR: the sample page of each request), sets $srv to its pid and
# $port to its port once it listens (up to 15 s on a busy machine). It ends with the
# calling script at the latest; the caller's EXIT trap may end it sooner with `kill $srv`.
start_page_server() {
    python3 "$here/scripts/lib/page_server.py" "$tmp/port" --while-pid $$ "$@" &
    srv=$!
    for _i in $(seq 1 600); do [ -s "$tmp/port" ] && break; sleep 0.1; done
    [ -s "$tmp/port" ] || { echo "FAIL: the page server did not start" >&2; exit 1; }
    port=$(cat "$tmp/port")
}
