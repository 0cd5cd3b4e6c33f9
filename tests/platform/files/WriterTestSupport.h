// What the file writer's tests share: bytes of a pattern, a folder's files, a save killed part
// way, and a file made without the writer.
#pragma once

#include "platform/files/AnsiText.h"
#include "QuietFork.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

inline QByteArray Pattern(char c, qsizetype size)
{
    QByteArray bytes(size, c);
    for (qsizetype i = 0; i < size; i += 64)
        bytes[i] = '\n';
    return bytes;
}

// The files of a folder, hidden ones too, by name; a full disk's own files left out.
inline QStringList Entries(const QString &folder)
{
    return QDir(folder)
        .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)
        .filter(QRegularExpression(QStringLiteral("^(?!\\.disk-fault-)")));
}

// A save of `path` killed by a file size limit with its signal as it comes, 64 KiB into its
// new bytes (Pattern('n', 1 MiB)): it leaves its temporary file behind, or, for a file written
// in place, the file cut and the copy of its old bytes.
inline ::testing::AssertionResult KillASavePartWay(const QString &path)
{
    const pid_t child = QuietFork::Fork();
    if (child < 0)
        return ::testing::AssertionFailure() << "no child";
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        [[maybe_unused]] const bool written = WriteFileAtomic(path, Pattern('n', 1024 * 1024));
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return ::testing::AssertionFailure() << "no status";
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGXFSZ)
        return ::testing::AssertionFailure() << "the save was not killed in its write: status " << status;
    return ::testing::AssertionSuccess();
}

// A file made without the writer.
inline bool MadeByHand(const QString &path, const QByteArray &bytes)
{
    QFile made(path);
    return made.open(QIODevice::WriteOnly | QIODevice::Truncate) && made.write(bytes) == bytes.size();
}
