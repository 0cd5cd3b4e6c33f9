// The news-ticker feeds of the main window and the click on a ticker item.
#include "mainwindow/frmMain.h"

#include "core/SharedState.h"
#include "mainwindow/Settings.h"
#include "platform/Hosts.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "platform/controls/NewsTicker.h"
#include "stocks/Stock.h"

#include <QAction>
#include <QApplication>
#include <QUrl>

void frmMain::SetTickerText(const QString &text)
{
    m_ticker->setCaption(text);
}

QString frmMain::TickerCaption() const
{
    return m_ticker->Caption();
}

void frmMain::mnuTicker_Click(int item)
{
    if (item < 0 || item > 12)
        return;
    if (item < 8) {
        for (QAction *a : m_mnuTicker)
            a->setChecked(false);
        m_mnuTicker[item]->setChecked(true);
    }
    switch (item) {
    case 0:
        TryStep([] { GetStockLine(CurrentSymbol); });
        Ticker_Sel_Headlines(FoundIndex);
        break;
    case 1:
        TryStep([] { GetStockLine(CurrentSymbol); });
        Ticker_Sel_Prices(FoundIndex);
        break;
    case 3:
    case 6:
        MsgBox(this, QStringLiteral("This option will be available in the next coming version, stay tune!"),
               vbInformation | vbOKOnly, QStringLiteral(" Coming Soon.."));
        m_mnuTicker[0]->setChecked(true);
        break;
    case 4:
        Ticker_All_Prices();
        break;
    case 8:
        Speak(0);
        break;
    case 9:
        Speak(1);
        break;
    case 11:
        Speak(2);
        break;
    case 12:
        Speak(3);
        break;
    default:
        break;
    }
}

void frmMain::Ticker_Sel_Headlines(int row)
{
    QString title;
    if (row >= 0 && row < StockRows)
        title = Stocks[row].Name;
    if (title.size() < 2)
        title = CurrentSymbol;
    bool missing = false;
    const HeadlineList headlines = ReadHeadlines(CurrentSymbol, &missing);
    m_newsLinks = TickerLinks(headlines);
    m_linksSymbol = CurrentSymbol;
    m_linksShown = true;
    SetTickerText(SelHeadlinesText(title, headlines));
}

void frmMain::Ticker_Sel_Prices(int row)
{
    if (row < 0 || row >= StockRows)
        return;
    m_linksShown = false;
    SetTickerText(SelPricesText(row));
}

void frmMain::Ticker_All_Prices()
{
    m_linksShown = false;
    SetTickerText(AllPricesText());
}

QString frmMain::TickerPageUrl() const
{
    // Headlines come from the stock's quote page, so relative links resolve against it.
    return HostUrlText(HostRole::PortalQuote,
                       QStringLiteral("/q?s=") + QString::fromLatin1(QUrl::toPercentEncoding(m_linksSymbol)));
}

void frmMain::NewsTicker_Click(int item)
{
    const int position = item - 1; // headline k is item k + 1; the title item has no link
    if (!m_linksShown || position < 1 || position > m_newsLinks.size()) {
        SetPanelText(6, QStringLiteral("Click on news subjects to review the full story."));
        return;
    }
    const QString target = SafeLinkTarget(m_newsLinks[position - 1], TickerPageUrl());
    if (target.isEmpty()) {
        SetPanelText(6, QStringLiteral("Wrong web address, Try updating ugain and click for full story.."));
        return;
    }
    // The open returns at once and says a failure later, from the event loop; nothing yields
    // after it, and no hourglass is put up for a call that never shows one.
    ShellOpenWebLink(target);
}

void frmMain::RefreshTicker()
{
    // The feed chosen in the ticker menu, filled from the set now shown. With no stock current
    // the per-stock feeds have nothing to show, so the set's prices run instead.
    int item = 0;
    for (int i = 0; i < 8; ++i)
        if (m_mnuTicker[i] && m_mnuTicker[i]->isChecked())
            item = i;
    if (item == 4 || CurrentSymbol.isEmpty()) {
        Ticker_All_Prices();
        return;
    }
    mnuTicker_Click(item == 1 ? 1 : 0);
}
