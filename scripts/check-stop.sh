#!/usr/bin/env bash
# The long runs stop when told: TERM (and INT) to the pid of scripts/test.sh or .ci/run ends
# the run within seconds with 128 + the signal's number, nothing it started still running,
# the build folder handed back to its owner and nothing the run made left in a temporary
# folder; a .ci/run killed outright (SIGKILL) is ended and cleaned up after within seconds.
# The build and the tests are stand-ins (cmake and ctest first on PATH) that start what a
# test run starts - a server in the background, a script with a temporary folder of its own
# that only its exit trap removes, a step in a process group of its own (timeout), one in
# a session of its own (setsid), and one that starts another in a session of its own when
# told to end (which must be told to end too, not killed later) - and wait; so is the news
# server's fetch (apt-cache and apt-get download). As root the suites run as another account
# (the build lent to it) and .ci/run goes on in a copy of a clone that account cannot read,
# as in CI; CI stopped while it makes its folder leaves none, what CI killed outright in its
# first instants left, the next run removes, and a folder of the name CI draws that another
# run made meanwhile is left to that run. A stop during the news server's fetch (TERM, Ctrl+C)
# ends the test command before the build, and one killed outright (SIGKILL) leaves no fetch
# running on; the server unpacked before is left whole and nothing of the fetch beside it; a
# stop while the fetch puts a tree in place, or takes over one an earlier version unpacked,
# leaves a whole tree in place. A fetch that fails (offline, no package source offering the
# server, a program ldd cannot read) says why, and the test command offline builds and runs
# every test all the same, saying at the end why the news server's test was skipped. TERM,
# INT and HUP to the run command's pid end its build at once with 128 + the signal's number,
# nothing it started left; while it builds in build/default, a second run command and a test
# command wait for it, saying so, building nothing, and the test command builds once it has
# ended; a lock file of the builds that another account left keeps no user from building.
# A stop during the install before the build (Ctrl+C to the test
# command, TERM to CI or to the test command's pid alone, Ctrl+C to a #!/bin/sh script; apt a
# stand-in slow to end, given INT as Ctrl+C gives it) ends the command once apt has ended,
# with its status and saying so once, and what apt did (nothing before dpkg began, what is
# not installed yet, every package in), before anything is built; so does INT to apt alone,
# which then ends well having installed nothing. While the install waits for another package
# manager, TERM, HUP or INT to the pid of the test command, Ctrl+C to it, or TERM to the run
# command's, ends it within seconds, saying so once and whole, and one killed outright leaves
# an install that ends its wait by itself: nothing of it runs afterwards, and apt is never
# begun.
# Then a run stopped in its first instants (TERM, INT, HUP at 0-40 ms, 30 times) leaves
# nothing running and no temporary folder; a run stopped or killed outright inside an X
# session (scripts/lib/x-session.sh, as the windows check has: Xvfb under timeout, as the
# test account when root), and that session's script stopped or killed outright itself,
# leave no process, no X lock or socket, and the socket folder as it was; so does a check run
# by itself in a group of its own
# (scripts/lib/self-group.sh), stopped or killed outright. Last, the news server test, given
# no temporary folder, stops at once making nothing, and killed outright or stopped while it
# waits for its server (as root, as a user whose innd root starts through sudo, and as a user
# in a user namespace of their own) leaves no process, innd included, and nothing in the
# temporary folder. Besides the pids a case notes, any
# process still carrying the case's mark in its environment counts as left. Every command is
# started with HUP and INT at their defaults, as from a terminal, also where this check runs
# under nohup. Installs what the test command and the X session install. Exits non-zero on a
# fault.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap '[ -n "${BRIX_KEEP:-}" ] || rm -rf "$work"' EXIT
chmod 0755 "$work"
fail=0
bad() { echo "FAIL: $*"; fail=1; }

mkdir "$work/bin"
# The build: with BUILD_SLOW, it starts what a test run starts (below) and waits; without,
# it ends at once, the program it was asked for a stand-in that ends well.
cat >"$work/bin/cmake" <<'EOF'
#!/bin/sh
: >"$BRIX_STOP_MARKS/built"
[ "$1" != --preset ] || mkdir -p "build/$2"
[ "$1" = --build ] || exit 0
[ -z "${BUILD_SLOW:-}" ] || exec "$(dirname "$0")/ctest"
case "$*" in
*Bri510*) mkdir -p build/default/src/app && printf '#!/bin/sh\nexit 0\n' >build/default/src/app/Bri510 &&
    chmod 0755 build/default/src/app/Bri510 ;;
esac
EOF
# What a test run has running when the signal comes; each process adds its pid to the
# marks, each temporary folder its path.
cat >"$work/bin/ctest" <<'EOF'
#!/bin/sh
marks=$BRIX_STOP_MARKS
# With TESTS_QUICK, the tests run and pass at once.
if [ -n "${TESTS_QUICK:-}" ]; then : >"$marks/tested"; exit 0; fi
echo $$ >>"$marks/pids"
pwd >"$marks/cwd"
mktemp -d >>"$marks/tmp"
sleep 600 &
echo $! >>"$marks/pids"
sh -c 'echo $$ >>"$1/pids"; t=$(mktemp -d); echo "$t" >>"$1/tmp"; trap "rm -rf $t" EXIT
       sleep 600 & echo $! >>"$1/pids"; wait' sh "$marks" &
# A step that puts itself in a process group of its own, and one in a session of its own.
timeout 600 sh -c 'echo $$ >>"$1/pids"; exec sleep 600' sh "$marks" &
setsid sh -c 'echo $$ >>"$1/pids"; exec sleep 600' sh "$marks" &
# A step that, told to end, starts one more in a session of its own on its way out (half a
# second later: after the run's first pass at ending what it started).
sh "$(dirname "$0")/late-step" &
sleep 1
: >"$marks/started"
wait
EOF
cat >"$work/bin/late-step" <<'EOF'
#!/bin/sh
marks=$BRIX_STOP_MARKS
if [ "${1:-}" = left ]; then
    echo $$ >>"$marks/pids"
    trap 'echo $$ >>"$marks/late-told"; kill $! 2>/dev/null; exit 0' TERM
    sleep 600 &
    wait
    exit 0
fi
echo $$ >>"$marks/pids"
trap 'sleep 0.5; : >"$marks/late-started"; setsid sh "$0" left & sleep 1; exit 0' TERM
sleep 600 &
wait
EOF
chmod 0755 "$work/bin/cmake" "$work/bin/ctest" "$work/bin/late-step"

