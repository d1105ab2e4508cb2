// The wamsel boss over the airship deck: his tables, his hit answers, the order of his fight
// from the wait to the restart, his attack cycle and the boat and planks of his arena.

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
#include "anim/tbParticleEffectComponent.h"
#include "bosses/ZadorazirOdaderBoss.h"
#include "bosses/ZadorazirOdaderCloud.h"
#include "bosses/ZadorazirOdaderFloor.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/Cannonball.h"
#include "player/WindSource.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbLevelWriter.h"
#include "tbSampleWamsel.h"
#include "towns/ZadorazirOdaderBoat.h"
#include "towns/ZadorazirOdaderBoatProjectile.h"
#include "world/tbEnv.h"

namespace ZadorazirOdaderBossTests {

using B = ZadorazirOdaderBoss;
using Boat = ZadorazirOdaderBoat;
using Shot = ZadorazirOdaderBoatProjectile;

// --- Tables ---------------------------------------------------------------------------------------

TEST(ZadorazirOdaderTablesTest, AttackCycleIsThreeLungeSeriesABlowAwayAndASummon) {
    int32 kind = B::kAttack_Lunges;
    uint32 counter = 0;
    std::string seen;
    for (int32 i = 0; i < 10; ++i) {
        seen += std::to_string(kind);
        B::AdvanceAttackChoice(kind, counter);
    }
    EXPECT_EQ(seen, "0001200012");
}

TEST(ZadorazirOdaderTablesTest, WindUpRatesOfTheSecondAndThirdLunge) {
    struct Row {
        uint32 counter;
        f32 first, second, third;
    };
    // The counter has stepped once past the series when it lunges: 1, 2 and 3 are p 0, 1 and 2.
    const Row rows[] = {{1, 1.0f, 0.4f, 0.4f}, {2, 1.0f, 0.2f, 0.4f}, {3, 1.0f, 0.4f, 0.2f}, {4, 1.0f, 0.4f, 0.4f}};
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(B::WindUpRate(r.counter, 1), r.first) << r.counter;
        EXPECT_FLOAT_EQ(B::WindUpRate(r.counter, 2), r.second) << r.counter;
        EXPECT_FLOAT_EQ(B::WindUpRate(r.counter, 3), r.third) << r.counter;
    }
}

TEST(ZadorazirOdaderTablesTest, FanStrengthAndRangeByPhaseAndPull) {
    struct Row {
        bool second, pull;
        f32 strength, range;
    };
    const Row rows[] = {{false, true, 70.0f, 18.0f},
                        {false, false, 70.0f, 20.0f},
                        {true, true, 40.0f, 16.0f},
                        {true, false, 40.0f, 18.0f}};
    for (const Row& r : rows) {
        f32 strength = 0.0f, range = 0.0f;
        B::FanSettings(r.second, r.pull, &strength, &range);
        EXPECT_FLOAT_EQ(strength, r.strength);
        EXPECT_FLOAT_EQ(range, r.range);
    }
}

TEST(ZadorazirOdaderTablesTest, FanBoxStretchesOnTheSideItBlowsToward) {
    const tbVector3 c(10.0f, 5.0f, 0.0f);
    struct Row {
        int32 direction;
        tbVector3 lo, hi;
    };
    const Row rows[] = {
        {B::kFan_Up, {8.8f, 4.6f, -5.0f}, {11.2f, 29.4f, 5.0f}},
        {B::kFan_Right, {9.6f, 3.8f, -5.0f}, {34.4f, 6.2f, 5.0f}},
        {B::kFan_Down, {8.8f, -19.4f, -5.0f}, {11.2f, 5.4f, 5.0f}},
        {B::kFan_Left, {-14.4f, 3.8f, -5.0f}, {10.4f, 6.2f, 5.0f}},
    };
    for (const Row& r : rows) {
        const tbShape box = B::FanBox(c, r.direction, 24.0f);
        const tbVector3 lo = box.GetMin(), hi = box.GetMax();
        EXPECT_NEAR(lo.x, r.lo.x, 1e-4f) << r.direction;
        EXPECT_NEAR(lo.y, r.lo.y, 1e-4f) << r.direction;
        EXPECT_NEAR(lo.z, r.lo.z, 1e-4f) << r.direction;
        EXPECT_NEAR(hi.x, r.hi.x, 1e-4f) << r.direction;
        EXPECT_NEAR(hi.y, r.hi.y, 1e-4f) << r.direction;
        EXPECT_NEAR(hi.z, r.hi.z, 1e-4f) << r.direction;
    }
}

