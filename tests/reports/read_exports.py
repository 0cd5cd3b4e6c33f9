#!/usr/bin/env python3
"""Reads the quote-table export files back with the standard csv and xml readers: every
row keeps its 20 fields, the XML file parses with one Stock per row, and names a
spreadsheet would run or split stay text in one cell. The hostile quote records, in every
style: each row has exactly its style's fields, none begins like a formula, and the other
finance programs' styles carry numbers and valid dates. The grid's copy of a sheet with
hostile names: every row has its cells, none begins like a formula."""
import csv
import datetime
import io
import re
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

# A field a spreadsheet would take for a formula: = + - @ first, after any blanks (a reader
# may trim them), unless it is a signed number.
SIGNED = re.compile(r"^[+-] ?(?:[0-9][0-9,]*(?:\.[0-9]+)?(?: [0-9]+/[0-9]+)?|\.[0-9]+|[0-9]+/[0-9]+)%?$")
NUMBER = re.compile(r"^[+-]?(?:[0-9]+(?:\.[0-9]+)?|\.[0-9]+)$")
WHOLE = re.compile(r"^-?[0-9]*$")


def formula(field):
    return field.lstrip()[:1] in ("=", "+", "-", "@") and not SIGNED.match(field.strip())


def valid_date(field):
    try:
        datetime.datetime.strptime(field, "%m/%d/%y")
    except ValueError:
        return False
    return len(field) == 8


HOSTILE_QUOTES = 48
# style: delimiter, row end, fields a row, header lines, date field, price fields, volume fields
STYLES = {
    "style0": (",", "\r\n", 20, 0, None, [], []),
    "style7": (",", "\r", 20, 0, None, [], []),
    "style1": ("\t", "\r\n", 20, 0, None, [], []),
    "clipboard": ("\t", "\r\n", 20, 0, None, [], []),
    "style2": (",", "\r\n", 3, 0, 2, [1], []),
    "style3": (" ", "\r\n", 7, 0, 6, [2, 3, 4, 5], [1]),
    "style4": (",", "\r\n", 9, 0, 2, [3, 4, 5, 6], [7]),
    "style5": (" ", "\r\n", 2, 1, None, [1], []),
    "style6": (",", "\r\n", 3, 0, 1, [2], []),
}
for style, (delimiter, row_end, width, header, date, prices, volumes) in STYLES.items():
    name = f"hostile-quotes-{style}.txt"
    body = text(name)
    assert body.endswith(row_end + "\r\n"), name
    # Quote Link puts eight blanks between its two fields: the blanks after the first are skipped.
    got = list(csv.reader(io.StringIO(body[:-len(row_end) - 2], newline=""), delimiter=delimiter,
                          skipinitialspace=style == "style5"))[header:]
    assert len(got) == HOSTILE_QUOTES, (name, len(got))
    for row in got:
        assert len(row) == width, (name, row)
        assert not any(formula(field) for field in row), (name, row)
        assert date is None or valid_date(row[date]), (name, row)
        assert all(NUMBER.match(row[i]) for i in prices), (name, row)
        assert all(WHOLE.match(row[i]) for i in volumes), (name, row)
    # The importers' rows write no line end inside a field: every row is one line.
    if date is not None or style == "style5":
        assert body.count("\r\n") == HOSTILE_QUOTES + header + 1, name
# The current prices sheet with hostile names, copied from the grid: tab text with LF row
# ends, the header, the hidden empty row and one row a stock, each of the sheet's 21 cells.
GRID_NAMES = ["'=HYPERLINK(\"http://127.0.0.1/x\",\"open\")", '  "Quoted" Name', ' "Lone', "'  =2*3",
              "'@SUM(1,2)", "'-x", "Tab Name Inc.", "Line  Break", "Soci\u00e9t\u00e9 G\u00e9n\u00e9rale",
              'Acme "Best"', "Signed Numbers"]
grid = list(csv.reader(io.StringIO(text("hostile-grid-copy.txt"), newline=""), delimiter="\t"))
assert len(grid) == 2 + len(GRID_NAMES), len(grid)
for row in grid:
    assert len(row) == 21, row
    assert not any(formula(field) for field in row), row
assert [row[1] for row in grid[2:]] == GRID_NAMES, [row[1] for row in grid[2:]]
assert grid[4][18] == '"Pink" Sheets' and grid[3][19] == 'Class "B"', (grid[4], grid[3])
# A signed number stays a number.
assert all(row[3] == "-2.50" for row in grid[2:11]), grid

hostile_quotes = ET.fromstring(text("hostile-quotes-style15.txt"))
assert len(hostile_quotes.findall("Stock")) == HOSTILE_QUOTES
assert all(len(list(s)) == 20 for s in hostile_quotes.findall("Stock"))
print("export readers: ok")
