// Zoom window: load, proportional re-layout, minimise bar, labels with their highlight,
// keys, closing, and the grid's events and menus, all decided by the window's own kind.
#include "gridview/frmZoom.h"

#include "gridview/GridViewHooks.h"

#include "core/SharedState.h"
#include "core/ui/clsFormResize.h"
#include "core/ui/Effects.h"
#include "core/ui/GridFormat.h"
#include "core/WebLinks.h"
#include "platform/controls/ControlTag.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Twips.h"
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"
#include "platform/events/OwnedWindow.h"
#include "reports/ReportMenuPopup.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <cmath>

ZoomSize ZoomRestoreSize;

namespace {
// The Zoom window placed last: the next one opens cascaded from it while it is open.
QPointer<frmZoom> g_lastPlaced;

// Below this inner height the window is being minimised or rolled up; a layout then
// would only squeeze the columns.
constexpr int MinRelayoutHeightTwips = 250;

// Time the window manager is given to finish bringing a minimised window back.
constexpr int StripSettleMs = 300;

QVector<double> Repeat(QVector<double> head, double width, int lastCol)
{
    while (head.size() <= lastCol)
        head << width;
    return head;
}

void SetHighlightFill(QFrame* shape, const char* colour)
{
    shape->setStyleSheet(QStringLiteral("QFrame { background: %1; border: 1px solid #808080; border-radius: 5px; }")
                             .arg(QLatin1String(colour)));
}
} // namespace

QPoint ZoomPlace(const QRect& owner, int titleBar, std::optional<QPoint> last, const QSize& size, const QRect& screen)
{
    const QPoint centred = owner.isValid() ? owner.center() - QPoint(size.width() / 2, size.height() / 2)
                                           : QPoint(0, 0);
    if (!last)
        return centred;
    // One title bar down and right of the last one, so each window's caption stays in sight.
    const int step = std::max(titleBar, TwipsToPixels(ZoomCascadeTwips));
    const QPoint next = *last + QPoint(step, step);
    const QRect outer(next - QPoint(0, titleBar), size + QSize(0, titleBar));
    if (screen.isValid() && !screen.contains(outer))
        return centred; // off the screen: start again from the centre
    return next;
}

QVector<double> ZoomColumnWidths(const QString& kind)
{
    if (kind.startsWith(QLatin1String("F_")))
        return {12, 48, 12, 12, 12};
    static const QHash<QString, QVector<double>> widths = {
        {QStringLiteral("WINLOS"), {2, 10, 48, 12, 12, 12}},
        {QStringLiteral("ABS"), {31, 13, 13, 13, 13, 13}},
        {QStringLiteral("AIS"), {31, 13, 13, 13, 13, 13}},
        {QStringLiteral("IPO_Price"), Repeat({12, 25, 10, 16, 10}, 9, 13)},
        {QStringLiteral("IPO_Gain"), Repeat({25, 10, 12, 10, 10, 11}, 9, 13)},
        {QStringLiteral("IPO_Loss"), Repeat({25, 10, 12, 10, 10, 11}, 9, 13)},
        {QStringLiteral("IPO_Reg"), {12, 25, 10, 9, 12, 15, 12, 9}},
        {QStringLiteral("Coverage"), {25, 12, 27, 20, 12}},
        {QStringLiteral("Downgrade"), {25, 12, 25, 12, 12, 10}},
        {QStringLiteral("Upgrade"), {25, 12, 25, 12, 12, 10}},
        {QStringLiteral("QR"), {15, 15, 66, 0, 0, 0, 0}},
        {QStringLiteral("US"), {4, 30, 9, 10, 12, 10, 12, 20, 0}},
        {QStringLiteral("WM"), {4, 20, 10, 10, 9, 12, 12, 12, 10}},
        {QStringLiteral("SUP"), {10, 32, 18, 18, 18}},
        {QStringLiteral("IT"), {13, 0, 30, 12, 10, 10, 10, 12}},
        {QStringLiteral("BRP"), {12, 20, 65}},
        {QStringLiteral("Split"), {17, 17, 16, 16, 16, 16}},
        {QStringLiteral("UPH"), {12, 20, 66}},
        {QStringLiteral("NMR"), {97}},
        {QStringLiteral("IPO_Last"), Repeat({9, 9, 20, 18, 12}, 9, 13)},
        {QStringLiteral("IPO_News"), {2, 70, 12, 12, 0}},
        {QStringLiteral("IPO_With"), {12, 25, 10, 10, 18, 12, 10}},
        {QStringLiteral("Port"), {9, 10, 8, 8, 6, 13, 13, 10, 10, 12, 0}},
        {QStringLiteral("PortLog"), {12, 10, 15, 12, 12, 12, 15}},
        {QStringLiteral("Profile"), {1, 97, 1}},
        {QStringLiteral("Options"), {2, 12, 8, 8, 8, 8, 8, 8, 12, 8, 8, 8, 8, 8, 8}},
    };
    return widths.value(kind);
}

