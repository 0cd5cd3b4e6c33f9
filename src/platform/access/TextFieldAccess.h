// What the program's one-line and multi-line text fields (FieldAccess.cpp, TextEditAccess.cpp)
// share for a screen reader: the state and interfaces they offer, and edits that are taken only
// where a user could type (the gate's rule, AccessGate.h, for a field that is not read-only)
// and then made as typing makes them.
#pragma once

#include <QAccessibleEditableTextInterface>
#include <QAccessibleWidget>

class TextFieldInterface : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    TextFieldInterface(QWidget* field, QAccessible::Role role) : QAccessibleWidget(field, role) {}

    // Read-only or editable, its text selectable.
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    void addSelection(int start, int end) override { setSelection(0, start, end); }

    // The edits, each refused where the user could not type.
    void deleteText(int start, int end) override { Write(start, end, QString()); }
    void insertText(int offset, const QString& text) override { Write(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override { Write(start, end, text); }

protected:
    virtual bool ReadOnly() const = 0;
    // Puts text in place of the characters from start to end as typing over a selection does;
    // asked only where the field takes text.
    virtual void Type(int start, int end, const QString& text) = 0;

    // Where a user could type: a field a click reaches (not one disabled, nor one of a window
    // locked under a box or closing) that is not read-only.
    bool TakesText() const;
    void Write(int start, int end, const QString& text)
    {
        if (TakesText())
            Type(start, end, text);
    }
    // The offset a screen reader names, -2 standing for the cursor's.
    int At(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};
