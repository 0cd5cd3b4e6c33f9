// The splitter between the upper panel (tree and strip) and the sheet grid.
#include "mainwindow/frmMain.h"

#include "mainwindow/Markers.h"
#include "core/ui/ProgramImages.h"
#include "mainwindow/RatingPicture.h"
#include "mainwindow/Settings.h"
#include "mainwindow/SplitterGrip.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/Twips.h"
#include "stocks/Stock.h"

#include <QLabel>
#include <QMouseEvent>

namespace {
constexpr int NoDrag = 0x7FFFFFFF;
constexpr int SplitterMinTop = 400;

void SetBackground(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
}
} // namespace

// The splitter's Top is kept in twips, so that its limits compare exactly although the
// bar itself sits on whole pixels.
int frmMain::SplitterTop() const
{
    return TwipsToPixels(m_splitterTop) == m_splitter->y() ? m_splitterTop : TwipsTop(m_splitter);
}

void frmMain::SetSplitterTop(int twips)
{
    m_splitterTop = twips;
    SetTwipsTop(m_splitter, twips);
}

bool frmMain::SplitterEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        Splitter_MouseDown(me->button(), PixelsToTwips(me->position().y()));
        return true;
    }
    case QEvent::MouseMove:
        Splitter_MouseMove(PixelsToTwips(static_cast<QMouseEvent *>(event)->position().y()));
        return true;
    case QEvent::MouseButtonRelease:
        if (m_splitterDragY != NoDrag)
            Splitter_MouseUp();
        return true;
    case QEvent::MouseButtonDblClick:
        Splitter_DblClick();
        return true;
    default:
        return false;
    }
}

void frmMain::Splitter_MouseDown(Qt::MouseButton button, double yTwips)
{
    if (button == Qt::LeftButton) {
        m_splitter->setCursor(LoadResCursor(102));
        SetBackground(m_splitter, QColor(0x80, 0x80, 0x80));
        m_splitterDragY = int(std::nearbyint(yTwips));
        return;
    }
    if (m_splitterDragY != NoDrag)
        Splitter_MouseUp();
    m_splitterDragY = NoDrag;
}

void frmMain::Splitter_MouseMove(double yTwips)
{
    const int y = int(std::nearbyint(yTwips));
    if (m_splitterDragY == NoDrag || y == m_splitterDragY)
        return;
    const int top = SplitterTop() + y;
    MoveTwips(m_splitter, 0, top, TwipsWidth(m_picCont), SplitterGrip::HeightTwips);
    m_splitterTop = top;
    m_splitterDragY = y;
}

void frmMain::Splitter_MouseUp()
{
    m_splitterMoved = true;
    TryStep([&] {
        m_splitter->setCursor(LoadResCursor(103));
        m_splitterDragY = NoDrag;
        SetBackground(m_splitter, palette().color(QPalette::Button));
    });
    TryStep([&] {
        const int t = SplitterTop();
        if (t < SplitterMinTop)
            SetSplitterTop(SplitterMinTop);
        else if (t > m_splitterMaxTop)
            SetSplitterTop(m_splitterMaxTop);
    });
    const int top = SplitterTop();
    const int inner = TwipsHeight(m_picCont);
    TryStep([&] { SetTwipsTop(m_fg, top + 250); });
    TryStep([&] { SetTwipsHeight(m_fg, std::max(0, inner - (top + 500))); });
    TryStep([&] { SetTwipsTop(m_imgDn, top - 380); });
    TryStep([&] { SetTwipsHeight(m_tree, std::max(0, top - 380)); });
    int lastVisible = -1;
    for (int i = 0; i < StripLineCount; ++i) {
        const bool fits = TwipsTop(m_lblSbl[i]) <= TwipsTop(m_imgDn) - 60;
        m_strip[i].Visible = fits;
        m_lblSbl[i]->setVisible(fits);
        if (fits)
            lastVisible = i;
        else
            m_img[i]->hide();
    }
    RedrawStripMarkers(lastVisible);
    TryStep([&] {
        SetTwipsTop(m_picSplit, TwipsTop(m_fg));
        SetTwipsHeight(m_picSplit, TwipsHeight(m_fg));
    });
}

void frmMain::RedrawStripMarkers(int lastLine)
{
    for (int i = 0; i <= lastLine && i < StripLineCount; ++i) {
        TryStep([&] {
            const QString symbol = m_lblSbl[i]->text();
            if (symbol.isEmpty() || !m_lblSbl[i]->isVisibleTo(m_picCont))
                return;
            const double r = RecommendationValue(GetRecommendation(symbol));
            if (r > 0) {
                DrawStripMarker(i, MarkerX(StripPictureWidth(), r));
            } else {
                m_img[i]->hide();
            }
        });
    }
}

void frmMain::Splitter_DblClick()
{
    SetSplitterTop(SplitterTop() == SplitterMinTop ? 3120 : 10);
    Splitter_MouseUp();
    SetTwipsTop(m_picSplit, TwipsTop(m_fg));
    SetTwipsHeight(m_picSplit, TwipsHeight(m_fg));
}
