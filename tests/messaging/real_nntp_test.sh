#!/bin/bash
# Runs the news reader against a real news server: Debian's inn2, unpacked in <news folder>
# (the build folder's news/, whose link server names the tree the test command fetched there:
# scripts/fetch-news-server.sh) and started from a throw-away folder, with forty thousand
# generated groups and six posted articles, on a free loopback port. Exits 77 (skipped) when
# the server is not unpacked there, naming why the fetch failed where it did.
# The history database is sized for a handful of articles so that it is made in moments.
# The server's programs and libraries are copied into the throw-away folder, which the news
# account can read whoever unpacked them, and run from there with their libraries named
# (LD_LIBRARY_PATH: their run path is the installed package's folder).
# innd runs only as the news account, which it checks before it reads its configuration.
# Started by root it becomes that account itself. Anyone else runs it in a user namespace
# of their own where their ids are the news account's, which needs no privilege and leaves
# everything it writes theirs; where no user namespace can be made (a chroot, some
# containers), root does it through sudo when sudo asks no password, and otherwise the
# test fails saying why: it never passes without a server. Through sudo, root runs these, and
# only these: chown -R of the server's folder (in the throw-away folder) to the news account;
# makehistory, makedbz and innd, each of which turns itself into the news account; and at the
# end kill of innd and rm -rf of the server's folder.
# However the test ends, nothing it started runs on and its folder goes: HUP, INT or TERM end
# it at once through its exit trap; killed outright, a watcher it started (outside its own
# process tree, so that what ends the tree leaves it) sees it gone and does the same.
set -u
tests="$1"
unpacked="$2/server"
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/scripts/lib/userns.sh"
if [ ! -s "$unpacked/versions" ] || [ ! -x "$unpacked/usr/lib/news/bin/innd" ]; then
    why=""
    [ ! -s "$2/not-fetched" ] || why=" (its fetch failed: $(head -n 1 "$2/not-fetched"))"
    echo "The news server is not unpacked in $2$why; the test command fetches it there:" \
         "bash scripts/fetch-news-server.sh $2. Skipped."
    exit 77
fi
py=/usr/bin/python3
[ -x "$py" ] || py=python3

# as_news runs the server's programs (as the news account, or as root, who turns into it);
# as_root, in front of kill and rm, reaches what they leave when root started them.
as_news=()
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! why=$(news_userns_refused); then
        as_news=(unshare --user --map-user=news --map-group=news)
    elif sudo -n true </dev/null >/dev/null 2>&1; then
        echo "innd runs only as the news account and no user namespace can be made here ($why):" \
             "it is started as root through sudo."
        as_root=(sudo -n)
    else
        echo "FAIL: innd runs only as the news account, which a user becomes in a user namespace" \
             "of their own, and none can be made here ($why). Without sudo, or with sudo asking" \
             "a password, the test cannot start it: run the tests as root, or as a user sudo asks" \
             "no password."
        exit 1
    fi
fi

# The script's own files stay the caller's; the server's folder is the news account's once
# root runs the server.
# Without it the server's folder would be /news, which the clean-up removes as root.
work=$(mktemp -d) && [ -d "$work" ] || { echo "FAIL: no work folder could be made"; exit 1; }
srv="$work/news"
lib="$work/inn"
bin="$lib/bin"
server=
# What the test starts carries this mark in its environment (sudo clears it: innd started
# through sudo is known by its pid, in $work/innd.pid).
printf -v mark 'brix-nntp.%08x%08x' "$SRANDOM" "$SRANDOM"