TEST(ZadorazirOdaderTablesTest, VolleyLandingAndDropTimesByPatternAndBoatKind) {
    struct Row {
        const char* what;
        Boat::VolleyInput in;
        f32 x[4];
        f32 d[4];
    };
    Boat::VolleyInput boss;
    boss.pattern = 0;
    boss.homeX = 100.0f;
    Boat::VolleyInput alt = boss;
    alt.bossAlt = true;
    Boat::VolleyInput level = boss;
    level.levelBoat = true;
    Boat::VolleyInput marked = level;
    marked.markers = true;
    marked.chaseX = 50.0f;
    marked.shotDropTime = 1.5f;
    Boat::VolleyInput bombs = boss;
    bombs.pattern = 1;
    Boat::VolleyInput bombs1 = bombs;
    bombs1.subPattern = 1;
    Boat::VolleyInput low1 = bombs1;
    low1.barrageLow = true;
    Boat::VolleyInput mirrored = bombs;
    mirrored.side = true;
    Boat::VolleyInput sky = bombs;
    sky.skyVolley = true;
    const Row rows[] = {
        {"boss cannon-balls", boss, {92.1f, 92.1f, 107.9f, 107.9f}, {1.3f, 2.3f, 1.3f, 2.3f}},
        {"alt boss", alt, {92.1f, 84.2f, 107.9f, 115.8f}, {0.925f, 0.925f, 0.775f, 0.775f}},
        {"level boat follows the hero", level, {-6.35f, -6.35f, 1.55f, 1.55f}, {0.925f, 1.675f, 0.925f, 1.675f}},
        {"marker boat", marked, {48.08f, 48.08f, 48.08f, 48.08f}, {1.3f, 1.35f, 1.4f, 1.45f}},
        {"bombs 0", bombs, {88.0f, 96.0f, 104.0f, 112.0f}, {1.3f, 1.6f, 2.0f, 2.4f}},
        {"bombs 1", bombs1, {85.0f, 93.0f, 101.0f, 109.0f}, {1.3f, 1.6f, 2.0f, 2.4f}},
        {"bombs 1 below 40 %", low1, {90.0f, 98.0f, 102.0f, 110.0f}, {1.3f, 1.6f, 2.0f, 2.4f}},
        {"bombs mirrored", mirrored, {112.0f, 104.0f, 96.0f, 88.0f}, {1.3f, 1.6f, 2.0f, 2.4f}},
        {"sky bombs", sky, {92.0f, 96.0f, 104.0f, 108.0f}, {1.3f, 1.6f, 2.0f, 2.4f}},
    };
    for (const Row& r : rows) {
        for (int32 i = 0; i < 4; ++i) {
            const Boat::ShotPlan plan = Boat::PlanShot(r.in, i);
            EXPECT_NEAR(plan.landX, r.x[i], 1e-3f) << r.what << " shot " << i;
            EXPECT_NEAR(plan.dropTime, r.d[i], 1e-3f) << r.what << " shot " << i;
            EXPECT_EQ(plan.followHero, r.in.levelBoat && !r.in.markers && r.in.pattern == 0) << r.what;
        }
    }
}

TEST(ZadorazirOdaderTablesTest, SkyColumnsSpanTheFallBoxInsideItsEdges) {
    tbShape box;
    box.SetFromCorners(tbVector3(-20.0f, -44.0f, -1.0f), tbVector3(20.0f, -20.0f, 1.0f));
    const f32 xs[6] = {-17.6f, -10.56f, -3.52f, 3.52f, 10.56f, 17.6f};
    for (int32 i = 0; i < 6; ++i) EXPECT_NEAR(B::SkyColumnX(box, i), xs[i], 1e-4f) << i;
}

