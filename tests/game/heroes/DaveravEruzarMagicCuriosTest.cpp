#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatFighter.h"
#include "ReaperTestGym.h"
#include "combat/CombatFlags.h"
#include "effects/ScreenFreezeEffect.h"
#include "effects/ShadowRuzezeComponent.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DaveravEruzar.h"
#include "heroes/DevedidSkeletonSummon.h"
#include "heroes/FighterData.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbStateComponent.h"

namespace DaveravEruzarMagicCuriosTests {

namespace {

using R = DaveravEruzar;

/// The frost overlays on the screen that have not ended.
int32 CountFrost(ReaperTestGym& gym) {
    return gym.CountLive<ScreenFreezeEffect>([](ScreenFreezeEffect*) { return true; });
}

}  // namespace

TEST(DaveravEruzarMagicCuriosTest, TheBlinkSlashPaysAQuarterAtOnceAndTheRestOnlyWhenItFindsATarget) {
    const struct {
        bool target;
        int32 spent;
        int32 endState;
    } cases[] = {{false, 5, Player::kPlayerState_Fall}, {true, 20, R::kState_DashSlash}};
    for (const auto& c : cases) {
        ReaperTestGym gym;
        R* reaper = gym.Reaper();
        std::vector<std::string> log;
        if (c.target) {
            auto* dummy = new CombatFighter(&gym.Screen().Env(), "dummy", &log, 99.0f, kCombatMask_Enemies, 0);
            gym.Screen().Env().AddActor(dummy);
            dummy->SetDefenseBox(tbVector3(8.0f, 1.5f, 0.0f), 1.0f, 1.5f);
        }
        const int32 magic = reaper->GetMagic();
        ASSERT_TRUE(gym.UseCurio(reaper, 21, R::kState_BlinkSlash));
        EXPECT_EQ(reaper->GetMagic(), magic - 5) << "a quarter of 20 as he gathers";
        int32 seen = R::kState_BlinkSlash;
        for (int32 i = 0; i < 90 && seen == R::kState_BlinkSlash; ++i) {
            gym.Frames(1);
            seen = reaper->GetPlayerState();
        }
        EXPECT_EQ(seen, c.endState) << "target " << c.target;
        EXPECT_EQ(magic - reaper->GetMagic(), c.spent) << "target " << c.target;
        EXPECT_TRUE(reaper->IsInOrdinaryState());
        if (c.target) {
            EXPECT_GT(reaper->GetPosition().x, 4.0f) << "he flew to the target";
        }
    }
}

TEST(DaveravEruzarMagicCuriosTest, TheHoverEndsAfterItsTimeInAFallRisingAtTwelve) {
    ReaperTestGym gym;
    R* reaper = gym.Reaper();
    const f32 startY = reaper->GetPosition().y;
    ASSERT_TRUE(gym.UseCurio(reaper, 20, R::kCurioState_Hover));
    const int32 magic = reaper->GetMagic();
    reaper->SetScriptedInput(Player::kScripted_RightHeld, true);
    int32 frames = 0;
    while (reaper->GetPlayerState() == R::kCurioState_Hover && frames < 200) {
        gym.Frames(1);
        ++frames;
    }
    reaper->SetScriptedInput(Player::kScripted_RightHeld, false);
    EXPECT_EQ(reaper->GetPlayerState(), Player::kPlayerState_Fall);
    EXPECT_NEAR(f32(frames) / 60.0f, 1.3f, 2.0f / 60.0f);
    EXPECT_GT(reaper->GetPosition().y, startY + 1.0f) << "he rose while hovering";
    EXPECT_GT(reaper->GetPosition().x, 1.0f) << "right held carries him right";
    EXPECT_EQ(reaper->GetMagic(), magic) << "the hover paid on entry";
}

TEST(DaveravEruzarMagicCuriosTest, ASecondTimeSlowRenewsTheSlowDownWithoutASecondFrost) {
    ReaperTestGym gym;
    R* reaper = gym.Reaper();
    reaper->SetMagic(200);
    gkEnv& screen = gym.Screen().Env();
    ASSERT_TRUE(gym.UseCurio(reaper, 22, R::kCurioState_TimeSlow));
    gym.Frames(30);
    EXPECT_GT(screen.GetSlowMotionTimer(), 3.0f);
    EXPECT_FLOAT_EQ(screen.GetTimeScale(), 0.5f);
    EXPECT_EQ(CountFrost(gym), 1);
    EXPECT_TRUE(reaper->HasFlag(tbActor::kFlag_UnscaledTime)) << "he keeps full speed";
    ASSERT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Idle, 60));

    g_saveSlot.rSubWeaponUpgradeLevel[22] = 1;
    g_sessionManager.SetFlag(177, true);
    reaper->SetMagic(40);
    ASSERT_TRUE(gym.UseCurio(reaper, 22, R::kCurioState_TimeSlow));
    gym.Frames(30);
    EXPECT_GT(screen.GetSlowMotionTimer(), 7.0f) << "the upgrade slows for eight seconds";
    EXPECT_FLOAT_EQ(screen.GetTimeScale(), 0.1f);
    EXPECT_EQ(CountFrost(gym), 1) << "the running frost is kept";
}

