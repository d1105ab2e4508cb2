// The wind-up rat: its phase by the screen's clock (cycles of no length and offsets that wrap),
// its hit answers, two rats of equal keys spawned apart that run and rest together, and a rat
// knocked down for its rest time that winds up and runs again.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "combat/AttackData.h"
#include "enemies/WindUpRat.h"
#include "framework/gkEnv.h"

namespace WindUpRatTests {

namespace {

using Rat = WindUpRat;

TEST(WindUpRatRulesTest, PhaseFollowsTheClockAndWraps) {
    const struct {
        f32 clock, on, off, offset;
        bool down;
        f32 downOffset;
    } cases[] = {
        {0.0f, 3.0f, 0.75f, 0.0f, false, 0.0f},  {2.9f, 3.0f, 0.75f, 0.0f, false, 0.0f},
        {3.25f, 3.0f, 0.75f, 0.0f, true, 0.25f}, {3.75f, 3.0f, 0.75f, 0.0f, false, 0.0f},
        {7.0f, 3.0f, 1.0f, 0.0f, false, 0.0f},   {0.0f, 3.0f, 1.0f, 3.5f, true, 0.5f},
        {0.0f, 3.0f, 1.0f, 11.5f, true, 0.5f},   {0.0f, 3.0f, 1.0f, -0.5f, true, 0.5f},
        {1.0f, 3.0f, 1.0f, -9.5f, true, 0.5f},   {5.0f, 0.0f, 0.0f, 0.0f, false, 0.0f},
        {5.0f, 2.0f, -2.0f, 1.0f, false, 0.0f},  {5.0f, -3.0f, 1.0f, 0.0f, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "clock " << c.clock << " cycle " << c.on << "+" << c.off << " offset "
                                        << c.offset);
        const Rat::Phase p = Rat::PhaseAt(c.clock, c.on, c.off, c.offset);
        EXPECT_EQ(p.down, c.down);
        EXPECT_NEAR(p.downOffset, c.downOffset, 1e-4f);
        EXPECT_TRUE(std::isfinite(p.downOffset));
    }
}

TEST(WindUpRatRulesTest, HitAnswers) {
    EXPECT_EQ(Rat::HitAnswer(5, false), 257u);
    EXPECT_EQ(Rat::HitAnswer(5, true), 1u);
    for (int32 type : {1, 4, 34}) {
        EXPECT_EQ(Rat::HitAnswer(type, false), 65u) << type;
        EXPECT_EQ(Rat::HitAnswer(type, true), 65u) << type;
    }
}

TEST(WindUpRatSceneTest, RatsOfEqualKeysSpawnedACycleApartStartInStep) {
    EnemyTestKit kit;
    const EnemyTestKit::Properties keys = {{"TIMEON", "1"}, {"TIMEOFF", "1"}, {"TIMEOFFSET", "-0.5"}};
    kit.Frames(1);
    const Rat::Phase expected = Rat::PhaseAt(kit.Env().GetTime(), 1.0f, 1.0f, -0.5f);
    Rat* first = kit.Spawn<Rat>(keys, tbVector3(-10.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    const f32 firstOffset = first->GetOffset();
    EXPECT_NEAR(firstOffset, expected.downOffset, 1e-4f);
    kit.RunFor(2.0f);
    Rat* second = kit.Spawn<Rat>(keys, tbVector3(4.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    EXPECT_NEAR(second->GetOffset(), firstOffset, 0.02f) << "a cycle later the clock gives the same phase";
    kit.Frames(1);
    EXPECT_EQ(second->GetState() == Rat::kWindUpRatState_Down, expected.down);
    Rat* other = kit.Spawn<Rat>({{"TIMEON", "1"}, {"TIMEOFF", "1"}, {"TIMEOFFSET", "0.5"}}, tbVector3(8, 0, 0),
                                tbVector3(1, 1, 1));
    kit.Frames(1);
    EXPECT_NE(other->GetState() == Rat::kWindUpRatState_Down, expected.down) << "half a cycle off";
}

TEST(WindUpRatSceneTest, KnockedDownRatRestsThenWindsUpAndRuns) {
    EnemyTestKit kit;
    Rat* rat = kit.Spawn<Rat>({{"TIMEON", "100"}, {"TIMEOFF", "0.5"}}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    kit.Frames(10);
    ASSERT_EQ(rat->GetState(), Rat::kWindUpRatState_Run);
    rat->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, rat->GetPosition() + tbVector3(1, 0, 0), -1.0f), 0);
    kit.Frames(1);
    ASSERT_EQ(rat->GetState(), Rat::kWindUpRatState_Down);
    EXPECT_TRUE(rat->WasHit());
    EXPECT_LT(rat->GetVelocity().x, 0.0f) << "knocked away from the blow";
    kit.RunFor(0.3f);
    EXPECT_EQ(rat->GetState(), Rat::kWindUpRatState_Down);
    bool wound = false, ran = false;
    for (int32 i = 0; i < 120 && !ran; ++i) {
        kit.Frames(1);
        wound = wound || rat->GetState() == Rat::kWindUpRatState_WindUp;
        ran = wound && rat->GetState() == Rat::kWindUpRatState_Run;
    }
    EXPECT_TRUE(ran);
    EXPECT_FALSE(rat->WasHit());
}

}  // namespace

}  // namespace WindUpRatTests