TEST(ZadorazirOdaderTablesTest, ShotHitAnswersAndCutKinds) {
    struct Row {
        int32 type;
        uint32 flags;
    };
    const Row rows[] = {{26, 0x40001u}, {27, 0x40001u}, {28, 0x40001u}, {4, 0x41u},
                        {40, 0x41u},    {34, 2u},       {35, 2u},       {1, 0u}};
    for (const Row& r : rows) EXPECT_EQ(Shot::HitFlagsFor(r.type), r.flags) << r.type;
    EXPECT_EQ(Shot::CutKindFor(tbVector3(1.0f, 0.0f, 0.0f)), 0);
    EXPECT_EQ(Shot::CutKindFor(tbVector3(1.0f, 1.0f, 0.0f)), 1);
    EXPECT_EQ(Shot::CutKindFor(tbVector3(-1.0f, -1.0f, 0.0f)), 1);
    EXPECT_EQ(Shot::CutKindFor(tbVector3(1.0f, -1.0f, 0.0f)), 2);
    EXPECT_EQ(Shot::CutKindFor(tbVector3(-1.0f, 1.0f, 0.0f)), 2);
}

// --- The fight ------------------------------------------------------------------------------------

/// The fight in the kit's room.
class ZadorazirOdaderTest : public WamselKitTest {};

TEST_F(ZadorazirOdaderTest, BuildsHisBoatAndNoPlankWithoutItsMarker) {
    tbLogCapture log;
    B* boss = Boss(0);
    EXPECT_EQ(B::s_instance, boss);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetMaxHealth(), B::kHealth);
    ASSERT_NE(boss->GetBoat(), nullptr);
    EXPECT_EQ(boss->GetBoat()->GetTypeKey(), Boat::kTypeKey);
    // The kit's room has no deck markers: no plank is built, and the log says so.
    EXPECT_EQ(boss->GetFloor(0), nullptr);
    EXPECT_EQ(boss->GetFloor(1), nullptr);
    EXPECT_TRUE(log.Contains("no \"floor_left\" marker; its plank is left out"));
    Kit().Frames(1);
    EXPECT_NE(boss->GetState(), -1);
}

TEST_F(ZadorazirOdaderTest, OnlyTheBossItNamesClearsTheInstance) {
    B* first = Boss(0);
    B* second = Boss(0, -6.0f);
    EXPECT_EQ(B::s_instance, second);
    first->SetFlag(tbActor::kFlag_DestroyPending);
    Kit().Frames(2);
    EXPECT_EQ(B::s_instance, second);
}

TEST_F(ZadorazirOdaderTest, IntroRunsFromTheWaitToTheFirstHover) {
    Hero(-8.0f);
    g_saveSlot.uPlayerType = 0;
    B* boss = Kit().Spawn<B>({{"NAME", "wamsel"}}, tbVector3(6.0f, 0.0f, 0.0f));
    m_watch.emplace_back(new tbActorWatch(boss));
    EXPECT_FALSE(boss->WillSkipIntro());
    ASSERT_TRUE(RunUntilState(boss, B::kState_Hover, 12.0f)) << Trace();
    // The fight start (50) hands over to the hover in its own entry.
    EXPECT_EQ(Trace(), "17 18 19 20 1 ");
    // The fight start marks the spawn point, so the next visit skips the talk.
    const tbSpawnPoint* point = boss->GetSpawnPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_GE(point->GetKeptValue(0), 1.0f);
}

TEST_F(ZadorazirOdaderTest, HitAnswersByTypeGuardAndSide) {
    B* boss = FightingBoss();
    const tbVector3 at = boss->GetPosition();
    const bool facesLeft = boss->IsFacingLeft();
    const f32 front = facesLeft ? -3.0f : 3.0f;
    struct Row {
        const char* what;
        int32 type;
        f32 dx;
        uint32 flags;
        bool guards;
    };
    // The hover has the guard ready: the first blow from the front raises it.
    const Row rows[] = {
        {"plain blow from the front", 2, front, 2u, true},
        {"plain blow from behind", 2, -front, 0u, false},
        {"thrust from the front", 19, front, 256u, true},
        {"thrust from behind", 19, -front, 0u, false},
    };
    for (const Row& r : rows) {
        // Each row from a fresh hover, its guard ready but down.
        boss->GetStateComponent().SetState(B::kState_Hover, true);
        Kit().Frames(1);
        const uint32 got = boss->GetHitFlags(EnemyTestKit::Blow(r.type, at + tbVector3(r.dx, 0.0f, 0.0f)));
        if (r.flags) {
            EXPECT_EQ(got, r.flags) << r.what;
        } else {
            EXPECT_NE(got & 0x102u, 0x102u) << r.what;
            EXPECT_NE(got, 256u) << r.what;
            EXPECT_NE(got, 2u) << r.what;
        }
        EXPECT_EQ(boss->IsGuarding(), r.guards) << r.what;
    }
}

