// Search, cut and replacement steps shared by the sheet builders.
#include "sheets/stock/SheetText.h"

#include "core/TextHelpers.h"
#include "platform/controls/FlexGridRow.h"
#include "platform/runtime/TextScan.h"
#include "platform/runtime/VbError.h"
#include "platform/runtime/VbString.h"

#include <QVarLengthArray>

#include <algorithm>

namespace Sheet {

qsizetype Find(const QString& text, const QString& what, qsizetype from)
{
    return InStr(from, text, what);
}

qsizetype Require(const QString& text, const QString& what, qsizetype from)
{
    const qsizetype at = InStr(from, text, what);
    if (at == 0)
        RaiseError(VbErr::InvalidCall, QStringLiteral("Sheet"), QStringLiteral("Marker not found: ") + what);
    return at;
}

QString Take(const QString& text, qsizetype from, qsizetype to)
{
    return Mid(text, from, to - from);
}

QStringView TakeView(const QString& text, qsizetype from, qsizetype to)
{
    // Mid's checks: a start before 1 or a negative length raises, a start past the end is
    // nothing, a length past the end stops there.
    const qsizetype length = to - from;
    if (from < 1 || length < 0)
        RaiseError(VbErr::InvalidCall);
    if (from > text.size())
        return {};
    return QStringView(text).mid(from - 1, std::min(length, text.size() - (from - 1)));
}

QString ReplaceChain(QString text, std::initializer_list<Replacement> chain)
{
    QVarLengthArray<TextScan::Pair, 16> pairs;
    for (const auto& [from, to] : chain)
        pairs.append({from, to});
    TextScan::ReplaceChainOnTags(text, pairs.constData(), pairs.size());
    return text;
}

void ApplyChain(QString& text, const QVector<Replacement>& chain)
{
    QVarLengthArray<TextScan::Pair, 16> pairs;
    for (const auto& [from, to] : chain)
        pairs.append({from, to});
    TextScan::ReplaceChainOnTags(text, pairs.constData(), pairs.size());
}

QString CellValue(QStringView cellText)
{
    return VisibleText(cellText, true);
}

void AppendCellValue(QStringView cellText, QString& out)
{
    // The walks join the values with tabs into one row: a tab of the page's own stays in
    // its cell as a blank.
    const qsizetype at = out.size();
    AppendVisibleText(cellText, true, out);
    TabsToBlanks(out, at);
}

} // namespace Sheet
