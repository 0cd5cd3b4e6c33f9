// A self-pipe between the signal handler and the event loop.
#include "platform/ProcessSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <utility>

#ifdef Q_OS_WIN

// Neither signal is sent there; a session's end comes as the window's close.
void IgnoreFileSizeSignal() {}
bool InstallQuitSignals(std::function<void()>) { return false; }

#else

#include <cerrno>
#include <csignal>

#include <fcntl.h>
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

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

bool InstallQuitSignals(std::function<void()> quit)
{
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    QuitAction() = std::move(quit);
    if (!QuitAction()) {
        action.sa_handler = SIG_DFL;
        return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGHUP, &action, nullptr) == 0;
    }
    if (g_pipe[0] < 0) {
        if (!QCoreApplication::instance() || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            g_pipe[0] = g_pipe[1] = -1;
            return false;
        }
        auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, &OnPipeReadable);
    }
    action.sa_handler = OnQuitSignal;
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGHUP, &action, nullptr) == 0;
}

#endif
