// A Cancel, Close or No given by key (Esc, its access key, a box's letter for it) or by a
// screen reader's press, with Return or a click on OK (Apply) right behind it, in each kind of
// window: nothing the user cancelled is done. No data file or setting is written, no mail is
// sent, no purchase or sale is recorded, no window it would have opened opens. The window is
// opened as the program opens it, from the event loop; the keys and clicks come through the
// window as the window system gives them, the ones right behind to the window active then.
#include "MainTestSupport.h"
#include "RealBoxes.h"
#include "StuckBoxGuard.h"
#include "UserInput.h"
#include "WaitFor.h"

#include "core/mdlRegistry.h"
#include "core/settings/Options.h"
#include "core/settings/OptionsState.h"
#include "core/SharedState.h"
#include "messaging/mail/frmEmail.h"
#include "platform/events/ModalDialog.h"
#include "platform/files/Registry.h"
#include "stocks/SetNames.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"
#include "stocks/StocksHooks.h"
#include "stocks/ui/frmPurchace.h"
#include "stocks/ui/LastPar.h"
#include "stocks/ui/Properties.h"
#include "stocks/ui/StkSet.h"
#include "stocks/ui/StockMenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QHash>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

enum class Choice { Esc, AccessKey, LetterAlone, ScreenReader };
enum class Then { Return, ClickOk };

std::string NameOf(Choice c)
{
    switch (c) {
    case Choice::Esc: return "Esc";
    case Choice::AccessKey: return "its access key";
    case Choice::LetterAlone: return "its letter alone";
    case Choice::ScreenReader: return "a screen reader's press";
    }
    return {};
}

// The button of a window whose caption reads `caption` once its access key's mark is dropped.
QAbstractButton *ButtonReading(QWidget *window, const QString &caption)
{
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (QString(b->text()).remove(QLatin1Char('&')) == caption && b->isVisible())
            return b;
    return nullptr;
}

// The user at the keyboard: once the window is up (shown, active, its focus given) it is
// prepared, then the choice is given with what follows right behind it. After that, so that
// the test ends instead of waiting for a user, a modal window that shows (a box or a dialog
// the choice led to) is seen and closed, and the window is closed where what was cancelled
// was done anyway and the window stays.
class User
{
public:
    User(std::function<bool(QWidget *)> isTheWindow, std::function<void(QWidget *)> act,
         std::function<bool(const User &)> done)
        : m_isTheWindow(std::move(isTheWindow)), m_act(std::move(act)), m_done(std::move(done))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
        m_poll.start(5);
        // A timer of its own: the one that acted does not fire again while the choice it gave
        // runs its handler, which may yield and open a window.
        QObject::connect(&m_watch, &QTimer::timeout, [this] { Watch(); });
        m_watch.start(5);
    }
    User(const User &) = delete;
    User &operator=(const User &) = delete;

    bool Acted() const { return m_acted; }
    QWidget *Window() const { return m_window; }
    // The windows that opened after the choice, by title.
    const QStringList &Opened() const { return m_opened; }

private:
    void Poll()
    {
        QWidget *active = QApplication::activeWindow();
        QWidget *focus = QApplication::focusWidget();
        if (m_acted || !active || !m_isTheWindow(active) || !focus || focus->window() != active)
            return;
        m_acted = true;
        m_window = active;
        m_act(active);
    }
    void Watch()
    {
        if (!m_acted)
            return;
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (modal && modal != m_window && !m_seen.contains(modal)) {
            m_seen.append(modal);
            m_opened << modal->windowTitle();
            modal->done(QDialog::Rejected);
        } else if (m_window && m_window->isVisible() && m_done(*this)) {
            m_window->close();
        }
    }

    std::function<bool(QWidget *)> m_isTheWindow;
    std::function<void(QWidget *)> m_act;
    std::function<bool(const User &)> m_done;
    QTimer m_poll;
    QTimer m_watch;
    bool m_acted = false;
    QPointer<QWidget> m_window;
    QStringList m_opened;
    QList<QPointer<QWidget>> m_seen;
};

