// Message box and input box with the runtime's button and answer numbers; a test installs
// a MsgBoxScript to queue the answers and read back what was asked.
#pragma once

#include <QList>
#include <QString>
#include <optional>

class QWidget;

// Buttons (add one icon and optionally a default-button flag).
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;
// Answers.
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// Shows a modal box over owner, the window whose handler asks (any control of it will do); an
// empty title takes the application's name. Returns the answer. While it is open no other
// window of the program acts (platform/events/ModalLock.h); a box that goes away with its window
// answers Cancel or No when it has one, else its first button.
int MsgBox(QWidget *owner, const QString &prompt, int buttons = vbOKOnly, const QString &title = {});
// Shows a modal input box over owner as a message box is shown; "" when cancelled.
QString InputBox(QWidget *owner, const QString &prompt, const QString &title = {},
                 const QString &defaultText = {});

// The same asked outside any window's handler (the update run, start-up, helpers that know no
// window): the box opens over the modal box or dialog on show, else the window the user is in
// (the one a box has just given the focus back to, while no window is active yet), else the
// main window.
int MsgBox(const QString &prompt, int buttons = vbOKOnly, const QString &title = {});
QString InputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {});

// The main window, owner of the boxes asked while no window of the program is active (it sets
// itself at start-up); may be null.
void SetMsgBoxParent(QWidget *parent);

// While one exists, boxes are not shown: each call records what was asked and takes the
// next queued answer. With no answer queued a message box answers with its first button
// (vbOK, vbAbort, vbYes or vbRetry) and an input box answers with its default text.
class MsgBoxScript
{
public:
    struct Call
    {
        bool input = false;       // true for InputBox
        QString prompt;
        int buttons = 0;          // MsgBox only
        QString title;
        QString defaultText;      // InputBox only
        QWidget *owner = nullptr; // the window the box would have been shown over
    };

    MsgBoxScript();
    ~MsgBoxScript();
    MsgBoxScript(const MsgBoxScript &) = delete;
    MsgBoxScript &operator=(const MsgBoxScript &) = delete;

    void QueueAnswer(int answer);
    // std::nullopt stands for Cancel (InputBox returns "").
    void QueueInput(std::optional<QString> text);

    const QList<Call> &Calls() const { return m_calls; }
    qsizetype PendingAnswers() const { return m_answers.size() + m_inputs.size(); }

    static MsgBoxScript *Active();

private:
    friend int MsgBox(QWidget *, const QString &, int, const QString &);
    friend QString InputBox(QWidget *, const QString &, const QString &, const QString &);
    QList<Call> m_calls;
    QList<int> m_answers;
    QList<std::optional<QString>> m_inputs;
    MsgBoxScript *m_previous = nullptr;
};
