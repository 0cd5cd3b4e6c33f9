// The settings window's text fields written by a screen reader: what it puts into a field is
// kept as typed text is, and OK stores it.
#include "settings_Fixture.h"
#include "UserInput.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <functional>

using SettingsScreenReader = SettingsFixture;

// The field's text is written through its accessible interface in three ways: the whole value at
// once, an insert at the end, and a replace of every character. The row's text must then show and
// be stored by OK.
TEST_F(SettingsScreenReader, TextAScreenReaderPutsIntoAFieldIsStoredByOk)
{
    using Edit = std::function<void(QAccessibleInterface*, const QString&)>;
    const Edit wholeValue = [](QAccessibleInterface* a, const QString& text) { a->setText(QAccessible::Value, text); };
    const Edit insert = [](QAccessibleInterface* a, const QString& text) {
        // Inserting at the end gives the expected text only if the field starts empty, which the
        // exact check after the edit confirms.
        a->editableTextInterface()->insertText(a->textInterface()->characterCount(), text);
    };
    const Edit replaceAll = [](QAccessibleInterface* a, const QString& text) {
        a->editableTextInterface()->replaceText(0, a->textInterface()->characterCount(), text);
    };
    const struct
    {
        const char* name;
        QLineEdit* Options::*field;
        Edit edit;
        QString text;
        QString key;
    } rows[] = {
        {"Splash delay", &Options::Text1, wholeValue, "2.5", "SplashDelay"},
        {"Saver delay", &Options::Text2, replaceAll, "45", "SaverDelay"},
        {"News server", &Options::txtNewsServ, insert, "news.isp.example", "NewsServer"},
        {"Mail server", &Options::txtEmailServ, wholeValue, "mail.isp.example", "EmailServer"},
        {"Email", &Options::txtEmailAddress, insert, "me@isp.example", "Email"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Options* w = OptionsWindow();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // The member pointer picks the row's field on this window.
        QLineEdit* field = w->*row.field;
        // The field's page shows, as a user turns to it before typing.
        for (int page = 0; page < int(w->frm.size()); ++page)
            if (w->frm[size_t(page)]->isAncestorOf(field))
                w->lblNav_Click(page);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field);
        ASSERT_NE(a, nullptr);
        // Rows need the editable text interface; without it the edits could not run.
        ASSERT_NE(a->editableTextInterface(), nullptr);

        row.edit(a, row.text);
        // Lets the field finish handling the accessibility call before its text is read.
        AfterTheScreenReadersCall();
        ASSERT_EQ(field->text(), row.text);
        w->cmd_OK->click();

        EXPECT_EQ(Stored(row.key), row.text);
        // OK unloaded the shared state, so the next row builds a new window.
        EXPECT_FALSE(OptionsState::Instance().Loaded()) << "the window closed";
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
