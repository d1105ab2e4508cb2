// The wamsel's sky fight of the reaper's and king's campaigns: its tables, the deck break and
// the landing on a skiff, the fall out of the sky arena and back, the half-health return of the
// airship, and the skiffs that rise with the scenery.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BossSpawn.h"
#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "StateTrace.h"
#include "TestHero.h"
#include "WamselTestKit.h"
#include "bosses/ZadorazirOdaderBoss.h"
#include "bosses/ZadorazirOdaderCloud.h"
#include "combat/CombatCore.h"
#include "framework/PlayerUtilHooks.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/FlyingSkiff.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleRiders.h"
#include "tbSampleWamsel.h"
#include "towns/ZadorazirOdaderBoat.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace ZadorazirOdaderSkyTests {

using B = ZadorazirOdaderBoss;

// --- Tables ---------------------------------------------------------------------------------------

TEST(ZadorazirOdaderSkyTablesTest, SkiffMotionPairsGoOneToEachOfTheFirstFourSkiffs) {
    const f32 pairs[4][2] = {{3.75f, -0.9f}, {3.0f, -0.6f}, {3.25f, -0.75f}, {3.0f, -0.9f}};
    for (int32 i = 0; i < 4; ++i) {
        f32 speed = 0.0f, decel = 0.0f;
        B::SkiffMotion(i, &speed, &decel);
        EXPECT_FLOAT_EQ(speed, pairs[i][0]) << i;
        EXPECT_FLOAT_EQ(decel, pairs[i][1]) << i;
    }
    // Every seed shares the four pairs out, one each; some seed changes the order.
    bool moved = false;
    for (uint32 seed = 1; seed <= 20; ++seed) {
        tbRandom::Seed(seed);
        int32 order[4];
        B::ShuffleSkiffMotions(order);
        std::vector<int32> sorted(order, order + 4);
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int32>{0, 1, 2, 3})) << seed;
        moved = moved || order[0] != 0 || order[1] != 1 || order[2] != 2;
    }
    EXPECT_TRUE(moved);
}

TEST(ZadorazirOdaderSkyTablesTest, WavesNeverRiseInTheLastColumnOrItsPair) {
    for (uint32 seed : {3u, 11u, 29u}) {
        tbRandom::Seed(seed);
        B::SkyWaves waves;
        int32 pairs = 0;
        for (int32 i = 0; i < 20; ++i) {
            const int32 last = waves.lastColumn, pair = waves.pairColumn;
            const B::SkyWave wave = B::NextSkyWave(waves);
            ASSERT_GE(wave.column, 0);
            ASSERT_LT(wave.column, 6);
            EXPECT_NE(wave.column, last) << "seed " << seed << " wave " << i;
            EXPECT_NE(wave.column, pair) << "seed " << seed << " wave " << i;
            if (wave.second >= 0) {
                ++pairs;
                // A pair only crosses from one half of the sky to the other, and never twice running.
                EXPECT_LT(pair, 0) << i;
                EXPECT_TRUE((wave.column < 2 && last > 3) || (wave.column > 3 && last < 2)) << i;
                EXPECT_NE(wave.second, wave.column) << i;
                EXPECT_GE(wave.second, 0);
                EXPECT_LT(wave.second, 6);
                // It moves toward the other side.
                EXPECT_EQ(wave.second<wave.column, wave.column> 3) << i;
            }
            EXPECT_EQ(waves.pairColumn, wave.second);
            EXPECT_EQ(waves.lastColumn, wave.column);
        }
        EXPECT_EQ(waves.count, 20);
        EXPECT_GT(pairs, 0) << seed;
    }
}

TEST(ZadorazirOdaderSkyTablesTest, CloudBurstCountsAndTimers) {
    tbRandom::Seed(5);
    std::set<int32> counts;
    for (bool fast : {false, true}) {
        const f32 scale = fast ? 2.5f : 1.0f;
        for (int32 i = 0; i < 200; ++i) {
            f32 timer = -1.0f;
            const int32 n = B::CloudBurst(fast, &timer);
            counts.insert(n);
            EXPECT_GE(n, 0);
            EXPECT_LE(n, 3);
            EXPECT_GE(timer, 0.025f * scale - 1e-6f) << fast;
            EXPECT_LE(timer, 0.07f * scale + 1e-6f) << fast;
        }
    }
    EXPECT_EQ(counts, (std::set<int32>{0, 1, 2, 3}));
}

