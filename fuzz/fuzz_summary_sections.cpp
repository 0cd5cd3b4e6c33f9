// Writes arbitrary bytes as every cache page of one stock, builds the summary page with one
// part ticked, chosen by the first byte, or now and then every part, and checks that the page
// written holds only the program's own tags, no event attribute, and no link that a browser
// opening the page from its file would follow anywhere but to an http(s) address.
#include "FuzzHome.h"
#include "HtmlHref.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/SharedState.h"
#include "platform/files/AnsiText.h"
#include "platform/files/AppPath.h"
#include "platform/files/CacheNames.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "reports/Summery.h"
#include "stocks/StockRecords.h"

namespace {

// Kept for the whole run: the fuzzer ends with exit(), after Qt's own statics may be gone.
QApplication* g_app = nullptr;
QTemporaryDir* g_dir = nullptr;
FuzzPages* g_pages = nullptr;

const char* const Suffixes[] = {CacheSuffix::ABS, CacheSuffix::AIS, CacheSuffix::EE, CacheSuffix::IT,
                                CacheSuffix::QR,  CacheSuffix::OP,  CacheSuffix::SP, CacheSuffix::MR,
                                CacheSuffix::UPH, CacheSuffix::DNH, CacheSuffix::BRP, CacheSuffix::P};

bool AllowedTag(QStringView name)
{
    static const char16_t* const tags[] = {u"html", u"head", u"title", u"body",  u"p",      u"center", u"b",
                                           u"i",    u"u",    u"font",  u"table", u"tr",     u"td",     u"th",
                                           u"hr",   u"br",   u"small", u"strong", u"em",    u"a"};
    for (const char16_t* tag : tags)
        if (name.compare(QStringView(tag), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Every "<" of the page opens one of our tags: its name is known, no attribute is an event
// handler, and every link is a whole http(s) address. The page is read through views: the check
// itself should not cost more than the build it checks.
void CheckMarkup(QStringView page)
{
    qsizetype at = 0;
    while ((at = page.indexOf(u'<', at)) >= 0) {
        const qsizetype end = page.indexOf(u'>', at);
        if (end < 0)
            std::abort();
        const QStringView tag = page.mid(at + 1, end - at - 1);
        at = end + 1;
        qsizetype i = tag.startsWith(u'/') ? 1 : 0;
        const qsizetype nameFrom = i;
        while (i < tag.size() && tag[i].isLetterOrNumber())
            ++i;
        if (!AllowedTag(tag.mid(nameFrom, i - nameFrom)))
            std::abort();
        while (i < tag.size()) {
            while (i < tag.size() && tag[i] == u' ')
                ++i;
            const qsizetype nameStart = i;
            while (i < tag.size() && tag[i] != u'=' && tag[i] != u' ')
                ++i;
            const QStringView name = tag.mid(nameStart, i - nameStart);
            if (name.startsWith(QLatin1String("on"), Qt::CaseInsensitive))
                std::abort();
            QStringView value;
            if (i < tag.size() && tag[i] == u'=') {
                ++i;
                if (i < tag.size() && tag[i] == u'"') {
                    const qsizetype close = tag.indexOf(u'"', i + 1);
                    if (close < 0)
                        std::abort();
                    value = tag.mid(i + 1, close - i - 1);
                    i = close + 1;
                } else {
                    const qsizetype from = i;
                    while (i < tag.size() && tag[i] != u' ')
                        ++i;
                    value = tag.mid(from, i - from);
                }
            }
            if (name.compare(QLatin1String("href"), Qt::CaseInsensitive) == 0) {
                // Judged on what the browser follows, decoded by libxml2, not by our code.
                const QString raw = value.toString();
                CheckHrefReferences(raw);
                const QString address = BrowserHref(raw);
                if (!FollowedToTheWeb(address))
                    std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    CheckLinkJudge();
    g_dir = StartFuzzHome(argc, argv, g_app);
    QDir().mkpath(g_dir->path() + QStringLiteral("/Cache/Reports/Summary"));
    Stocks[0].Symbol = QStringLiteral("TST");
    Stocks[0].Name = QStringLiteral("Test <Corp> & \"Sons\"");
    Stocks[0].Recommendation = 2.5f;
    Stocks[0].LastSale = QStringLiteral("1' onmouseover='x");
    StockCount = 1;
    QStringList names;
    for (const char* suffix : Suffixes)
        names << QStringLiteral("TST") + QLatin1String(suffix);
    g_pages = new FuzzPages(g_dir, names);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input ticks every part over empty pages.
    const size_t skip = size > 0 ? 1 : 0;
    g_pages->Write(reinterpret_cast<const char*>(data + skip), size - skip);
    CurrentSymbol = QStringLiteral("TST");
    MsgBoxScript boxes;   // a long option chain asks; the first button (OK) answers
    ShellRecorder shell;
    // The chosen section, or all of them, runs inside the whole page, which is checked as
    // written.
    Summery s;
    SummaryFlags flags;
    // Every part at once costs as much as all the others together: one input in 256 (a first
    // byte of 255) ticks them all.
    const bool every = size == 0 || data[0] == 0xFF;
    flags.fill(every ? 1 : 0);
    if (!every)
        flags[data[0] % flags.size()] = 1;
    s.GanarateHTML(flags);
    if (shell.Opened().size() != 1)
        std::abort();
    QFile page(g_dir->path() + QStringLiteral("/Cache/Reports/Summary/TST.htm"));
    if (!page.open(QIODevice::ReadOnly))
        std::abort();
    CheckMarkup(DecodeAnsi(page.readAll()));
    return 0;
}
