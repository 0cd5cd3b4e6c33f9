// A multi-line text field's accessibility: its text read as Qt reads it, written only where a
// user could type into it, and then as typing writes it.
#include "platform/access/TextEditAccess.h"

#include "platform/access/TextFieldAccess.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// One attribute of a text run as a screen reader reads them ("name:value;"), with the
// characters that separate them escaped in the value.
void AddAttribute(QString &attributes, const char *name, const QString &value)
{
    QString escaped;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char(';') || c == QLatin1Char(',')
            || c == QLatin1Char('=') || c == QLatin1Char('"'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    attributes += QLatin1String(name) + QLatin1Char(':') + escaped + QLatin1Char(';');
}

QString Rgb(const QColor &c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// QPlainTextEdit and QTextEdit offer the same members under the same names: one interface
// serves both.
template <class Edit>
class TextEditInterface : public TextFieldInterface
{
public:
    TextEditInterface(Edit *edit, QAccessible::Role role) : TextFieldInterface(edit, role) {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? Field()->toPlainText() : QAccessibleWidget::text(t);
    }

    // A whole value replaces the text as typing over all of it does.
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t == QAccessible::Value)
            Write(0, characterCount(), text);
        else
            QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = TextFieldInterface::state();
        s.multiLine = true;
        return s;
    }

    // The text.
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        const QTextCursor c = Field()->textCursor();
        if (index != 0 || !c.hasSelection())
            return;
        *start = c.selectionStart();
        *end = c.selectionEnd();
    }
    int selectionCount() const override { return Field()->textCursor().hasSelection() ? 1 : 0; }
    void removeSelection(int index) override
    {
        if (index != 0)
            return;
        QTextCursor c = Field()->textCursor();
        c.clearSelection();
        Field()->setTextCursor(c);
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0 && InRange(start, end))
            Field()->setTextCursor(Span(start, end));
    }
    int cursorPosition() const override { return Field()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        if (InRange(position, position))
            Field()->setTextCursor(Span(position, position));
    }
    QString text(int start, int end) const override
    {
        if (!InRange(start, end))
            return QString();
        QString part = Span(start, end).selectedText();
        part.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
        part.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
        return part;
    }
    int characterCount() const override { return Field()->document()->characterCount() - 1; }

    // A character's box on the screen: from the text cursor's box before it, which the field
    // places with its scroll and layout, as wide as the character in its own font.
    QRect characterRect(int offset) const override
    {
        const QString ch = text(offset, offset + 1);
        if (ch.isEmpty())
            return QRect();
        const QRect cursor = Field()->cursorRect(Span(offset, offset));
        const QFontMetrics fm(FontAt(offset));
        const QRect box(cursor.x() + cursor.width() / 2, cursor.y(), fm.horizontalAdvance(ch), cursor.height());
        return QRect(Field()->viewport()->mapToGlobal(box.topLeft()), box.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint at = Field()->viewport()->mapFromGlobal(point);
        if (!Field()->viewport()->rect().contains(at))
            return -1;
        return Field()->cursorForPosition(at).position();
    }
    void scrollToSubstring(int start, int end) override
    {
        if (!InRange(start, end))
            return;
        setCursorPosition(end);
        setCursorPosition(start);
        Field()->ensureCursorVisible();
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        const QPair<int, int> at = Boundaries(At(offset), type);
        if (at.first <= 0)
            return Nothing(start, end);
        return Part(Boundaries(at.first - 1, type), start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        const QPair<int, int> at = Boundaries(At(offset), type);
        if (at.first < 0 || at.second >= characterCount())
            return Nothing(start, end);
        return Part(Boundaries(at.second, type), start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return Part(Boundaries(At(offset), type), start, end);
    }

    // The run of one look around a character, and that look: font, style and colours.
    QString attributes(int offset, int *start, int *end) const override
    {
        offset = At(offset);
        const int count = characterCount();
        if (offset == -1 || (offset == count && count > 0))
            offset = count - 1; // the end of the text reads as its last character
        if (offset < 0 || offset > count) {
            *start = *end = -1;
            return QString();
        }
        const QTextBlock block = Field()->document()->findBlock(offset);
        QTextCharFormat format = block.charFormat();
        *start = offset;
        *end = block.position() + block.length();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment run = it.fragment();
            if (run.contains(offset)) {
                format = run.charFormat();
                *start = run.position();
                *end = run.position() + run.length();
                break;
            }
        }
        const QFont font = format.font().resolve(Field()->document()->defaultFont());
        QString attributes;
        if (!font.family().isEmpty())
            AddAttribute(attributes, "font-family", font.family());
        if (font.pointSize() > 0)
            AddAttribute(attributes, "font-size", QStringLiteral("%1pt").arg(font.pointSize()));
        AddAttribute(attributes, "font-weight", font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"));
        AddAttribute(attributes, "font-style", font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
        if (font.underline() || format.underlineStyle() != QTextCharFormat::NoUnderline)
            AddAttribute(attributes, "text-underline-style", QStringLiteral("solid"));
        if (format.foreground().style() == Qt::SolidPattern)
            AddAttribute(attributes, "color", Rgb(format.foreground().color()));
        if (format.background().style() == Qt::SolidPattern)
            AddAttribute(attributes, "background-color", Rgb(format.background().color()));
        return attributes;
    }

private:
    Edit *Field() const { return static_cast<Edit *>(object()); }

    bool ReadOnly() const override { return Field()->isReadOnly(); }

    // An edit is one step of the field's undo, with its change signals, and the caret after
    // the text.
    void Type(int start, int end, const QString &text) override
    {
        if (!InRange(start, end))
            return;
        QTextCursor c = Span(start, end);
        c.insertText(text);
        Field()->setTextCursor(c);
    }

    bool InRange(int start, int end) const { return start >= 0 && start <= end && end <= characterCount(); }
    QTextCursor Span(int start, int end) const
    {
        QTextCursor c = Field()->textCursor();
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        return c;
    }
    QFont FontAt(int offset) const
    {
        // A cursor's format is that of the character before it.
        return Span(offset + 1, offset + 1).charFormat().font().resolve(Field()->document()->defaultFont());
    }
    // The word, line ... around offset; (-1, -1) outside the text.
    QPair<int, int> Boundaries(int offset, QAccessible::TextBoundaryType type) const
    {
        if (!InRange(offset, offset))
            return {-1, -1};
        return QAccessible::qAccessibleTextBoundaryHelper(Span(offset, offset), type);
    }
    QString Part(QPair<int, int> range, int *start, int *end) const
    {
        if (range.first < 0)
            return Nothing(start, end);
        *start = range.first;
        *end = range.second;
        return text(range.first, range.second);
    }
    static QString Nothing(int *start, int *end)
    {
        *start = *end = -1;
        return QString();
    }
};

} // namespace

QAccessibleInterface *TextEditAccess(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("QPlainTextEdit"))
        return new TextEditInterface<QPlainTextEdit>(static_cast<QPlainTextEdit *>(object), QAccessible::EditableText);
    if (className == QLatin1String("QTextEdit"))
        return new TextEditInterface<QTextEdit>(static_cast<QTextEdit *>(object), QAccessible::EditableText);
    // A browser shows text to read: Qt names it so too.
    if (className == QLatin1String("QTextBrowser"))
        return new TextEditInterface<QTextEdit>(static_cast<QTextEdit *>(object), QAccessible::StaticText);
    return nullptr;
}
