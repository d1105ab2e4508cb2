// The giant card sorceress's intro: the summon, her rise through the palette steps, the card
// match at her table, the flight and the transformation out of particles that fill her giant
// form cell by cell, the health bar and the fight set-up; and the blinking screen flash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GigaCardiaTestKit.h"
#include "StateTrace.h"
#include "anim/tbAnimComponent.h"
#include "bosses/GigaCardiaBoss.h"
#include "bosses/GigaCardiaParticle.h"
#include "core/tbLogOnce.h"
#include "render/tbShapeDraw.h"
#include "framework/DialogueManager.h"
#include "framework/SaveRecord.h"
#include "scene/tbSpawnPoint.h"
#include "tbLogCapture.h"
#include "world/tbGameCamera.h"

namespace GigaCardiaBossIntroTests {

namespace {

using G = GigaCardiaBoss;
using GigaCardiaBossIntroTest = GigaCardiaRoomTest;

TEST_F(GigaCardiaBossIntroTest, FromTheSummonThroughTheMatchAndTheTransformationToTheFight) {
    tbLogOnceReset();
    tbLogCapture log;
    G* boss = Make({{"type", "412"}});
    std::vector<int32> trace;
    int32 fullAt = -1, frame = 0;
    bool sawStep = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            ++frame;
            DialogueManager::GetInstance().Update(1.0f / 60.0f);
            if (trace.empty() || trace.back() != boss->GetState()) trace.push_back(boss->GetState());
            if (boss->GetState() == G::kState_Rise && boss->GetStateComponent().GetTimeInState() > 3.4f &&
                boss->GetStateComponent().GetTimeInState() < 3.5f) {
                sawStep = boss->GetSpritePalette() == 701 && boss->GetAnim()->GetSpeed() == 1.3f;
            }
            if (fullAt < 0 && boss->CountFilledCells() == G::kGridColumns * G::kGridRows) fullAt = frame;
            return boss->GetState() == G::kState_Fight;
        },
        40.0f))
        << StateTrace::Text(trace);
    // The fight set-up (24) goes on to the fight within its own frame.
    EXPECT_EQ(StateTrace::Text(trace), StateTrace::Text({16, 17, 18, 20, 21, 22, 23, 1}));
    EXPECT_TRUE(log.Contains("no card battle \"cardia2\"")) << "the sample room has no card data";
    EXPECT_TRUE(sawStep) << "at 3.3 s of her rise: palette 701 at speed 1.3";
    EXPECT_GT(fullAt, 0) << "the particles fill every cell of her giant form";
    EXPECT_FLOAT_EQ(boss->GetSpawnPoint()->GetKeptValue(0), 1.0f) << "a restart starts at the health bar";
    EXPECT_EQ(boss->GetSpritePalette(), 677);
    EXPECT_TRUE(boss->GetAnim()->IsVisible());
    // Her defeat gathers at the view she fights in; her hover keeps to her arena's centre.
    tbGameCamera* camera = m_kit.Env().GetGameCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(boss->GetFightCentre().x, camera->GetPosition().x, 1e-3f);
    EXPECT_TRUE(camera->IsUsingBoundsOverride()) << "the camera holds to that view";
    EXPECT_FLOAT_EQ(boss->GetArenaCentre().x, boss->GetHome().x - boss->GetStartOffset());
}

TEST(GigaCardiaBossIntroRules, RiseStepsAndCellTargets) {
    // The palette steps run 698 down to 695, then 700 up to 706, the speeds from 1.3 to 3.0.
    ASSERT_EQ(G::kRiseStepCount, 11);
    EXPECT_EQ(G::kRiseSteps[0].palette, 698);
    EXPECT_EQ(G::kRiseSteps[3].palette, 695);
    EXPECT_FLOAT_EQ(G::kRiseSteps[4].time, 3.0f);
    for (int32 i = 5; i < G::kRiseStepCount; ++i) {
        EXPECT_EQ(G::kRiseSteps[i].palette, 701 + (i - 5)) << i;
        EXPECT_GT(G::kRiseSteps[i].speed, G::kRiseSteps[i - 1].speed) << i;
    }
    EXPECT_FLOAT_EQ(G::kRiseSteps[10].speed, 3.0f);
}

TEST_F(GigaCardiaBossIntroTest, TheFlashBlinksEightTimesSlowingAndCalmFlashingOnlyCounts) {
    G* boss = Make();
    const tbVector3 home = boss->GetHome();
    EXPECT_NEAR(boss->CellTarget(0).x, home.x - 6.4f, 1e-4f);
    EXPECT_NEAR(boss->CellTarget(0).y, home.y - 9.6f, 1e-4f);
    EXPECT_NEAR(boss->CellTarget(95).x, home.x + 4.8f, 1e-4f);
    EXPECT_NEAR(boss->CellTarget(95).y, home.y + 8.0f, 1e-4f);

    const uint32 saved = g_saveRecord.uScreenEffectType;
    for (uint32 calm : {0u, 1u}) {
        m_kit.Frames(1);  // the drawer sends what it holds and starts empty
        g_saveRecord.uScreenEffectType = calm;
        boss->ResetFlash();
        const f32 dt = 0.005f;
        std::vector<f32> toggles;
        bool on = boss->IsFlashOn();
        boss->UpdateFlashBlink(dt);
        const bool drawn = boss->GetScreenFlash()->GetTriangleVertCount() > 0;
        f32 t = dt;
        for (int32 i = 0; i < 400; ++i) {
            boss->UpdateFlashBlink(dt);
            t += dt;
            if (boss->IsFlashOn() != on) {
                on = boss->IsFlashOn();
                toggles.push_back(t);
            }
        }
        EXPECT_EQ(boss->GetFlashCount() >= 8, true) << calm;
        ASSERT_EQ(toggles.size(), 7u) << "eight blinks: it toggles on the first seven";
        // 0.025, then 0.025 again and x1.5 on every even count (each wait ends on a frame).
        const f32 waits[] = {0.025f, 0.025f, 0.0375f, 0.0375f, 0.05625f, 0.05625f, 0.084375f};
        for (size_t i = 0; i < toggles.size(); ++i) {
            const f32 wait = toggles[i] - (i > 0 ? toggles[i - 1] : 0.0f);
            EXPECT_GE(wait, waits[i] - 1e-4f) << calm << " " << i;
            EXPECT_LE(wait, waits[i] + dt + 1e-4f) << calm << " " << i;
        }
        EXPECT_EQ(drawn, calm == 0u) << "calm flashing draws no white screen";
    }
    g_saveRecord.uScreenEffectType = saved;
}

}  // namespace

}  // namespace GigaCardiaBossIntroTests
