#pragma once

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "framework/SaveRecord.h"
#include "versus/BattleSettings.h"

/// A versus screen over the sample data: the global assets, player 0 on the keyboard, and an
/// empty save and versus set-up before and after.
class VersusScreenTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        LoadMenuAssets();
        g_saveRecord = SaveRecord();
        BattleSettings::Reset();
    }
    void TearDown() override {
        g_saveRecord = SaveRecord();
        BattleSettings::Reset();
        SampleGameTest::TearDown();
    }
    /// Runs frames until screen `T` stands in `state`; false when it never does or goes away.
    template <typename T>
    static bool RunScreenTo(int32 state, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            T* screen = CurrentScreen<T>();
            if (!screen) return false;
            if (screen->GetState() == state) return true;
            StepFrames(1);
        }
        return false;
    }
};
