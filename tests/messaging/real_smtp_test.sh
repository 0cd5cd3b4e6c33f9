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

work=$(mktemp -d) && [ -d "$work" ] || { echo "FAIL: no work folder could be made"; exit 1; }
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
port=$("$py" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
mkdir -p "$work/mail/tmp" "$work/mail/new" "$work/mail/cur"
"$py" -m aiosmtpd -n -l "127.0.0.1:$port" -c aiosmtpd.handlers.Mailbox "$work/mail" >"$work/server.log" 2>&1 &
server=$!

# Wait (bounded) until the server accepts connections.
"$py" - "$port" <<'PY' || { echo "mail server did not start"; cat "$work/server.log"; exit 1; }
import socket, sys, time
deadline = time.monotonic() + 120
while time.monotonic() < deadline:
    try:
        socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=1).close()
        sys.exit(0)
    except OSError:
        time.sleep(0.1)
sys.exit(1)
PY

BRIX_REAL_SMTP_PORT=$port QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='RealSmtp*' || exit 1

"$py" - "$work/mail" <<'PY'
import email, mailbox, sys
box = mailbox.Maildir(sys.argv[1], create=False)
messages = {m["Subject"]: m for m in box}
assert len(messages) == 5, "expected five delivered messages, found %r" % list(messages)

def lines_of(m):
    body = m.get_payload()
    return body.split("\r\n") if "\r\n" in body else body.split("\n")

def check(m, expect):
    for name, value in expect.items():
        assert m[name] == value, "%s: %r != %r" % (name, m[name], value)
    assert email.utils.parsedate_to_datetime(m["Date"]).utcoffset() is not None, m["Date"]

import email.utils
m = messages["Brixantello User Feedback"]
check(m, {"From": "Brixantello User", "To": "Telvor", "X-Mailer": "VUV Reporter v 2.x",
          "X-MailFrom": "user@example.org", "X-RcptTo": "support@telvor.example.com"})
assert lines_of(m)[:5] == ["first line", ".", "..two dots", "bare line feed", "last line"], lines_of(m)

log = ["Error 91 in Misc_Test", "Second log line"]
m = messages["I would like to report on bug!"]
check(m, {"From": "Bug Reporter", "To": "Telvor", "X-MailFrom": "user@example.org",
          "X-RcptTo": "support@telvor.example.com"})
assert lines_of(m)[:4] == ["Hello, I'm using Telvor Brixantello 5.1. ", ""] + log, lines_of(m)

m = messages["Brixantello User Error Log"]
check(m, {"From": "user@example.org", "To": "Telvor", "X-MailFrom": "user@example.org",
          "X-RcptTo": "support@telvor.example.com"})
assert lines_of(m)[:2] == log, lines_of(m)

m = messages["Brixantello Technical Support Request"]
check(m, {"From": "Brixantello User", "To": "Telvor", "X-MailFrom": "typed@example.org",
          "X-RcptTo": "support@telvor.example.com"})
got = lines_of(m)
assert got[0].startswith("Date: "), got
assert got[1:11] == ["From: Ann", "Email: typed@example.org", "Brixantello version: Telvor Brixantello 5.1",
                     "Operating system: Windows 98", "Internet Connection: Don't Know", "Proxy: Don't Know",
                     "Error Massage: No", "Error Descreption: ", "*" * 41, "Note: It stopped."], got
assert got[11:14] == ["*" * 25 + "ErrorLog" + "*" * 23] + log, got
m = messages["Long paragraph"]
check(m, {"From": "-", "X-MailFrom": "-", "Content-Transfer-Encoding": "quoted-printable"})
words, i = "", 0
while len(words) < 1100:
    words += "Word%d = caf\u00e9; " % i
    i += 1
text = m.get_payload(decode=True).decode(m.get_content_charset())
assert text.splitlines()[:2] == [words[:1100], "next line"], text
print("delivered messages checked: headers and bodies intact")
PY
