// A fork for the tests that run the program's code in a child of the test process.
// A child of a process with other threads (Qt's pooled ones, the speech engine's) gets a copy of
// every lock those threads held at that instant, and nothing in the child ever lets one go. The
// address sanitizer's allocator takes no care of a fork: a child forked while another thread was
// in it waits for ever in its first allocation of that size. So under the sanitizer the fork is
// made while every other thread is held in a signal handler of ours, each caught in the
// program's or a library's own code, or waiting in a system call, but never in the sanitizer's
// code (where its allocator holds its locks), nor at work in the C library or the loader (whose
// locks the C library's fork and a later load take). A thread that blocks every signal (GLib's)
// is only seen to wait so. A thread caught elsewhere lets the try go, and it is made again a
// millisecond later, for two seconds at most; then the fork is made all the same, said on the
// error output. Without the sanitizer, the C library's own fork takes care of its allocator.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace QuietFork {

namespace Detail {

using Ranges = std::vector<std::pair<std::uintptr_t, std::uintptr_t>>;

// A small file of /proc, whole, as text; empty where it cannot be read.
inline std::vector<char> ReadProc(const char *path)
{
    std::vector<char> text;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.insert(text.end(), buffer, buffer + n);
    ::close(fd);
    text.push_back('\0');
    return text;
}

// Where a library whose name holds `which` is mapped; nothing where it is not loaded.
inline Ranges MappedCode(std::string_view which)
{
    Ranges ranges;
    const std::vector<char> maps = ReadProc("/proc/self/maps");
    for (const char *line = maps.data(); !maps.empty() && *line;) {
        const char *end = std::strchr(line, '\n');
        const std::size_t length = end ? std::size_t(end - line) : std::strlen(line);
        const std::string_view text(line, length);
        if (text.find(which) != std::string_view::npos) {
            unsigned long long from = 0, to = 0;
            if (std::sscanf(line, "%llx-%llx", &from, &to) == 2)
                ranges.emplace_back(std::uintptr_t(from), std::uintptr_t(to));
        }
        line += length + (end ? 1 : 0);
    }
    return ranges;
}

inline bool Within(std::uintptr_t pc, const Ranges &ranges)
{
    for (const auto &[from, to] : ranges)
        if (pc >= from && pc < to)
            return true;
    return false;
}

// Whether thread `tid` of this process waits in a system call made outside the sanitizer's code.
inline bool Waits(long tid, const Ranges &sanitizer)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%ld/syscall", tid);
    const std::vector<char> text = ReadProc(path);
    // "running", or "-1 <sp> <pc>" for a thread stopped outside a call: not waiting.
    if (text.size() < 2 || text[0] < '0' || text[0] > '9')
        return false;
    const char *last = std::strrchr(text.data(), ' ');
    if (!last)
        return false;
    return !Within(std::uintptr_t(std::strtoull(last + 1, nullptr, 16)), sanitizer);
}

// The other threads of this process, listed before any is held (the list is allocated).
inline std::vector<long> OtherThreads()
{
    std::vector<long> others;
    const long self = ::syscall(SYS_gettid);
    if (DIR *tasks = ::opendir("/proc/self/task")) {
        while (const dirent *entry = ::readdir(tasks)) {
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
                continue;
            const long tid = std::strtol(entry->d_name, nullptr, 10);
            if (tid != self)
                others.push_back(tid);
        }
        ::closedir(tasks);
    }
    return others;
}

// Whether thread `tid` blocks `signal` (GLib's own threads block every signal): such a thread
// cannot be held, and is taken as it waits.
inline bool Blocks(long tid, int signal)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%ld/status", tid);
    const std::vector<char> text = ReadProc(path);
    const char *line = text.empty() ? nullptr : std::strstr(text.data(), "\nSigBlk:");
    if (!line)
        return false;
    const unsigned long long blocked = std::strtoull(line + 8, nullptr, 16);
    return (blocked >> (signal - 1)) & 1U;
}

// The signal that holds a thread: one of the real-time ones, which Qt and the C library leave
// alone.
inline int HoldSignal()
{
    return SIGRTMAX - 2;
}

inline std::atomic<int> g_closed{0};         // 1 while the held threads wait
inline std::atomic<std::uint32_t> g_try{0};  // the try under way; a signal of an earlier one is let go
// Counts of a try: the try in the high half, so that a late signal counts for none.
inline std::atomic<std::uint64_t> g_arrived{0};
inline std::atomic<std::uint64_t> g_elsewhere{0};
inline std::atomic<int> g_held{0};
inline const Ranges *g_sanitizer = nullptr;  // where the sanitizer's allocator holds its locks
inline const Ranges *g_system = nullptr;     // the C library and the loader, which hold their own

inline std::uintptr_t Pc(const ucontext_t *context)
{
#if defined(__x86_64__)
    return std::uintptr_t(context->uc_mcontext.gregs[REG_RIP]);
#else
    (void)context;
    return 0;
#endif
}

