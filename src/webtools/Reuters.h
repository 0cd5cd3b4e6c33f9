// The headline query: up to five symbols, a length and a date range (day and month),
// opened as a news service's headline page.
#pragma once

#include "core/WebQueries.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

class Reuters : public QDialog
{
    Q_OBJECT
public:
    explicit Reuters(QWidget *owner = nullptr);

    void cboLength_Click();
    QString QueryAddress();   // fills empty date boxes with their defaults first
    void QueryNews();
    void cmdQuery_Click();
    void cmdCancel_Click();

    std::array<QLineEdit *, 5> txtSymbol{};
    QComboBox *cboLength = nullptr;
    QLineEdit *txtFromDay = nullptr;
    QLineEdit *txtFromMonth = nullptr;
    QLineEdit *txt_ToDay = nullptr;
    QLineEdit *txt_ToMonth = nullptr;
    QPushButton *cmdQuery = nullptr;
    QPushButton *cmdCancel = nullptr;
    int QueryLength = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void SetDates(const NewsDates &dates);
    NewsDates Dates() const;
};

// Today's date as the window reads it; tests set another clock (empty restores it).
void SetReutersClock(std::function<QDate()> clock);

// Loads the one window if needed, puts `symbol` into Stock 1 and shows it modeless,
// owned by `owner`.
Reuters *ShowReuters(QWidget *owner, const QString &symbol);
Reuters *HeadlineQueryWindow(); // null when it is not open
