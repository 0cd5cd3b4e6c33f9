// Grid formatting helpers, proportional layout by tag codes, the Save As dialog's results,
// skins and the window effects, on real widgets offscreen.
#include "CoreTestEnv.h"
#include "core/mdlRegistry.h"
#include "core/ui/Effects.h"
#include "core/ui/GridFormat.h"
#include "core/ui/ProgramImages.h"
#include "core/ui/Skins.h"
#include "core/ui/clsFormResize.h"
#include "core/ui/clsSaveDialog.h"
#include "platform/controls/ControlTag.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// ---- grid formatting ----

TEST(GridFormat, WidthsArePerCentOfTheGridWidthAndSkipMissingColumns)
{
    FlexGrid g;
    g.setCols(5);
    g.setWidth(8775);
    SetColumnWidths(&g, {25, 12, 27, 20, 12, 50, 50});
    EXPECT_EQ(g.ColWidth(0), 2194);
    EXPECT_EQ(g.ColWidth(1), 1053);
    EXPECT_EQ(g.ColWidth(2), 2369);
    EXPECT_EQ(g.ColWidth(3), 1755);
    EXPECT_EQ(g.ColWidth(4), 1053);
    SetColumnWidths(&g, {0});
    EXPECT_TRUE(g.isColumnHidden(0));
}

TEST(GridFormat, HeadersRunOnIntoRowOne)
{
    FlexGrid g;
    g.setRows(3);
    g.setCols(3);
    SetColumnHeaders(&g, {"Symbol", "Name", "Last", "Extra"});
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("Last"));
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("Extra"));
    SetColumnAlignments(&g, {1, 4, 7, 99, 7});
    EXPECT_EQ(g.ColAlignment(1), 4);
    EXPECT_EQ(g.ColAlignment(2), 7);
}

TEST(GridFormat, FormatCellClearsUnderlineAndLinksColourBlue)
{
    FlexGrid g;
    g.setRows(5);
    g.setCols(4);
    MarkLinkCells(&g, 1, 3, 2);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 2);
    g.setRow(2);
    EXPECT_TRUE(g.CellFontUnderline());
    EXPECT_EQ(g.CellForeColor(), 0xFF0000u);
    FormatCell(&g, 2, 2, QStringLiteral("Total"), 7, true, 0, 0x0000FF, 0xFFFFFF);
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("Total"));
    EXPECT_FALSE(g.CellFontUnderline());
    EXPECT_TRUE(g.CellFontBold());
    EXPECT_EQ(g.CellAlignment(), 7);
    EXPECT_EQ(g.CellForeColor(), 0x0000FFu);
    EXPECT_EQ(g.CellBackColor(), 0xFFFFFFu);
    // Backwards range: only the column becomes current.
    MarkLinkCells(&g, 1, 0, 3);
    EXPECT_EQ(g.Col(), 3);
    EXPECT_EQ(g.Row(), 2);
    // Outside the grid: the steps are skipped, nothing is raised.
    FormatCell(&g, 9, 9, QStringLiteral("x"), 4, false, 0, 0, 0);
}

// ---- proportional layout ----

TEST(clsFormResize, ControlsFollowTheirTagCodes)
{
    QWidget form;
    form.resize(600, 400);
    struct Case { const char* tag; QRect start; QRect half; };
    const std::vector<Case> cases = {
        {"@T,L", {100, 80, 60, 20}, {50, 40, 60, 20}},
        {"@", {100, 80, 60, 20}, {100, 80, 60, 20}},
        {"@W,t", {100, 80, 60, 20}, {100, 40, 30, 20}},
        {"@H", {100, 80, 60, 20}, {100, 80, 60, 10}},
        {"xyz", {100, 80, 60, 20}, {50, 40, 30, 10}},
        {"", {100, 80, 60, 20}, {50, 40, 30, 10}},
    };
    std::vector<QLabel*> labels;
    for (const Case& c : cases) {
        auto* l = new QLabel(&form);
        l->setGeometry(c.start);
        SetControlTag(l, QString::fromLatin1(c.tag));
        labels.push_back(l);
    }
    auto* check = new QCheckBox(&form); // recorded, never moved
    check->setGeometry(200, 200, 80, 20);
    auto* grid = new FlexGrid(&form);
    grid->setGeometry(0, 100, 600, 300);
    grid->setTag(QStringLiteral("@W,H"));

    clsFormResize resize;
    resize.setSourceForm(&form);
    resize.ScaleControls(); // first call records only
    EXPECT_EQ(resize.RecordedCount(), int(cases.size()) + 2);
    form.resize(300, 200);
    resize.ScaleControls();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(labels[i]->geometry(), cases[i].half) << "tag " << cases[i].tag;
    EXPECT_EQ(check->geometry(), QRect(200, 200, 80, 20));
    EXPECT_EQ(grid->geometry(), QRect(0, 100, 300, 150));

    // Back to the recorded size: everything is where it started, however many resizes.
    for (int w : {450, 333, 777, 600}) {
        form.resize(w, w * 2 / 3);
        resize.ScaleControls();
    }
    form.resize(600, 400);
    resize.ScaleControls();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(labels[i]->geometry(), cases[i].start) << "tag " << cases[i].tag;

    // After ReInitialize the present layout is the reference.
    form.resize(300, 200);
    resize.ScaleControls();
    resize.ReInitialize();
    form.resize(150, 100);
    resize.ScaleControls();
    EXPECT_EQ(labels[0]->geometry(), QRect(25, 20, 60, 20));
}

