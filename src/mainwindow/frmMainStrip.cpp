// The seven-line stock strip of the main window: filling, scrolling, selecting a line,
// the properties window and the recommendation markers.
#include "mainwindow/frmMain.h"

#include "core/ErrorLog.h"
#include "core/SharedState.h"
#include "mainwindow/Hooks.h"
#include "mainwindow/Markers.h"
#include "mainwindow/RatingPicture.h"
#include "mainwindow/Settings.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/Twips.h"
#include "platform/events/DoEvents.h"
#include "platform/runtime/VbError.h"
#include "sheets/stock/SheetFrame.h"
#include "stocks/Stock.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace {

// Sheet kinds rebuilt for the new stock when a strip line is selected.
bool IsStripRebuiltKind(const QString &kind)
{
    // Built once, on the first call; RebuildShownSheet hands the kinds listed here to the
    // BuildStockSheet hook after a strip line is selected.
    static const QStringList kinds = {QStringLiteral("Profile"), QStringLiteral("AIS"), QStringLiteral("ABS"),
                                      QStringLiteral("ER"),      QStringLiteral("EG"),  QStringLiteral("EH"),
                                      QStringLiteral("QR"),      QStringLiteral("IT"),  QStringLiteral("Call"),
                                      QStringLiteral("Put"),     QStringLiteral("BRP"), QStringLiteral("DNH"),
                                      QStringLiteral("UPH"),     QStringLiteral("NMR"), QStringLiteral("Split")};
    return kinds.contains(kind);
}

} // namespace

// Copies the m_strip model onto the seven labels: caption, bold, colour and visibility. Bold lines
// are drawn blue and the others black. Callers here change m_strip first and then call this.
void frmMain::ApplyStrip()
{
    for (int k = 0; k < StripLineCount; ++k) {
        const StripLine &line = m_strip[k];
        QLabel *lbl = m_lblSbl[k];
        lbl->setText(line.Caption);
        QFont f = lbl->font();
        f.setBold(line.Bold);
        lbl->setFont(f);
        lbl->setStyleSheet(line.Bold ? QStringLiteral("color: blue; background: transparent;")
                                     : QStringLiteral("color: black; background: transparent;"));
        lbl->setVisible(line.Visible);
        // A marker picture is cleared only when the line records none. A line whose HasPicture is
        // set keeps what ShowRec drew, which is why ShowRec records HasPicture after drawing.
        if (!line.HasPicture && m_img[k]->HasPicture())
            m_img[k]->SetPicture(QPixmap());
    }
}

void frmMain::LoadPrices()
{
    // If LoadStripLines throws a VbError, the labels keep their old text and the error is only
    // logged under this routine's name.
    try {
        LoadStripLines(m_strip);
        ApplyStrip();
    } catch (const VbError &e) {
        LogError(e, QStringLiteral("frmMain_LoadPrices"));
    }
}

void frmMain::ClearStrip()
{
    // ApplyStrip clears pictures but does not hide the marker widgets, so all seven are hidden
    // here as well.
    ClearStripLines(m_strip);
    ApplyStrip();
    for (RatingPicture *img : m_img)
        img->hide();
}

void frmMain::ScrollStrip(bool up)
{
    // The callback tells ScrollStripLines whether line n fits: its label top must be at least 60
    // twips above the lower arrow. Splitter_MouseUp uses the same test to decide which lines to
    // show.
    ScrollStripLines(m_strip, up, CurrentSymbol,
                     [this](int n) { return TwipsTop(m_lblSbl[n]) <= TwipsTop(m_imgDn) - 60; });
    ApplyStrip();
}

