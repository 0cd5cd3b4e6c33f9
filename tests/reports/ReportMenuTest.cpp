// The report menus: captions, enabling per sheet kind in both menus, what each item runs,
// and the pop-up's enabling when it is about to show.
#include "ReportsTestSupport.h"

#include "core/SharedState.h"
#include "core/ui/clsSaveDialog.h"
#include "reports/ReportMenu.h"
#include "reports/ReportMenuPopup.h"
#include "reports/Reports.h"

#include <QAction>
#include <QMenu>

namespace {

class ReportMenu : public ReportsTest
{
};

// Turns the flag list into the indexes of the enabled items, so each case can list just the items
// that are on.
QList<int> EnabledItems(ReportMenuKind menu, const QString &view)
{
    QList<int> on;
    const QList<bool> enabled = ReportMenuEnabled(menu, view);
    for (qsizetype i = 0; i < enabled.size(); ++i)
        if (enabled[i])
            on.append(int(i));
    return on;
}

TEST_F(ReportMenu, CaptionsOfBothMenus)
{
    QStringList main, zoom;
    for (const ReportMenuItem &item : ReportMenuItems(ReportMenuKind::Main))
        main << item.caption;
    for (const ReportMenuItem &item : ReportMenuItems(ReportMenuKind::Zoom))
        zoom << item.caption;
    // The two caption lists are compared exactly as given, spacing and spelling included. The main
    // menu has 17 items and the zoom menu 16, the zoom menu having no XML.
    EXPECT_EQ(main, (QStringList{"HTML", "Tab Delimited Text", "Comma Delimited Text", "Quicken Pre 5.0",
                                 "Quicken  5.0 Or Later", "MetaStock", "Quote Link", "Prodigy Quotetrack", "Excel",
                                 "Microsoft Money", "Access ", "Word", "Oracle", "SQL Server", "Microsoft Mail",
                                 "Clipboard", "XML"}));
    EXPECT_EQ(zoom, (QStringList{"HTML", "Tab Delimited Text", "Comma Delimited Text", "Quicken Pre 5.0",
                                 "Quicken 5.0 or Later", "Meta Stock", "Quote Link", "Prodigy Quotertrack", "Excel",
                                 "Microsoft Money", "Access", "Word", "Oracle", "SQL Server", "Microsoft Mail",
                                 "Clipboard"}));
}

TEST_F(ReportMenu, EnablingPerSheetKind)
{
    const QList<int> none, htmlOnly{0};
    // For "Current", items 0 to 8 are on, along with Clipboard (15) and, only in the main menu,
    // XML (16).
    const QList<int> mainCurrent{0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 16}, zoomCurrent{0, 1, 2, 3, 4, 5, 6, 7, 8, 15};
    struct Case
    {
        const char *view;
        QList<int> main, zoom;
    } cases[] = {
        {"Current", mainCurrent, zoomCurrent},
        {"ABS", htmlOnly, htmlOnly}, {"AIS", htmlOnly, htmlOnly}, {"IT", htmlOnly, htmlOnly},
        {"EC", htmlOnly, htmlOnly}, {"ER", htmlOnly, htmlOnly}, {"EH", htmlOnly, htmlOnly},
        {"EG", htmlOnly, htmlOnly}, {"Call", htmlOnly, htmlOnly}, {"Put", htmlOnly, htmlOnly},
        {"QR", htmlOnly, none},
        {"WINLOS", none, none}, {"Split", none, none}, {"Profile", none, none}, {"Port", none, none},
        {"current", none, none}, {"", none, none},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EnabledItems(ReportMenuKind::Main, QLatin1String(c.view)), c.main) << c.view;
        EXPECT_EQ(EnabledItems(ReportMenuKind::Zoom, QLatin1String(c.view)), c.zoom) << c.view;
    }
}