TEST(clsFormResize, SizeFormToScreen)
{
    QWidget form;
    clsFormResize resize;
    resize.setSourceForm(&form);
    resize.SizeFormToScreen(80);
    const QSize screen = form.screen()->geometry().size();
    EXPECT_EQ(TwipsWidth(&form), int(0.8 * screen.width() * 15));
    EXPECT_EQ(TwipsHeight(&form), int(0.8 * screen.height() * 15));
}

// ---- Save As ----

class SaveDialogTest : public CoreTestEnv {};

TEST_F(SaveDialogTest, ResultsOfAChoiceAndOfACancel)
{
    SaveDialogScript script;
    clsSaveDialog d;
    d.AddFilter(QStringLiteral("Zip File"), QStringLiteral("zip"));
    d.AddFilter(QStringLiteral("Text File"), QStringLiteral("txt"));
    d.AddFilter(QStringLiteral("Again"), QStringLiteral("txt")); // same key: ignored
    d.RemoveFilter(QStringLiteral("doc"));                       // no such key: ignored
    d.setDefaultFileName(QStringLiteral("Tab-Delimited.txt"));
    d.setDefaultExtension(QStringLiteral("TXT"));

    d.ShowSave(); // nothing queued: cancelled
    EXPECT_EQ(d.FileName(), QString());
    ASSERT_EQ(script.Calls().size(), 1);
    const auto& call = script.Calls().first();
    EXPECT_EQ(call.title, QStringLiteral("Save As..."));
    EXPECT_EQ(call.folder, home.path());
    EXPECT_EQ(call.filters, QStringList({"Zip File (*.zip)", "Text File (*.txt)"}));
    EXPECT_EQ(call.filterIndex, 2);

    const QString out = home.filePath(QStringLiteral("out"));
    script.QueueAnswer(out); // typed without extension: the default one is added
    d.ShowSave();
    EXPECT_EQ(d.FileName(), QStringLiteral("out.TXT"));
    EXPECT_EQ(d.PathFile(), out + QStringLiteral(".TXT"));
    EXPECT_EQ(d.Path(), home.path() + QChar('/'));
    EXPECT_EQ(d.Extension(), QStringLiteral("TXT"));
    EXPECT_EQ(d.FileTitle(), QStringLiteral("out.TXT"));
    EXPECT_EQ(d.ShortFileName(), QString()); // does not exist yet
    EXPECT_FALSE(d.ReadOnly());

    QFile existing(home.filePath(QStringLiteral("quotes.csv")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    script.QueueAnswer(existing.fileName());
    d.ShowSave();
    EXPECT_EQ(d.ShortFileName(), existing.fileName());

    script.QueueAnswer(std::nullopt); // a cancel keeps the last result
    d.ShowSave();
    EXPECT_EQ(d.FileName(), QStringLiteral("quotes.csv"));
    d.ClearAllFilters();
    EXPECT_TRUE(d.FilterTexts().isEmpty());
    EXPECT_EQ(d.FilterIndex(), 1);
}

TEST_F(SaveDialogTest, TheRealDialogOffersTheWholeDefaultName)
{
    // A dotted version in the name is not an extension: the filter must not swap it.
    struct Case { const char* name; const char* extension; const char* shown; };
    const Case cases[] = {
        {"Quicken pre 5.0", "txt", "Quicken pre 5.0.txt"},
        {"Quicken 5.0 or later", "txt", "Quicken 5.0 or later.txt"},
        {"Tab-Delimited.txt", "txt", "Tab-Delimited.txt"},
    };
    for (const Case& c : cases) {
        clsSaveDialog d;
        d.AddFilter(QStringLiteral("Text File"), QLatin1String(c.extension));
        d.setDefaultFileName(QLatin1String(c.name));
        d.setDefaultExtension(QLatin1String(c.extension));
        EXPECT_EQ(d.ShownFileName(), QLatin1String(c.shown));
        QString offered;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                offered = edit->text();
            dialog->reject();
        });
        d.ShowSave();
        EXPECT_EQ(offered, QLatin1String(c.shown)) << c.name;
        EXPECT_EQ(d.FileName(), QString());
    }
}

