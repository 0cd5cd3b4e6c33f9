// Sorting group names a slice at a time: a stable merge sort, without regard to letter
// case, whose work stops at a deadline and goes on at the next call, so that a quarter of a
// million names sort in the reader without stopping its window.
#pragma once

#include <QDeadlineTimer>
#include <QStringList>

#include <deque>
#include <vector>

// The list's order: without regard to letter case.
bool GroupBefore(const QString& a, const QString& b);

class GroupSort
{
public:
    // Names that come after those given before: among equal names, the earlier given come
    // first. Names already in order are taken as one run.
    void Add(QStringList names);
    void AddSorted(QStringList names);
    // Works until every name given is in one sorted run (true) or the deadline has passed.
    bool Step(const QDeadlineTimer& deadline);
    // Nothing given, or everything given sorted.
    bool Sorted() const;
    // The names in order, when Sorted(); the sort is empty afterwards.
    QStringList Take();
    void Clear();

private:
    struct Input
    {
        QStringList names;
        bool sorted = false;
        qsizetype at = 0;   // names before this are in runs already
    };
    void CutRun();
    bool MergeTop(const QDeadlineTimer& deadline);

    std::deque<Input> m_input;
    // Sorted runs in the order their names were given.
    std::vector<QStringList> m_runs;
    // The merge of the two last runs under way: what it has written and where it stands.
    bool m_merging = false;
    QStringList m_merged;
    qsizetype m_left = 0;
    qsizetype m_right = 0;
};