TEST_F(ZadorazirOdaderTest, AnUnguardedBossFacingRightDoesNotBlockAThrust) {
    B* boss = FightingBoss();
    boss->GetStateComponent().SetState(B::kState_Climb);
    Kit().Frames(1);
    boss->FaceRight();
    ASSERT_FALSE(boss->IsGuarding());
    const uint32 got = boss->GetHitFlags(EnemyTestKit::Blow(19, boss->GetPosition() + tbVector3(3.0f, 0.0f, 0.0f)));
    EXPECT_NE(got, 256u);
}

TEST_F(ZadorazirOdaderTest, AStunEndingInAHoverArmsHisBodyAgain) {
    B* boss = FightingBoss();
    boss->GetStateComponent().SetState(EnemyEntity::kState_Stunned);
    Kit().Frames(2);
    ASSERT_EQ(boss->GetState(), EnemyEntity::kState_Stunned);
    ASSERT_EQ(boss->GetCombat().GetAttackMask(), 0u);
    boss->GetStateComponent().SetState(B::kState_Hover);
    Kit().Frames(1);
    ASSERT_EQ(boss->GetState(), B::kState_Hover);
    EXPECT_EQ(boss->GetCombat().GetAttackMask(), 1u) << "a hover after a stun stays harmless";
}

TEST_F(ZadorazirOdaderTest, AttackCycleRunsLungesThenFanThenSummon) {
    B* boss = FightingBoss();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Climb, 30.0f)) << Trace();
    const std::string t = Trace();
    // Three lunge series, each a brandish and three wind-up and lunge pairs, then the fan.
    EXPECT_NE(t.find("30 31 32 31 32 31 32 33 1 "), std::string::npos) << t;
    EXPECT_NE(t.find("26 27 28 1 36"), std::string::npos) << t;
    EXPECT_EQ(boss->GetLungeCount(), 3);
    ASSERT_TRUE(RunUntilState(boss, B::kState_FanSpinUp, 20.0f)) << Trace();
    EXPECT_NE(Trace().find("36 37 38 39 38 39 38 39 38 39 26"), std::string::npos) << Trace();
    EXPECT_EQ(boss->GetSummonPasses(), 1);
}

TEST_F(ZadorazirOdaderTest, SixtyPercentHealthSummonsOnceAndTheFanAlternates) {
    B* boss = FightingBoss();
    EXPECT_TRUE(boss->IsFanPulling() || !boss->IsSecondPhase());
    boss->GetCombat().SetHealthAndMax(B::kHealth);
    boss->GetCombat().SetHealth(B::kHealth * 0.6f);
    Kit().Frames(1);
    EXPECT_EQ(boss->GetState(), B::kState_Climb);
    EXPECT_TRUE(boss->IsSecondPhase());
    m_trace.clear();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Fan, 20.0f)) << Trace();
    // The summon's last pass hands over to the fan; the first second-phase fan pushes.
    EXPECT_FALSE(boss->IsFanPulling());
    EXPECT_TRUE(boss->GetFan().IsActive());
    ASSERT_NE(boss->GetFanParticles(), nullptr);
    EXPECT_TRUE(boss->GetFanParticles()->IsEmitting());
    EXPECT_FLOAT_EQ(boss->GetFan().m_strength, 40.0f);
    EXPECT_FLOAT_EQ(boss->GetFan().m_maxSpeed, 18.0f);
    EXPECT_GT(boss->GetFan().m_direction.x * (boss->IsFacingRight() ? 1.0f : -1.0f), 0.0f);
    // No second switch: back in the hover it chooses from the cycle again.
    ASSERT_TRUE(RunUntilState(boss, B::kState_Hover, 6.0f));
    EXPECT_FALSE(boss->GetFanParticles()->IsEmitting());
    Kit().Frames(1);
    EXPECT_NE(boss->GetState(), B::kState_Climb);
}