frmZoom::frmZoom()
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("Zoom"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (GridHooks().ZoomOwner)
        if (QWidget* owner = GridHooks().ZoomOwner())
            SetWindowOwner(this, owner);
    // The window manager would hide the main window and every Zoom window with this one.
    SetMinimiseInstead(this, [this] { RollUp(); });
    ZoomView = CurrentView;
    setWindowTitle(QStringLiteral("Zoom"));
    setMouseTracking(true);
    setStyleSheet(QString());

    cmdMin = new QToolButton(this);
    cmdMin->setObjectName(QStringLiteral("cmdMin"));
    cmdMin->setToolTip(QStringLiteral("Click Here To Minimize"));
    cmdMin->setAutoRaise(true);
    cmdMin->setFocusPolicy(Qt::NoFocus);
    cmdMin->setStyleSheet(QStringLiteral("QToolButton { background: #c0c0c0; border: 1px solid #808080; }"));
    SetControlTypeName(cmdMin, QStringLiteral("CommandButton"));
    MoveTwips(cmdMin, 0, 0, 8775, 135);
    connect(cmdMin, &QToolButton::clicked, this, &frmZoom::cmdMin_Click);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("FG"));
    m_grid->setMouseIcon(QCursor(Qt::PointingHandCursor));
    SetControlTag(m_grid, QStringLiteral("@W,H"));
    MoveTwips(m_grid, 0, 240, 8775, 4455);
    m_grid->installEventFilter(this);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    SetHighlightFill(Shape1, "#ffff00");
    SetControlTag(Shape1, QStringLiteral("@T,L"));
    MoveTwips(Shape1, 1920, 4800, 615, 255);
    Shape1->hide();

    static const char* const captions[3] = {"Exit", "Edit", "Export"};
    static const char* const tips[3] = {"Close (Alt X)", "Edit (Alt E)", "Make Reports (Alt P)"};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromLatin1(captions[i]), this);
        l->setObjectName(QStringLiteral("Panel1(%1)").arg(i));
        l->setToolTip(QString::fromLatin1(tips[i]));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("QLabel { color: #0000ff; background: transparent; }"));
        l->setMouseTracking(true);
        l->installEventFilter(this);
        SetControlTag(l, QStringLiteral("@T,L"));
        MoveTwips(l, 120 + 720 * i, 4800, 615, 255);
        Panel1[size_t(i)] = l;
    }

    mnuEdits = new QMenu(QStringLiteral("Edit"), this);
    mnuEdits->setObjectName(QStringLiteral("mnuEdits"));
    mnuEdit[0] = mnuEdits->addAction(QStringLiteral("Select All"));
    mnuEdit[1] = mnuEdits->addSeparator();
    mnuEdit[2] = mnuEdits->addAction(QStringLiteral("Copy"));
    mnuEdit[0]->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    mnuEdit[2]->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    for (int i = 0; i < 3; ++i) {
        mnuEdit[size_t(i)]->setObjectName(QStringLiteral("mnuEdit(%1)").arg(i));
        mnuEdit[size_t(i)]->setShortcutContext(Qt::WidgetShortcut); // the grid's keys act
        connect(mnuEdit[size_t(i)], &QAction::triggered, this, [this, i] { mnuEdit_Click(i); });
    }
    mnuExport = CreateReportMenu(ReportMenuKind::Zoom, [this] { return ZoomView; }, this, QStringLiteral("mnuEx"));
    if (mnuExport)
        mnuExport->setObjectName(QStringLiteral("mnuExport"));

    connect(m_grid, &FlexGrid::Click, this, &frmZoom::FG_Click);
    connect(m_grid, &FlexGrid::DblClick, this, &frmZoom::FG_DblClick);
    connect(m_grid, &FlexGrid::MouseDown, this, &frmZoom::FG_MouseDown);
    connect(m_grid, &FlexGrid::MouseMove, this, &frmZoom::FG_MouseMove);
    connect(m_grid, &FlexGrid::MouseUp, this, [this] { Drag.Release(); });
    connect(m_grid, &FlexGrid::DragDrop, this, [this] { FG_DragDrop(); });
    connect(m_grid, &FlexGrid::KeyDown, this, &frmZoom::FG_KeyDown);

    // Client area 8805 x 5085 twips at design.
    resize(TwipsToPixels(8805), TwipsToPixels(5085));
    m_resizer = std::make_unique<clsFormResize>();
    m_resizer->setSourceForm(this);
    // Sizes are the window's inner size: the frame is not known before the window is shown.
    ZoomRestoreSize.Width = qint16(std::min(32767, PixelsToTwips(width())));
    ZoomRestoreSize.Height = qint16(std::min(32767, PixelsToTwips(height())));
}