void frmMain::ShowRec()
{
    try {
        // The picture width is read once; MarkerX maps each line's recommendation value onto it.
        const int w = StripPictureWidth();
        for (int k = 0; k < StripLineCount; ++k) {
            const QString symbol = m_strip[k].Caption;
            // A line with no symbol hides its marker and ends the pass.
            if (symbol.isEmpty()) {
                m_img[k]->hide();
                return;
            }
            const double r = RecommendationValue(GetRecommendation(symbol));
            // A value of zero or below gets no marker, and the loop goes on to the next line.
            if (r <= 0) {
                m_img[k]->hide();
                continue;
            }
            DrawStripMarker(k, MarkerX(w, r));
            // Recorded so that the next ApplyStrip keeps the picture just drawn.
            m_strip[k].HasPicture = m_img[k]->HasPicture();
        }
    } catch (const VbError &e) {
        LogError(e, QStringLiteral("frmMain_ShowRec"));
    }
}

void frmMain::StartStripScroll(bool up)
{
    // StripTick reads this direction on each tick; a second call only changes the direction and
    // restarts the timer.
    m_stripScrollUp = up;
    m_tmrNav.start();
}

void frmMain::StopStripScroll()
{
    if (m_tmrNav.isActive())
        m_tmrNav.stop();
}

void frmMain::StripTick()
{
    // The strip scrolls first, then events are processed; markers are then redrawn for the lines
    // now shown, and events are processed again.
    ScrollStrip(m_stripScrollUp);
    DoEvents();
    ShowRec();
    DoEvents();
}

void frmMain::SelectLine(int k)
{
    // Only a line that shows a marker picture can be selected. Indices outside 0 to six and lines
    // without a picture are ignored.
    if (k < 0 || k >= StripLineCount || !m_img[k]->HasPicture())
        return;
    TryStep([&] { CurrentSymbol = m_strip[k].Caption; });
    TryStep([&] { CallHook(MainHooks().CollapseStockNodes); });
    TryStep([&] {
        TreeNodes &nodes = m_tree->Nodes();
        // Node indices run from 1. The first node whose key starts with ID, whose image is 1 and
        // whose text equals the symbol is selected, and the tree takes focus.
        for (int i = 1; i <= nodes.Count(); ++i) {
            Node *node = nodes.Find(i);
            if (node && node->Key().startsWith(QLatin1String("ID")) && node->Image() == 1 &&
                node->Text() == CurrentSymbol) {
                node->setSelected(true);
                m_tree->setFocus();
                break;
            }
        }
    });
    TryStep([&] {
        MarkStripLine(m_strip, k);
        ApplyStrip();
    });
    // Refreshes the ticker with the feed now checked: prices when item 1 is checked, headlines
    // otherwise.
    TryStep([&] { mnuTicker_Click(m_mnuTicker[1]->isChecked() ? 1 : 0); });
    TryStep([&] { RebuildShownSheet(); });
}

void frmMain::RebuildShownSheet()
{
    // The Current view only moves the grid selection to the stock's row. Listed kinds are rebuilt
    // through the hook when one is set, and any other view is left as it is.
    if (CurrentView == QLatin1String("Current"))
        SelectCurrentRow();
    else if (IsStripRebuiltKind(CurrentView) && MainHooks().BuildStockSheet)
        MainHooks().BuildStockSheet(CurrentView);
}

void frmMain::SelectCurrentRow()
{
    const QString name = CurrentStockName();
    // The search starts at row 2 and compares column 1 with the stock name; only the first match
    // is selected.
    for (int i = 2; i < m_fg->Rows(); ++i) {
        if (m_fg->TextMatrix(i, 1) != name)
            continue;
        // Redraw is off while the top row and the selection change, so the grid repaints once at
        // the end.
        m_fg->setRedraw(false);
        // The grid scrolls only when the row lies outside TopRow to TopRow + 6. With TopRow 10,
        // row 18 becomes the top row, while row 14 leaves the view in place.
        if (i > m_fg->TopRow() + 6 || i < m_fg->TopRow())
            m_fg->setTopRow(i);
        m_fg->setCol(0);
        m_fg->setRow(i);
        m_fg->setRowSel(i);
        m_fg->setColSel(1);
        m_fg->setRedraw(true);
        return;
    }
}

