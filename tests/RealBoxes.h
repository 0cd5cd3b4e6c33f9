// The program's real boxes answered as a user answers them: each box, once it is the active
// window with its focus given, gets its step, typically one key typed into it (the key goes to
// the box's focused control, as a user's key does, not to a chosen button). What a scripted
// answer cannot show shows here: which button the focus and the default are on, which window
// owns the box, what the other windows do while it is open.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

// One step per box, in the order the boxes open.
using BoxStep = std::function<void(QWidget *box)>;

inline BoxStep TypeKey(Qt::Key key)
{
    return [key](QWidget *box) { QTest::keyClick(box->windowHandle(), key); };
}

class RealBoxes
{
public:
    struct Seen
    {
        QString title;
        QPointer<QWidget> owner; // the window the box opened over
        QString focus;           // the text of its focused control when the step came
    };

    explicit RealBoxes(QList<BoxStep> steps) : m_steps(std::move(steps))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
        m_poll.start(5);
    }
    RealBoxes(const RealBoxes &) = delete;
    RealBoxes &operator=(const RealBoxes &) = delete;

    // Every box seen, one more than the steps when an unexpected box came (and was dismissed).
    const QList<Seen> &Boxes() const { return m_seen; }
    // Every step given its box.
    bool Done() const { return m_seen.size() >= m_steps.size(); }

private:
    void Poll()
    {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || m_boxes.contains(box))
            return;
        QWidget *focus = QApplication::focusWidget();
        if (QApplication::activeWindow() != box || !focus || focus->window() != box)
            return; // not up yet: the window system has yet to make it active
        m_boxes.append(box);
        m_seen.append({box->windowTitle(), box->parentWidget() ? box->parentWidget()->window() : nullptr,
                       focus->property("text").toString().remove(QLatin1Char('&'))});
        if (m_seen.size() > m_steps.size()) {
            // A box no step was given for: dismissed, so that the test ends instead of
            // waiting for a user, and seen in Boxes().
            if (auto *dialog = qobject_cast<QDialog *>(box))
                dialog->done(QDialog::Rejected);
            return;
        }
        const BoxStep step = m_steps[m_seen.size() - 1];
        step(box);
    }

    QList<BoxStep> m_steps;
    QList<Seen> m_seen;
    QList<QPointer<QWidget>> m_boxes; // each box gets one step, nested ones included
    QTimer m_poll;
};
