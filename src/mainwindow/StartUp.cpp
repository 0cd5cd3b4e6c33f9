// Start-up: one instance only, the splash with its progress, the first-run branch, and on
// later runs the wait and the main window.
#include "mainwindow/StartUp.h"

#include "core/ErrorLog.h"
#include "core/CutWrites.h"
#include "core/mdlRegistry.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSplash.h"
#include "mainwindow/Hooks.h"
#include "mainwindow/LeftoverSweep.h"
#include "mainwindow/Settings.h"
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"
#include "platform/events/YieldWait.h"
#include "platform/files/AppPath.h"
#include "platform/files/FileReplace.h"
#include "platform/files/InstanceLock.h"
#include "platform/files/Registry.h"
#include "platform/MsgBox.h"
#include "platform/runtime/VbError.h"
#include "stocks/StockFiles.h"

#include <QApplication>
#include <QDir>

#include <algorithm>

namespace {

// The program's one-run lock, in the program folder.
QString LockPath(const QString &folder)
{
    return JoinPath(folder, QStringLiteral("Bri510.lck"));
}

} // namespace

SingleInstance::SingleInstance(const QString &folder) : m_lock(std::make_unique<InstanceLock>(LockPath(folder)))
{
    m_first = m_lock->Taken();
    m_cannotLock = !m_first && !m_lock->HeldElsewhere();
    m_cause = m_lock->Cause();
}

SingleInstance::~SingleInstance() = default;

