// Keeps the profile tool tip between pointer moves and caps its length.
#include "tree/TreeProfileTip.h"

#include "core/SharedState.h"
#include "platform/files/AppPath.h"
#include "platform/files/CacheNames.h"
#include "platform/SymbolPath.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// Cache of the last tip built, keyed by symbol plus the profile page's size and time; valid false
// forces the next TreeProfileTip call to rebuild it.
struct TipState
{
    bool valid = false;
    QString symbol;
    // Starts at -1, the value PageStamp reports for a missing page, so a stock without a page
    // still hits the cache once its tip is built.
    qint64 size = -1;
    QDateTime modified;
    QString tip;
    std::function<QString()> source;
};

// One function-local static holds the state, so all three public functions share it.
TipState& State()
{
    static TipState state;
    return state;
}

// Size and time of the stock's profile page (size -1 when there is none).
void PageStamp(const QString& symbol, qint64* size, QDateTime* modified)
{
    *size = -1;
    *modified = {};
    const auto path = SymbolFilePath(AppFile(QString::fromLatin1(CacheFolder::DataSheet)), symbol,
                                     QString::fromLatin1(CacheSuffix::P));
    if (!path)
        return;
    const QFileInfo info(*path);
    if (info.exists()) {
        *size = info.size();
        *modified = info.lastModified();
    }
}

// Example with ProfileTipLimit 600: a 900-character text is cut to 600; a blank at position 450
// (past 300) cuts it to 450, then "..." is appended, giving 453 characters.
QString Capped(QString text)
{
    if (text.size() <= ProfileTipLimit)
        return text;
    text.truncate(ProfileTipLimit);
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
    if (blank > ProfileTipLimit / 2)
        text.truncate(blank);
    return text + QStringLiteral("...");
}

} // namespace

QString TreeProfileTip()
{
    TipState& s = State();
    if (CurrentSymbol.isEmpty())
        return {};
    qint64 size;
    QDateTime modified;
    PageStamp(CurrentSymbol, &size, &modified);
    // A hit needs all four to match: the same symbol with a changed page size or time rebuilds the
    // tip.
    if (s.valid && s.symbol == CurrentSymbol && s.size == size && s.modified == modified)
        return s.tip;
    // With no source set, an empty tip is stored and marked valid like any other.
    s.tip = s.source ? Capped(s.source()) : QString();
    s.symbol = CurrentSymbol;
    s.size = size;
    s.modified = modified;
    s.valid = true;
    return s.tip;
}

void SetProfileTipSource(std::function<QString()> source)
{
    State().source = std::move(source);
    // Invalidated so that the next TreeProfileTip call reads from the new source instead of
    // returning the old tip.
    State().valid = false;
}

void ForgetProfileTip()
{
    State().valid = false;
}
