// The splash window: start-up progress, and the About box of the Start menu.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

class frmSplash : public QDialog
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *owner = nullptr);

    QProgressBar *ProgressBar() const { return m_pb1; }
    QLabel *TrademarkLabel() const { return m_label1; }
    QLabel *RightsLabel() const { return m_label2; }
    QLabel *EmailLabel() const { return m_lblEmail; }

    // The trademark and legal-rights lines of the program's version information.
    static QString TrademarkText();
    static QString LegalRightsText();
    static QString SupportAddress();
    static QString MakerSiteUrl();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_image2 = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_lblEmail = nullptr;
    QProgressBar *m_pb1 = nullptr;
};

// The start-up splash (modeless). Progress applies only while it is open.
void ShowStartupSplash();
void SplashProgress(int value);
int SplashProgressValue(); // -1 when no splash is open
void CloseSplash();
bool SplashOpen();
// Set when the user closed the splash by clicking its picture.
bool SplashClickedAway();

// Ends the program when the start-up splash was clicked away and no window is left.
void QuitIfNothingShown();
