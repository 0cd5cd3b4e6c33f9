#include "reports/QuoteExport.h"

#include "core/ErrorLog.h"
#include "core/MainHost.h"
#include "core/TextHelpers.h"
#include "core/ui/clsSaveDialog.h"
#include "platform/AnsiText.h"
#include "platform/DoEvents.h"
#include "platform/Format.h"
#include "platform/Hosts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

#include <algorithm>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

const ExportStyle kStyles[ExportStyleCount] = {
    {",", "Comma-Delimited", "txt", "Text File", "txt", ExportLayout::Fields, "\r\n"},
    {"\t", "Tab-Delimited.txt", "txt", "Text File", "txt", ExportLayout::Fields, "\r\n"},
    {",", "Quicken pre 5.0", "txt", "Text File", "txt", ExportLayout::Quicken2, "\r\n"},
    {" ", "Quicken 5.0 or later", "txt", "Text File", "txt", ExportLayout::Quicken3, "\r\n"},
    {",", "MetaStock", "txt", "Text File", "txt", ExportLayout::MetaStock, "\r\n"},
    {"        ", "Quote Link", "txt", "Text File", "txt", ExportLayout::QuoteLink, "\r\n"},
    {",", "Prodigy Quotetrack", "txt", "Text File", "txt", ExportLayout::Prodigy, "\r\n"},
    {",", "Excel", "txt", "Excel File", "csv", ExportLayout::Fields, "\r"},
    {"", nullptr, nullptr, nullptr, nullptr, ExportLayout::None, ""},
    {"", nullptr, nullptr, nullptr, nullptr, ExportLayout::None, ""},
    {"", nullptr, nullptr, nullptr, nullptr, ExportLayout::None, ""},
    {"", nullptr, nullptr, nullptr, nullptr, ExportLayout::None, ""},
    {"", nullptr, nullptr, nullptr, nullptr, ExportLayout::None, ""},
    {"", nullptr, nullptr, nullptr, nullptr, ExportLayout::None, ""},
    {"\t", nullptr, nullptr, nullptr, nullptr, ExportLayout::Fields, "\r\n"},
    {"\r\n", "Stocks.XML", "xml", "XML File", "xml", ExportLayout::Xml, "\r\n"},
};

QString StockRecord::*const kFieldList[] = {
    &StockRecord::Symbol, &StockRecord::Name, &StockRecord::DChange, &StockRecord::PChange, &StockRecord::Volume,
    &StockRecord::TodayHigh, &StockRecord::TodayLow, &StockRecord::Bid, &StockRecord::Ask, &StockRecord::LTS,
    &StockRecord::Opens, &StockRecord::PreClose, &StockRecord::High52, &StockRecord::Low52, &StockRecord::EPS,
    &StockRecord::PE, &StockRecord::DPS, &StockRecord::Exchange, &StockRecord::Industry, &StockRecord::LastUpdate};

const char *const kXmlTags[] = {"Symbol", "Name", "DChange", "PChange", "Volume", "TodayHigh", "TodayLow",
                                "Bid", "Ask", "LTS", "Opens", "PreClose", "High52", "Low52", "EPS",
                                "pe", "DPS", "Exchange", "industry", "LastUpdate"};

// A comma-separated field that holds the separator, a quote or a line end is quoted, so
// readers keep the columns.
QString CsvField(const QString &field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\r'))
        && !field.contains(QLatin1Char('\n')))
        return field;
    QString quoted = field;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A signed number as the quote fields write one: "-2.50", "+0.92%", "-1,200", "+1/8".
bool IsSignedNumber(const QString &field)
{
    static const QRegularExpression number(QStringLiteral(
        "^[+-] ?(?:[0-9][0-9,]*(?:\\.[0-9]+)?(?: [0-9]+/[0-9]+)?|\\.[0-9]+|[0-9]+/[0-9]+)%?$"));
    return number.match(field).hasMatch();
}

// A spreadsheet takes a field that begins with = + - or @ for a formula; a leading
// apostrophe keeps it text. Symbol, name, exchange, industry and date are always text; the
// other fields only when they are no number.
QString SpreadsheetText(const QString &field, bool textColumn)
{
    if (field.isEmpty())
        return field;
    const QChar first = field.front();
    if (first != u'=' && first != u'+' && first != u'-' && first != u'@')
        return field;
    if (!textColumn && IsSignedNumber(field))
        return field;
    return QLatin1Char('\'') + field;
}

