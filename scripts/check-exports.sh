#!/bin/sh
# Opens the quote-table exports that the tests hold byte for byte (comma, tab and Excel
# styles) in LibreOffice Calc without a window and checks what it made of them: every row
# keeps its 20 columns, the name with a comma stays one cell, and names that begin like a
# formula, carry non-ASCII letters, a tab or a line break are text in one cell, no formula.
# Run by hand (installs LibreOffice Calc when missing); CI reads the files with python3.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
export_dir="$here/tests/fixtures/reports/export"
. "$here/scripts/lib/install.sh"
need_packages libreoffice-calc-nogui python3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# file, field separator (code), name of the copy LibreOffice reads; the clipboard's text is
# read as a paste of it is, like the tab file
for entry in style0.txt:44:comma.csv style7.txt:44:excel.csv style1.txt:9:tab.csv \
             hostile-style0.txt:44:hostile-comma.csv hostile-style7.txt:44:hostile-excel.csv \
             hostile-style1.txt:9:hostile-tab.csv hostile-clipboard.txt:9:hostile-clipboard.csv; do
    src=${entry%%:*}; rest=${entry#*:}; sep=${rest%%:*}; name=${rest#*:}
    mkdir -p "$tmp/$sep-in"
    cp "$export_dir/$src" "$tmp/$sep-in/$name"
    soffice --headless -env:UserInstallation=file://$tmp/profile \
        --infilter="CSV:$sep,34,ANSI,1" --convert-to fods \
        --outdir "$tmp/out" "$tmp/$sep-in/$name" >/dev/null 2>&1
done
python3 - "$tmp/out" <<'PY'
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

T = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
O = "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}"
X = "{urn:oasis:names:tc:opendocument:xmlns:text:1.0}"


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


def rows(name):
    got = []
    for row in ET.parse(Path(sys.argv[1]) / name).iter(T + "table-row"):
        cells = []
        for c in row.findall(T + "table-cell"):
            cells += [c] * int(c.get(T + "number-columns-repeated", "1"))
        if any(text(c) for c in cells):
            got.append(cells)
    return got


ok = True
for name in ("comma.fods", "excel.fods", "tab.fods"):
    got = rows(name)
    good = len(got) == 2 and text(got[0][1]) == "AT&T, Inc." and all(text(r[0]) for r in got)
    print(("OK  " if good else "FAIL"), name, "rows", len(got), "name", text(got[0][1]) if got else "")
    ok = ok and good

names = ["'=1+2", "'@SUM(1,2)", "'+1", "'-x", "Soci\u00e9t\u00e9 G\u00e9n\u00e9rale"]
# LibreOffice drops a tab inside a quoted cell when it imports; the line break stays.
for name, last in (("hostile-comma.fods", "Tabhere\nbreak"), ("hostile-excel.fods", "Tabhere\nbreak"),
                   ("hostile-tab.fods", "Tab here  break"), ("hostile-clipboard.fods", "Tab here  break")):
    got = rows(name)
    cells = [r[1] for r in got]
    shown = [text(c) for c in cells]
    # The control character may or may not survive LibreOffice; the rest must.
    shown = [s.replace("\x01", "") for s in shown]
    strings = all(c.get(O + "value-type") == "string" and c.get(T + "formula") is None for c in cells)
    good = len(got) == 6 and strings and shown == names + [last]
    print(("OK  " if good else "FAIL"), name, "rows", len(got), "all text, no formula" if strings else "FORMULA OR NUMBER",
          shown)
    ok = ok and good
sys.exit(0 if ok else 1)
PY
