#!/usr/bin/env python3
"""Prepares a program folder and a settings file for demos and screenshots:
a set of stocks (Set0.dat), headline files, and the settings that skip the first run,
as that run leaves them (ShutDown 0: quitting asks nothing until "Confirm on exit" is ticked)."""
import os
import struct
import sys

home, registry = sys.argv[1], sys.argv[2]
os.makedirs(os.path.join(home, "Cache", "News"), exist_ok=True)

STOCKS = [
    # symbol, name, recommendation, last, pchange, dchange
    ("ACME", "ACME CORP", 1.4, "12 1/4", "+2.08%", "+1/4"),
    ("BOLT", "BOLT INDUSTRIES", 2.0, "48.10", "-0.55%", "-0.27"),
    ("CRWN", "CROWN FOODS INC", 2.5, "7.85", "+1.16%", "+0.09"),
    ("DYNX", "DYNEX SYSTEMS", 3.0, "101.40", "+0.30%", "+0.30"),
    ("EVRG", "EVERGREEN ENERGY", 3.6, "22.05", "-1.10%", "-0.25"),
    ("FLUX", "FLUX NETWORKS", 4.2, "3.17", "+5.00%", "+0.15"),
    ("GRNT", "GRANITE HOLDINGS", 5.0, "64.00", "0.00%", "0.00"),
    ("HELO", "HELIOS MEDICAL", 1.9, "15.60", "+0.65%", "+0.10"),
]

def text(s):
    b = s.encode("cp1252")
    return struct.pack("<H", len(b)) + b

def row(sym="", name="", rec=0.0, last="", pch="", dch=""):
    out = text("") + text(sym) + text(name) + struct.pack("<f", rec)
    fields = [last, pch, dch] + [""] * 15 + (["2:05PM"] if sym else [""])
    for f in fields:
        out += text(f)
    return out + struct.pack("<ff", 0.0, 0.0) + text("")

data = b"".join(row(*s) for s in STOCKS) + row() * (201 - len(STOCKS))
with open(os.path.join(home, "Set0.dat"), "wb") as f:
    f.write(data)

for sym, name, *_ in STOCKS:
    with open(os.path.join(home, "Cache", "News", sym + ".txt"), "wb") as f:
        for i, head in enumerate(["posts record quarter", "names new chief executive", "shares rise on upgrade"]):
            line = '" 10:%02dAM %s %s #http://example.invalid/%s/%d# Wire;"\r\n' % (i, name, head, sym, i)
            f.write(line.encode("cp1252"))

with open(registry, "wb") as f:
    lines = ["REGEDIT4", "", r"[HKEY_CURRENT_USER\Software\Telvor\Brixantello5]",
             '"RunOnce"="1"', '"ShutDown"="0"', '"Thanks"="1"', '"SplashDelay"="0"', '"LastGroup"="0"', "",
             r"[HKEY_CURRENT_USER\Software\Telvor\Brixantello5\Groups]", '"Group0"="Tech Watch"', ""]
    f.write("\r\n".join(lines).encode("cp1252"))
