// Window tests of the research tools: a settings sandbox, a recorder of opened addresses,
// a fixed clock, and the connection check made to refuse on request.
#pragma once

#include "SettingsSandbox.h"
#include "core/Connection.h"
#include "core/SharedState.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "webtools/Reuters.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

// A settings sandbox and a fixed clock, the shared state reset around each test.
class ResearchWindowTest : public SettingsSandbox
{
protected:
    void SetUp() override
    {
        SettingsSandbox::SetUp();
        ResetSharedState();
        CurrentSymbol = QStringLiteral("ibm");
        SetReutersClock([] { return QDate(2026, 7, 12); });
    }
    void TearDown() override
    {
        SetReutersClock({});
        SetDialUpProbe({});
        SettingsSandbox::TearDown();
        ResetSharedState();
    }
};

// The same, with the opened addresses recorded rather than opened.
class WebToolsTest : public ResearchWindowTest
{
protected:
    // The connection check asks and the user declines.
    void RefuseConnection()
    {
        SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QStringLiteral("Prompt"), QStringLiteral("1"));
        SetDialUpProbe([] { return std::optional<int>(0); });
    }
    static void LeaveBox(QLineEdit *box)
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    }
    static void EnterBox(QWidget *box)
    {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(box, &in);
    }

    ShellRecorder shell;
};
