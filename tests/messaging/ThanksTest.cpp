// The feedback questionnaire: its lists, the "Thanks" setting, the outbox message
// and the hand-over to the main window.
#include "FirstRunFixture.h"
#include "SettingsWriteFault.h"
#include "messaging/FeedbackMessage.h"
#include "messaging/Thanks.h"
#include "platform/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include <optional>

using ThanksTest = FirstRunFixture;

namespace {
// Gathers each entry's text in list order, so a whole list can be compared in one check; a box
// with no entries gives an empty list.
QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}
} // namespace

TEST_F(ThanksTest, ListsAreFilledAndNothingIsSelected)
{
    Thanks* w = ShowThanks();
    // The age groups, genders and yes/no answers must appear in exactly this order and number; a
    // missing or extra entry fails the comparison.
    EXPECT_EQ(Items(w->cboGroup), (QStringList{"16-24", "25-33", "34-42", "43-51", "52-60", "61+"}));
    EXPECT_EQ(Items(w->cboGender), (QStringList{"Female", "Male"}));
    EXPECT_EQ(Items(w->cboPar), (QStringList{"No", "Yes"}));
    EXPECT_EQ(w->cboWhere->count(), 10);
    EXPECT_EQ(w->cboWhere->itemText(9), QStringLiteral("I forced to use it."));
    const QStringList countries = Items(w->cboCountry);
    // The country list holds 226 entries, and each adjacent pair is compared case-insensitively,
    // so an entry out of order is reported by the later of the two names.
    ASSERT_EQ(countries.size(), 226);
    for (qsizetype i = 1; i < countries.size(); ++i)
        EXPECT_LE(countries[i - 1].compare(countries[i], Qt::CaseInsensitive), 0) << countries[i].toStdString();
    // Each of the five boxes shows empty text right after the form is shown, so the form loads
    // with nothing selected.
    for (QComboBox* box : {w->cboGroup, w->cboGender, w->cboPar, w->cboWhere, w->cboCountry})
        EXPECT_EQ(box->currentText(), QString()) << box->objectName().toStdString();
}

TEST_F(ThanksTest, LoadStoresThanksOnlyWhenItWasMissing)
{
    // With no "Thanks" value stored, showing the form checks the box and writes "1".
    Thanks* w = ShowThanks();
    EXPECT_TRUE(w->chkPrompt->isChecked());
    EXPECT_EQ(Stored("Thanks"), QStringLiteral("1"));
    delete w;

    // A stored "0" is kept as it is and leaves the box unchecked; a click then writes "1" at once,
    // without waiting for the form to close.
    Store("Thanks", QStringLiteral("0"));
    w = ShowThanks();
    EXPECT_FALSE(w->chkPrompt->isChecked());
    EXPECT_EQ(Stored("Thanks"), QStringLiteral("0"));
    QTest::mouseClick(w->chkPrompt, Qt::LeftButton);
    EXPECT_EQ(Stored("Thanks"), QStringLiteral("1"));
}

// Each label is padded with dots to 16 characters, and a space follows, so the value starts at
// column 18. A field left unset (Gender, Zip, Parchase, Heard) still gets its line with an empty
// value. A rule of 52 underscores comes before and after the comments, and the last rule has no
// line break after it.
TEST_F(ThanksTest, MessageHasFourteenLinesWithSeventeenCharacterLabels)
{
    FeedbackAnswers a;
    a.Date = "12/14/26";
    a.From = "me@example.org";
    a.Group = "25-33";
    a.Country = "Nowhere Land";
    a.Comments = "one\r\ntwo";
    const QString rule(52, QChar('_'));
    EXPECT_EQ(ComposeFeedbackMessage(a),
              "    Brixantello Telvor Brixantello 5.1 First Time User Feedback\r\n"
              "    ________________________________________\r\n"
              "\r\n"
              "Date............ 12/14/26\r\n"
              "From............ me@example.org\r\n"
              "Group age....... 25-33\r\n"
              "Gender.......... \r\n"
              "Country......... Nowhere Land\r\n"
              "Zip............. \r\n"
              "Parchase........ \r\n"
              "Heard........... \r\n"
                  + rule + "\r\nComments: one\r\ntwo\r\n" + rule);
}

