// The stock properties window: a snapshot of one stock of the set with its price alerts,
// which OK writes back and saves at once. The window remembers its stock by set and
// symbol: if the set was read again meanwhile, OK finds the stock by its symbol, and if
// another set is current now, the alerts go into the window's own set file.
// Any number of these windows may be open; each rolls up to a strip and back.
#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Size of a Properties window when it was loaded (twips), to restore a rolled-up one.
extern int PropertiesWidth;
extern int PropertiesHeight;

class Properties : public QDialog
{
    Q_OBJECT
public:
    explicit Properties(QWidget *owner = nullptr);

    QPushButton *Command1 = nullptr;
    QGroupBox *frm = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblName = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblTime = nullptr;
    QLabel *pic1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLabel *lbl1[18] = {};
    QLabel *lblData[18] = {};
    QGroupBox *frmTarget = nullptr;
    QLabel *lblTarget[2] = {};
    QLineEdit *txtTarget[2] = {};
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;

    // The row of Stocks this window shows (the set and symbol are remembered with it).
    void SetStockRow(int row);
    // Caption, name, time, the 18 values and the two alerts of that row; prices and the
    // volume are shown as the strip's settings ("Fractions", "Volume") ask.
    void FillFromRow(int row);

    void cmdOK_Click();
    void cmdCancel_Click();
    void Command1_Click();
    // The up or down picture after the change in per cent.
    void ShowChangePicture();

protected:
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void txtTarget_Change(int index);
    void ToggleRollUp();
    // False when the set file did not take the alerts (said in a box).
    bool WriteAlerts();

    int m_row = -1;
    int m_set = 0;
    QString m_symbol;
    bool m_loaded = false;
    bool m_toggling = false; // the roll-up toggle is yielding between its steps
};

// A new window for row `row` of the set, owned by the main window, filled, placed below
// the news ticker and shown (the strip's double click).
Properties *ShowProperties(int row);
