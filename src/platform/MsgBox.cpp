// Message and input boxes on QMessageBox / QInputDialog, or answered by a test script.
#include "platform/MsgBox.h"

#include "platform/events/ModalDialog.h"
#include "platform/events/ModalLock.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>
#include <optional>

namespace {
MsgBoxScript *g_active = nullptr;
QPointer<QWidget> g_parent;

QString TitleOr(const QString &title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// A menu or a tooltip owns no box: the window it belongs to does.
QWidget *OwningWindow(QWidget *w)
{
    QWidget *window = w ? w->window() : nullptr;
    while (window && (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip))
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

// The window whose handler asks owns its box, so the box opens over it and that window stays
// in front after the answer. A window no longer on the screen asks no more; a box asked
// outside any window goes over the modal box or dialog on show, else the window the user is
// in, else the main window.
QWidget *BoxOwner(QWidget *asking)
{
    QWidget *owner = OwningWindow(asking);
    if (owner && owner->isVisible())
        return owner;
    owner = QApplication::activeModalWidget();
    if (!owner)
        owner = OwningWindow(QApplication::activeWindow());
    // Just after a box the window manager has not yet made its window active again.
    if (!owner || !owner->isVisible())
        owner = WindowBackFromModal();
    if (!owner)
        owner = g_parent;
    return owner;
}

// Width that lets a window manager show the whole title beside its icon and buttons: the
// title in a bold type, with room for a title bar's icon and three buttons.
int TitleRoom(const QString &title)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    constexpr int IconAndButtons = 120;
    return QFontMetrics(bold).horizontalAdvance(title) + IconAndButtons;
}

// Widens a box to its title's room. The box's own layout sizes it from its prompt (a message
// box even fixes its size when shown), so a minimum width on the box itself does not hold: a
// spacer of that width inside the layout does.
void MakeRoomForTitle(QDialog &box)
{
    QLayout *layout = box.layout();
    if (!layout)
        return;
    const QMargins m = layout->contentsMargins();
    auto *spacer = new QSpacerItem(std::max(0, TitleRoom(box.windowTitle()) - m.left() - m.right()), 0,
                                   QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (auto *grid = qobject_cast<QGridLayout *>(layout))
        grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
    else
        layout->addItem(spacer);
}


int FirstAnswer(int buttons)
{
    switch (buttons & 7) {
    case vbOKCancel: return vbOK;
    case vbAbortRetryIgnore: return vbAbort;
    case vbYesNoCancel:
    case vbYesNo: return vbYes;
    case vbRetryCancel: return vbRetry;
    default: return vbOK;
    }
}

int ShowBox(QWidget *owner, const QString &prompt, int buttons, const QString &title)
{
    QPointer<QMessageBox> box = new QMessageBox(owner);
    box->setWindowTitle(TitleOr(title));
    box->setText(prompt);
    box->setTextFormat(Qt::PlainText);
    switch (buttons & 0x70) {
    case vbCritical: box->setIcon(QMessageBox::Critical); break;
    case vbQuestion: box->setIcon(QMessageBox::Question); break;
    case vbExclamation: box->setIcon(QMessageBox::Warning); break;
    case vbInformation: box->setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct B { QMessageBox::StandardButton qt; int answer; };
    QList<B> list;
    switch (buttons & 7) {
    case vbOKCancel: list = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
        list = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel:
        list = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo: list = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: list = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: list = {{QMessageBox::Ok, vbOK}}; break;
    }
    QMessageBox::StandardButtons all;
    for (const B &b : list)
        all |= b.qt;
    box->setStandardButtons(all);
    const int def = (buttons >> 8) & 3;
    if (def < list.size())
        box->setDefaultButton(list[def].qt);
    MakeRoomForTitle(*box);
    const std::optional<int> clicked = ExecModal(box);
    delete box;
    if (clicked)
        for (const B &b : list)
            if (*clicked == b.qt)
                return b.answer;
    // Closed with Esc or the title bar, or gone with its window: the answer that changes
    // nothing, Cancel or No when the box has one, else the first.
    for (const int dismiss : {vbCancel, vbNo})
        for (const B &b : list)
            if (b.answer == dismiss)
                return dismiss;
    return list.first().answer;
}
} // namespace

MsgBoxScript::MsgBoxScript() : m_previous(g_active)
{
    g_active = this;
}

MsgBoxScript::~MsgBoxScript()
{
    g_active = m_previous;
}

void MsgBoxScript::QueueAnswer(int answer)
{
    m_answers.append(answer);
}

void MsgBoxScript::QueueInput(std::optional<QString> text)
{
    m_inputs.append(std::move(text));
}

MsgBoxScript *MsgBoxScript::Active()
{
    return g_active;
}

void SetMsgBoxParent(QWidget *parent)
{
    g_parent = parent;
}

int MsgBox(QWidget *owner, const QString &prompt, int buttons, const QString &title)
{
    QWidget *over = BoxOwner(owner);
    if (MsgBoxScript *s = g_active) {
        s->m_calls.append({false, prompt, buttons, TitleOr(title), QString(), over});
        return s->m_answers.isEmpty() ? FirstAnswer(buttons) : s->m_answers.takeFirst();
    }
    return ShowBox(over, prompt, buttons, title);
}

int MsgBox(const QString &prompt, int buttons, const QString &title)
{
    return MsgBox(nullptr, prompt, buttons, title);
}

QString InputBox(QWidget *owner, const QString &prompt, const QString &title, const QString &defaultText)
{
    QWidget *over = BoxOwner(owner);
    if (MsgBoxScript *s = g_active) {
        s->m_calls.append({true, prompt, 0, TitleOr(title), defaultText, over});
        if (s->m_inputs.isEmpty())
            return defaultText;
        const std::optional<QString> answer = s->m_inputs.takeFirst();
        return answer.value_or(QString());
    }
    QPointer<QInputDialog> box = new QInputDialog(over);
    box->setWindowTitle(TitleOr(title));
    box->setLabelText(prompt);
    box->setTextValue(defaultText);
    (void)box->sizeHint(); // the input box makes its layout on first use
    MakeRoomForTitle(*box);
    const std::optional<int> result = ExecModal(box);
    const QString text = result == QDialog::Accepted ? box->textValue() : QString();
    delete box;
    return text;
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    return InputBox(nullptr, prompt, title, defaultText);
}
