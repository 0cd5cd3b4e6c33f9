// The income statement and quarterly reports pages written from sources of 1, 4 and 10 MB
// (decoding included), beside libxml2 parsing the same bytes and collecting every td/th
// text, in the same run: the two alternate, must find as many line items (filings), and
// their thread-CPU medians are printed with the ratio (goal: 3 times libxml2's speed).
#include "platform/files/AnsiText.h"
#include "reports/ReportBuilders.h"

#include "LibxmlCells.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {
QByteArray IncomePage(qsizetype bytes)
{
    QByteArray page = "<html><body>Annual Income Statement\r\n<table>\r\n";
    for (int r = 0; page.size() < bytes; ++r) {
        page += "<TR><TD>Item " + QByteArray::number(r) + " &amp; more</TD>";
        for (int c = 0; c < 5; ++c)
            page += "<TD align=right><font size=-1>" + QByteArray::number(r * 10 + c) + "</font></TD>";
        page += "</TR>\r\n";
    }
    return page + "</table></body></html>\r\n";
}

QByteArray FilingsPage(qsizetype bytes)
{
    QByteArray page = "<html><body><table><tr><td>Sort By Date</td></tr></table>\r\n<TABLE><TR><TD>Date</TD></TR>\r\n";
    for (int r = 0; page.size() < bytes; ++r)
        page += "<TR><TD>2003-02-" + QByteArray::number(r % 28 + 1) + " 12:30</TD><TD>10-Q</TD><TD><A HREF=\"/cgi-bin/srch?f="
                + QByteArray::number(r) + "\" ALT=\"Full Filing\">Quarterly report</A></TD><TD>x</TD></TR>\r\n";
    return page + "</TABLE></body></html>\r\n";
}

std::string SizeName(int64_t mb)
{
    return std::to_string(mb) + " MB";
}

const QDateTime kNow(QDate(2026, 12, 14), QTime(13, 5, 9));

qsizetype Occurrences(const QString &text, QStringView what)
{
    return text.count(what);
}

qsizetype LibxmlCount(const QByteArray &page, bool (*match)(const std::string &))
{
    qsizetype n = 0;
    for (const std::string &cell : Bench::LibxmlCells(page))
        n += match(cell);
    return n;
}

// The income statement page: every line item of the source is written once.
void BM_IncomeStatement_vs_libxml2(benchmark::State &state)
{
    const QByteArray bytes = IncomePage(state.range(0) * 1024 * 1024);
    const QString text = DecodeAnsi(bytes);
    const auto isItem = [](const std::string &c) { return c.rfind("Item ", 0) == 0; };
    const qsizetype ours = Occurrences(PageAIS(text, QStringLiteral("ACME"), kNow), u">Item ");
    const qsizetype base = LibxmlCount(bytes, isItem);
    if (!Bench::SameResult(state, ours == base && ours > 0,
                           "income page " + std::to_string(ours) + " items, libxml2 " + std::to_string(base)))
        return;
    Bench::Alternate(state, "income statement page " + SizeName(state.range(0)), "libxml2", 3.0,
                     [&] { return PageAIS(DecodeAnsi(bytes), QStringLiteral("ACME"), kNow).size(); },
                     [&] { return LibxmlCount(bytes, isItem); });
}

// The quarterly reports page: every filing of the source is written once.
void BM_QuarterlyReports_vs_libxml2(benchmark::State &state)
{
    const QByteArray bytes = FilingsPage(state.range(0) * 1024 * 1024);
    const QString text = DecodeAnsi(bytes);
    const auto isKind = [](const std::string &c) { return c == "10-Q"; };
    const qsizetype ours = Occurrences(PageQR(text, QStringLiteral("ACME"), kNow), u">10-Q<");
    const qsizetype base = LibxmlCount(bytes, isKind);
    if (!Bench::SameResult(state, ours == base && ours > 0,
                           "reports page " + std::to_string(ours) + " filings, libxml2 " + std::to_string(base)))
        return;
    Bench::Alternate(state, "quarterly reports page " + SizeName(state.range(0)), "libxml2", 3.0,
                     [&] { return PageQR(DecodeAnsi(bytes), QStringLiteral("ACME"), kNow).size(); },
                     [&] { return LibxmlCount(bytes, isKind); });
}

BENCHMARK(BM_IncomeStatement_vs_libxml2)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterlyReports_vs_libxml2)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Bench::PrintRatios();
    return 0;
}
