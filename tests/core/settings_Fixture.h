// The settings window tests' sandbox, with the live holder unloaded before and after each test.
#pragma once

#include "SettingsSandbox.h"
#include "core/SharedState.h"
#include "core/settings/Options.h"
#include "core/settings/OptionsState.h"
#include "core/settings/SettingsHooks.h"

class SettingsFixture : public SettingsSandbox
{
protected:
    // Shared state is reset and the holder unloaded before each test, so the first OptionsState
    // access in a test loads from this test's sandbox.
    void SetUp() override
    {
        SettingsSandbox::SetUp();
        ResetSharedState();
        OptionsState::Instance().Unload();
        AutoUpdateTimerHook = [this](bool on) { timerCalls << on; };
        VoiceSelectedHook = [this](int voice) { voiceCalls << voice; };
    }

    void TearDown() override
    {
        // Both hooks capture this fixture, so they are cleared before it goes away.
        AutoUpdateTimerHook = nullptr;
        VoiceSelectedHook = nullptr;
        SettingsSandbox::TearDown();
        OptionsState::Instance().Unload();
    }

    QList<bool> timerCalls;
    QList<int> voiceCalls;
};