TEST_F(ReportMenu, EachDelimitedCaptionWritesWhatItNames)
{
    FillTwoStocks();
    // Items 1 and 2 each ask for a file once, under their own default name.
    for (const int item : {1, 2}) {
        const QString target = Home() + QStringLiteral("/item%1.txt").arg(item);
        SaveDialogScript dialog;
        dialog.QueueAnswer(target);
        RunReportMenuItem(ReportMenuKind::Main, item, QStringLiteral("Current"), {});
        ASSERT_EQ(dialog.Calls().size(), 1);
        const QByteArray text = FileBytes(target);
        // Item 1 writes 38 tabs for the two rows FillTwoStocks leaves. Item 2 writes none and
        // quotes the name, because "AT&T, Inc." holds a comma.
        EXPECT_EQ(text.count('\t'), item == 1 ? 38 : 0) << item;
        EXPECT_TRUE(text.startsWith(item == 1 ? "T\tAT&T, Inc.\t" : "T,\"AT&T, Inc.\",")) << item;
        EXPECT_EQ(dialog.Calls()[0].defaultName,
                  item == 1 ? QStringLiteral("Tab-Delimited.txt") : QStringLiteral("Comma-Delimited"));
    }
}

TEST_F(ReportMenu, HtmlItemWritesTheReportOfTheSheetOnShow)
{
    SelectStock(QStringLiteral("T"), QStringLiteral("AT&T"));
    // "Current" with a stock selected writes only the prices page.
    RunReportMenuItem(ReportMenuKind::Main, 0, QStringLiteral("Current"), QStringLiteral("T"));
    EXPECT_EQ(m_shell->Opened(), QStringList{CurrentPricesPagePath()});
    // A per-stock kind needs a stock; QR has no report in the Zoom menu.
    RunReportMenuItem(ReportMenuKind::Main, 0, QStringLiteral("EG"), {});
    RunReportMenuItem(ReportMenuKind::Zoom, 0, QStringLiteral("QR"), QStringLiteral("T"));
    RunReportMenuItem(ReportMenuKind::Main, 0, QStringLiteral("Split"), QStringLiteral("T"));
    EXPECT_EQ(m_shell->Opened().size(), 1);
    RunReportMenuItem(ReportMenuKind::Main, 0, QStringLiteral("QR"), QStringLiteral("T"));
    RunReportMenuItem(ReportMenuKind::Zoom, 0, QStringLiteral("EG"), QStringLiteral("T"));
    // QR from the main menu and EG from the zoom menu each open their own page, in the order they
    // were run.
    EXPECT_EQ(m_shell->Opened().mid(1), (QStringList{ReportPagePath(QStringLiteral("QR"), QStringLiteral("T")),
                                                     ReportPagePath(QStringLiteral("EG"), QStringLiteral("T"))}));
}

TEST_F(ReportMenu, PopupSetsItsItemsWhenAboutToShow)
{
    QWidget owner;
    // The menu's enabling is read from CurrentView when aboutToShow fires, so the test emits that
    // signal itself after each change of view.
    QMenu *menu = MainReportsMenu(&owner);
    EXPECT_EQ(menu->objectName(), QStringLiteral("mnuReports"));
    EXPECT_EQ(menu->title(), QStringLiteral("Reports"));
    const QList<QAction *> actions = menu->actions();
    ASSERT_EQ(actions.size(), 17);
    for (const char *view : {"Current", "EG", "WINLOS"}) {
        CurrentView = QLatin1String(view);
        emit menu->aboutToShow();
        const QList<bool> expected = ReportMenuEnabled(ReportMenuKind::Main, CurrentView);
        // Every one of the 17 actions must match ReportMenuEnabled for the main menu and the view
        // shown.
        for (int i = 0; i < 17; ++i)
            EXPECT_EQ(actions[i]->isEnabled(), expected[i]) << view << " item " << i;
    }
    // A click runs the item: HTML with "Current" on show writes the prices page.
    CurrentView = QStringLiteral("Current");
    emit menu->aboutToShow();
    // The action is found by its object name; triggering it runs item 0 against the view that was
    // set when the menu was shown.
    menu->findChild<QAction *>(QStringLiteral("mnuReport(0)"))->trigger();
    EXPECT_EQ(m_shell->Opened(), QStringList{CurrentPricesPagePath()});
}

} // namespace
