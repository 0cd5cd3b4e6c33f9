// A program folder and settings file of a test's own, the settings key created, and every
// top-level window closed after the test; fixtures of window tests derive from it.
#pragma once

#include "core/mdlRegistry.h"
#include "platform/files/AppPath.h"
#include "platform/files/Registry.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

class SettingsSandbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetAppPath(dir.path());
        RegistryStore::Instance().Open(dir.filePath(QStringLiteral("registry.reg")));
        CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
    }

    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget())
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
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
};
