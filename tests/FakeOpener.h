// A stand-in for the desktop's opener while it exists: a small script that notes each
// argument it is given and ends with a chosen status (3 is what the desktop's opener
// answers when no program opens the target), so no test starts a real browser. The open
// only starts it: a test waits for its end (NoOpenerAtWork) before it looks at the boxes.
#pragma once

#include "platform/Shell.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// Writes an executable shell script (the body follows "#!/bin/sh"); false when it could not.
inline bool WriteShellScript(const QString &path, const QByteArray &body)
{
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly) || script.write("#!/bin/sh\n" + body) < 0)
        return false;
    script.close();
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class FakeOpener
{
public:
    explicit FakeOpener(int exitStatus, const QByteArray &before = {})
    {
        EXPECT_TRUE(m_dir.isValid());
        const QString script = m_dir.filePath(QStringLiteral("opener"));
        // One line per run: the number of arguments, then the first one.
        EXPECT_TRUE(WriteShellScript(script, before + "\nprintf '%s\\n' \"$#:$1\" >> '" + CallsPath().toLocal8Bit()
                                                 + "'\nexit " + QByteArray::number(exitStatus) + "\n"));
        m_override = std::make_unique<ShellOpenerOverride>(script);
    }

    // What each run was given, as "<argument count>:<first argument>".
    QStringList Calls() const
    {
        QFile calls(CallsPath());
        if (!calls.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(calls.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString CallsPath() const { return m_dir.filePath(QStringLiteral("calls")); }

    QTemporaryDir m_dir;
    std::unique_ptr<ShellOpenerOverride> m_override;
};

// True once every opener started has ended and been let go; the box of one that failed was
// asked for before it was let go.
inline bool NoOpenerAtWork()
{
    return QCoreApplication::instance()->findChildren<QProcess *>().isEmpty();
}
