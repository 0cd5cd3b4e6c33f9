#include "platform/controls/FlexGridRow.h"

#include "platform/runtime/TextScan.h"

void TabsToBlanks(QString& text, qsizetype from)
{
    // Most cells hold no tab: then the text is only scanned, never detached.
    qsizetype at = from < text.size() ? TextScan::FindChar(text, u'\t', from) : -1;
    while (at >= 0) {
        text[at] = QLatin1Char(' ');
        at = TextScan::FindChar(text, u'\t', at + 1);
    }
}

QString FlexGridRow(const QStringList& cells)
{
    QString row;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            row += QLatin1Char('\t');
        const qsizetype at = row.size();
        row += cells[i];
        TabsToBlanks(row, at);
    }
    return row;
}