TransactionRecord Purchase(int shares, int id)
{
    return {QStringLiteral("IBM"), QStringLiteral("1/2/2003"), 10.0f, qint16(shares), 0.0f, QStringLiteral("12"),
            QStringLiteral("Buy"), 0.0, qint16(id)};
}

} // namespace

class CancelHolds : public MainTest
{
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        ResetStocksHooks();
        ASSERT_TRUE(m_mailServer.listen(QHostAddress::LocalHost));
        QObject::connect(&m_mailServer, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = m_mailServer.nextPendingConnection()) {
                ++m_mailConnections;
                s->abort();
                s->deleteLater();
            }
        });
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OptionsState::Instance().Unload();
        ResetStocksHooks();
        MainTest::TearDown();
    }

    // Each case starts from the same files: set 0 of three stocks, current, with IBM chosen;
    // no purchase; a settings file of its own, the set names and Options as they first are.
    void Fresh(int run)
    {
        OptionsState::Instance().Unload();
        RegistryStore::Instance().Open(HomeFile(QStringLiteral("settings%1.reg").arg(run)));
        CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
        CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey));
        FillSet({QStringLiteral("IBM"), QStringLiteral("T2"), QStringLiteral("AAA")});
        for (int row = 0; row < StockCount; ++row)
            Stocks[size_t(row)].LastSale = QStringLiteral("12.50");
        Stocks[0].LowAlert = 10;
        CurrentSet = 0;
        CurrentSymbol = QStringLiteral("IBM");
        ASSERT_TRUE(SaveStocks());
        Portfolio.fill(TransactionRecord{});
        ASSERT_TRUE(SavePortfolio());
        m_mailConnections = 0;
        KeepFiles();
    }
    void Purchases(const std::vector<TransactionRecord> &purchases)
    {
        for (size_t i = 0; i < purchases.size(); ++i)
            Portfolio[i + 1] = purchases[i];
        ASSERT_TRUE(SavePortfolio());
    }
    // Keeps the data files' bytes as they are now, for Changed.
    void KeepFiles()
    {
        m_kept.clear();
        for (const QString &path : {StockSetPath(0), PortfolioPath()})
            m_kept[path] = FileBytes(path);
    }
    bool Changed(const QString &path) const { return FileBytes(path) != m_kept.value(path); }
    static QByteArray FileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    StockMenu m_menu;
    QTcpServer m_mailServer;
    int m_mailConnections = 0;
    QHash<QString, QByteArray> m_kept;
};

