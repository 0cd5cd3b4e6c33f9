// The text of each report page, built from the cached source page (or the stock records)
// and the stock's display name, dated with `now`. Pure apart from the long-chain question.
#pragma once

#include "stocks/StockRecords.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <span>

QString PageABS(const QString &source, const QString &title, const QDateTime &now);
QString PageAIS(const QString &source, const QString &title, const QDateTime &now);
QString PageEC(const QString &source, const QString &title, const QDateTime &now);
QString PageER(const QString &source, const QString &title, const QDateTime &now);
QString PageEH(const QString &source, const QString &title, const QDateTime &now);
QString PageEG(const QString &source, const QString &title, const QDateTime &now);
QString PageIT(const QString &source, const QString &title, const QDateTime &now);
QString PageQR(const QString &source, const QString &title, const QDateTime &now);
// A chain longer than kLongChain characters after its column headings is turned into a
// page only when the user agrees (OK); nullopt when cancelled.
constexpr qsizetype kLongChain = 30000;
std::optional<QString> PageCalls(const QString &source, const QString &title, const QDateTime &now);
std::optional<QString> PagePuts(const QString &source, const QString &title, const QDateTime &now);

// The current prices of the given rows.
QString PageCurrent(std::span<const StockRecord> rows, const QDateTime &now);
