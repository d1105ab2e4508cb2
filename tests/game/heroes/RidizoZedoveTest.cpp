#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DevoveBombKit.h"
#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "enemies/Projectile.h"
#include "combat/AttackData.h"
#include "enemies/WizardSnow.h"
#include "framework/DevoveItemTable.h"
#include "framework/EntityFactory.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DevoveBombManager.h"
#include "heroes/RidizoZedove.h"
#include "heroes/RidizoZedoveBomb.h"
#include "heroes/RunningWave.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbGLTestContext.h"
#include "tbSampleDevoveHero.h"
#include "tbTestFrame.h"

namespace RidizoZedoveTests {

namespace {

/// The debris kind of the goo armour's drop.
constexpr int32 kRidizoZedoveTestGooDrip = 92;

using R = RidizoZedove;

/// The alchemist in the devove gym: a floor at y 0, a raised block from x 6.4 to 9.6 and two
/// walls whose outer faces stand at x -24 and -16.
class AlchemistGym {
public:
    AlchemistGym() {
        m_screen = DevoveBombKit::MakeGym();
        std::string error;
        EXPECT_TRUE(tbSampleDevoveHero::Write(".", &error)) << error;
        g_saveSlot.uPlayerType = 1;
    }
    /// A hero standing at x with the armour and the slot's loadout (casing, powder, fuse,
    /// detonation) owned and equipped.
    R* Hero(int32 armour = R::kArmour_Normal, f32 x = 0.0f, const std::vector<uint32>& loadout = {70, 82, 76, 88}) {
        g_saveSlot.uPlayerArmor = uint32(armour);
        for (size_t i = 0; i < loadout.size(); ++i) {
            DevoveItemTable::SetOwnedInCurrentSave(int32(loadout[i]));
            g_saveSlot.rPlayerEquipment[i] = loadout[i];
        }
        R* hero = new R(&m_screen->Env(), nullptr, tbVector3(x, 1.0f, 0.0f), 1.0f, 0);
        m_screen->Env().AddActor(hero);
        m_watch = std::make_unique<tbActorWatch>(hero);
        hero->RequestPlayerState(Player::kPlayerState_Fall);
        Frames(40);
        return hero;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen->Frame(kFrame);
    }
    void Enter(R* hero, int32 state) {
        hero->GetState().SetState(state, true);
        hero->GetState().Update(0.0f);
    }
    ObjectTestScreen& Screen() { return *m_screen; }
    bool Alive() const { return m_watch && !m_watch->IsDeleted(); }

private:
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    std::unique_ptr<tbActorWatch> m_watch;
};

std::vector<int32> RecentTypes() {
    std::vector<int32> types;
    for (const Explosion::Request& r : Explosion::GetRecent()) types.push_back(r.type);
    return types;
}

}  // namespace

TEST(RidizoZedoveTest, FactoryBuildsHimForTheAlchemistsPlayerType) {
    AlchemistGym gym;
    gkEnvPlayer* built =
        EntityFactory::CreatePlayer(1, 0, &gym.Screen().Env(), nullptr, 1, tbVector3(), tbVector3(), 0.0f, 0);
    ASSERT_NE(built, nullptr);
    R* hero = dynamic_cast<R*>(built->GetActor());
    ASSERT_NE(hero, nullptr);
    gym.Screen().Env().AddActor(hero);
    EXPECT_EQ(hero->GetCharacterType(), int32(kPlayerType_Devove));
    EXPECT_NE(hero->GetPaletteFlash(), nullptr);
    EXPECT_EQ(hero->GetLiveBombLimit(), 3);
    EXPECT_EQ(hero->GetMagic(), hero->GetMaxMagic());
}

TEST(RidizoZedoveTest, ACopyKeepsItsDefaults) {
    AlchemistGym gym;
    g_saveSlot.uPlayerArmor = R::kArmour_Heavy;
    R* copy = new R(&gym.Screen().Env(), nullptr, tbVector3(), 1.0f, 0, true);
    gym.Screen().Env().AddActor(copy);
    tbActorWatch watch(copy);
    gym.Frames(2);
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_EQ(copy->GetPaletteFlash(), nullptr);
    EXPECT_EQ(copy->GetPickupMagnet() != nullptr, true) << "the magnet is built before the copy check";
    EXPECT_FLOAT_EQ(copy->GetMovement().runAccel, R::kNormalMovement.runAccel) << "no armour applied";
}

TEST(RidizoZedoveTest, ArmourKindsSetMovementAndPalette) {
    AlchemistGym gym;
    const struct {
        int32 armour;
        f32 accel;
        bool pandemonium;
    } cases[] = {{1, 20.454546f, false}, {2, 14.0625f, false},   {3, 20.454546f, false},
                 {4, 20.454546f, false}, {5, 20.454546f, false}, {6, 20.454546f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.armour);
        R* hero = gym.Hero(c.armour, 0.0f);
        EXPECT_FLOAT_EQ(hero->GetMovement().runAccel, c.accel);
        EXPECT_FLOAT_EQ(hero->GetMovement().maxRunSpeed, 9.5f);
        EXPECT_EQ(hero->HasOrnateArmor(), c.armour == 5);
        if (c.pandemonium) {
            EXPECT_GE(hero->GetCurrentPalette(), 243);
            EXPECT_LE(hero->GetCurrentPalette(), 258);
            EXPECT_EQ(hero->GetPaletteIndex(), hero->GetCurrentPalette());
            EXPECT_EQ(g_sessionManager.GetLevelState().m_defaultWord, hero->GetCurrentPalette());
        }
        hero->SetFlag(tbActor::kFlag_DestroyPending);
        gym.Frames(1);
    }
}

TEST(RidizoZedoveTest, MaxMagicByUpgradeCount) {
    AlchemistGym gym;
    R* hero = gym.Hero();
    const struct {
        uint32 upgrades;
        int32 max;
        uint32 stored;
    } cases[] = {{0, 50, 0}, {1, 75, 1}, {2, 100, 2}, {3, 100, 2}, {200, 100, 2}};
    for (const auto& c : cases) {
        g_saveSlot.uPlayerMagicUpgrade = c.upgrades;
        EXPECT_EQ(hero->ComputeMaxMagic(true), c.max) << c.upgrades;
        EXPECT_EQ(hero->GetMaxMagic(), c.max);
        EXPECT_EQ(g_saveSlot.uPlayerMagicUpgrade, c.stored);
    }
}

TEST(RidizoZedoveTest, MagicRegeneratesOnePointEachFifteenthAndRefillsOverTwelveSeconds) {
    AlchemistGym gym;
    R* hero = gym.Hero();
    ASSERT_EQ(hero->GetMaxMagic(), 50);
    // Regeneration: one point each 1/15 s once the timer runs out.
    hero->SetMagic(10);
    hero->UpdateMagic(0.0f);
    std::vector<int32> trace;
    for (int32 frame = 0; frame < 16; ++frame) {
        hero->UpdateMagic(kFrame);
        trace.push_back(hero->GetMagic());
    }
    EXPECT_EQ(trace.front(), 10);
    // The step's remainder is dropped, so at 60 frames a second a point comes each fifth frame.
    EXPECT_EQ(trace[3], 10);
    EXPECT_EQ(trace[4], 11);
    EXPECT_EQ(trace.back(), 13);
    // Refill: from empty the whole bar takes 12.2 s, then refilling ends.
    hero->SetMagic(0);
    hero->StartRefill();
    EXPECT_TRUE(hero->CanArcanaEmptyMagic()) << "any use empties an empty meter";
    f32 t = 0.0f;
    for (; t < 6.1f; t += kFrame) hero->UpdateMagic(kFrame);
    EXPECT_NEAR(hero->GetMagic(), 25, 1);
    EXPECT_TRUE(hero->IsRefilling());
    for (; t < 12.3f; t += kFrame) hero->UpdateMagic(kFrame);
    EXPECT_EQ(hero->GetMagic(), 50);
    hero->UpdateMagic(kFrame);
    EXPECT_FALSE(hero->IsRefilling());
    EXPECT_FALSE(hero->CanArcanaEmptyMagic()) << "no arcana equipped costs nothing of a full meter";
}

TEST(RidizoZedoveTest, BurstReleasesOnlyPastTheChargeTimeAndNotDuringABurst) {
    AlchemistGym gym;
    R* hero = gym.Hero();
    const struct {
        int32 state;
        f32 held;
        bool quick, bursts;
    } cases[] = {
        {Player::kPlayerState_Idle, 0.8f, false, false}, {Player::kPlayerState_Idle, 0.81f, false, true},
        {Player::kPlayerState_Idle, 0.21f, true, true},  {Player::kPlayerState_Idle, 0.2f, true, false},
        {R::kState_BurstStart, 2.0f, false, false},      {R::kState_Launched, 2.0f, false, false},
        {R::kState_BurstJet, 2.0f, false, false},        {R::kState_BurstFloat, 2.0f, false, true},
    };
    for (const auto& c : cases) {
        g_sessionManager.ClearFlags();
        if (c.quick) g_sessionManager.SetFlag(218, true);
        gym.Enter(hero, c.state);
        EXPECT_EQ(hero->OnChargeReleased(c.held), c.bursts) << c.state << " " << c.held;
        EXPECT_EQ(hero->GetState().IsStatePending() && hero->GetState().GetPendingState() == R::kState_BurstStart,
                  c.bursts);
        gym.Enter(hero, Player::kPlayerState_Idle);
    }
    g_sessionManager.ClearFlags();
}

TEST(RidizoZedoveTest, EachDetonationKindAsksForItsBlast) {
    const struct {
        uint32 item;
        int32 kind;
        std::vector<int32> types;
        int32 otherKey;  ///< the snow burst's effect or the cloud's shot
    } cases[] = {
        {88, R::kBurst_Standard, {8, 8, 8, 8, 11}, 0},
        {89, R::kBurst_Attack, {9}, 0},
        {90, R::kBurst_Sparkler, {}, AnimEffect::kTypeKey},
        {91, R::kBurst_Float, {0, 0, 0, 0, 11}, 0},
        {92, R::kBurst_Cloud, {10}, Projectile::kTypeKey},
        {70, R::kBurst_Standard, {8, 8, 8, 8, 11}, 0},  // a casing in the detonation entry reads its first row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        AlchemistGym gym;
        R* hero = gym.Hero(R::kArmour_Normal, 0.0f, {70, 82, 76, c.item});
        Explosion::ClearRecent();
        hero->ScriptForceBurst();
        gym.Frames(1);
        EXPECT_EQ(hero->GetBurstKind(), c.kind);
        if (c.otherKey) {
            EXPECT_EQ(DevoveBombKit::CountLive(gym.Screen(), c.otherKey), 1);
        }
        gym.Frames(20);
        std::vector<int32> types = RecentTypes();
        std::sort(types.begin(), types.end());
        std::vector<int32> want = c.types;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(types, want);
    }
}

TEST(RidizoZedoveTest, RandomDetonationDrawsNeverGiveTheGooKind) {
    for (int32 v = 0; v < 6; ++v) EXPECT_NE(R::ToBurstKind(v), R::kBurst_Goo) << v;
    EXPECT_EQ(R::ToBurstKind(R::kBurst_Goo), R::kBurst_Attack);
}

TEST(RidizoZedoveTest, JetRampsGravityCarriesMomentumIntoTheFallAndBrakesWhenTurned) {
    AlchemistGym gym;
    R* hero = gym.Hero(R::kArmour_Normal, -5.0f);
    hero->ScriptForceBurst();
    gym.Frames(1);
    ASSERT_EQ(hero->GetPlayerState(), R::kState_BurstStart);
    hero->SetScriptedInput(Player::kScripted_RightHeld, true);
    gym.Frames(2);
    ASSERT_EQ(hero->GetPlayerState(), R::kState_BurstJet);
    EXPECT_FLOAT_EQ(hero->GetBurstMomentum(), 20.0f) << "right held: the burst speed to the right";
    EXPECT_TRUE(hero->IsFacingRight());
    // The gravity ramps from 0 to -128 over 0.15 s of rise.
    std::vector<std::pair<f32, f32>> ramp;
    for (int32 i = 0; i < 10; ++i) {
        gym.Frames(1);
        ramp.emplace_back(hero->GetBurstRiseTime(), hero->GetGravityNow());
    }
    for (const auto& r : ramp) {
        const f32 k = r.first / 0.15f;
        EXPECT_NEAR(r.second, -128.0f * (k > 1.0f ? 1.0f : k), 1e-3f) << r.first;
    }
    const f32 x0 = hero->GetPosition().x;
    gym.Frames(10);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Fall) << "after 0.2 s the jet becomes a fall";
    EXPECT_GT(hero->GetPosition().x - x0, 2.0f) << "the momentum moves him on";
    EXPECT_NE(hero->GetBurstMomentum(), 0.0f) << "carried into the fall";
    hero->SetScriptedInput(Player::kScripted_RightHeld, false);
    // Turned against it, the momentum brakes at 45 a second.
    hero->SetScriptedInput(Player::kScripted_LeftHeld, true);
    gym.Frames(1);
    ASSERT_FALSE(hero->IsFacingRight());
    const f32 m0 = hero->GetBurstMomentum();
    ASSERT_GT(m0, 1.0f);
    gym.Frames(1);
    EXPECT_NEAR(m0 - hero->GetBurstMomentum(), 45.0f * kFrame, 1e-3f);
    hero->SetScriptedInput(Player::kScripted_LeftHeld, false);
}

