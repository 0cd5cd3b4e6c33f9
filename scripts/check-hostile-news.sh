#!/bin/sh
# The newsgroup reader against a hostile news server on 127.0.0.1 (scripts/lib/
# hostile_nntp_peer.py) and against a damaged Server.lst: each scenario prints the peak
# memory, the longest pause of the event loop and what the user was told.
# The cheap cases are in the tests with smaller sizes; CI runs the scenarios that take
# seconds (.ci/run). Each scenario's log goes into a folder of its own, removed at the end
# unless a scenario failed: then it is kept and named. The test program has a home of its
# own there; as root with BRIX_TEST_USER set (CI) it runs as that account
# (scripts/lib/test-account.sh). Stopped (INT, TERM, HUP, or killed outright), it leaves no
# server or test program running and no folder (scripts/lib/self-group.sh).
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/lib/install.sh"
need_packages python3
. "$here/scripts/lib/self-group.sh"
rerun_in_group "$@"
. "$here/scripts/lib/test-account.sh"
build=${BUILD_DIR:-$here/build/default}
tests="$build/tests/messaging/test_messaging"
[ -x "$tests" ] || { echo "FAIL: no test program $tests (build the tests first: bash scripts/test.sh)"; exit 1; }
fail=0
logs=$(mktemp -d)
trap 'if [ $fail -eq 0 ]; then rm -rf "$logs"; else echo "the logs are kept in $logs"; fi' EXIT
home=$(home_words "$logs")
as=""
account=$(test_account "$tests")
if [ -n "$account" ]; then
    as=$(account_words "$account")
    chmod 0711 "$logs"
    chown -R "$account:" "$logs/home" "$logs/run"
fi
# The bounds the test holds each scenario to: the event loop never stops for 0.5 s, and
# opening the reader on a damaged Server.lst peaks under 300 MB. A sanitized build (-O0
# with AddressSanitizer) runs four to six times slower and keeps shadow memory and up to
# 256 MB of freed blocks (its quarantine) beside the program's own, so it gets six times
# the pause and three times the memory. Measured on two cores, each shared with a busy
# loop: the longest pause is 0.2 s (a 300 MB article; the group lists 0.15 s), sanitized
# 1 s (the article; the group lists 0.25 s), and the peak 75 MB, sanitized 480 MB; a group
# list filled in one piece stopped the window for 0.45-0.8 s, sanitized 0.9-3.9 s.
pause_ms=500
peak_kib=$((300 * 1000 * 1000 / 1024))
if grep -q -a -m1 __asan_init "$tests"; then
    pause_ms=$((pause_ms * 6))
    peak_kib=$((peak_kib * 3))
    echo "sanitized build: bounds ${pause_ms} ms and ${peak_kib} KiB"
fi
export BRIX_HOSTILE_MAX_PAUSE_MS=$pause_ms BRIX_HOSTILE_MAX_PEAK_KIB=$peak_kib
# shellcheck disable=SC2048 # scenario names are single words
for scenario in ${*:-server-lst server-lst-names server-lst-empty server-lst-separators \
                    list-names list-full list-many list-line body header next-forever}; do
    port=
    case $scenario in
    server-lst*) ;;
    *)
        fifo=$logs/port-$scenario; mkfifo "$fifo"
        python3 "$here/scripts/lib/hostile_nntp_peer.py" "$scenario" > "$fifo" &
        peer=$!
        read -r port < "$fifo"; rm -f "$fifo"
        ;;
    esac
    log=$logs/$scenario.log
    # shellcheck disable=SC2086 # words
    if env $home BRIX_HOSTILE_SCENARIO=$scenario BRIX_HOSTILE_NNTP_PORT=$port QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} $as "$tests" --gtest_filter='HostileNntp.*' > "$log" 2>&1; then
        grep -A1 '^scenario' "$log"
    else
        fail=1
        echo "FAILED: scenario $scenario (log $log)"
        grep -A1 '^scenario' "$log" || true
        grep -B1 -A3 'Failure' "$log" || tail -20 "$log"
    fi
    [ -n "$port" ] && { kill "$peer" 2>/dev/null || true; wait "$peer" 2>/dev/null || true; }
done
exit $fail
