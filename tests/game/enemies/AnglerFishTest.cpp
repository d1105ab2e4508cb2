// The angler fish: it lurks under its lure chest, bursts out when the chest is opened, chases
// through its own auto-scroll (a landed bite slows the scroll for a while), and its defeat
// launches a real chest and leaves its spawn point dormant; a dormant fish resolves what the
// defeat left behind by campaign. Its hits bounce until the fight starts, and the king's ring
// decides what strikes it. The scripted form leaves on request in a puff and leaves a chest.
#include <gtest/gtest.h>

#include <string>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbHash.h"
#include "enemies/AnglerFish.h"
#include "enemies/AnglerFishZone.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/AutoScroll.h"
#include "objects/Chest.h"
#include "math/tbShape.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbGameCamera.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbLevelWriter.h"
#include "tbLogCapture.h"
#include "tbSampleSetPieces.h"
#include "tbSampleStruckObjects.h"
#include "tbSampleTreasure.h"

namespace AnglerFishTests {

namespace {

constexpr f32 kLureX = 2.0f;

class AnglerFishTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveSlot.Reset(false);
        std::string error;
        ASSERT_TRUE(tbSampleSetPieces::WriteBundles(".", &error)) << error;
        ASSERT_TRUE(tbSampleStruckObjects::WriteBundles(".", &error)) << error;
        ASSERT_TRUE(tbSampleTreasure::WriteBundles(".", &error)) << error;
        // The screen walls are bodies of the level: a level of nothing but them.
        tbLevelWriter level;
        ASSERT_TRUE(level.WriteFile("anglerStretch.lvb", &error)) << error;
        m_kit.Env().LoadLevel("anglerStretch.lvb");
        // The stretch the chase scrolls into: a second camera room right of the kit's.
        const tbShape ahead(tbVector3(2.0f * EnemyTestKit::kRoomHalfX, 0.0f, 0.0f), EnemyTestKit::kRoomHalfX,
                            EnemyTestKit::kRoomHalfY, 1.0f);
        m_kit.Screen().Camera().AddRoomBounds(ahead, 1, false);
    }
    void TearDown() override { g_saveSlot.Reset(false); }

    /// A fake lure chest named "lure" on the floor.
    Chest* AddLure() {
        tbSpawnPoint* point = m_kit.Screen().MakePoint({{"FAKE", "1"}});
        point->SetNameHash(tbHash::HashString("lure"));
        auto* chest =
            new Chest(m_kit.ScreenEnv(), point, tbVector3(kLureX, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f), false, 0);
        m_kit.AddToScreen(chest);
        return chest;
    }
    tbSpawnPoint* FishPoint(const EnemyTestKit::Properties& keys) { return m_kit.Screen().MakePoint(keys); }
    AnglerFish* AddFish(tbSpawnPoint* point, f32 facing = -1.0f, f32 y = 0.0f) {
        auto* fish =
            new AnglerFish(m_kit.ScreenEnv(), point, tbVector3(kLureX, y, 0.0f), tbVector3(facing, 1.0f, 1.0f));
        m_kit.AddToScreen(fish);
        return fish;
    }
    AnglerFish* AddChaseFish() { return AddFish(FishPoint({{"CHEST", "lure"}, {"VEL_X", "3"}})); }
    bool RunUntil(AnglerFish* fish, int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f) && fish->GetState() != state; ++i) m_kit.Frames(1);
        return fish->GetState() == state;
    }
    /// Forces a state and runs its entry.
    void Force(AnglerFish* fish, int32 state) {
        fish->GetStateComponent().SetState(state, true);
        m_kit.Frames(1);
    }
    uint32 ChestCount() { return m_kit.Env().CountActorsByType(Chest::kTypeKey); }

    tbGLTestContext m_gl;
    EnemyTestKit m_kit;
};

