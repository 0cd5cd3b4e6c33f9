#!/bin/sh
# Opens the quote-table exports that the tests hold byte for byte in LibreOffice Calc without
# a window and checks what it made of them:
# - the two ordinary stocks of the comma, tab and Excel styles: every row keeps its 20
#   columns and the name with a comma stays one cell;
# - the hostile names (formula-like, non-ASCII, a tab, a line break) of the comma, tab, Excel
#   and clipboard styles: text in one cell, no formula;
# - the hostile quote records (symbols, names, prices, volumes, exchanges, industries and
#   last-update texts as a page may carry them: formula starts, quotes, blanks before
#   either) in every text style: each row has exactly its style's cells, no cell is a
#   formula, the prices and volumes of the other programs' styles are numbers and their
#   dates are dates, names with quotes come back whole;
# - the current prices sheet with hostile names, copied from the grid as a paste reads it:
#   the header and every stock's row with its 21 cells, no formula, every name text and
#   whole, a signed number still a number.
# Every file is read twice: as it is, and with LibreOffice's "trim spaces" option, which drops
# the blanks around an unquoted field before it looks for a formula.
# Run by hand (installs LibreOffice Calc when missing); CI reads the files with python3.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/lib/install.sh"
need_packages libreoffice-calc-nogui python3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 - "$here/tests/fixtures/reports/export" "$tmp" <<'PY'
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

exports, tmp = Path(sys.argv[1]), Path(sys.argv[2])
T = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
O = "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}"
X = "{urn:oasis:names:tc:opendocument:xmlns:text:1.0}"

# LibreOffice's field separators of each kind of file (character codes; MRG merges a run of
# them, as the Quote Link rows put eight blanks between symbol and price). The clipboard's
# text is read as a paste of it is, like the tab file.
COMMA, TAB, BLANK, BLANKS = "44", "9", "32", "32/MRG"

# The hostile quote records in every style: separators, cells a row, header lines, and the
# cells that must be a date, numbers, or numbers or empty.
HOSTILE_QUOTES = 48
STYLES = {
    "style0": (COMMA, 20, 0, None, [], []),
    "style7": (COMMA, 20, 0, None, [], []),
    "style1": (TAB, 20, 0, None, [], []),
    "clipboard": (TAB, 20, 0, None, [], []),
    "style2": (COMMA, 3, 0, 2, [1], []),
    "style3": (BLANK, 7, 0, 6, [2, 3, 4, 5], [1]),
    "style4": (COMMA, 9, 0, 2, [3, 4, 5, 6, 8], [7]),
    "style5": (BLANKS, 2, 1, None, [1], []),
    "style6": (COMMA, 3, 0, 1, [2], []),
}
files = {"style0.txt": COMMA, "style7.txt": COMMA, "style1.txt": TAB,
         "hostile-style0.txt": COMMA, "hostile-style7.txt": COMMA, "hostile-style1.txt": TAB,
         "hostile-clipboard.txt": TAB, "hostile-grid-copy.txt": TAB}
files.update({f"hostile-quotes-{style}.txt": layout[0] for style, layout in STYLES.items()})

# The two readings: LibreOffice's CSV filter options as they are, and with the 11th token
# ("trim spaces") on; the tokens between keep their defaults (system language, quoted field
# not forced to text, special numbers detected, the two export-only tokens).
READINGS = {"as written": "", "trim spaces": ",,0,false,true,true,false,true"}