// Whether the thread was caught in a system call: the kernel goes back after the call with
// EINTR, or to the call itself to make it again.
inline bool InASystemCall(const ucontext_t *context)
{
#if defined(__x86_64__)
    const auto *at = reinterpret_cast<const unsigned char *>(Pc(context));
    const long long result = context->uc_mcontext.gregs[REG_RAX];
    return (at[-2] == 0x0f && at[-1] == 0x05 && result == -EINTR) || (at[0] == 0x0f && at[1] == 0x05);
#else
    (void)context;
    return false;
#endif
}

// Counts one for try `mine`, unless a later try has begun.
inline bool CountFor(std::atomic<std::uint64_t> &counter, std::uint32_t mine)
{
    std::uint64_t seen = counter.load();
    do {
        if (std::uint32_t(seen >> 32) != mine)
            return false;
    } while (!counter.compare_exchange_weak(seen, seen + 1));
    return true;
}

inline std::uint32_t CountOf(const std::atomic<std::uint64_t> &counter, std::uint32_t mine)
{
    const std::uint64_t seen = counter.load();
    return std::uint32_t(seen >> 32) == mine ? std::uint32_t(seen) : 0;
}

inline void Hold(int, siginfo_t *info, void *raw)
{
    const int saved = errno;
    if (info->si_code != SI_QUEUE) {
        errno = saved;
        return;
    }
    const auto mine = std::uint32_t(info->si_value.sival_int);
    const auto *context = static_cast<const ucontext_t *>(raw);
    // Caught in the program's own code or a library's, or waiting in a call outside the
    // sanitizer: it holds none of the allocator's locks, nor one the C library's fork takes.
    const std::uintptr_t pc = Pc(context);
    const bool free = !Within(pc, *g_sanitizer) && (InASystemCall(context) || !Within(pc, *g_system));
    if (!free) {
        if (CountFor(g_elsewhere, mine))
            CountFor(g_arrived, mine);
        errno = saved;
        return;
    }
    g_held.fetch_add(1);
    if (CountFor(g_arrived, mine)) {
        while (g_closed.load() == 1 && g_try.load() == mine)
            ::syscall(SYS_futex, &g_closed, FUTEX_WAIT_PRIVATE, 1, nullptr, nullptr, 0);
    }
    g_held.fetch_sub(1);
    errno = saved;
}

inline void Open()
{
    g_closed.store(0);
    ::syscall(SYS_futex, &g_closed, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
    while (g_held.load() > 0)
        ::sched_yield();
}

} // namespace Detail

inline pid_t Fork()
{
    using namespace Detail;
    static const Ranges sanitizer = MappedCode("libasan");
#if defined(__x86_64__)
    static const bool installed = [] {
        if (sanitizer.empty())
            return false;
        static Ranges system = MappedCode("/libc.so");
        const Ranges loader = MappedCode("/ld-linux");
        system.insert(system.end(), loader.begin(), loader.end());
        g_sanitizer = &sanitizer;
        g_system = &system;
        struct sigaction action {};
        action.sa_sigaction = Hold;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        return ::sigaction(HoldSignal(), &action, nullptr) == 0;
    }();
#else
    const bool installed = false;
#endif
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (installed && std::chrono::steady_clock::now() < end) {
        const std::vector<long> others = OtherThreads();
        // One that blocks the signal (GLib's threads block every signal) cannot be held: it is
        // taken as it is seen, waiting in a call outside the sanitizer, or the try waits.
        std::vector<long> held;
        bool seenWaiting = true;
        for (const long tid : others) {
            if (!Blocks(tid, HoldSignal()))
                held.push_back(tid);
            else if (!Waits(tid, sanitizer))
                seenWaiting = false;
        }
        if (!seenWaiting) {
            ::usleep(1000);
            continue;
        }
        const std::uint32_t attempt = g_try.fetch_add(1) + 1;
        g_arrived.store(std::uint64_t(attempt) << 32);
        g_elsewhere.store(std::uint64_t(attempt) << 32);
        g_closed.store(1);
        std::uint32_t sent = 0;
        for (const long tid : held) {
            siginfo_t info {};
            info.si_signo = HoldSignal();
            info.si_code = SI_QUEUE;
            info.si_pid = ::getpid();
            info.si_uid = ::getuid();
            info.si_value.sival_int = int(attempt);
            if (::syscall(SYS_rt_tgsigqueueinfo, ::getpid(), tid, HoldSignal(), &info) == 0)
                ++sent;
        }
        // A thread that blocks the signal never comes: the try is let go after 100 ms.
        const auto wait = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (CountOf(g_arrived, attempt) < sent && std::chrono::steady_clock::now() < wait)
            ::sched_yield();
        // A thread started meanwhile is in no count: the try is let go.
        if (CountOf(g_arrived, attempt) == sent && CountOf(g_elsewhere, attempt) == 0 && OtherThreads() == others) {
            const pid_t child = ::fork();
            if (child == 0) {
                // The child has none of the held threads.
                g_closed.store(0);
                g_held.store(0);
                return 0;
            }
            g_try.fetch_add(1);  // a signal still on its way is let go
            Open();
            return child;
        }
        g_try.fetch_add(1);
        Open();
        ::usleep(1000);
    }
    if (installed)
        std::fputs("QuietFork: no moment with every other thread held came within 2 s; forking all the same\n",
                    stderr);
    return ::fork();
}

} // namespace QuietFork
