#pragma once

#include <vector>

#include "SampleGameTest.h"
#include "cutscenes/CameraController.h"
#include "framework/AssetManager.h"
#include "framework/gkEnv.h"

/// The ending levels of the sample data played through the gameplay world, with the fonts,
/// palettes and speaker table their texts and dialogues need.
class EndingLevelTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
    }
    /// The level's camera controller, null when the level has none.
    static CameraController* Controller() {
        if (!Screen()) return nullptr;
        const std::vector<tbActor*> all = FindAll(Screen(), CameraController::kTypeKey);
        return all.empty() ? nullptr : static_cast<CameraController*>(all.front());
    }
};
