// A screen reader's edits of a text field, one-line or multi-line, as the accessibility bus
// hands them to the field.
#include "platform/MsgBox.h"
#include "RealBoxes.h"
#include "UserInput.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

QAccessibleInterface *Access(QWidget *field)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(field);
    EXPECT_NE(a, nullptr);
    return a;
}

// A field of one kind holding "12345", and the count of what a window follows for typing:
// a one-line field's textEdited, a multi-line field's textChanged (it has no other).
struct Field
{
    QWidget *widget;
    std::function<QString()> text;
    std::function<void()> makeReadOnly;
};

enum class Kind { Line, PlainText, RichText };

Field MakeField(Kind kind, QWidget *window, int *typed)
{
    const QString start = QStringLiteral("12345");
    switch (kind) {
    case Kind::Line: {
        auto *f = new QLineEdit(start, window);
        QObject::connect(f, &QLineEdit::textEdited, [typed] { ++*typed; });
        return {f, [f] { return f->text(); }, [f] { f->setReadOnly(true); }};
    }
    case Kind::PlainText: {
        auto *f = new QPlainTextEdit(start, window);
        QObject::connect(f, &QPlainTextEdit::textChanged, [typed] { ++*typed; });
        return {f, [f] { return f->toPlainText(); }, [f] { f->setReadOnly(true); }};
    }
    case Kind::RichText:
        break;
    }
    auto *f = new QTextEdit(window);
    f->setPlainText(start);
    QObject::connect(f, &QTextEdit::textChanged, [typed] { ++*typed; });
    return {f, [f] { return f->toPlainText(); }, [f] { f->setReadOnly(true); }};
}

} // namespace

// Each way a screen reader writes into a field, one-line or multi-line, takes effect where a
// user could type, and there as typing does (the handlers a window follows for typing run);
// nowhere else: not in a disabled field, a field of a disabled window (as every window behind
// a box is), a hidden field or a read-only field, and only where it takes effect does the
// field read as taking text (the bus answers every edit true, whatever becomes of it).
TEST(FieldAccess, AScreenReaderWritesOnlyWhereAUserCouldTypeAndAsTypingDoes)
{
    const struct
    {
        const char *name;
        std::function<void(QAccessibleInterface *)> edit;
        QString edited; // from "12345"
    } edits[] = {
        {"insert", [](QAccessibleInterface *a) { a->editableTextInterface()->insertText(2, QStringLiteral("ab")); },
         QStringLiteral("12ab345")},
        {"delete", [](QAccessibleInterface *a) { a->editableTextInterface()->deleteText(1, 3); },
         QStringLiteral("145")},
        {"replace", [](QAccessibleInterface *a) { a->editableTextInterface()->replaceText(0, 5, QStringLiteral("9")); },
         QStringLiteral("9")},
        {"set the value", [](QAccessibleInterface *a) { a->setText(QAccessible::Value, QStringLiteral("777")); },
         QStringLiteral("777")},
    };
    enum class State { Open, Disabled, WindowDisabled, Hidden, ReadOnly };
    for (const Kind kind : {Kind::Line, Kind::PlainText, Kind::RichText}) {
        for (const State state :
             {State::Open, State::Disabled, State::WindowDisabled, State::Hidden, State::ReadOnly}) {
            for (const auto &e : edits) {
                SCOPED_TRACE(testing::Message() << e.name << ", kind " << int(kind) << ", state " << int(state));
                QWidget window;
                int typed = 0;
                const Field field = MakeField(kind, &window, &typed);
                if (state == State::Disabled)
                    field.widget->setEnabled(false);
                if (state == State::WindowDisabled)
                    window.setEnabled(false);
                if (state == State::Hidden)
                    field.widget->hide();
                if (state == State::ReadOnly)
                    field.makeReadOnly();
                window.show();
                QAccessibleInterface *a = Access(field.widget);
                ASSERT_NE(a->editableTextInterface(), nullptr);
                const bool editable = a->state().editable;

                e.edit(a);
                AfterTheScreenReadersCall();

                const bool takes = state == State::Open;
                EXPECT_EQ(editable, takes);
                EXPECT_EQ(field.text(), takes ? e.edited : QStringLiteral("12345"));
                EXPECT_EQ(typed, takes ? 1 : 0);
                EXPECT_EQ(a->state().readOnly, state == State::ReadOnly);
                EXPECT_EQ(a->state().disabled, state == State::Disabled || state == State::WindowDisabled);
            }
        }
    }
}

