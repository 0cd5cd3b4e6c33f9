// Page assembly of the summary: head, profile, recommendation bar, latest prices, the
// table sections in page order and the footer, written whole and then opened.
#include "reports/Summery.h"

#include "core/SharedState.h"
#include "platform/events/DoEvents.h"
#include "platform/files/AppPath.h"
#include "platform/MousePointers.h"
#include "platform/Shell.h"
#include "platform/SymbolPath.h"
#include "reports/HtmlText.h"
#include "reports/ReportFile.h"
#include "reports/SummaryPictures.h"
#include "stocks/Stock.h"

#include <QLocale>
#include <cmath>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Full width, no border, spacing 2, padding 0.
QString PageTable()
{
    return Summery::Table(QStringLiteral("100%"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("0"));
}

// A fifth-width label of the recommendation scale; align and word go in unescaped.
QString ScaleCell(const char* align, const char* word)
{
    return QStringLiteral("<td width=\"20%\" align=\"") + QLatin1String(align)
        + QStringLiteral("\"><small><strong><font face=\"Times New Roman\" color=\"#808080\"><em>")
        + QLatin1String(word) + QStringLiteral("</em></font></strong></small></td>") + CrLf;
}

} // namespace

QString SummaryPagePath()
{
    const auto path = SymbolFilePath(AppFile(QStringLiteral("Cache/Reports/Summary")), CurrentSymbol,
                                     QStringLiteral(".htm"));
    // An empty path when SymbolFilePath gives none; GanarateHTML then writes nothing.
    return path ? *path : QString();
}

QString Summery::Table(const QString& width, const QString& border, const QString& cellspacing,
                       const QString& cellpadding)
{
    // Attribute values are written without quotes.
    return QStringLiteral("<TABLE WIDTH=") + width + QStringLiteral(" BORDER=") + border
        + QStringLiteral(" CELLSPACING=") + cellspacing + QStringLiteral(" CELLPADDING=") + cellpadding
        + QStringLiteral(">");
}

// The headline and body go in as given, so each section must already be markup.
QString Summery::Table1(const QString& headline, const QString& body)
{
    return QStringLiteral("<P><CENTER><B><FONT SIZE=\"+1\" FACE=\"Times New Roman\" color=\"#009999\"><U>")
        + headline + QStringLiteral("</U></FONT></B> <CENTER>") + PageTable() + CrLf + body + CrLf
        + QStringLiteral("</TABLE></CENTER></P><BR>");
}

QString Summery::RowPrice(const QString& caption1, const QString& value1, const QString& caption2,
                          const QString& value2)
{
    // Captions are markup and go in raw; only the values are escaped. An empty caption and value
    // give a blank pair of cells.
    return QStringLiteral("<TR><TD WIDTH=\"25%\" nowrap><b><FONT COLOR=\"#000080\" face=\"Arial\" size=\"2\">&nbsp;")
        + caption1
        + QStringLiteral("</FONT></b></TD><TD WIDTH=\"25%\" nowrap><Font face=\"Arial\" size=\"2\">&nbsp;")
        + HtmlEscape(value1)
        + QStringLiteral("</Font></TD><TD WIDTH=\"25%\"><b><Font color=\"#000080\" face=\"Arial\" size=\"2\">&nbsp;")
        + caption2
        + QStringLiteral("</Font><b></td><td WIDTH=\"25%\"><Font face=\"Arial\" size=\"2\">&nbsp;")
        + HtmlEscape(value2) + QStringLiteral("</Font></td></TR>") + CrLf;
}

