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
        // A click that did not move the bar (the first of a double click) leaves the layout
        // as it is.
        if (m_splitterDragY != NoDrag && SplitterTop() != m_splitterPressTop)
            Splitter_MouseUp();
        else if (m_splitterDragY != NoDrag)
            EndSplitterDrag();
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
        m_splitterPressTop = SplitterTop();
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

void frmMain::EndSplitterDrag()
{
    TryStep([&] {
        m_splitter->setCursor(LoadResCursor(103));
        m_splitterDragY = NoDrag;
        SetBackground(m_splitter, palette().color(QPalette::Button));
    });
}

void frmMain::Splitter_MouseUp()
{
    m_splitterMoved = true;
    EndSplitterDrag();
    TryStep([&] {
        const int t = SplitterTop();
        if (t < SplitterMinTop)
            SetSplitterTop(SplitterMinTop);
        else if (t > m_splitterMaxTop)
            SetSplitterTop(m_splitterMaxTop);
    });
    // A bar dragged away from the folded place gives up the layout a double click would
    // give back; a click on it (the first of a double click) does not.
    if (SplitterTop() != SplitterMinTop)
        m_unfolded.reset();
    const int top = SplitterTop();
    const int inner = TwipsHeight(m_picCont);
    TryStep([&] { SetTwipsTop(m_fg, top + 250); });
    TryStep([&] { SetTwipsHeight(m_fg, std::max(0, inner - (top + 500))); });
    TryStep([&] { SetTwipsTop(m_imgDn, top - 380); });
    TryStep([&] { SetTwipsHeight(m_tree, std::max(0, top - 380)); });
    std::array<bool, StripLineCount> fits{};
    for (int i = 0; i < StripLineCount; ++i)
        fits[i] = TwipsTop(m_lblSbl[i]) <= TwipsTop(m_imgDn) - 60;
    ShowStripLines(fits);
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

void frmMain::ShowStripLines(const std::array<bool, StripLineCount> &shown)
{
    int lastShown = -1;
    for (int i = 0; i < StripLineCount; ++i) {
        m_strip[i].Visible = shown[i];
        m_lblSbl[i]->setVisible(shown[i]);
        if (shown[i])
            lastShown = i;
        else
            m_img[i]->hide();
    }
    const bool head = lastShown >= 0;
    for (QLabel *caption : m_lblDsc)
        caption->setVisible(head);
    m_imgUp->setVisible(head);
    m_imgDn->setVisible(head);
    if (!head)
        m_shape1->hide();
    RedrawStripMarkers(lastShown);
}

void frmMain::Splitter_DblClick()
{
    if (m_unfolded) {
        UnfoldStrip();
        return;
    }
    // Folded by a drag, the strip opens to the grid's first place; else it folds, and the
    // layout it had comes back with the next double click.
    std::optional<StripPlaces> before;
    if (SplitterTop() != SplitterMinTop) {
        StripPlaces places;
        places.splitterTop = SplitterTop();
        places.splitter = m_splitter->geometry();
        places.grid = m_fg->geometry();
        places.columnMarker = m_picSplit->geometry();
        places.tree = m_tree->geometry();
        places.lowerArrow = m_imgDn->geometry();
        for (int i = 0; i < StripLineCount; ++i)
            places.lines[i] = m_strip[i].Visible;
        places.splitterMoved = m_splitterMoved;
        before = places;
    }
    SetSplitterTop(before ? 10 : 3120);
    Splitter_MouseUp();
    SetTwipsTop(m_picSplit, TwipsTop(m_fg));
    SetTwipsHeight(m_picSplit, TwipsHeight(m_fg));
    m_unfolded = before;
}

void frmMain::UnfoldStrip()
{
    const StripPlaces places = *m_unfolded;
    m_unfolded.reset();
    // The press that began the double click started a drag: it ends here, so that the
    // release after it does not lay the bar out again.
    EndSplitterDrag();
    m_splitterTop = places.splitterTop;
    m_splitter->setGeometry(places.splitter);
    m_fg->setGeometry(places.grid);
    m_picSplit->setGeometry(places.columnMarker);
    m_tree->setGeometry(places.tree);
    m_imgDn->setGeometry(places.lowerArrow);
    m_splitterMoved = places.splitterMoved;
    ShowStripLines(places.lines);
}