frmZoom::~frmZoom()
{
    if (TargetGrid == m_grid)
        TargetGrid = nullptr;
}

void frmZoom::ShowOwned(QWidget* owner)
{
    if (owner && parentWidget() != owner)
        SetWindowOwner(this, owner);
    show();
}

void frmZoom::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_placed)
        return;
    m_placed = true;
    QWidget* owner = parentWidget();
    QRect screen;
    if (QScreen* s = owner ? owner->screen() : this->screen())
        screen = s->availableGeometry();
    // The last window is on show: its inner place and title bar are known, this one's not yet.
    std::optional<QPoint> last;
    int titleBar = 0;
    if (g_lastPlaced && g_lastPlaced != this) {
        last = g_lastPlaced->NormalPlace();
        titleBar = g_lastPlaced->geometry().top() - g_lastPlaced->frameGeometry().top();
    }
    setGeometry(QRect(ZoomPlace(owner ? owner->frameGeometry() : QRect(), titleBar, last, size(), screen), size()));
    g_lastPlaced = this;
}

QPoint frmZoom::NormalPlace() const
{
    return m_placeBeforeStrip.value_or(geometry().topLeft());
}

void frmZoom::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (PixelsToTwips(height()) < MinRelayoutHeightTwips)
        return;
    // The strip keeps the layout of the full window, so that its bar stays across its top
    // and restoring gives the same layout back.
    if (size() == QSize(TwipsToPixels(ZoomStripWidth), TwipsToPixels(ZoomStripHeight)))
        return;
    if (!Closing) {
        if (!m_resizer) {
            m_resizer = std::make_unique<clsFormResize>();
            m_resizer->setSourceForm(this);
        }
        m_resizer->ScaleControls();
    }
    const QVector<double> widths = ZoomColumnWidths(ZoomView);
    if (!widths.isEmpty())
        SetColumnWidths(m_grid, widths);
}

void frmZoom::closeEvent(QCloseEvent* e)
{
    // The close box closes at once; CloseZoom has already cleared the grid target.
    QWidget::closeEvent(e);
}

void frmZoom::CloseZoom()
{
    Closing = -1;
    TargetGrid = nullptr;
    // A second Esc during the roll is refused; a window freed meanwhile is not touched.
    if (!RollWindow(this, 25))
        return;
    close();
}

void frmZoom::MinimizeRestore()
{
    if (isMaximized())
        return;
    // Rolling up keeps the window's left and top; restoring gives back the place the window
    // had before, not the strip's slot, which lies over the tree and the other strips.
    // Places are inner places (geometry), which mean the same before and after the window
    // manager has framed the window.
    if (PixelsToTwips(width()) == ZoomRestoreSize.Width) {
        const QPoint at = geometry().topLeft();
        m_placeBeforeStrip = at;
        setGeometry(QRect(at, QSize(TwipsToPixels(ZoomStripWidth), TwipsToPixels(ZoomStripHeight))));
    } else {
        const QPoint at = m_placeBeforeStrip.value_or(geometry().topLeft());
        m_placeBeforeStrip.reset();
        setGeometry(QRect(at, QSize(TwipsToPixels(ZoomRestoreSize.Width), TwipsToPixels(ZoomRestoreSize.Height))));
        DoEvents();
    }
}

void frmZoom::RollUp()
{
    if (isMaximized())
        return;
    if (size() != QSize(TwipsToPixels(ZoomStripWidth), TwipsToPixels(ZoomStripHeight))) {
        // A window the user sized goes to a strip at once, not first to the stored size.
        m_placeBeforeStrip = geometry().topLeft();
        setGeometry(QRect(*m_placeBeforeStrip, QSize(TwipsToPixels(ZoomStripWidth), TwipsToPixels(ZoomStripHeight))));
    }
    QPointer<frmZoom> self(this);
    DoEvents();
    if (Gone(self))
        return;
    ArrangeMinimized(this);
    DoEvents();
    if (Gone(self))
        return;
    // The manager may still apply the size the window had when it brought it back; the
    // strip is given again once that has settled.
    QTimer::singleShot(StripSettleMs, this, [this] {
        const QSize strip(TwipsToPixels(ZoomStripWidth), TwipsToPixels(ZoomStripHeight));
        if (m_placeBeforeStrip && !isMaximized() && size() != strip) {
            setGeometry(QRect(geometry().topLeft(), strip));
            ArrangeMinimized(this);
        }
    });
}

