// Scripted message/input boxes, recorded shell opens, and opens the desktop cannot make.
#include "FakeOpener.h"
#include "platform/files/AppPath.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "UserInput.h"
#include "WaitFor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <optional>

namespace {
TEST(MsgBox, ScriptAnswersAndRecords)
{
    MsgBoxScript script;
    script.QueueAnswer(vbNo);
    script.QueueInput(QStringLiteral("IBM"));
    script.QueueInput(std::nullopt);
    EXPECT_EQ(MsgBox(QStringLiteral("Quit?"), vbYesNo + vbQuestion, QStringLiteral("Bye")), vbNo);
    EXPECT_EQ(InputBox(QStringLiteral("Symbol"), QStringLiteral("Find"), QStringLiteral("MSFT")), QStringLiteral("IBM"));
    EXPECT_EQ(InputBox(QStringLiteral("Symbol"), QStringLiteral("Find"), QStringLiteral("MSFT")), QString());
    // Nothing queued: the first button answers and the input box keeps its default.
    EXPECT_EQ(MsgBox(QStringLiteral("Sure?"), vbOKCancel), vbOK);
    EXPECT_EQ(InputBox(QStringLiteral("Name")), QString());
    ASSERT_EQ(script.Calls().size(), 5);
    EXPECT_EQ(script.Calls()[0].prompt, QStringLiteral("Quit?"));
    EXPECT_EQ(script.Calls()[0].buttons, vbYesNo + vbQuestion);
    EXPECT_EQ(script.Calls()[0].title, QStringLiteral("Bye"));
    EXPECT_TRUE(script.Calls()[1].input);
    EXPECT_EQ(script.Calls()[1].defaultText, QStringLiteral("MSFT"));
    EXPECT_EQ(script.PendingAnswers(), 0);
}

TEST(MsgBox, TheWindowThatAsksOwnsTheBox)
{
    // The main window is the fallback owner; a second window the user works in asks.
    QWidget mainWindow;
    QWidget reader(&mainWindow, Qt::Dialog);
    mainWindow.show();
    reader.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&reader));
    SetMsgBoxParent(&mainWindow);
    QApplication::setActiveWindow(&reader);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&reader));

    QWidget* owner = nullptr;
    QWindow* transientFor = nullptr;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        owner = box->parentWidget();
        transientFor = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("Load them all?"), vbYesNo), vbNo);
    EXPECT_EQ(owner, &reader);
    EXPECT_EQ(transientFor, reader.windowHandle());

    reader.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &reader; }));
    {
        MsgBoxScript script; // a scripted box records the same owner
        MsgBox(QStringLiteral("Sure?"));
        EXPECT_EQ(script.Calls().value(0).owner, &reader);
        reader.hide(); // a hidden window asks no more: the main window owns the box
        MsgBox(QStringLiteral("Sure?"));
        EXPECT_EQ(script.Calls().value(1).owner, &mainWindow);
    }
    SetMsgBoxParent(nullptr);
}

