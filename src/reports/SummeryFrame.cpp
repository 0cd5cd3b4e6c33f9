// The section frame shared by every summary section.
#include "reports/SummeryFrame.h"

#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "platform/events/DoEvents.h"
#include "platform/files/CacheNames.h"
#include "platform/runtime/VbError.h"

namespace Summary {

namespace {
std::function<QDate()>& Clock()
{
    // Empty until a test sets it; the function-local static is made on first use.
    static std::function<QDate()> clock;
    return clock;
}
} // namespace

QString NoData()
{
    return QStringLiteral("No Data Available.");
}

QString NoDataSmall()
{
    return QStringLiteral("<FONT Size=-1>No Data Available.</FONT>");
}

QString RunSection(const Progress& progress, const SectionSource& source,
                   const std::function<QString(const QString& page)>& build)
{
    // The progress callback may be empty; then nothing is shown.
    if (progress)
        progress(QString::fromLatin1(source.progress));
    const auto path = StockCachePath(CurrentSymbol, QString::fromLatin1(source.suffix));
    const QString page = path ? ReadFileText(*path) : QString();
    // Yields once, after the read and before the build.
    if (source.yieldAfterRead)
        DoEvents();
    try {
        return build(page);
    } catch (const VbError& e) {
        if (e.Number == VbErr::InvalidCall)
            return source.smallNoData ? NoDataSmall() : NoData();
        return QString();
    } catch (...) {
        return QString();
    }
}

QDate Today()
{
    // An empty clock means the system date.
    return Clock() ? Clock()() : QDate::currentDate();
}

void SetTodayForTests(std::function<QDate()> clock)
{
    Clock() = std::move(clock);
}

} // namespace Summary
