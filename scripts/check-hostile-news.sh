#!/bin/sh
# The newsgroup reader against a hostile news server on 127.0.0.1 (scripts/lib/
# hostile_nntp_peer.py) and against a damaged Server.lst: each scenario prints the peak
# memory, the longest pause of the event loop and what the user was told.
# Run by hand; the cheap cases are in the tests with smaller sizes.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build/default}
tests="$build/tests/messaging/test_messaging"
fail=0
for scenario in ${*:-server-lst list-names list-full list-many list-line body header next-forever}; do
    port=
    if [ "$scenario" != server-lst ]; then
        fifo=$(mktemp -u); mkfifo "$fifo"
        python3 "$here/scripts/lib/hostile_nntp_peer.py" "$scenario" > "$fifo" &
        peer=$!
        read -r port < "$fifo"; rm -f "$fifo"
    fi
    BRIX_HOSTILE_SCENARIO=$scenario BRIX_HOSTILE_NNTP_PORT=$port QT_QPA_PLATFORM=offscreen \
        "$tests" --gtest_filter='HostileNntp.*' > /tmp/hostile-news-$scenario.log 2>&1 || fail=1
    grep -A1 '^scenario' /tmp/hostile-news-$scenario.log || { tail -20 /tmp/hostile-news-$scenario.log; fail=1; }
    [ -n "$port" ] && { kill "$peer" 2>/dev/null || true; wait "$peer" 2>/dev/null || true; }
done
exit $fail
