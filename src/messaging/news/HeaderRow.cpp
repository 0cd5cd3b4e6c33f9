// Field rules of the header grid's rows.
#include "messaging/news/HeaderRow.h"

#include <QList>
#include <limits>

namespace {

// Name keeps its colon, so a lookup for "Subject:" compares the whole label, letter case included.
struct Field
{
    QString Name;   // with its colon, as written
    QString Value;
};

// Header lines after the status line, continuation lines joined to their header.
QList<Field> ParseFields(const QString& headerText)
{
    QList<Field> fields;
    const QStringList lines = headerText.split(QStringLiteral("\r\n"));
    // Index 0 is the status line, so fields start at 1.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty())
            continue;
        // A line starting with a blank or tab is appended to the previous field's value,
        // whitespace kept. Before any field exists, it falls through to the colon test instead.
        if ((line[0] == QChar(' ') || line[0] == QChar('\t')) && !fields.isEmpty()) {
            fields.last().Value += line;
            continue;
        }
        const qsizetype colon = line.indexOf(QChar(':'));
        // No colon (-1) or an empty label (colon at 0): the line is dropped.
        if (colon <= 0)
            continue;
        // "Subject: Hi" gives Name "Subject:" and Value " Hi".
        fields.append({line.left(colon + 1), line.mid(colon + 1)});
    }
    return fields;
}

const Field* Find(const QList<Field>& fields, const QString& name)
{
    // When a label repeats, the first one found wins.
    for (const Field& f : fields)
        if (f.Name == name)
            return &f;
    return nullptr;
}

QString ValueOf(const QList<Field>& fields, const QString& name)
{
    const Field* f = Find(fields, name);
    if (!f)
        return {};
    QString value = f->Value;
    // One blank after the label is the separator, not part of the value.
    if (value.startsWith(QChar(' ')))
        value.remove(0, 1);
    return value;
}

QString LinesCell(const QList<Field>& fields)
{
    bool ok = false;
    const qlonglong n = ValueOf(fields, QStringLiteral("Lines:")).trimmed().toLongLong(&ok);
    // " 12 " trims to 12. "40000" is above 32767 and gives "0", as do "" and "abc".
    if (!ok || n > std::numeric_limits<qint16>::max() || n < std::numeric_limits<qint16>::min())
        return QStringLiteral("0");
    return QString::number(n);
}

} // namespace

QString ArticleNumber(const QString& statusLine)
{
    // Only a reply that starts with "221 " gives a number. The digits are counted from index 4 up
    // to the first non-digit: "221 1234 <x> article" gives "1234", and "221 abc" gives "".
    if (!statusLine.startsWith(QStringLiteral("221 ")))
        return {};
    qsizetype end = 4;
    while (end < statusLine.size() && statusLine[end] >= QChar('0') && statusLine[end] <= QChar('9'))
        ++end;
    return statusLine.mid(4, end - 4);
}

QStringList HeaderRowCells(const QString& headerText)
{
    const QList<Field> fields = ParseFields(headerText);
    if (!Find(fields, QStringLiteral("Subject:")))
        return {};
    // With no CR LF, indexOf is -1 and left(-1) returns the whole text as the status line.
    const QString status = headerText.left(headerText.indexOf(QStringLiteral("\r\n")));
    // The first cell is empty, matching the grid's fixed first column.
    return {QString(),
            ValueOf(fields, QStringLiteral("Subject:")),
            ValueOf(fields, QStringLiteral("Date:")),
            ValueOf(fields, QStringLiteral("From:")),
            LinesCell(fields),
            ArticleNumber(status)};
}