TEST_F(ZadorazirOdaderTest, BelowTheDeckGoesStraightToASummon) {
    B* boss = FightingBoss();
    // Through a plank that gave way: well under the deck.
    const tbVector3 low = boss->GetHome() + tbVector3(0.0f, -10.0f, 0.0f);
    boss->SetPosition(low);
    if (boss->GetPhysicsCharacter()) boss->GetPhysicsCharacter()->SetPosition(low);
    Kit().Frames(2);
    EXPECT_EQ(boss->GetState(), B::kState_Climb);
}

TEST_F(ZadorazirOdaderTest, DefeatFliesOffThenRestartsTheLevel) {
    B* boss = FightingBoss();
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() + tbVector3(-2.0f, 0, 0), 1.0f, 100.0f), 0);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Death, 1.0f)) << Trace();
    EXPECT_TRUE(boss->IsDead());
    EXPECT_TRUE(Kit().Env().IsDeathHandlingSuppressed()) << "beaten, a hero's death ends nothing";
    EXPECT_EQ(boss->GetHitFlags(EnemyTestKit::Blow(1, boss->GetPosition())), 0u);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Leave, 30.0f)) << Trace();
    EXPECT_NE(Trace().find("4 51 52"), std::string::npos) << Trace();
}

TEST_F(ZadorazirOdaderTest, AtTheTableABeatenBossFlungFromHisChainLandsAndStaysToTalk) {
    B* boss = FightingBoss();
    // The boss-rush table's long death.
    boss->AddEnemyFlags(EnemyEntity::kEnemyFlag_LongDeath);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() + tbVector3(-2.0f, 0, 0), 1.0f, 100.0f), 0);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Death, 1.0f)) << Trace();
    // His defeat clears his collision; the table lets him fall from its chain.
    m_trace.clear();
    boss->GetStateComponent().SetState(8);
    ASSERT_TRUE(RunUntilState(boss, B::kState_SeatNPC, 10.0f)) << Trace();
    EXPECT_EQ(Trace(), "53 54 9 ") << Trace();
}

// --- Boat and planks ------------------------------------------------------------------------------

TEST_F(ZadorazirOdaderTest, BoatFiresAVolleyOnCommandAndStopsAfterFiveBombVolleys) {
    Kit();
    auto* boat = new Boat(Kit().ScreenEnv(), nullptr, tbVector3(0.0f, 8.0f, 11.0f), false);
    Kit().AddToScreen(boat);
    m_watch.emplace_back(new tbActorWatch(boat));
    boat->Summon(false);
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(5.0f), [&] { Kit().Frames(1); }, [&] { return boat->GetState() == Boat::kState_Hover; }));
    EXPECT_TRUE(boat->IsActive());
    boat->SetFollowPattern();
    boat->CommandFire(true, 0.0f);
    int32 volleys = 0, last = boat->GetState();
    uint32 mostShots = 0;
    for (int32 i = 0; i < FrameRun::FramesIn(20.0f); ++i) {
        Kit().Frames(1);
        if (boat->GetState() == Boat::kState_Volley && last != Boat::kState_Volley) ++volleys;
        last = boat->GetState();
        mostShots = std::max(mostShots, Kit().ScreenEnv()->CountActorsByType(Shot::kTypeKey));
    }
    // Five volleys of four bombs, then the boat holds fire.
    EXPECT_EQ(volleys, 5);
    EXPECT_GE(mostShots, 4u);
    EXPECT_EQ(boat->GetVolleys(), 6);
    EXPECT_EQ(boat->GetState(), Boat::kState_Hover);
}

TEST_F(ZadorazirOdaderTest, LevelBoatTakesOneToFourShotsAndSkipsBadMarkers) {
    tbLogCapture log;
    struct Row {
        const char* value;
        int32 shots;
        bool told;
    };
    const Row rows[] = {{"4", 4, false}, {"2", 2, false}, {"7", 4, true}, {"0", 1, true}};
    for (const Row& r : rows) {
        log.Clear();
        Boat* boat = Kit().Spawn<Boat>({{"SHOT_COUNT", r.value}, {"MARKER_1", "no_such_marker"}},
                                       tbVector3(0.0f, 8.0f, 0.0f), true);
        Kit().Frames(1);
        EXPECT_EQ(boat->GetShotCount(), r.shots) << r.value;
        EXPECT_EQ(log.Contains("SHOT_COUNT"), r.told) << r.value;
        EXPECT_TRUE(log.Contains("\"no_such_marker\" is not in the level")) << r.value;
        EXPECT_EQ(boat->GetMarkerCount(), 0);
        EXPECT_EQ(boat->GetState(), Boat::kState_Patrol);
    }
}

