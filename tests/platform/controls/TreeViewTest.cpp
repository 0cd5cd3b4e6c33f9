// The navigation tree control offscreen: adding, finding, indexes, images and events.
#include "platform/controls/TreeView.h"
#include "platform/runtime/VbError.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs f and returns the Number of the VbError it throws, or 0 when it returns normally; any other
// exception passes through to the test.
int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VbError& e) {
        return e.Number;
    }
    return 0;
}

// A plain 16 by 16 pixmap of one colour, so that each image list entry is a distinct icon.
QPixmap Swatch(Qt::GlobalColor c)
{
    QPixmap p(16, 16);
    p.fill(c);
    return p;
}

} // namespace

TEST(TreeView, AddFindAndIndexInAddOrder)
{
    TreeView t;
    auto& n = t.Nodes();
    n.Add({}, tvwLast, QStringLiteral("All"), QStringLiteral("Stocks Group 1"), 14);
    n.Add({}, tvwLast, QStringLiteral("Cons"), QStringLiteral("Consultation"), 17);
    n.Add(QStringLiteral("All"), tvwChild, QStringLiteral("ID1"), QStringLiteral("IBM"), 1);
    n.Add(QStringLiteral("ID1"), tvwChild, QStringLiteral("id1"), QStringLiteral("News"), 4);
    n.Add(QStringLiteral("All"), tvwChild, QStringLiteral("ID2"), QStringLiteral("MSFT"), 1);
    // tvwFirst places ID0 as the first sibling of ID1 under All, so All's first child becomes ID0
    // even though ID0 was added last.
    n.Add(QStringLiteral("ID1"), tvwFirst, QStringLiteral("ID0"), QStringLiteral("AAPL"), 1);

    EXPECT_EQ(n.Count(), 6);
    // Indexes count from 1 in add order, not tree order: ID1 was the third node added, although in
    // the tree it sits below ID0.
    EXPECT_EQ(n(3)->Key(), QStringLiteral("ID1"));
    EXPECT_EQ(n(QStringLiteral("id1"))->Text(), QStringLiteral("News")); // keys keep their case
    EXPECT_EQ(n(QStringLiteral("id1"))->Parent(), n(QStringLiteral("ID1")));
    // ID1's parent is All, the first node added, so its index is 1.
    EXPECT_EQ(n(QStringLiteral("ID1"))->Parent()->Index(), 1);
    EXPECT_EQ(n(QStringLiteral("All"))->Parent(), nullptr);
    EXPECT_EQ(n(QStringLiteral("All"))->Children(), 3);
    EXPECT_EQ(n(QStringLiteral("All"))->Child()->Key(), QStringLiteral("ID0"));
    EXPECT_EQ(n(QStringLiteral("ID0"))->Next()->Key(), QStringLiteral("ID1"));
    EXPECT_EQ(n(QStringLiteral("ID2"))->Image(), 1);

    // Each entry pairs an expected error number with a call. A duplicate key gives 35602. An
    // unknown relative or key gives 35601, and key lookup is case-sensitive, so "all" misses
    // "All". An index outside 1 to Count, here 0 or 7 with six nodes, gives 35600.
    const std::vector<std::pair<int, std::function<void()>>> errors = {
        {35602, [&] { n.Add({}, tvwLast, QStringLiteral("All"), QStringLiteral("again")); }},
        {35601, [&] { n.Add(QStringLiteral("nope"), tvwChild, QStringLiteral("k"), QStringLiteral("x")); }},
        {35601, [&] { (void)n(QStringLiteral("all")); }},
        {35600, [&] { (void)n(0); }},
        {35600, [&] { (void)n(7); }},
    };
    for (const auto& [number, f] : errors)
        EXPECT_EQ(ErrorOf(f), number);
    // None of the failed calls above added a node.
    EXPECT_EQ(n.Count(), 6);
    // Unlike the call operator, Find reports a missing key with nullptr rather than throwing.
    EXPECT_EQ(n.Find(QStringLiteral("nope")), nullptr);

    n.Clear();
    EXPECT_EQ(n.Count(), 0);
    // Clear removes the widget's items as well as the collection's entries.
    EXPECT_EQ(t.topLevelItemCount(), 0);
    n.Add({}, tvwLast, QStringLiteral("All"), QStringLiteral("again"));
    // After Clear, indexes start again at 1.
    EXPECT_EQ(n(1)->Key(), QStringLiteral("All"));
}

