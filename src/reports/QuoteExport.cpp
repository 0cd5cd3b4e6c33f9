#include "reports/QuoteExport.h"

#include "core/FileNotSaved.h"
#include "core/MainHost.h"
#include "core/TextHelpers.h"
#include "core/ui/clsSaveDialog.h"
#include "platform/events/DoEvents.h"
#include "platform/files/AnsiText.h"
#include "platform/Hosts.h"
#include "platform/runtime/Format.h"
#include "reports/SpreadsheetField.h"

#include <QClipboard>
#include <QFileInfo>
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

// Symbol, name, exchange, industry and date are always text; the other fields only when
// they are no number.
bool IsTextColumn(int index)
{
    return index == 0 || index == 1 || index >= 17;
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
    const QString hundreds = Format(CDbl(volume) / 100.0, QStringLiteral("#"));
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    return whole.match(hundreds).hasMatch() ? hundreds : QString();
}

// A price as the importers read one: FormatP's text when that is a plain number, its
// thousands separators dropped (they would split a comma-separated row); "0", as FormatP
// gives for a text that ends in no digit, for anything else a page may carry there
// ("=1+2", "1 2", "12.3.4").
QString Price(const QString &text, bool fourDecimals)
{
    QString price = FormatP(text, fourDecimals).trimmed();
    static const QRegularExpression grouped(QStringLiteral("^[+-]?[0-9]{1,3}(?:,[0-9]{3})+(?:\\.[0-9]+)?$"));
    if (grouped.match(price).hasMatch())
        price.remove(QLatin1Char(','));
    static const QRegularExpression number(QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]+)?|\\.[0-9]+)$"));
    return number.match(price).hasMatch() ? price : QStringLiteral("0");
}

QString Row(const ExportStyle &s, const StockRecord &r, const QDate &today)
{
    const QString sep = QLatin1String(s.separator);
    const QChar separator = sep.isEmpty() ? QChar() : sep.front();
    // The comma file keeps a line end inside its quotes as the standard has it; the tab
    // text is pasted and the importers read line by line, so there a line end is a blank.
    const bool fieldList = s.layout == ExportLayout::Fields;
    const FieldRules rules{separator, fieldList && separator == u',',
                           s.layout == ExportLayout::Quicken2 || s.layout == ExportLayout::Prodigy,
                           separator != u'\t'};
    QStringList f;
    // The importers' rows: the symbol as the page gave it, the rest numbers and a date.
    const auto fields = [&](const QString &symbol, const QStringList &values) {
        f << GuardedField(symbol, true, rules);
        for (const QString &value : values)
            f << GuardedField(value, false, rules);
    };
    switch (s.layout) {
    case ExportLayout::Fields:
        // Every full field list ends up in a spreadsheet, the clipboard's by a paste.
        for (int i = 0; i < 20; ++i)
            f << GuardedField(r.*kFieldList[i], IsTextColumn(i), rules);
        break;
    case ExportLayout::Quicken2:
        fields(r.Symbol, {Price(r.LastSale, true), QuoteDate(r.LastUpdate, today)});
        break;
    case ExportLayout::Quicken3:
        fields(r.Symbol, {Hundreds(r.Volume), Price(r.TodayHigh, true), Price(r.TodayLow, true),
                          Price(r.LastSale, true), Price(r.DChange, true), QuoteDate(r.LastUpdate, today)});
        break;
    case ExportLayout::MetaStock:
        fields(r.Symbol, {QStringLiteral("d"), QuoteDate(r.LastUpdate, today), Price(r.Opens, true),
                          Price(r.TodayHigh, true), Price(r.TodayLow, true), Price(r.LastSale, true),
                          Hundreds(r.Volume), QStringLiteral("0")});
        break;
    case ExportLayout::QuoteLink:
        fields(r.Symbol, {Price(r.LastSale, false)});
        break;
    case ExportLayout::Prodigy:
        fields(r.Symbol, {QuoteDate(r.LastUpdate, today), Price(r.LastSale, false)});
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
    const QString written = QStringLiteral("MM/dd/yy");
    // "Feb 14 4:01PM", "Jan  5", "Feb 5, 2003": the month as an English abbreviation, the
    // day after one or two blanks, a year of four digits only when the page gives one.
    static const QRegularExpression monthDay(QStringLiteral(
        "^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) {1,2}([0-9]{1,2})(?:,? +([0-9]{4}))?(?=$|[\\s,])"));
    if (const QRegularExpressionMatch m = monthDay.match(lastUpdate); m.hasMatch()) {
        static const QStringList months = {
            QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
            QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
            QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
        const int month = int(months.indexOf(m.captured(1))) + 1;
        const int day = m.captured(2).toInt();
        if (m.hasCaptured(3)) {
            const QDate given(m.captured(3).toInt(), month, day);
            return given.isValid() ? given.toString(written) : today.toString(written);
        }
        // A day that month has in a leap year at least, dated in the latest year in which
        // it is not after today and exists (29 February).
        if (QDate::isValid(2000, month, day)) {
            int year = today.year();
            if (month > today.month() || (month == today.month() && day > today.day()))
                --year;
            while (!QDate::isValid(year, month, day))
                --year;
            return QDate(year, month, day).toString(written);
        }
        return today.toString(written);
    }
    // "12/14/26 4:00PM": month, day and year in figures, as the quote pages write them.
    static const QRegularExpression figures(
        QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4}|[0-9]{2})(?=$|[\\s,])"));
    if (const QRegularExpressionMatch m = figures.match(lastUpdate); m.hasMatch()) {
        const int year = m.captured(3).toInt();
        const QDate given(m.captured(3).size() == 2 ? 2000 + year : year, m.captured(1).toInt(), m.captured(2).toInt());
        if (given.isValid())
            return given.toString(written);
    }
    // Anything else names no date the importers can take: a quote of today carries only its
    // time ("4:00PM"), and a text that names no date is dated that way too, since a row
    // must carry a date its reader takes.
    return today.toString(written);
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
        FileWriteError error = FileWriteError::None;
        if (!WriteAnsiFileAtomic(dialog.PathFile(), text + kCrLf, &error)) {
            LogFileNotSaved(error, dialog.PathFile(), QStringLiteral("Brixantello"), QStringLiteral("Export"));
            // A refused replacement leaves the file as it was: there now means there before.
            SayFileNotSaved(dialog.PathFile(),
                            QFileInfo(dialog.PathFile()).isFile()
                                ? QStringLiteral("Nothing was exported; a file of that name keeps what it held.")
                                : QStringLiteral("Nothing was exported."),
                            error);
        }
        DoEvents();
    }
    if (hourglass && Host())
        Host()->SetMousePointer(0);
}
