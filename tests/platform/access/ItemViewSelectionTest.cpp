// A screen reader's request to select or unselect a row or a column of a list, a table or a
// tree, as the accessibility bus hands it to the view's table interface: the answer, given
// before the selection is made, is what then happens.
#include "UserInput.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using View = QAbstractItemView;

std::unique_ptr<View> MakeTable(int rows, int columns)
{
    auto t = std::make_unique<QTableWidget>(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            t->setItem(r, c, new QTableWidgetItem(QString::number(r * columns + c)));
    return t;
}

std::unique_ptr<View> MakeTree()
{
    auto t = std::make_unique<QTreeWidget>();
    t->setHeaderLabels({QStringLiteral("Group"), QStringLiteral("Stocks")});
    for (const char *name : {"Tech", "Banks", "Oil"})
        t->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(name), QStringLiteral("3")}));
    return t;
}

std::unique_ptr<View> MakeList()
{
    auto l = std::make_unique<QListWidget>();
    l->addItems({QStringLiteral("IBM"), QStringLiteral("MSFT"), QStringLiteral("ORCL")});
    return l;
}

const struct
{
    const char *name;
    std::function<std::unique_ptr<View>()> make;
} kViews[] = {
    {"table of 3 x 3", [] { return MakeTable(3, 3); }},
    {"table of one column", [] { return MakeTable(3, 1); }},
    {"table of one row", [] { return MakeTable(1, 3); }},
    {"tree of two columns", MakeTree},
    {"list", MakeList},
};

enum class Request { SelectRow, SelectColumn, UnselectRow, UnselectColumn };

const View::SelectionMode kModes[] = {View::NoSelection, View::SingleSelection, View::MultiSelection,
                                      View::ExtendedSelection, View::ContiguousSelection};
const View::SelectionBehavior kBehaviours[] = {View::SelectItems, View::SelectRows, View::SelectColumns};

bool Ask(QAccessibleTableInterface *t, Request request, int index)
{
    switch (request) {
    case Request::SelectRow: return t->selectRow(index);
    case Request::SelectColumn: return t->selectColumn(index);
    case Request::UnselectRow: return t->unselectRow(index);
    case Request::UnselectColumn: return t->unselectColumn(index);
    }
    return false;
}

// Whether the row or column stands as the request asked: selected, or no longer selected.
bool Done(QAccessibleTableInterface *t, Request request, int index)
{
    switch (request) {
    case Request::SelectRow: return t->isRowSelected(index);
    case Request::SelectColumn: return t->isColumnSelected(index);
    case Request::UnselectRow: return !t->isRowSelected(index);
    case Request::UnselectColumn: return !t->isColumnSelected(index);
    }
    return false;
}

} // namespace

// Every request, in every selection mode and behaviour, for a row or column there and for one
// that is not (before the first, 50 past the last): the answer is true exactly where the
// request is then carried out. An unselect finds every item selected, one in a single or
// contiguous selection that keeps its last. Answers of both kinds come: a row past the last,
// a view that selects nothing, a row asked of a view that selects columns, are all answered
// false; a row there in a view that selects rows is answered true.
TEST(ItemViewSelection, ASelectionIsAnsweredAsItIsThenMade)
{
    const Request requests[] = {Request::SelectRow, Request::SelectColumn, Request::UnselectRow,
                                Request::UnselectColumn};
    int answeredTrue = 0;
    int answeredFalse = 0;
    for (const auto &kind : kViews) {
        for (const View::SelectionMode mode : kModes) {
            for (const View::SelectionBehavior behaviour : kBehaviours) {
                for (const Request request : requests) {
                    const bool unselect = request == Request::UnselectRow || request == Request::UnselectColumn;
                    for (const int index : {0, 2, -1, 52}) {
                        SCOPED_TRACE(testing::Message() << kind.name << ", mode " << int(mode) << ", behaviour "
                                                        << int(behaviour) << ", request " << int(request)
                                                        << ", index " << index);
                        const std::unique_ptr<View> view = kind.make();
                        view->show();
                        if (unselect) {
                            view->setSelectionMode(View::MultiSelection);
                            view->selectAll();
                        }
                        view->setSelectionMode(mode);
                        view->setSelectionBehavior(behaviour);
                        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(view.get());
                        ASSERT_NE(a, nullptr);
                        QAccessibleTableInterface *t = a->tableInterface();
                        ASSERT_NE(t, nullptr);
                        const bool ofRows = request == Request::SelectRow || request == Request::UnselectRow;
                        const bool there = index >= 0 && index < (ofRows ? t->rowCount() : t->columnCount());
                        const bool before = there && Done(t, request, index);

                        const bool answer = Ask(t, request, index);
                        AfterTheScreenReadersCall();

                        (answer ? answeredTrue : answeredFalse)++;
                        if (there && !before) {
                            EXPECT_EQ(answer, Done(t, request, index));
                        }
                        const bool refused = !there || (mode == View::NoSelection && !unselect)
                                             || (request == Request::SelectRow && behaviour == View::SelectColumns);
                        if (refused) {
                            EXPECT_FALSE(answer);
                        }
                        if (request == Request::SelectRow && behaviour == View::SelectRows && !refused) {
                            EXPECT_TRUE(answer);
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(answeredTrue, 0);
    EXPECT_GT(answeredFalse, 0);
}

// A view the gate refuses (its window disabled, as under a box) answers every request false
// and keeps its selection; a cell of a view that selects nothing (as the program's grids)
// offers no toggle, while a cell of a list offers one and the bus's toggle selects it.
TEST(ItemViewSelection, NothingIsAnsweredTrueWhereNothingIsSelected)
{
    QWidget window;
    auto *grid = new QTableWidget(3, 3, &window);
    grid->setSelectionMode(View::NoSelection);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid->setItem(r, c, new QTableWidgetItem(QString::number(r * 3 + c)));
    auto *list = new QListWidget(&window);
    list->addItems({QStringLiteral("IBM"), QStringLiteral("MSFT")});
    list->move(0, 150);
    window.resize(320, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(grid)->tableInterface()->cellAt(1, 1);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->actionInterface(), nullptr);
    EXPECT_TRUE(cell->actionInterface()->actionNames().isEmpty());
    QAccessibleInterface *item = QAccessible::queryAccessibleInterface(list)->tableInterface()->cellAt(1, 0);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->actionInterface(), nullptr);
    EXPECT_EQ(item->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});

    QAccessibleTableInterface *rows = QAccessible::queryAccessibleInterface(list)->tableInterface();
    window.setEnabled(false);
    EXPECT_FALSE(rows->selectRow(0));
    EXPECT_TRUE(item->actionInterface()->actionNames().isEmpty());
    AfterTheScreenReadersCall();
    EXPECT_TRUE(list->selectedItems().isEmpty());

    window.setEnabled(true);
    item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    AfterTheScreenReadersCall();
    EXPECT_TRUE(list->item(1)->isSelected());
}