TEST_F(AnglerFishTest, ScrollFactorFollowsTheSlowDownByCampaign) {
    const struct {
        uint32 hero;
        f32 bite, slowest;
        bool chest;
        const char* bundle;
    } campaigns[] = {
        {kPlayerType_Gorvin, 2.0f, 0.25f, true, AnglerFish::kBundle},
        {kPlayerType_Devove, 2.0f, 0.25f, true, AnglerFish::kBundle},
        {kPlayerType_Devedid, 3.0f, 0.1f, false, AnglerFish::kBundle},
        {kPlayerType_Zova, 3.0f, 0.1f, false, AnglerFish::kKingBundle},
    };
    for (const auto& c : campaigns) {
        const AnglerFish::Campaign& row = AnglerFish::GetCampaign(c.hero);
        EXPECT_EQ(row.biteSlowTime, c.bite) << c.hero;
        EXPECT_EQ(row.slowestFactor, c.slowest) << c.hero;
        EXPECT_EQ(row.dropsChest, c.chest) << c.hero;
        EXPECT_STREQ(row.bundle, c.bundle) << c.hero;
    }
    const struct {
        f32 t, slowest, factor;
    } cases[] = {
        {0.0f, 0.25f, 1.0f},     {2.0f, 0.25f, 1.0f},      // full speed for the bite's first half second
        {1.5f, 0.25f, 1.0f},     {1.375f, 0.25f, 0.625f},  // slowing over 0.25 s
        {1.25f, 0.25f, 0.25f},   {0.6f, 0.25f, 0.25f},     // held at the slowest
        {0.125f, 0.25f, 0.625f}, {0.125f, 0.1f, 0.55f},    // speeding up again
        {3.0f, 0.1f, 1.0f},      {1.0f, 0.1f, 0.1f},
    };
    for (const auto& c : cases) EXPECT_NEAR(AnglerFish::ScrollFactor(c.t, c.slowest), c.factor, 1e-5f) << c.t;
}