# The news server's fetch (scripts/fetch-news-server.sh) on stand-ins: apt-cache gives
# NEWS_VERSION (or 1.0) as apt's candidate of each package, and apt-get download makes a
# package of that version holding stand-ins for the programs the test runs (false; with NEWS_SLOW
# set, it says it runs and waits instead, its pid noted); everything else goes to apt-get.
# With NEWS_FAILS "offline", apt-get download fails as it does offline, and the refresh of the
# package lists says it could not fetch them; with "unknown", besides, apt knows neither
# package (no package source offers them); with "static", the server's innd is no dynamic
# executable.
cat >"$work/bin/apt-cache" <<'EOF'
#!/bin/sh
[ "$1" = policy ] || exit 1
shift
[ "${NEWS_FAILS:-}" != unknown ] || exit 0
for p; do printf '%s:\n  Installed: (none)\n  Candidate: %s\n' "$p" "${NEWS_VERSION:-1.0}"; done
EOF
cat >"$work/bin/apt-get" <<EOF
#!/bin/sh
case \${NEWS_FAILS:-}:\$1 in
offline:update | unknown:update)
    echo "W: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease  Temporary failure resolving 'deb.debian.org'"
    echo "W: Some index files failed to download. They have been ignored, or old ones used instead."
    exit 0 ;;
offline:download)
    echo "E: Failed to fetch http://deb.debian.org/debian/pool/main/i/inn2/inn2_1.0_amd64.deb  Temporary failure resolving 'deb.debian.org'" >&2
    exit 100 ;;
esac
[ "\$1" = download ] || exec $(command -v apt-get) "\$@"
if [ -n "\${NEWS_SLOW:-}" ]; then
    echo \$\$ >>"\$BRIX_STOP_MARKS/pids"
    : >"\$BRIX_STOP_MARKS/started"
    exec sleep 600
fi
for word; do
    case \$word in *::*) continue ;; *=*) ;; *) continue ;; esac
    deb="\${word%%=*}_\${word#*=}_all.deb"
    # Each package made once (the same again for each fetch of it).
    made="$work/debs/\${NEWS_FAILS:-whole}-\$deb"
    if [ ! -e "\$made" ]; then
        d=\$(mktemp -d)
        mkdir -p "\$d/DEBIAN" "\$d/usr/lib/news/bin"
        for program in innd nnrpd makehistory makedbz; do cp /bin/false "\$d/usr/lib/news/bin/\$program"; done
        [ "\${NEWS_FAILS:-}" != static ] || echo '#!/bin/sh' >"\$d/usr/lib/news/bin/innd"
        chmod -R 0755 "\$d"
        printf 'Package: %s\\nVersion: %s\\nArchitecture: all\\nMaintainer: Nobody <nobody@example.invalid>\\nDescription: a stand-in\\n' \\
            "\${word%%=*}" "\${word#*=}" >"\$d/DEBIAN/control"
        dpkg-deb -b "\$d" "\$made.\$\$" >/dev/null && mv "\$made.\$\$" "\$made" || exit 100
        rm -rf "\$d"
    fi
    cp "\$made" "\$deb" || exit 100
done
EOF
chmod 0755 "$work/bin/apt-cache" "$work/bin/apt-get"
mkdir -m 1777 "$work/debs"

# A clone without its builds and history, in a folder of the check's own; open to others
# or not ($2: a mode).
clone() {
    mkdir "$1"
    tar -C "$here" --exclude=./build --exclude=./.git -cf - . | tar -C "$1" -xf -
    chmod "$2" "$1"
}

running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}

# The pids of the processes that carry <name>=<value> ($1) in their environment.
marked() {
    grep -lzxF "$1" /proc/[0-9]*/environ 2>/dev/null | sed 's,^/proc/,,; s,/environ$,,' || true
}

# stop <name> <signal> <expected status> <command>...: starts the command (its own
# stand-in tests write to a fresh marks folder), sends the signal once the stand-ins run,
# and checks how the run ended. Sets $marks. With a signal named <SIG>-group, the command
# runs in a process group of its own and the signal goes to that group as a whole, as
# Ctrl+C on a terminal sends it; <SIG>-apt sends it to the stand-in apt alone. STOP_BIN
# names another folder of stand-ins; with STOP_WHEN, the signal is sent once the command has
# said that text, not once the stand-ins run. Made of three steps a case may also take apart:
# launch, ready and ended.
stop() {
    local name=$1 signal=$2 expected=$3
    shift 3
    launch "$name" "$signal" "$@"
    ready "$name" || return 0
    ended "$name" "$signal" "$expected"
}

# launch <name> <signal> <command>...: starts the command as stop does; its marks folder is
# $work/marks-<name> (set in $marks), its output $work/<name>.log.
launch() {
    local name=$1 signal=$2
    shift 2
    marks="$work/marks-$name"
    mkdir -m 1777 "$marks"
    local group=()
    case $signal in *-group) group=(setsid) ;; esac
    # Started from a subshell that keeps its status, whose notice of a killed job goes nowhere,
    # with INT and HUP at their defaults, as a command started from a terminal has them: under
    # nohup this script has HUP ignored, and a shell cannot catch a signal it starts with ignored.
    (
        env --default-signal=INT,HUP -u BRIX_RUN_GROUP -u BRIX_APT_STAMP -u BRIX_INSTALL_OWNER PATH="${STOP_BIN:-$work/bin}:$PATH" \
            BRIX_STOP_MARKS="$marks" "${group[@]}" "$@" >"$work/$name.log" 2>&1 &
        echo $! >"$marks/pid"
        wait $! && echo 0 >"$marks/status" || echo $? >"$marks/status"
    ) 2>/dev/null &
    for _ in $(seq 1 50); do [ -s "$marks/pid" ] && break; sleep 0.1; done
}

# ready <name>: waits (up to two minutes) until the stand-ins of the command launched run, or
# it has said STOP_WHEN; fails, saying so and killing it, when they did not.
ready() {
    local name=$1 pid ready
    marks="$work/marks-$name"
    pid=$(cat "$marks/pid")
    ready="$marks/started"
    [ -z "${STOP_WHEN:-}" ] || ready="$marks/said"
    for _ in $(seq 1 1200); do
        [ -z "${STOP_WHEN:-}" ] || ! grep -q "$STOP_WHEN" "$work/$name.log" 2>/dev/null || : >"$ready"
        if [ -e "$ready" ] || ! running "$pid"; then break; fi
        sleep 0.1
    done
    [ -e "$ready" ] && return 0
    bad "$name: the stand-in tests did not start${STOP_WHEN:+ (or the command did not say: $STOP_WHEN)}"
    tail -n 20 "$work/$name.log"
    kill "$pid" 2>/dev/null || true
    return 1
}

