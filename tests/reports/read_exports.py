#!/usr/bin/env python3
"""Reads the quote-table export files back with the standard csv and xml readers: every
row keeps its 20 fields, the XML file parses with one Stock per row, and names a
spreadsheet would run or split stay text in one cell."""
import csv
import io
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

folder = Path(sys.argv[1])


def text(name):
    return (folder / name).read_bytes().decode("cp1252")


def rows(name, delimiter, row_end):
    body = text(name)
    assert body.endswith("\r\n"), name
    lines = [line for line in body[:-2].split(row_end) if line]
    return list(csv.reader(io.StringIO("\n".join(lines), newline=""), delimiter=delimiter))


def check_fields(name, delimiter, row_end):
    got = rows(name, delimiter, row_end)
    assert len(got) == 2, (name, got)
    for row in got:
        assert len(row) == 20, (name, len(row), row)
    assert got[0][0] == "T" and got[0][1] == "AT&T, Inc." and got[0][4] == "1,200,000", (name, got[0])
    assert got[1][0] == "IBM" and got[1][4] == "", (name, got[1])


check_fields("style0.txt", ",", "\r\n")
check_fields("style7.txt", ",", "\r")
check_fields("style1.txt", "\t", "\r\n")
check_fields("clipboard.txt", "\t", "\r\n")

root = ET.fromstring(text("style15.txt"))
stocks = root.findall("Stock")
assert [s.findtext("Symbol") for s in stocks] == ["T", "IBM"], stocks
assert stocks[0].findtext("Name") == "AT&T, Inc."
assert stocks[0].findtext("industry") == '"Telecom  and  <Wireless>"'
assert all(len(list(s)) == 20 for s in stocks)
assert ET.fromstring(text("empty-style15.txt")).findall("Stock") == []
# Names that begin like a formula, non-ASCII letters, a tab and a line break; the clipboard's
# text is pasted into spreadsheets as the tab file is read.
GUARDED = ["'=1+2", "'@SUM(1,2)", "'+1", "'-x", "Soci\u00e9t\u00e9 G\u00e9n\u00e9rale"]
for name, delimiter, last in (("hostile-style0.txt", ",", "Tab\there\r\nbreak\x01"),
                              ("hostile-style7.txt", ",", "Tab\there\r\nbreak\x01"),
                              ("hostile-style1.txt", "\t", "Tab here  break\x01"),
                              ("hostile-clipboard.txt", "\t", "Tab here  break\x01")):
    got = [r for r in csv.reader(io.StringIO(text(name), newline=""), delimiter=delimiter) if r]
    assert len(got) == 6 and all(len(r) == 20 for r in got), (name, got)
    assert [r[1] for r in got] == GUARDED + [last], (name, [r[1] for r in got])
    assert all(r[2] == "-2.50" and r[3] == "'=-1%" for r in got), name

hostile = ET.fromstring((folder / "hostile-style15.txt").read_bytes())
assert [s.findtext("Name") for s in hostile.findall("Stock")] == [
    "=1+2", "@SUM(1,2)", "+1", "-x", "Soci\u00e9t\u00e9 G\u00e9n\u00e9rale", "Tab\there\nbreak"]
print("export readers: ok")
