#pragma once

#include "SampleGameTest.h"
#include "fighters/btPlayer.h"
#include "framework/AssetManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "input/tbInput.h"
#include "versus/BattleSettings.h"

/// A sample game test of the versus screens: the global assets loaded, the battle set-up fresh
/// before and after, and the first player on the keyboard.
class BattleGameTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BattleSettings::Reset();
        tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
    }
    void TearDown() override {
        BattleSettings::Reset();
        SampleGameTest::TearDown();
    }
    /// The fighter in `slot`, or null.
    static btPlayer* Fighter(int32 slot) {
        gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(slot) : nullptr;
        return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    }
};
