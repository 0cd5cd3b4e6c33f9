// The stock properties window: its picture, alert boxes, saved alerts and roll-up.
#include "InsideTheRollUp.h"
#include "StocksTestSupport.h"
#include "UserInput.h"
#include "WaitFor.h"

#include "core/FileNotSaved.h"
#include "core/SharedState.h"
#include "platform/MsgBox.h"
#include "platform/controls/Twips.h"
#include "stocks/DamagedFile.h"
#include "stocks/Stock.h"
#include "stocks/ui/Properties.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <functional>

// Each test starts from a set file holding IBM in row 0 and T2 in row 1. The file is written and
// read back, so the in-memory table, its count and the disk agree. Shared state is reset on both
// sides so flags set by one test do not reach the next.
class PropertiesWindowTest : public StocksTest
{
protected:
    void SetUp() override
    {
        StocksTest::SetUp();
        ResetSharedState();
        Stocks[0] = QuotedStock(QStringLiteral("IBM"));
        Stocks[1] = QuotedStock(QStringLiteral("T2"));
        SaveStocks();
        ReadStocks();
    }
    void TearDown() override
    {
        ResetSharedState();
        StocksTest::TearDown();
    }
    // Decodes the set file straight from disk, apart from the Stocks table, so a test sees what a
    // save really wrote. If the file cannot be opened, the expectation fails and decoding the
    // empty bytes gives a default record.
    static StockRecord OnDisk(int set, int row)
    {
        std::array<StockRecord, StockRows> table{};
        QFile f(StockSetPath(set));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        DecodeStocks(f.readAll(), table);
        return table[size_t(row)];
    }
    // Records each message box raised during the test, so checks can read titles and prompts from
    // Calls().
    MsgBoxScript boxes;
};

TEST_F(PropertiesWindowTest, ChangePictureFollowsTheSign)
{
    const struct
    {
        const char *change;
        bool picture;
    } cases[] = {{"+1.2%", true}, {"-0.5%", true}, {"0", false}, {"", false}};
    for (const auto &c : cases) {
        Properties window;
        Stocks[0].PChange = QString::fromLatin1(c.change);
        window.FillFromRow(0);
        window.ShowChangePicture();
        // A null pixmap means no picture was set.
        EXPECT_EQ(!window.pic1->pixmap().isNull(), c.picture) << c.change;
    }
}

TEST_F(PropertiesWindowTest, FillsTheStoredTextsAndAlerts)
{
    Properties window;
    window.FillFromRow(0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("IBM Corp"));
    EXPECT_EQ(window.lblData[0]->text(), QStringLiteral("12.50"));
    EXPECT_EQ(window.lblData[17]->text(), QStringLiteral("Tools"));
    // Alerts 10 and 15 are IBM's stored low and high alerts, the values the OK test below expects
    // untouched boxes to keep.
    EXPECT_EQ(window.txtTarget[0]->text(), QStringLiteral("10"));
    EXPECT_EQ(window.txtTarget[1]->text(), QStringLiteral("15"));

    Stocks[0].LastSale = QStringLiteral("12 1/2");
    Stocks[0].Volume = QStringLiteral("1234567");
    // With both flags on, the fraction "12 1/2" still shows as 12.50, and the volume gains
    // thousands separators.
    FractionsFlag = Variant(1);
    VolumeFlag = Variant(1);
    window.FillFromRow(0);
    EXPECT_EQ(window.lblData[0]->text(), QStringLiteral("12.50"));
    EXPECT_EQ(window.lblData[3]->text(), QStringLiteral("1,234,567"));

    // Setting the text runs the box's check at once: a non-number raises exactly one box and puts
    // "0" back in the box.
    window.txtTarget[0]->setText(QStringLiteral("abc"));
    ASSERT_EQ(boxes.Calls().size(), 1);
    EXPECT_EQ(boxes.Calls()[0].prompt, QStringLiteral("Please type numbers."));
    EXPECT_EQ(window.txtTarget[0]->text(), QStringLiteral("0"));
}

TEST_F(PropertiesWindowTest, OkSavesEachWindowsAlertsIntoItsOwnStock)
{
    // Two windows are open at once, each bound to its own row, so each OK must write only its own
    // stock.
    Properties first, second;
    first.FillFromRow(0);
    second.FillFromRow(1);
    GetStockLine(QStringLiteral("T2"));  // another lookup meanwhile changes nothing
    first.txtTarget[0]->setText(QStringLiteral("12.5"));
    second.txtTarget[1]->setText(QStringLiteral("99"));
    second.txtTarget[0]->clear();  // an empty box keeps its alert
    first.cmdOK_Click();
    second.cmdOK_Click();
    // Untouched boxes keep 15 and 10; the cleared low box on T2 leaves its alert at 10 rather than
    // writing zero.
    EXPECT_EQ(OnDisk(0, 0).LowAlert, 12.5f);
    EXPECT_EQ(OnDisk(0, 0).HighAlert, 15.0f);
    EXPECT_EQ(OnDisk(0, 1).HighAlert, 99.0f);
    EXPECT_EQ(OnDisk(0, 1).LowAlert, 10.0f);
}