TEST_F(CancelHolds, NothingTheUserCancelledIsDone)
{
    const auto titled = [](const char *title) {
        return [title](QWidget *w) { return w->windowTitle() == QLatin1String(title); };
    };
    const struct
    {
        const char *window;
        std::function<void()> open;          // as the program opens it; may hold the loop while modal
        std::function<bool(QWidget *)> is;   // the window, once up
        std::function<void(QWidget *)> prepare;
        const char *cancel, *ok;             // the buttons' captions
        std::function<bool(const User &)> done; // what the user cancelled, done anyway
        std::vector<std::pair<Choice, Then>> ways;
    } windows[] = {
        {"the groups dialog", [] { ShowGroupsDialog(); },
         [](QWidget *w) { return qobject_cast<StkSet *>(w) != nullptr; },
         [](QWidget *w) {
             auto *dialog = static_cast<StkSet *>(w);
             dialog->lstStk->setCurrentRow(2); // AAA, removed from the list
             dialog->lblAction_Click(1);
         },
         "Cancel", "Apply", [this](const User &) { return Changed(StockSetPath(0)); },
         {{Choice::Esc, Then::Return}, {Choice::AccessKey, Then::Return}, {Choice::AccessKey, Then::ClickOk}}},
        {"the \"Delete share?\" box", [this] { m_menu.mnuTree_Click(6); }, titled("Delete share?"), nullptr, "No",
         "Yes", [this](const User &) { return Changed(StockSetPath(0)); },
         {{Choice::AccessKey, Then::Return}, {Choice::LetterAlone, Then::Return}}},
        {"the mail window",
         [this] {
             ModalDialog<frmEmail> email(nullptr);
             email->txtServer->setText(QStringLiteral("127.0.0.1"));
             email->txtToEmail->setText(QStringLiteral("friend@example.org"));
             email->Sender().Port = m_mailServer.serverPort();
             email.Exec();
         },
         [](QWidget *w) { return qobject_cast<frmEmail *>(w) != nullptr; }, nullptr, "Close", "Send",
         [this](const User &) { return m_mailConnections > 0; }, {{Choice::AccessKey, Then::Return}}},
        {"the buy dialog", [this] { m_menu.mnuTree_Click(2); }, titled("Parchase Share"),
         [](QWidget *w) { static_cast<frmPurchace *>(w)->txtShares->setText(QStringLiteral("5")); }, "Cancel", "OK",
         [this](const User &) { return Changed(PortfolioPath()); },
         {{Choice::AccessKey, Then::Return}, {Choice::AccessKey, Then::ClickOk}}},
        {"Sell Share",
         [this] {
             Purchases({Purchase(100, 1)});
             KeepFiles();
             m_menu.mnuTree_Click(3);
         },
         titled("Sell Share"), nullptr, "Cancel", "OK", [this](const User &) { return Changed(PortfolioPath()); },
         {{Choice::AccessKey, Then::Return}, {Choice::AccessKey, Then::ClickOk}}},
        {"the purchase picker",
         [this] {
             Purchases({Purchase(100, 1), Purchase(50, 2)});
             KeepFiles();
             m_menu.mnuTree_Click(3);
         },
         [](QWidget *w) { return qobject_cast<LastPar *>(w) != nullptr; }, nullptr, "Cancel", "Ok",
         [this](const User &user) {
             return user.Opened().contains(QStringLiteral("Sell Share")) || Changed(PortfolioPath());
         },
         {{Choice::AccessKey, Then::Return}, {Choice::AccessKey, Then::ClickOk}}},
        {"Options", [] { ExecModal(OptionsWindow()); },
         [](QWidget *w) { return qobject_cast<Options *>(w) != nullptr; },
         [](QWidget *w) { static_cast<Options *>(w)->chkUpdate[0]->click(); }, "Cancel", "OK",
         [](const User &) {
             const QString key = QString::fromLatin1(SettingsKey);
             return !QueryValue(HKEY_CURRENT_USER, key, QStringLiteral("Update0")).IsEmpty();
         },
         {{Choice::AccessKey, Then::Return}, {Choice::ScreenReader, Then::Return}}},
        {"Properties", [] { ShowProperties(0); },
         [](QWidget *w) { return qobject_cast<Properties *>(w) != nullptr; },
         [](QWidget *w) { static_cast<Properties *>(w)->txtTarget[0]->setText(QStringLiteral("12.5")); }, "Cancel",
         "OK", [this](const User &) { return Changed(StockSetPath(0)); },
         {{Choice::AccessKey, Then::Return}, {Choice::ScreenReader, Then::Return}}},
        {"\"New Set Name\"", [] { ShowGroupsDialog()->lstSets_DblClick(); }, titled("New Set Name"),
         [](QWidget *w) {
             static_cast<QInputDialog *>(w)->setTextValue(QStringLiteral("Tech"));
             // Captioned as a desktop's theme captions them, with access keys (the offscreen
             // platform's captions have none).
             for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
                 b->setText(QLatin1Char('&') + b->text());
         },
         "Cancel", "OK",
         [](const User &) { return SetName(0) == QLatin1String("Tech"); },
         {{Choice::AccessKey, Then::Return}, {Choice::ScreenReader, Then::Return}}},
    };
    int run = 0;
    for (const auto &window : windows)
        for (const auto &way : window.ways) {
            const Choice choice = way.first;
            const Then then = way.second;
            SCOPED_TRACE(std::string(window.window) + ": " + NameOf(choice) + " on " + window.cancel + ", then "
                         + (then == Then::Return ? std::string("Return") : std::string("a click on ") + window.ok));
            Fresh(++run);
            // A box no case asked for (a fault's) is closed past a ceiling, so that the test
            // fails instead of waiting for a user.
            const StuckBoxGuard guard;
            User user(window.is, [&](QWidget *w) {
                if (window.prepare)
                    window.prepare(w);
                QAbstractButton *cancel = ButtonReading(w, QString::fromLatin1(window.cancel));
                QAbstractButton *ok = ButtonReading(w, QString::fromLatin1(window.ok));
                ASSERT_TRUE(cancel && ok);
                const RightBehind behind(
                    then == Then::Return ? KeyToTheActiveWindow(Qt::Key_Return) : ClickIfShown(ok),
                    choice == Choice::ScreenReader ? RightBehind::Input::NoKey : RightBehind::Input::AKey);
                switch (choice) {
                case Choice::Esc: KeyThroughTheWindow(w, Qt::Key_Escape); break;
                case Choice::AccessKey:
                case Choice::LetterAlone: {
                    // The letter the caption shows underlined.
                    const QKeySequence mnemonic = QKeySequence::mnemonic(cancel->text());
                    ASSERT_FALSE(mnemonic.isEmpty());
                    KeyThroughTheWindow(w, mnemonic[0].key(),
                                        choice == Choice::AccessKey ? Qt::AltModifier : Qt::NoModifier);
                    break;
                }
                case Choice::ScreenReader: PressLikeAScreenReader(cancel); break;
                }
            }, window.done);
            bool returned = false;
            QObject context;
            QMetaObject::invokeMethod(
                &context,
                [&] {
                    window.open();
                    returned = true;
                },
                Qt::QueuedConnection);

            WAIT_TRUE(user.Acted());
            const QPointer<QWidget> shown = user.Window();
            WAIT_TRUE(!shown || !shown->isVisible());
            WAIT_TRUE(returned);

            EXPECT_FALSE(guard.Stuck());
            EXPECT_FALSE(window.done(user));
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// A quick No (N, Esc or Alt+N) and a stray Return that reach the program in one go, both in
// the window system's queue before it looks: the box takes the No and nothing after it, so
// the Return never reaches its default button (Yes), hidden as the box is by then.
TEST_F(CancelHolds, AnAnsweredBoxTakesNothingMore)
{
    const struct
    {
        const char *box;
        std::function<void()> ask; // as the program asks it, from the event loop
    } boxes[] = {
        {"\"Delete share?\"", [this] { m_menu.mnuTree_Click(6); }},
        {"the groups dialog's \"Save the changes to ...?\"",
         [] {
             StkSet *dialog = ShowGroupsDialog();
             dialog->lstStk->setCurrentRow(2); // AAA, removed from the list
             dialog->lblAction_Click(1);
             dialog->lstSets->setCurrentRow(1); // another set: the edit is asked about
         }},
    };
    const struct
    {
        const char *name;
        KeyStroke no;
    } answers[] = {
        {"N", {Qt::Key_N}},
        {"Esc", {Qt::Key_Escape}},
        {"Alt+N", {Qt::Key_N, Qt::AltModifier}},
    };
    int run = 0;
    for (const auto &box : boxes)
        for (const auto &answer : answers) {
            SCOPED_TRACE(std::string(box.box) + ": " + answer.name + " and Return in one go");
            Fresh(++run);
            const StuckBoxGuard guard;
            RealBoxes real({[&answer](QWidget *shown) {
                KeysInOneGo(shown->windowHandle(), {answer.no, {Qt::Key_Return}});
            }});
            bool returned = false;
            QObject context;
            QMetaObject::invokeMethod(
                &context,
                [&] {
                    box.ask();
                    returned = true;
                },
                Qt::QueuedConnection);

            WAIT_TRUE(returned);
            ASSERT_TRUE(real.Done());
            EXPECT_FALSE(guard.Stuck());
            EXPECT_FALSE(Changed(StockSetPath(0))) << "the set was written";
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}
