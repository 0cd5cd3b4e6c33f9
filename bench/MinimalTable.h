// The baseline a grid fill is measured against: the least a table model can be (a vector of
// texts, one alignment per column, optional header texts) on a shown QTableView, filled and
// reset once, sized with the view's drawing off.
#pragma once

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <QVector>

namespace Bench {

class MinimalModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return m_texts[qsizetype(index.row()) * m_cols + index.column()];
        if (role == Qt::TextAlignmentRole)
            return int(m_align[index.column()]);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_headers.size())
            return m_headers[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // textOf(row, col) gives every cell, alignOf(col) every column's alignment.
    template <class TextOf, class AlignOf>
    void Fill(int rows, int cols, TextOf textOf, AlignOf alignOf, const QStringList& headers = {})
    {
        beginResetModel();
        m_rows = rows;
        m_cols = cols;
        m_headers = headers;
        m_texts.clear();
        m_texts.resize(qsizetype(rows) * cols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                m_texts[qsizetype(r) * cols + c] = textOf(r, c);
        m_align.resize(cols);
        for (int c = 0; c < cols; ++c)
            m_align[c] = alignOf(c);
        endResetModel();
    }
    QString Text(int r, int c) const { return m_texts[qsizetype(r) * m_cols + c]; }

private:
    int m_rows = 0, m_cols = 0;
    QStringList m_headers;
    QVector<QString> m_texts;
    QVector<Qt::Alignment> m_align;
};

// The model on a shown view of the given size, with the grid's default sizes (rows of 240
// twips, columns of 960).
struct MinimalTable
{
    MinimalTable(int width, int height)
    {
        view.setModel(&model);
        view.verticalHeader()->setMinimumSectionSize(1);
        view.verticalHeader()->setDefaultSectionSize(16);
        view.horizontalHeader()->setDefaultSectionSize(64);
        view.resize(width, height);
        view.show();
        QApplication::processEvents();
    }
    // Fills the model with drawing off, then lets `size(view)` set widths and heights, and
    // draws once.
    template <class TextOf, class AlignOf, class Size>
    void Fill(int rows, int cols, TextOf textOf, AlignOf alignOf, Size size, const QStringList& headers = {})
    {
        view.setUpdatesEnabled(false);
        model.Fill(rows, cols, textOf, alignOf, headers);
        size(view);
        view.setUpdatesEnabled(true);
        QApplication::processEvents();
    }
    MinimalModel model;
    QTableView view;
};

} // namespace Bench
