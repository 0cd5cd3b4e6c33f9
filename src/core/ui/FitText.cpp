// Shrinking a control's caption until it fits the control's width.
#include "core/ui/FitText.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QWidget>

namespace {
// The width the control asks for its caption (with its indicator or frame).
int NeededWidth(const QWidget* w)
{
    // A group box's own wish also holds its title, without a layout of children.
    if (qobject_cast<const QGroupBox*>(w))
        return w->minimumSizeHint().width();
    return w->sizeHint().width();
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