TEST(ZadorazirOdaderSkyTablesTest, ChaseSteeringByPosition) {
    struct Row {
        const char* what;
        tbVector3 position, velocity;
        bool ceiling, glideBefore;
        f32 gravity, accelX, thrust;
        bool glide;
        f32 speedX;
    };
    // The skiff at (0, 0); the hero at x 2; the boss 1 high.
    const Row rows[] = {
        {"below, left of the hero: out to the left",
         {-3.0f, -2.0f, 0},
         {4.0f, 0, 0},
         false,
         false,
         20.0f,
         -25.0f,
         1.0f,
         false,
         4.0f},
        {"below, right of the hero: out to the right",
         {3.0f, -2.0f, 0},
         {4.0f, 0, 0},
         false,
         false,
         20.0f,
         25.0f,
         1.0f,
         false,
         4.0f},
        {"below and far out: back in, gliding",
         {-11.0f, -2.0f, 0},
         {-10.0f, 0, 0},
         false,
         false,
         20.0f,
         25.0f,
         1.0f,
         true,
         -8.0f},
        {"high and wide: toward it, falling free",
         {8.0f, 5.0f, 0},
         {0, -3.0f, 0},
         false,
         true,
         0.0f,
         -25.0f,
         1.0f,
         false,
         0.0f},
        {"high and rising: pulled down hard",
         {8.0f, 5.0f, 0},
         {0, 3.0f, 0},
         false,
         false,
         -80.0f,
         -25.0f,
         1.0f,
         false,
         0.0f},
        {"over it and near: thrust 5",
         {3.0f, 5.0f, 0},
         {0, -3.0f, 0},
         false,
         false,
         -30.0f,
         -125.0f,
         5.0f,
         false,
         0.0f},
        {"over it and slow: stops", {1.0f, 5.0f, 0}, {5.0f, -3.0f, 0}, false, false, -30.0f, 0.0f, 0.0f, false, 0.0f},
        {"over it but fast: no stop",
         {1.0f, 5.0f, 0},
         {12.0f, -3.0f, 0},
         false,
         false,
         -30.0f,
         -125.0f,
         5.0f,
         false,
         12.0f},
        {"under a ceiling left of the centre: slides right",
         {-3.0f, -2.0f, 0},
         {0, 0, 0},
         true,
         true,
         20.0f,
         25.0f,
         1.0f,
         false,
         0.0f},
    };
    for (const Row& r : rows) {
        B::ChaseInput in;
        in.position = r.position;
        in.velocity = r.velocity;
        in.point = tbVector3();
        in.halfHeight = 1.0f;
        in.heroX = 2.0f;
        in.fallCentreX = 0.0f;
        in.dt = 1.0f / 60.0f;
        in.onCeiling = r.ceiling;
        B::ChaseMemory memory;
        memory.glide = r.glideBefore;
        const B::ChaseSteer steer = B::SteerChase(in, memory);
        EXPECT_FLOAT_EQ(steer.gravity, r.gravity) << r.what;
        EXPECT_FLOAT_EQ(steer.accelX, r.accelX) << r.what;
        EXPECT_FLOAT_EQ(steer.thrust, r.thrust) << r.what;
        EXPECT_EQ(memory.glide, r.glide) << r.what;
        EXPECT_NEAR(steer.velocity.x, r.speedX, 1e-4f) << r.what;
    }
    // Speeds are held to 15 across and 25 up or down.
    B::ChaseInput fast;
    fast.position = tbVector3(8.0f, 5.0f, 0.0f);
    fast.velocity = tbVector3(-40.0f, -60.0f, 0.0f);
    B::ChaseMemory memory;
    const B::ChaseSteer steer = B::SteerChase(fast, memory);
    EXPECT_FLOAT_EQ(steer.velocity.x, -15.0f);
    EXPECT_FLOAT_EQ(steer.velocity.y, -25.0f);
}

// --- The sky fight --------------------------------------------------------------------------------

