#!/bin/sh
# Builds the summary page and the insider and quarterly report pages from cache pages that
# link with relative addresses ("/etc/passwd", "../../..", encoded forms) and spell
# javascript:, file:, data: and vbscript: in every encoded form (the test HostileLinksTest
# writes them), opens each FROM ITS FILE (a file:// address, as the program opens it) in
# headless Chromium, lists every link with the address Chromium itself resolved against the
# page's file, clicks each one that is no web address, and checks that every address is
# http(s) with a host and that no click ran anything. Two control pages show that the
# harness sees both faults: script links that run, and relative links that lead to files.
# Run by hand (installs chromium when missing); CI runs the test without the browser.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build/default}
. "$here/scripts/lib/test-program.sh"
need_test_program "$build/tests/reports/test_reports"
. "$here/scripts/lib/install.sh"
need_packages chromium python3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/pages"
BRIX_PAGES_OUT="$tmp/pages" QT_QPA_PLATFORM=offscreen "$build/tests/reports/test_reports" \
    --gtest_filter='*LinksOfCachedPagesLeadOnlyToTheWeb' >/dev/null
for page in summary insider quarterly; do
    [ -s "$tmp/pages/$page.htm" ] || { echo "FAIL: the test wrote no $page.htm"; exit 1; }
done
# A control page as the pages were before: the harness must see its links run.
printf '<html><body><a href="javascript&#58;alert(1)">a</a> <a href="&#106;avascript&#x3A;alert(2)">b</a></body></html>' \
    > "$tmp/pages/control.htm"
# A control page of relative links, as the summary wrote the filings before: opened from its
# file, each leads to a file of this machine, and the harness must call every one BAD.
printf '<html><body><a href="/etc/passwd">a</a> <a href="../../../../../etc/passwd">b</a> <a href="/filings/q3.htm">c</a> <a href="&#47;etc&#47;passwd">d</a> <a href="..&#x2F;..&#x2F;etc/passwd">e</a> <a href="//server/share">f</a> <a href="q3.htm">g</a></body></html>' \
    > "$tmp/pages/control-relative.htm"
fail=0
for page in control control-relative summary insider quarterly; do
    cat > "$tmp/pages/check-$page.html" <<INNER
<html><body><iframe id="f" width="800" height="600"></iframe><pre id="out">running</pre>
<script>
const f = document.getElementById('f'), lines = [];
let ran = 0;
function load() {
  // The page's own file: address, as the program opens it.
  return new Promise(done => { f.onload = () => done(); f.src = 'file://$tmp/pages/$page.htm?' + Math.random(); });
}
function arm() {
  // Whatever a decoded script address would call lands here instead of a dialog.
  for (const name of ['alert', 'confirm', 'prompt', 'print', 'msgbox'])
    f.contentWindow[name] = () => { ran++; };
}
(async () => {
  await load();
  lines.push('opened ' + f.contentDocument.URL);
  const anchors = [...f.contentDocument.querySelectorAll('a')];
  const count = anchors.length;
  let bad = 0;
  for (const a of anchors) {
    // a.href: the address Chromium follows, resolved against the page's file: address.
    let web = false;
    try {
      const url = new URL(a.href);
      web = (url.protocol === 'http:' || url.protocol === 'https:') && url.hostname !== '';
    } catch (e) {}
    if (!web) bad++;
    lines.push((web ? 'OK   ' : 'BAD  ') + a.href + '   <- ' + a.getAttribute('href'));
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
  lines.push('links ' + count + ' bad ' + bad + ' ran ' + ran);
  document.getElementById('out').textContent = lines.join('\n');
})();
</script></body></html>
INNER
    chromium --headless --no-sandbox --disable-gpu --allow-file-access-from-files --virtual-time-budget=20000 \
        --dump-dom "file://$tmp/pages/check-$page.html" 2>/dev/null > "$tmp/$page.dom" || true
    result=$(python3 -c 'import sys, html, re; d = open(sys.argv[1]).read(); m = re.search(r"<pre id=\"out\">(.*?)</pre>", d, re.S); print(html.unescape(m.group(1)) if m else "no result")' "$tmp/$page.dom")
    echo "== $page.htm"
    echo "$result"
    echo "$result" | grep -q '^opened file:///' || { echo "FAIL: $page.htm was not opened from its file"; fail=1; }
    case $page in
    control)
        echo "$result" | grep -q '^links 2 bad 2 ran 2$' || { echo "FAIL: the harness did not see the control links run"; fail=1; }
        continue ;;
    control-relative)
        echo "$result" | grep -q '^links 7 bad 7 ran 0$' || { echo "FAIL: the harness did not see the relative links lead to files"; fail=1; }
        continue ;;
    esac
    echo "$result" | grep -q '^links [1-9][0-9]* bad 0 ran 0$' || { echo "FAIL: $page.htm: a link leads off the web, a click ran something, or no result"; fail=1; }
done
[ $fail -eq 0 ] && echo "OK: every link is a whole http(s) address, nothing ran" || exit 1