TEST_F(ThanksTest, OutboxAndMailServerPrompt)
{
    // Group and Zip are set in every case. Country, gender or comments decide whether a message is
    // queued. An empty or one-character stored server leads to the prompt; a one-character typed
    // answer is still stored. A cancelled prompt stores and queues nothing.
    struct Case
    {
        const char* name;
        QString country, gender, comments, storedServer;
        std::optional<QString> answer;   // the prompt's answer; nullopt cancels
        bool prompted;
        bool queued;
        QString serverAfter;
    };
    const QList<Case> cases = {
        {"OnlyOtherAnswers", "", "", "", "", QString("x"), false, false, ""},
        {"ServerStored", "Typed Land", "", "", "mail.isp.example", std::nullopt, false, true, "mail.isp.example"},
        {"OneCharacterAnswerIsStored", "", "Male", "", "", QString("m"), true, true, "m"},
        {"ShortStoredServerAsksAgain", "", "", "hi", "m", QString("mx.example"), true, true, "mx.example"},
        {"CancelQueuesNothing", "", "", "hi", "", std::nullopt, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outbox is emptied each time, so the queue check sees only this case's SendData.
        Store("Q_Message", QString());
        Store("EmailServer", c.storedServer);
        Store("Email", QStringLiteral("me@example.org"));
        MsgBoxScript script;
        // An answer is queued even where no prompt is expected; the count of calls below shows
        // whether it was used.
        script.QueueInput(c.answer);
        Thanks w;
        w.cboGroup->setCurrentIndex(0);
        w.txtZip->setText(QStringLiteral("12345"));
        w.cboCountry->setEditText(c.country);
        // For an empty gender, findText finds nothing and gives -1, which leaves the box with no
        // selection.
        w.cboGender->setCurrentIndex(w.cboGender->findText(c.gender));
        w.txtComments->setPlainText(c.comments);
        w.SendData();
        ASSERT_EQ(script.Calls().size(), c.prompted ? 1 : 0);
        if (c.prompted) {
            EXPECT_EQ(script.Calls()[0].title, QStringLiteral("Mail Server"));
            EXPECT_EQ(script.Calls()[0].prompt,
                      QStringLiteral("Please enter your mail server address.\r\nEx.: \"mail.example.net\""));
            EXPECT_EQ(script.Calls()[0].defaultText, QString());
        }
        // After a cancel, the stored server stays empty, and after OnlyOtherAnswers it is never
        // asked for, so an empty stored server also stays empty.
        EXPECT_EQ(Stored("EmailServer"), c.serverAfter);
        const QString queued = Stored("Q_Message");
        EXPECT_EQ(!queued.isEmpty(), c.queued);
        if (c.queued) {
            FeedbackAnswers a;
            // The expected message is built with today's date in the system's short format, since
            // SendData stamps the current date. Index 0 of the age list is "16-24".
            a.Date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
            a.From = "me@example.org";
            a.Group = "16-24";
            a.Country = c.country;
            a.Gender = c.gender;
            a.Zip = "12345";
            a.Comments = c.comments;
            EXPECT_EQ(queued, ComposeFeedbackMessage(a));
        }
    }
}

TEST_F(ThanksTest, CommentLinesKeepCrLfAndANewerMessageReplacesTheQueuedOne)
{
    Store("EmailServer", QStringLiteral("mail.isp.example"));
    Store("Q_Message", QStringLiteral("older message"));
    Thanks w;
    // A plain "\n" typed in the comments must reach the message as "\r\n", and the new message
    // replaces the older queued one rather than being appended to it.
    w.txtComments->setPlainText(QStringLiteral("first\nsecond"));
    w.SendData();
    const QString queued = Stored("Q_Message");
    EXPECT_TRUE(queued.contains(QStringLiteral("Comments: first\r\nsecond\r\n")));
    EXPECT_FALSE(queued.contains(QStringLiteral("older")));
    // The outbox survives a restart of the program, line breaks and all.
    RegistryStore::Instance().Reload();
    // Reloading reads the store again from its file, so a line break lost in saving would show up
    // here.
    EXPECT_EQ(Stored("Q_Message"), queued);
}

TEST_F(ThanksTest, CloseQueuesShowsTheMainWindowAndGoesAway)
{
    Store("EmailServer", QStringLiteral("mail.isp.example"));
    Thanks* w = ShowThanks();
    w->cboGender->setCurrentIndex(0);
    // Escape does not close the questionnaire, while Return does: the main window is shown once
    // and the answers are queued.
    QTest::keyClick(w->txtZip, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(w->txtZip, Qt::Key_Return);
    EXPECT_EQ(mainShown, 1);
    // Gender index 0 is "Female", the first entry of the list checked above.
    EXPECT_TRUE(Stored("Q_Message").contains(QStringLiteral("Gender.......... Female\r\n")));
    // The form removes itself after closing; the wait ends once no Thanks window is open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return OpenWindow<Thanks>() == nullptr; }, 30000));
}

// The questionnaire with a settings file that refuses every change: the mail server typed and
// the answers keep their earlier values, said in one box, and "don't show" shows the stored
// choice again with a box of its own.
TEST_F(ThanksTest, WhatTheFileRefusesIsSaidOnceAndPutBack)
{
    // The settings are opened from a file inside the test folder, so that SettingsWriteFault can
    // block writes to it. The key is created and the values are stored before the fault starts.
    const QString settings = dir.filePath(QStringLiteral("conf/registry.reg"));
    RegistryStore::Instance().Open(settings);
    CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
    Store("EmailServer", QString());
    Store("Q_Message", QStringLiteral("older message"));
    Store("Thanks", QStringLiteral("1"));
    Thanks w;
    w.show();
    w.txtComments->setPlainText(QStringLiteral("hi"));
    MsgBoxScript script;
    script.QueueInput(QStringLiteral("mail.isp.example"));
    {
        SettingsWriteFault fault(settings);
        ASSERT_TRUE(fault.Blocks());
        w.SendData();
        QTest::mouseClick(w.chkPrompt, Qt::LeftButton);
    }
    // Call 0 is the mail server prompt, call 1 is the single box for everything SendData could not
    // save, and call 2 is the box for the refused checkbox click.
    ASSERT_EQ(script.Calls().size(), 3);
    EXPECT_EQ(script.Calls()[1].title, QStringLiteral("Settings not saved"));
    EXPECT_TRUE(script.Calls()[1].prompt.contains(
        QStringLiteral("Not saved, so kept as before: the mail server, your answers to the questionnaire.")))
        << script.Calls()[1].prompt.toStdString();
    EXPECT_EQ(script.Calls()[2].title, QStringLiteral("Settings not saved"));
    EXPECT_TRUE(script.Calls()[2].prompt.contains(QStringLiteral("\"Don't Show this massage anymore\"")))
        << script.Calls()[2].prompt.toStdString();
    // The refused click leaves the box checked, matching the stored "1".
    EXPECT_TRUE(w.chkPrompt->isChecked());
    EXPECT_EQ(Stored("EmailServer"), QString());
    EXPECT_EQ(Stored("Q_Message"), QStringLiteral("older message"));
    EXPECT_EQ(Stored("Thanks"), QStringLiteral("1"));
}

// Close with answers the settings file does not take (the file refused, or letters it cannot
// hold): the box says so, the answers stay in the window, which stays open, and the main
// window comes all the same, once; a later Close that the file takes queues them and goes.
TEST_F(ThanksTest, AnswersTheFileRefusesStayInTheWindowForAnotherClose)
{
    const QString hebrew = QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd");
    const struct
    {
        const char* what;
        bool fileRefuses;
        QString comments, later;  // what is typed, and what the user leaves for the second Close
        QString told;             // what the box says after the settings file's name
    } cases[] = {
        {"the settings file refuses", true, QStringLiteral("hi"), QStringLiteral("hi"),
         QStringLiteral("Not saved, so kept as before: your answers to the questionnaire. Your answers stay in this "
                        "window.")},
        {"letters the file cannot hold", false, QStringLiteral("hi ") + hebrew, QStringLiteral("hi"),
         QString::fromUtf8("The settings file holds windows-1252 text, which has no \u2068\"\u05e9\"\u2069, "
                           "\u2068\"\u05dc\"\u2069, \u2068\"\u05d5\"\u2069 and \u2068\"\u05dd\"\u2069, so this is "
                           "kept as before: your answers to the questionnaire. Your answers stay in this window.")},
    };
    // Each case gets its own folder (conf1, conf2), so the first case's moved file cannot affect
    // the second.
    int folder = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own, as the fault moves it aside.
        const QString settings = dir.filePath(QStringLiteral("conf%1/registry.reg").arg(++folder));
        RegistryStore::Instance().Open(settings);
        CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
        Store("EmailServer", QStringLiteral("mail.isp.example"));
        Store("Q_Message", QStringLiteral("older message"));
        Store("Thanks", QStringLiteral("1"));
        // The counter is reset so that each case counts its own showings of the main window.
        mainShown = 0;
        QPointer<Thanks> w = ShowThanks();
        w->txtComments->setPlainText(c.comments);
        MsgBoxScript script;
        {
            // Only the first case blocks the file; the second fails because its comments hold
            // letters outside windows-1252.
            std::optional<SettingsWriteFault> fault;
            if (c.fileRefuses) {
                fault.emplace(settings);
                ASSERT_TRUE(fault->Blocks());
            }
            QTest::mouseClick(w->cmdClose, Qt::LeftButton);
        }
        ASSERT_EQ(script.Calls().size(), 1);
        EXPECT_EQ(script.Calls()[0].title, QStringLiteral("Settings not saved"));
        // The text before the expected ending names the settings file, so only the ending after
        // the last "\r\n" is compared.
        EXPECT_TRUE(script.Calls()[0].prompt.endsWith(QStringLiteral("\r\n") + c.told))
            << script.Calls()[0].prompt.toStdString();
        EXPECT_EQ(Stored("Q_Message"), QStringLiteral("older message"));
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->txtComments->toPlainText(), c.comments);
        EXPECT_EQ(mainShown, 1);

        // The second Close runs with the file writable and plain comments; it must queue them
        // without a new box and without showing the main window again.
        w->txtComments->setPlainText(c.later);
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
        EXPECT_EQ(script.Calls().size(), 1) << "nothing more to say";
        EXPECT_TRUE(Stored("Q_Message").contains(QStringLiteral("Comments: ") + c.later + QStringLiteral("\r\n")));
        EXPECT_EQ(mainShown, 1) << "the main window is shown once";
        // The window may end up hidden or deleted; either ends the wait, and deleting a null
        // pointer does nothing.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }, 30000));
        delete w.data();
    }
}
