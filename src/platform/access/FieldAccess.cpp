// A line edit's accessibility: its text read as Qt reads it, written only when a user could
// type into it, and then as typing writes it; UseFieldAccess installs it with the others.
#include "platform/access/FieldAccess.h"

#include "platform/access/MenuItemAccess.h"
#include "platform/access/SliderAccess.h"
#include "platform/access/TextEditAccess.h"
#include "platform/access/TextFieldAccess.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

namespace {

class FieldInterface : public TextFieldInterface
{
public:
    explicit FieldInterface(QLineEdit *field) : TextFieldInterface(field, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QString text(QAccessible::Text t) const override
    {
        QString shown;
        if (t == QAccessible::Value)
            shown = Shown(Field()->text());
        return shown.isEmpty() ? QAccessibleWidget::text(t) : shown;
    }

    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        QString value = text;
        int pos = 0;
        if (const QValidator *v = Field()->validator(); v && v->validate(value, pos) != QValidator::Acceptable)
            return;
        Write(0, characterCount(), value);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = TextFieldInterface::state();
        if (Field()->echoMode() != QLineEdit::Normal)
            s.passwordEdit = true;
        return s;
    }

    // The text.
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index != 0 || !Field()->hasSelectedText())
            return;
        *start = Field()->selectionStart();
        *end = *start + int(Field()->selectedText().size());
    }
    int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
    void removeSelection(int index) override
    {
        if (index == 0)
            Field()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            Field()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
    QString text(int start, int end) const override
    {
        if (start > end || Field()->echoMode() != QLineEdit::Normal)
            return QString();
        return Field()->text().mid(start, end - start);
    }
    int characterCount() const override { return int(Field()->text().size()); }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset; // a line edit has one look throughout
        return QString();
    }
    void scrollToSubstring(int start, int end) override
    {
        Field()->setCursorPosition(end);
        Field()->setCursorPosition(start);
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
    }
    // The character's box on the screen: measured from the text cursor, which the field
    // places with its scroll and alignment.
    QRect characterRect(int offset) const override
    {
        const QString ch = text(offset, offset + 1);
        if (ch.isEmpty())
            return QRect();
        const QLineEdit *f = Field();
        const QFontMetrics fm(f->font());
        const QString all = f->text();
        // The field's cursor box is wider than the cursor and centred on it.
        const QRect cursor = f->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = cursor.x() + cursor.width() / 2 + fm.horizontalAdvance(all.left(offset))
                      - fm.horizontalAdvance(all.left(f->cursorPosition()));
        const QRect box(x, cursor.y(), fm.horizontalAdvance(ch), fm.height());
        return QRect(f->mapToGlobal(box.topLeft()), box.size());
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        if (Hidden(start, end))
            return QString();
        return QAccessibleTextInterface::textBeforeOffset(At(offset), type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        if (Hidden(start, end))
            return QString();
        return QAccessibleTextInterface::textAfterOffset(At(offset), type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        if (Hidden(start, end))
            return QString();
        return QAccessibleTextInterface::textAtOffset(At(offset), type, start, end);
    }

private:
    QLineEdit *Field() const { return static_cast<QLineEdit *>(object()); }

    // The edits are made through the field's own editing, as a key makes them: its length
    // limit, input mask, validator (which refuses what it finds invalid) and undo apply, and
    // its textEdited handlers run, which a window follows to keep what the user typed.
    bool ReadOnly() const override { return Field()->isReadOnly(); }
    void Type(int start, int end, const QString &text) override
    {
        if (start < 0 || start > end || end > characterCount() || (start == end && text.isEmpty()))
            return;
        Field()->setSelection(start, end - start);
        Field()->insert(text);
    }

    QString Shown(const QString &text) const
    {
        switch (Field()->echoMode()) {
        case QLineEdit::Normal: return text;
        case QLineEdit::NoEcho: return QString();
        default: return QString(text.size(), QLatin1Char('*'));
        }
    }
    bool Hidden(int *start, int *end) const
    {
        if (Field()->echoMode() == QLineEdit::Normal)
            return false;
        *start = *end = -1;
        return true;
    }
};

QAccessibleInterface *FieldFactory(const QString &className, QObject *object)
{
    // A spin box's inner field is left to Qt: the spin box speaks for it.
    if (className == QLatin1String("QLineEdit") && object && object->isWidgetType()
        && object->objectName() != QLatin1String("qt_spinbox_lineedit"))
        return new FieldInterface(static_cast<QLineEdit *>(object));
    return nullptr;
}

} // namespace

void UseFieldAccess()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(FieldFactory);
    QAccessible::installFactory(TextEditAccess);
    QAccessible::installFactory(MenuItemAccess);
    QAccessible::installFactory(SliderAccess);
}
