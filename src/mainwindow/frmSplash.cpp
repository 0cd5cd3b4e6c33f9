// Splash window with its artwork, version lines, links and start-up progress bar.
#include "mainwindow/frmSplash.h"

#include "core/settings/DialogFont.h"
#include "mainwindow/frmMain.h"

#include "core/MainHost.h"
#include "messaging/MailConfig.h"
#include "platform/controls/Twips.h"
#include "platform/events/OneWindow.h"
#include "platform/Hosts.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

namespace {

// Pointer to the start-up splash. QPointer reads null once that window is deleted, and the window
// deletes itself on close. eventFilter compares against it to tell the start-up splash from any
// other frmSplash.
QPointer<frmSplash> g_splash;
// Set only by a click on the start-up splash's picture, and cleared again by each
// ShowStartupSplash.
bool g_clickedAway = false;

// Our own artwork: a deep blue field with the product name and a rising chart line.
QPixmap SplashArtwork(const QSize &size)
{
    // A new QPixmap's content is undefined, so the gradient fill has to cover the whole rectangle
    // before anything is drawn on it.
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(10, 30, 90));
    g.setColorAt(1, QColor(0, 8, 30));
    p.fillRect(pm.rect(), g);
    QPen chart(QColor(90, 200, 255), 3);
    p.setPen(chart);
    const int h = size.height();
    // The first six x values are fixed pixels and the last sits 20 pixels in from the right edge.
    // The y values are fractions of the height, so a smaller fraction is higher up and the line
    // climbs rightwards. For a height of 300, the first point is at y 210 and the last at y 66.
    const QPointF pts[] = {{20, h * 0.70}, {70, h * 0.62}, {110, h * 0.66}, {160, h * 0.45},
                           {200, h * 0.50}, {250, h * 0.30}, {size.width() - 20.0, h * 0.22}};
    // The count must match the number of entries in pts.
    p.drawPolyline(pts, 7);
    QFont f(QStringLiteral("Times New Roman"), 24, QFont::Bold);
    UseTitleFace(f);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 20, size.width(), 50), Qt::AlignCenter, QStringLiteral("Brixantello"));
    // Copies the title font as set on the painter, so the version line keeps the same face, only
    // smaller and upright.
    QFont f2 = p.font();
    f2.setPointSize(12);
    f2.setItalic(false);
    p.setFont(f2);
    p.setPen(QColor(200, 220, 255));
    p.drawText(QRect(0, 62, size.width(), 24), Qt::AlignCenter, QStringLiteral("Version 5.1"));
    return pm;
}

// Plain text keeps a caption from being read as rich text. The translucent background lets the
// artwork show through. Position and size are in twips.
QLabel *MakeLabel(QWidget *parent, int left, int top, int width, int height, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setAttribute(Qt::WA_TranslucentBackground);
    MoveTwips(l, left, top, width, height);
    return l;
}

} // namespace

frmSplash::frmSplash(QWidget *owner) : QDialog(owner, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("frmSplash"));
    resize(TwipsToPixels(4515), TwipsToPixels(4560));
    m_image2 = new QLabel(this);
    m_image2->setObjectName(QStringLiteral("Image2"));
    MoveTwips(m_image2, 0, 0, 4500, 4545);
    // Drawn at the label's size after MoveTwips has converted it, so the artwork fills the label
    // exactly; drawing it first would use the label's default size.
    m_image2->setPixmap(SplashArtwork(m_image2->size()));
    m_image2->installEventFilter(this);

    m_label1 = MakeLabel(this, 120, 3840, 4335, 255, TrademarkText());
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label2 = MakeLabel(this, 120, 4080, 4335, 255, LegalRightsText());
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setToolTip(QStringLiteral("This is another amiable product from Telvor"));
    m_label2->installEventFilter(this);
    m_lblEmail = MakeLabel(this, 120, 4320, 4215, 255, QStringLiteral("Email: ") + SupportAddress());
    m_lblEmail->setObjectName(QStringLiteral("lblEmail"));
    m_lblEmail->setToolTip(QStringLiteral("Click To Email Telvor"));
    m_lblEmail->setCursor(Qt::PointingHandCursor);
    m_lblEmail->installEventFilter(this);
    for (QLabel *l : {m_label1, m_label2})
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_lblEmail->setStyleSheet(QStringLiteral("color: #C0C0FF; background: transparent; text-decoration: underline;"));

    m_pb1 = new QProgressBar(this);
    m_pb1->setObjectName(QStringLiteral("pb1"));
    m_pb1->setRange(0, 100);
    m_pb1->setTextVisible(false);
    MoveTwips(m_pb1, 2715, 4440, 1650, 75);
    // Hidden until ShowStartupSplash shows it, so a splash opened any other way has no bar.
    m_pb1->hide();

    // Centred on the primary screen's full geometry; with no screen, placement is left to the
    // window system.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - rect().center());
    }
}