# ended <name> <signal> <expected status>: sends the signal to the command launched (as stop
# says), and checks that it ended within 30 s with that status, and that nothing it started
# runs and no temporary folder of it is left.
ended() {
    local name=$1 signal=$2 expected=$3 pid start status p t target left
    marks="$work/marks-$name"
    pid=$(cat "$marks/pid")
    target=$pid
    case $signal in
    *-group) signal=${signal%-group} target=-$pid ;;
    *-apt) signal=${signal%-apt} target=$(cat "$marks/apt") ;;
    esac
    start=$SECONDS
    kill "-$signal" -- "$target"
    for _ in $(seq 1 300); do running "$pid" || break; sleep 0.1; done
    if running "$pid"; then
        bad "$name: still running 30 s after SIG$signal"
        kill -KILL "$pid" 2>/dev/null || true
    fi
    for _ in $(seq 1 50); do [ -s "$marks/status" ] && break; sleep 0.1; done
    status=$(cat "$marks/status")
    echo "$name: ended $((SECONDS - start)) s after SIG$signal with status $status"
    [ "$status" -eq "$expected" ] || { bad "$name: status $status, not $expected"; tail -n 20 "$work/$name.log"; }
    # What a SIGKILL leaves, the watcher ends and removes within seconds.
    for _ in $(seq 1 150); do
        left=""
        while read -r p; do ! running "$p" || left="$left $p"; done < <({ cat "$marks/pids" 2>/dev/null || true; marked "BRIX_STOP_MARKS=$marks"; } | sort -u)
        while read -r t; do [ ! -e "$t" ] || left="$left $t"; done < <(cat "$marks/tmp" 2>/dev/null)
        [ -n "$left" ] || break
        sleep 0.1
    done
    for p in $left; do
        case $p in
        /*) bad "$name: the temporary folder $p is left" ;;
        *) bad "$name: process $p still runs"; kill -KILL "$p" 2>/dev/null || true ;;
        esac
    done
    # A step started on the way out, in a session of its own, is told to end as the others.
    [ ! -e "$marks/late-started" ] || [ -s "$marks/late-told" ] ||
        bad "$name: a step that left the run's session after its TERM was not told to end (killed later)"
}

need_root_parts=0
if [ "$(id -u)" -eq 0 ]; then
    need_root_parts=1
    user=nobody
else
    user=""
fi

# The test command, its build lent to another account when run as root.
clone "$work/open" 0755
mkdir -p "$work/open/build/ci"
owner=$(stat -c %u:%g "$work/open/build/ci")
stop test-term TERM 143 env BRIX_PRESET=ci BRIX_TEST_USER=$user bash "$work/open/scripts/test.sh"
[ "$(stat -c %u:%g "$work/open/build/ci")" = "$owner" ] || bad "test-term: the build folder was not handed back"
stop test-int INT 130 env BRIX_PRESET=ci BRIX_TEST_USER=$user bash "$work/open/scripts/test.sh"

# A stop while the test command fetches the news server anew (its candidate now 2.0; apt-get
# download a stand-in that waits): TERM to its pid, and Ctrl+C, end it with its status before
# anything is built, and the command killed outright (SIGKILL) leaves no fetch running on; the
# tree unpacked before is still in place, whole, and nothing of the stopped fetch is left
# beside it.
news="$work/open/build/ci/news"
whole() { [ "$(cat "$1/server/versions" 2>/dev/null)" = "$(printf 'inn2=%s\ninn2-inews=%s' "$2" "$2")" ]; }
# What is in a news folder besides the link to the tree in use and that tree.
beside() { find "$1" -mindepth 1 -maxdepth 1 ! -name server ! -name "$(readlink "$1/server")"; }
whole "$news" 1.0 || bad "fetch: the test command did not fetch the news server (the check is void)"
for sig in TERM INT-group KILL; do
    NEWS_VERSION=2.0 NEWS_SLOW=1 stop "fetch-$sig" "$sig" "$((128 + $(kill -l "${sig%-group}")))" \
        env BRIX_PRESET=ci BRIX_TEST_USER=$user bash "$work/open/scripts/test.sh"
    [ ! -e "$marks/built" ] || bad "fetch-$sig: the build started after the fetch was stopped"
    [ "$sig" = KILL ] || grep -q "The news server's fetch was stopped" "$work/fetch-$sig.log" ||
        bad "fetch-$sig: the fetch did not say it was stopped"
    whole "$news" 1.0 || bad "fetch-$sig: the news server unpacked before is no longer in place, whole"
    left=$(beside "$news")
    [ -z "$left" ] || bad "fetch-$sig: the stopped fetch left $left"
done

# A stop while the fetch puts a tree in place (mv, a stand-in, slowed there, the signal sent
# meanwhile): the link in place names a whole tree, and the next fetch leaves nothing else
# beside it. So also while it takes over a tree an earlier version unpacked in news/root, a
# folder: that tree stays in use.
mkdir "$work/mv-bin"
cat >"$work/mv-bin/mv" <<EOF
#!/bin/sh
for last; do :; done
case \$last in
*/server | */tree.*) : >"\$BRIX_STOP_MARKS/started"; sleep 1 ;;
esac
exec $(command -v mv) "\$@"
EOF
chmod 0755 "$work/mv-bin/mv"
PATH="$work/bin:$PATH" bash "$here/scripts/fetch-news-server.sh" "$work/swap-news" >/dev/null
mkdir "$work/taken-news"
cp -R "$work/swap-news/server/." "$work/taken-news/root"
for case in swap:2.0 taken:1.0; do
    folder="$work/${case%%:*}-news"
    NEWS_VERSION=2.0 STOP_BIN="$work/mv-bin:$work/bin" stop "fetch-${case%%:*}" TERM 143 \
        bash "$here/scripts/fetch-news-server.sh" "$folder"
    whole "$folder" "${case#*:}" || bad "fetch-${case%%:*}: the tree in place is not the whole ${case#*:}"
    PATH="$work/bin:$PATH" NEWS_VERSION=3.0 bash "$here/scripts/fetch-news-server.sh" "$folder" >/dev/null ||
        bad "fetch-${case%%:*}: the next fetch failed"
    whole "$folder" 3.0 || bad "fetch-${case%%:*}: the next fetch put no whole tree in place"
    left=$(beside "$folder")
    [ -z "$left" ] || bad "fetch-${case%%:*}: the next fetch left $left"
done

# A new version that cannot be set up (ldd cannot read its innd) leaves the tree unpacked before
# in use, says so, and the fetch ends well: the news server's test still runs on it.
status=0
PATH="$work/bin:$PATH" NEWS_VERSION=4.0 NEWS_FAILS=static bash "$here/scripts/fetch-news-server.sh" \
    "$work/swap-news" >"$work/fetch-unusable.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || bad "fetch-unusable: the fetch ended with status $status, not 0"
whole "$work/swap-news" 3.0 || bad "fetch-unusable: the tree unpacked before is no longer in place, whole"
grep -q "^The news server's new version could not be set up: ldd cannot list .* The one unpacked before is used" \
    "$work/fetch-unusable.log" || { bad "fetch-unusable: it did not say the one unpacked before is used"; cat "$work/fetch-unusable.log"; }