# Whether process <pid> runs (a zombie has ended).
running() {
    local stat
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}
# Stops the server by its pid: asked first, then forced after a second (it may sleep for
# minutes before it looks at the signal). Through sudo, the pid is innd's, which the shell
# sudo runs writes before it turns into innd.
stop_server() {
    local p
    p=$(cat "$work/innd.pid" 2>/dev/null) || p=""
    if [ -n "$p" ]; then
        "${as_root[@]}" kill "$p" 2>/dev/null
        for _ in $(seq 10); do running "$p" || break; sleep 0.1; done
        "${as_root[@]}" kill -9 "$p" 2>/dev/null
    fi
    # Reaped before anything else runs, so that the shell's notice of a server it killed goes
    # nowhere.
    [ -z "$server" ] || wait "$server" 2>/dev/null
    rm -f "$work/innd.pid"
    server=
}
# The processes that carry the mark (those that look carry none).
marked() {
    # shellcheck disable=SC2016 # expanded by sh
    env -u BRIX_NNTP_RUN sh -c 'grep -lzxF "BRIX_NNTP_RUN=$1" /proc/[0-9]*/environ 2>/dev/null |
        sed "s,^/proc/,,; s,/environ\$,,"' sh "$mark"
}
# Ends the server, then what else of the test runs (TERM, then KILL after a second), then
# removes its folder, the server's part as root where root made it the news account's.
clean_up() {
    local pids
    stop_server
    pids=$(marked)
    if [ -n "$pids" ]; then
        # shellcheck disable=SC2086 # one a line
        kill -TERM $pids 2>/dev/null
        for _ in $(seq 10); do [ -n "$(marked)" ] || break; sleep 0.1; done
        # shellcheck disable=SC2046 # one a line
        kill -KILL $(marked) 2>/dev/null
    fi
    # A server that sudo, still starting when the test ended, has started since (sudo carries no
    # mark): known by the pid it wrote meanwhile.
    stop_server
    if [ ${#as_root[@]} -gt 0 ] && [ -e "$srv" ]; then "${as_root[@]}" rm -rf "$srv"; fi
    rm -rf "$work"
}
# The watcher: started in a subshell that leaves it at once, so that it is no child of this
# test's (a test runner ends a test's whole tree); no signal but KILL ends it. It looks a fifth
# of a second at a time whether the test still runs, and once it is gone, cleans up after it
# (nothing to do when the exit trap has).
watcher() {
    trap '' HUP INT TERM
    while running "$1"; do sleep 0.2; done
    clean_up
}
(watcher "$$" </dev/null >/dev/null 2>&1 &)
export BRIX_NNTP_RUN=$mark
trap clean_up EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
cp -R "$unpacked/usr/lib/news" "$lib" && chmod -R a+rX "$lib" || { echo "FAIL: the server's programs could not be copied"; exit 1; }
port=$("$py" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
for d in etc db spool spool/articles spool/overview spool/incoming spool/incoming/tmp spool/outgoing \
         spool/archive run log http filter; do
    mkdir -p "$srv/$d"
done

cat >"$srv/etc/inn.conf" <<CONF
pathnews: $srv
pathbin: $bin
pathcontrol: $bin/control
pathdb: $srv/db
pathetc: $srv/etc
pathfilter: $srv/filter
pathhttp: $srv/http
pathlog: $srv/log
pathrun: $srv/run
pathspool: $srv/spool
patharticles: $srv/spool/articles
pathoverview: $srv/spool/overview
pathincoming: $srv/spool/incoming
pathtmp: $srv/spool/incoming/tmp
pathoutgoing: $srv/spool/outgoing
patharchive: $srv/spool/archive
runasuser: news
runasgroup: news
port: $port
bindaddress: 127.0.0.1
pathhost: brix.test.invalid
domain: test.invalid
server: 127.0.0.1
ovmethod: tradindexed
hismethod: hisv6
enableoverview: true
mta: "/bin/true %s"
nnrpdloadlimit: 0
CONF
: >"$srv/etc/incoming.conf"
cat >"$srv/etc/readers.conf" <<'CONF'
auth "loopback" {
    hosts: "127.0.0.1"
    default: "<loopback>"
}
access "loopback" {
    users: "<loopback>"
    newsgroups: "*"
    access: RP
}
CONF
cat >"$srv/etc/storage.conf" <<'CONF'
method tradspool {
    newsgroups: *
    class: 0
}
CONF
echo 'ME:*::' >"$srv/etc/newsfeeds"
: >"$srv/etc/expire.ctl"
: >"$srv/etc/moderators"
: >"$srv/etc/passwd.nntp"
: >"$srv/etc/inn-secrets.conf"

generated=40000
{
    echo "control 0000000000 0000000001 n"
    echo "control.cancel 0000000000 0000000001 n"
    echo "junk 0000000000 0000000001 n"
    echo "brix.test 0000000000 0000000001 y"
    "$py" -c "
import sys
out = sys.stdout
for i in range($generated):
    out.write('brix.gen.g%05d 0000000000 0000000001 y\n' % i)
"
} >"$srv/db/active"
: >"$srv/db/active.times"
: >"$srv/db/newsgroups"
groups=$(wc -l <"$srv/db/active")

chmod 755 "$work" "$srv"
export INNCONF="$srv/etc/inn.conf"
if [ "$(id -u)" -eq 0 ]; then
    chown -R news:news "$srv"
elif [ ${#as_root[@]} -gt 0 ]; then
    "${as_root[@]}" chown -R news:news "$srv" || { echo "sudo chown of the server's folder failed"; exit 1; }
    as_news=("${as_root[@]}")
fi
# sudo starts from a clean environment: what the programs need is set past it.
as_news+=(env "INNCONF=$INNCONF" "LD_LIBRARY_PATH=$lib")
( cd "$srv/db" && "${as_news[@]}" "$bin/makehistory" -s 1000 && "${as_news[@]}" "$bin/makedbz" -i -o -s 1000 ) >"$work/setup.log" 2>&1 ||
    { echo "history set-up failed"; cat "$work/setup.log"; exit 1; }

if [ ${#as_root[@]} -gt 0 ]; then
    "${as_news[@]}" sh -c 'echo $$ >"$1" && shift && exec "$@"' sh "$work/innd.pid" "$bin/innd" -f -c 0 >"$work/innd.out" 2>&1 &
    server=$!
else
    "${as_news[@]}" "$bin/innd" -f -c 0 >"$work/innd.out" 2>&1 &
    server=$!
    echo "$server" >"$work/innd.pid"
fi

# Wait (bounded) for the reader greeting, then post the articles. What takes long runs in the
# background, waited for, so that a stop is acted on at once.
"$py" - "$port" <<'PY' &
import socket, sys, time
port = int(sys.argv[1])
deadline = time.monotonic() + 120
while True:
    try:
        conn = socket.create_connection(("127.0.0.1", port), timeout=120)
        break
    except OSError:
        if time.monotonic() > deadline:
            sys.exit("news server did not start")
        time.sleep(0.1)
f = conn.makefile("rwb")
def reply():
    line = f.readline().decode("latin-1").rstrip("\r\n")
    return line
def command(text, code):
    f.write(text.encode("latin-1") + b"\r\n"); f.flush()
    line = reply()
    if not line.startswith(code):
        sys.exit("%s: %s" % (text, line))
greeting = reply()
if not greeting.startswith("200"):
    sys.exit("greeting: " + greeting)
articles = [
    ("Plain first", [], ["Hello from the first article.", "Second line."]),
    ("A dot line inside", [], ["before", ".", "..starts with two dots", "after"]),
    ("Long subject " + "x" * 300, [], ["long subject body"]),
    ("Folded", [], ["folded header body"]),
    ("Fifth", [], ["five"]),
    ("Sixth and last", [], ["six"]),
]
for n, (subject, extra, body) in enumerate(articles, 1):
    command("POST", "340")
    subject_lines = ["Subject: " + subject] + ([" second part"] if subject == "Folded" else [])
    head = ["From: Tester <tester@example.org>", "Newsgroups: brix.test"] + subject_lines + [
            "Message-ID: <brix-%d@test.invalid>" % n] + extra
    lines = head + [""] + [("." + l) if l.startswith(".") else l for l in body] + ["."]
    f.write(("\r\n".join(lines) + "\r\n").encode("latin-1")); f.flush()
    line = reply()
    if not line.startswith("240"):
        sys.exit("article %d: %s" % (n, line))
command("QUIT", "205")
PY
wait $! || { echo "posting failed"; cat "$work/innd.out" "$srv/log"/news.* 2>/dev/null; exit 1; }

BRIX_REAL_NNTP_PORT=$port BRIX_REAL_NNTP_GROUPS=$groups QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='RealNntp.*' &
wait $!
status=$?
stop_server
exit $status