QString frmSplash::TrademarkText()
{
    return QStringLiteral("Telvor Brixantello 5.1");
}

QString frmSplash::LegalRightsText()
{
    return QStringLiteral("Copyright (C) 2002 Telvor");
}

// The box shows the address the program's own support mail goes to.
QString frmSplash::SupportAddress()
{
    return MailConfig::SupportAddress;
}

QString frmSplash::MakerSiteUrl()
{
    return HostUrlText(HostRole::MakerWeb, QStringLiteral("/"));
}

bool frmSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_image2 && event->type() == QEvent::MouseButtonRelease) {
        // Taken before close() and reused afterwards, so both branches test the same answer.
        const bool startUpSplash = this == g_splash.data();
        if (startUpSplash)
            g_clickedAway = true;
        close();
        // Only the start-up splash can end the program; any other instance just closes.
        if (startUpSplash)
            QuitIfNothingShown();
        return true;
    }
    // The rights line reacts on press, while the picture and the email line react on release.
    if (watched == m_label2 && event->type() == QEvent::MouseButtonPress) {
        ShellOpenOrSay(MakerSiteUrl());
        return true;
    }
    if (watched == m_lblEmail && event->type() == QEvent::MouseButtonRelease) {
        ShellOpenOrSay(QStringLiteral("mailto:") + SupportAddress());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowStartupSplash()
{
    // The factory makes a parentless splash that deletes itself when closed.
    frmSplash *splash = OpenOrNew(g_splash, [] {
        auto *made = new frmSplash();
        made->setAttribute(Qt::WA_DeleteOnClose);
        return made;
    });
    g_clickedAway = false;
    splash->show();
    // Paints at once, since start-up work may keep the event loop from painting the window.
    splash->repaint();
    splash->ProgressBar()->show();
    SplashProgress(1);
}

void SplashProgress(int value)
{
    // No splash or a hidden one ignores the value, so callers may report progress at any time.
    if (frmSplash *splash = OpenOne(g_splash); splash && splash->isVisible())
        splash->ProgressBar()->setValue(value);
}

int SplashProgressValue()
{
    const frmSplash *splash = OpenOne(g_splash);
    // -1 lies outside the bar's 0 to 100 range, so it cannot be mistaken for progress.
    return (splash && splash->isVisible()) ? splash->ProgressBar()->value() : -1;
}

void CloseSplash()
{
    if (frmSplash *splash = OpenOne(g_splash))
        splash->close();
}

bool SplashOpen()
{
    const frmSplash *splash = OpenOne(g_splash);
    return splash && splash->isVisible();
}

bool SplashClickedAway()
{
    return g_clickedAway;
}

void QuitIfNothingShown()
{
    // Queued, so that it also ends the program when the click lands before the event
    // loop proper has started (the start-up wait runs inside its own loops).
    QTimer::singleShot(0, qApp, [] {
        // Once the main window is loaded the program keeps running, even with nothing visible.
        if (MainWindowIfLoaded())
            return;
        // Any visible top-level window, including another splash, also keeps the program running.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                return;
        }
        QCoreApplication::quit();
    });
}
