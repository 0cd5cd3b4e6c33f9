#!/usr/bin/env python3
"""A hostile news server on 127.0.0.1 for scripts/check-hostile-news.sh: prints its port,
serves one connection and answers as the scenario says, streaming its huge replies in
pieces so that it holds little itself.
Scenarios: list-names (250,000 group names of 60 KiB), list-full (300,000 names of 495
characters that can be opened, in no order), list-many (300,000 short names), list-line (one 300 MB list line),
body (a 300 MB article body), header (a 300 MB header), next-forever (NEXT never ends)."""
import socket
import sys

scenario = sys.argv[1]
MB = 1024 * 1024
srv = socket.socket()
srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
srv.bind(("127.0.0.1", 0))
srv.listen(1)
print(srv.getsockname()[1], flush=True)
conn, _ = srv.accept()
# Small replies go out at once, as a server that answers quickly would send them.
conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
conn.sendall(b"200 hostile server ready\r\n")


def stream(total, piece):
    sent = 0
    while sent < total:
        conn.sendall(piece)
        sent += len(piece)


buf = b""
article = 0
try:
    while True:
        data = conn.recv(65536)
        if not data:
            break
        buf += data
        while b"\r\n" in buf:
            line, buf = buf.split(b"\r\n", 1)
            cmd = line.split(b" ")[0].upper()
            if cmd == b"QUIT":
                raise SystemExit
            if cmd == b"LIST":
                conn.sendall(b"215 list follows\r\n")
                if scenario == "list-names":
                    name = b"n" * (60 * 1024 - 20)
                    block = b"".join(name + b"%06d 1 1 y\r\n" % i for i in range(16))
                    for _ in range(250000 // 16):
                        conn.sendall(block)
                elif scenario in ("list-full", "list-many"):
                    # Names that can be opened, more than the list holds, in no order.
                    filler = b"x" * (480 if scenario == "list-full" else 12)
                    for start in range(0, 300000, 1000):
                        conn.sendall(b"".join(b"grp.%s.%06d 1 1 y\r\n" % (filler, (i * 7919) % 300000)
                                              for i in range(start, start + 1000)))
                elif scenario == "list-line":
                    stream(300 * MB, b"x" * MB)
                    conn.sendall(b" 1 1 y\r\n")
                conn.sendall(b"alt.after 1 1 y\r\n.\r\n")
            elif cmd == b"GROUP":
                last = b"1000000000" if scenario == "next-forever" else b"1"
                conn.sendall(b"211 1 1 " + last + b" g\r\n")
            elif cmd in (b"STAT", b"NEXT"):
                article += 1
                conn.sendall(b"223 %d <a%d@x>\r\n" % (article, article))
            elif cmd == b"HEAD":
                head = b"221 %d <a@x>\r\nSubject: s\r\nDate: d\r\n" % article
                if scenario == "header":
                    conn.sendall(head)
                    stream(300 * MB, (b"X-Filler: " + b"h" * 1000 + b"\r\n") * 1000)
                    head = b""
                conn.sendall(head + b".\r\n")
            elif cmd == b"BODY":
                conn.sendall(b"222 1 <a@x>\r\n")
                if scenario == "body":
                    stream(300 * MB, (b"b" * 1000 + b"\r\n") * 1000)
                conn.sendall(b".\r\n")
except (BrokenPipeError, ConnectionResetError, SystemExit):
    pass
conn.close()
