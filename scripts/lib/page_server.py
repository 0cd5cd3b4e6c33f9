#!/usr/bin/env python3
"""A page server on 127.0.0.1 for the program's BRIX_SITES, used by the demo and the checks.

    page_server.py PORT_FILE [--log FILE] [--page FILE | --fixtures DIR] [--while-pid PID]

It listens on a free loopback port and writes the port number to PORT_FILE once it
accepts connections. --page answers every request with that one file; --fixtures answers
each request the program's update makes with the sample page of tests/fixtures that
matches it (the same page for every stock; the adviser's tip is a line of text) and 404
where there is none. Every sample page is padded past the update's size limits (a page
below its task's limit is not kept), inside an HTML comment or, for a text page, on a
line of its own. --log appends each request line; --while-pid ends the server when that
process is gone.

The program asks in three forms: a plain path, an absolute address (its raw requests)
and a host without a scheme; the server reads the path from each the same way.
"""
import argparse
import os
import re
import socketserver
import sys
import threading
import time

PAD = 3000

# Request path (after the host) -> fixture, first match wins.
FIXTURE_TABLE = [
    (r"^/fq/quotecom/quote\?", "update/quote.html"),
    (r"^/cgi-bin/ShowFreeCompRep\?", "update/rec.html"),
    (r"^/q\?s=", "update/news.html"),
    (r"^/cgi-bin/JMFR/FreeReport\?.*hist=2", "sheets/abs.html"),
    (r"^/cgi-bin/JMFR/FreeReport\?.*hist=1", "sheets/ais.html"),
    (r"^/z/a/", "sheets/ee.html"),
    (r"^/brand/yahoo/search/", "sheets/qr.html"),
    (r"^/t/", "sheets/it.html"),
    (r"^/QuoteTable\.dat\?", "sheets/op.txt"),
    (r"^/quote\.asp\?.*Whattoget=splits", "sheets/sp.html"),
    (r"^/quote\.asp\?.*Whattoget=upgrades", "sheets/uph.html"),
    (r"^/quote\.asp\?.*Whattoget=downgrades", "sheets/dnh.html"),
    (r"^/quote\.asp\?.*Whattoget=momentum", "sheets/mr.html"),
    (r"^/quote\.asp\?.*Whattoget=reports", "sheets/brp.html"),
    (r"^/cgi-bin/brand_newsalert_mlist\.cgi\?", "sheets/profile.html"),
    (r"^/cgi-bin/25_surp", "market/25_surp.html"),
    (r"^/dljd/mwwinners\.htm", "market/mwwinners.html"),
    (r"^/dljd/mwlosers\.htm", "market/mwlosers.html"),
    (r"^/c/u\.html", "market/UpDown.html"),
    (r"^/reports/bigmovers\.asp\?", "market/brMAS_Q.html"),
    (r"^/m1\?", "market/US.html"),
    (r"^/m2\?", "market/Market.html"),
    (r"^/ipo/index\.html", "market/IPO_lts.html"),
    (r"^/reports/ipo\.html", "market/IPO_News.html"),
    (r"^/ipo/perf_g3\.html", "market/IPO_G3.html"),
    (r"^/ipo/perf_l3\.html", "market/IPO_L3.html"),
    (r"^/ipo/reg_cal\.html", "market/IPO_Reg.html"),
    (r"^/ipo/prc_cal\.html", "market/IPO_Prc.html"),
    (r"^/ipo/wp\.html", "market/IPO_wp.html"),
    (r"^/cgi-bin/htx\.exe/dbcfiles/optiont\.html", "market/OptSum.html"),
    (r"^/cgi-bin/htx\.exe/dbcfiles/.*lmm", "market/F_LMM.html"),
    (r"^/cgi-bin/htx\.exe/dbcfiles/", "market/F_Growth.html"),
    (r"^/splits_day\.asp", "market/FMS_Today.html"),
    (r"^/splits\.asp", "market/FMS_Week.html"),
    (r"^/splits_nw\.asp", "market/FMS_Next.html"),
    (r"^/splits_announced\.asp", "market/FMS_Rec.html"),
    (r"^/mostsplits\.asp", "market/FMS_Tech.html"),
    # The adviser's weekly tip has no sample page: a line of our own (the window shows the
    # text from eight characters before the program's name).
    (r"^/telvor/tip\.txt", b"Advice: Brixantello shows sample pages here, the same for every stock.\r\n"),
]


