// Cuts and strips a 2 MB page with the page helpers, as a sheet builder does, beside a plain
// memchr scan of the same bytes in the same run; prints both throughputs and their ratio.
#include "core/TextHelpers.h"
#include "platform/AnsiText.h"
#include "platform/VbString.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {
QByteArray MakePage()
{
    QByteArray page = "<HTML><BODY>\r\n";
    int table = 0;
    while (page.size() < 2 * 1024 * 1024) {
        page += "<TABLE border=0 width=\"100%\">\r\n";
        for (int r = 0; r < 20; ++r) {
            page += "<TR>";
            for (int c = 0; c < 6; ++c)
                page += "<TD align=right><font face=arial size=-1><b>" + QByteArray::number(table * 1000 + r * 10 + c)
                        + "&amp;x</b></font></TD>";
            page += "</TR>\r\n";
        }
        page += "</table>\r\n";
        ++table;
    }
    return page;
}

const QByteArray &Page()
{
    static const QByteArray page = MakePage();
    return page;
}

double g_helperBytesPerSecond = 0;
double g_memchrBytesPerSecond = 0;

// Decode, lower-case the tags, and for every table walk its rows and cells through StripTags.
size_t CutAndStrip(const QByteArray &bytes)
{
    QString page = DecodeAnsi(bytes);
    LowerCaseTags(page, {QStringLiteral("<TD"), QStringLiteral("</TD>"), QStringLiteral("<TR"), QStringLiteral("</TR>")});
    size_t cells = 0;
    qsizetype pos = 1;
    for (;;) {
        const qsizetype start = InStr(pos, page, QStringLiteral("<table"));
        if (start == 0)
            break;
        const qsizetype end = InStr(start, page, QStringLiteral("</table>"));
        if (end == 0)
            break;
        const QString table = Mid(page, start, end - start);
        qsizetype cell = InStr(1, table, QStringLiteral("<td"));
        while (cell != 0) {
            const qsizetype close = InStr(cell, table, QStringLiteral("</td>"));
            if (close == 0)
                break;
            QString text = Mid(table, cell, close - cell);
            cells += size_t(StripTags(text, false, true, false).size());
            cell = InStr(close, table, QStringLiteral("<td"));
        }
        pos = end + 8;
    }
    return cells;
}

size_t MemchrScan(const QByteArray &bytes)
{
    size_t count = 0;
    const char *p = bytes.constData();
    const char *e = p + bytes.size();
    while ((p = static_cast<const char *>(std::memchr(p, '<', size_t(e - p)))) != nullptr) {
        ++count;
        ++p;
    }
    return count;
}

void BM_CutAndStrip(benchmark::State &state)
{
    const QByteArray &page = Page();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(CutAndStrip(page));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
    g_helperBytesPerSecond = double(state.iterations()) * double(page.size()) / seconds;
}

void BM_MemchrScan(benchmark::State &state)
{
    const QByteArray &page = Page();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(MemchrScan(page));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
    g_memchrBytesPerSecond = double(state.iterations()) * double(page.size()) / seconds;
}

BENCHMARK(BM_CutAndStrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrScan)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_helperBytesPerSecond > 0 && g_memchrBytesPerSecond > 0)
        std::printf("Page of %lld bytes: helpers %.1f MB/s, memchr %.1f MB/s, ratio helpers/memchr = %.4f\n",
                    static_cast<long long>(Page().size()), g_helperBytesPerSecond / 1e6,
                    g_memchrBytesPerSecond / 1e6, g_helperBytesPerSecond / g_memchrBytesPerSecond);
    return 0;
}
