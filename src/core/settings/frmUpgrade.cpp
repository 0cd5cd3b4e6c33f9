// The new-version window and its links.
#include "core/settings/frmUpgrade.h"

#include "core/Connection.h"
#include "core/settings/DialogFont.h"
#include "core/settings/LinkLabel.h"
#include "core/settings/Options.h"
#include "core/ui/Effects.h"
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"
#include "platform/Hosts.h"

#include <QEvent>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

// CustomizeWindowHint with only WindowTitleHint leaves a title bar without a close button.
// Together with the empty reject, the links are the only way to close the window.
frmUpgrade::frmUpgrade(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmUpgrade"));
    UseDialogFont(this);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    resize(402, 99);
    // Mouse tracking delivers moves without a pressed button. With the filter on the window
    // itself, a move over the background reaches eventFilter and clears the highlight.
    setMouseTracking(true);
    installEventFilter(this);

    Label1 = new QLabel(QStringLiteral("Telvor is pleased to announced the new version of Brixantello."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    QFont title(QStringLiteral("Times New Roman"));
    UseTitleFace(title);
    title.setPointSize(12);
    title.setItalic(true);
    Label1->setFont(title);
    QPalette tp = Label1->palette();
    tp.setColor(QPalette::WindowText, QColor(64, 64, 64));
    Label1->setPalette(tp);
    Label1->setGeometry(12, 6, 378, 44);

    const QString captions[4] = {QStringLiteral("Start Download"), QStringLiteral("Get More Information"),
                                 QStringLiteral("Take Me To Download Area"), QStringLiteral("Close")};
    // Each link captures its own index for lblNav_Click. Each link's filter lets its Enter event
    // highlight it.
    for (int i = 0; i < 4; ++i) {
        auto* link = new LinkLabel(captions[i], this);
        link->setObjectName(QStringLiteral("lblNav%1").arg(i));
        link->installEventFilter(this);
        connect(link, &LinkLabel::clicked, this, [this, i] { lblNav_Click(i); });
        lblNav[size_t(i)] = link;
    }
    // PlaceLinks measures all four links, so it runs only after every link exists.
    PlaceLinks();
    // The download behind this link is not offered: the link stays disabled.
    lblNav[0]->setEnabled(false);

    // Rate and time-left labels lie below the visible height, as the window is drawn.
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(12, 130, 180, 18);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(200, 130, 180, 18);

    // Every second the timer compares the received count with the count at the previous tick.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmUpgrade::Timer1_Timer);
    Timer1->start();

    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void frmUpgrade::PlaceLinks()
{
    // Three links from the left, Close at the right. Fonts wider than the design's would run
    // them together: their type shrinks together, a pixel at a time, until the row fits.
    const int gap = 14;
    QFont font = lblNav[0]->font();
    // A row needs 24 pixels of margin, three 14-pixel gaps and the widths of the four links. For
    // example, at width 402 with links totalling 340, the row is 406, so the font loses one pixel
    // and all four are measured again. The loop stops at 8 pixels even if the row still overflows.
    for (int pixels = QFontInfo(font).pixelSize();; --pixels) {
        int row = 24 + 3 * gap;
        for (LinkLabel* link : lblNav) {
            link->setFont(font);
            link->adjustSize();
            row += link->width();
        }
        if (row <= width() || pixels <= 8)
            break;
        font.setPixelSize(pixels - 1);
    }
    int x = 12;
    for (int i = 0; i < 3; ++i) {
        lblNav[size_t(i)]->move(x, 64);
        x += lblNav[size_t(i)]->width() + gap;
    }
    // Close sits 12 pixels from the right edge at the same height as the other three links.
    lblNav[3]->move(width() - lblNav[3]->width() - 12, 64);
}

void frmUpgrade::Timer1_Timer()
{
    // step is the number of bytes received since the last tick. A step of zero or less shows
    // "Dun", which also avoids dividing by zero.
    const qint32 step = ReceivedBytes - LastReceived;
    Label2->setText(QString::number(double(step) / 512, 'g', 15) + QStringLiteral(" KB/s"));
    if (step <= 0)
        Label3->setText(QStringLiteral("Dun"));
    else
        Label3->setText(QString::number(double(ExpectedBytes - ReceivedBytes) / step, 'g', 15)
                        + QStringLiteral(" Sec left."));
    // Keeping the current count makes the next tick measure only its own second.
    LastReceived = ReceivedBytes;
}

void frmUpgrade::CloseUpgrade()
{
    // m_closing makes a second click during the roll-up do nothing. It stays set even when RollUp
    // returns false, so that close is not tried again.
    if (m_closing)
        return;
    m_closing = true;
    // RollUp and DoEvents both let events run, and the window may be deleted meanwhile. The
    // QPointer tells Gone whether this is still safe to touch.
    QPointer<frmUpgrade> self(this);
    if (!RollUp(this))
        return;
    DoEvents();
    if (Gone(self))
        return;
    hide();
    deleteLater();
}

void frmUpgrade::lblNav_Click(int index)
{
    // Index 0, the disabled download link, falls to default and does nothing. Links 1 and 2 open
    // the maker's page, then close through CloseUpgrade.
    switch (index) {
    case 1:
        OpenInBrowser(HostUrlText(Host::MakerWeb, QStringLiteral("/brixantello.htm")));
        CloseUpgrade();
        break;
    case 2:
        OpenInBrowser(HostUrlText(Host::MakerWeb, QStringLiteral("/brixantello.htm#download")));
        CloseUpgrade();
        break;
    case 3:
        // Close repeats CloseUpgrade's guard, but hides and schedules deletion before DoEvents.
        // After that it touches only the settings window, not this one.
        if (m_closing)
            return;
        m_closing = true;
        if (!RollUp(this))
            return;
        hide();
        deleteLater();
        DoEvents();
        // Back to the settings window, loaded afresh, modeless and without owner.
        OptionsWindow()->show();
        break;
    default:
        break;
    }
}

void frmUpgrade::Highlight(int index)
{
    // Only the link at index turns red, and -1 clears them all. SetRed is called only where a
    // link's state actually changes.
    for (int i = 0; i < 4; ++i)
        if (lblNav[size_t(i)]->IsRed() != (i == index))
            lblNav[size_t(i)]->SetRed(i == index);
}

bool frmUpgrade::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a disabled link is ignored, so the download link never turns red. Every event still
    // goes on to the base filter.
    if (event->type() == QEvent::Enter) {
        for (int i = 0; i < 4; ++i)
            if (watched == lblNav[size_t(i)] && lblNav[size_t(i)]->isEnabled())
                Highlight(i);
    } else if (event->type() == QEvent::MouseMove && watched == this) {
        Highlight(-1);
    }
    return QDialog::eventFilter(watched, event);
}

// Escape calls reject, so leaving it empty keeps the key from closing the window.
void frmUpgrade::reject()
{
    // No control box: the links are the way out.
}

// The window has no parent and frees itself through deleteLater when one of its links closes it.
// The returned pointer goes stale after that.
frmUpgrade* ShowUpgradeWindow()
{
    auto* window = new frmUpgrade;
    window->show();
    return window;
}