// The window the dialog opens over is closed and freed while the dialog is open (from
// outside: a screen reader, a timer): the dialog goes with it, is not freed a second time,
// and nothing is chosen. Run under the address sanitizer this catches a dialog kept on the
// stack, which its parent would free.
TEST_F(SaveDialogTest, TheOwnerFreedWhileTheDialogIsOpenChoosesNothing)
{
    QPointer<QWidget> owner = new QWidget;
    owner->show();
    owner->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(owner));
    QPointer<QFileDialog> shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        shown = dialog;
        EXPECT_EQ(dialog->parentWidget(), owner.data());
        delete owner.data();
    });
    poll.start(10);
    clsSaveDialog d;
    d.setDefaultFileName(QStringLiteral("quotes.csv"));
    d.ShowSave();
    poll.stop();
    EXPECT_TRUE(owner.isNull());
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(d.FileName(), QString());
}

// ---- skins ----

class SkinTest : public CoreTestEnv
{
protected:
    void SetUp() override
    {
        CoreTestEnv::SetUp();
        CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
        DestroyHdcs();
        SkinPicture.clear();
        SkinBitmap.clear();
    }
    void TearDown() override
    {
        SetRatingPicturesHook({});
        DestroyHdcs();
        CoreTestEnv::TearDown();
    }
    void SetPicBar(const QString& v) { SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QStringLiteral("PicBar"), v); }
};

TEST_F(SkinTest, PicBarChoosesTheSkin)
{
    struct Case { const char* picBar; const char* bar; const char* marker; };
    const std::vector<Case> cases = {
        {nullptr, "NeonBlue", "NeonBlueB"}, {"0", "NeonBlue", "NeonBlueB"},   {"abc", "NeonBlue", "NeonBlueB"},
        {"", "NeonBlue", "NeonBlueB"},      {"9", "PlasticGreen", "PlasticGreenB"}, {"3", "GoldMetal", "GoldMetalB"},
        {"12", "GoldMetal", "GoldMetalB"}, // another number keeps the present skin
    };
    for (const Case& c : cases) {
        if (c.picBar)
            SetPicBar(QString::fromLatin1(c.picBar));
        LoadSkin();
        EXPECT_EQ(SkinPicture, QString::fromLatin1(c.bar)) << (c.picBar ? c.picBar : "missing");
        EXPECT_EQ(SkinBitmap, QString::fromLatin1(c.marker));
    }
    // Every load added one memory picture, which holds the marker.
    EXPECT_EQ(HdcCount(), int(cases.size()));
    EXPECT_EQ(HdcPicture(MarkerDC).size(), QSize(8, 11));
    DestroyHdcs();
    EXPECT_EQ(HdcCount(), 0);
    EXPECT_EQ(MarkerDC, 0);
}

TEST_F(SkinTest, FirstLoadWithAnUnknownNumberTakesGlassBlue)
{
    QPixmap given;
    SetRatingPicturesHook([&](const QPixmap& bar) { given = bar; }, [] { return QSize(305, 16); });
    SetPicBar(QStringLiteral("12"));
    LoadSkin();
    EXPECT_EQ(SkinPicture, QStringLiteral("GlassBlue"));
    EXPECT_EQ(SkinBitmap, QStringLiteral("GlassBlueb"));
    EXPECT_EQ(given.size(), QSize(300, 16));
    EXPECT_EQ(HdcPicture(MarkerDC).size(), QSize(9, 10)); // names match without regard to case
}

