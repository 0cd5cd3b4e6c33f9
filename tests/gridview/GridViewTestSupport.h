// Helpers of the grid-view tests: a program folder of its own and real pointer events.
#pragma once

#include "core/SharedState.h"
#include "platform/controls/FlexGrid.h"
#include "platform/files/AppPath.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

class GridViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppPath(home.path());
        CurrentView.clear();
        GridSortOrder = Variant();
        ZoomMode = 0;
    }
    void TearDown() override { ResetAppPath(); }
    QTemporaryDir home;
};

// Fills a grid with the headers in row 0, a hidden title row and the given data rows.
inline void FillGrid(FlexGrid& g, const QStringList& headers, const QList<QStringList>& rows = {})
{
    g.setRows(2);
    g.setCols(int(headers.size()));
    for (int c = 0; c < headers.size(); ++c)
        g.setTextMatrix(0, c, headers[c]);
    for (const QStringList& r : rows)
        g.AddItem(r.join(QLatin1Char('\t')));
}

inline QStringList Headers(const FlexGrid& g)
{
    QStringList h;
    for (int c = 0; c < g.Cols(); ++c)
        h << g.TextMatrix(0, c);
    return h;
}

// Moves the pointer over a cell so that MouseRow/MouseCol name it.
inline void PointAt(FlexGrid& g, int row, int col)
{
    const QPoint wp = g.CellCenter(row, col);
    QWidget* target = g.childAt(wp);
    QTest::mouseMove(target ? target : &g, target ? target->mapFrom(&g, wp) : wp);
}