// While its box is open the window that asked neither acts nor closes (a screen reader's
// press on its Cancel does nothing), and takes its place and focus back afterwards; a window
// closed from outside all the same takes its box along, and the question counts as dismissed.
TEST(MsgBox, TheWindowUnderAnOpenBoxNeitherActsNorTakesTheBoxAlong)
{
    for (const bool input : {false, true})
        for (const bool closedFromOutside : {false, true}) {
            SCOPED_TRACE(std::string(input ? "input box" : "message box")
                         + (closedFromOutside ? ", window closed from outside" : ", Cancel pressed"));
            auto* owner = new QWidget;
            owner->setAttribute(Qt::WA_DeleteOnClose);
            auto* field = new QLineEdit(owner);
            auto* cancel = new QPushButton(QStringLiteral("Cancel"), owner);
            cancel->move(0, 40);
            bool acted = false;
            QObject::connect(cancel, &QPushButton::clicked, owner, [&acted, owner] {
                acted = true;
                owner->close();
            });
            QPointer<QWidget> alive(owner);
            owner->show();
            QApplication::setActiveWindow(owner);
            ASSERT_TRUE(QTest::qWaitForWindowActive(owner));
            field->setFocus();
            SetMsgBoxParent(owner);

            QTimer::singleShot(0, [&] {
                QWidget* box = QApplication::activeModalWidget();
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->parentWidget(), owner);
                if (closedFromOutside) {
                    owner->close();
                    return;
                }
                PressLikeAScreenReader(cancel);
                QTimer::singleShot(400, box, [box, input] {
                    if (input) {
                        auto* dialog = static_cast<QInputDialog*>(box);
                        dialog->setTextValue(QStringLiteral("Tech"));
                        dialog->accept();
                    } else {
                        static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
                    }
                });
            });
            const QString text = input ? InputBox(QStringLiteral("New name?"), QStringLiteral("Rename"),
                                                  QStringLiteral("Old"))
                                       : QString();
            const int answer = input ? 0
                                     : MsgBox(QStringLiteral("Delete everything?"),
                                              vbYesNo | vbExclamation | vbDefaultButton2);
            if (closedFromOutside) {
                EXPECT_TRUE(alive.isNull());
                EXPECT_EQ(text, QString());
                EXPECT_EQ(answer, input ? 0 : vbNo);
            } else {
                EXPECT_FALSE(acted);
                ASSERT_FALSE(alive.isNull());
                EXPECT_TRUE(owner->isEnabled());
                EXPECT_TRUE(cancel->isEnabled());
                EXPECT_EQ(owner->focusWidget(), field);
                EXPECT_EQ(text, input ? QStringLiteral("Tech") : QString());
                EXPECT_EQ(answer, input ? 0 : vbYes);
                delete owner;
            }
            SetMsgBoxParent(nullptr);
        }
}

TEST(MsgBox, ABoxIsWideEnoughForItsWholeTitle)
{
    // A short prompt under a long title: the box still leaves the title bar room for the
    // whole title beside the frame's icon and three buttons (120 pixels under openbox).
    const QString title = QStringLiteral("Brixantello 5.1 Update Finished With Everything");
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int room = QFontMetrics(bold).horizontalAdvance(title) + 120;
    for (const bool input : {false, true}) {
        SCOPED_TRACE(input ? "input box" : "message box");
        int width = 0;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            width = box->width();
            box->close();
        });
        if (input)
            InputBox(QStringLiteral("Name?"), title);
        else
            MsgBox(QStringLiteral("Done."), vbOKOnly, title);
        EXPECT_GE(width, room);
    }
}

TEST(Shell, RecorderCapturesAndWebLinksAreChecked)
{
    ShellRecorder rec;
    EXPECT_TRUE(ShellOpen(QStringLiteral("http://example.test/a")));
    EXPECT_TRUE(ShellOpen(QStringLiteral("/tmp/report.htm")));
    EXPECT_FALSE(ShellOpen(QStringLiteral("  ")));
    const struct { const char *address; bool ok; } links[] = {
        {"http://host.test/x?y=1", true}, {"HTTPS://host.test/", true}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false}, {"/relative/page.htm", false}, {"http://", false},
        {"mailto:a@b.test", false}, {"host.test/page", false},
    };
    for (const auto &l : links)
        EXPECT_EQ(ShellOpenWebLink(QString::fromLatin1(l.address)), l.ok) << l.address;
    EXPECT_EQ(rec.Opened(), (QStringList{QStringLiteral("http://example.test/a"), QStringLiteral("/tmp/report.htm"),
                                         QStringLiteral("http://host.test/x?y=1"), QStringLiteral("HTTPS://host.test/")}));
}

TEST(Shell, TheRecorderComesBeforeAnyOpener)
{
    FakeOpener opener(3);
    ShellRecorder rec;
    EXPECT_TRUE(ShellOpenOrSay(QStringLiteral("http://example.test/a")));
    EXPECT_EQ(rec.Opened().size(), 1);
    EXPECT_TRUE(opener.Calls().isEmpty());
}

