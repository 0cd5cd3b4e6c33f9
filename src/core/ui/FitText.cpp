// Shrinking a control's caption until it fits the control's width, and fitting every caption
// of a window laid out at fixed places.
#include "core/ui/FitText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace {
// The background a widened caption keeps from the control beside it: text that touches a
// field's frame or the next caption reads as run into it.
constexpr int CaptionClearance = 2;

// The width the control asks for its caption (with its indicator or frame).
int NeededWidth(const QWidget* w)
{
    // A group box's own wish also holds its title, without a layout of children.
    if (qobject_cast<const QGroupBox*>(w))
        return w->minimumSizeHint().width();
    return w->sizeHint().width();
}

// A caption that runs on one line at its control's left or right edge: a label that does not
// wrap (its text starts at the side it is aligned to), a check box or a radio button.
bool FixedCaption(const QWidget* w, Qt::Alignment& side)
{
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        side = label->alignment() & Qt::AlignHorizontal_Mask;
        return !label->wordWrap() && !label->text().isEmpty() && (side & (Qt::AlignLeft | Qt::AlignRight));
    }
    side = Qt::AlignLeft;
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return button && !button->text().isEmpty()
           && (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w));
}

// What a control covers of what lies under it, in its holder: a label that fills no
// background, the block of its text; anything else, all of it.
QRect Covered(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    if (!label || label->autoFillBackground() || label->frameShape() != QFrame::NoFrame || label->wordWrap()
        || label->text().isEmpty())
        return w->geometry();
    const QFontMetrics metrics(label->font());
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const QSize block(width, metrics.lineSpacing() * int(lines.size()));
    return QStyle::alignedRect(Qt::LeftToRight, label->alignment(), block, label->contentsRect())
        .translated(label->pos());
}

// The span of x, in its holder, that the caption's control may show its text in: from the
// holder's edges in to the nearest control on each side of it, on the rows its text takes,
// less the clearance kept from each.
std::pair<int, int> FreeSpan(const QWidget* w)
{
    const QWidget* holder = w->parentWidget();
    const QRect place = w->geometry();
    const QRect rows = Covered(w);
    int from = holder->contentsRect().left();
    int to = holder->contentsRect().right();
    for (const QObject* sibling : holder->children()) {
        const auto* other = qobject_cast<const QWidget*>(sibling);
        if (!other || other == w || other->isHidden() || other->isWindow())
            continue;
        const QRect at = Covered(other);
        if (at.bottom() < rows.top() || at.top() > rows.bottom())
            continue;
        if (at.left() > place.left())
            to = std::min(to, at.left() - 1 - CaptionClearance);
        else if (at.right() < place.left())
            from = std::max(from, at.right() + 1 + CaptionClearance);
    }
    return {from, to};
}

// A button's caption as it shows: a mnemonic's ampersand does not, a doubled one shows once.
QString ShownCaption(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// The width the caption takes: a label's own wish, the text beside a check box's or radio
// button's indicator (their wish holds a margin more).
int CaptionWidth(const QWidget* w)
{
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    if (!button)
        return w->sizeHint().width();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool check = qobject_cast<const QCheckBox*>(w);
    const QRect contents = button->style()->subElementRect(
        check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
    return contents.left() + QFontMetrics(button->font()).horizontalAdvance(ShownCaption(button->text()));
}

// A group box laid out at fixed places: its controls start below its title and top line.
// The design's first row sits where a title centred on the line leaves room; this platform's
// style draws the title above the line, so where the highest control starts above the box's
// contents, all of them move down together. Where the room below the lowest shown one is
// short, the box grows by what is missing, and what lies below it in the window moves down
// as far, the window with it.
void ClearGroupTitle(QGroupBox* box)
{
    if (box->layout())
        return;
    QList<QWidget*> controls;
    int top = INT_MAX;
    int bottom = INT_MIN;
    for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow())
            continue;
        controls << w;
        top = std::min(top, w->y());
        // A control kept hidden for its value takes no room.
        if (!w->isHidden())
            bottom = std::max(bottom, w->geometry().bottom());
    }
    const QRect inside = box->contentsRect();
    const int shift = inside.top() - top;
    if (controls.isEmpty() || shift <= 0)
        return;
    for (QWidget* w : controls)
        w->move(w->x(), w->y() + shift);
    const int missing = bottom == INT_MIN ? 0 : bottom + shift - inside.bottom();
    QWidget* holder = box->parentWidget();
    if (missing <= 0 || !holder || !holder->isWindow())
        return;
    const int boxBottom = box->geometry().bottom();
    for (QWidget* w : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->y() > boxBottom)
            w->move(w->x(), w->y() + missing);
    box->resize(box->width(), box->height() + missing);
    if (holder->minimumHeight() == holder->maximumHeight())
        holder->setFixedHeight(holder->height() + missing);
    else
        holder->resize(holder->width(), holder->height() + missing);
}

void FitCaption(QWidget* w, Qt::Alignment side)
{
    auto [from, to] = FreeSpan(w);
    QRect place = w->geometry();
    // What the control shows now: the part of it no other control covers.
    place.setLeft(std::max(place.left(), from));
    place.setRight(std::min(place.right(), to));
    const int needed = CaptionWidth(w);
    if (needed <= place.width() && place == w->geometry())
        return;
    if (side & Qt::AlignRight)
        place.setLeft(std::max(from, place.right() + 1 - needed));
    else
        place.setRight(std::min(to, place.left() + needed - 1));
    w->setGeometry(place);
    // Pixel steps, as the dialogs set their type in pixels.
    QFont font = w->font();
    for (int pixels = QFontInfo(font).pixelSize() - 1; pixels >= 8 && CaptionWidth(w) > w->width(); --pixels) {
        font.setPixelSize(pixels);
        w->setFont(font);
    }
}
} // namespace

void ShrinkTextToFit(QWidget* w, int smallestPixels)
{
    if (!w || NeededWidth(w) <= w->width())
        return;
    const QList<QWidget*> children = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QList<QFont> kept;
    for (QWidget* c : children)
        kept << c->font();
    // Pixel steps: the dialogs set their type in pixels, and a pixel is the finest step.
    QFont f = w->font();
    for (int pixels = QFontInfo(f).pixelSize() - 1; pixels >= smallestPixels && NeededWidth(w) > w->width(); --pixels) {
        f.setPixelSize(pixels);
        w->setFont(f);
    }
    for (int i = 0; i < children.size(); ++i)
        children[i]->setFont(kept[i]);
}

void FitCaptions(QWidget* window)
{
    for (QGroupBox* box : window->findChildren<QGroupBox*>())
        ClearGroupTitle(box);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        Qt::Alignment side;
        if (!w->isWindow() && FixedCaption(w, side))
            FitCaption(w, side);
    }
}

void UseSmallestType(const QList<QWidget*>& controls)
{
    int pixels = INT_MAX;
    for (const QWidget* w : controls)
        pixels = std::min(pixels, QFontInfo(w->font()).pixelSize());
    for (QWidget* w : controls) {
        QFont f = w->font();
        f.setPixelSize(pixels);
        w->setFont(f);
    }
}