void frmMain::SelectStock(const QString &symbol)
{
    TryStep([&] {
        CurrentSymbol = symbol;
        MarkStripLine(m_strip, -1);
    });
    TryStep([&] {
        // ShowRec is the callback passed to SelectStripLines; the ticker is refreshed only when
        // the symbol is found.
        const bool found = SelectStripLines(m_strip, CurrentSymbol, [this](int) { ShowRec(); });
        ApplyStrip();
        if (found)
            mnuTicker_Click(m_mnuTicker[1]->isChecked() ? 1 : 0);
    });
    MarkStripLine(m_strip, 0);
    ApplyStrip();
    DoEvents();
}

void frmMain::ShowProperties()
{
    // A symbol that is not in the set has no row: the window would show (and its OK
    // would overwrite) some other stock's data.
    const int row = FindStock(CurrentSymbol);
    if (row == StockNotFound)
        return;
    if (MainHooks().ShowProperties)
        MainHooks().ShowProperties(row);
    DoEvents();
}

bool frmMain::StripEvent(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Hovering over an arrow starts the timed scroll toward it, and a press or release on either
    // arrow stops it.
    if (watched == m_imgUp || watched == m_imgDn) {
        // Consumed: passed on, the move would reach the container, which stops the scroll.
        if (type == QEvent::MouseMove) {
            StartStripScroll(watched == m_imgUp);
            return true;
        }
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
            StopStripScroll();
            return true;
        }
        return false;
    }
    // Apart from a right press during a sheet build, events on a line's label or picture are
    // handled and then passed on.
    for (int k = 0; k < StripLineCount; ++k) {
        const bool onLabel = watched == m_lblSbl[k];
        const bool onPicture = watched == m_img[k];
        if (!onLabel && !onPicture)
            continue;
        // Moving over a symbol label stops any running arrow scroll.
        if (type == QEvent::MouseMove && onLabel) {
            StopStripScroll();
        } else if (type == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(event);
            if (onPicture && me->button() == Qt::RightButton) {
                // The menu's commands act on the current stock: the line right-clicked
                // becomes current first, as with a left click. Not while a sheet is built.
                if (Sheet::Building())
                    return true;
                SelectLine(k);
                if (MainHooks().PopupStockMenu)
                    MainHooks().PopupStockMenu(me->globalPosition().toPoint());
            } else {
                // Any other press gives the marker a border. On a line with a symbol, it also
                // shows the highlight 20 twips above the label's top.
                m_img[k]->SetBorder(true);
                if (!m_strip[k].Caption.isEmpty()) {
                    SetTwipsTop(m_shape1, TwipsTop(m_lblSbl[k]) - 20);
                    m_shape1->show();
                }
            }
        } else if (type == QEvent::MouseButtonRelease) {
            // Every release clears the pressed look, whatever the button and whichever part of the
            // line it lands on.
            m_img[k]->SetBorder(false);
            m_shape1->hide();
            auto *me = static_cast<QMouseEvent *>(event);
            if (onLabel && me->button() == Qt::LeftButton) {
                // While a sheet is being built the selection waits for the build's end.
                if (Sheet::Building()) {
                    // The deferred selection looks the caption up again, since the lines may have
                    // moved during the build. The guarded pointer skips it if the window is gone,
                    // and an empty caption matches no line.
                    Sheet::AfterBuild([self = QPointer<frmMain>(this), caption = m_strip[k].Caption] {
                        if (!self)
                            return;
                        for (int line = 0; line < StripLineCount; ++line)
                            if (!caption.isEmpty() && self->m_strip[line].Caption == caption) {
                                self->SelectLine(line);
                                return;
                            }
                    });
                } else {
                    SelectLine(k);
                }
            }
        } else if (type == QEvent::MouseButtonDblClick && onLabel) {
            return false;
        }
        return false;
    }
    return false;
}
