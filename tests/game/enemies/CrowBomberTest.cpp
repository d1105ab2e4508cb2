// The crow bomber and its bottle: the straight flight, the drop range and the drop, the dive of
// a crow that lost its bottle, and the bottle's answers to blows, its bursts and explosions, its
// age, and the shattering on a water belt, which spreads cascades where the level lets the
// water run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "effects/Explosion.h"
#include "effects/WaterCascadeExplosion.h"
#include "enemies/CrowBomber.h"
#include "enemies/CrowBomberPotion.h"
#include "framework/gkEnv.h"
#include "objects/ConveyorBelt.h"
#include "objects/ThrowerObjectHooks.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSampleRiders.h"
#include "tbTestFrame.h"

namespace CrowBomberTests {

namespace {

class CrowBomberTest : public ::testing::Test {
protected:
    /// A crow flying left from `x`, 8 above the floor.
    CrowBomber* Spawn(const EnemyTestKit::Properties& keys, f32 x) {
        return m_kit.Spawn<CrowBomber>(keys, tbVector3(x, 8.0f, 0.0f), tbVector3(-1, 1, 1));
    }
    EnemyTestKit m_kit;
};

TEST(CrowBomberKeyTest, TheDropRangeComesFromItsKeyInTiles) {
    const struct {
        const char* value;
        f32 range;
    } cases[] = {{nullptr, 7.2f}, {"3", 4.8f}, {"0", 7.2f}, {"-2", 7.2f}};
    for (const auto& c : cases) {
        EnemyTestKit kit;
        EnemyTestKit::Properties keys;
        if (c.value) keys = {{"DROP_X", c.value}};
        auto* crow = kit.Spawn<CrowBomber>(keys, tbVector3(0.0f, 8.0f, 0.0f), tbVector3(-1, 1, 1));
        EXPECT_NEAR(crow->GetDropRange(), c.range, 1e-4f) << (c.value ? c.value : "none");
        kit.Frames(1);
        EXPECT_EQ(crow->GetSpawnPoint(), nullptr) << "the crow forgets its point";
    }
}

TEST_F(CrowBomberTest, ItCarriesItsBottleAndDropsItWhenAHeroComesWithinRange) {
    m_kit.AddHero(tbVector3(0.0f, 0.0f, 0.0f));
    CrowBomber* crow = Spawn({{"DROP_X", "3"}}, 15.0f);
    CrowBomberPotion* potion = crow->GetPotion();
    ASSERT_NE(potion, nullptr);
    tbActorWatch potionWatch(potion);
    f32 dropX = 0.0f;
    for (int32 i = 0; i < 120 && !potion->IsLaunched(); ++i) {
        m_kit.Frames(1);
        EXPECT_NEAR(crow->GetBodyVelocity().x, -18.0f, 1e-3f);
        if (!potion->IsLaunched()) {
            EXPECT_NEAR(potion->GetPosition().x, crow->GetPosition().x, 1e-3f) << "carried under the crow";
            EXPECT_LT(potion->GetPosition().y, crow->GetPosition().y);
        }
        dropX = crow->GetPosition().x;
    }
    ASSERT_TRUE(potion->IsLaunched());
    EXPECT_LE(dropX, 4.8f + 1e-3f);
    EXPECT_GT(dropX, 4.8f - 18.0f * kFrame * 1.5f) << "dropped as soon as the hero came within 4.8";
    EXPECT_FALSE(crow->IsArmed());
    EXPECT_NEAR(potion->GetVelocity().x, -6.0f, 1e-3f);
    m_kit.RunFor(1.5f);
    EXPECT_EQ(crow->GetState(), CrowBomber::kCrowState_Fly) << "a crow that dropped its bottle never dives";
    EXPECT_TRUE(potionWatch.IsLeaving()) << "the bottle landed and burst";
}

TEST_F(CrowBomberTest, WithoutPlayersTheCrowDropsAtOnce) {
    CrowBomber* crow = Spawn({}, 0.0f);
    CrowBomberPotion* potion = crow->GetPotion();
    m_kit.Frames(1);
    EXPECT_TRUE(potion->IsLaunched());
    EXPECT_EQ(crow->GetPotion(), nullptr);
}

TEST_F(CrowBomberTest, ACrowThatLostItsBottleDivesOnceWithinRangeAndSpeedsUp) {
    m_kit.AddHero(tbVector3(0.0f, 0.0f, 0.0f));
    CrowBomber* crow = Spawn({}, 19.0f);
    crow->GetPotion()->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit.Frames(2);
    ASSERT_EQ(crow->GetPotion(), nullptr) << "the reference clears itself";
    EXPECT_TRUE(crow->IsArmed());
    for (int32 i = 0; i < 60 && crow->GetState() != CrowBomber::kCrowState_Dive; ++i) m_kit.Frames(1);
    ASSERT_EQ(crow->GetState(), CrowBomber::kCrowState_Dive);
    EXPECT_LE(crow->GetPosition().x, 11.2f + 1e-3f);
    EXPECT_GT(crow->GetPosition().x, 11.2f - 0.5f);
    // Sampled while it stays in view.
    tbActorWatch watch(crow);
    const struct {
        f32 time;
        f32 vx;
    } samples[] = {{0.25f, -(12.0f + 26.0f * 0.25f)}, {0.75f, -(12.0f + 26.0f * 0.75f)}};
    f32 lastVy = -32.0f;
    f32 done = 0.0f;
    for (const auto& s : samples) {
        m_kit.RunFor(s.time - done);
        done = s.time;
        ASSERT_FALSE(watch.IsLeaving());
        EXPECT_NEAR(crow->GetBodyVelocity().x, s.vx, 0.6f) << s.time;
        EXPECT_GT(crow->GetBodyVelocity().y, lastVy) << "it swoops and climbs away";
        EXPECT_LE(crow->GetBodyVelocity().y, 24.0f + 1e-3f);
        lastVy = crow->GetBodyVelocity().y;
    }
    EXPECT_FALSE(crow->IsArmed());
}

class CrowBomberPotionTest : public ::testing::Test {
protected:
    void SetUp() override { Explosion::ClearRecent(); }
    CrowBomberPotion* Bottle(const tbVector3& at, bool launch, const tbVector3& velocity = tbVector3()) {
        auto* bottle = new CrowBomberPotion(m_kit.ScreenEnv(), nullptr, at, tbVector3(1, 1, 1));
        if (launch) bottle->Launch(velocity.x, velocity.y, velocity.z);
        m_kit.AddToScreen(bottle);
        return bottle;
    }
    /// Frames until the actor leaves; the seconds it took, or -1.
    f32 UntilGone(tbActorWatch& watch, f32 limit) {
        for (int32 i = 1; i <= int32(limit * 60.0f); ++i) {
            m_kit.Frames(1);
            if (watch.IsLeaving()) return i * kFrame;
        }
        return -1.0f;
    }
    EnemyTestKit m_kit;
};

TEST_F(CrowBomberPotionTest, ItAnswersTheBattingBlowsAndTheReapersStrikes) {
    CrowBomberPotion* bottle = Bottle(tbVector3(0.0f, 6.0f, 0.0f), false);
    const struct {
        int32 type;
        uint32 answer;
    } cases[] = {{5, 0x102u}, {26, 0x102u}, {27, 1u}, {32, 1u}, {46, 0u}, {47, 0u}, {1, 0u}, {4, 0u}, {20, 0u}};
    for (const auto& c : cases)
        EXPECT_EQ(bottle->GetHitFlags(EnemyTestKit::Blow(c.type, tbVector3())), c.answer) << c.type;
}

TEST_F(CrowBomberPotionTest, APlacedBottleHangsUntilItsAgeRunsOutWithoutExploding) {
    CrowBomberPotion* bottle = Bottle(tbVector3(0.0f, 6.0f, 0.0f), false);
    tbActorWatch watch(bottle);
    const tbVector3 at = bottle->GetPosition();
    const uint32 before = Explosion::GetCreatedCount();
    m_kit.RunFor(4.9f);
    EXPECT_FALSE(watch.IsLeaving());
    EXPECT_NEAR(bottle->GetPosition().y, at.y, 1e-3f) << "no gravity until launched";
    m_kit.RunFor(0.2f);
    EXPECT_TRUE(watch.IsLeaving()) << "gone at 5 s";
    EXPECT_EQ(Explosion::GetCreatedCount(), before);
}

TEST(CrowBomberPotionEndTest, EachEndMakesItsExplosion) {
    const struct {
        const char* name;
        int32 blow;  ///< 0: none; else the blow's type, handed to the bottle in the air
        bool killed;
        f32 startY;
        bool harmful;
        f32 minHeight;   ///< where the explosion goes off, at least
        f32 burstAfter;  ///< seconds from the blow, or -1 when it bursts on landing
    } cases[] = {
        {"lands", 0, false, 6.0f, true, 0.0f, -1.0f},
        {"struck down", 0, true, 6.0f, false, 4.0f, -1.0f},
        {"batted by a reaper", 26, false, 1.0f, true, 4.0f, 0.2f},
        {"batted by a reaper out of view", 26, false, 6.0f, true, 6.0f, 0.1f},
        {"batted", 5, false, 1.0f, true, 0.0f, -1.0f},
    };
    for (const auto& c : cases) {
        Explosion::ClearRecent();
        EnemyTestKit kit;
        auto* bottle =
            new CrowBomberPotion(kit.ScreenEnv(), nullptr, tbVector3(0.0f, c.startY, 0.0f), tbVector3(1, 1, 1));
        bottle->Launch(0.0f, 0.0f, 0.0f);
        kit.AddToScreen(bottle);
        tbActorWatch watch(bottle);
        kit.Frames(1);
        if (c.killed) bottle->OnKilled(EnemyTestKit::Blow(1, tbVector3()));
        if (c.blow) bottle->OnInvulnerabilityHit(EnemyTestKit::Blow(c.blow, tbVector3()));
        f32 gone = -1.0f;
        for (int32 i = 1; i <= 180 && gone < 0.0f; ++i) {
            kit.Frames(1);
            if (watch.IsLeaving()) gone = i * kFrame;
        }
        kit.Frames(2);
        ASSERT_GE(gone, 0.0f) << c.name;
        ASSERT_EQ(Explosion::GetRecent().size(), 1u) << c.name;
        const Explosion::Request& blast = Explosion::GetRecent().back();
        EXPECT_EQ(blast.type, CrowBomberPotion::kExplosionType) << c.name;
        EXPECT_EQ((blast.attackMaskRemove & 1u) == 0, c.harmful) << c.name;
        EXPECT_GE(blast.position.y, c.minHeight) << c.name;
        if (c.burstAfter > 0.0f) {
            EXPECT_NEAR(gone, c.burstAfter, 0.04f)
                << c.name << ": the fuse, or the top of the view, bursts it in the air";
        }
        if (c.blow == 5) {
            EXPECT_GT(gone, 0.8f) << "a plain bat sends it up with no fuse; it bursts when it lands";
        }
    }
}

TEST_F(CrowBomberPotionTest, AWallOrACeilingExplodesIt) {
    m_kit.AddSolid(3.0f, 5.0f, 0.0f, 10.0f);
    CrowBomberPotion* bottle = Bottle(tbVector3(1.0f, 5.0f, 0.0f), true, tbVector3(20.0f, 10.0f, 0.0f));
    tbActorWatch watch(bottle);
    EXPECT_GT(UntilGone(watch, 1.0f), 0.0f);
    m_kit.Frames(2);
    ASSERT_EQ(Explosion::GetRecent().size(), 1u);
    EXPECT_GT(Explosion::GetRecent().back().position.y, 3.0f) << "at the wall, before it fell";
}

class CrowBomberShatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThrowerObjectHooks::Install();
        Explosion::ClearRecent();
    }
    /// The belts' bundle, written where the kit's screen reads.
    static void WriteBelts() {
        std::string error;
        ASSERT_TRUE(tbSampleRiders::WriteBundles(".", &error)) << error;
    }
    tbGLTestContext m_gl;
};

