// Item model of FlexGrid over the grid's cell store.
#include "platform/controls/FlexGridModel.h"

#include "platform/controls/FlexGrid.h"

FlexGridModel::FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    // The view's row and column counts come from the grid's view counts, not from the store's.
    return parent.isValid() ? 0 : m_grid->m_viewRows;
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid->m_viewCols;
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    // An index the view has but the store lacks returns no data.
    if (!index.isValid() || index.row() >= m_grid->m_rows || index.column() >= m_grid->m_cols)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_grid->CellAt(index.row(), index.column()).text;
    return {};
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    // Cells are enabled only, so they cannot be selected or edited through the model.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void FlexGridModel::cellsChanged(int top, int left, int bottom, int right)
{
    // An empty or inverted range announces nothing.
    if (top > bottom || left > right)
        return;
    emit dataChanged(index(top, left), index(bottom, right), {Qt::DisplayRole});
}
