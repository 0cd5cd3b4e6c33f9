// An export, a report page and the summary's pictures on a disk that takes only part of the
// file: the export and the page are said, naming the file and why, and an older file of
// that name keeps its bytes, unopened; no cut picture is left.
#include "DiskFault.h"
#include "ReportsTestSupport.h"

#include "core/ui/clsSaveDialog.h"
#include "platform/files/AnsiText.h"
#include "platform/files/AppPath.h"
#include "platform/MsgBox.h"
#include "reports/QuoteExport.h"
#include "reports/Reports.h"
#include "reports/SummaryPictures.h"
#include "stocks/StockRecords.h"

#include <QDir>
#include <QFile>

namespace {

using DiskFault::Kind;

QString Cause(Kind kind)
{
    return FileWriteErrorText(kind == Kind::FullDisk ? FileWriteError::DiskFull : FileWriteError::TooLarge);
}

class RefusedReportWrite : public ReportsTest, public ::testing::WithParamInterface<Kind>
{
};

// An export the disk did not take is said with its cause; an older file of that name is
// said to keep what it held only where there was one.
TEST_P(RefusedReportWrite, AnExportIsToldAndTheOlderFileKept)
{
    for (int i = 0; i < 16; ++i) {
        Stocks[size_t(i)].Symbol = QStringLiteral("S%1").arg(i);
        Stocks[size_t(i)].LastSale = QStringLiteral("12.50");
        Stocks[size_t(i)].Volume = QStringLiteral("1,200");
    }
    StockCount = 16;
    const qsizetype size = ExportText(15, CurrentSetRows(), QDate::currentDate()).size();
    ASSERT_GT(size, 4096);
    ASSERT_LT(size, 16384);  // small enough for a buffered write
    const QString target = Home() + QStringLiteral("/Stocks.xml");
    const QByteArray before(5000, 'z');
    for (const bool older : {true, false}) {
        SCOPED_TRACE(older ? "over an older file" : "no file of that name");
        QFile::remove(target);
        QFile::remove(AppFile(QStringLiteral("ErrorLog.txt")));
        if (older) {
            ASSERT_TRUE(WriteFileAtomic(target, before));
        }

        DISK_FAULT_RUN(report, GetParam(), Home(), 4096, [&] {
            MsgBoxScript boxes;
            SaveDialogScript dialog;
            dialog.QueueAnswer(target);
            Reports().Export(15);
            QVariantMap out;
            out[QStringLiteral("told")] = boxes.Calls().isEmpty() ? QString() : boxes.Calls().last().prompt;
            out[QStringLiteral("kept")] = ReadFileBytes(target) == (older ? std::optional(before) : std::nullopt);
            out[QStringLiteral("log")] = ReadFileBytes(AppFile(QStringLiteral("ErrorLog.txt"))).value_or(QByteArray());
            return out;
        });
        EXPECT_EQ(report.values[QStringLiteral("told")].toString(),
                  QStringLiteral("The file %1 could not be saved: %2.\r\n%3")
                      .arg(QDir::toNativeSeparators(target), Cause(GetParam()),
                           older ? QStringLiteral("Nothing was exported; a file of that name keeps what it held.")
                                 : QStringLiteral("Nothing was exported.")));
        EXPECT_TRUE(report.values[QStringLiteral("kept")].toBool());
        EXPECT_TRUE(report.values[QStringLiteral("log")].toByteArray().contains("Where: Export"));
        if (GetParam() == Kind::FileSizeLimit) {
            EXPECT_EQ(ReadFileBytes(target), older ? std::optional(before) : std::nullopt);
        }
    }
}

// Reports -> HTML: a page the disk did not take is said, with its name and why, and
// nothing is opened (an older page would pass for the new one); an earlier page is said to
// keep what it held only where there was one.
TEST_P(RefusedReportWrite, APageNotWrittenIsSaidAndNotOpened)
{
    for (int i = 0; i < 16; ++i) {
        Stocks[size_t(i)].Symbol = QStringLiteral("S%1").arg(i);
        Stocks[size_t(i)].LastSale = QStringLiteral("12.50");
    }
    StockCount = 16;
    const QString page = CurrentPricesPagePath();
    const QByteArray before(5000, 'z');
    for (const bool older : {true, false}) {
        SCOPED_TRACE(older ? "over an earlier page" : "no page of that name");
        QFile::remove(page);
        if (older) {
            ASSERT_TRUE(WriteFileAtomic(page, before));
        }

        DISK_FAULT_RUN(report, GetParam(), Home(), 4096, [&] {
            MsgBoxScript boxes;
            Reports().H_Current();
            QVariantMap out;
            QStringList told;
            for (const MsgBoxScript::Call &call : boxes.Calls())
                told << call.title + QStringLiteral(": ") + call.prompt;
            out[QStringLiteral("told")] = told;
            out[QStringLiteral("opened")] = m_shell->Opened();
            out[QStringLiteral("kept")] = ReadFileBytes(page) == (older ? std::optional(before) : std::nullopt);
            return out;
        });
        EXPECT_EQ(report.values[QStringLiteral("told")].toStringList(),
                  QStringList{QStringLiteral("File not saved: The file %1 could not be saved: %2.\r\n%3")
                                  .arg(QDir::toNativeSeparators(page), Cause(GetParam()),
                                       older ? QStringLiteral("The page is not opened; an earlier page of that name "
                                                              "keeps what it held.")
                                             : QStringLiteral("The page is not opened."))});
        EXPECT_TRUE(report.values[QStringLiteral("opened")].toStringList().isEmpty());
        EXPECT_TRUE(report.values[QStringLiteral("kept")].toBool());
    }
}

// A picture is put in place whole or not at all, so that the next summary writes it.
TEST_P(RefusedReportWrite, NoCutSummaryPictureIsLeft)
{
    // The pictures are a few hundred bytes: the limit cuts them part way; the tmpfs has no room.
    DISK_FAULT_RUN(report, GetParam(), Home(), GetParam() == Kind::FileSizeLimit ? 100 : 0, [&] {
        EnsureSummaryPictures();
        QVariantMap out;
        out[QStringLiteral("left")] = QFileInfo::exists(AppFile(QStringLiteral("bar.jpg")))
                                      || QFileInfo::exists(AppFile(QStringLiteral("gmb.jpg")));
        DiskFault::Lift();
        EnsureSummaryPictures();
        QFile shipped(QStringLiteral(":/reports/bar.jpg"));
        out[QStringLiteral("whole later")] = shipped.open(QIODevice::ReadOnly)
                                             && ReadFileBytes(AppFile(QStringLiteral("bar.jpg"))) == shipped.readAll();
        return out;
    });
    EXPECT_FALSE(report.values[QStringLiteral("left")].toBool());
    EXPECT_TRUE(report.values[QStringLiteral("whole later")].toBool());
}

DISK_FAULT_INSTANTIATE(RefusedReportWrite);

} // namespace
