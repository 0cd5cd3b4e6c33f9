// What an item view (a list, a table, a tree) does with a screen reader's request to select or
// unselect a row or a column, judged before it is made. The toolkit's table interface answers
// such a request with what it did: false where the row or column is not there or the view's
// selection mode and behaviour do not allow it, and the accessibility bus passes that answer
// on. The gate (GatedAccess.h) makes the change only after the call has been answered, so it
// answers by this judgement, which follows the toolkit's own rules, and the toolkit judges the
// request again when it is made.
#pragma once

class QAbstractItemView;
class QAccessibleTableInterface;

enum class SelectionRequest { SelectRow, SelectColumn, UnselectRow, UnselectColumn };

// True when the view's own table interface `table` (the toolkit's, not the gate's) would carry
// out the request for the row or column `index` now.
bool ViewTakesSelection(const QAbstractItemView* view, QAccessibleTableInterface* table, SelectionRequest request,
                        int index);

// True when a click can change which of the view's items are selected: its selection mode
// allows a selection. A cell of a view that selects nothing offers no toggle.
bool ViewSelectsItems(const QAbstractItemView* view);