class ZadorazirOdaderSkyTest : public WamselKitTest {
protected:
    bool RunUntilSky(B* boss, f32 seconds) {
        return FrameRun::LookThenStep(
            FrameRun::FramesIn(seconds),
            [&] {
                Kit().Frames(1);
                m_trace.push_back(boss->GetState());
            },
            [&] { return boss->IsSkyPhase(); });
    }
    /// The sky fight of `hero`'s campaign up to the boss's first sky hover.
    B* SkyBoss(int32 hero) {
        B* boss = FightingBoss(hero);
        EXPECT_TRUE(RunUntilState(boss, B::kState_SkyHover, 20.0f)) << Trace();
        return boss;
    }
    /// A skiff of the sky fight's kind in the open air of the kit's room, still.
    FlyingSkiff* OpenSkySkiff() {
        auto* skiff = new FlyingSkiff(Kit().ScreenEnv(), nullptr, tbVector3(-12.0f, 2.0f, 0.0f), tbVector3(1, 1, 1));
        skiff->SetCullMode(tbActor::kCull_Never);
        skiff->SetBossControlled(true, false);
        skiff->SetSkyRise(true, false);
        skiff->FlyOff(tbVector3(), tbVector3());
        Kit().AddToScreen(skiff);
        m_watch.emplace_back(new tbActorWatch(skiff));
        return skiff;
    }
    std::vector<FlyingSkiff*> Skiffs() {
        std::vector<FlyingSkiff*> out;
        tbActor* found[256] = {};
        const uint32 n = Kit().ScreenEnv()->FindActorsByType(256, found, FlyingSkiff::kTypeKey);
        for (uint32 i = 0; i < n; ++i) out.push_back(static_cast<FlyingSkiff*>(found[i]));
        return out;
    }
};

TEST_F(ZadorazirOdaderSkyTest, TheDeckBreakRunsInSlowMotionForItsFifthOfASecond) {
    B* boss = FightingBoss(2);
    // A camera held above the sky's floor keeps the fall going past the slow motion.
    tbGameCamera* camera = Kit().ScreenEnv()->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    tbVector3 high;
    camera->GetPosition(&high);
    high.y += 40.0f;
    for (int32 frame = 0; frame < 7 * 60 && !boss->IsSkyPhase(); ++frame) {
        camera->SetPosition(high);
        Kit().Frames(1);
    }
    ASSERT_EQ(boss->GetState(), B::kState_DeckBreak);
    int32 slowFrames = 0;
    for (int32 frame = 0; frame < 120 && boss->GetState() == B::kState_DeckBreak; ++frame) {
        camera->SetPosition(high);
        if (Kit().ScreenEnv()->IsUsingTimeScale() && Kit().ScreenEnv()->GetTimeScale() == 0.2f) ++slowFrames;
        Kit().Frames(1);
    }
    // 0.2 s of the boss's time at 0.2 is a second of frames, less the break's own frame, which
    // ran at full speed.
    EXPECT_NEAR(f32(slowFrames) / 60.0f, 1.0f - 1.0f / 60.0f / 0.2f, 2.0f / 60.0f);
    EXPECT_FALSE(Kit().ScreenEnv()->IsUsingTimeScale());
    EXPECT_FLOAT_EQ(Kit().ScreenEnv()->GetTimeScale(), 1.0f);
}