def padded_body(raw):
    """The page without a stored reply head, padded past every task's size limit."""
    if raw.startswith(b"HTTP/"):
        for sep in (b"\r\n\r\n", b"\n\n"):
            at = raw.find(sep)
            if at >= 0:
                raw = raw[at + len(sep):]
                break
    end = raw.lower().rfind(b"</body>")
    if end >= 0:
        return raw[:end] + b"<!--" + b"x" * PAD + b"-->" + raw[end:]
    if raw.lstrip().startswith(b"<"):
        return raw + b"<!--" + b"x" * PAD + b"-->"
    # A text page: a line with no separator in it, which no reader takes for a row.
    return raw + (b"" if raw.endswith(b"\n") else b"\r\n") + b"x" * PAD + b"\r\n"


def request_path(target):
    """The path and query of a request target: /p, http://host:port/p or host:port/p."""
    return re.sub(r"^(?:[A-Za-z][A-Za-z0-9+.-]*://)?[^/]*", "", target) or "/"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("port_file")
    ap.add_argument("--log")
    ap.add_argument("--page")
    ap.add_argument("--fixtures")
    ap.add_argument("--while-pid", type=int)
    args = ap.parse_args()
    if bool(args.page) == bool(args.fixtures):
        ap.error("give one of --page and --fixtures")

    if args.page:
        one = padded_body(open(args.page, "rb").read())
        def page_for(_path):
            return one
    else:
        # A line of our own is served as it is: the tip is shown whole, and has no limit.
        table = [(re.compile(p), f if isinstance(f, bytes)
                  else padded_body(open(os.path.join(args.fixtures, f), "rb").read()))
                 for p, f in FIXTURE_TABLE]
        def page_for(path):
            return next((body for p, body in table if p.search(path)), None)

    log = open(args.log, "ab", buffering=0) if args.log else None
    lock = threading.Lock()

    class Handler(socketserver.StreamRequestHandler):
        def handle(self):
            data = b""
            self.connection.settimeout(5)
            try:
                while b"\r\n\r\n" not in data and b"\n\n" not in data:
                    chunk = self.connection.recv(4096)
                    if not chunk:
                        break
                    data += chunk
            except OSError:
                pass
            line = data.split(b"\r\n")[0].split(b"\n")[0]
            if log:
                with lock:
                    log.write(line + b"\n")
            parts = line.decode("latin-1").split(" ")
            body = page_for(request_path(parts[1])) if len(parts) >= 2 else None
            try:
                if body is None:
                    self.wfile.write(b"HTTP/1.0 404 Not Found\r\nContent-Type: text/plain\r\n"
                                     b"Content-Length: 10\r\n\r\nNot Found\n")
                else:
                    self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n"
                                     b"Content-Length: %d\r\n\r\n" % len(body) + body)
            except OSError:
                pass

    class Server(socketserver.ThreadingTCPServer):
        allow_reuse_address = True
        daemon_threads = True

    server = Server(("127.0.0.1", 0), Handler)
    # Written whole and then renamed, so a reader never sees half a number.
    with open(args.port_file + ".part", "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(args.port_file + ".part", args.port_file)

    if args.while_pid:
        def watch():
            while True:
                try:
                    os.kill(args.while_pid, 0)
                except ProcessLookupError:
                    break
                except PermissionError:
                    pass
                time.sleep(1)
            server.shutdown()
        threading.Thread(target=watch, daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
