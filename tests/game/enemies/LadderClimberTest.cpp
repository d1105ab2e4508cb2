// The ladder climber: its patrol heights at each quarter (sine and triangle), the series thrown
// at the top, the throws by the screen's clock, the whole-second pause, the hidden chase, the
// default patrol without a spawn point, and the hammer that falls away below the view.
#include <gtest/gtest.h>

#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "enemies/LadderClimber.h"
#include "enemies/LadderClimberProj.h"
#include "framework/gkEnv.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"
#include "world/tbEnv.h"

namespace LadderClimberTests {

namespace {

const tbVector3 kFacingRight(1.0f, 1.0f, 0.0f);

class LadderClimberTest : public ::testing::Test {
protected:
    LadderClimber* Climber(const EnemyTestKit::Properties& keys, const tbVector3& at,
                           const tbVector3& scale = kFacingRight) {
        return m_kit.Spawn<LadderClimber>(keys, at, scale);
    }
    /// Runs `seconds` and counts the hammers thrown to each side.
    void RunCountingThrows(LadderClimber* climber, f32 seconds, int32* left, int32* right) {
        for (int32 i = 0; i < int32(seconds * 60.0f + 0.5f); ++i) {
            const int32 before = climber->GetHammersThrown();
            m_kit.Frames(1);
            if (climber->GetHammersThrown() > before) (climber->IsThrowingLeft() ? *left : *right) += 1;
        }
    }
    EnemyTestKit m_kit{false};
};

TEST_F(LadderClimberTest, PatrolHeightsAtEachQuarter) {
    LadderClimber* sine = Climber({{"PATROL_Y", "4"}}, tbVector3(-5.0f, 0.0f, 0.0f));
    LadderClimber* triangle = Climber({{"PATROL_NOEASE", ""}, {"PATROL_TIME", "2"}}, tbVector3(5.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(sine->GetPatrolHeight(), 6.4f);
    const struct {
        f32 t, sineY, triangleY;
    } cases[] = {{0.0f, 0.0f, 0.0f}, {0.5f, 3.2f, 3.2f},     {1.0f, 0.0f, 0.0f}, {1.5f, -3.2f, -3.2f},
                 {2.0f, 0.0f, 0.0f}, {0.25f, 2.2627f, 1.6f}, {3.0f, 0.0f, 0.0f}, {1.25f, -2.2627f, -1.6f}};
    for (const auto& c : cases) {
        // The sine runs over 4 s, the triangle over 2 s.
        EXPECT_NEAR(sine->PatrolY(c.t * 2.0f), c.sineY, 1e-3f) << c.t;
        EXPECT_NEAR(triangle->PatrolY(c.t), c.triangleY, 1e-3f) << c.t;
    }
    m_kit.Frames(1);
    ASSERT_EQ(sine->GetState(), LadderClimber::kClimberState_Patrol);
    m_kit.RunFor(1.0f);
    EXPECT_NEAR(sine->GetPosition().y, 3.2f, 0.02f) << "the top a quarter in";
    EXPECT_NEAR(triangle->GetPosition().y, 0.0f, 0.25f) << "the triangle back at its centre half way";
    EXPECT_NEAR(sine->GetPosition().x, -5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(triangle->GetAnim()->GetSpeed(), 0.7f) << "moving, it climbs at full pace";
}

TEST_F(LadderClimberTest, ThrowsASeriesAtTheTopAndResumesWhereItStopped) {
    LadderClimber* climber = Climber({{"PATROL_NOEASE", ""}, {"THROW_TOP", "2"}}, tbVector3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(climber->GetThrowPause(), 0.05f);
    m_kit.RunFor(0.9f);
    EXPECT_EQ(climber->GetHammersThrown(), 0);
    m_kit.RunFor(0.2f);
    EXPECT_EQ(climber->GetState(), LadderClimber::kClimberState_Throw);
    const f32 top = climber->GetPosition().y;
    EXPECT_NEAR(top, 3.2f, 0.1f);
    int32 left = 0, right = 0;
    if (climber->GetHammersThrown() == 1) (climber->IsThrowingLeft() ? left : right) += 1;
    int32 frames = 0;
    while (climber->GetState() != LadderClimber::kClimberState_Patrol && frames++ < 60) {
        RunCountingThrows(climber, 1.0f / 60.0f, &left, &right);
    }
    EXPECT_EQ(climber->GetHammersThrown(), 2);
    EXPECT_EQ(left, 1) << "alternating sides";
    EXPECT_EQ(right, 1);
    EXPECT_NEAR(frames / 60.0f, 2.0f * LadderClimber::kThrowHold + 0.05f, 0.07f) << "two holds and a pause";
    ASSERT_EQ(climber->GetState(), LadderClimber::kClimberState_Patrol);
    m_kit.Frames(1);
    EXPECT_LT(climber->GetPosition().y, top) << "it climbs on down from where it stopped";
    EXPECT_GT(climber->GetPosition().y, top - 0.1f);
}

TEST_F(LadderClimberTest, TimedThrowsGoLeftAtHalfThePeriodAndRightAtItsEnd) {
    LadderClimber* climber = Climber({{"THROW_TIME", "3"}}, tbVector3(0.0f, 0.0f, 0.0f));
    LadderClimber* twin = Climber({{"THROW_TIME", "3"}, {"PATROL_TIME", "5"}}, tbVector3(6.0f, 0.0f, 0.0f));
    const gkEnv& env = m_kit.Env();
    const f32 start = env.GetTime();
    struct Throw {
        f32 at;
        bool left;
    };
    std::vector<Throw> throws;
    for (int32 i = 0; i < 7 * 60; ++i) {
        const int32 before = climber->GetHammersThrown();
        m_kit.Frames(1);
        if (climber->GetHammersThrown() > before) throws.push_back({env.GetTime(), climber->IsThrowingLeft()});
    }
    ASSERT_GE(throws.size(), 4u);
    const f32 expected[] = {1.5f, 3.0f, 4.5f, 6.0f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(throws[i].at, expected[i], 0.05f) << i << " from " << start;
        EXPECT_EQ(throws[i].left, i % 2 == 0) << i;
    }
    EXPECT_EQ(twin->GetHammersThrown(), climber->GetHammersThrown()) << "by the screen's clock, in step";
}

TEST_F(LadderClimberTest, KeysReadAsTheyAreWritten) {
    const struct {
        EnemyTestKit::Properties keys;
        f32 pause;
        bool patrols;
    } cases[] = {
        {{{"THROW_PAUSE", "0.5"}}, 0.0f, true},
        {{{"THROW_PAUSE", "2"}}, 2.0f, true},
        {{{"PATROL_Y", "0"}}, 0.05f, false},
        {{{"PATROL_Y", "abc"}}, 0.05f, false},
    };
    f32 x = -12.0f;
    for (const auto& c : cases) {
        LadderClimber* climber = Climber(c.keys, tbVector3(x, 0.0f, 0.0f));
        x += 4.0f;
        m_kit.Frames(1);
        EXPECT_FLOAT_EQ(climber->GetThrowPause(), c.pause);
        EXPECT_EQ(climber->GetState() == LadderClimber::kClimberState_Patrol, c.patrols);
    }
    auto* wave = new LadderClimber(m_kit.ScreenEnv(), nullptr, tbVector3(10.0f, 0.0f, 0.0f), kFacingRight);
    m_kit.AddToScreen(wave);
    m_kit.Frames(1);
    EXPECT_EQ(wave->GetState(), LadderClimber::kClimberState_Patrol) << "without a point it patrols";
}

TEST_F(LadderClimberTest, ChasesIntoViewOnceAPlayerClimbsPast) {
    m_kit.AddSolid(-30.0f, 30.0f, -2.0f, 0.0f);
    TestHero* hero = m_kit.AddHero(tbVector3(-15.0f, 0.0f, 0.0f));
    LadderClimber* up = Climber({{"CHASE_SPEED", "8"}}, tbVector3(0.0f, 2.0f, 0.0f));
    LadderClimber* down = Climber({{"CHASE_SPEED", "-8"}}, tbVector3(0.5f, 2.0f, 0.0f), tbVector3(1.0f, -1.0f, 0.0f));
    m_kit.Frames(2);
    EXPECT_EQ(up->GetState(), LadderClimber::kClimberState_Lurk);
    EXPECT_LT(up->GetPosition().y, -12.0f) << "below the view";
    EXPECT_GT(down->GetPosition().y, 12.0f) << "above the view";
    EXPECT_FALSE(down->IsChasingFromBelow());
    hero->SetPosition(tbVector3(0.2f, 0.0f, 0.0f));
    m_kit.Frames(2);
    EXPECT_EQ(up->GetState(), LadderClimber::kClimberState_Lurk) << "the hero is below its spawn height";
    EXPECT_EQ(down->GetState(), LadderClimber::kClimberState_Chase) << "not above it: the downward one comes";
    hero->SetPosition(tbVector3(0.2f, 3.0f, 0.0f));
    m_kit.Frames(2);
    ASSERT_EQ(up->GetState(), LadderClimber::kClimberState_Chase);
    const f32 y = up->GetPosition().y;
    m_kit.RunFor(0.5f);
    EXPECT_NEAR(up->GetPosition().y - y, 4.0f, 0.15f) << "8 a second";
}

TEST_F(LadderClimberTest, AHammerFallsAwayBelowTheView) {
    auto* hammer = new LadderClimberProj(m_kit.ScreenEnv(), tbVector3(0.0f, 0.0f, 0.0f), tbVector3(0.3f, 20.0f, 0.0f));
    m_kit.AddToScreen(hammer);
    tbActorWatch watch(hammer);
    m_kit.RunFor(0.3f);
    EXPECT_GT(hammer->GetPosition().y, 3.0f);
    m_kit.RunFor(2.0f);
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted());
}

}  // namespace

}  // namespace LadderClimberTests
