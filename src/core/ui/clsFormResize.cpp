// Proportional layout of a window's controls by their tag codes.
#include "core/ui/clsFormResize.h"

#include "core/ErrorLog.h"
#include "platform/controls/ControlTag.h"
#include "platform/controls/Twips.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <cmath>

namespace {

// Names as ControlTypeName reports them; only these types are moved by ScaleControls, all other
// recorded controls keep their geometry.
bool IsMovableType(const QString& type)
{
    static const QStringList types = {"Frame", "PictureBox", "MSFlexGrid", "TreeView", "Label",
                                      "TextBox", "CommandButton", "ListBox", "ComboBox"};
    return types.contains(type);
}

// Composite widgets whose inner parts are not controls of the window.
bool IsLeafControl(const QWidget* w)
{
    // recordChildren does not walk into these, so their own inner widgets are never recorded or
    // moved.
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QStatusBar*>(w) || qobject_cast<const QMenuBar*>(w);
}

bool PlacedByLayout(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    // A widget held by its parent's layout is placed by that layout, and moving it by hand would
    // be undone; QLayout::indexOf takes a non-const widget, hence the cast.
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(w)) >= 0;
}

} // namespace

void clsFormResize::setSourceForm(QWidget* form)
{
    m_form = form;
}

QSize clsFormResize::innerSize() const
{
    // For a main window the central widget's size is used, so the menu and status bars do not
    // count toward the ratios.
    if (auto* mw = qobject_cast<QMainWindow*>(m_form.data()); mw && mw->centralWidget())
        return mw->centralWidget()->size();
    return m_form ? m_form->size() : QSize();
}

void clsFormResize::RecordLayout()
{
    RecordFormSize();
    // The size is taken before the controls, and only RecordControls clears m_needsRecording, so
    // ScaleControls scales from the next call on.
    RecordControls();
}

void clsFormResize::RecordFormSize()
{
    const QSize s = innerSize();
    m_recordedWidth = s.width();
    m_recordedHeight = s.height();
}

void clsFormResize::recordChildren(QWidget* parent)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Separate windows and menus parented to the form are not placed inside it, so neither
        // they nor their children are recorded.
        if (!w || w->isWindow() || qobject_cast<QMenu*>(w))
            continue;
        // A layout-placed widget is skipped itself, but the next step still walks its children.
        if (!PlacedByLayout(w))
            m_records.append({w, w->geometry()});
        if (!IsLeafControl(w))
            recordChildren(w);
    }
}

void clsFormResize::RecordControls()
{
    m_records.clear();
    if (m_form)
        recordChildren(m_form);
    m_needsRecording = false;
}

void clsFormResize::ReInitialize()
{
    RecordLayout();
}

void clsFormResize::ScaleControls()
{
    if (!m_form)
        return;
    // A layout recorded while the window had no size cannot be scaled from: record again.
    if (m_needsRecording || m_recordedWidth <= 0 || m_recordedHeight <= 0) {
        RecordLayout();
        return;
    }
    // Nothing is changed while minimized; the records stay, so the restored size scales from the
    // same reference.
    if (m_form->isMinimized())
        return;
    const QSize inner = innerSize();
    // Worked example: recorded inner size 400x300, now 800x450, gives wr 2.0 and hr 1.5, so a
    // control recorded at left 10, top 20, width 100, height 30 becomes left 20, top 30, width
    // 200, height 45 under "@T,H,L,W", but only left 20 under "@L".
    const double hr = double(inner.height()) / m_recordedHeight;
    const double wr = double(inner.width()) / m_recordedWidth;
    for (const Record& rec : m_records) {
        QWidget* w = rec.control;
        if (!w)
            continue;
        try {
            if (!IsMovableType(ControlTypeName(w)))
                continue;
            // Any of the letters anywhere after "@" counts, so "@TL" and "@T,L" both move only top
            // and left.
            QString tag = ControlTag(w).toUpper();
            if (!tag.startsWith(QChar('@')))
                tag = QStringLiteral("@T,H,L,W");
            // Starts from the present geometry, so measures the tag does not name keep their
            // current values.
            QRect g = w->geometry();
            if (tag.contains(QChar('T'))) g.moveTop(int(std::lround(rec.geometry.top() * hr)));
            if (tag.contains(QChar('H'))) g.setHeight(int(std::lround(rec.geometry.height() * hr)));
            if (tag.contains(QChar('L'))) g.moveLeft(int(std::lround(rec.geometry.left() * wr)));
            if (tag.contains(QChar('W'))) g.setWidth(int(std::lround(rec.geometry.width() * wr)));
            // Skipping an unchanged geometry avoids needless move and resize events.
            if (g != w->geometry())
                w->setGeometry(g);
        } catch (const std::exception& e) {
            // A failure is logged for that control and the loop goes on with the next one.
            LogError(QString::fromLocal8Bit(e.what()), 0, QStringLiteral("clsFormResize"),
                     QStringLiteral("clsFormResize_ScaleControls"));
        }
    }
}

void clsFormResize::SizeFormToScreen(int percent)
{
    if (!m_form)
        return;
    // Falls back to the primary screen when the form reports none.
    QScreen* screen = m_form->screen() ? m_form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const double sw = PixelsToTwips(screen->geometry().width());
    const double sh = PixelsToTwips(screen->geometry().height());
    // Example: a screen 28800 twips wide at 75 percent gives a width of 21600 twips.
    const int w = int(std::floor(percent / 100.0 * sw));
    const int h = int(std::floor(percent / 100.0 * sh));
    // The window keeps its position; only its outer width and height change.
    MoveTwips(m_form, TwipsLeft(m_form), TwipsTop(m_form), w, h);
}
