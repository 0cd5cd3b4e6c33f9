// The first-run network settings window.
#include "messaging/NetSetting.h"

#include "core/mdlRegistry.h"
#include "core/settings/SettingsChange.h"
#include "core/ui/FitText.h"
#include "messaging/FirstRunHooks.h"
#include "messaging/FirstRunWindow.h"
#include "messaging/MailConfig.h"
#include "messaging/Thanks.h"
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"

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
    // The labels end where their fields begin: each keeps clear of its field, in a smaller
    // type where this platform's fonts run wider than the design's; all three take the
    // smallest, so the column reads as one.
    FitCaptions(this);
    UseSmallestType({Label1, Label2, Label3});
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
    for (int i = 0; i < 3; ++i)
        m_asLoaded[i] = txtData[i]->text();
    // The first run counts as done as soon as this window is up.
    StoreSetting(QStringLiteral("RunOnce"), QStringLiteral("1"));
    StoreSetting(QStringLiteral("ShutDown"), QStringLiteral("0"));
    DoEvents();
}

QString NetSetting::PromptText() const
{
    return Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

QString NetSetting::PromptShown() const
{
    return QLatin1Char('"') + Check1->text() + QLatin1Char('"');
}

bool NetSetting::Check1_Click()
{
    // Stored at once; a refusal shows the stored choice again (none stored: the box ticked).
    return StoreUserSetting(QStringLiteral("Prompt"), PromptText(), PromptShown(), [this] {
        Check1->setChecked(SettingText(QStringLiteral("Prompt")) != QStringLiteral("0"));
    });
}

void NetSetting::cmdclose_Click()
{
    if (m_closing)
        return;
    m_closing = true;
    // One box for what the file refused of what the user changed; the dial prompt opens ticked.
    SettingsChange change;
    change.Store(QStringLiteral("Prompt"), PromptText(), PromptShown(), PromptText() != QStringLiteral("1"));
    // An empty field keeps what an earlier installation stored.
    const struct
    {
        int field;
        const char* name;
        const char* shown;
    } fields[] = {
        {1, "NewsServer", "the news server"},
        {2, "Email", "the Email address"},
        {0, "EmailServer", "the Email server"},
    };
    for (const auto& f : fields) {
        const QString text = txtData[f.field]->text();
        if (!text.isEmpty())
            change.Store(QLatin1String(f.name), text, QLatin1String(f.shown), text != m_asLoaded[f.field]);
    }
    // What the file refused stays in the window for another Close: nothing typed is lost.
    QPointer<NetSetting> self(this);
    const bool stored = change.SayIfRefused(QStringLiteral("Your settings stay in this window."));
    if (Gone(self))
        return;
    // The start-up goes on to the questionnaire at the first Close, whether the file took
    // the settings or not.
    const bool handOver = !m_handedOver;
    m_handedOver = true;
    if (!stored) {
        if (handOver) {
            DoEvents();
            ShowThanks();
            DoEvents();
        }
        if (self)
            m_closing = false;
        return;
    }
    if (!RollUp(this))
        return;
    hide();
    deleteLater();
    DoEvents();
    if (handOver)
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