bool IsTextColumn(int index)
{
    return index == 0 || index == 1 || index >= 17;
}

// A tab-separated field cannot hold the separator or a row end: they become blanks.
QString TabField(QString field)
{
    for (QChar &c : field)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return field;
}

// Markup escaped, every character outside ASCII as a numeric reference (the file is
// windows-1252 bytes without a declaration), control characters but TAB, CR, LF left out.
QString XmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t cp : text.toUcs4()) {
        if (cp == '&')
            out += QLatin1String("&amp;");
        else if (cp == '<')
            out += QLatin1String("&lt;");
        else if (cp == '>')
            out += QLatin1String("&gt;");
        else if (cp < 0x20 && cp != '\t' && cp != '\r' && cp != '\n')
            continue;
        else if (cp >= 0x80 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF) && cp != 0xFFFE && cp != 0xFFFF)
            out += QStringLiteral("&#%1;").arg(quint32(cp));
        else if (cp < 0x80)
            out += QChar(char16_t(cp));
    }
    return out;
}

// Volume in hundreds: empty when it rounds to zero or is no number.
QString Hundreds(const QString &volume)
{
    if (!IsNumeric(volume))
        return {};
    return Format(CDbl(volume) / 100.0, QStringLiteral("#"));
}

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString Row(const ExportStyle &s, const StockRecord &r, const QDate &today)
{
    const QString sep = QLatin1String(s.separator);
    const bool csv = s.layout == ExportLayout::Fields && sep == QLatin1String(",");
    QStringList f;
    switch (s.layout) {
    case ExportLayout::Fields:
        for (int i = 0; i < 20; ++i) {
            // Every full field list ends up in a spreadsheet, the clipboard's by a paste.
            const QString field = SpreadsheetText(r.*kFieldList[i], IsTextColumn(i));
            f << (csv ? CsvField(field) : TabField(field));
        }
        break;
    case ExportLayout::Quicken2:
        f << Quoted(r.Symbol) << Quoted(FormatP(r.LastSale, true)) << Quoted(QuoteDate(r.LastUpdate, today));
        break;
    case ExportLayout::Quicken3:
        f << r.Symbol << Hundreds(r.Volume) << FormatP(r.TodayHigh, true) << FormatP(r.TodayLow, true)
          << FormatP(r.LastSale, true) << FormatP(r.DChange, true) << QuoteDate(r.LastUpdate, today);
        break;
    case ExportLayout::MetaStock:
        f << r.Symbol << QStringLiteral("d") << QuoteDate(r.LastUpdate, today) << FormatP(r.Opens, true)
          << FormatP(r.TodayHigh, true) << FormatP(r.TodayLow, true) << FormatP(r.LastSale, true)
          << Hundreds(r.Volume) << QStringLiteral("0");
        break;
    case ExportLayout::QuoteLink:
        f << r.Symbol << FormatP(r.LastSale, false);
        break;
    case ExportLayout::Prodigy:
        f << Quoted(r.Symbol) << Quoted(QuoteDate(r.LastUpdate, today)) << Quoted(FormatP(r.LastSale, false));
        break;
    case ExportLayout::Xml: {
        QString out = QStringLiteral("        <Stock>") + kCrLf;
        for (int i = 0; i < 20; ++i) {
            const QString tag = QLatin1String(kXmlTags[i]);
            QString value = r.*kFieldList[i];
            if (i == 18)
                value = QLatin1Char('"') + XmlText(value.replace(QLatin1Char('&'), QLatin1String(" and "))) + QLatin1Char('"');
            else
                value = XmlText(value);
            out += QStringLiteral("                <") + tag + QLatin1Char('>') + value + QStringLiteral("</") + tag
                   + QLatin1Char('>') + kCrLf;
        }
        return out + QStringLiteral("        </Stock>") + kCrLf;
    }
    case ExportLayout::None:
        return {};
    }
    return f.join(sep) + QLatin1String(s.rowEnd);
}
} // namespace

const ExportStyle &ExportStyleOf(int style)
{
    return kStyles[style >= 0 && style < ExportStyleCount ? style : 8];
}