[ -z "$(beside "$work/swap-news")" ] || bad "fetch-unusable: it left $(beside "$work/swap-news")"
[ ! -e "$work/swap-news/not-fetched" ] || bad "fetch-unusable: it noted a failure though the news server is there"
echo "fetch-unusable: ended with status $status"

# A news server that cannot be fetched stops nothing: offline before the first fetch (apt's
# refresh of its lists failing too), the test command builds and runs every test (stand-ins
# that end at once) and ends well; it says the fetch's cause in apt's own words, never that the
# lists were refreshed, and at the end that the news server's test was skipped, and why. The
# fetch says its cause as well, in its last line, with no package source offering the server,
# and with a program ldd cannot read.
clone "$work/offline" 0755
while IFS='|' read -r fails said; do
    name="fetch-fails-$fails"
    marks="$work/marks-$name"
    mkdir -m 1777 "$marks"
    status=0
    if [ "$fails" = offline ]; then
        env -u BRIX_RUN_GROUP -u BRIX_APT_STAMP -u BRIX_INSTALL_OWNER PATH="$work/bin:$PATH" BRIX_STOP_MARKS="$marks" \
            NEWS_FAILS="$fails" TESTS_QUICK=1 BRIX_PRESET=ci BRIX_TEST_USER=$user \
            timeout 120 bash "$work/offline/scripts/test.sh" >"$work/$name.log" 2>&1 || status=$?
        [ "$status" -eq 0 ] || bad "$name: the test command ended with status $status"
        [ -e "$marks/built" ] && [ -e "$marks/tested" ] || bad "$name: the tests were not built and run"
        last="The news server's test (real_nntp) was skipped: the news server could not be fetched: $said"
    else
        env -u BRIX_APT_STAMP PATH="$work/bin:$PATH" NEWS_FAILS="$fails" timeout 120 \
            bash "$here/scripts/fetch-news-server.sh" "$work/$name" >"$work/$name.log" 2>&1 || status=$?
        [ "$status" -eq 1 ] || bad "$name: the fetch ended with status $status, not 1"
        last="The news server could not be fetched: $said."
    fi
    if ! grep -qF "The news server could not be fetched: $said" "$work/$name.log" ||
        [ "$(tail -n 1 "$work/$name.log")" != "$last" ] || grep -q "lists refreshed" "$work/$name.log"; then
        bad "$name: the fetch's cause, and why the news server's test was skipped, were not said as they are"
        cat "$work/$name.log"
    fi
    echo "$name: ended with status $status, saying: $(tail -n 1 "$work/$name.log" | cut -c1-100)..."
done <<'EOF'
offline|apt-get download ended with status 100, saying "E: Failed to fetch http://deb.debian.org/debian/pool/main/i/inn2/inn2_1.0_amd64.deb  Temporary failure resolving 'deb.debian.org'"
unknown|apt knows no inn2 inn2-inews: no package source apt has lists of offers them; the sources are named in /etc/apt/sources.list and /etc/apt/sources.list.d
static|ldd cannot list the libraries that the news server's innd links (it says "not a dynamic executable")
EOF

# The run command's build (a stand-in that starts what a test run starts, and waits): TERM,
# INT and HUP to its pid end it at once with 128 + the signal's number, nothing it started
# running on, the program not started.
for sig in TERM INT HUP; do
    BUILD_SLOW=1 stop "run-$sig" "$sig" "$((128 + $(kill -l "$sig")))" \
        env QT_QPA_PLATFORM=offscreen bash "$work/open/scripts/run.sh"
done

# One build of ours at a time in a folder. While a run command builds in build/default, a
# second run command waits, saying so and building nothing, and a stop then ends it with its
# status; a test command started next waits too, and builds once the first has ended (here:
# stopped), never beside it.
BUILD_SLOW=1 launch build-first TERM env QT_QPA_PLATFORM=offscreen bash "$work/open/scripts/run.sh"
if ready build-first; then
    BUILD_SLOW=1 STOP_WHEN="Another build is at work in .*build/default" stop build-waits INT 130 \
        env QT_QPA_PLATFORM=offscreen bash "$work/open/scripts/run.sh"
    [ ! -e "$marks/built" ] || bad "build-waits: it built beside the build at work"
    BUILD_SLOW=1 launch build-next TERM env BRIX_TEST_USER=$user bash "$work/open/scripts/test.sh"
    STOP_WHEN="Another build is at work in .*build/default" ready build-next || true
    [ ! -e "$work/marks-build-next/built" ] || bad "build-next: it built beside the build at work"
    ended build-first TERM 143
    ready build-next && ended build-next TERM 143
fi

# A lock file of the builds another account left in the user's build folder (root's, which
# the user cannot open), held by none: the user's run command builds all the same, saying
# nothing of another build, and ends well.
if [ "$need_root_parts" -eq 1 ]; then
    clone "$work/users" 0755
    mkdir -p "$work/users/build/default"
    chown -R nobody: "$work/users"
    install -m 0600 /dev/null "$work/users/build/default/.brix-build.lock"
    marks="$work/marks-foreign-lock"
    mkdir -m 1777 "$marks"
    status=0
    (cd "$work/users" && env -u BRIX_RUN_GROUP -u BRIX_APT_STAMP -u BRIX_INSTALL_OWNER PATH="$work/bin:$PATH" \
        BRIX_STOP_MARKS="$marks" QT_QPA_PLATFORM=offscreen TMPDIR=/tmp timeout 120 \
        setpriv --reuid=nobody --regid=nogroup --clear-groups bash scripts/run.sh) >"$work/foreign-lock.log" 2>&1 ||
        status=$?
    if [ "$status" -ne 0 ] || [ ! -e "$marks/built" ] || grep -q "Another build" "$work/foreign-lock.log"; then
        bad "foreign-lock: a lock file root left kept the user's run command from building (status $status)"
        cat "$work/foreign-lock.log"
    fi
    echo "foreign-lock: the user's run command, beside a lock file root left, built and ended with status $status"
fi

# CI, as root in a copy of a clone the test account cannot read (/var/tmp/brix-ci.*).
if [ "$need_root_parts" -eq 1 ]; then
    clone "$work/private" 0700
    stop ci-term TERM 143 bash "$work/private/.ci/run"
    copy=$(cat "$marks/cwd")
    case "$copy" in
    /var/tmp/brix-ci.*) [ ! -e "${copy%/src*}" ] || bad "ci-term: the copy ${copy%/src*} is left" ;;
    *) bad "ci-term: the suites ran in $copy, not in a copy of the clone" ;;
    esac
    stop ci-kill KILL 137 bash "$work/private/.ci/run"
    copy=$(cat "$marks/cwd")
    for _ in $(seq 1 150); do [ -e "${copy%/src*}" ] || break; sleep 0.1; done
    [ ! -e "${copy%/src*}" ] || bad "ci-kill: the copy ${copy%/src*} is left"

    # CI stopped in its first instants. TERM while it makes its folder (the command that
    # makes it slowed down: the signal comes while it runs) leaves none; a run killed
    # outright then, before its watcher is up, leaves its folder (made by that command all
    # the same), which the next run removes.
    mkdir "$work/slow-bin"
    for tool in mkdir mktemp; do
        cat >"$work/slow-bin/$tool" <<EOF