TEST_F(ZadorazirOdaderSkyTest, TheDeckBreaksFiveAndAHalfSecondsInAndHeLandsOnASkiff) {
    B* boss = FightingBoss(2);
    auto* boat = static_cast<ZadorazirOdaderBoat*>(boss->GetBoat());
    ASSERT_NE(boat, nullptr);
    // A hero rescued from a fall is put back on the deck's ground until the sky fight.
    const PlayerUtilHooks& hooks = PlayerUtilHooks::Get();
    tbVector3 respawn;
    EXPECT_FALSE(hooks.findBossRespawnPoint && hooks.findBossRespawnPoint(&respawn));
    ASSERT_TRUE(RunUntilSky(boss, 7.0f)) << Trace();
    // 4.0 s to the airship's volley, 1.5 s more to the break.
    EXPECT_NEAR(f32(m_trace.size()) / 60.0f, 5.5f, 0.1f);
    EXPECT_TRUE(boss->IsDeckBroken());
    EXPECT_FALSE(boat->IsFireOn());
    EXPECT_EQ(Skiffs().size(), 4u);
    EXPECT_EQ(Kit().ScreenEnv()->CountActorsByType(ZadorazirOdaderCloud::kTypeKey), 15u);
    ASSERT_TRUE(RunUntilState(boss, B::kState_SkyHover, 20.0f)) << Trace();
    // The kit's camera stands at the sky's floor already: the break hands over at once.
    EXPECT_NE(Trace().find("41 42 43 44 35"), std::string::npos) << Trace();
    EXPECT_FLOAT_EQ(Kit().ScreenEnv()->GetTimeScale(), 1.0f);
    EXPECT_FALSE(Kit().ScreenEnv()->IsUsingTimeScale());
    EXPECT_TRUE(boss->IsSkyScrolling());
    EXPECT_FLOAT_EQ(boss->GetSkySpeed(), 45.0f);
    // The first four skiffs took one motion pair each.
    // The first four skiffs took one motion pair each (the waves' skiffs only sink).
    std::multiset<f32> decels;
    for (FlyingSkiff* skiff : Skiffs()) {
        if (skiff->GetFlyOffAccel().y != 0.0f) decels.insert(skiff->GetFlyOffAccel().y);
        EXPECT_TRUE(skiff->RisesWithScenery());
        EXPECT_TRUE(skiff->LeavesAbove());
    }
    EXPECT_EQ(decels, (std::multiset<f32>{-0.9f, -0.9f, -0.6f, -0.75f}));
    ASSERT_NE(boss->GetPhysicsCharacter(), nullptr);
    EXPECT_TRUE(boss->GetPhysicsCharacter()->IsOnGround());
    // In the sky he is put back on the skiff the boss names for a hero.
    ASSERT_NE(hooks.findBossRespawnPoint, nullptr);
    ASSERT_TRUE(hooks.findBossRespawnPoint(&respawn));
    tbVector3 skiff;
    ASSERT_TRUE(boss->FindSkiffForHero(&skiff));
    EXPECT_FLOAT_EQ(respawn.x, skiff.x);
    EXPECT_FLOAT_EQ(respawn.y, skiff.y);
}

TEST_F(ZadorazirOdaderSkyTest, TheMainCampaignsNeverLeaveTheDeck) {
    for (int32 hero : {0, 1}) {
        m_kit.reset();
        m_watch.clear();
        m_hero = nullptr;
        m_trace.clear();
        B* boss = FightingBoss(hero);
        Kit().RunFor(8.0f);
        EXPECT_FALSE(boss->IsSkyPhase()) << hero;
        EXPECT_TRUE(Skiffs().empty()) << hero;
    }
}

TEST_F(ZadorazirOdaderSkyTest, WavesOfSkiffsRiseAndSinkAsPlatformsCulledBelowTheCamera) {
    B* boss = SkyBoss(2);
    const int32 before = boss->GetSkyWaves().count;
    const size_t skiffs = Skiffs().size();
    // A wave every 4.1 to 4.2 s, each of one or two skiffs from above the sky arena.
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(4.5f), [&] { Kit().Frames(1); }, [&] { return boss->GetSkyWaves().count > before; }));
    EXPECT_GT(Skiffs().size(), skiffs);
    for (FlyingSkiff* skiff : Skiffs()) EXPECT_TRUE(skiff->LeavesAbove());
    Kit().RunFor(4.3f);
    EXPECT_EQ(boss->GetSkyWaves().count - before, 2);
    // The skiffs sink slowly into the view as platforms; the scenery does not carry them.
    FlyingSkiff* skiff = OpenSkySkiff();
    // The body moves a frame after the skiff asks it to.
    Kit().Frames(3);
    const f32 y0 = skiff->GetPosition().y;
    Kit().Frames(3);
    EXPECT_NEAR(skiff->GetPosition().y - y0, -1.65f * 3.0f / 60.0f, 0.01f);
    // While the scenery scrolls, a skiff sunk below the camera may be culled; one above it not.
    const tbGameCamera* camera = Kit().ScreenEnv()->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(skiff->GetPosition().y < camera->GetPosition().y, skiff->GetCullMode() == tbActor::kCull_OutsideActive)
        << skiff->GetPosition().y << " " << camera->GetPosition().y;
    FlyingSkiff* high = OpenSkySkiff();
    high->SetPosition(camera->GetPosition() + tbVector3(4.0f, 2.0f, 0.0f));
    FlyingSkiff* low = OpenSkySkiff();
    low->SetPosition(camera->GetPosition() + tbVector3(-4.0f, -2.0f, 0.0f));
    Kit().Frames(1);
    EXPECT_EQ(high->GetCullMode(), tbActor::kCull_Never);
    EXPECT_EQ(low->GetCullMode(), tbActor::kCull_OutsideActive);
}