TEST(TreeView, ExpandFromCodeRaisesExpandAndShowsExpandedImage)
{
    ImageList images;
    images.Add(Swatch(Qt::red), QStringLiteral("book"));
    images.Add(Swatch(Qt::green), QStringLiteral("openbook"));
    // Image list indexes also count from 1, so the second image added is 2.
    EXPECT_EQ(images.IndexOf(QStringLiteral("openbook")), 2);
    TreeView t;
    t.setImageList(&images);
    auto& n = t.Nodes();
    n.Add({}, tvwLast, QStringLiteral("All"), QStringLiteral("Stocks"), 1);
    n.Add(QStringLiteral("All"), tvwChild, QStringLiteral("ID1"), QStringLiteral("IBM"), 1);
    // The handler runs while setExpanded raises Expand, so the expanded image is already set when
    // setExpanded returns.
    QObject::connect(&t, &TreeView::Expand, [](Node* node) {
        if (node->Image() == 1)
            node->setExpandedImage(2);
    });
    QSignalSpy expand(&t, &TreeView::Expand);
    Node* root = n(1);
    // cacheKey identifies an icon, so equal keys mean the item shows that same image.
    const qint64 closedKey = root->Item()->icon(0).cacheKey();
    root->setExpanded(true);
    ASSERT_EQ(expand.count(), 1);
    EXPECT_TRUE(root->Expanded());
    EXPECT_EQ(root->ExpandedImage(), 2);
    EXPECT_EQ(root->Item()->icon(0).cacheKey(), images.Icon(2).cacheKey());
    root->setExpanded(false);
    // Collapsing restores the icon the node had before it was expanded.
    EXPECT_EQ(root->Item()->icon(0).cacheKey(), closedKey);
}

TEST(TreeView, NodeClickOnlyForTheLeftButton)
{
    TreeView t;
    auto& n = t.Nodes();
    n.Add({}, tvwLast, QStringLiteral("All"), QStringLiteral("Stocks"), 14);
    n.Add({}, tvwLast, QStringLiteral("Cons"), QStringLiteral("Consultation"), 17);
    t.resize(300, 200);
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    QSignalSpy clicks(&t, &TreeView::NodeClick);
    QSignalSpy downs(&t, &TreeView::MouseDown);
    // Row 2 ("Cons") is the click target; the rectangle is in viewport coordinates, where the
    // mouse events are sent.
    const QPoint onCons = t.visualItemRect(n(2)->Item()).center();
    QTest::mouseClick(t.viewport(), Qt::RightButton, {}, onCons);
    EXPECT_EQ(clicks.count(), 0);
    ASSERT_EQ(downs.count(), 1);
    // MouseDown's first argument is 2 for the right button.
    EXPECT_EQ(downs.at(0).at(0).toInt(), 2);
    EXPECT_FALSE(n(2)->Selected());
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, onCons);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<Node*>(), n(2));
    EXPECT_TRUE(n(2)->Selected());
    EXPECT_EQ(t.SelectedItem(), n(2));
}

TEST(TreeView, KeyDownReportsVirtualKeyCodes)
{
    TreeView t;
    t.Nodes().Add({}, tvwLast, QStringLiteral("All"), QStringLiteral("Stocks"));
    QSignalSpy keys(&t, &TreeView::KeyDown);
    // Shift+Right reports three KeyDowns in all: shift (0x10), then Right (0x27) with shift state
    // 1, then A with shift state 0.
    QTest::keyClick(&t, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&t, Qt::Key_A);
    // The shift key itself comes first, as a key of its own.
    ASSERT_EQ(keys.count(), 3);
    EXPECT_EQ(keys.at(0).at(0).toInt(), 0x10);
    EXPECT_EQ(keys.at(1).at(0).toInt(), 0x27);
    EXPECT_EQ(keys.at(1).at(1).toInt(), 1);
    EXPECT_EQ(keys.at(2).at(0).toInt(), 'A');
    EXPECT_EQ(keys.at(2).at(1).toInt(), 0);
}

TEST(TreeView, WholeCaptionsWithASidewaysScrollBar)
{
    TreeView t;
    auto& n = t.Nodes();
    n.Add({}, tvwLast, QStringLiteral("Stk"), QStringLiteral("ACME"));
    const QString caption = QStringLiteral("Annual Balance Sheet and Income Statement");
    n.Add(QStringLiteral("Stk"), tvwChild, QStringLiteral("Bal"), caption);
    n(1)->setExpanded(true);
    t.resize(120, 200);
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    EXPECT_EQ(t.width(), 120);
    const QRect row = t.visualItemRect(n(2)->Item());
    // Even in a 120-pixel-wide control the row is at least as wide as its text, so the tree
    // scrolls sideways rather than cutting the caption.
    EXPECT_GE(row.width(), t.fontMetrics().horizontalAdvance(caption)) << "the caption is not cut";
    EXPECT_GT(t.horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(t.horizontalScrollBar()->isVisible());
}
