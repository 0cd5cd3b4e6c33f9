// Side buttons and status-bar buttons of the main window: pictures, hover rules and clicks.
#include "mainwindow/frmMain.h"

#include "core/SharedState.h"
#include "mainwindow/Hooks.h"
#include "mainwindow/Settings.h"
#include "platform/events/DoEvents.h"
#include "platform/MsgBox.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace {
// Text and title of the box that status-bar button 2 shows in place of its feature.
const QString ComingSoonText = QStringLiteral("This option will be available in the next coming version, stay tune!");
const QString ComingSoonTitle = QStringLiteral(" Coming Soon..");
} // namespace

// Runs side button index's action, whether it comes from the mouse, the tray menu, a tray double
// click or the key dispatch; indexes outside 0 to 6 do nothing.
void frmMain::Picture1_Click(int index)
{
    switch (index) {
    case 0:
        // Button 0 toggles by its caption. While it reads "Update" a click starts the update hook.
        // With any other caption, such as "Stop", the click runs the stop hook instead.
        if (m_lblDesc[0]->text() == QLatin1String("Update"))
            CallHook(MainHooks().RunUpdate);
        else
            CallHook(MainHooks().StopUpdate);
        break;
    case 1:
        // The ticker menu opens at a fixed offset of (20, 70) from the button frame's top-left
        // corner, in the client pixels that PopupAt takes.
        PopupAt(m_mnuTickers, m_frmButtom->pos() + QPoint(20, 70));
        break;
    case 2:
        CallHook(MainHooks().ShowNews);
        DoEvents();
        break;
    case 3:
        CallHook(MainHooks().Zoom_FG);
        break;
    case 4:
        CallHook(MainHooks().ShowGroups);
        break;
    case 5:
        CallHook(MainHooks().ShowScreen);
        break;
    case 6:
        CallHook(MainHooks().ShowOptions);
        break;
    default:
        break;
    }
}

// Runs status-bar button index. Menus pop up on the bar's top edge: the Start menu at the bar's
// own x, the set menu at panel 1's x.
void frmMain::Panel1_Click(int index)
{
    const int barTop = m_statusBar->y();
    switch (index) {
    case 0:
        PopupAt(m_mnuStarts, QPoint(m_statusBar->x(), barTop));
        break;
    case 1:
        PopupAt(m_mnuSets, QPoint(m_panel1[1]->x(), barTop));
        break;
    case 2:
        MsgBox(this, ComingSoonText, vbInformation | vbOKOnly, ComingSoonTitle);
        break;
    case 3:
        CallHook(MainHooks().ShowAdviser);
        break;
    case 4:
        // The summary needs a selected stock. With CurrentSymbol empty, the hook is not called and
        // a box explains how to select one.
        if (!CurrentSymbol.isEmpty())
            CallHook(MainHooks().ShowSummaryOpt);
        else
            MsgBox(this, QStringLiteral("You have to select stock first.\r\n(Select one of the symbols in the upper tree, under the first item.)"),
                   vbInformation | vbOKOnly, QStringLiteral("Unselected Stock"));
        break;
    case 5:
        // The reports hook takes global coordinates, unlike PopupAt's client pixels, so the point
        // is mapped first. Nothing happens while no hook is set.
        if (MainHooks().PopupReports)
            MainHooks().PopupReports(mapToGlobal(QPoint(m_panel1[5]->x(), barTop)));
        break;
    default:
        break;
    }
}

void frmMain::Panel1_DblClick(int index)
{
    // Only the set button (1) has a double-click action: it runs side button 4, the groups hook.
    if (index == 1)
        Picture1_Click(4);
}

void frmMain::ResetPanels()
{
    // Puts every status-bar button back to white on black, undoing the green of a press.
    for (QLabel *p : m_panel1)
        p->setStyleSheet(QStringLiteral("color: white; background: black;"));
}

void frmMain::ResetSideHover()
{
    // Any hover reset also stops the strip's scroll timer, even when no button is hovered.
    StopStripScroll();
    // m_hoverFlag is -1 while one side button shows its hover picture. At 0 there is nothing to
    // undo.
    if (m_hoverFlag != -1)
        return;
    // While button 0 reads "Stop" its picture is skipped, so the update's look outlives hover
    // resets.
    const int first = m_lblDesc[0]->text() == QLatin1String("Stop") ? 1 : 0;
    for (int i = first; i < 7; ++i)
        SetSideButtonPicture(i, QStringLiteral("B1"));
    m_hoverFlag = 0;
}