TEST(DaveravEruzarMagicCuriosTest, ASkeletonThatWouldRiseInAWallRisesAtHisFeet) {
    ReaperTestGym gym({{1.5f, 4.0f, 6.0f, 3.0f}});
    R* reaper = gym.Reaper();
    const tbVector3 at = reaper->GetPosition();
    const struct {
        f32 facing;
        tbVector3 expected;
    } cases[] = {{1.0f, at + tbVector3(0.0f, 0.2f, 0.0f)}, {-1.0f, at + tbVector3(-2.2f, 1.6f, 0.0f)}};
    for (const auto& c : cases) {
        const tbVector3 point = R::SummonSpawnPoint(&gym.Screen().Env(), at, c.facing);
        EXPECT_NEAR(point.x, c.expected.x, 1e-4f) << c.facing;
        EXPECT_NEAR(point.y, c.expected.y, 1e-4f) << c.facing;
    }
}

TEST(DaveravEruzarMagicCuriosTest, TheSummonRaisesOneSkeletonAndTheNextUseDismissesIt) {
    ReaperTestGym gym;
    R* reaper = gym.Reaper();
    const int32 magic = reaper->GetMagic();
    ASSERT_TRUE(gym.UseCurio(reaper, 23, R::kCurioState_Summon));
    gym.Frames(12);
    FighterData& fighter = reaper->GetFighterData();
    ASSERT_EQ(fighter.CountLive(FighterData::kGroup_Summon), 1);
    EXPECT_EQ(reaper->GetMagic(), magic - R::GetCurioCost(23));
    auto* skeleton = dynamic_cast<DevedidSkeletonSummon*>(fighter.Get(FighterData::kGroup_Summon, 0));
    ASSERT_NE(skeleton, nullptr);
    ASSERT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Idle, 60));

    ASSERT_TRUE(gym.UseCurio(reaper, 23, R::kState_SkeletonDismiss));
    gym.Frames(12);
    EXPECT_EQ(fighter.CountLive(FighterData::kGroup_Summon), 0);
    EXPECT_EQ(reaper->GetMagic(), magic - R::GetCurioCost(23)) << "the dismissal is free";
}

TEST(DaveravEruzarMagicCuriosTest, TheShadowCopyComesOutOnceAndASecondUseSendsItBack) {
    ReaperTestGym gym;
    R* reaper = gym.Reaper();
    const int32 magic = reaper->GetMagic();
    reaper->SetSubWeapon(18, false, false, false);
    // The shadow stays out only while he has control and the darkness to keep it.
    reaper->SetHasControl(true);
    ASSERT_TRUE(gym.UseCurio(reaper, 18, R::kCurioState_Shadow));
    ShadowRuzezeComponent* shadow = reaper->GetCompanion();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->IsEnabled());
    EXPECT_NEAR(shadow->GetLifeLeft(), 4.8f, 0.05f);
    EXPECT_EQ(reaper->GetMagic(), magic - R::GetCurioCost(18));
    ASSERT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Idle, 60));
    gym.Frames(30);
    ASSERT_EQ(reaper->GetCompanion(), shadow);
    ASSERT_TRUE(shadow->IsArmed());

    ASSERT_TRUE(gym.UseCurio(reaper, 18, R::kCurioState_Shadow));
    EXPECT_EQ(reaper->GetCompanion(), shadow) << "renewed, not a second one";
    EXPECT_EQ(shadow->GetMode(), ShadowRuzezeComponent::kMode_GoingBack);
    EXPECT_EQ(reaper->GetLastSound(), 212);
    EXPECT_EQ(reaper->GetMagic(), magic - R::GetCurioCost(18));
    gym.Frames(40);
    EXPECT_EQ(reaper->GetCompanion(), nullptr) << "the switched-off shadow is dropped";
}

}  // namespace DaveravEruzarMagicCuriosTests
