// A self-pipe between the signal handler and the event loop.
#include "platform/events/ProcessSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <utility>

#ifdef Q_OS_WIN

// None of these signals is sent there; a session's end comes as the window's close.
void CatchFileSizeSignal() {}
void HoldQuitSignals() {}
bool InstallQuitSignals(std::function<void()>) { return false; }

#else

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

std::function<void()> &QuitAction()
{
    static std::function<void()> quit;
    return quit;
}

// Async-signal-safe: one byte to the pipe, errno as it was.
void OnQuitSignal(int)
{
    const int saved = errno;
    const char byte = 'q';
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

// Nothing to do: being caught is what keeps the signal from ending the program.
void OnFileSizeSignal(int) {}

sigset_t QuitSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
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
    const bool set = SetQuitHandler(SIGTERM, handler) && SetQuitHandler(SIGHUP, handler);
    // Held or not, they are let go only now that their handlers are there.
    const sigset_t held = QuitSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
    return set;
}

void OnPipeReadable()
{
    // However many signals came, one quit: the program's quit refuses a second one anyway.
    char bytes[64];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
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
    const sigset_t held = QuitSignals();
    ::pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

bool InstallQuitSignals(std::function<void()> quit)
{
    QuitAction() = std::move(quit);
    if (!QuitAction())
        return SetQuitHandlers(SIG_DFL);
    if (g_pipe[0] < 0) {
        if (!QCoreApplication::instance() || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            g_pipe[0] = g_pipe[1] = -1;
            SetQuitHandlers(SIG_DFL);
            return false;
        }
        auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, &OnPipeReadable);
    }
    return SetQuitHandlers(OnQuitSignal);
}

#endif