TEST(RidizoZedoveTest, TheJetRisesOneFrameOfItsSpeedInItsFirstFrame) {
    AlchemistGym gym;
    R* hero = gym.Hero(R::kArmour_Normal, -5.0f);
    const tbPhysicsComponentBox2D* body = hero->GetBody();
    ASSERT_NE(body, nullptr);
    hero->ScriptForceBurst();
    for (int32 i = 0; i < 10 && hero->GetPlayerState() != R::kState_BurstJet; ++i) gym.Frames(1);
    ASSERT_EQ(hero->GetPlayerState(), R::kState_BurstJet);
    ASSERT_FLOAT_EQ(hero->GetBodyVelocity().y, 29.0f);
    const f32 before = body->GetPosition().y;
    gym.Frames(1);
    // The jet starts without gravity, which then ramps in.
    EXPECT_NEAR(body->GetPosition().y - before, 29.0f * kFrame, 0.02f);
}

TEST(RidizoZedoveTest, FloatBurstFallsNoFasterThanFour) {
    AlchemistGym gym;
    R* hero = gym.Hero(R::kArmour_Normal, 0.0f, {70, 82, 76, 91});
    hero->ScriptForceBurst();
    f32 lowest = 0.0f;
    bool floated = false;
    for (int32 i = 0; i < 120 && gym.Alive(); ++i) {
        gym.Frames(1);
        if (hero->GetPlayerState() == R::kState_BurstFloat) {
            floated = true;
            lowest = std::min(lowest, hero->GetBodyVelocity().y);
        }
    }
    EXPECT_TRUE(floated);
    EXPECT_GE(lowest, -4.0f - 1e-3f);
}