// The opener ends with a fault when nothing on the computer opens the target (no browser):
// the open is a failure, and the box says what was not opened and where a page lies.
TEST(Shell, AnOpenerThatFailsIsToldAndOneThatWorksIsNot)
{
    QTemporaryDir home;
    SetAppPath(home.path());
    const QString written = home.filePath(QStringLiteral("Cache/Reports/Summary/IBM.htm"));
    const struct {
        const char *target;
        int status;
        QString shown; // in the box; empty: no box
        const char *title;
    } cases[] = {
        {"http://host.test/q?s=A%26B", 3, QStringLiteral("The address http://host.test/q?s=A%26B could not be opened"),
         "Address not opened"},
        {"mailto:help@host.test", 3, QStringLiteral("The address mailto:help@host.test could not be opened"),
         "Address not opened"},
        {"Cache/Reports/Summary/IBM.htm", 3,
         QStringLiteral("The page was written to %1, but no program").arg(QDir::toNativeSeparators(written)),
         "Page not opened"},
        {"Cache/Reports/Summary/IBM.htm", 0, {}, nullptr},
        {"https://host.test/", 0, {}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.target) + " ends with " + std::to_string(c.status));
        FakeOpener opener(c.status);
        MsgBoxScript boxes;
        EXPECT_TRUE(ShellOpenOrSay(QString::fromLatin1(c.target)));
        WAIT_TRUE(NoOpenerAtWork());
        EXPECT_EQ(opener.Calls().size(), 1);
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(boxes.Calls().isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.Calls().size(), 1);
        EXPECT_TRUE(boxes.Calls()[0].prompt.startsWith(c.shown)) << boxes.Calls()[0].prompt.toStdString();
        EXPECT_EQ(boxes.Calls()[0].title, QString::fromLatin1(c.title));
    }
    // ShellOpen itself only tells its caller; the caller with a message of its own (Help)
    // says it.
    FakeOpener failing(3);
    MsgBoxScript boxes;
    bool failed = false;
    EXPECT_TRUE(ShellOpen(QStringLiteral("http://host.test/"), [&] { failed = true; }));
    WAIT_TRUE(failed);
    EXPECT_TRUE(boxes.Calls().isEmpty());
    ResetAppPath();
}

TEST(Shell, AnOpenerThatCannotStartIsAFailure)
{
    QTemporaryDir dir;
    ShellOpenerOverride missing(dir.filePath(QStringLiteral("no-such-opener")));
    MsgBoxScript boxes;
    EXPECT_TRUE(ShellOpenWebLink(QStringLiteral("http://host.test/page"))); // taken, and tried
    EXPECT_TRUE(boxes.Calls().isEmpty());
    WAIT_EQ(boxes.Calls().size(), 1);
    ASSERT_EQ(boxes.Calls().size(), 1);
    EXPECT_TRUE(boxes.Calls()[0].prompt.contains(QStringLiteral("http://host.test/page")));
}

// The target reaches the opener as one argument, as it stands: no shell reads it.
TEST(Shell, TheOpenerGetsTheTargetAsOneArgument)
{
    FakeOpener opener(0);
    const QString page = QStringLiteral("/tmp/a b/$(touch x) 'q\" ;x.htm");
    EXPECT_TRUE(ShellOpen(page));
    WAIT_EQ(opener.Calls().size(), 1);
    EXPECT_TRUE(ShellOpenWebLink(QStringLiteral("http://host.test/l?s=A%26B%20Co")));
    WAIT_EQ(opener.Calls(),
            (QStringList{QStringLiteral("1:") + page, QStringLiteral("1:http://host.test/l?s=A%26B%20Co")}));
    WAIT_TRUE(NoOpenerAtWork());
}

