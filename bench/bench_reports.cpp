// Builds the income statement and quarterly reports pages from a 1 MB cached page, beside a
// plain memchr scan of the same bytes in the same run; prints throughputs and ratios.
#include "platform/AnsiText.h"
#include "reports/ReportBuilders.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {
constexpr qsizetype kPageBytes = 1024 * 1024;

QByteArray IncomePage()
{
    QByteArray page = "<html><body>Annual Income Statement\r\n<table>\r\n";
    for (int r = 0; page.size() < kPageBytes; ++r) {
        page += "<TR><TD>Item " + QByteArray::number(r) + " &amp; more</TD>";
        for (int c = 0; c < 5; ++c)
            page += "<TD align=right><font size=-1>" + QByteArray::number(r * 10 + c) + "</font></TD>";
        page += "</TR>\r\n";
    }
    return page + "</table></body></html>\r\n";
}

QByteArray FilingsPage()
{
    QByteArray page = "<html><body><table><tr><td>Sort By Date</td></tr></table>\r\n<TABLE><TR><TD>Date</TD></TR>\r\n";
    for (int r = 0; page.size() < kPageBytes; ++r)
        page += "<TR><TD>2003-02-" + QByteArray::number(r % 28 + 1) + " 12:30</TD><TD>10-Q</TD><TD><A HREF=\"/cgi-bin/srch?f="
                + QByteArray::number(r) + "\" ALT=\"Full Filing\">Quarterly report</A></TD><TD>x</TD></TR>\r\n";
    return page + "</TABLE></body></html>\r\n";
}

struct Page
{
    QByteArray bytes;
    QString text;
};

const Page &Income()
{
    static const Page page{IncomePage(), DecodeAnsi(IncomePage())};
    return page;
}

const Page &Filings()
{
    static const Page page{FilingsPage(), DecodeAnsi(FilingsPage())};
    return page;
}

double g_ais = 0, g_qr = 0, g_memchr = 0;
const QDateTime kNow(QDate(2026, 12, 14), QTime(13, 5, 9));

template <typename F>
void Measure(benchmark::State &state, const QByteArray &bytes, double &bytesPerSecond, F work)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(work());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    bytesPerSecond = double(state.iterations()) * double(bytes.size()) / seconds;
}

void BM_IncomeStatementPage(benchmark::State &state)
{
    Measure(state, Income().bytes, g_ais, [] { return PageAIS(Income().text, QStringLiteral("ACME"), kNow).size(); });
}

void BM_QuarterlyReportsPage(benchmark::State &state)
{
    Measure(state, Filings().bytes, g_qr, [] { return PageQR(Filings().text, QStringLiteral("ACME"), kNow).size(); });
}

void BM_MemchrScan(benchmark::State &state)
{
    Measure(state, Income().bytes, g_memchr, [] {
        size_t count = 0;
        const char *p = Income().bytes.constData();
        const char *e = p + Income().bytes.size();
        while ((p = static_cast<const char *>(std::memchr(p, '<', size_t(e - p)))) != nullptr) {
            ++count;
            ++p;
        }
        return count;
    });
}

BENCHMARK(BM_IncomeStatementPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterlyReportsPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrScan)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_ais > 0 && g_qr > 0 && g_memchr > 0)
        std::printf("1 MB pages: income statement %.1f MB/s, quarterly reports %.1f MB/s, memchr %.1f MB/s; "
                    "ratios to memchr %.4f and %.4f\n",
                    g_ais / 1e6, g_qr / 1e6, g_memchr / 1e6, g_ais / g_memchr, g_qr / g_memchr);
    return 0;
}
