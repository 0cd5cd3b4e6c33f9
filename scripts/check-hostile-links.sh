#!/bin/sh
# Builds the summary page and the insider and quarterly report pages from cache pages that
# spell javascript:, file:, data: and vbscript: in every encoded form (the test
# HostileLinksTest writes them), opens each in headless Chromium, lists every link with the
# address Chromium itself decoded, clicks each one, and checks that every address is
# relative or http(s) and that no click ran anything.
# Run by hand (installs chromium when missing); CI runs the test without the browser.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build/default}
. "$here/scripts/lib/install.sh"
need_packages chromium python3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/pages"
BRIX_PAGES_OUT="$tmp/pages" QT_QPA_PLATFORM=offscreen "$build/tests/reports/test_reports" \
    --gtest_filter='*EncodedSchemesInCachedPagesNeverBecomeLinks' >/dev/null
# A control page as the pages were before: the harness must see its links run.
printf '<html><body><a href="javascript&#58;alert(1)">a</a> <a href="&#106;avascript&#x3A;alert(2)">b</a></body></html>' \
    > "$tmp/pages/control.htm"
fail=0
for page in control summary insider quarterly; do
    cat > "$tmp/pages/check-$page.html" <<INNER
<html><body><iframe id="f" width="800" height="600"></iframe><pre id="out">running</pre>
<script>
const f = document.getElementById('f'), lines = [];
let ran = 0;
function load() {
  return new Promise(done => { f.onload = () => done(); f.src = '$page.htm?' + Math.random(); });
}
function arm() {
  // Whatever a decoded script address would call lands here instead of a dialog.
  for (const name of ['alert', 'confirm', 'prompt', 'print', 'msgbox'])
    f.contentWindow[name] = () => { ran++; };
}
(async () => {
  await load();
  const anchors = [...f.contentDocument.querySelectorAll('a')];
  const count = anchors.length;
  for (const a of anchors) {
    const attr = a.getAttribute('href');
    const url = new URL(attr, 'http://relative.base.invalid/dir/');
    lines.push((url.protocol === 'http:' || url.protocol === 'https:' ? 'OK   ' : 'BAD  ') + url.protocol + ' ' + attr);
  }
  for (let i = 0; i < count; i++) {
    await load();
    arm();
    const a = f.contentDocument.querySelectorAll('a')[i];
    a.removeAttribute('target');
    // A web address would leave the page; only its kind was checked above.
    if (/^https?:/.test(a.href) && !a.href.startsWith('file:')) continue;
    a.click();
    await new Promise(r => setTimeout(r, 200));
  }
  lines.push('links ' + count + ' ran ' + ran);
  document.getElementById('out').textContent = lines.join('\n');
})();
</script></body></html>
INNER
    chromium --headless --no-sandbox --disable-gpu --allow-file-access-from-files --virtual-time-budget=20000 \
        --dump-dom "file://$tmp/pages/check-$page.html" 2>/dev/null > "$tmp/$page.dom" || true
    result=$(python3 -c 'import sys, html, re; d = open(sys.argv[1]).read(); m = re.search(r"<pre id=\"out\">(.*?)</pre>", d, re.S); print(html.unescape(m.group(1)) if m else "no result")' "$tmp/$page.dom")
    echo "== $page.htm"
    echo "$result"
    if [ $page = control ]; then
        echo "$result" | grep -q '^links 2 ran 2$' || { echo "FAIL: the harness did not see the control links run"; fail=1; }
        continue
    fi
    echo "$result" | grep -q '^links [0-9]* ran 0$' || { echo "FAIL: $page.htm: a click ran something or no result"; fail=1; }
    if echo "$result" | grep -q '^BAD'; then
        echo "FAIL: $page.htm has a link Chromium reads as neither relative nor http(s)"; fail=1
    fi
done
[ $fail -eq 0 ] && echo "OK: no link but relative or http(s), nothing ran" || exit 1
