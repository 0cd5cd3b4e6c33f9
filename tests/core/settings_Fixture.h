// A program folder and settings file of their own for the settings window tests,
// with the live holder unloaded before and after each test.
#pragma once

#include "core/SharedState.h"
#include "core/mdlRegistry.h"
#include "core/settings/Options.h"
#include "core/settings/OptionsState.h"
#include "core/settings/SettingsHooks.h"
#include "platform/AppPath.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class SettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetAppPath(dir.path());
        RegistryStore::Instance().Open(dir.filePath(QStringLiteral("registry.reg")));
        CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
        ResetSharedState();
        OptionsState::Instance().Unload();
        AutoUpdateTimerHook = [this](bool on) { timerCalls << on; };
        VoiceSelectedHook = [this](int voice) { voiceCalls << voice; };
    }

    void TearDown() override
    {
        AutoUpdateTimerHook = nullptr;
        VoiceSelectedHook = nullptr;
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget())
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        OptionsState::Instance().Unload();
    }

    static QString Stored(const QString& name)
    {
        return QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), name).ToText();
    }
    static bool IsStored(const QString& name)
    {
        return !QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), name).IsEmpty();
    }
    static void Store(const QString& name, const QString& value)
    {
        SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), name, value);
    }

    QTemporaryDir dir;
    QList<bool> timerCalls;
    QList<int> voiceCalls;
};
