// The slice-at-a-time merge sort of group names.
#include "messaging/news/GroupSort.h"

#include <algorithm>
#include <utility>

namespace {

// Names sorted at once into one run: a few milliseconds of work in the slowest build.
constexpr qsizetype RunNames = 256;
// Names a merge writes between two looks at the clock.
constexpr qsizetype MergeNames = 512;

} // namespace

bool GroupBefore(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

void GroupSort::Add(QStringList names)
{
    if (!names.isEmpty())
        m_input.push_back({std::move(names), false, 0});
}

void GroupSort::AddSorted(QStringList names)
{
    if (!names.isEmpty())
        m_input.push_back({std::move(names), true, 0});
}

bool GroupSort::Sorted() const
{
    return !m_merging && m_input.empty() && m_runs.size() <= 1;
}

void GroupSort::Clear()
{
    m_input.clear();
    m_runs.clear();
    m_merging = false;
    m_merged.clear();
    m_left = m_right = 0;
}

QStringList GroupSort::Take()
{
    QStringList names = m_runs.empty() ? QStringList() : std::move(m_runs.front());
    Clear();
    return names;
}

bool GroupSort::Step(const QDeadlineTimer& deadline)
{
    for (;;) {
        if (m_merging) {
            if (!MergeTop(deadline))
                return false;
            continue;
        }
        const size_t runs = m_runs.size();
        // While names wait to be cut into runs, two runs are merged once the later is as
        // long as the earlier (a binary counter: every name is merged about log n times);
        // then every run is merged into one, the latest first.
        if (runs >= 2 && (m_input.empty() || m_runs[runs - 2].size() <= m_runs[runs - 1].size())) {
            m_merging = true;
            m_merged.clear();
            m_merged.reserve(m_runs[runs - 2].size() + m_runs[runs - 1].size());
            m_left = m_right = 0;
            continue;
        }
        if (m_input.empty())
            return true;
        CutRun();
        if (deadline.hasExpired())
            return false;
    }
}

void GroupSort::CutRun()
{
    Input& input = m_input.front();
    if (input.sorted) {
        m_runs.push_back(std::move(input.names));
        m_input.pop_front();
        return;
    }
    const qsizetype count = std::min(RunNames, input.names.size() - input.at);
    // Names given here alone move into the run; shared ones are copied.
    const bool move = input.names.isDetached();
    QStringList run;
    run.reserve(count);
    for (qsizetype i = input.at; i < input.at + count; ++i)
        run.append(move ? std::move(input.names[i]) : input.names.at(i));
    std::stable_sort(run.begin(), run.end(), GroupBefore);
    m_runs.push_back(std::move(run));
    input.at += count;
    if (input.at == input.names.size())
        m_input.pop_front();
}

bool GroupSort::MergeTop(const QDeadlineTimer& deadline)
{
    const size_t runs = m_runs.size();
    QStringList& left = m_runs[runs - 2];
    QStringList& right = m_runs[runs - 1];
    // Names of a run held here alone move on; a run shared with the list shown is copied
    // from, without taking it apart.
    const bool moveLeft = left.isDetached();
    const bool moveRight = right.isDetached();
    while (m_left < left.size() || m_right < right.size()) {
        for (qsizetype n = 0; n < MergeNames && (m_left < left.size() || m_right < right.size()); ++n) {
            // An equal name of the later run goes after the earlier run's.
            const bool fromLeft = m_right == right.size()
                                  || (m_left < left.size() && !GroupBefore(right.at(m_right), left.at(m_left)));
            if (fromLeft)
                m_merged.append(moveLeft ? std::move(left[m_left++]) : left.at(m_left++));
            else
                m_merged.append(moveRight ? std::move(right[m_right++]) : right.at(m_right++));
        }
        if (deadline.hasExpired())
            return false;
    }
    m_runs.pop_back();
    m_runs.back() = std::exchange(m_merged, {});
    m_merging = false;
    return true;
}
