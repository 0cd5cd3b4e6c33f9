// Zoom window: load, proportional re-layout of its grid, close.
#include "gridview/frmZoom.h"

#include "core/SharedState.h"
#include "core/ui/GridFormat.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Twips.h"

#include <QCloseEvent>
#include <QHash>
#include <QResizeEvent>
#include <QVBoxLayout>

int ZoomLoadWidth = 0;
int ZoomLoadHeight = 0;

namespace {
// Below this inner height the window is being minimised or rolled up; a layout then
// would only squeeze the columns.
constexpr int MinRelayoutHeightTwips = 250;
}

QVector<double> ZoomColumnWidths(const QString& kind)
{
    static const QHash<QString, QVector<double>> widths = {
        {QStringLiteral("ABS"), {31, 13, 13, 13, 13, 13}},
        {QStringLiteral("AIS"), {31, 13, 13, 13, 13, 13}},
        {QStringLiteral("IT"), {13, 0, 30, 12, 10, 10, 10, 12}},
        {QStringLiteral("QR"), {15, 15, 66, 0, 0, 0, 0}},
        {QStringLiteral("Options"), {2, 12, 8, 8, 8, 8, 8, 8, 12, 8, 8, 8, 8, 8, 8}},
        {QStringLiteral("Split"), {17, 17, 16, 16, 16, 16}},
        {QStringLiteral("UPH"), {12, 20, 66}},
        {QStringLiteral("BRP"), {12, 20, 65}},
        {QStringLiteral("NMR"), {97}},
        {QStringLiteral("Profile"), {1, 97, 1}},
    };
    return widths.value(kind);
}

frmZoom::frmZoom()
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("Zoom"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_kind = CurrentView;
    setWindowTitle(QStringLiteral("Zoom"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("FG"));
    layout->addWidget(m_grid);
    resize(640, 420);
    ZoomLoadWidth = PixelsToTwips(width());
    ZoomLoadHeight = PixelsToTwips(height());
}

frmZoom::~frmZoom()
{
    if (TargetGrid == m_grid)
        TargetGrid = nullptr;
}

void frmZoom::ShowOwned(QWidget* owner)
{
    if (owner) {
        setParent(owner, Qt::Window);
    }
    show();
}

void frmZoom::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (!isVisible() || PixelsToTwips(e->size().height()) < MinRelayoutHeightTwips)
        return;
    const QVector<double> widths = ZoomColumnWidths(m_kind);
    if (!widths.isEmpty())
        SetColumnWidths(m_grid, widths);
}

void frmZoom::closeEvent(QCloseEvent* e)
{
    if (TargetGrid == m_grid)
        TargetGrid = nullptr;
    QWidget::closeEvent(e);
}
