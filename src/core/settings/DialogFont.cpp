// Dialog face and text fitting.
#include "core/settings/DialogFont.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

void UseDialogFont(QWidget* window)
{
    QFont font = window->font();
    // Arial, or the face made to its measure; failing both, DejaVu Sans. Helvetica's stand-in
    // (Nimbus Sans, which comes with the PostScript tools) has taller lines than the windows'
    // 13-pixel captions hold, and would cut their descenders.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    window->setFont(font);
}

void UseTitleFace(QFont& font)
{
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

void FitText(QLabel* label)
{
    QFont font = label->font();
    const int flags = Qt::AlignLeft | Qt::AlignTop | (label->wordWrap() ? Qt::TextWordWrap : 0);
    for (int pixels = QFontInfo(font).pixelSize(); pixels > 7; --pixels) {
        font.setPixelSize(pixels);
        const QRect need = QFontMetrics(font).boundingRect(QRect(0, 0, label->width(), 10000), flags, label->text());
        if (need.width() <= label->width() && need.height() <= label->height())
            break;
    }
    label->setFont(font);
}