# One LibreOffice run for each reading and kind of separator; each file is read as a .csv.
for r, (reading, options) in enumerate(READINGS.items()):
    for sep in sorted(set(files.values())):
        folder = tmp / f"in-{r}-{sep.replace('/', '-')}"
        folder.mkdir()
        for name, s in files.items():
            if s == sep:
                shutil.copy(exports / name, folder / (Path(name).stem + ".csv"))
        subprocess.run(["soffice", "--headless", f"-env:UserInstallation=file://{tmp}/profile",
                        f"--infilter=CSV:{sep},34,ANSI,1{options}", "--convert-to", "fods",
                        "--outdir", str(tmp / f"out-{r}")] + sorted(str(p) for p in folder.iterdir()),
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def text(cell):
    # A cell's shown text: paragraphs are lines, text:tab and text:s are blanks of their own.
    lines = []
    for p in cell.iter(X + "p"):
        out = p.text or ""
        for child in p:
            out += {X + "tab": "\t", X + "s": " " * int(child.get(X + "c", "1")),
                    X + "line-break": "\n"}.get(child.tag, "".join(child.itertext()))
            out += child.tail or ""
        lines.append(out)
    return "\n".join(lines)


def rows(name, r):
    got = []
    for row in ET.parse(tmp / f"out-{r}" / (Path(name).stem + ".fods")).iter(T + "table-row"):
        cells = []
        for c in row.findall(T + "table-cell"):
            cells += [c] * int(c.get(T + "number-columns-repeated", "1"))
        if any(text(c) for c in cells):
            got.append(cells)
    return got


def width(cells):
    # The cells up to the last one that shows anything.
    return max((j + 1 for j, c in enumerate(cells) if text(c)), default=0)


def formula(cell):
    return cell.get(T + "formula") is not None


ok = True
for r, reading in enumerate(READINGS):
    print(f"-- read {reading}")
    for name in ("style0.txt", "style7.txt", "style1.txt"):
        got = rows(name, r)
        good = len(got) == 2 and text(got[0][1]) == "AT&T, Inc." and all(
            text(row[0]) and width(row) == 20 for row in got) and not any(formula(c) for row in got for c in row)
        print(("OK  " if good else "FAIL"), name, "rows", len(got), "cells", [width(row) for row in got], "name",
              text(got[0][1]) if got else "")
        ok = ok and good

    names = ["'=1+2", "'@SUM(1,2)", "'+1", "'-x", "Soci\u00e9t\u00e9 G\u00e9n\u00e9rale"]
    # LibreOffice drops a tab inside a quoted cell when it imports; the line break stays.
    for name, last in (("hostile-style0.txt", "Tabhere\nbreak"), ("hostile-style7.txt", "Tabhere\nbreak"),
                       ("hostile-style1.txt", "Tab here  break"), ("hostile-clipboard.txt", "Tab here  break")):
        got = rows(name, r)
        cells = [row[1] for row in got]
        shown = [text(c) for c in cells]
        # The control character may or may not survive LibreOffice; the rest must.
        shown = [s.replace("\x01", "") for s in shown]
        strings = all(c.get(O + "value-type") == "string" for c in cells) and not any(
            formula(c) for row in got for c in row)
        widths = [width(row) for row in got]
        good = len(got) == 6 and strings and shown == names + [last] and widths == [20] * 6
        print(("OK  " if good else "FAIL"), name, "rows", len(got), "cells", sorted(set(widths)),
              "all text, no formula" if strings else "FORMULA OR NUMBER", shown)
        ok = ok and good

    # The symbols of the hostile records as the files write them: the first ten, the two of
    # rows 11 and 12 (a tab, a line break) that the styles write in their own ways, and the
    # two of the records at the end; the others are Q13 .. Q42 and so on. An unquoted field
    # loses its blanks in the trimmed reading.
    symbols = dict(enumerate(["'=1+2", "'+1", "'-x", "'@SUM(1,2)", "'=HYPERLINK(\"x\")", "A,B", "Q\"T", "\"Q",
                              "BRK A", " IBM "], 1))
    symbols.update({43: ' "V3', 48: "' +A1"})
    # The names, exchanges and industries (columns from 0) of the records with quotes after
    # blanks, as the full field list styles must give them back.
    quoted = {43: {1: 'Acme "Best"'}, 44: {1: ' "Acme Holdings', 18: 'Widgets "A"'},
              45: {1: '  "Quoted" Name', 18: 'Class "B"'}, 46: {1: ' "Lone', 17: '"Pink" Sheets'}}
    for style, (sep, cells_a_row, header, date, numbers, maybe_numbers) in STYLES.items():
        name = f"hostile-quotes-{style}.txt"
        got = rows(name, r)[header:]
        faults = []
        if len(got) != HOSTILE_QUOTES:
            faults.append(f"{len(got)} rows")
        counts = []
        for i, cells in enumerate(got, 1):
            counts.append(width(cells))
            if counts[-1] != cells_a_row:
                faults.append(f"row {i}: {counts[-1]} cells")
            if any(formula(c) for c in cells):
                faults.append(f"row {i}: formula")
            symbol = text(cells[0])
            expected = symbols.get(i, f"Q{i}")
            if cells[0].get(O + "value-type") != "string" or (i not in (11, 12) and symbol not in (
                    expected, expected.strip(" ") if r else expected)):
                faults.append(f"row {i}: symbol {symbol!r}")
            if cells_a_row == 20:
                for j, value in quoted.get(i, {}).items():
                    if j < len(cells) and text(cells[j]) != value:
                        faults.append(f"row {i}: cell {j + 1} {text(cells[j])!r}")
            if date is not None and cells[date].get(O + "value-type") != "date":
                faults.append(f"row {i}: date {text(cells[date])!r}")
            for j in numbers:
                if cells[j].get(O + "value-type") != "float":
                    faults.append(f"row {i}: cell {j + 1} {text(cells[j])!r} no number")
            for j in maybe_numbers:
                if text(cells[j]) and cells[j].get(O + "value-type") != "float":
                    faults.append(f"row {i}: cell {j + 1} {text(cells[j])!r} no number")
        wrong = {n: counts.count(n) for n in sorted(set(counts)) if n != cells_a_row}
        print(("OK  " if not faults else "FAIL"), name, f"{len(got)} rows of {cells_a_row} cells, no formula",
              *([f"rows by cell count {wrong}"] if wrong else []), *faults[:12])
        ok = ok and not faults

    # The grid's copy: the header row, then one row a stock (the hidden empty row shows
    # nothing); column 0 holds the arrow picture and no text. An unquoted name keeps its
    # apostrophe, so no reading trims its blanks.
    grid_names = ["'=HYPERLINK(\"http://127.0.0.1/x\",\"open\")", '  "Quoted" Name', ' "Lone', "'  =2*3",
                  "'@SUM(1,2)", "'-x", "Tab Name Inc.", "Line  Break", "Soci\u00e9t\u00e9 G\u00e9n\u00e9rale",
                  'Acme "Best"', "Signed Numbers"]
    got = rows("hostile-grid-copy.txt", r)
    faults = []
    if len(got) != 1 + len(grid_names):
        faults.append(f"{len(got)} rows")
    for i, cells in enumerate(got):
        if width(cells) != 21:
            faults.append(f"row {i + 1}: {width(cells)} cells")
        if any(formula(c) for c in cells):
            faults.append(f"row {i + 1}: formula")
    stocks = got[1:]
    names = [text(cells[1]) for cells in stocks]
    if names != grid_names or any(cells[1].get(O + "value-type") != "string" for cells in stocks):
        faults.append(f"names {names}")
    if len(stocks) > 2 and (text(stocks[2][18]) != '"Pink" Sheets' or text(stocks[1][19]) != 'Class "B"'):
        faults.append(f"exchange {text(stocks[2][18])!r}, industry {text(stocks[1][19])!r}")
    changes = [cells[3].get(O + "value-type") for cells in stocks[:9]]
    if changes != ["float"] * 9:
        faults.append(f"signed changes read as {changes}")
    print(("OK  " if not faults else "FAIL"), "hostile-grid-copy.txt",
          f"{len(got)} rows of 21 cells, no formula, names whole", *faults[:12])
    ok = ok and not faults
sys.exit(0 if ok else 1)
PY