// Clicks queued behind a Cancel reach the window while it rolls up to close: it closes once,
// and an OK behind the Cancel writes none of the alerts Cancel dropped.
TEST_F(PropertiesWindowTest, ClicksDuringTheRollCloseTheWindowOnceAndCancelHolds)
{
    // Runs twice: Cancel followed by a second Cancel, then Cancel followed by OK.
    for (const bool thenOk : {false, true}) {
        SCOPED_TRACE(thenOk ? "Cancel, OK" : "Cancel, Cancel");
        QPointer<Properties> window = ShowProperties(0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->txtTarget[0]->setText(QStringLiteral("12.5"));
        // Both clicks are posted, not sent, so the second reaches the window only after Cancel has
        // started the roll-up.
        PostClick(window->cmdCancel);
        PostClick(thenOk ? window->cmdOK : window->cmdCancel);
        // QPointer turns null once the window is deleted, so this waits for the single close.
        WAIT_TRUE(window.isNull());
        EXPECT_EQ(OnDisk(0, 0).LowAlert, 10.0f);
    }
}

// OK given while the window rolls up after Cancel, by any route, writes none of the alerts
// Cancel dropped.
TEST_F(PropertiesWindowTest, OkDuringTheRollUpAfterCancelWritesNothing)
{
    // Each route is a different way of pressing OK. Reaches checks the route can press it at all,
    // so no case passes by never pressing.
    for (const PressRoute &route : PressRoutes()) {
        SCOPED_TRACE(route.name);
        QPointer<Properties> window = ShowProperties(0);
        ASSERT_TRUE(route.Reaches(window->cmdOK));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->txtTarget[0]->setText(QStringLiteral("12.5"));
        // The lambda presses OK from inside the roll-up that Cancel starts, and Ran reports
        // whether it got there.
        const InsideTheRollUp inside(window, [&] { route.inside(window->cmdOK); });
        if (route.before)
            route.before(window->cmdOK);

        window->cmdCancel->click();

        // Without this check, a press that missed the roll-up would let the test pass without
        // testing anything.
        EXPECT_TRUE(inside.Ran());
        WAIT_TRUE(window.isNull());
        EXPECT_EQ(OnDisk(0, 0).LowAlert, 10.0f);
    }
}

TEST_F(PropertiesWindowTest, OkFindsItsStockAfterTheSetChanged)
{
    Properties window;
    window.FillFromRow(1);
    window.txtTarget[0]->setText(QStringLiteral("7"));
    // After packing, T2 sits in row 0, so OK must find its stock by symbol rather than by the row
    // it was filled from.
    ClearStock(0);  // the set was packed meanwhile: T2 moved to row 0
    PackStocks();
    window.cmdOK_Click();
    EXPECT_EQ(Stocks[0].Symbol, QStringLiteral("T2"));
    EXPECT_EQ(OnDisk(0, 0).LowAlert, 7.0f);

    Properties other;
    other.FillFromRow(0);
    other.txtTarget[1]->setText(QStringLiteral("44"));
    // Set 3 is read empty. OK must still write set 0's file, and Stocks[0] staying empty shows the
    // current table was not written to.
    CurrentSet = 3;  // another set is current now
    ReadStocks();
    other.cmdOK_Click();
    EXPECT_EQ(OnDisk(0, 0).HighAlert, 44.0f);
    EXPECT_TRUE(Stocks[0] == StockRecord{});
}

// OK while another set is current writes the window's own set file, read as that set's reader
// reads it: a file that cannot be read is said and the alerts stay in the window; a damaged
// one is copied aside before the save, under the next name of the day where something stands
// at the first (here a link to nowhere, which is left as it is).
TEST_F(PropertiesWindowTest, OkIntoAnotherSetsFileKeepsWhatTheFileHeld)
{
    const QString path = StockSetPath(0);
    const QString copy = DamagedCopyPath(path, QDate::currentDate());
    const QByteArray whole = EncodeStocks(Stocks);
    // Bytes in one empty row: the all-empty image divided by the row count.
    const qsizetype freeRow = EncodeStocks({}).size() / StockRows;
    // Dropping every empty row after T2 ends the image at T2's last byte; one more byte lands the
    // cut inside T2's row.
    const QByteArray damaged = whole.left(whole.size() - (StockRows - 2) * freeRow - 1);  // cut in T2's row
    const QString kept = QStringLiteral("The stock keeps the alerts it had; the ones you typed stay in this window.");
    const struct
    {
        const char *what;
        std::function<void()> prepare;
        QStringList told;  // title: prompt
        bool saved;
        QString copiedTo;
    } cases[] = {
        {"a folder in its place",
         [&] { ASSERT_TRUE(QFile::remove(path) && QDir().mkdir(path)); },
         {QStringLiteral("File not saved: The file %1 could not be read: it is a folder.\r\n%2")
              .arg(QDir::toNativeSeparators(path), kept)},
         false, QString()},
        {"damaged, copied aside", [&] { WriteBytes(QStringLiteral("Set0.dat"), damaged); },
         {QStringLiteral("Damaged data file")}, true, copy},
        {"damaged, the copy's first name taken",
         [&] {
             // A link to a missing target holds the copy's first name, so the copy must take the
             // second one.
             WriteBytes(QStringLiteral("Set0.dat"), damaged);
             ASSERT_TRUE(QFile::link(FilePath(QStringLiteral("missing/copy")), copy));
         },
         {QStringLiteral("Damaged data file")}, true, DamagedCopyPath(path, QDate::currentDate(), 2)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the memory of damaged files and removes leftover copies and the folder, then
        // rewrites a whole file, so each case starts from a set 0 read cleanly.
        ResetDamagedFiles();
        QFile::remove(copy);
        QFile::remove(DamagedCopyPath(path, QDate::currentDate(), 2));
        QDir(path).removeRecursively();
        CurrentSet = 0;
        WriteBytes(QStringLiteral("Set0.dat"), whole);
        ReadStocks();
        // The window is filled from set 0 before set 3 becomes current, so OK has to read set 0's
        // file itself.
        QPointer<Properties> window = ShowProperties(0);
        CurrentSet = 3;  // another set is current now
        ReadStocks();
        c.prepare();
        const QByteArray before = FileBytes(QStringLiteral("Set0.dat"));
        const qsizetype asked = boxes.Calls().size();
        window->txtTarget[0]->setText(QStringLiteral("7"));
        window->cmdOK_Click();

        QStringList told;
        for (qsizetype i = asked; i < boxes.Calls().size(); ++i) {
            const MsgBoxScript::Call &box = boxes.Calls()[i];
            // Only the File not saved box is compared with its prompt; other boxes are compared by
            // title alone.
            told << (box.title == QStringLiteral("File not saved") ? box.title + QStringLiteral(": ") + box.prompt
                                                                    : box.title);
        }
        EXPECT_EQ(told.join(QStringLiteral(" | ")).toStdString(), c.told.join(QStringLiteral(" | ")).toStdString());
        if (c.saved) {
            WAIT_TRUE(window.isNull());
            EXPECT_EQ(OnDisk(0, 0).LowAlert, 7.0f);
            // The copy must hold the damaged bytes exactly, under whichever name it took.
            EXPECT_EQ(FileBytes(QFileInfo(c.copiedTo).fileName()), damaged) << "the damaged file kept aside";
            EXPECT_TRUE(c.copiedTo == copy || QFileInfo(copy).isSymLink()) << "the name taken was taken over";
            // Taking over the link's name must not create its target.
            EXPECT_FALSE(QFileInfo::exists(FilePath(QStringLiteral("missing"))));
        } else {
            EXPECT_TRUE(window && window->isVisible() && window->txtTarget[0]->text() == QStringLiteral("7"))
                << "the window stays open with the alerts typed";
            EXPECT_EQ(FileBytes(QStringLiteral("Set0.dat")), before);
            // The window stays open in this case, so the test deletes it itself.
            delete window;
        }
        QFile::remove(copy);
    }
}

TEST_F(PropertiesWindowTest, RollingUpAndRestoringGivesTheLoadedSizeBack)
{
    Properties window;
    window.show();
    const int width = TwipsWidth(&window), height = TwipsHeight(&window);
    // Command1 toggles the roll-up: the first click shrinks the window below 3000 twips, and the
    // second restores the size it loaded with.
    window.Command1_Click();
    EXPECT_LT(TwipsWidth(&window), 3000);
    window.Command1_Click();
    EXPECT_EQ(TwipsWidth(&window), width);
    EXPECT_EQ(TwipsHeight(&window), height);
}

TEST_F(PropertiesWindowTest, EveryCaptionShowsItsWholeTextInOneType)
{
    // "Last Update:" and "Dividend Per Share:" run wider than their design boxes at these fonts.
    Properties window;
    // Each caption must fit its text in its own width and use Label1's font.
    QList<QLabel *> captions{window.Label1, window.Label2};
    for (QLabel *caption : window.lbl1)
        captions << caption;
    for (QLabel *caption : captions) {
        EXPECT_LE(QFontMetrics(caption->font()).horizontalAdvance(caption->text()), caption->width())
            << caption->text().toStdString();
        EXPECT_EQ(caption->font(), window.Label1->font()) << caption->text().toStdString();
    }
}