void frmZoom::cmdMin_Click()
{
    QPointer<frmZoom> self(this);
    MinimizeRestore();
    DoEvents();
    if (Gone(self))
        return;
    ArrangeMinimized(this);
    DoEvents();
}

void frmZoom::HighlightLabel(int index)
{
    QLabel* l = Panel1[size_t(index)];
    if (Shape1->x() == l->x())
        return;
    Shape1->show();
    Shape1->setGeometry(l->x(), l->y() - TwipsToPixels(20), l->width(), l->height());
    Shape1->lower();
    l->unsetCursor();
}

void frmZoom::Panel1_Click(int index)
{
    QLabel* l = Panel1[size_t(index)];
    switch (index) {
    case 0:
        CloseZoom();
        break;
    case 1:
        mnuEdits->popup(mapToGlobal(QPoint(l->x(), l->y() - TwipsToPixels(700))));
        break;
    case 2:
        if (mnuExport)
            mnuExport->popup(mapToGlobal(QPoint(l->x(), l->y())));
        break;
    default:
        break;
    }
}

bool frmZoom::FormKeyDown(int keyCode, int shift)
{
    const bool alt = shift == 4;
    if (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter) {
        CloseZoom();
    } else if (alt && keyCode == 'E') {
        HighlightLabel(1);
        Panel1_Click(1);
    } else if (alt && keyCode == 'P') {
        HighlightLabel(2);
        Panel1_Click(2);
    } else if ((alt && keyCode == 'X') || keyCode == Qt::Key_Escape) {
        HighlightLabel(0);
        Panel1_Click(0);
    } else {
        return false;
    }
    return true;
}

namespace {
int ShiftOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}
} // namespace

void frmZoom::keyPressEvent(QKeyEvent* e)
{
    if (!FormKeyDown(e->key(), ShiftOf(e->modifiers())))
        QWidget::keyPressEvent(e);
}

void frmZoom::mouseMoveEvent(QMouseEvent* e)
{
    if (Shape1->isVisible())
        Shape1->hide();
    QWidget::mouseMoveEvent(e);
}

bool frmZoom::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_grid && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The window sees its keys before the grid does.
        if (FormKeyDown(k->key(), ShiftOf(k->modifiers())))
            return true;
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (watched != Panel1[size_t(i)])
            continue;
        switch (e->type()) {
        case QEvent::MouseMove:
            // Consumed: passed on, the window's own background move would hide it again.
            HighlightLabel(i);
            return true;
        case QEvent::MouseButtonPress:
            SetHighlightFill(Shape1, "#00ff00");
            break;
        case QEvent::MouseButtonRelease: {
            SetHighlightFill(Shape1, "#ffff00");
            auto* m = static_cast<QMouseEvent*>(e);
            if (Panel1[size_t(i)]->rect().contains(m->position().toPoint()))
                Panel1_Click(i);
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmZoom::FG_Click()
{
    if (GridHooks().LinkClick)
        GridHooks().LinkClick(m_grid, ZoomView);
}

void frmZoom::FG_DblClick()
{
    if (IsSortableKind(ZoomView))
        SortByDoubleClick(m_grid);
}

void frmZoom::FG_MouseDown(int button, int, double x, double y)
{
    if (button == 2) {
        if (ZoomView == QLatin1String("Current") || ZoomView == QLatin1String("Port"))
            mnuEdits->popup(QCursor::pos());
        return;
    }
    MarkPressedHeader(m_grid);
    Drag.Press(m_grid, x, y);
}

void frmZoom::FG_MouseMove(int button, int, double x, double y)
{
    m_grid->setMousePointer(IsGridLinkColumn(ZoomView, m_grid->MouseCol()) ? 99 : 0);
    if (ZoomView.startsWith(QLatin1String("F_")))
        return;
    if (Drag.Move(m_grid, button, x, y))
        m_grid->Drag(1);
}

void frmZoom::FG_DragDrop() { Drag.Drop(m_grid); }

void frmZoom::FG_KeyDown(int keyCode, int shift) { GridEditKey(m_grid, keyCode, shift); }

void frmZoom::mnuEdit_Click(int index)
{
    if (index == 0)
        SelectAllCells(m_grid);
    else if (index == 2)
        CopyCells(m_grid);
}