// The field reads as before: its value, a part of it, the cursor and selection, a password
// as stars, and a whole value the field's validator refuses is not set.
TEST(FieldAccess, TheFieldReadsAsItShowsAndItsValidatorHolds)
{
    QWidget window;
    auto *field = new QLineEdit(QStringLiteral("Tech Watch"), &window);
    auto *secret = new QLineEdit(QStringLiteral("hunter2"), &window);
    secret->setEchoMode(QLineEdit::Password);
    auto *number = new QLineEdit(QStringLiteral("12"), &window);
    number->setValidator(new QIntValidator(0, 99, number));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface *a = Access(field);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("Tech Watch"));
    QAccessibleTextInterface *text = a->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 10);
    EXPECT_EQ(text->text(5, 10), QStringLiteral("Watch"));
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(6, QAccessible::WordBoundary, &start, &end), QStringLiteral("Watch"));
    text->setSelection(0, 0, 4);
    AfterTheScreenReadersCall();
    EXPECT_EQ(field->selectedText(), QStringLiteral("Tech"));
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    text->setCursorPosition(3);
    AfterTheScreenReadersCall();
    EXPECT_EQ(text->cursorPosition(), 3);
    // Each character's box lies inside the field, the second right of the first.
    const QRect first = text->characterRect(0);
    const QRect second = text->characterRect(1);
    EXPECT_TRUE(QRect(field->mapToGlobal(QPoint(0, 0)), field->size()).contains(first)) << first.x() << "," << first.y();
    EXPECT_EQ(second.left(), first.left() + first.width());
    EXPECT_EQ(text->offsetAtPoint(QPoint(second.left() + 1, second.center().y())), 1);

    QAccessibleInterface *s = Access(secret);
    EXPECT_EQ(s->text(QAccessible::Value), QStringLiteral("*******"));
    EXPECT_TRUE(s->state().passwordEdit);
    EXPECT_EQ(s->textInterface()->text(0, 7), QString());

    QAccessibleInterface *n = Access(number);
    n->setText(QAccessible::Value, QStringLiteral("abc"));
    AfterTheScreenReadersCall();
    EXPECT_EQ(number->text(), QStringLiteral("12"));
    n->setText(QAccessible::Value, QStringLiteral("42"));
    AfterTheScreenReadersCall();
    EXPECT_EQ(number->text(), QStringLiteral("42"));
}

// A multi-line field of a window locked under a real box reads as before and takes none of a
// screen reader's edits; once the box is gone it takes them as typing does: the caret after
// the new text, one step of the field's undo.
TEST(FieldAccess, AMultiLineFieldBehindABoxReadsButTakesNoEdit)
{
    const QString before = QStringLiteral("Dear Sir,\nthe quote is late.");
    QWidget window;
    auto *body = new QPlainTextEdit(before, &window);
    body->setGeometry(0, 0, 300, 120);
    window.resize(320, 140);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QAccessibleInterface *a = Access(body);
    QAccessibleTextInterface *text = a->textInterface();
    QAccessibleEditableTextInterface *edit = a->editableTextInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(edit, nullptr);

    QString value, part, word;
    QRect first, second;
    bool disabled = false;
    bool editable = true;
    RealBoxes boxes({[&](QWidget *box) {
        editable = a->state().editable;
        edit->insertText(0, QStringLiteral("x"));
        edit->deleteText(0, 4);
        edit->replaceText(0, 4, QStringLiteral("Madam"));
        a->setText(QAccessible::Value, QStringLiteral("gone"));
        AfterTheScreenReadersCall();
        value = a->text(QAccessible::Value);
        part = text->text(10, 13);
        int start = 0;
        int end = 0;
        word = text->textAtOffset(15, QAccessible::WordBoundary, &start, &end);
        first = text->characterRect(0);
        second = text->characterRect(1);
        disabled = a->state().disabled;
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    }});
    MsgBox(&window, QStringLiteral("Send the mail now?"));

    ASSERT_TRUE(boxes.Done());
    EXPECT_EQ(body->toPlainText(), before);
    EXPECT_TRUE(disabled);
    EXPECT_FALSE(editable);
    EXPECT_EQ(value, before);
    EXPECT_EQ(part, QStringLiteral("the"));
    EXPECT_EQ(word, QStringLiteral("quote"));
    // Each character's box lies inside the field, the second right of the first.
    const QRect field(body->viewport()->mapToGlobal(QPoint(0, 0)), body->viewport()->size());
    EXPECT_TRUE(field.contains(first)) << first.x() << "," << first.y();
    EXPECT_NEAR(second.left(), first.left() + first.width(), 1);

    EXPECT_TRUE(a->state().editable);
    edit->replaceText(0, 4, QStringLiteral("Madam"));
    AfterTheScreenReadersCall();
    EXPECT_EQ(body->toPlainText(), QStringLiteral("Madam Sir,\nthe quote is late."));
    EXPECT_EQ(body->textCursor().position(), 5);
    body->undo();
    EXPECT_EQ(body->toPlainText(), before);
}