TEST_F(ZadorazirOdaderSkyTest, BelowTheSkyArenaHeDropsOutOfSightAndComesBackOntoASkiff) {
    B* boss = SkyBoss(2);
    m_trace.clear();
    const tbVector3 low(boss->GetPosition().x, boss->GetFallBox().GetMin().y - 1.0f, boss->GetPosition().z);
    boss->SetPosition(low);
    if (boss->GetPhysicsCharacter()) boss->GetPhysicsCharacter()->SetPosition(low);
    ASSERT_TRUE(RunUntilState(boss, B::kState_FellOut, 0.2f)) << Trace();
    ASSERT_TRUE(RunUntilState(boss, B::kState_SkyHover, 15.0f)) << Trace();
    EXPECT_NE(Trace().find("45 46 47 48 35"), std::string::npos) << "[" << Trace() << "]";
}

TEST_F(ZadorazirOdaderSkyTest, AtHalfHealthTheAirshipComesBackOnce) {
    B* boss = SkyBoss(2);
    auto* boat = static_cast<ZadorazirOdaderBoat*>(boss->GetBoat());
    ASSERT_NE(boat, nullptr);
    boss->GetCombat().SetHealth(boss->GetCombat().GetMaxHealth() * 0.45f);
    Kit().Frames(1);
    EXPECT_TRUE(boss->HasHalfHealthReturn());
    EXPECT_TRUE(boat->IsFireOn());
    const tbVector3 centre = boss->GetFallBox().GetCenterRef();
    EXPECT_NEAR(boat->GetHome().y, centre.y + 3.2f, 1e-3f);
    EXPECT_NEAR(boss->GetPosition().x, centre.x - 28.8f, 0.5f);
}

TEST_F(ZadorazirOdaderSkyTest, ADeadHeroAtTheBreakKeepsTheCameraBounds) {
    B* boss = FightingBoss(2);
    const tbShape arena = boss->GetArenaBox();
    m_hero->GetCombat().SetHealth(0.0f);
    m_hero->RequestPlayerState(29);
    ASSERT_TRUE(RunUntilSky(boss, 7.0f)) << Trace();
    EXPECT_FLOAT_EQ(boss->GetArenaBox().GetMin().y, arena.GetMin().y);
}

TEST_F(ZadorazirOdaderSkyTest, DefeatInTheSkySlowsTheSkiffsAndEndsTheFight) {
    B* boss = SkyBoss(2);
    // A rising skiff in open sky, under the boss's rule.
    FlyingSkiff* skiff = OpenSkySkiff();
    skiff->FlyOff(tbVector3(0.0f, 3.0f, 0.0f), tbVector3(0.0f, -0.9f, 0.0f));
    Kit().Frames(2);
    EXPECT_GT(skiff->GetVelocity().y, 0.0f);
    boss->GetCombat().SetHealth(0.0f);
    boss->GetStateComponent().SetState(B::kState_Death);
    Kit().Frames(3);
    ASSERT_TRUE(boss->IsDead());
    const f32 y0 = skiff->GetPosition().y;
    Kit().Frames(3);
    // Now it only sinks, slowly, for the heroes standing on it to celebrate there.
    EXPECT_FLOAT_EQ(skiff->GetVelocity().y, FlyingSkiff::kBossDownFallSpeed);
    EXPECT_FLOAT_EQ(skiff->GetFlyOffAccel().y, 0.0f);
    EXPECT_LT(skiff->GetPosition().y, y0);
    EXPECT_GT(skiff->GetPosition().y, y0 - 0.1f);
    m_trace.clear();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Leave, 40.0f)) << Trace();
    EXPECT_NE(Trace().find("4 51 52"), std::string::npos) << Trace();
}

}  // namespace ZadorazirOdaderSkyTests