namespace {

std::unique_ptr<SingleInstance> g_instance;
int g_exitCode = 0;

// Tells the user why the program cannot start, and makes the process end with an error.
bool StopStartUp(const QString &text, const QString &title)
{
    g_exitCode = 1;
    MsgBox(text, vbOKOnly | vbCritical, title);
    return false;
}

// The settings file must be read in full before anything may be saved over it; lines it
// skipped go to the error log.
bool SettingsFileUsable()
{
    RegistryStore &store = RegistryStore::Instance();
    const QString file = QDir::toNativeSeparators(store.FilePath());
    if (!store.LoadProblem().isEmpty()) {
        // A path no file can have: nothing could ever be saved there.
        const QString then = store.LoadError() == FileReadError::NameTooLong
                                 ? QStringLiteral("The program stops, as no setting could be saved there. "
                                                  "Give the file a shorter path, then start the program again.")
                                 : QStringLiteral("The program stops so that the file is not replaced. "
                                                  "Move it away or repair it, then start the program again.");
        return StopStartUp(QStringLiteral("The settings file %1 cannot be read: %2.\r\n%3")
                               .arg(file, store.LoadProblem(), then),
                           QStringLiteral("Settings file"));
    }
    for (const QString &note : store.ParseNotes())
        LogError(QStringLiteral("Settings file %1, %2").arg(file, note), 0, QStringLiteral("Registry"),
                 QStringLiteral("Misc_Main"), false);
    if (!store.SetAsideCopy().isEmpty())
        MsgBox(QStringLiteral("The settings file %1 could not be written back in full.\r\n"
                              "The file as it was is kept as %2; the settings go on without what did "
                              "not fit, which the error log lists.")
                   .arg(file, QDir::toNativeSeparators(store.SetAsideCopy())),
               vbOKOnly | vbExclamation, QStringLiteral("Damaged settings file"));
    return true;
}

// Why the program folder cannot be written, in words that follow "cannot be written: ";
// "" when a write there went through after all.
QString ProgramFolderProblem(FileWriteError cause)
{
    switch (cause) {
    case FileWriteError::None:
        return QString();
    case FileWriteError::DiskFull:
        return QStringLiteral("the disk is full");
    case FileWriteError::TooLarge:
        return QStringLiteral("the file size limit set for the program lets it write no file");
    case FileWriteError::Denied:
    case FileWriteError::FolderNotWritable:
        return QStringLiteral("this user may not write to it");
    case FileWriteError::ReadOnlyFileSystem:
        return QStringLiteral("the file system it is on is mounted read-only");
    case FileWriteError::FolderUnchangeable:
        return QStringLiteral("it is marked unchangeable (immutable or append-only)");
    case FileWriteError::NameTooLong:
        return QStringLiteral("its path is longer than the system allows");
    case FileWriteError::NotCreatable:
        return QStringLiteral("the file system it is on makes no new files");
    case FileWriteError::PathNotFound:
    case FileWriteError::NotAFile:
        return QStringLiteral("it does not exist or is not a folder");
    case FileWriteError::Unchangeable:  // a file's, not a folder's
    case FileWriteError::LinkLoop:
    case FileWriteError::DamagedNotKept:
    case FileWriteError::NotReadNotSavedOver:
    case FileWriteError::LinkInSharedFolder:
    case FileWriteError::CopyKeptAside:
    case FileWriteError::LeftCut:
    case FileWriteError::TooLargeToPutBack:
    case FileWriteError::AlreadyThere:
    case FileWriteError::Failed:
        break;
    }
    return FileWriteErrorText(cause);
}

// What of another account's stood at the lock's name, in words that follow the file's name.
QString InTheWay(const InstanceLock::Stranger &stranger)
{
    using Kind = InstanceLock::Stranger::Kind;
    switch (stranger.kind) {
    case Kind::Thing:
        return QStringLiteral("belongs to another account, %1").arg(stranger.account);
    case Kind::Process:
        return QStringLiteral("is held by a process of another account, %1 (process %2)")
            .arg(stranger.account, QString::number(stranger.process));
    case Kind::UnseenProcess:
    case Kind::None:
        break;
    }
    return QStringLiteral("is held by a process that this user cannot see, and that is no run of this user's");
}

// Why the start could not take the program's one-run lock, and what to do.
QString WhyNotLocked(const InstanceLock &lock)
{
    const QString file = QDir::toNativeSeparators(lock.File());
    switch (lock.Refused()) {
    case InstanceLock::Refusal::NotAFile: {
        const QString kind = NotAFileKind(lock.File());
        return QStringLiteral("The program's lock file %1 cannot be used: %2.\r\n"
                              "Move it away, then start the program again.")
            .arg(file, kind.isEmpty() ? QStringLiteral("it is a link, not a file") : kind);
    }
    case InstanceLock::Refusal::LockFile:
        return QStringLiteral("The program's lock file %1 cannot be used: %2.\r\n"
                              "Move it away, then start the program again.")
            .arg(file, FileWriteErrorText(lock.Cause()));
    case InstanceLock::Refusal::OtherMachine:
        return QStringLiteral("The program's lock file %1 says that the program runs on the machine %2 (process %3). "
                              "The file system the program folder is on keeps no locks, so that cannot be "
                              "checked from here.\r\nIf the program does not run there, remove %1, then start "
                              "the program again.")
            .arg(file, lock.OtherMachine(), QString::number(lock.OtherMachineProcess()));
    case InstanceLock::Refusal::NoNameLeft:
        return QStringLiteral("The program's lock file %1 %2, and every name beside it that the program would take "
                              "instead belongs to another account, so this user's runs cannot be kept to one.\r\n"
                              "Have those files removed by their owners or an administrator, then start the "
                              "program again.")
            .arg(file, InTheWay(lock.WentRound()));
    case InstanceLock::Refusal::None:
    case InstanceLock::Refusal::Folder:
        break;
    }
    const QString why = ProgramFolderProblem(lock.Cause());
    return QStringLiteral("The program folder %1 cannot be written%2.\r\n"
                          "The program keeps its data files there; it stops now.")
        .arg(QDir::toNativeSeparators(AppPath()), why.isEmpty() ? QString() : QStringLiteral(": ") + why);
}

// Where another account's file, or another account's lock, stood at the lock's name: the
// start goes on with the lock on a name of the user's, and says so, with what to do.
void SayWhatTheLockWentRound(const InstanceLock &lock)
{
    const InstanceLock::Stranger &stranger = lock.WentRound();
    if (stranger.kind == InstanceLock::Stranger::Kind::None)
        return;
    const QString then = stranger.kind == InstanceLock::Stranger::Kind::Thing
                             ? QStringLiteral("Nothing in it is read. Where it is no longer needed, remove it, or "
                                              "have its owner or an administrator remove it.")
                             : QStringLiteral("Once that process ends, the program takes its usual file again.");
    MsgBox(QStringLiteral("The program's lock file %1 %2, so this user's runs of the program are kept to one by "
                          "%3 instead. The program goes on.\r\n%4")
               .arg(QDir::toNativeSeparators(LockPath(AppPath())), InTheWay(stranger),
                    QDir::toNativeSeparators(lock.File()), then),
           vbOKOnly | vbExclamation, QStringLiteral("Program folder"));
}

// Waits while the splash is up; the window keeps painting. A click on the splash ends the
// wait, and so does the splash closed by any other route: the start goes on at once.
void WaitSplashDelay(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    YieldWait wait;
    wait.Until([] { return SplashClickedAway() || !SplashOpen(); }, milliseconds, 50);
}

// A click on the splash while it is the only window ends the program.
void QuitWhenNothingShown()
{
    if (SplashClickedAway())
        QuitIfNothingShown();
}

} // namespace