QString Summery::TablePrice()
{
    // A symbol not in the set shows empty values rather than the last stock looked up.
    static const StockRecord none;
    // The || stops at the first true test, so FoundIndex is not consulted when GetStockLine
    // returns empty.
    const StockRecord& s = GetStockLine(CurrentSymbol).isEmpty() || FoundIndex < 0 || FoundIndex >= StockRows
        ? none
        : Stocks[static_cast<size_t>(FoundIndex)];
    const QString empty;
    QString text = QStringLiteral("<P><CENTER>") + PageTable()
        + QStringLiteral("<TR><TD COLSPAN=\"2\" align=\"CENTER\"><B><FONT SIZE=\"+1\" FACE=\"Times New Roman\" color=\"#009999\"><U>Latest Prices</U></FONT></B></TD></TR>")
        + QStringLiteral("<TR><TD COLSPAN=\"2\"><P><CENTER><TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\">");
    text += RowPrice(QStringLiteral("Symbol:"), s.Symbol, empty, empty);
    text += RowPrice(QStringLiteral("Last Update:"), s.LastUpdate, QStringLiteral("Open:"), s.Opens);
    text += RowPrice(QStringLiteral("Last Sale:"), s.LastSale, QStringLiteral("Previous Close:"), s.PreClose);
    text += RowPrice(QStringLiteral("Change:"), s.DChange, QStringLiteral("% Change :"), s.PChange);
    text += RowPrice(QStringLiteral("Today High:"), s.TodayHigh, QStringLiteral("Today Low:"), s.TodayLow);
    text += RowPrice(QStringLiteral("Volume:"), s.Volume, QStringLiteral("EPS:"), s.EPS);
    text += RowPrice(QStringLiteral("Ask:"), s.Ask, QStringLiteral("Bid:"), s.Bid);
    text += RowPrice(QStringLiteral("52 Week High:"), s.High52, QStringLiteral("52 Week Low:"), s.Low52);
    text += RowPrice(QStringLiteral("Last Trade Size:"), s.LTS, QStringLiteral("Dividend Per Share:"), s.DPS);
    text += RowPrice(QStringLiteral("Industry:"), s.Industry, QStringLiteral("Exchange:"), s.Exchange);
    text += RowPrice(QStringLiteral("P/E Ratio:"), s.PE, empty, empty);
    // Closes the inner price table, then the outer cell, row and table.
    return text + QStringLiteral("</TABLE></CENTER></TD></TR></TABLE></CENTER></P><BR>");
}

QString Summery::S_Rec()
{
    // Half-way averages go to the even neighbour.
    const double a = std::nearbyint(double(GetRecommendation(CurrentSymbol)));
    // A damaged record may hold anything; only a number in reach gives widths at all.
    if (a == 0 || !std::isfinite(a) || std::fabs(a) > 1000)
        return QString();
    // The marker's place: far right for a strong buy (1), far left for a sell (5).
    const int b = int(std::lround(((5 - a) * 93.5 + a * 2.5) / 4));
    QString text = QStringLiteral("<P><CENTER><B><FONT SIZE=\"+1\" FACE=\"Times New Roman\" color=\"#009999\"><U>Analyst's Recommendation</U></FONT></B> ")
        + CrLf + QStringLiteral("<table border=\"0\" width=\"100%\"><tr>") + CrLf;
    text += ScaleCell("LEFT", "Sell");
    text += ScaleCell("LEFT", "Underpreform");
    text += ScaleCell("center", "Hold");
    text += ScaleCell("center", "Buy");
    text += ScaleCell("RIGHT", "Strong Buy");
    text += QStringLiteral("</tr></table>") + PageTable() + CrLf;
    // The left bar is b + 10 wide and the right one 100 - b, around a 1% marker: a = 1 gives 104%
    // and 6%, a = 5 gives 13% and 97%. The "../../../" paths climb from Cache/Reports/Summary to
    // the program folder, where EnsureSummaryPictures writes the pictures.
    text += QStringLiteral("<TR><TD WIDTH=\"%1%\" BGCOLOR=\"#0000FF\" BACKGROUND=\"../../../bar.jpg\">&nbsp;</TD>"
                           "<TD WIDTH=\"1%\" BGCOLOR=\"#FF0000\" VALIGN=\"middle\" ALIGN=\"CENTER\" BACKGROUND=\"../../../gmb.jpg\">&nbsp;</TD>"
                           "<TD WIDTH=\"%2%\" BGCOLOR=\"#0000FF\" BACKGROUND=\"../../../bar.jpg\">&nbsp;</TD></TR>")
                .arg(b + 10)
                .arg(100 - b);
    return text + QStringLiteral("</TABLE></CENTER></P><BR>");
}

