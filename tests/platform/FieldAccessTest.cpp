// A screen reader's edits of a text field, as the accessibility bus hands them to the field.
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QIntValidator>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

QAccessibleInterface *Access(QLineEdit *field)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(field);
    EXPECT_NE(a, nullptr);
    return a;
}

} // namespace

// Each way a screen reader writes into a field takes effect where a user could type, and
// nowhere else: not in a disabled field, a field of a disabled window (as every window
// behind a box is) or a read-only field.
TEST(FieldAccess, AScreenReaderWritesOnlyWhereAUserCouldType)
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
    enum class State { Open, Disabled, WindowDisabled, ReadOnly };
    for (const State state : {State::Open, State::Disabled, State::WindowDisabled, State::ReadOnly}) {
        for (const auto &e : edits) {
            SCOPED_TRACE(testing::Message() << e.name << ", state " << int(state));
            QWidget window;
            auto *field = new QLineEdit(QStringLiteral("12345"), &window);
            int changes = 0;
            QObject::connect(field, &QLineEdit::textChanged, [&] { ++changes; });
            if (state == State::Disabled)
                field->setEnabled(false);
            if (state == State::WindowDisabled)
                window.setEnabled(false);
            if (state == State::ReadOnly)
                field->setReadOnly(true);
            QAccessibleInterface *a = Access(field);
            ASSERT_NE(a->editableTextInterface(), nullptr);

            e.edit(a);

            const bool takes = state == State::Open;
            EXPECT_EQ(field->text(), takes ? e.edited : QStringLiteral("12345"));
            EXPECT_EQ(changes, takes ? 1 : 0);
            EXPECT_EQ(a->state().readOnly, state == State::ReadOnly);
            EXPECT_EQ(a->state().disabled, state == State::Disabled || state == State::WindowDisabled);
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
    EXPECT_EQ(field->selectedText(), QStringLiteral("Tech"));
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    text->setCursorPosition(3);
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
    EXPECT_EQ(number->text(), QStringLiteral("12"));
    n->setText(QAccessible::Value, QStringLiteral("42"));
    EXPECT_EQ(number->text(), QStringLiteral("42"));
}
