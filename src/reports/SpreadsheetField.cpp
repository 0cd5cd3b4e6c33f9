#include "reports/SpreadsheetField.h"

#include <QRegularExpression>

namespace {

// A signed number as the quote fields write one: "-2.50", "+0.92%", "-1,200", "+1/8".
bool IsSignedNumber(const QString &field)
{
    static const QRegularExpression number(QStringLiteral(
        "^[+-] ?(?:[0-9][0-9,]*(?:\\.[0-9]+)?(?: [0-9]+/[0-9]+)?|\\.[0-9]+|[0-9]+/[0-9]+)%?$"));
    return number.match(field).hasMatch();
}

// The first character that is no white space, or a null character when there is none.
// Spreadsheets skip leading blanks in ways of their own: LibreOffice reads a quote after
// blanks as the start of a quoted field, and its "trim spaces" reading drops the blanks
// before it looks for a formula.
QChar FirstVisible(const QString &field)
{
    for (const QChar c : field)
        if (!c.isSpace())
            return c;
    return {};
}

// A spreadsheet takes a field that begins with = + - or @ for a formula, leading blanks
// (or a tab or line end) aside; a leading apostrophe, before any blanks, keeps it text
// whichever way they are read.
QString SpreadsheetText(const QString &field, bool textColumn)
{
    const QChar first = FirstVisible(field);
    if (first != u'=' && first != u'+' && first != u'-' && first != u'@')
        return field;
    if (!textColumn && IsSignedNumber(field.trimmed()))
        return field;
    return QLatin1Char('\'') + field;
}

} // namespace

QString GuardedField(const QString &raw, bool textColumn, const FieldRules &rules)
{
    QString field = SpreadsheetText(raw, textColumn);
    if (!rules.keepLineEnds)
        for (QChar &c : field)
            if (c == u'\t' || c == u'\r' || c == u'\n')
                c = u' ';
    if (rules.asTyped)
        return field;
    const bool quote = rules.alwaysQuoted || field.contains(rules.separator) || field.contains(QLatin1Char('\r'))
                       || field.contains(QLatin1Char('\n')) || FirstVisible(field) == u'"'
                       || (rules.quoteInnerQuotes && field.contains(QLatin1Char('"')));
    if (!quote)
        return field;
    field.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

const FieldRules &PasteRules(qsizetype cells)
{
    return cells == 1 ? OneCellPasteRules : TabTextRules;
}
