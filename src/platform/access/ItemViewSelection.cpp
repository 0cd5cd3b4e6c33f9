// A screen reader's selection request to an item view, judged by the toolkit's own rules.
#include "platform/access/ItemViewSelection.h"

#include <QAbstractItemView>
#include <QAccessibleTableInterface>
#include <QTreeView>

namespace {

// The row or column is there: the toolkit's table acts on the first item of the row (or the
// column) among the children of the view's root, and a tree selects a row among the rows it
// shows (the rows its table interface counts).
bool There(const QAbstractItemView *view, QAccessibleTableInterface *table, SelectionRequest request, int index)
{
    const QAbstractItemModel *model = view->model();
    const QModelIndex root = view->rootIndex();
    switch (request) {
    case SelectionRequest::SelectRow:
        if (qobject_cast<const QTreeView *>(view))
            return index >= 0 && index < table->rowCount();
        [[fallthrough]];
    case SelectionRequest::UnselectRow:
        return model->index(index, 0, root).isValid();
    case SelectionRequest::SelectColumn:
    case SelectionRequest::UnselectColumn:
        return model->index(0, index, root).isValid();
    }
    return false;
}

} // namespace

bool ViewTakesSelection(const QAbstractItemView *view, QAccessibleTableInterface *table, SelectionRequest request,
                        int index)
{
    if (!view || !table || !view->model() || !view->selectionModel() || index < 0
        || !There(view, table, request, index))
        return false;
    using View = QAbstractItemView;
    const View::SelectionMode mode = view->selectionMode();
    const View::SelectionBehavior behaviour = view->selectionBehavior();
    // A single selection keeps to one item: a row of several items (or a column of several)
    // is selected only where the view selects whole rows (columns). A single or contiguous
    // selection never loses its last row or column.
    const bool keepsItsLast = mode == View::SingleSelection || mode == View::ContiguousSelection;
    switch (request) {
    case SelectionRequest::SelectRow:
        return behaviour != View::SelectColumns && mode != View::NoSelection
               && !(mode == View::SingleSelection && behaviour != View::SelectRows && table->columnCount() > 1);
    case SelectionRequest::SelectColumn:
        return behaviour != View::SelectRows && mode != View::NoSelection
               && !(mode == View::SingleSelection && behaviour != View::SelectColumns && table->rowCount() > 1);
    case SelectionRequest::UnselectRow:
        return !(keepsItsLast && table->selectedRowCount() == 1);
    case SelectionRequest::UnselectColumn:
        return !(keepsItsLast && table->selectedColumnCount() == 1);
    }
    return false;
}

bool ViewSelectsItems(const QAbstractItemView *view)
{
    return view && view->selectionMode() != QAbstractItemView::NoSelection;
}
