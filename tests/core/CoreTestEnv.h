// Fixture: a fresh program folder and settings file in a temporary folder for each test.
#pragma once

#include "platform/files/AppPath.h"
#include "platform/files/Registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class CoreTestEnv : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppPath(home.path());
        RegistryStore::Instance().Open(home.filePath(QStringLiteral("registry.reg")));
    }
    void TearDown() override { ResetAppPath(); }

    QTemporaryDir home;
};
