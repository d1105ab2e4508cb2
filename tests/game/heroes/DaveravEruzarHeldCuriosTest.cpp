#include <gtest/gtest.h>

#include "ReaperTestGym.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/DebrisEffect.h"
#include "enemies/Projectile.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "heroes/DaveravEruzar.h"
#include "objects/LanternFlame.h"
#include "objects/LanternFlameManager.h"
#include "scene/tbStateComponent.h"

namespace DaveravEruzarHeldCuriosTests {

namespace {

using R = DaveravEruzar;

constexpr int32 kSkullFull = 64, kSkullHusk = 63;

/// The live debris pieces of animation `anim` on the screen.
int32 CountHeldDebris(ReaperTestGym& gym, int32 anim) {
    return gym.CountLive<DebrisEffect>([anim](DebrisEffect* d) { return d->GetAnimIndex() == anim; });
}

/// The live lantern flames on the screen in `state`.
int32 CountFlamesIn(ReaperTestGym& gym, int32 state) {
    tbActor* found[32] = {};
    const uint32 n = gym.Screen().Env().FindActorsByType(32, found, LanternFlame::kTypeKey);
    int32 count = 0;
    for (uint32 i = 0; i < n; ++i) {
        const auto* flame = static_cast<LanternFlame*>(found[i]);
        count += !flame->IsDestroyPending() && flame->GetState() == state ? 1 : 0;
    }
    return count;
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

TEST(DaveravEruzarHeldCuriosTest, TheLanternConjuresItsRingOfFlamesAndASecondUseThrowsThem) {
    ReaperTestGym gym;
    R* reaper = gym.Reaper();
    // The flames stay only while the lantern is the selected curio.
    reaper->SetSubWeapon(17, false, false, false);
    const int32 magic = reaper->GetMagic();
    ASSERT_TRUE(gym.UseCurio(reaper, 17, R::kCurioState_Lantern));
    LanternFlameManager* flames = reaper->GetLanternFlames();
    ASSERT_NE(flames, nullptr);
    EXPECT_FALSE(flames->IsActive());
    EXPECT_EQ(reaper->GetMagic(), magic);
    EXPECT_FALSE(reaper->IsInOrdinaryState());
    gym.Frames(6);
    EXPECT_TRUE(flames->IsHolding());
    EXPECT_FLOAT_EQ(flames->GetFacing(), 1.0f);
    EXPECT_EQ(reaper->GetMagic(), magic - R::GetCurioCost(17));
    EXPECT_FLOAT_EQ(reaper->GetLanternAngle(), 1.5707964f);
    ASSERT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Idle, 60));
    EXPECT_TRUE(reaper->IsInOrdinaryState());
    // The ring is whole by the time the pose ends: five flames circling him, one volley.
    ASSERT_EQ(flames->GetPhase(), LanternFlameManager::kPhase_Holding);
    EXPECT_EQ(CountFlamesIn(gym, LanternFlame::kState_Orbit), LanternFlameManager::kReaperFlames);
    for (int32 slot = 1; slot < LanternFlameManager::kReaperFlames; ++slot) {
        ASSERT_NE(flames->GetFlame(slot), nullptr);
        EXPECT_EQ(flames->GetFlame(slot)->GetAttackId(), flames->GetFlame(0)->GetAttackId());
    }
    // Using the lantern again throws the ring instead of spending darkness.
    const int32 before = reaper->GetMagic();
    reaper->UseRelic(17);
    gym.Frames(1);
    EXPECT_EQ(CountFlamesIn(gym, LanternFlame::kState_Fired), LanternFlameManager::kReaperFlames);
    EXPECT_FALSE(flames->IsHolding());
    EXPECT_EQ(reaper->GetMagic(), before);
    EXPECT_NE(reaper->GetPlayerState(), R::kCurioState_Lantern);
}

TEST(DaveravEruzarHeldCuriosTest, AHitMakesTheReaperLetHisLanternFlamesBlinkOut) {
    ReaperTestGym gym;
    R* reaper = gym.Reaper();
    reaper->SetSubWeapon(17, false, false, false);
    ASSERT_TRUE(gym.UseCurio(reaper, 17, R::kCurioState_Lantern));
    ASSERT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Idle, 60));
    LanternFlameManager* flames = reaper->GetLanternFlames();
    ASSERT_TRUE(flames->IsHolding());
    AttackData hit;
    hit.SetDamage(1.0f);
    reaper->OnDamaged(hit);
    EXPECT_FALSE(flames->IsHolding());
    gym.Frames(1);
    EXPECT_EQ(CountFlamesIn(gym, LanternFlame::kState_Blink), LanternFlameManager::kReaperFlames);
}

}  // namespace DaveravEruzarHeldCuriosTests
