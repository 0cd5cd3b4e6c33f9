// Fuzzes a report page builder, chosen by the first byte, with an arbitrary source page, or the
// prices page and the XML export with arbitrary stock records: every link stays an http(s)
// address inside its attribute, and the XML always parses.
#include "HtmlHref.h"
#include "platform/files/AnsiText.h"
#include "platform/files/AppPath.h"
#include "platform/MsgBox.h"
#include "reports/QuoteExport.h"
#include "reports/ReportBuilders.h"
#include "RunFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir *g_home = nullptr;
MsgBoxScript *g_boxes = nullptr;   // a long chain is answered OK without showing a box

// Every href="..." in a tag of the page stays inside its quotes and names an http(s) address
// once a browser has decoded it, for the page is opened from its file.
void CheckLinks(const QString &page)
{
    for (qsizetype at = page.indexOf(QLatin1String("href="), 0, Qt::CaseInsensitive); at >= 0;
         at = page.indexOf(QLatin1String("href="), at + 5, Qt::CaseInsensitive)) {
        // Escaped page text may spell "href=" too; only a link inside a tag counts.
        if (page.lastIndexOf(u'<', at) <= page.lastIndexOf(u'>', at))
            continue;
        const QStringView rest = QStringView(page).mid(at + 5);
        if (!rest.startsWith(u'"'))
            std::abort();
        const qsizetype close = rest.indexOf(u'"', 1);
        if (close < 0)
            std::abort();
        const QString raw = rest.mid(1, close - 1).toString();
        if (raw.contains(u'<') || raw.contains(u'>') || raw.contains(u' '))
            std::abort();
        // Judged on what the browser follows, decoded by libxml2, not by our code.
        CheckHrefReferences(raw);
        const QString href = BrowserHref(raw);
        if (!FollowedToTheWeb(href))
            std::abort();
        // The address itself may spell "href=": the scan goes on after its closing quote.
        at += close + 1;
    }
}

StockRecord Record(const QStringList &fields, qsizetype from)
{
    auto field = [&](int i) { return from + i < fields.size() ? fields[from + i] : QString(); };
    StockRecord r;
    QString *const texts[] = {&r.Symbol, &r.Name, &r.LastSale, &r.DChange, &r.PChange, &r.Volume, &r.TodayHigh,
                              &r.TodayLow, &r.Bid, &r.Ask, &r.LTS, &r.Opens, &r.PreClose, &r.High52,
                              &r.Low52, &r.EPS, &r.PE, &r.DPS, &r.Exchange, &r.Industry, &r.LastUpdate};
    int i = 0;
    for (QString *text : texts)
        *text = field(i++);
    return r;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    CheckLinkJudge();
    g_home = RunFolder();
    SetAppPath(g_home->path());
    g_boxes = new MsgBoxScript;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The last input's error log goes, so the log never grows from input to input.
    QFile::remove(QDir(g_home->path()).filePath(QStringLiteral("ErrorLog.txt")));
    // An empty input builds the first page from nothing.
    const size_t skip = size > 0 ? 1 : 0;
    const QString source = DecodeAnsi(QByteArray(reinterpret_cast<const char *>(data + skip), qsizetype(size - skip)));
    const QDateTime now(QDate(2026, 12, 14), QTime(13, 5, 9));
    const QString title = source.left(20);
    using Builder = QString (*)(const QString &, const QString &, const QDateTime &);
    static const Builder pages[] = {PageABS, PageAIS, PageEC, PageER, PageEH, PageEG, PageIT, PageQR};
    using Options = decltype(&PageCalls);
    static const Options options[] = {PageCalls, PagePuts};
    const size_t pick = (size > 0 ? data[0] : 0) % (std::size(pages) + std::size(options) + 1);
    if (pick < std::size(pages)) {
        CheckLinks(pages[pick](source, title, now));
        return 0;
    }
    if (pick < std::size(pages) + std::size(options)) {
        if (const auto page = options[pick - std::size(pages)](source, title, now))
            CheckLinks(*page);
        return 0;
    }

    const QStringList fields = source.split(QLatin1Char('|'));
    const StockRecord rows[] = {Record(fields, 0), Record(fields, 21)};
    CheckLinks(PageCurrent(rows, now));
    QXmlStreamReader xml(ExportText(XmlStyle, rows, now.date()));
    while (!xml.atEnd())
        xml.readNext();
    // Characters that XML 1.0 does not allow at all are no markup fault.
    if (xml.hasError() && xml.error() != QXmlStreamReader::NotWellFormedError)
        std::abort();
    if (xml.hasError()) {
        bool control = false;
        for (const QChar c : source)
            control = control || (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
                      || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF || c.isSurrogate();
        if (!control)
            std::abort();
    }
    return 0;
}
