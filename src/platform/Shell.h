// Opens a web address or a file with the user's default program; tests record instead.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// A target with a URL scheme is opened as that URL, anything else as a local file path.
// The desktop's opener is started and the call returns at once, without waiting for it and
// without running the event loop: false only when nothing could be tried (no target, or one
// that is no address). Whether the open worked is known later: when the opener could not
// start, or ended with a fault within a few seconds (as when no browser is installed),
// `onFailed` runs from the event loop, in whichever loop runs next: the caller's own next
// yield (DoEvents, a box, a wait) when it has one, else after it has returned (in an outer
// handler's yield, or at the top level). A caller therefore does not yield straight after an
// open; one that yields later must expect the box there. An opener still at work after
// those seconds counts as opened: it is never killed for it and is let go when it ends;
// those still running when the application object goes away end with it.
bool ShellOpen(const QString &target, std::function<void()> onFailed = {});
// The same, and when nothing could be opened a box tells the user so, from the event loop
// once that is known (as `onFailed` above, so possibly inside the caller's next yield): a
// file by its full path (a page the program wrote stays there to be opened by hand), an
// address as given.
bool ShellOpenOrSay(const QString &target);
// The box of ShellOpenOrSay. It is owned by the window the user is in when it shows.
void SayTargetNotOpened(const QString &target);

// For addresses taken from downloaded pages: opens only absolute http/https addresses;
// anything else is refused (false) and nothing is opened. An address that is taken (true)
// but cannot be opened is told in a box, as by ShellOpenOrSay.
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
    friend bool ShellOpen(const QString &, std::function<void()>);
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
