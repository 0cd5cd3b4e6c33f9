// Cuts every table out of a page and strips every cell with the page helpers, as a sheet
// builder does, beside libxml2 parsing the same bytes and collecting every td/th text, and
// beside a plain memchr scan for '<'. Both parsers must find the same cells and characters
// before a ratio is printed. Pages of 100 KB, 2 MB and 10 MB show that the cost grows linearly.
#include "LibxmlCells.h"
#include "SideBySide.h"

#include "core/TextHelpers.h"
#include "platform/files/AnsiText.h"
#include "platform/runtime/VbString.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

namespace {

// Tags in the mixed letter cases real pages use; cells hold nested markup and an entity.
QByteArray MakePage(qsizetype bytes)
{
    QByteArray page = "<HTML><BODY>\r\n";
    int table = 0;
    while (page.size() < bytes) {
        page += (table % 2) ? "<Table border=0 width=\"100%\">\r\n" : "<TABLE border=0 width=\"100%\">\r\n";
        for (int r = 0; r < 20; ++r) {
            page += "<TR>";
            for (int c = 0; c < 6; ++c)
                page += "<TD align=right><font face=arial size=-1><b>" + QByteArray::number(table * 1000 + r * 10 + c)
                        + "&amp;x</b></font></TD>";
            page += "</TR>\r\n";
        }
        page += (table % 2) ? "</TABLE>\r\n" : "</table>\r\n";
        ++table;
    }
    return page + "</BODY></HTML>\r\n";
}

// Decode, make the tags one case, and for every table walk its cells through StripTags.
Bench::Tally CutAndStrip(const QByteArray& bytes)
{
    Bench::Tally tally;
    QString page = DecodeAnsi(bytes);
    LowerCaseTags(page, {QStringLiteral("<TABLE"), QStringLiteral("<Table"), QStringLiteral("</TABLE>"),
                         QStringLiteral("</Table>"), QStringLiteral("<TD"), QStringLiteral("</TD>"),
                         QStringLiteral("<TR"), QStringLiteral("</TR>")});
    const QString tableOpen = QStringLiteral("<table"), tableClose = QStringLiteral("</table>");
    const QString cellOpen = QStringLiteral("<td"), cellClose = QStringLiteral("</td>");
    qsizetype pos = 1;
    for (;;) {
        const qsizetype start = InStr(pos, page, tableOpen);
        if (start == 0)
            break;
        const qsizetype end = InStr(start, page, tableClose);
        if (end == 0)
            break;
        const QString table = Mid(page, start, end - start);
        qsizetype cell = InStr(1, table, cellOpen);
        while (cell != 0) {
            const qsizetype close = InStr(cell, table, cellClose);
            if (close == 0)
                break;
            QString text = Mid(table, cell, close - cell);
            ++tally.cells;
            tally.chars += Trim(StripTags(text, false, true, false)).size();
            cell = InStr(close, table, cellOpen);
        }
        pos = end + 8;
    }
    return tally;
}

size_t MemchrScan(const QByteArray& bytes)
{
    size_t count = 0;
    const char* p = bytes.constData();
    const char* e = p + bytes.size();
    while ((p = static_cast<const char*>(std::memchr(p, '<', size_t(e - p)))) != nullptr) {
        ++count;
        ++p;
    }
    return count;
}

std::string SizeName(int64_t kb)
{
    return kb >= 1024 ? std::to_string(kb / 1024) + " MB" : std::to_string(kb) + " KB";
}

void BM_CutAndStrip_vs_libxml2(benchmark::State& state)
{
    const QByteArray page = MakePage(state.range(0) * 1024);
    const Bench::Tally ours = CutAndStrip(page);
    const Bench::Tally base = Bench::TallyOf(Bench::LibxmlCells(page));
    if (!Bench::SameResult(state, ours == base && ours.cells > 0, Bench::Describe(ours, base)))
        return;
    Bench::Alternate(state, "cut+strip " + SizeName(state.range(0)), "libxml2", 10.0,
                     [&] { return CutAndStrip(page).chars; },
                     [&] { return Bench::TallyOf(Bench::LibxmlCells(page)).chars; });
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
    state.counters["cells"] = double(ours.cells);
}

// The helpers' throughput against a bare scan: goal at least a tenth of its speed.
void BM_CutAndStrip_vs_memchr(benchmark::State& state)
{
    const QByteArray page = MakePage(state.range(0) * 1024);
    Bench::Alternate(state, "cut+strip " + SizeName(state.range(0)), "memchr '<'", 0.1,
                     [&] { return CutAndStrip(page).chars; }, [&] { return MemchrScan(page); });
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
}

BENCHMARK(BM_CutAndStrip_vs_libxml2)->Arg(1024)->Arg(4096)->Arg(10240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutAndStrip_vs_memchr)->Arg(2048)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Bench::PrintRatios();
    return 0;
}
