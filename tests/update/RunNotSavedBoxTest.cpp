// What the update run's closing box and status text say of the files it could not save and
// the pages it could not store: each file with its cause, grouped by what it is left with
// and said in the singular for one, the pages by cause, and nothing that is not so.
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/MsgBox.h"
#include "update/FetchFailure.h"
#include "update/RunNotSavedBox.h"

namespace {

// Full and Large are taken from FileWriteErrorText itself, so every expected text below embeds the
// exact cause wording that the function under test receives.
const QString Full = FileWriteErrorText(FileWriteError::DiskFull);
const QString Large = FileWriteErrorText(FileWriteError::TooLarge);
// Shown is joined straight onto "keeps what it held before" with no period between them, so a
// shown file's line reads "...held before: what this update brought...". A file that was not shown
// ends with a plain period instead.
const QString Shown = QStringLiteral(": what this update brought to it is shown now, and gone when the program starts "
                                     "again.");

// The default cause is DiskFull. The brace order (path, error, existed, shown) follows the entry's
// fields and not this helper's parameter order.
FileNotSavedEntry File(const char* path, bool existed, bool shown, FileWriteError error = FileWriteError::DiskFull)
{
    return {QString::fromLatin1(path), error, existed, shown};
}

TEST(RunNotSavedBox, SaysEachFileAndPageWithOnlyWhatIsTrue)
{
    // All ten entries existed and none was shown. The "many files" case therefore expects the
    // first eight paths, then "and 2 more", then one closing sentence that ends in a period.
    QList<FileNotSavedEntry> ten;
    for (int i = 0; i < 10; ++i)
        ten << FileNotSavedEntry{QStringLiteral("/h/N%1.txt").arg(i), FileWriteError::DiskFull, true, false};
    // In the grouped case the expected order is by what each file is left with: files that existed
    // and were shown come first, then files that existed and were not shown, then files that were
    // not there. Within a group, input order is kept, so Set0 comes before Portfolio and A before
    // B.
    const struct
    {
        const char* what;
        QList<FileNotSavedEntry> files;
        // Each cause gets its own sentence. A count of 1 reads "1 page was", and any larger count
        // reads "N pages were".
        QMap<FileWriteError, int> pages;
        QString title, text;  // no title: no box
    } cases[] = {
        {"nothing refused", {}, {}, {}, {}},
        {"one file the update changed", {File("/h/Set0.dat", true, true)}, {}, QStringLiteral("Files not saved"),
         QStringLiteral("The file /h/Set0.dat could not be saved: %1.\r\nIt keeps what it held before").arg(Full)
             + Shown},
        {"one file the update brought nothing to", {File("/h/Set0.dat", true, false, FileWriteError::TooLarge)}, {},
         QStringLiteral("Files not saved"),
         QStringLiteral("The file /h/Set0.dat could not be saved: %1.\r\nIt keeps what it held before.").arg(Large)},
        {"one file that was not there", {File("/h/News/ACME.txt", false, false)}, {},
         QStringLiteral("Files not saved"),
         QStringLiteral("The file /h/News/ACME.txt could not be saved: %1.\r\nIt was not there before, and is not "
                        "there now.")
             .arg(Full)},
        {"two files alike", {File("/h/Set0.dat", true, true), File("/h/Portfolio.dat", true, true)}, {},
         QStringLiteral("Files not saved"),
         QStringLiteral("These files could not be saved:\r\n/h/Set0.dat: %1\r\n/h/Portfolio.dat: %1\r\nEach keeps "
                        "what it held before")
                 .arg(Full)
             + Shown},
        {"files left differently, grouped",
         {File("/h/A.txt", false, false), File("/h/Set0.dat", true, true), File("/h/US.dat", true, false),
          File("/h/Portfolio.dat", true, true, FileWriteError::TooLarge), File("/h/B.txt", false, false)},
         {},
         QStringLiteral("Files not saved"),
         QStringLiteral("These files could not be saved:\r\n/h/Set0.dat: %1\r\n/h/Portfolio.dat: %2\r\nEach keeps "
                        "what it held before")
                 .arg(Full, Large)
             + Shown
             + QStringLiteral("\r\n/h/US.dat: %1\r\nIt keeps what it held before.\r\n/h/A.txt: %1\r\n/h/B.txt: "
                              "%1\r\nNone of them was there before, and none is there now.")
                   .arg(Full)},
        {"new files the update changed", {File("/h/A.dat", false, true), File("/h/B.dat", false, true)}, {},
         QStringLiteral("Files not saved"),
         QStringLiteral("These files could not be saved:\r\n/h/A.dat: %1\r\n/h/B.dat: %1\r\nNone of them was there "
                        "before, and none is there now: what this update brought to each is shown now, and gone "
                        "when the program starts again.")
             .arg(Full)},
        {"many files", ten, {}, QStringLiteral("Files not saved"),
         QStringLiteral("These files could not be saved:\r\n/h/N0.txt: %1\r\n/h/N1.txt: %1\r\n/h/N2.txt: "
                        "%1\r\n/h/N3.txt: %1\r\n/h/N4.txt: %1\r\n/h/N5.txt: %1\r\n/h/N6.txt: %1\r\n/h/N7.txt: "
                        "%1\r\nand 2 more\r\nEach keeps what it held before.")
             .arg(Full)},
        {"pages only, by cause", {}, {{FileWriteError::DiskFull, 1}, {FileWriteError::TooLarge, 33}},
         QStringLiteral("Pages not stored"),
         QStringLiteral("1 page was fetched but could not be stored: %1.\r\n33 pages were fetched but could not be "
                        "stored: %2.")
             .arg(Full, Large)},
        {"a file and pages", {File("/h/Set0.dat", true, false)}, {{FileWriteError::DiskFull, 2}},
         QStringLiteral("Files not saved"),
         QStringLiteral("The file /h/Set0.dat could not be saved: %1.\r\nIt keeps what it held before.\r\n2 pages "
                        "were fetched but could not be stored: %1.")
             .arg(Full)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh script is made for each case, so Calls() holds only the boxes raised by this
        // case's SayRunNotSaved.
        MsgBoxScript boxes;
        // SayRunNotSaved is expected to return true only when there is nothing to report, which is
        // the one case that raises no box.
        EXPECT_EQ(SayRunNotSaved(c.files, c.pages), c.title.isEmpty());
        if (c.title.isEmpty()) {
            EXPECT_TRUE(boxes.Calls().isEmpty());
            continue;
        }
        // This is an assertion because the [0] lookups below need a box. Files and pages share
        // that single box, and it takes the files' title whenever any file is listed.
        ASSERT_EQ(boxes.Calls().size(), 1);
        EXPECT_EQ(boxes.Calls()[0].title, c.title);
        EXPECT_EQ(boxes.Calls()[0].prompt, c.text);
    }
}

// The status line at the run's end: pages that came and were not stored are not "could
// not be fetched", and the error log is named only for those it may hold.
TEST(RunNotSavedBox, StatusTextCountsFetchFailuresAndPagesNotStoredApart)
{
    const struct
    {
        int failed, unstored;
        const char* text;
    } cases[] = {
        {0, 0, ""},
        {1, 0, "1 page could not be fetched (see ErrorLog.txt)"},
        {3, 0, "3 pages could not be fetched (see ErrorLog.txt)"},
        {0, 1, "1 page could not be stored"},
        {0, 33, "33 pages could not be stored"},
        {2, 33, "2 pages could not be fetched (see ErrorLog.txt), 33 could not be stored"},
    };
    // There is no SCOPED_TRACE here, so both counts are streamed to identify a failing case. With
    // both counts set, the expected text names ErrorLog.txt only after the fetch count, and the
    // stored count drops the word "pages".
    for (const auto& c : cases)
        EXPECT_EQ(FailedPagesText(c.failed, c.unstored), QString::fromLatin1(c.text)) << c.failed << " " << c.unstored;
}

} // namespace
