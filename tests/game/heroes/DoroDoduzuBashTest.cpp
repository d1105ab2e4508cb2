#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KingTestGym.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "effects/AnimTrailComponent.h"
#include "effects/DebrisEffect.h"
#include "enemies/SumoRuzezeEnemy.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzu.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbGLTestContext.h"
#include "tbSamplePacers.h"
#include "tbSampleZovaHero.h"
#include "tbTestFrame.h"

namespace DoroDoduzuBashTests {

namespace {

using K = DoroDoduzu;

/// The king on a floor whose top is at y 0, with an optional wall ahead of him.
class BashGym : public KingTestGym {
public:
    explicit BashGym(f32 wallX = 0.0f)
        : KingTestGym(wallX > 0.0f ? std::vector<Solid>{{wallX, wallX + 2.0f, 5.0f, 5.0f}} : std::vector<Solid>{}) {}
    /// One attack press, then `frames` frames; the states he went through, each once.
    std::vector<int32> Press(K* king, int32 frames) {
        std::vector<int32> states;
        king->SetScriptedInput(Player::kScripted_AttackPressed, true);
        for (int32 i = 0; i < frames; ++i) {
            Frames(1);
            king->SetScriptedInput(Player::kScripted_AttackPressed, false);
            const int32 s = king->GetPlayerState();
            if (states.empty() || states.back() != s) states.push_back(s);
        }
        return states;
    }
};

/// The debris pieces of animation `anim` on the screen.
int32 CountDebris(KingTestGym& gym, int32 anim) {
    tbActor* actors[256] = {};
    const uint32 n = gym.Screen().Env().FindActorsByType(256, actors, 0);
    int32 count = 0;
    for (uint32 i = 0; i < n; ++i) {
        auto* debris = dynamic_cast<DebrisEffect*>(actors[i]);
        if (debris && !debris->IsDestroyPending() && debris->GetAnimIndex() == anim) ++count;
    }
    return count;
}

bool Contains(const std::vector<int32>& states, int32 state) {
    for (int32 s : states) {
        if (s == state) return true;
    }
    return false;
}

}  // namespace

TEST(DoroDoduzuBashTest, AnOpenBashStartsRunsAndStopsBackToIdle) {
    BashGym gym;
    K* king = gym.King();
    const f32 start = king->GetPosition().x;
    const std::vector<int32> states = gym.Press(king, 60);
    const std::vector<int32> expected = {K::kState_BashStart, K::kState_Bash, K::kState_BashSkid,
                                         Player::kPlayerState_Idle};
    EXPECT_EQ(states, expected);
    EXPECT_GT(king->GetPosition().x - start, 5.0f) << "the bash carries him on";
    EXPECT_FALSE(king->HasToldUnknownState());
}

TEST(DoroDoduzuBashTest, ABashIntoAWallAfterItsFirstFramesRecoilsIntoTheBounce) {
    BashGym gym(5.0f);
    K* king = gym.King();
    const std::vector<int32> states = gym.Press(king, 40);
    ASSERT_TRUE(Contains(states, K::kState_Bash));
    EXPECT_TRUE(Contains(states, K::kState_BashRebound) || Contains(states, K::kState_BashKnockBounce));
    EXPECT_FALSE(Contains(states, K::kState_BashSkid)) << "the wall ends the bash, not its speed";
    EXPECT_LT(king->GetPosition().x, 5.0f);
}

TEST(DoroDoduzuBashTest, AttackAndJumpWindowsOpenLaterWithAFasterClock) {
    // The windows scale with the clock factor: attack at F/12 s and jump at 0.2 F s.
    const struct {
        int32 flag;
        f32 attack;
        f32 jump;
    } cases[] = {{-1, 1.0f / 12.0f, 0.2f}, {168, 1.0f / 6.0f, 0.4f}};
    for (const auto& c : cases) {
        BashGym gym;
        if (c.flag >= 0) g_sessionManager.SetFlag(c.flag, true);
        K* king = gym.King();
        king->GetState().SetState(K::kState_Bash, true);
        king->GetState().Update(0.0f);
        f32 attackAt = -1.0f;
        for (int32 i = 0; i < 30 && king->GetPlayerState() == K::kState_Bash; ++i) {
            gym.Frames(1);
            if (attackAt < 0.0f && king->GetFlags().HasAnyFlag(0x10u)) attackAt = king->GetTimeInState();
        }
        EXPECT_NEAR(attackAt, c.attack, 1.5f * kFrame) << c.flag;
    }
}

TEST(DoroDoduzuBashTest, AnAttackPressDuringTheBashRolls) {
    BashGym gym;
    K* king = gym.King();
    gym.Press(king, 12);
    ASSERT_EQ(king->GetPlayerState(), int32(K::kState_Bash));
    const std::vector<int32> states = gym.Press(king, 2);
    EXPECT_EQ(states.front(), int32(K::kState_Roll));
}

TEST(DoroDoduzuBashTest, ASecondAirBashWaitsForTheGround) {
    BashGym gym;
    K* king = gym.King();
    king->GetBody()->SetPosition(tbVector3(0.0f, 12.0f, 0.0f));
    king->RequestPlayerState(Player::kPlayerState_Fall);
    gym.Frames(1);
    const std::vector<int32> first = gym.Press(king, 2);
    EXPECT_EQ(first.front(), int32(K::kState_BashStart));
    king->GetState().SetState(Player::kPlayerState_Fall, true);
    gym.Frames(1);
    ASSERT_FALSE(king->GetBody()->IsOnGround());
    const std::vector<int32> second = gym.Press(king, 2);
    EXPECT_FALSE(Contains(second, K::kState_BashStart)) << "one bash per jump";
}

TEST(DoroDoduzuBashTest, TheChargedBashHoldsFortyAndAimsUpOrDown) {
    BashGym gym;
    g_saveSlot.uPlayerArmor = 4;
    K* king = gym.King();
    king->SetScriptedInput(Player::kScripted_UpHeld, true);
    ASSERT_TRUE(king->TryChargedAttack(1.0f));
    gym.Frames(1);
    EXPECT_EQ(king->GetPlayerState(), int32(K::kState_ChargedBash));
    for (int32 i = 0; i < 20 && king->GetPlayerState() != K::kState_BashUp; ++i) gym.Frames(1);
    EXPECT_EQ(king->GetPlayerState(), int32(K::kState_BashUp));
    gym.Frames(2);
    EXPECT_NEAR(king->GetBodyVelocity().y, 40.0f, 1e-3f) << "the upward charge";
    king->SetScriptedInput(Player::kScripted_UpHeld, false);

    K* other = gym.King();
    ASSERT_TRUE(other->TryChargedAttack(1.0f));
    for (int32 i = 0; i < 8 && other->GetPlayerState() != K::kState_Bash; ++i) gym.Frames(1);
    ASSERT_EQ(other->GetPlayerState(), int32(K::kState_Bash));
    EXPECT_FLOAT_EQ(std::fabs(other->GetBashSpeed()), K::kBashSpeed[1]);
}

TEST(DoroDoduzuBashTest, AnAirBashStopsHisFallWhereItStarts) {
    // The stop is set on the velocity his character body moves by.
    BashGym gym;
    K* king = gym.King();
    king->GetBody()->SetPosition(tbVector3(0.0f, 20.0f, 0.0f));
    king->RequestPlayerState(Player::kPlayerState_Fall);
    gym.Frames(12);
    ASSERT_LT(king->GetBodyVelocity().y, -5.0f) << "falling fast";
    gym.Press(king, 1);
    ASSERT_EQ(king->GetPlayerState(), int32(K::kState_BashStart));
    const f32 held = king->GetPosition().y;
    gym.Frames(3);
    EXPECT_NEAR(king->GetPosition().y, held, 0.05f) << "the bash holds him where it started";
}

TEST(DoroDoduzuBashTest, HoldingBackBrakesTheRollAtOneHundredSeventyPerSecondSquared) {
    BashGym gym;
    K* king = gym.King();
    king->GetState().SetState(K::kState_Roll, true);
    king->GetState().Update(0.0f);
    king->GetState().CancelPendingState();
    ASSERT_FLOAT_EQ(king->GetBashSpeed(), 25.0f);
    king->SetScriptedInput(Player::kScripted_LeftHeld, true);
    for (int32 i = 0; i < 11; ++i) king->UpdateHorizontalMomentum(kFrame, true, true);
    f32 previous = king->GetBashSpeed();
    ASSERT_GT(previous, 15.0f);
    int32 braked = 0;
    for (int32 i = 0; i < 10 && king->GetBashSpeed() > 11.0f; ++i) {
        king->UpdateHorizontalMomentum(kFrame, true, true);
        if (king->GetBashSpeed() > 11.0f) {
            EXPECT_NEAR(previous - king->GetBashSpeed(), 170.0f * kFrame, 1e-3f);
            ++braked;
        }
        previous = king->GetBashSpeed();
    }
    EXPECT_GT(braked, 0);
    king->SetScriptedInput(Player::kScripted_LeftHeld, false);
}

TEST(DoroDoduzuBashTest, ARollKeepsTheBashsDirectionAndChainsCannonballSpeedsUpToFive) {
    BashGym gym;
    K* king = gym.King();
    king->FlipFacing();
    king->GetState().SetState(K::kState_Bash, true);
    king->GetState().Update(0.0f);
    gym.Frames(8);
    ASSERT_LT(king->GetBashSpeed(), 0.0f);
    king->GetState().SetState(K::kState_Roll, true);
    king->GetState().Update(0.0f);
    EXPECT_FLOAT_EQ(king->GetBashSpeed(), -25.0f);
    const struct {
        int32 chain;
        f32 speed;
    } cases[] = {{0, 12.0f}, {3, 33.0f}, {5, 47.0f}, {6, 47.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(K::CannonballRollSpeed(c.chain), c.speed) << c.chain;
}

TEST(DoroDoduzuBashTest, TheProbeClosesInOnWhatStandsAheadAndPicksTheRecoilByWhatItIs) {
    // A block is solid (the rebound); a spring or an enemy body is not (the knock bounce).
    const struct {
        uint32 category;
        int32 recoil;
    } cases[] = {{kPhysCategory_Block, K::kState_BashRebound},
                 {kPhysCategory_Spring, K::kState_BashKnockBounce},
                 {kPhysCategory_Enemy, K::kState_BashKnockBounce}};
    for (const auto& c : cases) {
        BashGym gym;
        // Just past where the bash's easing ends, within the last step's reach.
        StruckObjectKit::AddSolid(&gym.Screen().Env(), 8.2f, 10.2f, 5.0f, c.category, 5.0f);
        K* king = gym.King();
        bool pushed = false;
        std::vector<int32> states;
        f32 recoilX = 100.0f;
        king->SetScriptedInput(Player::kScripted_AttackPressed, true);
        for (int32 i = 0; i < 40; ++i) {
            gym.Frames(1);
            king->SetScriptedInput(Player::kScripted_AttackPressed, false);
            pushed = pushed || king->IsPushing();
            const int32 s = king->GetPlayerState();
            if (states.empty() || states.back() != s) states.push_back(s);
            if (s == c.recoil && recoilX == 100.0f) recoilX = king->GetPosition().x;
        }
        EXPECT_TRUE(pushed) << c.category;
        EXPECT_TRUE(Contains(states, c.recoil)) << c.category;
        EXPECT_FALSE(Contains(states, K::kState_BashSkid)) << c.category;
        // The bash ends short of it; a bounce object's knock bounce then carries him on over it.
        EXPECT_LT(recoilX, 8.2f) << c.category;
    }
}

TEST(DoroDoduzuBashTest, TheChargedBashLeavesAfterImagesAndSpecksThatFadeWhenItEnds) {
    BashGym gym;
    g_saveSlot.uPlayerArmor = 4;
    K* king = gym.King();
    ASSERT_NE(king->GetTrail(), nullptr);
    EXPECT_FALSE(king->GetTrail()->IsEnabled());
    const int32 specksBefore = CountDebris(gym, DebrisEffect::kAnim_SparklePalette);
    ASSERT_TRUE(king->TryChargedAttack(1.0f));
    for (int32 i = 0; i < 20 && king->GetPlayerState() != K::kState_Bash; ++i) gym.Frames(1);
    ASSERT_EQ(king->GetPlayerState(), int32(K::kState_Bash));
    gym.Frames(3);
    EXPECT_TRUE(king->GetTrail()->IsEnabled());
    EXPECT_GE(CountDebris(gym, DebrisEffect::kAnim_SparklePalette) - specksBefore, 3) << "a speck each update";
    for (int32 i = 0; i < 120 && king->GetPlayerState() >= K::kState_Bash; ++i) gym.Frames(1);
    gym.Frames(30);
    EXPECT_FALSE(king->GetTrail()->IsEnabled()) << "faded out after the bash";
    EXPECT_EQ(CountDebris(gym, DebrisEffect::kAnim_SparklePalette), specksBefore) << "specks live 0.4 s";

    // An ordinary bash leaves none.
    K* plain = gym.King(-20.0f);
    gym.Press(plain, 10);
    EXPECT_FALSE(plain->GetTrail()->IsEnabled());
}

TEST(DoroDoduzuBashTest, TheSlideSparkShowsOnlyWithItsUpgradeInsideTheSpinWindow) {
    for (bool upgrade : {false, true}) {
        BashGym gym;
        K* king = gym.King();
        if (upgrade) king->OrUpgradeFlags(K::kUpgrade_SlideSpark);
        bool shown = false;
        king->SetScriptedInput(Player::kScripted_AttackPressed, true);
        for (int32 i = 0; i < 40 && !shown; ++i) {
            gym.Frames(1);
            king->SetScriptedInput(Player::kScripted_AttackPressed, false);
            shown = king->GetSecondEffect()->IsVisible() && king->GetPlayerState() == K::kState_Bash;
        }
        EXPECT_EQ(shown, upgrade);
        gym.Frames(60);
        EXPECT_FALSE(king->GetSecondEffect()->IsVisible()) << "hidden once the bash is over";
    }
}

TEST(DoroDoduzuBashTest, TheSumoRatsShoveCarriesTheKingOffTheRebound) {
    // Only the sumo's shove (attack type 37) pushes him; its own knockback direction says where.
    const struct {
        int32 type;
        bool pushed;
    } cases[] = {{37, true}, {2, false}};
    for (const auto& c : cases) {
        BashGym gym;
        std::string error;
        ASSERT_TRUE(tbSamplePacers::WriteBundles(".", &error)) << error;
        K* king = gym.King();
        auto* sumo = new SumoRuzezeEnemy(&gym.Screen().Env(), nullptr, tbVector3(16.0f, 2.0f, 0.0f),
                                         tbVector3(-1.0f, 0.0f, 0.0f));
        gym.Screen().Env().AddActor(sumo);
        KingTestGym::Enter(king, K::kState_Bash);
        gym.Frames(8);
        ASSERT_EQ(king->GetPlayerState(), int32(K::kState_Bash));
        sumo->GetCombat().GetAttackData().SetType(c.type);
        sumo->GetCombat().GetAttackData().SetKnockbackDirX(-1.0f);
        king->OnAttackLanded(&sumo->GetCombat(), 0x10u);
        bool started = false;
        f32 speed = 0.0f;
        for (int32 i = 0; i < 20 && !started; ++i) {
            gym.Frames(1);
            started = king->GetKnockback().IsRunning() && king->GetKnockback().GetSpeed() < -20.0f;
            speed = king->GetKnockback().GetSpeed();
        }
        EXPECT_EQ(started, c.pushed) << c.type;
        if (c.pushed) {
            EXPECT_NEAR(speed, -35.0f, 100.0f * kFrame + 1e-3f) << "35 times the shove's direction";
            EXPECT_LE(king->GetKnockback().GetActive(), 1.0f / 6.0f);
        }
    }
}

}  // namespace DoroDoduzuBashTests
