// A self-pipe between the signal handler and the event loop.
#include "platform/events/ProcessSignals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <utility>

#ifdef Q_OS_WIN

// None of these signals is sent there; a session's end comes as the window's close.
void CatchFileSizeSignal() {}
void HoldQuitSignals() {}
bool InstallQuitSignals(std::function<void()>) { return false; }

#else

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// The pipe between the handler and the event loop. The handler reads the write end in
// whichever thread the signal lands, hence atomics (lock-free, so safe in a handler).
std::atomic<int> g_pipeWrite{-1};
int g_pipeRead = -1;
QPointer<QSocketNotifier> g_notifier;
// Whether a quit is there to take a signal; until then a caught one is kept in g_kept.
std::atomic<bool> g_quitReady{false};
std::atomic<int> g_kept{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

std::function<void()> &QuitAction()
{
    static std::function<void()> quit;
    return quit;
}

// Async-signal-safe: one byte to the pipe, errno as it was.
void OnQuitSignal(int signal)
{
    const int saved = errno;
    if (!g_quitReady.load())
        g_kept.store(signal);
    const char byte = 'q';
    [[maybe_unused]] const ssize_t written = ::write(g_pipeWrite.load(), &byte, 1);
    errno = saved;
}

// Nothing to do: being caught is what keeps the signal from ending the program.
void OnFileSizeSignal(int) {}

bool OpenPipe()
{
    if (g_pipeRead >= 0)
        return true;
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    g_pipeRead = ends[0];
    g_pipeWrite.store(ends[1]);
    return true;
}

// Sets the handler of one quit signal, unless the process was started with it ignored:
// there is no other way it is ignored here, as nothing of the program ignores it.
bool SetQuitHandler(int signal, void (*handler)(int))
{
    struct sigaction current = {};
    if (::sigaction(signal, nullptr, &current) != 0)
        return false;
    if (current.sa_handler == SIG_IGN)
        return true;
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handler;
    action.sa_flags = handler == SIG_DFL ? 0 : SA_RESTART;
    return ::sigaction(signal, &action, nullptr) == 0;
}

bool SetQuitHandlers(void (*handler)(int))
{
    // INT too: Ctrl+C in the terminal that started the program quits as a logout does,
    // rather than ending it halfway through a write.
    const bool set = SetQuitHandler(SIGTERM, handler) && SetQuitHandler(SIGHUP, handler)
                     && SetQuitHandler(SIGINT, handler);
    // A parent may have handed them down blocked: let through only now that their handlers
    // are there, and from main's first line, before any thread inherits this mask.
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGTERM);
    sigaddset(&quitSignals, SIGHUP);
    sigaddset(&quitSignals, SIGINT);
    ::pthread_sigmask(SIG_UNBLOCK, &quitSignals, nullptr);
    return set;
}

// Both at their default; a signal kept for a quit that never came ends the program now, as
// it would have without the handlers.
bool GiveDefaultsBack()
{
    g_quitReady.store(false);
    const bool set = SetQuitHandlers(SIG_DFL);
    if (const int kept = g_kept.exchange(0))
        ::raise(kept);
    return set;
}

void OnPipeReadable()
{
    // However many signals came, one quit: the program's quit refuses a second one anyway.
    char bytes[64];
    while (::read(g_pipeRead, bytes, sizeof bytes) > 0) {
    }
    g_kept.store(0);  // taken, whichever side of the quit's arrival it was caught on
    if (const std::function<void()> quit = QuitAction())
        quit();
}

} // namespace

void CatchFileSizeSignal()
{
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnFileSizeSignal;
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}

void HoldQuitSignals()
{
    // Without a pipe the handler still keeps the signal; InstallQuitSignals then tries again.
    OpenPipe();
    SetQuitHandlers(OnQuitSignal);
}

bool InstallQuitSignals(std::function<void()> quit)
{
    QuitAction() = std::move(quit);
    if (!QuitAction())
        return GiveDefaultsBack();
    if (!QCoreApplication::instance() || !OpenPipe()) {
        GiveDefaultsBack();
        return false;
    }
    if (!g_notifier) {
        g_notifier = new QSocketNotifier(g_pipeRead, QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(g_notifier, &QSocketNotifier::activated, g_notifier, &OnPipeReadable);
    }
    const bool set = SetQuitHandlers(OnQuitSignal);
    g_quitReady.store(true);
    // A signal kept until now runs quit once the loop runs. Its byte may be in the pipe
    // already (or not, when the pipe came only now); a second one still makes one quit.
    if (g_kept.exchange(0)) {
        const char byte = 'q';
        [[maybe_unused]] const ssize_t written = ::write(g_pipeWrite.load(), &byte, 1);
    }
    return set;
}

#endif
