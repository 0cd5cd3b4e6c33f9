#!/usr/bin/env bash
# The long runs stop when told: TERM (and INT) to the pid of scripts/test.sh or .ci/run ends
# the run within seconds with 128 + the signal's number, nothing it started still running,
# the build folder handed back to its owner and nothing the run made left in a temporary
# folder; a .ci/run killed outright (SIGKILL) is ended and cleaned up after within seconds.
# The build and the tests are stand-ins (cmake and ctest first on PATH) that start what a
# test run starts - a server in the background, a script with a temporary folder of its own
# that only its exit trap removes - and wait. As root the suites run as another account (the
# build lent to it) and .ci/run goes on in a copy of a clone that account cannot read, as in
# CI. Last, the news server test, given no temporary folder, stops at once making nothing.
# Installs what the test command installs. Exits non-zero on a fault.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap '[ -n "${BRIX_KEEP:-}" ] || rm -rf "$work"' EXIT
chmod 0755 "$work"
fail=0
bad() { echo "FAIL: $*"; fail=1; }

mkdir "$work/bin"
cat >"$work/bin/cmake" <<'EOF'
#!/bin/sh
[ "$1" != --preset ] || mkdir -p "build/$2"
EOF
# What a test run has running when the signal comes; each process adds its pid to the
# marks, each temporary folder its path.
cat >"$work/bin/ctest" <<'EOF'
#!/bin/sh
marks=$BRIX_STOP_MARKS
echo $$ >>"$marks/pids"
pwd >"$marks/cwd"
mktemp -d >>"$marks/tmp"
sleep 600 &
echo $! >>"$marks/pids"
sh -c 'echo $$ >>"$1/pids"; t=$(mktemp -d); echo "$t" >>"$1/tmp"; trap "rm -rf $t" EXIT
       sleep 600 & echo $! >>"$1/pids"; wait' sh "$marks" &
sleep 1
: >"$marks/started"
wait
EOF
chmod 0755 "$work/bin/cmake" "$work/bin/ctest"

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

# stop <name> <signal> <expected status> <command>...: starts the command (its own
# stand-in tests write to a fresh marks folder), sends the signal once the stand-ins run,
# and checks how the run ended. Sets $marks.
stop() {
    local name=$1 signal=$2 expected=$3 pid start status p t
    shift 3
    marks="$work/marks-$name"
    mkdir -m 1777 "$marks"
    # Started from a subshell that keeps its status, whose notice of a killed job goes nowhere.
    (
        env --default-signal=INT -u BRIX_RUN_GROUP -u BRIX_APT_STAMP PATH="$work/bin:$PATH" \
            BRIX_STOP_MARKS="$marks" "$@" >"$work/$name.log" 2>&1 &
        echo $! >"$marks/pid"
        wait $! && echo 0 >"$marks/status" || echo $? >"$marks/status"
    ) 2>/dev/null &
    for _ in $(seq 1 50); do [ -s "$marks/pid" ] && break; sleep 0.1; done
    pid=$(cat "$marks/pid")
    for _ in $(seq 1 1200); do
        if [ -e "$marks/started" ] || ! running "$pid"; then break; fi
        sleep 0.1
    done
    if [ ! -e "$marks/started" ]; then
        bad "$name: the stand-in tests did not start"
        tail -n 20 "$work/$name.log"
        kill "$pid" 2>/dev/null || true
        return
    fi
    start=$SECONDS
    kill "-$signal" "$pid"
    for _ in $(seq 1 300); do running "$pid" || break; sleep 0.1; done
    if running "$pid"; then
        bad "$name: still running 30 s after SIG$signal"
        kill -KILL "$pid" 2>/dev/null || true
    fi
    wait
    status=$(cat "$marks/status")
    echo "$name: ended $((SECONDS - start)) s after SIG$signal with status $status"
    [ "$status" -eq "$expected" ] || { bad "$name: status $status, not $expected"; tail -n 20 "$work/$name.log"; }
    # What a SIGKILL leaves, the watcher ends and removes within seconds.
    for _ in $(seq 1 150); do
        left=""
        while read -r p; do ! running "$p" || left="$left $p"; done <"$marks/pids"
        while read -r t; do [ ! -e "$t" ] || left="$left $t"; done <"$marks/tmp"
        [ -n "$left" ] || break
        sleep 0.1
    done
    for p in $left; do
        case $p in
        /*) bad "$name: the temporary folder $p is left" ;;
        *) bad "$name: process $p still runs"; kill -KILL "$p" 2>/dev/null || true ;;
        esac
    done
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
else
    echo "Not root: the copy CI makes of a private clone is not checked."
fi

# The news server test where no temporary folder can be made: it stops at once, and makes
# no server folder at the top of the file system.
news_before=0
[ ! -e /news ] || news_before=1
status=0
TMPDIR=$work/none timeout 60 bash "$here/tests/messaging/real_nntp_test.sh" /bin/false >"$work/nntp.log" 2>&1 ||
    status=$?
case $status in
77) echo "real_nntp: skipped (inn2 is not installed)" ;;
1) [ "$news_before" -eq 1 ] || [ ! -e /news ] || bad "real_nntp: /news was made" ;;
*) bad "real_nntp: status $status without a work folder"; tail -n 5 "$work/nntp.log" ;;
esac

[ "$fail" -eq 0 ] && echo "OK: the runs stop when told"
exit "$fail"