// The open returns before anything else runs; the window goes on while the opener is
// watched, and the failure is told when the opener ends.
TEST(Shell, TheWindowGoesOnWhileTheOpenerRuns)
{
    FakeOpener opener(3, "sleep 0.3");
    bool ticked = false;
    std::optional<bool> tickedBeforeTheFailure;
    QTimer::singleShot(20, [&] { ticked = true; });
    MsgBoxScript boxes;
    EXPECT_TRUE(ShellOpen(QStringLiteral("https://host.test/"), [&] { tickedBeforeTheFailure = ticked; }));
    EXPECT_FALSE(ticked);
    WAIT_TRUE(tickedBeforeTheFailure.has_value());
    EXPECT_EQ(tickedBeforeTheFailure, std::optional(true));
    EXPECT_TRUE(boxes.Calls().isEmpty());
}
// The desktop's own opener (xdg-open) as on a machine without a desktop session, in
// whatever session the test runs: the program finds an "xdg-open" of the test's own first on
// its search path, which starts the real one with nothing in its environment but a system
// search path, a home of its own, a mailcap list without entries and a browser program of the
// test's own. No session variable, bus address, display or mailcap of the machine's can make
// it take another way or start anything else.
class DesktopOpener
{
public:
    explicit DesktopOpener(const QString &browser)
    {
        const QString real = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        EXPECT_TRUE(m_dir.isValid());
        const QString bin = m_dir.filePath(QStringLiteral("bin"));
        const QString home = m_dir.filePath(QStringLiteral("home"));
        EXPECT_TRUE(QDir().mkpath(bin) && QDir().mkpath(home));
        QFile mailcap(m_dir.filePath(QStringLiteral("mailcap")));
        EXPECT_TRUE(mailcap.open(QIODevice::WriteOnly));
        mailcap.close();
        EXPECT_TRUE(WriteShellScript(bin + QStringLiteral("/xdg-open"),
                                     "exec env -i PATH=/usr/bin:/bin HOME=" + Quoted(home) + " MAILCAPS="
                                         + Quoted(mailcap.fileName()) + " BROWSER=" + Quoted(browser) + ' '
                                         + Quoted(real) + " \"$1\"\n"));
        m_path = qgetenv("PATH");
        qputenv("PATH", bin.toLocal8Bit() + ':' + m_path);
    }
    ~DesktopOpener() { qputenv("PATH", m_path); }

private:
    static QByteArray Quoted(const QString &text)
    {
        return '\'' + text.toLocal8Bit().replace('\'', "'\\''") + '\'';
    }

    QTemporaryDir m_dir;
    QByteArray m_path;
};

// What a user without a browser meets: the real opener ends with a fault, and the box names
// the page the program wrote; with a browser, the page reaches it and no box shows.
TEST(Shell, TheDesktopsOpenerWithoutABrowserIsToldWithOneItIsNot)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        << "xdg-open is missing: the test command installs it (xdg-utils)";
    QTemporaryDir home;
    SetAppPath(home.path());
    const QString page = home.filePath(QStringLiteral("Summary.htm"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body>IBM</body></html>\r\n");
    file.close();
    {
        DesktopOpener desktop(QStringLiteral("no-browser-on-this-computer"));
        MsgBoxScript boxes;
        EXPECT_TRUE(ShellOpenOrSay(page));
        WAIT_TRUE(NoOpenerAtWork());
        ASSERT_EQ(boxes.Calls().size(), 1);
        EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("Page not opened"));
        EXPECT_TRUE(boxes.Calls()[0].prompt.contains(QDir::toNativeSeparators(page)));
    }
    {
        const QString seen = home.filePath(QStringLiteral("seen"));
        const QString browser = home.filePath(QStringLiteral("browser"));
        ASSERT_TRUE(WriteShellScript(browser, "printf '%s\\n' \"$1\" >> '" + seen.toLocal8Bit() + "'\n"));
        DesktopOpener desktop(browser);
        MsgBoxScript boxes;
        EXPECT_TRUE(ShellOpenOrSay(page));
        WAIT_TRUE(NoOpenerAtWork());
        EXPECT_TRUE(boxes.Calls().isEmpty());
        QFile got(seen);
        ASSERT_TRUE(got.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromLocal8Bit(got.readAll()).contains(page));
    }
    ResetAppPath();
}
} // namespace