TEST(RidizoZedoveTest, TheGooArmourDripsEachTimeItsCountdownRunsOut) {
    AlchemistGym gym;
    R* hero = gym.Hero(R::kArmour_Goo);
    const auto drips = [&] {
        int32 n = 0;
        for (DebrisEffect* piece : tbRootChildren::OfClass<DebrisEffect>(gym.Screen().Env()))
            n += piece->GetAnimIndex() == kRidizoZedoveTestGooDrip ? 1 : 0;
        return n;
    };
    ASSERT_EQ(drips(), 0);
    int32 resets = 0;
    for (int32 i = 0; i < 40; ++i) {
        const uint8 before = hero->GetGooCountdown();
        hero->StepGooCountdown();
        if (hero->GetGooCountdown() > before) ++resets;
    }
    ASSERT_GT(resets, 0);
    EXPECT_EQ(drips(), resets) << "one drop at the hero each time the countdown starts over";
}

TEST(RidizoZedoveTest, GooWallBounceNeedsHalfTheBurstSpeedAndStopsAtTheThirdQuickTouch) {
    // The right wall's right face stands at x -16; the hero's half width is 0.8.
    const struct {
        int32 armour;
        f32 momentum;
        bool bounces;
    } cases[] = {
        {R::kArmour_Goo, -10.0f, true},  // exactly half of the burst speed
        {R::kArmour_Goo, -9.5f, false},  // half the run speed is not enough
        {R::kArmour_Goo, -20.0f, true},
        {R::kArmour_Normal, -20.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.momentum);
        AlchemistGym gym;
        R* hero = gym.Hero(c.armour, -15.0f);
        hero->SetPosition(tbVector3(-15.1f, 4.0f, 0.0f), true);
        gym.Enter(hero, Player::kPlayerState_Fall);
        for (int32 i = 0; i < 4; ++i) {
            hero->SetBurstMomentum(-4.5f);
            gym.Frames(1);
        }
        ASSERT_TRUE(hero->GetBody()->IsTouchingWallLeft());
        hero->SetBurstMomentum(c.momentum);
        const bool bounced = hero->TryGooWallBounce();
        EXPECT_EQ(bounced, c.bounces);
        if (bounced) {
            EXPECT_FLOAT_EQ(hero->GetBurstMomentum(), 20.0f) << "pointing away from the wall";
            EXPECT_EQ(hero->GetBurstKind(), R::kBurst_Goo);
            EXPECT_EQ(hero->GetWallBounceCount(), 1);
            // A second touch inside the 0.1 s window jumps the count to its end.
            hero->SetBurstMomentum(-20.0f);
            EXPECT_TRUE(hero->TryGooWallBounce());
            EXPECT_EQ(hero->GetWallBounceCount(), 3);
            hero->SetBurstMomentum(-20.0f);
            EXPECT_FALSE(hero->TryGooWallBounce());
            EXPECT_FLOAT_EQ(hero->GetBurstMomentum(), 0.0f);
        } else if (c.armour == R::kArmour_Goo) {
            EXPECT_FLOAT_EQ(hero->GetBurstMomentum(), 0.0f);
        }
    }
}

