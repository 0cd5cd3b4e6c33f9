// A program folder and settings file of their own for the first-run window tests.
#pragma once

#include "core/mdlRegistry.h"
#include "messaging/FirstRunHooks.h"
#include "messaging/NetSetting.h"
#include "platform/AppPath.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

class FirstRunFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetAppPath(dir.path());
        RegistryStore::Instance().Open(dir.filePath(QStringLiteral("registry.reg")));
        CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
        NetSetting::InitDelayMs = 0;
        ShowMainWindowHook = [this] { ++mainShown; };
        UnloadSplashHook = [this] { ++splashUnloaded; };
    }

    void TearDown() override
    {
        ShowMainWindowHook = nullptr;
        UnloadSplashHook = nullptr;
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget())
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
    }

    static QString Stored(const char* name)
    {
        return QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QString::fromLatin1(name)).ToText();
    }
    static bool IsStored(const char* name)
    {
        return !QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QString::fromLatin1(name)).IsEmpty();
    }
    static void Store(const char* name, const QString& value)
    {
        SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QString::fromLatin1(name), value);
    }
    template <typename T>
    static T* OpenWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
                return t;
        return nullptr;
    }

    QTemporaryDir dir;
    int mainShown = 0;
    int splashUnloaded = 0;
};
