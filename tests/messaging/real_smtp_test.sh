#!/bin/bash
# Sends one message through a real mail server (the Debian package python3-aiosmtpd)
# started on 127.0.0.1, then reads the delivered message back and checks its headers
# and body. Exits 77 (skipped) when the server module is not installed.
set -u
tests="$1"
# The Debian package installs into the system's interpreter, which may not be the first on PATH.
py=
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import aiosmtpd' 2>/dev/null; then py=$candidate; break; fi
done
[ -n "$py" ] || { echo "python3-aiosmtpd not installed: skipped"; exit 77; }

work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
port=$("$py" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
mkdir -p "$work/mail/tmp" "$work/mail/new" "$work/mail/cur"
"$py" -m aiosmtpd -n -l "127.0.0.1:$port" -c aiosmtpd.handlers.Mailbox "$work/mail" >"$work/server.log" 2>&1 &
server=$!

# Wait (bounded) until the server accepts connections.
"$py" - "$port" <<'PY' || { echo "mail server did not start"; cat "$work/server.log"; exit 1; }
import socket, sys, time
deadline = time.monotonic() + 20
while time.monotonic() < deadline:
    try:
        socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=1).close()
        sys.exit(0)
    except OSError:
        time.sleep(0.1)
sys.exit(1)
PY

BRIX_REAL_SMTP_PORT=$port QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='RealSmtp.*' || exit 1

"$py" - "$work/mail" <<'PY'
import email, mailbox, sys
box = mailbox.Maildir(sys.argv[1], create=False)
messages = list(box)
assert len(messages) == 1, "expected one delivered message, found %d" % len(messages)
m = messages[0]
expect = {
    "From": "Brixantello User",
    "To": "Telvor",
    "Subject": "Brixantello User Feedback",
    "X-Mailer": "VUV Reporter v 2.x",
    "X-MailFrom": "user@example.org",
    "X-RcptTo": "support@telvor.example.com",
}
for name, value in expect.items():
    assert m[name] == value, "%s: %r != %r" % (name, m[name], value)
import email.utils
assert email.utils.parsedate_to_datetime(m["Date"]).utcoffset() is not None, m["Date"]
body = m.get_payload()
lines = body.split("\r\n") if "\r\n" in body else body.split("\n")
assert lines[:5] == ["first line", ".", "..two dots", "bare line feed", "last line"], lines
print("delivered message checked: headers and body intact")
PY
