#include <gtest/gtest.h>

#include "ReaperTestGym.h"
#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "enemies/Projectile.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "heroes/DaveravEruzar.h"
#include "objects/LanternFlameCatcher.h"
#include "scene/tbStateComponent.h"

namespace DaveravEruzarHeldCuriosTests {

namespace {

using R = DaveravEruzar;

constexpr int32 kSkullFull = 64, kSkullHusk = 63;

/// The live debris pieces of animation `anim` on the screen.
int32 CountHeldDebris(ReaperTestGym& gym, int32 anim) {
    return gym.CountLive<DebrisEffect>([anim](DebrisEffect* d) { return d->GetAnimIndex() == anim; });
}

}  // namespace

TEST(DaveravEruzarHeldCuriosTest, TheDeathTouchSpendsAsItsChargeEndsLungesAndSendsAWaveOnlyUpgraded) {
    const struct {
        int32 upgrade;
        bool fast;
        f32 charge;
        int32 waves;
    } cases[] = {{0, false, 0.36666667f, 0}, {2, false, 0.36666667f, 1}, {0, true, 0.09166667f, 0}};
    for (const auto& c : cases) {
        ReaperTestGym gym;
        R* reaper = gym.Reaper();
        g_saveSlot.rSubWeaponUpgradeLevel[15] = uint8(c.upgrade);
        if (c.fast) g_sessionManager.SetFlag(181, true);
        EXPECT_FLOAT_EQ(R::DeathTouchChargeTime(), c.charge);
        const int32 magic = reaper->GetMagic();
        const f32 startX = reaper->GetPosition().x;
        ASSERT_TRUE(gym.UseCurio(reaper, 15, R::kCurioState_DeathTouch));
        f32 spentAt = -1.0f;
        for (int32 i = 0; i < 120 && reaper->GetPlayerState() == R::kCurioState_DeathTouch; ++i) {
            const f32 time = reaper->GetState().GetTimeInState();
            if (spentAt < 0.0f && reaper->GetMagic() < magic) spentAt = time;
            if (time < c.charge) {
                EXPECT_EQ(reaper->GetMagic(), magic) << "nothing spent while charging";
            }
            gym.Frames(1);
        }
        EXPECT_NE(reaper->GetPlayerState(), R::kCurioState_DeathTouch) << "the touch ends with its sequence";
        EXPECT_GE(spentAt, c.charge);
        EXPECT_EQ(reaper->GetMagic(), magic - R::GetCurioCost(15));
        EXPECT_GT(reaper->GetPosition().x - startX, 0.5f) << "he lunges the way he faces";
        EXPECT_EQ(gym.Count(Projectile::kTypeKey), c.waves) << "upgrade " << c.upgrade;
    }
}

TEST(DaveravEruzarHeldCuriosTest, TheSkullHealsByUpgradeAndBonusFlag) {
    const struct {
        int32 upgrade;
        bool bonus;
        int32 heal;
    } cases[] = {{0, false, 4}, {1, false, 6}, {3, false, 6}, {0, true, 14}, {1, true, 16}};
    for (const auto& c : cases) {
        ReaperTestGym gym;
        R* reaper = gym.Reaper();
        g_saveSlot.rSubWeaponUpgradeLevel[16] = uint8(c.upgrade);
        if (c.bonus) g_sessionManager.SetFlag(178, true);
        EXPECT_EQ(R::SkullHealAmount(), c.heal);
        CombatCore& combat = reaper->GetCombat();
        combat.SetMaxHealth(40.0f);
        combat.SetHealth(10.0f);
        ASSERT_TRUE(gym.UseCurio(reaper, 16, R::kCurioState_Skull));
        gym.Frames(60);
        EXPECT_FLOAT_EQ(combat.GetHealth(), 10.0f + f32(c.heal)) << c.upgrade << " " << c.bonus;
        EXPECT_EQ(CountHeldDebris(gym, kSkullHusk), 1) << "the drained husk is tossed";
        EXPECT_EQ(CountHeldDebris(gym, kSkullFull), 0);
    }
}

TEST(DaveravEruzarHeldCuriosTest, LeavingTheSkullPoseEarlyDropsAFullSkullOrAHusk) {
    const struct {
        int32 frames;
        bool healed;
        int32 full, husk;
    } cases[] = {{10, false, 1, 0}, {45, true, 0, 1}};
    for (const auto& c : cases) {
        ReaperTestGym gym;
        R* reaper = gym.Reaper();
        reaper->GetCombat().SetHealth(2.0f);
        ASSERT_TRUE(gym.UseCurio(reaper, 16, R::kCurioState_Skull));
        gym.Frames(c.frames);
        ASSERT_EQ(reaper->GetPlayerState(), R::kCurioState_Skull);
        EXPECT_EQ(reaper->IsSkullHealed(), c.healed);
        reaper->GetState().SetState(Player::kPlayerState_Idle, true);
        gym.Frames(2);
        EXPECT_EQ(CountHeldDebris(gym, kSkullFull), c.full) << c.frames;
        EXPECT_EQ(CountHeldDebris(gym, kSkullHusk), c.husk) << c.frames;
        EXPECT_TRUE(reaper->IsInOrdinaryState());
    }
}

TEST(DaveravEruzarHeldCuriosTest, TheLanternStartsTheFlameCatcherAfterItsFirstFramesAndEndsAtEightTenths) {
    ReaperTestGym gym;
    R* reaper = gym.Reaper();
    const int32 magic = reaper->GetMagic();
    ASSERT_TRUE(gym.UseCurio(reaper, 17, R::kCurioState_Lantern));
    LanternFlameCatcher* catcher = reaper->GetFlameCatcher();
    ASSERT_NE(catcher, nullptr);
    EXPECT_FALSE(catcher->IsActive());
    EXPECT_EQ(reaper->GetMagic(), magic);
    EXPECT_FALSE(reaper->IsInOrdinaryState());
    gym.Frames(6);
    EXPECT_TRUE(catcher->IsActive());
    EXPECT_FLOAT_EQ(catcher->GetDirection(), 1.0f);
    EXPECT_EQ(reaper->GetMagic(), magic - R::GetCurioCost(17));
    EXPECT_FLOAT_EQ(reaper->GetLanternAngle(), 1.5707964f);
    ASSERT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Idle, 60));
    EXPECT_TRUE(reaper->IsInOrdinaryState());
}

}  // namespace DaveravEruzarHeldCuriosTests
