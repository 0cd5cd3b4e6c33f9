// Opens a web address or a file with the user's default program; tests record instead.
#pragma once

#include <QString>
#include <QStringList>

// A target with a URL scheme is opened as that URL, anything else as a local file path.
// Returns false when nothing could be opened.
bool ShellOpen(const QString &target);

// For addresses taken from downloaded pages: opens only absolute http/https addresses;
// anything else is refused (false) and nothing is opened.
bool ShellOpenWebLink(const QString &address);
bool IsWebLink(const QString &address);

// While one exists, ShellOpen records its targets here instead of opening them.
class ShellRecorder
{
public:
    ShellRecorder();
    ~ShellRecorder();
    ShellRecorder(const ShellRecorder &) = delete;
    ShellRecorder &operator=(const ShellRecorder &) = delete;

    const QStringList &Opened() const { return m_opened; }

    static ShellRecorder *Active();

private:
    friend bool ShellOpen(const QString &);
    QStringList m_opened;
    ShellRecorder *m_previous = nullptr;
};
