// Fuzzes every research-address builder with arbitrary kinds, columns, cells and typed
// texts: each gives nothing, or an http(s) address on one of the host table's hosts (the
// stored complete addresses of "BR" and "US": any http(s) address).
#include "core/WebLinks.h"
#include "core/WebLinkText.h"
#include "core/WebQueries.h"
#include "core/WebTreeLinks.h"
#include "platform/files/AnsiText.h"
#include "platform/Shell.h"

#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Aborts when a condition fails, so the fuzzer records the input as a crash.
void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// An empty address means "no link" and passes. Any other address must pass WebLink::OnTableHost.
void CheckTableAddress(const QString &address)
{
    Check(address.isEmpty() || WebLink::OnTableHost(address));
}

const char *const kKinds[] = {"QR", "Coverage", "Upgrade", "Downgrade", "WINLOS", "SUP", "IT", "Call", "Put",
                              "Options", "BR", "US", "IPO_Price", "IPO_Last", "IPO_Gain", "IPO_Loss", "WM",
                              "IPO_Reg", "IPO_With", "IPO_News", "FMS1", "FMS2", "ABS", "AIS", "F_x", "Current"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    // The first four bytes are fixed selectors, which is why inputs shorter than four bytes are
    // skipped above.
    const uint8_t pick = data[0], col = data[1], index = data[2], flags = data[3];
    // The rest: texts separated by byte 0x1F.
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char *>(data + 4), qsizetype(size - 4)).split('\x1f');
    QStringList texts;
    for (const QByteArray &p : parts)
        texts << DecodeAnsi(p);
    // Texts are indexed modulo their count, so any index names some text. With 3 texts, text(13)
    // is texts[1]. The max with 1 keeps the modulo from dividing by zero.
    auto text = [&](int i) { return texts.value(i % std::max<qsizetype>(1, texts.size())); };

    // Picks below 200 wrap through the 26-entry kind table; pick 30 gives index 4, "WINLOS". Picks
    // 200..255 use text(13) as an arbitrary kind.
    const QString kind = pick < 200 ? QLatin1String(kKinds[pick % std::size(kKinds)]) : text(13);
    // col % 14 - 1 spans -1..12, so column -1 is tried too, and index % 4 spans 0..3. The lambda
    // hands cell c the text text(c).
    const GridLinkResult link = GridLink(kind, col % 14 - 1, index % 4, [&](int c) { return text(c); });
    if (link.Do == GridLinkResult::Url) {
        // BR and US results only need to be some web link. Every other kind must stay on the host
        // table.
        if (kind == QLatin1String("BR") || kind == QLatin1String("US"))
            Check(IsWebLink(link.Address));
        else
            Check(WebLink::OnTableHost(link.Address));
    } else {
        // Any outcome other than Url must carry no address at all.
        Check(link.Address.isEmpty());
    }
    IsGridLinkColumn(kind, col);

    // int(index) - 3 spans -3..252, so negative values reach the tree builder too.
    CheckTableAddress(TreeLinkAddress(TreeLinkFamily(flags % 7), int(index) - 3, text(0)));

    // Each field is cut to a small range by modulo. The last field, int(flags) - 8, spans -8..247.
    ScreenChoice s{col % 4, index % 7, flags % 6, col % 6, index % 7, flags % 8, col % 6, index % 7, int(flags) - 8};
    CheckTableAddress(ScreenAddress(s));

    ChartChoice c{text(0), int(index) - 8, text(1), text(2), text(3), text(4), text(5), text(6), text(7), text(8), text(9), text(10)};
    CheckTableAddress(ChartAddress(c));
    ParseChartOpt(text(11));

    const QString indicator = GraphIndicator(text(12), text(0), {text(1), text(2), text(3)}, {bool(flags & 1), bool(flags & 2), bool(flags & 4)});
    // int(col) * 1000 - 5 spans -5..254995.
    CheckTableAddress(GraphAddress(indicator, int(col) * 1000 - 5));

    NewsDates d{text(1), text(2), text(3), text(4)};
    // The date is always valid: year 1990..2049, month 1..12, and day 1..28, which every month
    // has.
    const QDate today = QDate(1990 + flags % 60, 1 + col % 12, 1 + index % 28);
    // Bit 0 of flags picks 24, otherwise bit 1 picks 30, otherwise 7.
    ChooseNewsLength(flags & 1 ? 24 : flags & 2 ? 30 : 7, today, d);
    // The day and month are normalised before FillNewsDefaults runs, and the address is then built
    // from the adjusted dates.
    d.fromDay = CheckedDay(d.fromDay);
    d.toMonth = PaddedMonth(d.toMonth);
    FillNewsDefaults(today, d);
    CheckTableAddress(NewsAddress({text(5), text(6), text(7), text(8), text(9)}, NewsLengthValue(text(10)), d));
    return 0;
}
