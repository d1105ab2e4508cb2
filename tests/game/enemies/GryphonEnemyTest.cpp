// The gryphon: two volleys of fireballs inside their windows, the swipe for a hero 1 to
// 7.2 in front (never twice running), the hits from above and behind only, the credits
// gryphon's endless idle and the flap that takes the swipe's place in the other campaigns;
// and its fireball's eight paths.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "enemies/GryphonEnemy.h"
#include "enemies/GryphonProjectile.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"
#include "tbTestFrame.h"

namespace GryphonEnemyTests {

namespace {

class GryphonEnemyTest : public ::testing::Test {
protected:
    void SetUp() override { g_saveSlot.Reset(false); }
    void TearDown() override { g_saveSlot.Reset(false); }

    GryphonEnemy* Spawn(const EnemyTestKit::Properties& keys = {}, f32 facing = 1.0f) {
        return m_kit.Spawn<GryphonEnemy>(keys, tbVector3(0.0f, 0.8f, 0.0f), tbVector3(facing, 1.0f, 1.0f));
    }
    /// Runs until the gryphon enters `state` (false when it does not within `seconds`).
    bool RunUntilState(GryphonEnemy* g, int32 state, f32 seconds) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds), [&] { m_kit.Frames(1); }, [&] { return g->GetState() == state; });
    }
    EnemyTestKit m_kit;
};

TEST_F(GryphonEnemyTest, ABreathIsTwoVolleysInsideTheirWindows) {
    GryphonEnemy* gryphon = Spawn();
    tbActorWatch watch(gryphon);
    ASSERT_TRUE(RunUntilState(gryphon, GryphonEnemy::kGryphonState_Fire, 3.0f)) << "no hero: it breathes fire";
    std::vector<f32> times;
    int32 count = 0;
    while (gryphon->GetState() == GryphonEnemy::kGryphonState_Fire) {
        m_kit.Frames(1);
        if (gryphon->GetFireballCount() != count) {
            count = gryphon->GetFireballCount();
            times.push_back(gryphon->GetStateComponent().GetTimeInState());
        }
    }
    // Six in the first window, every fifteenth of a second; the second volley starts on the
    // timer the first left, so its window holds five.
    ASSERT_EQ(count, 11);
    ASSERT_EQ(times.size(), 11u);
    for (size_t i = 0; i < times.size(); ++i) {
        const auto& w = GryphonEnemy::kFireWindows[i < 6 ? 0 : 1];
        EXPECT_GT(times[i], w.from) << i;
        EXPECT_LT(times[i], w.to) << i;
        if (i > 0 && i != 6) {
            EXPECT_NEAR(times[i] - times[i - 1], 1.0f / 15.0f, 1e-3f) << i;
        }
    }
    EXPECT_NEAR(times[0], 55.0f / 60.0f, 1e-3f);
    EXPECT_EQ(gryphon->GetState(), GryphonEnemy::kGryphonState_Idle);
    EXPECT_EQ(gryphon->GetLastAttack(), GryphonEnemy::kGryphonState_Fire);
}

TEST(GryphonSceneTest, SwipesAtAHeroOneToSevenPointTwoInFrontButNeverTwice) {
    const struct {
        f32 heroX;
        bool swipe;
    } cases[] = {{1.0f, true}, {7.0f, true}, {7.2f, false}, {0.5f, false}, {-3.0f, false}};
    for (const auto& c : cases) {
        EnemyTestKit kit;
        kit.AddHero(tbVector3(c.heroX, 0.0f, 0.0f));
        GryphonEnemy* gryphon = kit.Spawn<GryphonEnemy>({}, tbVector3(0.0f, 0.8f, 0.0f), tbVector3(1, 1, 1));
        tbActorWatch watch(gryphon);
        int32 chosen = -1;
        for (int32 i = 0; i < 120 && chosen < 0; ++i) {
            kit.Frames(1);
            const int32 s = gryphon->GetState();
            if (s == GryphonEnemy::kGryphonState_Fire || s == GryphonEnemy::kGryphonState_Swipe) chosen = s;
        }
        EXPECT_EQ(chosen == GryphonEnemy::kGryphonState_Swipe, c.swipe) << c.heroX;
        if (!c.swipe) continue;
        int32 next = -1;
        bool idled = false;
        for (int32 i = 0; i < 240 && next < 0; ++i) {
            kit.Frames(1);
            const int32 s = gryphon->GetState();
            idled = idled || s == GryphonEnemy::kGryphonState_Idle;
            if (idled && (s == GryphonEnemy::kGryphonState_Fire || s == GryphonEnemy::kGryphonState_Swipe)) next = s;
        }
        EXPECT_EQ(next, GryphonEnemy::kGryphonState_Fire) << "a swipe never follows a swipe";
    }
}