QString Summery::PageText(const SummaryFlags& f)
{
    // Positions count from 1, and only state 1 shows a part; a greyed box (2) leaves it out.
    const auto on = [&](int position) { return f[size_t(position - 1)] == 1; };
    const QString name = HtmlEscape(CurrentStockName());
    // The update date is in the user's locale short format.
    const QString date = QLocale().toString(Summary::Today(), QLocale::ShortFormat);

    QString page = QStringLiteral("<HTML><HEAD><TITLE>") + name
        + QStringLiteral(" Summary</TITLE></HEAD><BODY BGCOLOR=\"#ffffff\">") + CrLf
        + QStringLiteral("<P><CENTER><B><U><FONT SIZE=\"+3\" FACE=\"Times New Roman\">") + name
        + QStringLiteral("</FONT></U></B></CENTER></P><P><CENTER><FONT SIZE=\"+1\" FACE=\"Times New Roman\"><B>Summary</B></FONT></CENTER></P><P ALIGN=RIGHT>")
        + CrLf
        + QStringLiteral("<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\"><TR><TD WIDTH=\"50%\">&nbsp;<I><FONT SIZE=\"-1\">Last Update:</FONT></I></TD><TD WIDTH=\"50%\">&nbsp;")
        + HtmlEscape(date) + QStringLiteral("</TD></TR></TABLE></P>");

    // The profile text goes in unescaped; the chart cell beside it is left empty.
    if (on(1)) {
        page += CrLf + QStringLiteral("<P><CENTER>") + PageTable()
            + QStringLiteral("<TR><TD WIDTH=\"70%\"><B><FONT SIZE=\"+1\" FACE=\"Times New Roman\" color=\"#009999\"><U>Profile:</U></FONT></B></TD><TD WIDTH=\"30%\"><B><FONT SIZE=\"+1\" FACE=\"Times New Roman\" color=\"#009999\"><U>Chart:</U></FONT></B>&nbsp;</TD></TR>")
            + CrLf
            + QStringLiteral("<TR><TD WIDTH=\"70%\" BGCOLOR=\"#fffddd\"><FONT SIZE=-1 Face=\"Times New Roman\">&nbsp;")
            + S_Profile() + QStringLiteral("</FONT></TD>") + CrLf
            + QStringLiteral("<TD WIDTH=\"30%\" ALIGN=\"CENTER\" BGCOLOR=\"#fffddd\">&nbsp;</TD></TR></TABLE></CENTER></P>");
    }
    if (on(2))
        page += CrLf + S_Rec();
    if (on(3))
        page += CrLf + TablePrice();

    // Page order, which is not the flag order.
    struct Part
    {
        int flag;
        const char* headline;
        QString (Summery::*section)();
    };
    // Each entry ties a flag position to its headline and section builder; the array's order is
    // the page's order.
    static const Part parts[] = {
        {4, "Annual Balance Sheet", &Summery::S_ABS},
        {5, "Annual Income Statement", &Summery::S_AIS},
        {6, "Earning Growth", &Summery::S_EG},
        {7, "Earning History", &Summery::S_EH},
        {8, "Earning Estimates", &Summery::S_EE},
        {9, "Consensus EPS Trade", &Summery::S_EC},
        {11, "Split History", &Summery::S_Split},
        {12, "Upgrades History", &Summery::S_UPH},
        {13, "Downgrades History", &Summery::S_DNH},
        {14, "Momentum Rating", &Summery::S_NMR},
        {15, "Broker Reports", &Summery::S_BRP},
        {10, "Insider Trader", &Summery::S_IT},
        {18, "Quarterly Reports", &Summery::S_QR},
        {16, "Calls", &Summery::S_Calls},
        {17, "Puts", &Summery::S_Puts},
    };
    for (const Part& part : parts) {
        if (on(part.flag))
            page += CrLf + Table1(QString::fromLatin1(part.headline), (this->*part.section)());
    }

    page += CrLf
        + QStringLiteral("<P><CENTER><HR><I><FONT SIZE=\"-1\">Made By:</FONT></I> <B><FONT COLOR=\"#009999\">")
        + QStringLiteral("Brixantello, stock information for the individual investor, by Telvor")
        + QStringLiteral("</FONT></B></CENTER></BODY></HTML>");
    return page;
}

void Summery::GanarateHTML(const SummaryFlags& flags)
{
    // The wait pointer stays on until the page is written and opened.
    WaitPointer pointer;
    const QString path = SummaryPagePath();
    if (path.isEmpty())
        return;
    // The page text is built in full before anything is written.
    const QString page = PageText(flags);
    // The pictures are written before the page is opened, so its bar can find them.
    EnsureSummaryPictures();
    // Written whole: a page that cannot be written leaves the previous one, unopened.
    if (!WriteReportPage(path, page))
        return;
    // Lets pending events run before the page is handed to the shell.
    DoEvents();
    ShellOpenOrSay(path);
}
