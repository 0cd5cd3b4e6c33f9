// Opens a web address or a file with the user's default program; tests record instead.
#pragma once

#include <QString>
#include <QStringList>

// A target with a URL scheme is opened as that URL, anything else as a local file path.
// The desktop's opener is watched for a few seconds while the window goes on: false when
// nothing could be opened (no target, no opener that starts, or an opener that ends in a
// fault, as when no browser is installed). An opener still running then counts as opened.
bool ShellOpen(const QString &target);
// The same, and when nothing could be opened a box tells the user so: a file by its full
// path (a page the program wrote stays there to be opened by hand), an address as given.
bool ShellOpenOrSay(const QString &target);
// The box of ShellOpenOrSay.
void SayNotOpened(const QString &target);

// For addresses taken from downloaded pages: opens only absolute http/https addresses;
// anything else is refused (false) and nothing is opened. An address that is taken but
// cannot be opened is told in a box, as by ShellOpenOrSay.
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

// While one exists (and no ShellRecorder does), ShellOpen runs this program in place of the
// desktop's opener, with the same single argument (tests use a small script).
class ShellOpenerOverride
{
public:
    explicit ShellOpenerOverride(const QString &program);
    ~ShellOpenerOverride();
    ShellOpenerOverride(const ShellOpenerOverride &) = delete;
    ShellOpenerOverride &operator=(const ShellOpenerOverride &) = delete;

private:
    QString m_previous;
};