TEST_F(CrowBomberShatterTest, AWaterBeltShattersABottleIntoCascadesWhereTheWaterCanRun) {
    // A belt 12.8 wide on the floor, from -6.4 to 6.4, its top at 1.6: beyond its ends the
    // floor lies lower, so the side that needs ground to run on has none there.
    const struct {
        f32 x;
        int32 stopSide;
        bool right, left;
    } cases[] = {
        {0.0f, 1, true, true},    {5.9f, 1, false, true}, {5.9f, -1, true, true},
        {-5.9f, -1, true, false}, {-5.9f, 0, true, true},
    };
    for (const auto& c : cases) {
        Explosion::ClearRecent();
        EnemyTestKit kit;
        WriteBelts();
        const std::string stop = std::to_string(c.stopSide);
        kit.Spawn<ConveyorBelt>({{"WATER", ""}, {"WATER_STOP", stop}}, tbVector3(0.0f, 0.8f, 0.0f),
                                tbVector3(128.0f, 16.0f, 0.0f));
        auto* bottle = new CrowBomberPotion(kit.ScreenEnv(), nullptr, tbVector3(c.x, 3.0f, 0.0f), tbVector3(1, 1, 1));
        bottle->Launch(0.0f, 0.0f, 0.0f);
        kit.AddToScreen(bottle);
        tbActorWatch watch(bottle);
        for (int32 i = 0; i < 60 && !watch.IsLeaving(); ++i) kit.Frames(1);
        ASSERT_TRUE(watch.IsLeaving()) << c.x << " stop " << c.stopSide;
        bool right = false, left = false;
        for (WaterCascadeExplosion* cascade : tbRootChildren::LiveOfClass<WaterCascadeExplosion>(kit.Env())) {
            right = right || cascade->GetSpeed() > 0.0f;
            left = left || cascade->GetSpeed() < 0.0f;
        }
        EXPECT_EQ(right, c.right) << c.x << " stop " << c.stopSide;
        EXPECT_EQ(left, c.left) << c.x << " stop " << c.stopSide;
        kit.Frames(1);
        int32 bottleBlasts = 0;
        for (const Explosion::Request& r : Explosion::GetRecent())
            bottleBlasts += r.type == CrowBomberPotion::kExplosionType;
        EXPECT_EQ(bottleBlasts, 1) << "one explosion, not a burst on top of it";
    }
}

TEST_F(CrowBomberShatterTest, ADryBeltCarriesTheBottleAndItBurstsAsOnAnyFloor) {
    EnemyTestKit kit;
    WriteBelts();
    kit.Spawn<ConveyorBelt>({{"speed", "1"}}, tbVector3(0.0f, 0.8f, 0.0f), tbVector3(128.0f, 16.0f, 0.0f));
    auto* bottle = new CrowBomberPotion(kit.ScreenEnv(), nullptr, tbVector3(0.0f, 3.0f, 0.0f), tbVector3(1, 1, 1));
    bottle->Launch(0.0f, 0.0f, 0.0f);
    kit.AddToScreen(bottle);
    tbActorWatch watch(bottle);
    for (int32 i = 0; i < 60 && !watch.IsLeaving(); ++i) kit.Frames(1);
    ASSERT_TRUE(watch.IsLeaving());
    EXPECT_TRUE(tbRootChildren::LiveOfClass<WaterCascadeExplosion>(kit.Env()).empty()) << "no water, no cascade";
}

}  // namespace

}  // namespace CrowBomberTests