void frmMain::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    // A move over the window itself, outside the child controls, ends any side-button hover.
    ResetSideHover();
}

bool frmMain::SideButtonEvent(int index, QEvent *event)
{
    // A disabled button changes no picture and runs no click; its events pass on untouched.
    if (!m_picture1[index]->isEnabled())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        SetSideButtonPicture(index, QStringLiteral("B2"));
        return true;
    case QEvent::MouseButtonRelease: {
        SetSideButtonPicture(index, QStringLiteral("B1"));
        auto *me = static_cast<QMouseEvent *>(event);
        // A click counts only for a left release inside the picture's rect, so moving off the
        // button before letting go cancels it. The picture returns to B1 either way.
        if (me->button() == Qt::LeftButton && m_picture1[index]->rect().contains(me->position().toPoint()))
            Picture1_Click(index);
        return true;
    }
    case QEvent::MouseMove:
        // Consumed here: passed on, the move would reach the frame, which resets the hover.
        if (m_hoverFlag == -1 || (index == 0 && m_lblDesc[0]->text() == QLatin1String("Stop")))
            return true;
        SetSideButtonPicture(index, QStringLiteral("B3"));
        m_hoverFlag = -1;
        return true;
    case QEvent::Leave:
        // The hover look ends with the pointer leaving the button, wherever it goes (another
        // window, a box the button opened, off the window).
        if (!m_picture1[index]->underMouse() && !m_lblDesc[index]->underMouse())
            ResetSideHover();
        return false;
    default:
        return false;
    }
}

bool frmMain::PanelEvent(int index, QEvent *event)
{
    QLabel *panel = m_panel1[index];
    // Only panels 0 to 5 react. Panels 6 and 7, and disabled ones, pass their events on.
    if (index >= 6 || !panel->isEnabled())
        return false;
    switch (event->type()) {
    case QEvent::Leave:
        m_rect->hide(); // the frame marks only the button under the pointer
        return false;
    case QEvent::MouseMove:
        // The frame is moved and shown only when it is hidden or sits on another panel, so further
        // moves over the same panel change nothing.
        if (m_rect->x() != panel->x() || !m_rect->isVisible()) {
            m_rect->setGeometry(panel->x(), 0, panel->width(), m_statusBar->height());
            m_rect->show();
            panel->unsetCursor();
            DoEvents();
        }
        return true; // the bar itself would hide the frame again
    case QEvent::MouseButtonPress:
        // A right press leaves the button uncoloured. Its release still resets the panels but runs
        // no click.
        if (static_cast<QMouseEvent *>(event)->button() != Qt::RightButton)
            panel->setStyleSheet(QStringLiteral("color: black; background: #00FF00;"));
        return true;
    case QEvent::MouseButtonRelease: {
        m_rect->hide();
        ResetPanels();
        auto *me = static_cast<QMouseEvent *>(event);
        // Same rule as the side buttons: only a left release inside the panel clicks it.
        if (me->button() == Qt::LeftButton && panel->rect().contains(me->position().toPoint()))
            Panel1_Click(index);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        Panel1_DblClick(index);
        return true;
    default:
        return false;
    }
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The window's own events and non-widget objects go to the base filter. Everything else is
    // routed by the watched control: side pictures and captions, status panels, the bar, the
    // button frame, the container, the splitter, and finally the strip.
    if (watched == this || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    for (int i = 0; i < 7; ++i) {
        if (watched == m_picture1[i] || watched == m_lblDesc[i])
            return SideButtonEvent(i, event);
    }
    for (int i = 0; i < 8; ++i) {
        if (watched == m_panel1[i])
            return PanelEvent(i, event);
    }
    // A move on the bar between buttons hides the hover frame. Returning false still lets the bar
    // receive the move.
    if (watched == m_statusBar && event->type() == QEvent::MouseMove) {
        m_rect->hide();
        return false;
    }
    if (watched == m_frmButtom && event->type() == QEvent::MouseMove) {
        ResetSideHover();
        return false;
    }
    if (watched == m_picCont && event->type() == QEvent::MouseMove) {
        StopStripScroll();
        return false;
    }
    if (watched == m_splitter)
        return SplitterEvent(event);
    return StripEvent(watched, event);
}