#!/bin/sh
case "\$*" in
*brix-ci.*) : >"\$BRIX_STOP_MARKS/making"; sleep 0.5 ;;
esac
exec $(command -v "$tool") "\$@"
EOF
        chmod 0755 "$work/slow-bin/$tool"
    done
    runs_now() { ls -d /var/tmp/brix-ci.* 2>/dev/null || true; }
    before=$(runs_now)
    for i in 1 2 3; do
        marks="$work/marks-ci-early-$i"
        mkdir -m 1777 "$marks"
        env --default-signal=INT,HUP -u BRIX_RUN_GROUP -u BRIX_APT_STAMP PATH="$work/slow-bin:$work/bin:$PATH" \
            BRIX_STOP_MARKS="$marks" bash "$work/private/.ci/run" >"$work/ci-early-$i.log" 2>&1 &
        pid=$!
        for _ in $(seq 1 300); do [ ! -e "$marks/making" ] || break; sleep 0.1; done
        kill -TERM "$pid"
        status=0
        wait "$pid" 2>/dev/null || status=$?
        [ -e "$marks/making" ] || bad "ci-early-$i: the run's folder was not being made when it was stopped"
        [ "$status" -eq 143 ] || bad "ci-early-$i (SIGTERM while its folder is made): status $status"
        left=$(comm -13 <(echo "$before") <(runs_now))
        [ -z "$left" ] || bad "ci-early-$i (SIGTERM while its folder is made): left $left"
    done
    for i in 1 2 3; do
        marks="$work/marks-ci-killed-$i"
        mkdir -m 1777 "$marks"
        env -u BRIX_RUN_GROUP -u BRIX_APT_STAMP PATH="$work/slow-bin:$work/bin:$PATH" BRIX_STOP_MARKS="$marks" \
            bash "$work/private/.ci/run" >/dev/null 2>&1 &
        pid=$!
        for _ in $(seq 1 300); do [ ! -e "$marks/making" ] || break; sleep 0.1; done
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null || true
    done
    # The folder is made all the same by the command that was making it.
    sleep 1
    killed=$(comm -13 <(echo "$before") <(runs_now))
    [ -n "$killed" ] || bad "ci-killed: the runs killed outright left no folder (the check is void)"
    stop ci-after-kill TERM 143 bash "$work/private/.ci/run"
    for d in $killed; do
        [ ! -e "$d" ] || bad "ci-after-kill: $d, left by a run killed outright, is still there"
    done
    echo "ci-early: 3 runs stopped while they made their folder left none; what 3 runs killed" \
        "outright then left, the next run removed"

    # A folder of the name CI drew, made by another run just before it: CI stops (mkdir, a
    # stand-in, makes the folder as that run, then fails as mkdir does) and leaves it.
    mkdir "$work/clash-bin"
    cat >"$work/clash-bin/mkdir" <<EOF
#!/bin/sh
for last; do :; done
case "\$last" in
/var/tmp/brix-ci.*)
    $(command -v mkdir) "\$last" && echo "another run's" >"\$last/mark" && echo "\$last" >"\$BRIX_STOP_MARKS/clash"
    echo "mkdir: cannot create directory '\$last': File exists" >&2
    exit 1 ;;
esac
exec $(command -v mkdir) "\$@"
EOF
    chmod 0755 "$work/clash-bin/mkdir"
    marks="$work/marks-ci-clash"
    mkdir -m 1777 "$marks"
    status=0
    env -u BRIX_RUN_GROUP -u BRIX_APT_STAMP PATH="$work/clash-bin:$work/bin:$PATH" BRIX_STOP_MARKS="$marks" \
        timeout 120 bash "$work/private/.ci/run" >"$work/ci-clash.log" 2>&1 || status=$?
    clash=$(cat "$marks/clash" 2>/dev/null || true)
    if [ -z "$clash" ]; then
        bad "ci-clash: CI made no folder of its own (the check is void)"
    else
        [ "$status" -ne 0 ] && [ "$status" -ne 124 ] || bad "ci-clash: CI ended with status $status, not a failure of its own"
        [ "$(cat "$clash/mark" 2>/dev/null)" = "another run's" ] || bad "ci-clash: CI removed $clash, another run's folder"
        echo "ci-clash: CI, whose folder's name another run had just taken, ended with status $status" \
            "and left that run's folder"
        rm -rf "$clash"
    fi
else
    echo "Not root: the copy CI makes of a private clone, and CI stopped in its first instants, are not checked."
fi

# A stop during the install that precedes the build: apt (a stand-in that finishes the step
# it is in, 2 s, when told to stop, then ends as apt does after an interruption, with 0) ends,
# and the run with it, before anything is built: Ctrl+C (INT to the terminal's whole
# foreground group) to the test command, INT to apt alone, and, as root, TERM to CI's pid;
# then the stops below. They run in a mount namespace where /usr/sbin, /run and
# /var/lib/dpkg are folders of their own (the guard the install writes, the lock of the
# installs and dpkg's locks are theirs).
mkdir "$work/apt-bin"
# With STANDIN_APT_STOP "download", apt is stopped before dpkg has begun; with "some", dpkg
# has written its database (a package done) and the others are not installed; with "all",
# every package is in (dpkg-query says so from then on).
cat >"$work/apt-bin/apt-get" <<'EOF'
#!/bin/sh
marks=$BRIX_STOP_MARKS
[ "$1" != update ] || exit 0
# The simulation that looks for packages apt would remove: none.
[ "$1" != -s ] || exit 0
echo $$ >>"$marks/pids"
echo $$ >"$marks/apt"
stopped=""
trap 'stopped=${stopped:-INT}' INT
trap 'stopped=${stopped:-TERM}' TERM
trap 'stopped=${stopped:-HUP}' HUP
: >"$marks/started"
i=0
while [ -z "$stopped" ] && [ "$i" -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
if [ -n "$stopped" ]; then
    echo "$stopped" >"$marks/apt-signal"
    sleep 2
    case ${STANDIN_APT_STOP:-some} in
    download) ;;
    all) echo "Package: brix-stop-check" >/var/lib/dpkg/status; : >"$marks/all-in" ;;
    *) echo "Package: brix-stop-check" >/var/lib/dpkg/status; echo "W: Operation was interrupted before it could finish" ;;
    esac
