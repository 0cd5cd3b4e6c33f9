// Every window of the program at the platform's own fonts: each caption of a label, check
// box or radio button shows whole and clear of the rest, neither wider than its control, nor
// under or run into another control, nor past the edge, frame line or title of what holds
// it. Word-wrapped labels are left aside: they break their lines to their width.
#include "MainTestSupport.h"

#include "core/settings/Options.h"
#include "core/settings/frmUpgrade.h"
#include "gridview/frmZoom.h"
#include "mainwindow/GRP.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSpeech.h"
#include "mainwindow/frmSplash.h"
#include "messaging/NetSetting.h"
#include "messaging/Thanks.h"
#include "messaging/adviser/frmAdviser.h"
#include "messaging/mail/frmEmail.h"
#include "messaging/mail/frmSupport.h"
#include "messaging/news/News.h"
#include "platform/Hosts.h"
#include "reports/SummaryOpt.h"
#include "stocks/ui/LastPar.h"
#include "stocks/ui/Properties.h"
#include "stocks/ui/StkSet.h"
#include "stocks/ui/frmPurchace.h"
#include "webtools/BigChart.h"
#include "webtools/Reuters.h"
#include "webtools/Scr.h"
#include "webtools/TechGraph.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocument>

#include <functional>

namespace {

// The caption's text as it shows: a rich text's words, a mnemonic's ampersand dropped.
QStringList ShownLines(const QString &text, Qt::TextFormat format, bool mnemonic)
{
    QString shown = text;
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        shown = document.toPlainText();
    } else if (mnemonic) {
        static const QRegularExpression ampersand(QStringLiteral("&(.)"));
        shown.replace(ampersand, QStringLiteral("\\1"));
    }
    return shown.split(QLatin1Char('\n'));
}

// The pixels the lines cover when drawn from the top left of their block, their overhang
// (italics) included, less the pixel of edge a glyph's box may hold beyond its ink.
QRect Ink(const QFontMetrics &metrics, const QStringList &lines)
{
    QRect ink;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            ink |= metrics.boundingRect(lines[i]).translated(0, metrics.ascent() + int(i) * metrics.lineSpacing());
    return ink.adjusted(1, 1, -1, -1);
}

// The ink of the lines as a control aligns their block in `room`.
QRect PlacedInk(const QFont &font, const QStringList &lines, Qt::Alignment alignment, const QRect &room)
{
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const QSize block(width, metrics.lineSpacing() * int(lines.size()));
    return Ink(metrics, lines).translated(QStyle::alignedRect(Qt::LeftToRight, alignment, block, room).topLeft());
}

QString Named(const QWidget *w)
{
    const auto *label = qobject_cast<const QLabel *>(w);
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(w->metaObject()->className()),
             label ? label->text() : qobject_cast<const QAbstractButton *>(w)->text(), w->objectName());
}

// Where the caption's text lies in its control, or an empty rect when the control shows no
// text to check; `why` says what cuts it when it reaches out of the control itself.
QRect TextPlace(QWidget *w, QString &why)
{
    QRect ink;
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->wordWrap() || label->text().isEmpty())
            return {};
        const int inset = label->margin() + std::max(0, label->indent());
        const QRect room = label->contentsRect().adjusted(inset, label->margin(), -inset, -label->margin());
        ink = PlacedInk(label->font(), ShownLines(label->text(), label->textFormat(), label->buddy()),
                        label->alignment(), room);
    } else if (auto *button = qobject_cast<QAbstractButton *>(w);
               button && !button->text().isEmpty()
               && (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))) {
        // The text is drawn in the contents box beside the indicator.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool check = qobject_cast<QCheckBox *>(w);
        const QRect room = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
        ink = PlacedInk(button->font(), ShownLines(button->text(), Qt::PlainText, true),
                        Qt::AlignLeft | Qt::AlignVCenter, room);
    } else {
        return {};
    }
    if (!w->rect().contains(ink))
        why = QStringLiteral("its text covers x %1-%2, y %3-%4; it shows %5 x %6")
                  .arg(ink.left()).arg(ink.right()).arg(ink.top()).arg(ink.bottom()).arg(w->width()).arg(w->height());
    return ink;
}

// The part of a picture that is not see-through.
QRect OpaquePart(const QImage &picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QRect part;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 0)
                part |= QRect(x, y, 1, 1);
    }
    return part;
}

// A holder by its name, or by its kind and title where it has no name.
QString HolderName(const QWidget *h)
{
    if (!h->objectName().isEmpty())
        return h->objectName();
    const auto *box = qobject_cast<const QGroupBox *>(h);
    return QString::fromLatin1(h->metaObject()->className())
           + (box ? QStringLiteral(" \"%1\"").arg(box->title()) : QString());
}