TEST_F(ZadorazirOdaderTest, ALevelBoatPatrolsToTheHerosMarkerAndDropsCannonballsThere) {
    Hero(-8.0f);
    // Two fire areas: the hero's, whose boat shifts 2 tiles right of its centre, and one far off.
    tbLevelWriter level;
    auto marker = [&](const char* name, f32 x, const char* offsetTiles) {
        tbLevelWriter::SpawnPoint m;
        m.name = name;
        m.x = x * 10.0f;
        m.y = -10.0f * 10.0f;
        m.properties.push_back({"OFFSET_X", offsetTiles});
        level.AddMarker(m);
    };
    marker("fire_far", 60.0f, "0");
    marker("fire_hero", -8.0f, "2");
    std::string error;
    ASSERT_TRUE(level.WriteFile("galleon.lvb", &error)) << error;
    Kit().Env().LoadLevel("galleon.lvb");
    Boat* boat =
        Kit().Spawn<Boat>({{"MARKER_1", "fire_far"}, {"MARKER_2", "fire_hero"}}, tbVector3(10.0f, 8.0f, 0.0f), true);
    m_watch.emplace_back(new tbActorWatch(boat));
    ASSERT_EQ(boat->GetMarkerCount(), 2);
    Kit().Frames(1);
    ASSERT_EQ(boat->GetState(), Boat::kState_Patrol);
    // It waits out its patrol time, closes in over the hero's area and fires there.
    const f32 aimX = -8.0f + 2.0f * 1.6f;
    std::vector<int32> states;
    // The level boat's shots hand over to the level's cannon-balls, which appear at its aim.
    std::set<const tbActor*> balls;
    std::vector<f32> ballX;
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(12.0f),
        [&] {
            Kit().Frames(1);
            if (states.empty() || states.back() != boat->GetState()) states.push_back(boat->GetState());
            tbActor* found[16] = {};
            const uint32 n = Kit().ScreenEnv()->FindActorsByType(16, found, Cannonball::kTypeBig);
            for (uint32 i = 0; i < n; ++i) {
                if (balls.insert(found[i]).second) ballX.push_back(found[i]->GetPosition().x);
            }
        },
        [&] { return balls.size() >= 4u; }))
        << StateTrace::Text(states);
    EXPECT_NEAR(boat->GetChasePoint().x, aimX, 0.01f);
    EXPECT_NEAR(boat->GetPosition().x, aimX, 1.7f);
    EXPECT_NE(StateTrace::Text(states).find("5 6 7"), std::string::npos) << StateTrace::Text(states);
    for (f32 x : ballX) EXPECT_NEAR(x, aimX - 1.92f, 0.1f);
    // and fall straight down from there.
    Kit().Frames(10);
    tbActor* falling[16] = {};
    const uint32 n = Kit().ScreenEnv()->FindActorsByType(16, falling, Cannonball::kTypeBig);
    EXPECT_GT(n, 0u);
    for (uint32 i = 0; i < n; ++i) EXPECT_NEAR(falling[i]->GetPosition().x, aimX - 1.92f, 0.1f) << i;
    EXPECT_EQ(Kit().ScreenEnv()->CountActorsByType(Shot::kTypeKey), 0u);
    // Its volley done, it patrols again.
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(3.0f), [&] { Kit().Frames(1); }, [&] { return boat->GetState() == Boat::kState_Patrol; }));
}

TEST_F(ZadorazirOdaderTest, OnlyTheBoatsShotsBreakAPlankAndItStaysBroken) {
    auto* floor = new ZadorazirOdaderFloor(Kit().ScreenEnv(), tbVector3(0.0f, 2.0f, 0.09f));
    Kit().AddToScreen(floor);
    m_watch.emplace_back(new tbActorWatch(floor));
    Kit().Frames(1);
    for (int32 type : {1, 2, 4, 19}) {
        EXPECT_EQ(floor->GetHitFlags(EnemyTestKit::Blow(type, tbVector3())), 0u) << type;
    }
    const AttackData shot = EnemyTestKit::Blow(2, tbVector3(), 1.0f, 2.0f, Shot::kShotHitFlag);
    EXPECT_EQ(floor->GetHitFlags(shot), 1u);
    floor->OnDamaged(shot);
    Kit().Frames(2);
    EXPECT_EQ(floor->GetState(), ZadorazirOdaderFloor::kState_Broken);
    EXPECT_FALSE(floor->IsSolid());
    Kit().Frames(120);
    EXPECT_EQ(floor->GetState(), ZadorazirOdaderFloor::kState_Broken);
}

