// The item model behind FlexGrid: a thin view of the grid's own cell store, so the
// grid decides when the table view hears of changes.
#pragma once

#include <QAbstractTableModel>

class FlexGrid;

class FlexGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit FlexGridModel(FlexGrid* grid);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Structure changes are announced around the grid's own edits of its store.
    void beginRows(int first, int last, bool insert) { insert ? beginInsertRows({}, first, last) : beginRemoveRows({}, first, last); }
    void endRows(bool insert) { insert ? endInsertRows() : endRemoveRows(); }
    void beginCols(int first, int last, bool insert) { insert ? beginInsertColumns({}, first, last) : beginRemoveColumns({}, first, last); }
    void endCols(bool insert) { insert ? endInsertColumns() : endRemoveColumns(); }
    void cellsChanged(int top, int left, int bottom, int right);

private:
    FlexGrid* m_grid;
};