TEST(GryphonSceneTest, OnlyBlowsFromAboveBehindItOrSpecialHitsHurt) {
    const tbVector3 p(0.0f, 0.8f, 0.0f);
    const struct {
        f32 facing;
        int32 type;
        tbVector3 origin;
        uint64 flags;
        bool hurts;
        uint32 answer;  ///< checked when not 0
    } cases[] = {
        {1.0f, 4, {-1.0f, 4.0f, 0.0f}, 0, false, 6},        {1.0f, 40, {-1.0f, 4.0f, 0.0f}, 0, false, 6},
        {1.0f, 1, {-1.0f, 2.8f, 0.0f}, 0, true, 0},          // above and behind a gryphon facing right
        {1.0f, 1, {1.0f, 4.0f, 0.0f}, 0, false, 0x80000A},   // above, in front
        {-1.0f, 1, {1.0f, 4.0f, 0.0f}, 0, true, 0},          // behind one facing left
        {1.0f, 1, {-1.0f, 2.5f, 0.0f}, 0, false, 0x80000A},  // not 2.0 above
        {1.0f, 1, {3.0f, 0.8f, 0.0f}, 0x400, true, 0},       // a special hit from anywhere
    };
    for (const auto& c : cases) {
        EnemyTestKit kit;
        GryphonEnemy* gryphon = kit.Spawn<GryphonEnemy>({}, p, tbVector3(c.facing, 1, 1));
        kit.Frames(1);
        const uint32 flags = gryphon->GetHitFlags(EnemyTestKit::Blow(c.type, p + c.origin, 1.0f, 1.0f, c.flags));
        EXPECT_EQ((flags & 1u) != 0, c.hurts) << c.type << " from " << c.origin.x << "," << c.origin.y;
        if (c.answer) {
            EXPECT_EQ(flags, c.answer) << c.type << " from " << c.origin.x << "," << c.origin.y;
        }
    }
}

TEST_F(GryphonEnemyTest, TheCreditsGryphonIdlesForEver) {
    GryphonEnemy* gryphon = Spawn({{"credits", "1"}});
    EXPECT_TRUE(gryphon->IsCredits());
    m_kit.RunFor(5.0f);
    EXPECT_EQ(gryphon->GetState(), GryphonEnemy::kGryphonState_Start);
}

TEST_F(GryphonEnemyTest, InTheOtherCampaignsItFlapsAWindAfterEachBreath) {
    g_saveSlot.uPlayerType = kPlayerType_Devedid;
    m_kit.AddHero(tbVector3(3.0f, 0.0f, 0.0f));
    GryphonEnemy* gryphon = Spawn({{"WIND_DISTANCE", "5"}}, -1.0f);
    tbActorWatch watch(gryphon);
    EXPECT_TRUE(gryphon->IsAltCampaign());
    EXPECT_FLOAT_EQ(gryphon->GetWindDistance(), 8.0f);
    EXPECT_FLOAT_EQ(gryphon->GetWind().m_strength, 100.0f);
    ASSERT_TRUE(RunUntilState(gryphon, GryphonEnemy::kGryphonState_Fire, 3.0f))
        << "no swipe, even for a hero close in front";
    ASSERT_TRUE(RunUntilState(gryphon, GryphonEnemy::kGryphonState_Flap, 6.0f));
    m_kit.Frames(1);
    EXPECT_TRUE(gryphon->GetWind().IsActive());
    // Facing left, the box lies ahead of it: from 8 to its left to 4 behind.
    const tbShape area = gryphon->GetWind().GetArea();
    EXPECT_NEAR(area.GetMin().x, gryphon->GetPosition().x - 8.0f + 4.0f, 1e-4f);
    EXPECT_NEAR(area.GetMax().x, gryphon->GetPosition().x + 4.0f, 1e-4f);
    EXPECT_EQ(gryphon->GetWind().m_direction.x, -1.0f) << "it blows along its final facing";
    ASSERT_TRUE(RunUntilState(gryphon, GryphonEnemy::kGryphonState_Idle, 4.0f));
    EXPECT_FALSE(gryphon->GetWind().IsActive()) << "leaving the flap stops the wind";
}