TEST_F(AnglerFishTest, HitsBounceUntilTheFightAndFollowTheTable) {
    AddLure();
    AnglerFish* fish = AddChaseFish();
    m_kit.Frames(2);
    ASSERT_EQ(fish->GetState(), AnglerFish::kAngler_Lurk);
    const tbVector3 at = fish->GetPosition();
    const uint32 lurking = fish->GetHitFlags(EnemyTestKit::Blow(1, at));
    EXPECT_EQ(lurking & 0x3u, 0x2u) << "every hit bounces while it is invulnerable";
    Force(fish, AnglerFish::kAngler_Hover);
    EXPECT_FALSE(fish->IsInvulnerable());
    const struct {
        int32 type;
        f32 knockX;
        uint32 mask, expect;
        const char* what;
    } cases[] = {
        {1, 1.0f, 0x3u, 0x1u, "a plain blow counts"},
        {4, 1.0f, 0x3u, 0x2u, "a stomp bounces off the fish"},
        {27, -1.0f, 0xffffffffu, 2u, "a spin along its facing (left) bounces"},
        {27, 1.0f, 0xffffffffu, 65u, "a spin from the front is an ordinary hit"},
        {40, 1.0f, 0x3u, 0x1u, "a piercing blow counts"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fish->GetHitFlags(EnemyTestKit::Blow(c.type, at, c.knockX)) & c.mask, c.expect) << c.what;
}

TEST_F(AnglerFishTest, TheKingsRingDecidesWhatStrikes) {
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    AddLure();
    AnglerFish* fish = AddChaseFish();
    ASSERT_TRUE(fish->IsKingCampaign());
    EXPECT_EQ(fish->GetCombat().GetDefenseMask(), 0u) << "only the lure's core takes hits";
    EXPECT_GT(fish->GetChestCore().GetMaxHealth(), 0.0f);
    m_kit.Frames(2);
    Force(fish, AnglerFish::kAngler_Hover);
    ASSERT_FALSE(fish->IsRingSide());
    const tbVector3 at = fish->GetPosition();
    AttackData fromAbove = EnemyTestKit::Blow(1, at);
    fromAbove.SetKnockbackDirY(-0.5f);
    AttackData breaker = EnemyTestKit::Blow(1, at);
    breaker.AddFlags(0x400);
    const struct {
        AttackData attack;
        uint32 expect;
        const char* what;
    } cases[] = {
        {EnemyTestKit::Blow(1, at), 0x2u, "with the ring up a side blow bounces"},
        {fromAbove, 0x1u, "a blow from above strikes the ring"},
        {EnemyTestKit::Blow(7, at), 0x1u, "a plunge strikes it"},
        {breaker, 0x1u, "a ring-breaking blow strikes it"},
        {EnemyTestKit::Blow(4, at), 0x1u, "a stomp strikes the upturned ring"},
        {EnemyTestKit::Blow(27, at, 1.0f), 65u, "a spin from the front still counts"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fish->GetHitFlags(c.attack) & (c.expect == 65u ? ~0u : 0x3u), c.expect) << c.what;
}

TEST_F(AnglerFishTest, TheChasePlaysFromLureToChest) {
    // The chase's spits come at drawn times: a fixed stream keeps the carried distance known.
    tbRandom::Seed(11);
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    Chest* lure = AddLure();
    tbActorWatch lureWatch(lure);
    tbSpawnPoint* point = FishPoint({{"CHEST", "lure"}, {"VEL_X", "3"}});
    AnglerFish* fish = AddFish(point);
    tbActorWatch watch(fish);
    m_kit.Frames(2);
    ASSERT_EQ(fish->GetState(), AnglerFish::kAngler_Lurk);
    EXPECT_LT(fish->GetPosition().y, -15.0f) << "hidden 16 below its lure";
    auto* scroll = static_cast<AutoScroll*>(fish->GetAutoScroll());
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->IsActive());
    EXPECT_EQ(fish->GetScrollVelocity().x, 3.0f);
    m_kit.RunFor(1.0f);
    EXPECT_EQ(fish->GetState(), AnglerFish::kAngler_Lurk) << "it waits for the lure";

    lure->BeginOpen(nullptr);
    ASSERT_TRUE(RunUntil(fish, AnglerFish::kAngler_ChestBurst, 0.2f));
    EXPECT_EQ(fish->GetHitFlags(EnemyTestKit::Blow(1, fish->GetPosition())), 0u) << "no hit early in the burst";
    m_kit.Frames(2);
    EXPECT_TRUE(lureWatch.IsLeaving() || lureWatch.IsDeleted()) << "the lure goes as it bursts through";
    ASSERT_TRUE(RunUntil(fish, AnglerFish::kAngler_Chase, 5.0f)) << fish->GetStateComponent().GetTimeInState();
    EXPECT_TRUE(scroll->IsActive()) << "the chase scroll started after 2 s";
    EXPECT_NEAR(fish->GetPosition().y, 0.0f, 0.5f) << "risen to its place";
    const f32 anchorX = fish->GetPosition().x;
    ASSERT_TRUE(RunUntil(fish, AnglerFish::kAngler_ChaseSpit, 1.7f));
    EXPECT_EQ(scroll->GetCurrentVelocity().x, 3.0f) << "the chase drives the scroll at full speed";
    EXPECT_GT(fish->GetPosition().x, anchorX + 2.0f) << "the fish is carried with the scroll";

    // A landed bite slows the scroll after its first half second.
    fish->OnAttackLanded(nullptr, 0);
    EXPECT_EQ(fish->GetScrollSlowTimer(), 2.0f);
    m_kit.RunFor(1.0f);
    EXPECT_NEAR(scroll->GetCurrentVelocity().x, 3.0f * 0.25f, 0.05f);
    m_kit.RunFor(1.2f);
    EXPECT_NEAR(scroll->GetCurrentVelocity().x, 3.0f, 1e-4f);

    const uint32 chestsBefore = ChestCount();
    Force(fish, AnglerFish::kAngler_Hover);
    for (int32 i = 0;
         i < 30 && !watch.IsLeaving() && !watch.IsDeleted() && fish->GetState() != EnemyEntity::kState_Death; ++i) {
        fish->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, fish->GetPosition(), 1.0f, 4.0f), 0);
        m_kit.Frames(20);
    }
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted()) << "12 points of damage end it";
    EXPECT_EQ(ChestCount(), chestsBefore + 1u) << "its defeat launches a real chest";
    EXPECT_EQ(point->GetKeptValue(0), 1.0f) << "the spawn point makes a dormant fish from now on";
}

TEST_F(AnglerFishTest, ADormantFishResolvesByCampaign) {
    {
        AddLure();
        tbSpawnPoint* point = FishPoint({{"CHEST", "lure"}});
        point->SetKeptValue(0, 1.0f);
        const uint32 before = ChestCount();
        AnglerFish* fish = AddFish(point);
        tbActorWatch watch(fish);
        EXPECT_TRUE(fish->IsDormant());
        EXPECT_EQ(fish->GetAnim(), nullptr) << "nothing is built";
        m_kit.Frames(2);
        EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted());
        EXPECT_EQ(ChestCount(), before) << "the lure is swapped for the real chest";
    }
    {
        g_saveSlot.uPlayerType = kPlayerType_Devedid;
        tbSpawnPoint* point = FishPoint({});
        point->SetKeptValue(0, 1.0f);
        AnglerFish* fish = AddFish(point);
        tbActorWatch watch(fish);
        m_kit.Frames(2);
        EXPECT_EQ(fish->GetState(), AnglerFish::kAngler_WallsOnly);
        EXPECT_TRUE(m_kit.Env().GetScreenWall(gkEnv::kWall_Left).IsValid());
        EXPECT_FALSE(fish->IsDormant());
    }
    {
        g_saveSlot.uPlayerType = kPlayerType_Zova;
        tbLogCapture log;
        tbSpawnPoint* point = FishPoint({{"ROPE", "balloon"}});
        point->SetKeptValue(0, 1.0f);
        AnglerFish* fish = AddFish(point);
        m_kit.Frames(3);
        EXPECT_TRUE(fish->IsDormant()) << "the king's fish waits for its rope balloon";
        EXPECT_NE(fish->GetState(), AnglerFish::kAngler_ClearBelow);
    }
}

