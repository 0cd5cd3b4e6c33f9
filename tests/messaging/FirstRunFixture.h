// The first-run window tests' sandbox, with the hand-over hooks counted.
#pragma once

#include "SettingsSandbox.h"
#include "messaging/FirstRunHooks.h"
#include "messaging/NetSetting.h"

// Each first-run test gets a settings sandbox with NetSetting::InitDelayMs set to 0. Both
// hand-over hooks are set to count their calls in mainShown and splashUnloaded, which start at
// zero for each test.
class FirstRunFixture : public SettingsSandbox
{
protected:
    void SetUp() override
    {
        SettingsSandbox::SetUp();
        NetSetting::InitDelayMs = 0;
        ShowMainWindowHook = [this] { ++mainShown; };
        UnloadSplashHook = [this] { ++splashUnloaded; };
    }

    void TearDown() override
    {
        // The hooks are cleared before the base TearDown. Their lambdas capture this fixture, so a
        // later call through them would reach a destroyed object.
        ShowMainWindowHook = nullptr;
        UnloadSplashHook = nullptr;
        SettingsSandbox::TearDown();
    }

    // This returns the first visible top-level window of type T, or nullptr when none is open.
    template <typename T>
    static T* OpenWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
                return t;
        return nullptr;
    }

    int mainShown = 0;
    int splashUnloaded = 0;
};
