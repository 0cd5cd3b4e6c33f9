// The groups dialog: set names, the symbols of a set and a stock's price alerts.
//
// Writing the list back (UpdateINI) matches stocks by symbol: every stock that stays keeps
// its whole record (quote, recommendation, alerts) wherever it moves in the list; a new or
// renamed symbol starts empty. Alerts typed for several stocks are all kept until written.
// A symbol is accepted only when it is 1 to 12 letters A-Z, digits or ".^=-"; a set holds at
// most 201 stocks. Choosing another set with unsaved edits asks whether to save them, and
// the set cannot change (nor be written) while an update run is busy. Cancel brings back
// the set that was current when the dialog opened.
#pragma once

#include <QDialog>
#include <QHash>
#include <QPair>

class ActionLabel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class StkSet : public QDialog
{
    Q_OBJECT
public:
    explicit StkSet(QWidget *owner = nullptr);

    QLabel *Pic = nullptr;
    QLabel *lbl1[5] = {};
    QListWidget *lstSets = nullptr;
    QListWidget *lstStk = nullptr;
    QLineEdit *txtAlert[2] = {};
    ActionLabel *lblAction[4] = {};
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdHelp = nullptr;

    int SelectedRow = 0;

    // False when the set file did not take the list (said in a box; the list stays as typed).
    bool UpdateINI();
    void LoadData();
    void Make_lblAction_Blue();
    void LoadSets();

    // Event handlers, public so that tests and keyboard paths can raise them.
    void lstSets_Click();
    void lstSets_DblClick();
    void lstStk_Click();
    void lstStk_DblClick();
    void lblAction_Click(int index);
    void cmdOK_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

protected:
    void mouseMoveEvent(QMouseEvent *e) override;
    // Esc, as the dialog's own key: Cancel, taken at the key.
    void reject() override;

private:
    void txtAlert_Change(int index);
    void SelectSetRow(int row);
    [[nodiscard]] bool MayLeaveSet();
    [[nodiscard]] bool RefuseWhileUpdating(const QString &what);
    // Upper-case, checked symbol from an input box; empty when refused or cancelled.
    QString AskSymbol(const QString &prompt, const QString &title, const QString &defaultText, int ignoreRow);
    void KeepTypedAlerts();
    void MarkEdited();

    int m_shownSet = -1;
    int m_setAtOpen = 0;
    bool m_edited = false;
    bool m_filling = false;
    QString m_selectedSymbol;
    QHash<QString, QPair<QString, QString>> m_typedAlerts;  // symbol -> (low, high)
    bool m_alertsTyped = false;
};

// Opens the groups dialog over the main window (one at a time, modeless).
StkSet *ShowGroupsDialog();