TEST(RidizoZedoveTest, ThrowSpawnPointAndVelocityByCasing) {
    const tbVector3 release(10.0f, 5.0f, 0.0f), hero(9.0f, 3.0f, 0.0f);
    const struct {
        int32 casing;
        bool air, doubled;
        f32 facing;
        tbVector3 spawn, velocity;
    } cases[] = {
        {0, false, false, 1.0f, {10.0f, 5.0f, 0}, {15.0f, 7.0f, 0}},
        {0, true, false, -1.0f, {10.0f, 5.0f, 0}, {-28.2f, -28.0f, 0}},
        {1, false, false, 1.0f, {10.0f, 5.0f, 0}, {16.0f, -8.0f, 0}},
        {1, true, true, 1.0f, {10.0f, 5.0f, 0}, {24.0f, -44.0f, 0}},
        {2, false, false, 1.0f, {9.2f, 5.0f, 0}, {9.5f, 26.0f, 0}},
        {2, true, false, -1.0f, {9.2f, 5.0f, 0}, {-9.5f, 26.0f, 0}},
        {3, false, true, 1.0f, {10.0f, 5.0f, 0}, {0, 0, 0}},
        {4, false, false, 1.0f, {9.8f, 4.8f, 0}, {8.0f, 1.0f, 0}},
        {4, true, false, -1.0f, {9.8f, 4.8f, 0}, {-3.0f, 4.0f, 0}},
        {5, false, false, 1.0f, {10.0f, 3.0f, 0}, {42.0f, 0.0f, 0}},
        {5, true, true, -1.0f, {10.0f, 3.0f, 0}, {-84.0f, -72.0f, 0}},
    };
    for (const auto& c : cases) {
        const R::Throw toss = R::ComputeThrow(c.casing, c.air, c.doubled, release, hero, c.facing);
        const tbVector3 &spawn = toss.spawn, &velocity = toss.velocity;
        SCOPED_TRACE(::testing::Message() << c.casing << (c.air ? " air" : " ground") << (c.doubled ? " x2" : ""));
        EXPECT_NEAR(spawn.x, c.spawn.x, 1e-4f);
        EXPECT_NEAR(spawn.y, c.spawn.y, 1e-4f);
        EXPECT_NEAR(velocity.x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(velocity.y, c.velocity.y, 1e-4f);
    }
}

TEST(RidizoZedoveTest, LiveLimitsByPowderAndArmour) {
    const uint8 want[6] = {3, 1, 1, 3, 2, 2};
    for (int32 powder = 0; powder < 6; ++powder) {
        EXPECT_EQ(R::GetLiveLimit(powder, R::kArmour_Normal), want[powder]) << powder;
        EXPECT_EQ(R::GetLiveLimit(powder, R::kArmour_Pandemonium), 3) << powder;
    }
}

TEST(RidizoZedoveTest, EquipmentIdsOutsideTheirCategoryReadTheFirstRow) {
    AlchemistGym gym;
    const struct {
        int32 entry;
        uint32 item;
        int32 variant;
    } cases[] = {{0, 75, 5}, {0, 82, 0}, {0, 0, 0},  {0, 9999, 0}, {1, 87, 5}, {1, 70, 0},
                 {2, 80, 4}, {2, 88, 0}, {3, 90, 3}, {3, 92, 5},   {3, 101, 0}};
    for (const auto& c : cases) {
        g_saveSlot.rPlayerEquipment[c.entry] = c.item;
        EXPECT_EQ(R::GetEquippedVariant(c.entry), c.variant) << c.entry << " " << c.item;
    }
    // Outside challenge mode a hero built on such a loadout gets the starting items instead.
    const uint32 stray[5] = {82, 9999, 88, 70, 55};
    for (int32 i = 0; i < 5; ++i) g_saveSlot.rPlayerEquipment[i] = stray[i];
    gym.Hero(R::kArmour_Normal, 2.0f, {});
    EXPECT_EQ(g_saveSlot.rPlayerEquipment[0], 70u);
    EXPECT_EQ(g_saveSlot.rPlayerEquipment[1], 82u);
    EXPECT_EQ(g_saveSlot.rPlayerEquipment[2], 76u);
    EXPECT_EQ(g_saveSlot.rPlayerEquipment[3], 88u);
    EXPECT_EQ(g_saveSlot.rPlayerEquipment[4], 0u);
}

TEST(RidizoZedoveTest, PandemoniumShuffleNeverEquipsTracerRemoteOrSticky) {
    tbRandom::Seed(1234u);
    for (int32 i = 0; i < 5000; ++i) {
        uint32 out[5];
        R::ShuffleLoadout(tbRandom::Next(), tbRandom::Next(), tbRandom::Next(), tbRandom::Next(), tbRandom::Next(),
                          out);
        EXPECT_GE(out[0], 70u);
        EXPECT_LE(out[0], 75u);
        EXPECT_GE(out[1], 82u);
        EXPECT_LE(out[1], 86u) << "never the tracer powder (87)";
        EXPECT_GE(out[2], 76u);
        EXPECT_LE(out[2], 79u) << "never the remote (80) or sticky (81) fuse";
        EXPECT_GE(out[3], 88u);
        EXPECT_LE(out[3], 92u);
        EXPECT_GE(out[4], 93u);
        EXPECT_LE(out[4], 101u);
    }
}

TEST(RidizoZedoveTest, LandingDecisionByMomentumSpeedAndFacing) {
    const struct {
        f32 momentum, speed;
        bool faceRight;
        int32 state;
        f32 speedAfter;
    } cases[] = {
        {20.0f, 0.0f, true, Player::kPlayerState_Run, 9.5f},    {9.0f, 0.0f, true, Player::kPlayerState_Run, 4.75f},
        {-20.0f, 0.0f, true, Player::kPlayerState_Skid, -9.5f}, {-9.0f, 0.0f, false, Player::kPlayerState_Run, -4.75f},
        {0.0f, 12.0f, true, Player::kPlayerState_Run, 4.75f},   {5.0f, 3.0f, true, -1, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.momentum << " " << c.speed);
        AlchemistGym gym;
        R* hero = gym.Hero();
        if (hero->IsFacingRight() != c.faceRight) hero->FlipFacing();
        gym.Enter(hero, Player::kPlayerState_Fall);
        hero->GetFlags().SetFlags(0x20000000u);
        hero->SetBurstMomentum(c.momentum);
        hero->SetHorizontalSpeed(c.speed);
        hero->LandingDecision();
        if (c.state < 0) {
            EXPECT_FALSE(hero->GetState().IsStatePending());
        } else {
            ASSERT_TRUE(hero->GetState().IsStatePending());
            EXPECT_EQ(hero->GetState().GetPendingState(), c.state);
            EXPECT_EQ(hero->IsFacingRight(), c.speedAfter > 0.0f);
        }
        EXPECT_FLOAT_EQ(hero->GetHorizontalSpeed(), c.speedAfter);
    }
}

TEST(RidizoZedoveTest, StandingThrowsMakeBombsAndTheFourthInARowPlaysTheEndPose) {
    AlchemistGym gym;
    R* hero = gym.Hero();
    ASSERT_TRUE(hero->IsOnGround());
    std::vector<bool> endPose;
    for (int32 i = 0; i < 4; ++i) {
        hero->OnAttackPressed();
        gym.Frames(1);
        ASSERT_EQ(hero->GetPlayerState(), R::kState_ThrowStanding);
        endPose.push_back(hero->GetAnim()->IsPlaying("throwStandingEnd"));
        gym.Frames(8);
    }
    EXPECT_EQ(endPose, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(hero->GetStandingThrowCount(), 4);
    EXPECT_EQ(hero->GetBombManager()->CountLive(R::kPowder_Black), 3) << "the fourth black bomb is refused";
    gym.Frames(10);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
    EXPECT_EQ(hero->GetStandingThrowCount(), 0);
}

TEST(RidizoZedoveTest, LiveLimitRefusesASecondCascadeBombUnlessFlag214) {
    for (bool unlimited : {false, true}) {
        SCOPED_TRACE(unlimited);
        AlchemistGym gym;
        R* hero = gym.Hero(R::kArmour_Normal, 0.0f, {70, 83, 77, 88});
        if (unlimited) g_sessionManager.SetFlag(214, true);
        hero->ThrowBomb(tbVector3(0.8f, 1.6f, 0.0f), false);
        hero->ThrowBomb(tbVector3(0.8f, 1.6f, 0.0f), false);
        EXPECT_EQ(hero->GetLiveBombLimit(), 1);
        EXPECT_EQ(hero->GetBombManager()->CountLive(R::kPowder_Cascade), unlimited ? 2 : 1);
        g_sessionManager.ClearFlags();
    }
}

TEST(RidizoZedoveTest, DropCasingAtOneBelowTheLimitThrowsAPair) {
    AlchemistGym gym;
    R* hero = gym.Hero(R::kArmour_Normal, 0.0f, {74, 86, 77, 88});
    hero->ThrowBomb(tbVector3(0.8f, 1.6f, 0.0f), false);
    EXPECT_EQ(hero->GetBombManager()->CountLive(R::kPowder_Sparkler), 2) << "the pair at limit 2";
    hero->ThrowBomb(tbVector3(0.8f, 1.6f, 0.0f), false);
    EXPECT_EQ(hero->GetBombManager()->CountLive(R::kPowder_Sparkler), 2) << "at the limit nothing more";
}

TEST(RidizoZedoveTest, RemoteLimitShowsTheDetonatePoseExceptForComponentPowder) {
    const struct {
        uint32 powder;
        int32 throws;
        bool remotePose;
    } cases[] = {{83, 1, true}, {86, 1, false}, {85, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.powder << " x" << c.throws);
        AlchemistGym gym;
        R* hero = gym.Hero(R::kArmour_Normal, 0.0f, {70, c.powder, 80, 88});
        for (int32 i = 0; i < c.throws; ++i) hero->ThrowBomb(tbVector3(0.8f, 1.6f, 0.0f), false);
        EXPECT_EQ(hero->IsRemoteLimitReached(), c.remotePose);
        gym.Enter(hero, R::kState_ThrowStanding);
        EXPECT_EQ(hero->GetAnim()->IsPlaying("remoteDetonate"), c.remotePose);
    }
}

TEST(RidizoZedoveTest, AirThrowsStopAfterTheThird) {
    AlchemistGym gym;
    R* hero = gym.Hero(R::kArmour_Normal, -5.0f);
    hero->SetPosition(tbVector3(-5.0f, 9.0f, 0.0f), true);
    gym.Enter(hero, Player::kPlayerState_Fall);
    gym.Frames(1);
    std::vector<int32> states;
    for (int32 i = 0; i < 4; ++i) {
        hero->OnAttackPressed();
        gym.Frames(1);
        states.push_back(hero->GetPlayerState());
        gym.Enter(hero, Player::kPlayerState_Fall);
    }
    EXPECT_EQ(states, (std::vector<int32>{R::kState_ThrowAir, R::kState_ThrowAir, R::kState_ThrowAir,
                                          Player::kPlayerState_Fall}));
    EXPECT_EQ(hero->GetAirThrowCount(), 3);
}

TEST(RidizoZedoveTest, FrostBurstDropsIceFasterWhileAtFullMomentum) {
    AlchemistGym gym;
    R* hero = gym.Hero(R::kArmour_Normal, -5.0f, {70, 82, 76, 90});
    hero->ScriptForceBurst();
    gym.Frames(1);
    hero->SetScriptedInput(Player::kScripted_RightHeld, true);
    gym.Frames(2);
    ASSERT_EQ(hero->GetPlayerState(), R::kState_BurstJet);
    ASSERT_EQ(hero->GetBurstKind(), R::kBurst_Sparkler);
    // At the full burst speed a drop each 1/6 s: the first at once, then after ten frames.
    std::vector<int32> counts;
    for (int32 i = 0; i < 12; ++i) {
        gym.Frames(1);
        counts.push_back(DevoveBombKit::CountLive(gym.Screen(), WizardSnow::kTypeKey));
    }
    hero->SetScriptedInput(Player::kScripted_RightHeld, false);
    EXPECT_EQ(counts.front(), 1);
    EXPECT_EQ(counts[9], 1);
    EXPECT_EQ(counts.back(), 2);
    EXPECT_NEAR(hero->GetFrostDropTimer(), 1.0f / 6.0f - kFrame, 2 * kFrame);
    tbActor* drops[4] = {};
    ASSERT_GE(gym.Screen().Env().FindActorsByType(4, drops, WizardSnow::kTypeKey), 1u);
    auto* drop = static_cast<WizardSnow*>(drops[0]);
    EXPECT_EQ(drop->GetKind(), MagicProjectile::kKind_Thrown);
    EXPECT_EQ(drop->GetState(), MagicProjectile::kState_Flying);
    EXPECT_TRUE(drop->IsAlternate());
    EXPECT_EQ(drop->GetCombat().GetAttackMask(), 30u) << "the hero's snowball strikes enemies";
    EXPECT_EQ(drop->GetCombat().GetAttackData().GetFlags() & 0x4000000u, 0x4000000u);
    EXPECT_EQ(drop->GetCombat().GetAttackData().GetFlags() & 8192u, 8192u);
    EXPECT_FLOAT_EQ(drop->GetCombat().GetAttackData().GetDamage(), 1.0f);
    EXPECT_FLOAT_EQ(drop->GetVelocity().y, -11.0f);
}

TEST(RidizoZedoveTest, RunningWaveComesWithADashOnGroundAndEndsWithIt) {
    AlchemistGym gym;
    R* hero = gym.Hero();
    hero->SetDashTimer(0.5f);
    gym.Frames(5);
    EXPECT_EQ(hero->GetRunningWave().GetWave(), nullptr) << "not before 0.1 s";
    gym.Frames(3);
    ASSERT_NE(hero->GetRunningWave().GetWave(), nullptr);
    tbActorWatch wave(hero->GetRunningWave().GetWave());
    EXPECT_NEAR(hero->GetRunningWave().GetWave()->GetPosition().x, hero->GetPosition().x, 1e-4f);
    hero->SetDashTimer(0.2f);
    gym.Frames(2);
    EXPECT_EQ(hero->GetRunningWave().GetWave(), nullptr);
    EXPECT_TRUE(wave.IsLeaving() || wave.IsDeleted());
    EXPECT_FLOAT_EQ(hero->GetRunningWave().GetTime(), 0.0f);
}

TEST(RidizoZedoveTest, PandemoniumFlickersThenShufflesPaletteAndLoadout) {
    AlchemistGym gym;
    tbRandom::Seed(77u);
    R* hero = gym.Hero(R::kArmour_Pandemonium);
    const int32 before = hero->GetCurrentPalette();
    for (int32 i = 0; i < 6 * 60 && hero->GetPaletteIndex() != R::kOrnateGlowPalette; ++i) gym.Frames(1);
    ASSERT_EQ(hero->GetPaletteIndex(), R::kOrnateGlowPalette) << "the flicker starts with the glow";
    gym.Frames(44);
    EXPECT_NE(hero->GetCurrentPalette(), before);
    EXPECT_EQ(hero->GetPaletteIndex(), hero->GetCurrentPalette());
    EXPECT_GT(hero->GetPandemoniumTimer(), 5.9f);
    EXPECT_EQ(g_sessionManager.GetLevelState().m_defaultWord, hero->GetCurrentPalette());
    EXPECT_NE(g_saveSlot.rPlayerEquipment[2], 80u);
    EXPECT_NE(g_saveSlot.rPlayerEquipment[2], 81u);
    EXPECT_NE(g_saveSlot.rPlayerEquipment[1], 87u);
}

TEST(RidizoZedoveTest, ScriptedVanishReappearAndHold) {
    AlchemistGym gym;
    R* hero = gym.Hero();
    // Vanish: the puff at the second frame, hidden from the fourth.
    hero->SetScriptedInput(Player::kScripted_RightHeld, true);
    hero->ScriptVanish();
    EXPECT_FALSE(hero->GetScriptedInput(Player::kScripted_RightHeld)) << "scripted input cleared";
    gym.Frames(1);
    ASSERT_EQ(hero->GetPlayerState(), R::kState_Vanish);
    EXPECT_EQ(hero->GetFlags().GetFlagWord(), 0u);
    const uint32 effectsBefore = AnimEffect::GetCreatedCount();
    gym.Frames(20);
    EXPECT_EQ(AnimEffect::GetCreatedCount() - effectsBefore, 1u) << "one puff";
    EXPECT_EQ(AnimEffect::GetLastType(), 15);
    EXPECT_FALSE(hero->IsVisible());
    // Reappear at a point: visible, a second puff, then idle when the pose ends.
    const tbVector3 at(3.0f, 1.6f, 0.0f);
    hero->ScriptReappearAt(at);
    EXPECT_NEAR(hero->GetPosition().x, at.x, 1e-4f);
    gym.Frames(1);
    EXPECT_EQ(hero->GetPlayerState(), R::kState_Reappear);
    EXPECT_TRUE(hero->IsVisible());
    for (int32 i = 0; i < 120 && hero->GetPlayerState() == R::kState_Reappear; ++i) gym.Frames(1);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
    // Hold: nothing moves him out of it.
    hero->ScriptHold();
    gym.Frames(1);
    hero->SetScriptedInput(Player::kScripted_JumpPressed, true);
    gym.Frames(10);
    EXPECT_EQ(hero->GetPlayerState(), R::kState_ScriptHold);
}

TEST(RidizoZedoveTest, HeAppearsInTheLevelWhereHisWaitOutsideTheViewBegan) {
    AlchemistGym gym;
    R* hero = gym.Hero(R::kArmour_Normal, 4.0f);
    ASSERT_TRUE(hero->IsOnGround());
    const tbVector3 start = hero->GetPosition();
    hero->RequestPlayerState(Player::kPlayerState_EnterOffscreen);
    for (int32 i = 0; i < 60 * 4 && hero->GetPlayerState() != Player::kPlayerState_EnterJumpIn; ++i) gym.Frames(1);
    ASSERT_EQ(hero->GetPlayerState(), Player::kPlayerState_EnterJumpIn);
    EXPECT_NEAR(hero->GetPosition().x, start.x, 0.01f) << "not at the origin";
    EXPECT_NEAR(hero->GetPosition().y, start.y, 0.01f);
    EXPECT_FALSE(hero->IsVisible());
    for (int32 i = 0; i < 60 * 2 && hero->GetPlayerState() == Player::kPlayerState_EnterJumpIn; ++i) gym.Frames(1);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
    EXPECT_TRUE(hero->IsVisible());
    EXPECT_TRUE(hero->IsOnGround());
    EXPECT_NEAR(hero->GetPosition().x, start.x, 0.01f);
}

TEST(RidizoZedoveTest, DanceFlagStartsTheDanceStraightFromIdle) {
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        AlchemistGym gym;
        R* hero = gym.Hero();
        if (flag) g_sessionManager.SetFlag(215, true);
        gym.Enter(hero, Player::kPlayerState_Idle);
        gym.Frames(2);
        EXPECT_EQ(hero->GetAnim()->IsPlaying("idleDownDanceIntro"), flag);
        gym.Frames(30);
        EXPECT_EQ(hero->GetAnim()->IsPlaying("idleDownDance"), flag);
        EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
        g_sessionManager.ClearFlags();
    }
}

TEST(RidizoZedoveTest, AirTimeCountsOnceToTheAchievementAndNeverAgain) {
    AlchemistGym gym;
    R* hero = gym.Hero();
    EXPECT_FLOAT_EQ(hero->GetAirTime(), 0.0f) << "on the ground nothing counts";
    // Off the floor's right end he falls with control for more than ten seconds.
    hero->SetPosition(tbVector3(60.0f, 4.0f, 0.0f), true);
    gym.Enter(hero, Player::kPlayerState_Fall);
    f32 longest = 0.0f;
    for (int32 i = 0; i < 11 * 60 && gym.Alive() && hero->GetAirTime() >= 0.0f; ++i) {
        gym.Frames(1);
        longest = std::max(longest, hero->GetAirTime());
    }
    ASSERT_TRUE(gym.Alive());
    EXPECT_GT(longest, 9.9f);
    EXPECT_FLOAT_EQ(hero->GetAirTime(), -1.0f);
    // Back on the ground and up again: the count stays spent.
    hero->SetPosition(tbVector3(0.0f, 1.7f, 0.0f), true);
    gym.Enter(hero, Player::kPlayerState_Fall);
    gym.Frames(30);
    hero->SetPosition(tbVector3(60.0f, 4.0f, 0.0f), true);
    gym.Frames(30);
    EXPECT_FLOAT_EQ(hero->GetAirTime(), -1.0f);
}

}  // namespace RidizoZedoveTests
