// Sorting group names a slice at a time, and the group list that sorts a batch in that way:
// the order a whole stable sort gives, whatever the slices and arrivals, and a list that
// stays whole and usable while a batch is sorted in.
#include "WaitFor.h"
#include "messaging/news/GroupList.h"
#include "messaging/news/GroupSort.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Names that are equal without regard to case but differ in it, so a change of order among
// equals shows; in no order.
QStringList MixedNames(int count, int seed)
{
    const QStringList stems = {"alt.a", "ALT.A", "Alt.a", "comp.b", "Comp.B", "misc", "MISC", "z", "Z", "a"};
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const int k = (i * 7919 + seed) % 1000;
        names << stems.at(k % stems.size()) + QString::number(k / 100);
    }
    return names;
}

QStringList StableSorted(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), GroupBefore);
    return names;
}

TEST(GroupSort, GivesTheStableOrderWhateverTheSlicesAndArrivals)
{
    const struct
    {
        const char* what;
        QList<int> batches;     // names in each arrival
        int stepsBetween;       // slices of work between two arrivals; -1: until sorted
        bool firstSorted;       // the first arrival is a list already in order
    } cases[] = {
        {"one name", {1}, -1, false},
        {"one batch", {5000}, -1, false},
        {"batches sorted one by one", {300, 1, 700, 255, 257}, -1, false},
        {"batches arriving mid-sort", {2000, 3, 900, 1500, 1}, 3, false},
        {"a sorted list, then more", {4000, 700, 2}, 2, true},
        {"nothing", {}, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GroupSort sort;
        QStringList given;
        int seed = 0;
        for (const int count : c.batches) {
            QStringList batch = MixedNames(count, ++seed);
            if (c.firstSorted && given.isEmpty()) {
                batch = StableSorted(batch);
                sort.AddSorted(batch);
            } else {
                sort.Add(batch);
            }
            given += batch;
            // A deadline already past: each step does one bounded piece of work.
            for (int step = 0; c.stepsBetween < 0 ? !sort.Sorted() : step < c.stepsBetween; ++step)
                sort.Step(QDeadlineTimer(0));
        }
        int steps = 0;
        while (!sort.Step(QDeadlineTimer(0)))
            ASSERT_LT(++steps, 100000) << "the sort does not end";
        ASSERT_TRUE(sort.Sorted());
        EXPECT_EQ(sort.Take(), StableSorted(given));
        EXPECT_TRUE(sort.Sorted());
        EXPECT_EQ(sort.Take(), QStringList());
    }
}

// A few names go into their places at once; a batch is sorted in on the event loop, the list
// shown meanwhile staying as it was, and then shown whole in the stable order.
TEST(GroupListSorting, ABatchIsShownWholeOnceSortedIn)
{
    GroupList list;
    const QStringList few = {"comp.b", "Alt.a", "comp.B"};
    EXPECT_EQ(list.AddNames(few), 0);
    EXPECT_FALSE(list.Sorting());
    EXPECT_EQ(list.Names(), StableSorted(few));

    QSignalSpy sorted(&list, &GroupList::Sorted);
    const QStringList batch = MixedNames(3000, 1);
    EXPECT_EQ(list.AddNames(batch), 0);
    EXPECT_TRUE(list.Sorting());
    EXPECT_EQ(list.Names(), StableSorted(few));
    WAIT_TRUE(!list.Sorting());
    EXPECT_EQ(sorted.count(), 1);
    EXPECT_EQ(list.Names(), StableSorted(few + batch));
}

// Removing the selected name while a batch is sorted in: it stays out of the list shown at
// the end (one of its equals only), and the selection stays on a name.
TEST(GroupListSorting, ANameRemovedWhileABatchSortsInStaysOut)
{
    GroupList list;
    list.AddNames({"misc.x", "alt.y", "misc.x"});
    list.AddNames(MixedNames(2000, 2));
    ASSERT_TRUE(list.Sorting());
    list.SelectIndex(1);
    ASSERT_EQ(list.SelectedText(), QStringLiteral("misc.x"));
    list.RemoveSelected();
    EXPECT_EQ(list.Names(), QStringList({"alt.y", "misc.x"}));
    WAIT_TRUE(!list.Sorting());
    EXPECT_EQ(list.Count(), 2 + 2000);
    EXPECT_EQ(list.Names().count(QStringLiteral("misc.x")), 1);
    EXPECT_EQ(list.Names(), StableSorted(QStringList({"alt.y", "misc.x"}) + MixedNames(2000, 2)));
}

// The caps count the names still being sorted in; Clear drops them with the list.
TEST(GroupListSorting, CapsCountTheNamesWaitingAndClearDropsThem)
{
    GroupList list;
    EXPECT_EQ(list.AddNames(MixedNames(GroupList::MaxGroups - 5, 3)), 0);
    ASSERT_TRUE(list.Sorting());
    EXPECT_EQ(list.AddNames(MixedNames(8, 4)), 3);
    // A quarter of a million names take seconds to sort in the sanitized build.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list.Sorting(); }, 120000));
    EXPECT_EQ(list.Count(), GroupList::MaxGroups);

    list.Clear();
    list.AddNames(MixedNames(100, 5));
    ASSERT_TRUE(list.Sorting());
    list.Clear();
    EXPECT_FALSE(list.Sorting());
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.AddNames({"a.b"}), 0);
    EXPECT_EQ(list.Names(), QStringList({"a.b"}));
}

} // namespace