TEST_F(ZadorazirOdaderTest, BigBallFallsOutOfViewAndASlashCutsIt) {
    Kit();
    Shot::Params p;
    p.start = tbVector3(0.0f, 6.0f, 0.0f);
    p.kind = Shot::kKind_Cannonball;
    p.riseVelocity = tbVector3(0.0f, 20.0f, 0.0f);
    p.fallVelocity = tbVector3(0.0f, -40.0f, 0.0f);
    p.landing = tbVector3(3.0f, 10.0f, 0.0f);
    p.dropTime = 0.5f;
    Shot* falling = Kit().Shoot<Shot>(p);
    tbActorWatch fallingWatch(falling);
    Shot* cut = Kit().Shoot<Shot>(p);
    tbActorWatch cutWatch(cut);
    Kit().RunFor(0.6f);
    ASSERT_FALSE(cutWatch.IsLeaving());
    EXPECT_EQ(cut->GetState(), Shot::kState_Fall);
    AttackData slash = EnemyTestKit::Blow(27, cut->GetPosition());
    slash.SetKnockbackDir(tbVector3(1.0f, -1.0f, 0.0f));
    EXPECT_EQ(cut->GetHitFlags(slash), 0x40001u);
    Kit().Frames(1);
    EXPECT_EQ(cut->GetState(), Shot::kState_Cut);
    EXPECT_EQ(cut->GetCutKind(), 2);
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(3.0f), [&] { Kit().Frames(1); },
        [&] { return fallingWatch.IsLeaving() && cutWatch.IsLeaving(); }));
}

TEST_F(ZadorazirOdaderTest, TheFanBlowsAFallingShotAside) {
    Kit();
    Shot::Params p;
    p.start = tbVector3(0.0f, 6.0f, 0.0f);
    p.kind = Shot::kKind_Cannonball;
    p.fallVelocity = tbVector3(0.0f, -10.0f, 0.0f);
    p.landing = tbVector3(-6.0f, 11.0f, 0.0f);
    p.dropTime = 0.0f;
    Shot* blown = Kit().Shoot<Shot>(p);
    tbActorWatch blownWatch(blown);
    p.landing.x = 6.0f;
    Shot* still = Kit().Shoot<Shot>(p);
    tbActorWatch stillWatch(still);
    // A fan blowing right over the left half of the room.
    WindSource fan;
    fan.m_direction = tbVector3(1.0f, 0.0f, 0.0f);
    fan.m_strength = 70.0f;
    fan.m_maxSpeed = 20.0f;
    tbShape area;
    area.SetFromCorners(tbVector3(-20.0f, -20.0f, -5.0f), tbVector3(0.0f, 20.0f, 5.0f));
    fan.SetArea(area);
    tbActor holder(Kit().ScreenEnv(), nullptr);
    holder.AddComponent(&fan, false);
    fan.SetActive(true);
    Kit().Frames(2);
    ASSERT_EQ(blown->GetState(), Shot::kState_Fall);
    const f32 blownX = blown->GetPosition().x, stillX = still->GetPosition().x;
    for (int32 i = 0; i < 20; ++i) {
        fan.Update(EnemyTestKit::kFrame);
        Kit().Frames(1);
    }
    fan.SetActive(false);
    holder.RemoveComponent(&fan);
    ASSERT_FALSE(blownWatch.IsLeaving());
    EXPECT_GT(blown->GetPosition().x, blownX + 0.5f);
    EXPECT_FLOAT_EQ(still->GetPosition().x, stillX);
}