fi
: >"$marks/apt-ended"
EOF
cat >"$work/apt-bin/dpkg-query" <<'EOF'
#!/bin/sh
[ -e "$BRIX_STOP_MARKS/all-in" ] && [ "$2" = '-f=${Package} ${Status}\n' ] || exit 1
shift 2
for p; do echo "$p install ok installed"; done
EOF
printf '#!/bin/sh
exit 0
' >"$work/apt-bin/dpkg"
cat >"$work/own-sbin" <<'EOF'
#!/bin/sh
# own-sbin <empty folder> <command>...: gives /usr/sbin a folder of its own (links to the
# real one's programs, seen through the empty folder), /run an empty one (where the lock of
# the installs is) and /var/lib/dpkg an empty one, then runs the command. With HOLD_DPKG, a
# stand-in for another package manager (hold-dpkg) holds dpkg's lock meanwhile, in a session
# of its own, until $HOLD_DPKG.release is there.
set -e
real=$1
shift
mount -t tmpfs -o mode=0755 none /run
mount -t tmpfs -o mode=0755 none /var/lib/dpkg
mount --bind /usr/sbin "$real"
mount -t tmpfs -o mode=0755 none /usr/sbin
ln -s "$real"/* /usr/sbin/
if [ -n "${HOLD_DPKG:-}" ]; then
    setsid env -u BRIX_STOP_MARKS perl "${0%/*}/hold-dpkg" "$HOLD_DPKG" </dev/null >/dev/null 2>&1 &
    for _ in $(seq 1 100); do [ ! -s "$HOLD_DPKG.pid" ] || break; sleep 0.1; done
fi
exec "$@"
EOF
# hold-dpkg <name>: holds dpkg's front lock as apt does (an fcntl lock) until <name>.release
# is there, two minutes at most; its pid in <name>.pid.
cat >"$work/hold-dpkg" <<'EOF'
use Fcntl;
my $name = $ARGV[0];
sysopen(my $fh, "/var/lib/dpkg/lock-frontend", O_RDWR | O_CREAT, 0640) or die "lock-frontend: $!";
my $lock = pack("s s x![q] q q i x![q]", F_WRLCK, 0, 0, 0, 0);
fcntl($fh, F_SETLK, $lock) or die "lock-frontend: $!";
open(my $pid, ">", "$name.pid") or die "$name.pid: $!";
print $pid "$$\n";
close $pid;
my $end = time + 120;
select(undef, undef, undef, 0.1) until -e "$name.release" || time > $end;
EOF
chmod 0755 "$work/apt-bin/"* "$work/own-sbin"
. "$here/scripts/lib/mount-ns.sh"
ns=""
if [ "$(id -u)" -eq 0 ]; then
    ns=$(private_mounts) || { echo "Installs stopped: NOT RUN: $ns."; ns=""; }
elif unshare --user --map-root-user --mount true 2>/dev/null; then
    ns="unshare --user --map-root-user --mount --propagation private"
else
    echo "Installs stopped: NOT RUN: not root, and no user namespace can be made here."
fi
if [ -n "$ns" ]; then
    # shellcheck disable=SC2086 # the namespace's words
    STOP_BIN="$work/apt-bin:$work/bin" stop install-int INT-group 130 $ns sh "$work/own-sbin" "$(mktemp -d -p "$work")" \
        env BRIX_PRESET=ci bash "$work/open/scripts/test.sh"
    [ ! -e "$marks/built" ] || bad "install-int: the build started after the install was stopped"
    [ -e "$marks/apt-ended" ] || bad "install-int: apt did not end on its own"
    grep -q "The install was stopped" "$work/install-int.log" || bad "install-int: the command did not say why it stopped"
    # apt alone stopped (as sudo's terminal of its own gives it Ctrl+C): it ends well having
    # installed nothing, and the command stops there all the same.
    # shellcheck disable=SC2086
    STOP_BIN="$work/apt-bin:$work/bin" stop install-apt-int INT-apt 1 $ns sh "$work/own-sbin" "$(mktemp -d -p "$work")" \
        env BRIX_PRESET=ci bash "$work/open/scripts/test.sh"
    [ ! -e "$marks/built" ] || bad "install-apt-int: the build started after apt was stopped"
    grep -q "apt ended without installing" "$work/install-apt-int.log" || bad "install-apt-int: the command did not say why it stopped"
    if [ "$need_root_parts" -eq 1 ]; then
        # shellcheck disable=SC2086
        STOP_BIN="$work/apt-bin:$work/bin" stop ci-install-term TERM 143 $ns sh "$work/own-sbin" "$(mktemp -d -p "$work")" \
            bash "$work/private/.ci/run"
        [ ! -e "$marks/built" ] || bad "ci-install-term: the build started after the install was stopped"
    fi

    # TERM to the test command's pid alone during apt's work ends the install as Ctrl+C does:
    # apt is given INT, finishes its step and ends; then the command, saying so, and saying
    # what apt did: nothing before dpkg began, what is not installed yet after, and nothing
    # of what is left once every package was in.
    while IFS='|' read -r how said; do
        name="install-term-pid-$how"
        # shellcheck disable=SC2086
        STANDIN_APT_STOP=$how STOP_BIN="$work/apt-bin:$work/bin" stop "$name" TERM 143 $ns sh "$work/own-sbin" \
            "$(mktemp -d -p "$work")" env BRIX_PRESET=ci bash "$work/open/scripts/test.sh"
        [ "$(cat "$marks/apt-signal" 2>/dev/null)" = INT ] ||
            bad "$name: apt was given $(cat "$marks/apt-signal" 2>/dev/null || echo nothing), not INT as Ctrl+C gives it"
        [ -e "$marks/apt-ended" ] || bad "$name: apt did not end on its own"
        [ ! -e "$marks/built" ] || bad "$name: the build started after the install was stopped"
        if [ "$(grep -c "The install was stopped (SIGTERM)$said" "$work/$name.log")" != 1 ] ||
            [ "$(grep -c "The install was stopped" "$work/$name.log")" != 1 ]; then
            bad "$name: the command did not say once why it stopped, and that$said"
            cat "$work/$name.log"
        fi
    done <<'EOF'
download| before dpkg began: apt installed nothing
some|: apt let dpkg finish what it was doing then and began nothing more. Not installed yet: cmake 
all| once every package was in: nothing after it runs
EOF

    # Ctrl+C to a #!/bin/sh script during its install (dash ends it once the install has
    # ended): the install says so, and nothing after it runs.
    # shellcheck disable=SC2016 # expanded by the script
    printf '#!/bin/sh\nset -e\n. "$1/scripts/lib/install.sh"\nneed_packages brix-stop-check\necho "the script went on"\n' \
        >"$work/sh-caller"
    # shellcheck disable=SC2086
    STOP_BIN="$work/apt-bin:$work/bin" stop install-sh-int INT-group 130 $ns sh "$work/own-sbin" "$(mktemp -d -p "$work")" \
        sh "$work/sh-caller" "$work/open"
    grep -q "The install was stopped (Ctrl+C, SIGINT)" "$work/install-sh-int.log" ||
        bad "install-sh-int: the sh script's install did not say it was stopped"
    ! grep -q "the script went on" "$work/install-sh-int.log" || bad "install-sh-int: the script went on after its install"

    # While the install waits for another package manager (hold-dpkg holds dpkg's lock): TERM,
    # HUP or INT to the test command's pid, Ctrl+C to it (INT to its whole group: the install
    # gets it from the terminal and passed on by the command, whose install may have ended
    # already: a race, tried many times), and TERM to the run command's, end it within seconds
    # with 128 + the signal's number, saying so once and whole; the command killed outright
    # (SIGKILL) leaves an install that ends its wait by itself. Either way nothing of it runs
    # afterwards (stop checks), and apt is never begun, though the other one then lets go.
    while read -r sig command times; do
        for n in $(seq 1 "$times"); do
            name="install-wait-$sig-${command%%.sh}-$n"
            hold="$work/hold-$name"
            base=${sig%-group}
            # shellcheck disable=SC2086
            HOLD_DPKG=$hold STOP_WHEN="Another package manager is at work" STOP_BIN="$work/apt-bin:$work/bin" \
                stop "$name" "$sig" "$((128 + $(kill -l "$base")))" $ns sh "$work/own-sbin" "$(mktemp -d -p "$work")" \
                env BRIX_PRESET=ci QT_QPA_PLATFORM=offscreen bash "$work/open/scripts/$command"
            if [ "$base" != KILL ]; then
                if [ "$(grep -c "The install was stopped (.*SIG$base): nothing after it runs.$" "$work/$name.log")" != 1 ] ||
                    [ "$(grep -c "stopped" "$work/$name.log")" != 1 ] || grep -q "write error" "$work/$name.log"; then
                    bad "$name: the command did not say once, whole, why it stopped"
                    cat "$work/$name.log"
                fi
            fi
            : >"$hold.release"
            holder=$(cat "$hold.pid")
            for _ in $(seq 1 50); do kill -0 "$holder" 2>/dev/null || break; sleep 0.1; done
            [ ! -e "$marks/apt" ] || bad "$name: apt was begun"
            [ ! -e "$marks/built" ] || bad "$name: the build started"
        done
    done <<'EOF'
TERM test.sh 1
HUP test.sh 1
INT test.sh 1
INT-group test.sh 20
KILL test.sh 1
TERM run.sh 1
EOF
fi

# A run stopped in its first instants: TERM, INT and HUP at 0-40 ms after its start. bash
# itself drops an INT sent to it alone while it waits for a command in the foreground (it
# takes it for the command's); such a run goes on, whole, and is then stopped with TERM.
early() {
    local i sig ms pid status t p left dropped=0 sigs=(TERM INT HUP)
    local -A want=([TERM]=143 [INT]=130 [HUP]=129)
    for i in $(seq 1 30); do
        sig=${sigs[i % 3]} ms=$((RANDOM % 41))
        t="$work/early-$i"
        mkdir -m 1777 "$t"
        # shellcheck disable=SC2016 # expanded by the run's shell
        env --default-signal=INT,HUP -u BRIX_RUN_GROUP BRIX_STOP_EARLY="$i" TMPDIR="$t" \
            bash -c '. "$1"; run_in_group "" sh -c "sleep 600 & sleep 600"' early \
            "$here/scripts/lib/run-group.sh" >/dev/null 2>&1 &
        pid=$!
        sleep "$(printf '0.%03d' "$ms")"
        kill "-$sig" "$pid"
        for _ in $(seq 1 100); do running "$pid" || break; sleep 0.1; done
        if running "$pid" && [ "$sig" = INT ]; then
            dropped=$((dropped + 1))
            sig=TERM
            kill -TERM "$pid"
            for _ in $(seq 1 100); do running "$pid" || break; sleep 0.1; done
        fi
        status=0
        wait "$pid" || status=$?
        [ "$status" -eq "${want[$sig]}" ] || bad "early stop $i (SIG$sig at $ms ms): status $status"
        for _ in $(seq 1 50); do
            left=$(marked "BRIX_STOP_EARLY=$i")
            [ -n "$left" ] || [ -n "$(ls -A "$t")" ] || break
            sleep 0.1
        done
        for p in $left; do bad "early stop $i (SIG$sig at $ms ms): process $p still runs"; kill -KILL "$p" 2>/dev/null || true; done
        [ -z "$(ls -A "$t")" ] || bad "early stop $i (SIG$sig at $ms ms): left $(ls -A "$t") in the temporary folder"
    done
    echo "early stops: 30 runs stopped at 0-40 ms, $dropped INT dropped by bash and stopped with TERM"
}
# In a subshell of its own, whose notices of the runs it killed go nowhere.
(early; exit "$fail") 2>/dev/null || fail=1

# A stand-in for the windows check: an X session (as the test account when root) whose
# command notes its pid and display, says it runs, and waits.
. "$here/scripts/lib/install.sh"
need_packages xvfb xauth
# With "kept" as its third word, its folder is noted as one that may stay: this script,
# killed outright, cannot remove it.
cat >"$work/bin/x-step" <<'EOF'
#!/bin/sh
set -e
here=$1 x_user=$2
. "$here/scripts/lib/x-session.sh"
tmp=$(mktemp -d)
echo "$tmp" >>"$BRIX_STOP_MARKS/${3:-tmp}"
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/inside.sh" <<'INNER'
#!/bin/sh
echo $$ >>"$BRIX_STOP_MARKS/pids"
echo "${DISPLAY#:}" >"$BRIX_STOP_MARKS/display"
sleep 600 &
echo $! >>"$BRIX_STOP_MARKS/pids"
: >"$BRIX_STOP_MARKS/started"
wait
INNER
chmod 755 "$tmp/inside.sh"
x_session 600 640x480x24 "$tmp/inside.sh"
EOF
# No lock, socket or abstract socket of the session's display is left, and the socket folder
# is as it was, even after a session killed outright.
x11_before=$(stat -c %U:%a /tmp/.X11-unix 2>/dev/null || echo none)
x_left() {
    local n now
    now=$(stat -c %U:%a /tmp/.X11-unix 2>/dev/null || echo none)
    [ "$now" = "$x11_before" ] || bad "$1: /tmp/.X11-unix is now $now, was $x11_before"
    n=$(cat "$marks/display" 2>/dev/null) || return 0
    [ ! -e "/tmp/.X$n-lock" ] || bad "$1: the X lock /tmp/.X$n-lock is left"
    [ ! -e "/tmp/.X11-unix/X$n" ] || bad "$1: the X socket /tmp/.X11-unix/X$n is left"
    ! grep -q " @/tmp/.X11-unix/X$n\$" /proc/net/unix || bad "$1: the X server of display :$n still listens"
}
# Inside a run stopped, or killed outright (its group, or its watcher, ends the session)...
for signal in TERM KILL; do
    # shellcheck disable=SC2016 # expanded by the run's shell
    stop "x-run-$signal" "$signal" "$((128 + $(kill -l "$signal")))" \
        bash -c '. "$1/scripts/lib/run-group.sh"; run_in_group "" sh "$2" "$1" "$3"' run \
        "$here" "$work/bin/x-step" "$user"
    x_left "x-run-$signal"
done
# ... and the session's own script stopped, as a check run by hand is, or killed outright:
# then the session ends all the same, and only the script's folder stays.
stop x-script-TERM TERM 143 sh "$work/bin/x-step" "$here" "$user"
x_left x-script-TERM
stop x-script-KILL KILL 137 sh "$work/bin/x-step" "$here" "$user" kept
x_left x-script-KILL
xargs rm -rf <"$marks/kept"

# A check run by itself in a group of its own (scripts/lib/self-group.sh), stopped or killed
# outright: what it started (a step in a process group of its own among them) and a
# temporary folder that nothing of its own removes are gone.
cat >"$work/bin/self-step" <<'EOF'
#!/bin/sh
here=$1
. "$here/scripts/lib/self-group.sh"
rerun_in_group "$@"
mktemp -d >>"$BRIX_STOP_MARKS/tmp"
echo $$ >>"$BRIX_STOP_MARKS/pids"
timeout 600 sh -c 'echo $$ >>"$1/pids"; exec sleep 600' sh "$BRIX_STOP_MARKS" &
sleep 600 &
echo $! >>"$BRIX_STOP_MARKS/pids"
sleep 1
: >"$BRIX_STOP_MARKS/started"
wait
EOF
stop self-TERM TERM 143 sh "$work/bin/self-step" "$here"
stop self-KILL KILL 137 sh "$work/bin/self-step" "$here"

# The news server test where no temporary folder can be made: it stops at once, and makes
# no server folder at the top of the file system (the server a stand-in, unpacked by the
# fetch).
PATH="$work/bin:$PATH" bash "$here/scripts/fetch-news-server.sh" "$work/nntp-news" >/dev/null
news_before=0
[ ! -e /news ] || news_before=1
status=0
TMPDIR=$work/none timeout 60 bash "$here/tests/messaging/real_nntp_test.sh" /bin/false "$work/nntp-news" \
    >"$work/nntp.log" 2>&1 || status=$?
case $status in
1) [ "$news_before" -eq 1 ] || [ ! -e /news ] || bad "real_nntp: /news was made" ;;
*) bad "real_nntp: status $status without a work folder"; tail -n 5 "$work/nntp.log" ;;
esac

# The news server test killed outright (SIGKILL) or stopped while it waits for its server
# (innd a stand-in that runs on, noting its pid): within seconds nothing it started runs,
# innd included, and nothing of it is left in the temporary folder. As root (innd started
# directly); as a user whose innd root starts through sudo (stand-ins: `id -u` says 1000, no
# user namespace can be made, and sudo, asking no password, runs the command as root in a
# session of its own with the environment cleared, noting it), where root must also end innd
# and remove the server's folder; and as a user (nobody) in a user namespace of their own,
# where the kernel lets one be made.
tree="$work/nntp-stand/tree.stand"
mkdir -p "$tree/usr/lib/news/bin"
printf 'inn2=1.0\n' >"$tree/versions"
ln -s tree.stand "$work/nntp-stand/server"
# The marks of the case that runs: the stand-in innd may run with a cleared environment.
cat >"$tree/usr/lib/news/bin/innd" <<EOF
#!/bin/sh
m=\$(cat "$work/nntp-marks")
echo \$\$ >>"\$m/pids"
: >"\$m/started"
exec sleep 600
EOF
printf '#!/bin/sh\nexit 0\n' >"$tree/usr/lib/news/bin/makehistory"
cp "$tree/usr/lib/news/bin/makehistory" "$tree/usr/lib/news/bin/makedbz"
chmod -R a+rX "$work/nntp-stand"
chmod 0755 "$tree/usr/lib/news/bin/"*
mkdir "$work/sudo-bin"
cat >"$work/sudo-bin/id" <<'EOF'
#!/bin/sh
[ "$*" != -u ] || { echo 1000; exit 0; }
exec /usr/bin/id "$@"
EOF
printf '#!/bin/sh\necho "unshare: unshare failed: Operation not permitted" >&2\nexit 1\n' >"$work/sudo-bin/unshare"
cat >"$work/sudo-bin/sudo" <<EOF
#!/bin/sh
[ "\$1" != -n ] || shift
echo "\$*" >>"\$(cat "$work/nntp-marks")/as-root"
exec setsid env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin "\$@"
EOF
chmod 0755 "$work/sudo-bin/"*
nntp_cases="KILL:self"
if [ "$need_root_parts" -eq 1 ]; then
    nntp_cases="KILL:self KILL:sudo TERM:sudo"
    as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    ! "${as_nobody[@]}" unshare --user --map-user=news --map-group=news true 2>/dev/null || nntp_cases+=" KILL:nobody"
elif ! unshare --user --map-user=news --map-group=news true 2>/dev/null; then
    echo "The news server test as a user: NOT RUN: no user namespace can be made here."
    nntp_cases=""
fi
for case in $nntp_cases; do
    sig=${case%%:*} who=${case#*:}
    name="nntp-$sig-$who"
    echo "$work/marks-$name" >"$work/nntp-marks"
    t="$work/nntp-tmp-$name"
    mkdir -m 1777 "$t"
    prefix=()
    case $who in
    sudo) prefix=(env PATH="$work/sudo-bin:$PATH") ;;
    nobody) prefix=("${as_nobody[@]}") ;;
    esac
    stop "$name" "$sig" "$((128 + $(kill -l "$sig")))" "${prefix[@]}" env TMPDIR="$t" \
        bash "$here/tests/messaging/real_nntp_test.sh" /bin/false "$work/nntp-stand"
    for _ in $(seq 1 100); do [ -n "$(ls -A "$t")" ] || break; sleep 0.1; done
    [ -z "$(ls -A "$t")" ] || bad "$name: the test left $(ls -A "$t") in the temporary folder"
    if [ "$who" = sudo ] && ! { grep -q "^kill [0-9]" "$marks/as-root" && grep -q "^rm -rf $t/.*/news\$" "$marks/as-root"; }; then
        bad "$name: root did not end innd and remove the server's folder"
        cat "$marks/as-root"
    fi
done

[ "$fail" -eq 0 ] && echo "OK: the runs stop when told"
exit "$fail"
