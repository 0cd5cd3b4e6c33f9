// The support request form: a few fixed questions, composed into a labelled text with the
// error log optionally appended, mailed to the maker's support address.
#pragma once

#include "messaging/MailConfig.h"

#include <QDate>
#include <QDialog>
#include <array>

class FormKeys;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class frmSupport : public QDialog
{
    Q_OBJECT
public:
    explicit frmSupport(QWidget* parent = nullptr);

    void SendData();
    void Reset();
    void Panel1_Click(int index);
    // The request as it would be mailed on the given date.
    QString RequestText(const QDate& date) const;
    bool Sending() const { return m_sending; }
    QString StatusText() const;

    // The port of the private sender (tests point it at a local server).
    int SmtpPort = MailConfig::SmtpPort;

    QLineEdit* txtName = nullptr;
    QLineEdit* txtEmail = nullptr;
    QComboBox* cboSystem = nullptr;
    std::array<QRadioButton*, 3> optConnect{};
    std::array<QRadioButton*, 3> optProxy{};
    std::array<QRadioButton*, 2> optError{};
    QPlainTextEdit* txtError = nullptr;
    QPlainTextEdit* txtDesc = nullptr;
    QCheckBox* chkError = nullptr;
    std::array<QLabel*, 3> Panel1{};
    QFrame* Shape1 = nullptr;

    QString ConnectAnswer = QStringLiteral("Don't Know");
    QString ProxyAnswer = QStringLiteral("Don't Know");
    QString ErrorAnswer = QStringLiteral("No");

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Build();
    void Load();
    void CloseForm();
    void OnKey(int key, Qt::KeyboardModifiers modifiers);
    void SetBusy(bool busy);

    FormKeys* m_keys = nullptr;
    QLabel* m_status = nullptr;
    bool m_sending = false;
    bool m_closing = false;
};