// A hand-edited value that is not a number is logged and the default taken, so the start
// goes on to the main window.
int SplashDelayMs()
{
    const Variant value = Setting(QStringLiteral("SplashDelay"));
    if (value.IsEmpty() || value == QString())
        return 5000;
    if (!value.IsNumeric()) {
        LogError(VbError(VbErr::TypeMismatch, StandardErrorDescription(VbErr::TypeMismatch),
                         QString::fromLatin1(ProgramErrorSource)),
                 QStringLiteral("Misc_Main"));
        return 5000;
    }
    return int(std::clamp(value.ToDouble(), 0.0, 20.0) * 1000);
}

int StartUpExitCode()
{
    return g_exitCode;
}

bool Main()
{
    // The start-up runs before the event loop, through boxes, waits and yields of its own:
    // it is a handler like any other, and nothing it holds is freed under it.
    const HandlerScope startUp;
    g_exitCode = 0;
    g_instance.reset();  // a lock of an earlier start in this process is not another program's
    g_instance = std::make_unique<SingleInstance>(AppPath());
    if (g_instance->CannotLock())
        return StopStartUp(WhyNotLocked(g_instance->Lock()), QStringLiteral("Program folder"));
    if (!g_instance->IsFirst())
        return false;
    SayWhatTheLockWentRound(g_instance->Lock());
    // What a write in place cut short left is put back before anything is read.
    const QList<CutWrite> cut = PutBackCutSaves();
    RemoveLeftoversOfCutSaves();
    SayCutWrites(cut);
    if (!SettingsFileUsable())
        return false;
    try {
        ShowStartupSplash();
        DoEvents();
        const int delay = SplashDelayMs();
        SplashProgress(30);
        const Variant runOnce = Setting(QStringLiteral("RunOnce"));
        if (runOnce.IsEmpty() || runOnce == 0) {
            CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
            CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey));
            StoreSetting(QStringLiteral("Path"), AppPath());
            CallHook(MainHooks().ShowNetSetting);
            DoEvents();
        }
        SplashProgress(35);
        const Variant thanks = Setting(QStringLiteral("Thanks"));
        if (thanks.IsEmpty() || thanks == 0) {
            // On a first run the network settings lead on. On a later run with the
            // questionnaire switched back on, the questionnaire opens again: its Close
            // reads the set and the portfolio and shows the main window.
            if (!(runOnce.IsEmpty() || runOnce == 0))
                CallHook(MainHooks().ShowThanks);
            return true;
        }
        ReadStocks();
        ReadPortfolio();
        WaitSplashDelay(delay);
        if (SplashClickedAway()) {
            QuitWhenNothingShown();
            return true;
        }
        SplashProgress(40);
        DoEvents();
        frmMain *main = MainWindow();
        main->show();
        DoEvents();
    } catch (const VbError &e) {
        LogError(e, QStringLiteral("Misc_Main"), true);
    }
    return true;
}
