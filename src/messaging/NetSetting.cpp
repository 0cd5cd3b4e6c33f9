// The first-run network settings window.
#include "messaging/NetSetting.h"

#include "messaging/FirstRunHooks.h"
#include "messaging/FirstRunWindow.h"
#include "messaging/MailConfig.h"
#include "messaging/Thanks.h"
#include "core/mdlRegistry.h"
#include "core/settings/SettingsNotSaved.h"
#include "platform/DoEvents.h"
#include "platform/HandlerStack.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

NetSetting::NetSetting(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("NetSetting"));
    setWindowTitle(QStringLiteral("Brixantello Setting"));
    UseDialogFont(this);

    struct Row
    {
        QLabel*& label;
        const char* name;
        QString text;
        int field;
        int top;
    };
    const Row rows[] = {
        {Label1, "Label1", QStringLiteral("Enter your Email server (Example: %1):").arg(MailConfig::ExampleMailServer), 0, 360},
        {Label2, "Label2", QStringLiteral("Enter your news server (Example: %1):").arg(MailConfig::ExampleNewsServer), 1, 720},
        {Label3, "Label3", QStringLiteral("Enter your Email address (Example: %1):").arg(MailConfig::ExampleAddress), 2, 1080},
    };
    for (const Row& row : rows) {
        row.label = new QLabel(row.text, this);
        row.label->setObjectName(QString::fromLatin1(row.name));
        row.label->setTextFormat(Qt::PlainText);
        PlaceTwips(row.label, 240, row.top, 4215, 255);
        FitText(row.label);
        txtData[row.field] = new QLineEdit(this);
        txtData[row.field]->setObjectName(QStringLiteral("txtData%1").arg(row.field));
        PlaceTwips(txtData[row.field], 4440, row.top, 2415, 285);
    }
    // Tab order follows the rows from the top.
    setTabOrder(txtData[0], txtData[1]);
    setTabOrder(txtData[1], txtData[2]);

    Check1 = new QCheckBox(QStringLiteral("Prompt me to dial when connection is neaded"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);
    PlaceTwips(Check1, 120, 1560, 4575, 195);
    connect(Check1, &QCheckBox::clicked, this, &NetSetting::Check1_Click);

    cmdclose = new QPushButton(QStringLiteral("&Close"), this);
    cmdclose->setObjectName(QStringLiteral("cmdclose"));
    cmdclose->setDefault(true);
    cmdclose->setAutoDefault(true);
    PlaceTwips(cmdclose, 2640, 1920, 1455, 300);
    connect(cmdclose, &QPushButton::clicked, this, &NetSetting::cmdclose_Click);

    SizeAndCentreTwips(this, 7020, 2310);
    init();
}

void NetSetting::init()
{
    PauseYielding(InitDelayMs);
    if (UnloadSplashHook)
        UnloadSplashHook();
    txtData[1]->setText(SettingText(QStringLiteral("NewsServer")));
    txtData[0]->setText(SettingText(QStringLiteral("EmailServer")));
    txtData[2]->setText(SettingText(QStringLiteral("Email")));
    // The first run counts as done as soon as this window is up.
    StoreSetting(QStringLiteral("RunOnce"), QStringLiteral("1"));
    StoreSetting(QStringLiteral("ShutDown"), QStringLiteral("0"));
    DoEvents();
}

bool NetSetting::Check1_Click()
{
    return StoreSetting(QStringLiteral("Prompt"), Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void NetSetting::cmdclose_Click()
{
    if (m_closing)
        return;
    m_closing = true;
    bool kept = Check1_Click();
    // An empty field keeps what an earlier installation stored.
    if (!txtData[1]->text().isEmpty())
        kept &= StoreSetting(QStringLiteral("NewsServer"), txtData[1]->text());
    if (!txtData[2]->text().isEmpty())
        kept &= StoreSetting(QStringLiteral("Email"), txtData[2]->text());
    if (!txtData[0]->text().isEmpty())
        kept &= StoreSetting(QStringLiteral("EmailServer"), txtData[0]->text());
    QPointer<NetSetting> self(this);
    if (!kept)
        SaySettingsNotSaved(QStringLiteral("The mail and news settings keep their earlier values."));
    if (Gone(self) || !RollUp(this))
        return;
    hide();
    deleteLater();
    DoEvents();
    ShowThanks();
    DoEvents();
}

void NetSetting::reject()
{
}

void NetSetting::closeEvent(QCloseEvent* event)
{
    // No control box: Close is the only way on.
    if (!m_closing)
        event->ignore();
}

NetSetting* ShowNetSetting()
{
    auto* window = new NetSetting;
    window->show();
    return window;
}
