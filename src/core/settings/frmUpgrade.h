// The window that announces a newer version, with links to the product page, its
// download section, and back to the settings window.
#pragma once

#include <QDialog>
#include <array>

class LinkLabel;
class QLabel;
class QTimer;

class frmUpgrade : public QDialog
{
    Q_OBJECT
public:
    explicit frmUpgrade(QWidget* parent = nullptr);

    void lblNav_Click(int index);
    void CloseUpgrade();
    // The transfer-rate tick: rate and time left of a download (none runs, see below).
    void Timer1_Timer();

    QLabel* Label1 = nullptr;
    std::array<LinkLabel*, 4> lblNav{};
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QTimer* Timer1 = nullptr;

    qint32 ReceivedBytes = 0;
    qint32 LastReceived = 0;
    qint32 ExpectedBytes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void PlaceLinks();
    void Highlight(int index);
    bool m_closing = false;
};

// Shows the window modeless, without owner.
frmUpgrade* ShowUpgradeWindow();