TEST_F(AnglerFishTest, WithoutItsLureItWaitsAndARemovedLureIsForgotten) {
    AnglerFish* alone = AddFish(FishPoint({{"VEL_X", "3"}}));
    Chest* lure = AddLure();
    AnglerFish* fish = AddChaseFish();
    m_kit.Frames(2);
    ASSERT_EQ(fish->GetLureChest(), lure);
    lure->SetFlag(0);
    m_kit.RunFor(1.0f);
    EXPECT_EQ(fish->GetLureChest(), nullptr);
    EXPECT_EQ(fish->GetState(), AnglerFish::kAngler_Lurk);
    EXPECT_EQ(alone->GetState(), AnglerFish::kAngler_Lurk);
}

TEST_F(AnglerFishTest, TheScriptedFishSpitsThenLeavesInAPuffWithAChest) {
    // Low in the view, so that its sinking takes it below the view's bottom.
    AnglerFish* fish = AddFish(FishPoint({{"SCRIPTED", "1"}}), -1.0f, -9.0f);
    m_kit.Frames(2);
    ASSERT_EQ(fish->GetState(), AnglerFish::kAngler_ScriptedIdle);
    EXPECT_EQ(fish->GetAutoScroll(), nullptr);
    EXPECT_FALSE(fish->IsInvulnerable());
    Force(fish, AnglerFish::kAngler_ScriptedSpit);
    ASSERT_TRUE(RunUntil(fish, AnglerFish::kAngler_ScriptedIdle, 3.0f));
    EXPECT_EQ(fish->GetDiveCount(), 3) << "three young fish counted";
    EXPECT_EQ(fish->GetSpitCount(), 3);
    const uint32 before = ChestCount();
    fish->RequestExit();
    m_kit.Frames(1);
    EXPECT_EQ(fish->GetState(), AnglerFish::kAngler_ScriptedLeave);
    ASSERT_TRUE(RunUntil(fish, AnglerFish::kAngler_ScriptedVanish, 20.0f)) << "it sinks below the view";
    fish->RequestExit();
    m_kit.Frames(1);
    EXPECT_EQ(fish->GetState(), AnglerFish::kAngler_ScriptedVanish) << "a vanishing fish ignores the request";
    m_kit.RunFor(0.6f);
    EXPECT_EQ(ChestCount(), before + 1u);
    EXPECT_FALSE(fish->GetAnim()->IsVisible());
}

TEST_F(AnglerFishTest, ZonesListThemselvesWithTheirBox) {
    auto* plain =
        new AnglerFishZone(m_kit.ScreenEnv(), nullptr, tbVector3(4.0f, 2.0f, 0.0f), tbVector3(-80.0f, 40.0f, 0.0f));
    m_kit.AddToScreen(plain);
    auto* destroy = new AnglerFishZone(m_kit.ScreenEnv(), m_kit.Screen().MakePoint({{"DESTROY", "1"}}), tbVector3(),
                                       tbVector3(10.0f, 10.0f, 0.0f));
    m_kit.AddToScreen(destroy);
    EXPECT_EQ(m_kit.Env().GetRegistry(gkEnv::kRegistry_AnglerFish).GetSize(), 2);
    EXPECT_EQ(m_kit.Env().GetRegistry(gkEnv::kRegistry_AnglerFish).Front(), plain);
    EXPECT_FLOAT_EQ(plain->GetBox().GetHalfExtentsRef().x, 4.0f) << "pixels: a tenth, halved";
    EXPECT_FLOAT_EQ(plain->GetBox().GetHalfExtentsRef().y, 2.0f);
    EXPECT_FALSE(plain->IsDestroyZone());
    EXPECT_TRUE(destroy->IsDestroyZone());
}

}  // namespace

}  // namespace AnglerFishTests
