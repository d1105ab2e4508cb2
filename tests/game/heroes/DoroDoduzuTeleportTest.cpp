#include <gtest/gtest.h>

#include <cmath>

#include "KingTestGym.h"
#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "framework/SessionManager.h"
#include "heroes/DoroDoduzu.h"

namespace DoroDoduzuTeleportTests {

namespace {

using K = DoroDoduzu;

}  // namespace

TEST(DoroDoduzuTeleportTest, TeleportingInHeEndsWhereHeStoodOnTheIntrosFirstFrameFromBelowAndAbove) {
    for (const int32 state : {int32(K::kState_TeleportInBelow), int32(K::kState_TeleportInAbove)}) {
        KingTestGym gym;
        K* king = gym.King();
        g_sessionManager.GetLevelState().m_teleportIn = false;
        const tbVector3 origin = king->GetPosition();
        KingTestGym::Enter(king, state);
        EXPECT_GT(std::fabs(king->GetPosition().y - origin.y), 5.0f) << "he starts well away from his mark";
        int32 lastFrame = -1;
        bool reversed = false;
        for (int32 i = 0; i < 300 && king->GetState().GetState() == state; ++i) {
            gym.Frames(1);
            if (king->GetState().GetState() == state && king->GetAnim()->IsPlaying("teleportIntro")) {
                reversed = true;
                lastFrame = king->GetAnim()->GetFrame();
            }
        }
        EXPECT_EQ(king->GetState().GetState(), Player::kPlayerState_Idle) << state;
        EXPECT_TRUE(reversed) << "the intro plays backwards at the end";
        EXPECT_EQ(lastFrame, 0) << "and ends on its first frame";
        EXPECT_NEAR(king->GetPosition().x, origin.x, 0.3f);
        EXPECT_NEAR(king->GetPosition().y, origin.y, 0.3f);
        EXPECT_EQ(g_sessionManager.GetLevelState().m_teleportIn, state == K::kState_TeleportInAbove)
            << "only the level's teleport start from above marks the session";
        g_sessionManager.GetLevelState().m_teleportIn = false;
    }
}

TEST(DoroDoduzuTeleportTest, OnlyAFreezingHitStopEndsInTheScriptedDrop) {
    const struct {
        int32 kind;
        bool drops;
    } stops[] = {{CombatCore::kHitStop_KeepAnimation, true},
                 {CombatCore::kHitStop_Weak, false},
                 {CombatCore::kHitStop_Lengthen, false}};
    for (const auto& stop : stops) {
        KingTestGym gym;
        K* king = gym.King();
        ASSERT_TRUE(king->GetCombat().StartHitStop(king->GetAnim(), 0.1f, stop.kind));
        bool dropped = false;
        for (int32 i = 0; i < 30 && !dropped; ++i) {
            gym.Frames(1);
            dropped = king->GetState().GetState() == K::kState_ScriptedDrop;
        }
        EXPECT_EQ(dropped, stop.drops) << "hit stop kind " << stop.kind;
    }
}

TEST(DoroDoduzuTeleportTest, TeleportingOutHeRisesHoversForThreeSecondsAndFliesOffUpward) {
    KingTestGym gym;
    K* king = gym.King();
    const tbVector3 origin = king->GetPosition();
    KingTestGym::Enter(king, K::kState_TeleportOut);
    int32 frames = 0;
    while (frames < 120 && king->GetState().GetState() == K::kState_TeleportOut) {
        gym.Frames(1);
        ++frames;
    }
    ASSERT_EQ(king->GetState().GetState(), K::kState_TeleportHover);
    gym.Frames(170);
    EXPECT_EQ(king->GetState().GetState(), K::kState_TeleportHover);
    EXPECT_NEAR(king->GetPosition().x, origin.x, 6.1f) << "he sways round his mark";
    gym.Frames(20);
    EXPECT_EQ(king->GetState().GetState(), K::kState_TeleportFlyOff);
    gym.Frames(90);
    EXPECT_GT(king->GetPosition().y, origin.y + 10.0f) << "he leaves the view upward";
}

TEST(DoroDoduzuTeleportTest, TheScriptedDropSinksHimAndEndsInAFall) {
    KingTestGym gym;
    K* king = gym.KingInTheAir(8.0f);
    const f32 startY = king->GetPosition().y;
    KingTestGym::Enter(king, K::kState_ScriptedDrop);
    gym.Frames(30);
    EXPECT_EQ(king->GetState().GetState(), K::kState_ScriptedDrop);
    EXPECT_NEAR(king->GetPosition().y, startY - 3.2f, 0.05f) << "the drop is over by then";
    gym.Frames(10);
    EXPECT_NE(king->GetState().GetState(), K::kState_ScriptedDrop);
}

}  // namespace DoroDoduzuTeleportTests
