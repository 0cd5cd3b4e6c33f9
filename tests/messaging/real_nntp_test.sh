#!/bin/bash
# Runs the news reader against a real news server: Debian's inn2, started unprivileged on
# a free loopback port from a throw-away folder, with forty thousand generated groups and
# six posted articles. Exits 77 (skipped) when the server is not installed. The history
# database is sized for a handful of articles so that it is made in moments.
# innd runs only as the news account, which it checks before it reads its configuration:
# started by root it becomes that account itself; started by anyone else it is run in a
# user namespace of the caller's own where the caller's ids are the news account's, so
# no privilege is needed and everything it writes stays the caller's.
set -u
tests="$1"
innconfval=/usr/lib/news/bin/innconfval
[ -x "$innconfval" ] || { echo "inn2 not installed: skipped"; exit 77; }
bin=$(INNCONF=/etc/news/inn.conf "$innconfval" pathbin 2>/dev/null)
control=$(INNCONF=/etc/news/inn.conf "$innconfval" pathcontrol 2>/dev/null)
[ -n "$bin" ] && [ -x "$bin/innd" ] || { echo "innd not installed: skipped"; exit 77; }
py=/usr/bin/python3
[ -x "$py" ] || py=python3

work=$(mktemp -d)
server=
# Stops the server by its pid: asked first, then forced after a second (it may sleep
# for minutes before it looks at the signal).
stop_server() {
    [ -n "$server" ] || return 0
    kill "$server" 2>/dev/null
    for _ in $(seq 10); do kill -0 "$server" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=
}
trap 'stop_server; rm -rf "$work"' EXIT
port=$("$py" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
as_news=()
if [ "$(id -u)" -ne 0 ]; then
    as_news=(unshare --user --map-user=news --map-group=news)
    "${as_news[@]}" true 2>/dev/null || {
        echo "innd runs only as the news account, and this system lets no user run it so in a" \
             "user namespace (see sysctl user.max_user_namespaces): run the tests as root."
        exit 1
    }
fi
for d in etc db spool spool/articles spool/overview spool/incoming spool/incoming/tmp spool/outgoing \
         spool/archive run log http filter; do
    mkdir -p "$work/$d"
done

cat >"$work/etc/inn.conf" <<CONF
pathnews: $work
pathbin: $bin
pathcontrol: $control
pathdb: $work/db
pathetc: $work/etc
pathfilter: $work/filter
pathhttp: $work/http
pathlog: $work/log
pathrun: $work/run
pathspool: $work/spool
patharticles: $work/spool/articles
pathoverview: $work/spool/overview
pathincoming: $work/spool/incoming
pathtmp: $work/spool/incoming/tmp
pathoutgoing: $work/spool/outgoing
patharchive: $work/spool/archive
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
: >"$work/etc/incoming.conf"
cat >"$work/etc/readers.conf" <<'CONF'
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
cat >"$work/etc/storage.conf" <<'CONF'
method tradspool {
    newsgroups: *
    class: 0
}
CONF
echo 'ME:*::' >"$work/etc/newsfeeds"
: >"$work/etc/expire.ctl"
: >"$work/etc/moderators"
: >"$work/etc/passwd.nntp"
cp /etc/news/inn-secrets.conf "$work/etc/" 2>/dev/null || : >"$work/etc/inn-secrets.conf"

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
} >"$work/db/active"
: >"$work/db/active.times"
: >"$work/db/newsgroups"
groups=$(wc -l <"$work/db/active")

chmod 755 "$work"
[ "$(id -u)" -eq 0 ] && chown -R news:news "$work"
export INNCONF="$work/etc/inn.conf"
( cd "$work/db" && "${as_news[@]}" "$bin/makehistory" -s 1000 && "${as_news[@]}" "$bin/makedbz" -i -o -s 1000 ) >"$work/log/setup.log" 2>&1 ||
    { echo "history set-up failed"; cat "$work/log/setup.log"; exit 1; }

"${as_news[@]}" "$bin/innd" -f -c 0 >"$work/log/innd.out" 2>&1 &
server=$!

# Wait (bounded) for the reader greeting, then post the articles.
"$py" - "$port" <<'PY' || { echo "posting failed"; cat "$work/log/innd.out" "$work/log"/news.* 2>/dev/null; exit 1; }
import socket, sys, time
port = int(sys.argv[1])
deadline = time.monotonic() + 20
while True:
    try:
        conn = socket.create_connection(("127.0.0.1", port), timeout=30)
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

BRIX_REAL_NNTP_PORT=$port BRIX_REAL_NNTP_GROUPS=$groups QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='RealNntp.*'
status=$?
stop_server
exit $status
