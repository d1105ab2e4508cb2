// The states the match drives, in the battle gym: the line-up's turns by slot, the celebration,
// the jump in, and the giant mirror's transform and grab with a boss placed by the test.
#include <gtest/gtest.h>

#include <cmath>

#include "BattleGameTest.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/btDefaultFighter.h"
#include "fighters/btPlayer.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "input/tbInput.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbStateComponent.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "fighters/GigaMirrorBoss.h"

namespace btPlayerMatchStatesTests {

namespace {

class btPlayerMatchStatesTest : public BattleGameTest {
protected:
    void EnterGym(std::initializer_list<int32> slots) {
        for (int32 slot : slots) {
            BattleSettings::SetSlotCharacter(slot, 0);
            if (slot > 0) BattleSettings::SetSlotComputerLevel(slot, 1);
        }
        Enter(GAMESTATE_BATTLE_GYM, 120, kFrameStep);
        ClearBattleItemPickups();
        ASSERT_NE(Screen(), nullptr);
        m_manager = dynamic_cast<BattleManager*>(Screen()->GetBattleManager());
        ASSERT_NE(m_manager, nullptr);
        // The computers press nothing: the states these tests force are all that happens.
        for (int32 slot : slots) {
            if (btPlayer* fighter = Fighter(slot); fighter && fighter->GetBrain()) fighter->GetBrain()->SetHeld(true);
        }
    }
    btPlayer* Fighter(int32 slot) {
        for (int32 i = 0; Screen() && i < BattleSettings::kSlotCount; ++i) {
            gkEnvPlayer* player = Screen()->GetPlayer(i);
            if (player && player->GetPlayerIndex() == slot) return dynamic_cast<btPlayer*>(player->GetActor());
        }
        return nullptr;
    }
    /// Stands the fighter and then forces `state` on it.
    void Force(btPlayer* fighter, int32 state) {
        m_manager->EndLineUp();
        for (int32 i = 0; i < 120; ++i) Frame();
        fighter->GetState().SetState(state, true);
        Frame();
    }
    BattleManager* m_manager = nullptr;
};

TEST_F(btPlayerMatchStatesTest, EachFighterTakesItsLineUpTurnByTheSlotsBeforeIt) {
    // Slots 0, 1 and 3 play; the empty slot 2 does not hold up slot 3.
    EnterGym({0, 1, 3});
    const struct {
        int32 slot;
        f32 taunt;
    } cases[] = {{0, 0.6f}, {1, 1.0f}, {3, 1.4f}};
    for (const auto& c : cases) {
        btPlayer* fighter = Fighter(c.slot);
        ASSERT_NE(fighter, nullptr) << c.slot;
        EXPECT_FLOAT_EQ(fighter->GetLineUpTauntTime(), c.taunt) << c.slot;
    }
    // The line-up runs as the match opens: each taunts at its turn, then all are let go.
    btPlayer* third = Fighter(3);
    int32 frames = 0;
    while (third->GetState().GetState() != btPlayer::kStateLineUpTaunt && frames < 200) {
        EXPECT_TRUE(third->GetState().GetState() == btPlayer::kStateLineUp || frames < 3) << frames;
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames * kFrameStep, 1.4f, 4.0f * kFrameStep);
    EXPECT_GT(third->GetProtectTime(), 0.0f) << "the taunt protects the fighter";
    for (int32 i = 0; i < 240 && m_manager->IsLineUpRunning(); ++i) Frame();
    EXPECT_FALSE(m_manager->IsLineUpRunning());
    Frame();
    Frame();
    for (int32 slot : {0, 1, 3}) {
        const int32 state = Fighter(slot)->GetState().GetState();
        EXPECT_TRUE(state != btPlayer::kStateLineUp && state != btPlayer::kStateLineUpTaunt) << slot;
    }
}

TEST_F(btPlayerMatchStatesTest, ACelebrationShowsAtLeastOneHealthAndFacesItsPoint) {
    EnterGym({0, 1});
    btPlayer* fighter = Fighter(1);
    fighter->GetCombat().SetHealth(0.25f);
    fighter->SetCelebrateFaceX(fighter->GetPosition().x - 5.0f);
    Force(fighter, btPlayer::kStateCelebrate);
    EXPECT_EQ(fighter->GetState().GetState(), btPlayer::kStateCelebrate);
    EXPECT_FLOAT_EQ(fighter->GetCombatHealth(), 1.0f);
    EXPECT_TRUE(fighter->IsFacingLeft());
    EXPECT_TRUE(fighter->GetAnim()->IsPlaying("celebrate"));
}

TEST_F(btPlayerMatchStatesTest, TheJumpInFliesWithoutCollidingForTwoSeconds) {
    EnterGym({0, 1});
    btPlayer* fighter = Fighter(1);
    Force(fighter, btPlayer::kStateJumpIn);
    ASSERT_EQ(fighter->GetState().GetState(), btPlayer::kStateJumpIn);
    tbPhysicsComponentBox2D* body = fighter->GetBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetMaskBits() & 0x3u, 0u);
    for (int32 i = 0; i < 110; ++i) Frame();
    EXPECT_EQ(body->GetMaskBits() & 0x3u, 0u) << "still flying in at 1.8 s";
    for (int32 i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(body->GetMaskBits() & 0x3u, 0x3u) << "colliding again from 2.0 s";
}

TEST_F(btPlayerMatchStatesTest, AFighterMadeByTheMirrorStaysAtItForTwoSecondsThenLeapsOut) {
    EnterGym({0, 1});
    btPlayer* fighter = Fighter(1);
    GigaMirrorBoss* boss = new GigaMirrorBoss(nullptr, Screen(), tbVector3());
    boss->SetPosition(fighter->GetPosition() + tbVector3(0.0f, 6.0f, 0.0f));
    Screen()->AddActor(boss);
    Force(fighter, btPlayer::kStateTransform);
    ASSERT_EQ(fighter->GetState().GetState(), btPlayer::kStateTransform);
    int32 frames = 0;
    while (fighter->GetState().GetState() == btPlayer::kStateTransform && frames < 200) {
        EXPECT_NEAR(fighter->GetPosition().x, boss->GetPosition().x, 1e-3f);
        EXPECT_NEAR(fighter->GetPosition().y, boss->GetPosition().y, 1e-3f);
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames * kFrameStep, 2.0f, 3.0f * kFrameStep);
    EXPECT_EQ(fighter->GetState().GetState(), btPlayer::kStateAir);
    EXPECT_GT(tbPhysicsUtils::GetBodyVelocity(fighter->GetBody()).y, 10.0f) << "it leaps out at 14.0";
    boss->SetFlag(tbActor::kFlag_DestroyPending);
}

TEST_F(btPlayerMatchStatesTest, TheMirrorsGrabDrawsAFarFighterOnAndPushesANearOneAway) {
    EnterGym({0, 1});
    btPlayer* fighter = Fighter(1);
    GigaMirrorBoss* boss = new GigaMirrorBoss(nullptr, Screen(), tbVector3());
    Screen()->AddActor(boss);
    m_manager->EndLineUp();
    for (int32 i = 0; i < 120; ++i) Frame();
    const tbVector3 at = fighter->GetPosition();
    const struct {
        tbVector3 offset;
        bool far;
    } cases[] = {{tbVector3(8.0f, 12.0f, 0.0f), true}, {tbVector3(3.0f, 2.0f, 0.0f), false}};
    for (const auto& c : cases) {
        fighter->SetPosition(at, true);
        boss->SetPosition(at + c.offset);
        fighter->GetState().SetState(btPlayer::kStateMirrorHeld, true);
        Frame();
        ASSERT_EQ(fighter->GetState().GetState(), btPlayer::kStateMirrorHeld);
        const tbVector3 target = fighter->GetMoveTarget();
        const tbVector3 d = c.offset;
        const f32 n = std::sqrt(d.x * d.x + d.y * d.y);
        if (c.far) {
            EXPECT_NEAR(target.x, at.x, 0.05f);
            EXPECT_NEAR(target.y, at.y + 6.0f * d.y / n + 2.0f * d.x / n, 0.05f) << "a far fighter moves toward it";
        } else {
            EXPECT_NEAR(target.x, at.x - 5.0f * d.x / n, 0.05f) << "a near one is pushed 5.0 away";
            EXPECT_NEAR(target.y, at.y - 5.0f * d.y / n, 0.05f);
        }
        EXPECT_TRUE(fighter->IsOutOfPlay());
        // It drifts toward the boss until it is absorbed at 5.0 s, where it stays.
        const f32 before = std::fabs(fighter->GetPosition().x - boss->GetPosition().x);
        int32 frames = 0;
        while (fighter->GetState().GetState() == btPlayer::kStateMirrorHeld && frames < 400) {
            Frame();
            ++frames;
        }
        EXPECT_NEAR(frames * kFrameStep, 5.0f, 3.0f * kFrameStep);
        EXPECT_LT(std::fabs(fighter->GetPosition().x - boss->GetPosition().x), before + 1.6f);
        EXPECT_EQ(fighter->GetState().GetState(), btPlayer::kStateMirrorAbsorbed);
        for (int32 i = 0; i < 240; ++i) Frame();
        EXPECT_EQ(fighter->GetState().GetState(), btPlayer::kStateMirrorAbsorbed) << "only the boss ends 99";
    }
    boss->SetFlag(tbActor::kFlag_DestroyPending);
}

}  // namespace

}  // namespace btPlayerMatchStatesTests
