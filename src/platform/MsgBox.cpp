// Message and input boxes on QMessageBox / QInputDialog, or answered by a test script.
#include "platform/MsgBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>

namespace {
MsgBoxScript *g_active = nullptr;
QPointer<QWidget> g_parent;

QString TitleOr(const QString &title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// The window that asks owns its box, so the box opens over it and the window stays in front
// after the answer: the modal box or dialog on show, else the window the user is in, else the
// main window.
QWidget *BoxOwner()
{
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    // A menu is no owner: the window it belongs to is.
    while (owner && (owner->windowType() == Qt::Popup || owner->windowType() == Qt::ToolTip))
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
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

int ShowBox(const QString &prompt, int buttons, const QString &title)
{
    QMessageBox box(BoxOwner());
    box.setWindowTitle(TitleOr(title));
    box.setText(prompt);
    box.setTextFormat(Qt::PlainText);
    switch (buttons & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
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
    box.setStandardButtons(all);
    const int def = (buttons >> 8) & 3;
    if (def < list.size())
        box.setDefaultButton(list[def].qt);
    MakeRoomForTitle(box);
    // Closing the box with Esc or the title bar answers Cancel when there is one, else the first.
    const int clicked = box.exec();
    for (const B &b : list)
        if (clicked == b.qt)
            return b.answer;
    for (const B &b : list)
        if (b.answer == vbCancel)
            return vbCancel;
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

int MsgBox(const QString &prompt, int buttons, const QString &title)
{
    if (MsgBoxScript *s = g_active) {
        s->m_calls.append({false, prompt, buttons, TitleOr(title), QString(), BoxOwner()});
        return s->m_answers.isEmpty() ? FirstAnswer(buttons) : s->m_answers.takeFirst();
    }
    return ShowBox(prompt, buttons, title);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    if (MsgBoxScript *s = g_active) {
        s->m_calls.append({true, prompt, 0, TitleOr(title), defaultText, BoxOwner()});
        if (s->m_inputs.isEmpty())
            return defaultText;
        const std::optional<QString> answer = s->m_inputs.takeFirst();
        return answer.value_or(QString());
    }
    QInputDialog box(BoxOwner());
    box.setWindowTitle(TitleOr(title));
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    (void)box.sizeHint(); // the input box makes its layout on first use
    MakeRoomForTitle(box);
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}