TEST_F(ZadorazirOdaderTest, AFallingBigBallBreaksThePlankUnderIt) {
    Kit();
    auto* floor = new ZadorazirOdaderFloor(Kit().ScreenEnv(), tbVector3(0.0f, 2.0f, 0.09f));
    Kit().AddToScreen(floor);
    m_watch.emplace_back(new tbActorWatch(floor));
    Shot::Params p;
    p.start = tbVector3(0.0f, 6.0f, 0.0f);
    p.kind = Shot::kKind_Cannonball;
    p.riseVelocity = tbVector3(0.0f, 20.0f, 0.0f);
    p.fallVelocity = tbVector3(0.0f, -40.0f, 0.0f);
    // Over the plank's end: the ball's edge meets it.
    p.landing = tbVector3(2.3f, 10.0f, 0.0f);
    p.dropTime = 0.2f;
    Kit().Shoot<Shot>(p);
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(2.0f), [&] { Kit().Frames(1); }, [&] { return !floor->IsSolid(); }));
}

TEST_F(ZadorazirOdaderTest, CloudsKeepStillAndUnculledUntilTheSceneryScrolls) {
    Kit();
    B* boss = Boss(0);
    ASSERT_FALSE(boss->IsSkyScrolling());
    std::vector<ZadorazirOdaderCloud*> clouds;
    for (int32 i = 0; i < 12; ++i) {
        auto* cloud = new ZadorazirOdaderCloud(Kit().ScreenEnv(), tbVector3(f32(i), 30.0f, 0.0f));
        Kit().AddToScreen(cloud);
        clouds.push_back(cloud);
        EXPECT_GE(cloud->GetSpeedFactor(), 0.75f);
        EXPECT_LE(cloud->GetSpeedFactor(), 1.2f);
        EXPECT_EQ(cloud->IsInFront(), cloud->GetSpeedFactor() > 1.0f);
    }
    Kit().Frames(30);
    for (ZadorazirOdaderCloud* cloud : clouds) {
        EXPECT_FLOAT_EQ(cloud->GetPosition().y, 30.0f);
        EXPECT_EQ(cloud->GetCullMode(), tbActor::kCull_Never);
    }
}

TEST_F(ZadorazirOdaderTest, ReaperCampaignCallsTheAirshipFourSecondsIn) {
    B* boss = FightingBoss(2);
    ASSERT_TRUE(boss->IsAltCampaign());
    auto* boat = static_cast<Boat*>(boss->GetBoat());
    ASSERT_NE(boat, nullptr);
    EXPECT_FALSE(boat->IsFireOn());
    Kit().RunFor(4.1f);
    EXPECT_TRUE(boat->IsFireOn());
    EXPECT_FALSE(boss->IsSkyPhase());
}

/// A hero whose drop attack the test switches on.
class ZadorazirDroppingHero : public TestHero {
public:
    using TestHero::TestHero;
    bool IsDownThrusting() const override { return dropping; }
    bool dropping = true;
};

TEST_F(ZadorazirOdaderTest, ADropAttackOnTheBossStartsTheUpdraftAndTheStab) {
    Kit();
    auto* hero = new ZadorazirDroppingHero(Kit().ScreenEnv(), nullptr, tbVector3(-8.0f, 0.0f, 0.0f), 0);
    hero->dropping = false;
    Kit().AddToScreen(hero);
    m_hero = hero;
    B* boss = FightingBoss();
    hero->dropping = true;
    hero->SetPosition(boss->GetPosition() + tbVector3(1.0f, 3.0f, 0.0f));
    ASSERT_TRUE(RunUntilState(boss, B::kState_SpinUp, 1.0f)) << Trace();
    EXPECT_EQ(boss->GetLiftedCount(), 1);
    ASSERT_NE(boss->GetUpdraftParticles(), nullptr);
    EXPECT_TRUE(boss->GetUpdraftParticles()->IsEmitting());
    EXPECT_GT(boss->GetStabCooldown(), 10.0f);
    hero->dropping = false;
    ASSERT_TRUE(RunUntilState(boss, B::kState_Hover, 20.0f)) << Trace();
    const std::string t = Trace();
    EXPECT_NE(t.find("21 22 23 24 25 1"), std::string::npos) << t;
    // Within the cooldown a second drop does not lift anyone.
    hero->dropping = true;
    hero->SetPosition(boss->GetPosition() + tbVector3(0.5f, 3.0f, 0.0f));
    m_trace.clear();
    Kit().Frames(30);
    EXPECT_EQ(Seen().count(B::kState_SpinUp), 0u) << Trace();
}

}  // namespace ZadorazirOdaderBossTests