// What a control paints over what lies under it: a label that fills no background, its
// text only, or the part of its picture that is not see-through; anything else, all of it.
QRect Painted(QWidget *w)
{
    auto *label = qobject_cast<QLabel *>(w);
    if (!label || label->autoFillBackground() || label->frameShape() != QFrame::NoFrame || label->wordWrap())
        return w->rect();
    if (const QPixmap picture = label->pixmap(); !picture.isNull() && label->text().isEmpty()) {
        const QRect room = label->contentsRect();
        if (label->hasScaledContents())
            return room;
        const QSize size = picture.deviceIndependentSize().toSize();
        const QRect placed = QStyle::alignedRect(Qt::LeftToRight, label->alignment(), size, room);
        return OpaquePart(picture.toImage().scaled(size)).translated(placed.topLeft()) & room;
    }
    if (label->text().isEmpty())
        return w->rect();
    QString why;
    return TextPlace(w, why);
}

// Background a caption keeps from every other control, beyond the box of its glyphs: text
// that touches a field's frame or another caption reads as run into it.
constexpr int Clearance = 1;

// Every caption of the window that does not show whole and clear of the rest, with what cuts
// or crowds it.
QStringList CutCaptions(QWidget *window)
{
    QStringList cut;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Captions of pages not on show count; a control hidden itself does not.
        if (w->isHidden() || w->isWindow())
            continue;
        QString why;
        const QRect text = TextPlace(w, why);
        if (text.isEmpty())
            continue;
        if (!why.isEmpty()) {
            cut << Named(w) + QStringLiteral(": ") + why;
            continue;
        }
        // Any other control of the same holder that paints where the text, with its
        // clearance, lies: over it when stacked above, run into when below.
        QWidget *holder = w->parentWidget();
        const QRect inHolder = text.translated(w->pos());
        // The glyphs' box (the ink above lacks its edge pixel) with the clearance around it.
        const QRect reach = inHolder.adjusted(-1 - Clearance, -1 - Clearance, 1 + Clearance, 1 + Clearance);
        const QObjectList siblings = holder->children();
        const qsizetype own = siblings.indexOf(w);
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            auto *other = qobject_cast<QWidget *>(siblings[i]);
            if (i == own || !other || other->isHidden() || other->isWindow())
                continue;
            if (!other->geometry().intersects(reach))
                continue;
            const QRect painted = Painted(other).translated(other->pos());
            // A picture or shape below that holds the whole caption is what it is written on.
            if (!painted.intersects(reach) || (i < own && painted.contains(inHolder)))
                continue;
            cut << Named(w) + (i > own ? QStringLiteral(": under ") : QStringLiteral(": runs into "))
                       + QString::fromLatin1(other->metaObject()->className()) + QStringLiteral(" ")
                       + other->objectName();
        }
        // Every holder up to the window shows it within its own bounds, and inside its frame's
        // lines and title where it has them (a group box's title, a panel's border).
        QRect place = inHolder;
        QRect placeReach = reach;
        for (QWidget *h = holder; h && h != window->parentWidget(); h = h->parentWidget()) {
            if (!h->rect().contains(place)) {
                cut << Named(w) + QStringLiteral(": past the edge of ") + HolderName(h);
                break;
            }
            if (h->contentsRect() != h->rect() && !h->contentsRect().contains(placeReach)) {
                cut << Named(w) + QStringLiteral(": over the frame or title of ") + HolderName(h);
                break;
            }
            if (h->isWindow())
                break;
            place.translate(h->pos());
            placeReach.translate(h->pos());
        }
    }
    return cut;
}

class CaptionFit : public WiredMainTest
{
protected:
    void SetUp() override
    {
        WiredMainTest::SetUp();
        // Windows that fetch as they open reach nothing.
        qputenv("BRIX_SITES", "127.0.0.1:9");
        ReloadHostOverride();
        FillSet({QStringLiteral("IBM")});
    }
};

TEST_F(CaptionFit, EveryCaptionOfEveryWindowShowsWhole)
{
    frmMain *main = OpenMain();
    ASSERT_NE(main, nullptr);
    const QList<std::pair<const char *, std::function<QWidget *()>>> windows = {
        {"main window", [main] { return main; }},
        {"network settings", [] { return new NetSetting; }},
        {"questionnaire", [] { return new Thanks; }},
        {"compose", [] { return new frmEmail; }},
        {"support", [] { return new frmSupport; }},
        {"adviser", [] { return new frmAdviser; }},
        {"news reader", [] { return new News; }},
        {"groups", [main] { return new StkSet(main); }},
        {"purchase picker", [main] { return new LastPar(main); }},
        {"transaction", [main] { return new frmPurchace(main); }},
        {"properties", [main] { return new Properties(main); }},
        {"stock screen", [] { return ScreenWindow(); }},
        {"big chart", [main] { return new BigChart(main); }},
        {"technical graphs", [main] { return new TechGraph(main); }},
        {"headlines", [main] { return new Reuters(main); }},
        {"summary options", [main] { return new SummaryOpt(main); }},
        {"settings", [] { return OptionsWindow(); }},
        {"upgrade", [] { return new frmUpgrade; }},
        {"zoom", [] { return new frmZoom; }},
        {"relax", [] { return new GRP; }},
        {"speech", [main] { return new frmSpeech(main); }},
        {"splash", [] { return new frmSplash; }},
    };
    for (const auto &[what, open] : windows) {
        SCOPED_TRACE(what);
        QPointer<QWidget> window = open();
        ASSERT_FALSE(window.isNull());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const QStringList cut = CutCaptions(window);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        if (window != main)
            delete window.data();
    }
}

} // namespace
