// Parse_Quote's and Parse_News's extraction on 1 MB pages, beside a memchr
// scan of the same bytes in the same run; prints MB/s and the ratios.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/AnsiText.h"
#include "stocks/StockRecords.h"
#include "update/TaskText.h"
#include "update/UpdateTasks.h"

namespace {

constexpr qsizetype PageBytes = 1024 * 1024;

QByteArray QuotePage()
{
    QByteArray page = "<html><body>\r\n<!-- SECTION: single stock quote -->\r\n<table>\r\n";
    int i = 0;
    while (page.size() < PageBytes - 100) {
        page += "<tr><TD><font face=arial size=-1>Label " + QByteArray::number(i)
                + "</font></TD><Td align=right>&nbsp;</Td><td><b>12<SUP>3/8</SUP> &amp; more</b></td></tr>\r\n";
        ++i;
    }
    page += "</table>\r\n!--END: of insert\r\n</body></html>\r\n";
    return page;
}

QByteArray NewsPage()
{
    QByteArray page = "<HTML><body>\r\n<b>Recent News</b><table><tr><td>x</td></tr></table>\r\n<TABLE>\r\n";
    int i = 0;
    while (page.size() < PageBytes - 100) {
        page += "<TR><td>Mon</td><td>9:30</td><td>ET</td><td>&#187;</td><td><a href=\"http://news.example/s/"
                + QByteArray::number(i) + "?a=1&amp;b=2\">Headline number " + QByteArray::number(i)
                + "  of  the day</a> - <i>Wire</i></td></TR>\r\n";
        ++i;
    }
    page += "</table>\r\n</body></HTML>\r\n";
    return page;
}

struct Result
{
    double bytesPerSecond = 0;
};
Result g_quote, g_news, g_memchr;

template <class Work>
void Measure(benchmark::State& state, const QByteArray& bytes, Result& out, Work work)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(work(bytes));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    out.bytesPerSecond = double(state.iterations()) * double(bytes.size()) / seconds;
}

// Decode, join the lines and parse, as Parse_Quote does after reading its file.
void BM_ParseQuote(benchmark::State& state)
{
    static const QByteArray page = QuotePage();
    Measure(state, page, g_quote, [](const QByteArray& bytes) {
        StockRecord record;
        return ParseQuoteText(JoinLines(DecodeAnsi(bytes)), record).size();
    });
}

void BM_ParseNews(benchmark::State& state)
{
    static const QByteArray page = NewsPage();
    Measure(state, page, g_news,
            [](const QByteArray& bytes) { return NewsHeadlineLines(JoinLines(DecodeAnsi(bytes))).size(); });
}

void BM_MemchrScan(benchmark::State& state)
{
    static const QByteArray page = NewsPage();
    Measure(state, page, g_memchr, [](const QByteArray& bytes) {
        size_t count = 0;
        const char* p = bytes.constData();
        const char* e = p + bytes.size();
        while ((p = static_cast<const char*>(std::memchr(p, '<', size_t(e - p)))) != nullptr) {
            ++count;
            ++p;
        }
        return count;
    });
}

BENCHMARK(BM_ParseQuote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseNews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrScan)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_memchr.bytesPerSecond > 0) {
        const double m = g_memchr.bytesPerSecond;
        std::printf("1 MB pages: Parse_Quote %.1f MB/s, Parse_News %.1f MB/s, memchr %.1f MB/s; "
                    "ratio quote/memchr = %.4f, news/memchr = %.4f\n",
                    g_quote.bytesPerSecond / 1e6, g_news.bytesPerSecond / 1e6, m / 1e6,
                    g_quote.bytesPerSecond / m, g_news.bytesPerSecond / m);
    }
    return 0;
}
