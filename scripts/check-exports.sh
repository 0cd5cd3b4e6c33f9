#!/bin/sh
# Opens the quote-table exports that the tests hold byte for byte (comma, tab and Excel
# styles) in LibreOffice Calc without a window, saves them back as plain CSV, and checks
# that every row still has its 20 columns and that the name with a comma stayed one cell.
# Run by hand (installs LibreOffice Calc when missing); CI reads the files with python3.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
export_dir="$here/tests/fixtures/reports/export"
command -v soffice >/dev/null || apt-get install -y --no-install-recommends libreoffice-calc-nogui >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# file, field separator (code), name of the copy LibreOffice reads
for entry in style0.txt:44:comma.csv style7.txt:44:excel.csv style1.txt:9:tab.csv; do
    src=${entry%%:*}; rest=${entry#*:}; sep=${rest%%:*}; name=${rest#*:}
    mkdir -p "$tmp/$sep-in"
    cp "$export_dir/$src" "$tmp/$sep-in/$name"
    soffice --headless -env:UserInstallation=file://$tmp/profile \
        --infilter="CSV:$sep,34,ANSI,1" --convert-to "csv:Text - txt - csv (StarCalc):44,34,76" \
        --outdir "$tmp/out" "$tmp/$sep-in/$name" >/dev/null 2>&1
done
python3 - "$tmp/out" <<'PY'
import csv, sys
from pathlib import Path
ok = True
for name in ("comma.csv", "excel.csv", "tab.csv"):
    path = Path(sys.argv[1]) / name
    if not path.exists():
        print("FAIL: LibreOffice wrote no", name); ok = False; continue
    rows = [r for r in csv.reader(path.open(newline="", encoding="utf-8")) if any(r)]
    widths = [len(r) for r in rows]
    good = len(rows) == 2 and all(w == 20 for w in widths) and rows[0][1] == "AT&T, Inc."
    print(("OK  " if good else "FAIL"), name, "rows", len(rows), "columns", widths, "name", rows[0][1] if rows else "")
    ok = ok and good
sys.exit(0 if ok else 1)
PY