QString QuoteDate(const QString &lastUpdate, const QDate &today)
{
    // A quote of today carries only its time ("4:00PM"): it is dated today.
    static const QRegularExpression timeOnly(QStringLiteral("^\\s*[0-9]{1,2}:[0-9]{2}(?::[0-9]{2})?\\s*([AaPp][Mm])?\\s*$"));
    if (timeOnly.match(lastUpdate).hasMatch())
        return today.toString(QStringLiteral("MM/dd/yy"));
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QString abbreviation = lastUpdate.left(3);
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (abbreviation == QLatin1String(months[i]))
            month = i + 1;
    // The day stands in characters 5 and 6, a one-digit day with a blank before or after it
    // ("Jan  5", "Jan 5 9:30AM"); the importers read only two digits there.
    QString day = lastUpdate.mid(4, 2);
    static const QRegularExpression dayNumber(QStringLiteral("^\\s*([0-9]{1,2})\\s*$"));
    const QRegularExpressionMatch number = dayNumber.match(day);
    const int dayOfMonth = number.hasMatch() ? number.captured(1).toInt() : 0;
    if (number.hasMatch())
        day = QStringLiteral("%1").arg(dayOfMonth, 2, 10, QLatin1Char('0'));
    int year = today.year();
    // A day that month has in a leap year at least; any other is left as it stands.
    if (month > 0 && QDate::isValid(2000, month, dayOfMonth)) {
        // The latest year in which that day is not after today and exists (29 February).
        if (month > today.month() || (month == today.month() && dayOfMonth > today.day()))
            --year;
        while (!QDate::isValid(year, month, dayOfMonth))
            --year;
    }
    const QString monthText = month > 0 ? QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')) : abbreviation;
    return monthText + QLatin1Char('/') + day + QLatin1Char('/')
           + QStringLiteral("%1").arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
}

QString ExportText(int style, std::span<const StockRecord> rows, const QDate &today)
{
    const ExportStyle &s = ExportStyleOf(style);
    QString out;
    if (s.layout == ExportLayout::QuoteLink)
        out += Format(today, QStringLiteral("mm/dd/yy")) + kCrLf;
    if (s.layout == ExportLayout::Xml)
        out += QStringLiteral("<?xml version=\"1.0\"?>") + kCrLf + QStringLiteral("<!--  Made By Brixantello 5.01 - ")
               + HostUrlText(Host::MakerWeb, QStringLiteral("/")) + QStringLiteral(" -->") + kCrLf
               + QStringLiteral("    <Stocks>") + kCrLf;
    for (const StockRecord &r : rows) {
        if (r.Symbol.isEmpty() && s.layout != ExportLayout::QuoteLink)
            break;
        out += Row(s, r, today);
    }
    if (s.layout == ExportLayout::Xml)
        out += QStringLiteral("</Stocks>");
    return out;
}

std::span<const StockRecord> CurrentSetRows()
{
    const int count = std::clamp(StockCount, 0, StockRows);
    return {Stocks.data(), size_t(count)};
}

void ExportQuotes(int style)
{
    const ExportStyle &s = ExportStyleOf(style);
    const bool hourglass = style == XmlStyle && Host();
    if (hourglass)
        Host()->SetMousePointer(11);
    const QString text = ExportText(style, CurrentSetRows(), QDate::currentDate());
    if (style == ClipboardStyle) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
        return;
    }
    clsSaveDialog dialog;
    if (s.defaultName) {
        dialog.setDefaultFileName(QLatin1String(s.defaultName));
        dialog.setDefaultExtension(QLatin1String(s.extension));
        dialog.AddFilter(QLatin1String(s.filterName), QLatin1String(s.filterExtension));
    }
    dialog.ShowSave();
    if (!dialog.FileName().isEmpty()) {
        DoEvents();
        // Written whole beside the old file and swapped in: a failed write leaves it.
        if (!WriteAnsiFileAtomic(dialog.PathFile(), text + kCrLf))
            LogError(QStringLiteral("The export could not be written: ") + dialog.PathFile(), 75,
                     QStringLiteral("Brixantello"), QStringLiteral("Export"));
        DoEvents();
    }
    if (hourglass && Host())
        Host()->SetMousePointer(0);
}