TEST(GryphonProjectileTest, EachModeFollowsItsPath) {
    EnemyTestKit kit(false);
    const int32 frames = 12;
    const f32 t = frames * kFrame;
    const tbVector3 s(0.0f, 4.0f, 0.0f);
    const struct {
        int32 mode;
        f32 facing;
        f32 x, y;
    } cases[] = {
        {0, 1.0f, 25.0f * t, s.y + 4.0f * std::sin(10.0f * t)},
        {1, 1.0f, 25.0f * t, s.y - 4.0f * std::sin(10.0f * t)},
        {1, -1.0f, -25.0f * t, s.y - 4.0f * std::sin(10.0f * t)},
        {2, 1.0f, 15.0f * t, s.y + 7.0f * std::sin(5.0f * t)},
        {3, -1.0f, -15.0f * t, s.y - 7.0f * std::sin(5.0f * t)},
        {5, 1.0f, 15.0f * t, s.y - 5.0f * std::sin(5.0f * t) - 1.6f * std::fmin(6.0f * t, 1.0f)},
        {6, 1.0f, 12.0f * std::sin(4.0f * t), s.y - 12.0f * t},
        {7, 1.0f, -12.0f * std::sin(4.0f * t), s.y - 12.0f * t},
        {9, 1.0f, 0.0f, s.y},
    };
    for (const auto& c : cases) {
        auto* ball = new GryphonProjectile(kit.ScreenEnv(), s, tbVector3(c.facing, 0.0f, 0.0f), c.mode);
        ball->SetCullMode(0);
        kit.AddToScreen(ball);
        kit.Frames(frames);
        EXPECT_NEAR(ball->GetPosition().x, c.x, 1e-3f) << "mode " << c.mode;
        EXPECT_NEAR(ball->GetPosition().y, c.y, 1e-3f) << "mode " << c.mode;
        EXPECT_EQ(ball->GetHitFlags(EnemyTestKit::Blow(5, s)), 0u);
        ball->SetFlag(tbActor::kFlag_DestroyPending);
        kit.Frames(1);
    }
}

TEST(GryphonProjectileTest, AWaveBallTakesItsOwnParameters) {
    EnemyTestKit kit(false);
    auto* ball = new GryphonProjectile(kit.ScreenEnv(), tbVector3(), tbVector3(-1.0f, 0.0f, 0.0f), 5);
    ball->SetWaveParams(2.0f, 3.0f, 10.0f);
    ball->SetCullMode(0);
    kit.AddToScreen(ball);
    kit.Frames(30);
    const f32 t = 30 * kFrame;
    EXPECT_NEAR(ball->GetPosition().x, -10.0f * t, 1e-3f);
    EXPECT_NEAR(ball->GetPosition().y, -2.0f * std::sin(3.0f * t) - 1.6f, 1e-3f);
}

TEST(GryphonProjectileTest, ALobbedBallDriftsStopsLandsSinksAndGoes) {
    EnemyTestKit kit;
    auto* ball = new GryphonProjectile(kit.ScreenEnv(), tbVector3(0.0f, 8.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f), 4);
    kit.AddToScreen(ball);
    tbActorWatch watch(ball);
    ASSERT_NE(ball->GetBody(), nullptr);
    EXPECT_EQ(ball->GetBody()->GetVelocity().x, 30.0f);
    EXPECT_EQ(ball->GetBody()->m_acceleration.x, -30.0f);
    bool landed = false;
    f32 furthest = 0.0f;
    for (int32 i = 0; i < 240 && !watch.IsLeaving(); ++i) {
        kit.Frames(1);
        if (watch.IsLeaving()) break;
        EXPECT_GE(ball->GetBody()->GetVelocity().x, -1e-4f) << "the drift never turns back";
        furthest = std::fmax(furthest, ball->GetPosition().x);
        landed = landed || ball->GetLandTime() > 0.0f;
    }
    EXPECT_TRUE(landed);
    EXPECT_TRUE(watch.IsLeaving()) << "it goes 0.1 s after landing";
    EXPECT_LE(furthest, 15.0f + 0.5f) << "30 per second, slowing at 30: at most 15 forward";
}

TEST(GryphonProjectileTest, ABallBurstsOnlyOnWhatBreaksIt) {
    EnemyTestKit kit(false);
    auto* ball = new GryphonProjectile(kit.ScreenEnv(), tbVector3(), tbVector3(1.0f, 0.0f, 0.0f), 0);
    kit.AddToScreen(ball);
    ball->OnAttackLanded(nullptr, 0x1);
    EXPECT_FALSE(ball->IsDestroyPending()) << "striking a hero it flies on";
    ball->OnAttackLanded(nullptr, 0x4000);
    EXPECT_TRUE(ball->IsDestroyPending());
}

}  // namespace

}  // namespace GryphonEnemyTests