TEST(ProgramImages, EveryNamedPictureIsThere)
{
    for (const char* name : {"B1", "B2", "B3", "B4", "UP", "DN", "LOW", "HIGH", "INVESTOR"})
        EXPECT_FALSE(LoadResPicture(QString::fromLatin1(name)).isNull()) << name;
    EXPECT_EQ(LoadResPicture(QStringLiteral("up")).size(), QSize(11, 13));
    EXPECT_EQ(LoadResPicture(QStringLiteral("HIGH")).size(), QSize(16, 16));
    const std::vector<std::pair<int, QSize>> skins = {{0, {8, 10}}, {1, {7, 10}}, {2, {9, 10}}, {3, {8, 11}},
                                                      {4, {10, 11}}, {5, {9, 10}}, {6, {9, 10}}, {7, {9, 10}},
                                                      {8, {7, 8}},   {9, {7, 8}},   {10, {7, 8}}};
    for (const auto& [i, marker] : skins) {
        EXPECT_EQ(LoadResPicture(SkinMarkerName(i)).size(), marker) << i;
        EXPECT_EQ(LoadResPicture(SkinBarName(i)).width(), 300) << i;
    }
    EXPECT_EQ(LoadResPicture(SkinBarName(3)).height(), 18);
    EXPECT_TRUE(LoadResPicture(QStringLiteral("nope")).isNull());
    ImageList list;
    FillTreeImageList(list);
    EXPECT_EQ(list.Count(), 29);
    EXPECT_EQ(list.IndexOf(QStringLiteral("openbook")), 2);
    EXPECT_FALSE(list.Picture(29).isNull());
    EXPECT_EQ(LoadResCursor(102).shape(), Qt::BitmapCursor);
}

// ---- effects ----

TEST(Effects, RollWindowShrinksInStepsAndLeavesMaximisedAlone)
{
    QWidget w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    MoveTwips(&w, 1500, 1500, 4500, 4695);
    const int before = TwipsHeight(&w);
    EXPECT_TRUE(RollWindow(&w, 10));
    // Nine steps of 470 twips (pixel rounding allows one pixel per step).
    EXPECT_NEAR(TwipsHeight(&w), before - 9 * 470, 9 * 15);
    EXPECT_EQ(TwipsWidth(&w), 4500);
    // It rolls up once until it is shown again.
    EXPECT_TRUE(RollingUp(&w));
    EXPECT_FALSE(RollWindow(&w, 10));
    w.hide();
    w.show();
    EXPECT_FALSE(RollingUp(&w));
    EXPECT_TRUE(RollWindow(&w, 2));

    QWidget big;
    big.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&big));
    const QRect g = big.geometry();
    EXPECT_TRUE(RollWindow(&big, 25));
    EXPECT_EQ(big.geometry(), g);

    // A window freed while its roll yields: the caller is told to touch it no more.
    auto* freed = new QWidget;
    freed->show();
    QTimer::singleShot(0, [freed] { delete freed; });
    EXPECT_FALSE(RollWindow(freed, 25));
}

TEST(Effects, ArrangeMinimizedPlacesStripsFiveToARow)
{
    std::vector<std::unique_ptr<QWidget>> strips;
    for (int i = 0; i < 7; ++i) {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(QStringLiteral("Zoom"));
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        MoveTwips(w.get(), 3000, 3000, 2400, 450); // outer size, frame included
        strips.push_back(std::move(w));
    }
    QWidget wide; // a restored window is skipped and does not count
    wide.setObjectName(QStringLiteral("Zoom"));
    MoveTwips(&wide, 3000, 3000, 6000, 3000);
    wide.show();
    QWidget other; // another window name is skipped
    MoveTwips(&other, 3000, 3000, 1500, 450);
    other.show();
    ArrangeMinimized(strips.back().get());
    const auto onPixels = [](int twips) { return PixelsToTwips(TwipsToPixels(twips)); };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(TwipsLeft(strips[i].get()), (i % 5) * 2400) << i;
        EXPECT_EQ(TwipsTop(strips[i].get()), onPixels(i < 5 ? 700 : 1150)) << i;
    }
    EXPECT_EQ(TwipsLeft(&wide), 3000);
    EXPECT_EQ(TwipsLeft(&other), 3000);
}
