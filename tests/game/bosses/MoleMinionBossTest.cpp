// The mole minion boss: its choice of the next move by count, streak and pause slot, its walk
// into the room, a thrust struck during "shake" that leaves a wobbling pole and cuts every
// later thrust short, the pole's answers to blows, and the death that sets off the balloon.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "anim/tbAnimComponent.h"
#include "bosses/MoleMinionBlade.h"
#include "bosses/MoleMinionBoss.h"
#include "combat/AttackData.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/RatRopeBalloon.h"
#include "tbActorWatch.h"
#include "SampleBundleCache.h"
#include "tbGLTestContext.h"
#include "tbSampleRatRope.h"
#include "tbRootChildren.h"

namespace MoleMinionBossTests {

namespace {

using M = MoleMinionBoss;

TEST(MoleMinionBossRules, ChoicesByCountStreakPauseSlotAndPole) {
    // Each row: {count, streak, pause slot, time in state, target distance, wait for pole, pole near}.
    const struct {
        M::PaceView in;
        int32 next;
        bool setWait;
    } rows[] = {
        // Every third attack is a volley, after 1.23 s of pacing.
        {{0, 0, 0, 1.2f, 9.0f, false, false}, 0, false},
        {{0, 0, 0, 1.25f, 9.0f, false, false}, M::kState_Shoot, false},
        // The others are thrusts: from 0.7 s with the target close.
        {{1, 1, 0, 0.8f, 2.0f, false, false}, 0, false},
        {{1, 1, 0, 0.8f, 1.2f, false, false}, M::kState_Thrust, false},
        {{1, 1, 0, 0.5f, 1.0f, false, false}, 0, false},
        // A pole in front first makes it wait for the pole to go.
        {{2, 1, 0, 0.8f, 1.0f, false, true}, 0, true},
        {{2, 1, 0, 0.8f, 9.0f, true, true}, 0, false},
        {{2, 1, 0, 0.3f, 9.0f, true, false}, M::kState_Thrust, false},
        // After a streak of three, the pause slot's count pauses with the target near.
        {{4, 3, 1, 1.9f, 1.5f, false, false}, M::kState_Pause, false},
        {{4, 3, 1, 1.9f, 3.0f, false, false}, 0, false},
        {{4, 3, 0, 0.8f, 1.0f, false, false}, M::kState_Thrust, false},
    };
    for (const auto& r : rows) {
        bool setWait = false;
        EXPECT_EQ(M::ChooseNext(r.in, &setWait), r.next)
            << r.in.count << " " << r.in.timeInState << " " << r.in.targetDistance;
        EXPECT_EQ(setWait, r.setWait) << r.in.count << " " << r.in.timeInState;
    }
}

class MoleMinionBossTest : public ::testing::Test {
protected:
    MoleMinionBossTest() {
        tbRandom::Seed(11);
        std::string error;
        if (!SampleBundleCache::Write(&tbSampleRatRope::Write, ".", &error)) ADD_FAILURE() << error;
    }

    M* Make() {
        auto* boss = new M(m_kit.ScreenEnv(), nullptr, tbVector3(8.0f, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f));
        m_kit.AddToScreen(boss);
        m_watch.reset(new tbActorWatch(boss));
        return boss;
    }
    bool RunUntil(M* boss, int32 state, f32 seconds) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds), [&] { m_kit.Frames(1); },
            [&] { return m_watch->Get() && boss->GetState() == state; });
    }

    tbGLTestContext m_gl;
    EnemyTestKit m_kit;
    std::unique_ptr<tbActorWatch> m_watch;
};

TEST_F(MoleMinionBossTest, ItWalksInFromTheLeftAndPacesAfterAPause) {
    M* boss = Make();
    m_kit.AddHero(tbVector3(6.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, M::kState_Arrive, 0.2f));
    EXPECT_NEAR(boss->GetPosition().x, 8.0f - 18.4f, 0.01f);
    ASSERT_TRUE(RunUntil(boss, M::kState_WalkIn, 2.0f));
    ASSERT_TRUE(RunUntil(boss, M::kState_Pause, 3.0f));
    EXPECT_GE(boss->GetPosition().x, boss->GetRoomCentre().x - 11.2f);
    ASSERT_TRUE(RunUntil(boss, M::kState_Pace, 1.0f));
    ASSERT_TRUE(RunUntil(boss, M::kState_Shoot, 3.0f)) << "its first attack is a volley";
    EXPECT_EQ(boss->GetAttackCount(), 1);
    ASSERT_TRUE(RunUntil(boss, M::kState_Pace, 3.0f));
    EXPECT_EQ(boss->GetShots(), M::kShots);
}

TEST_F(MoleMinionBossTest, AHitDuringTheShakeLeavesAWobblingPoleAndCutsLaterThrusts) {
    M* boss = Make();
    m_kit.AddHero(tbVector3(-30.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, M::kState_Pause, 6.0f));
    boss->GetStateComponent().SetState(M::kState_Thrust, true);
    m_kit.Frames(1);
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(2.0f), [&] { m_kit.Frames(1); },
        [&] { return boss->GetAnim() && boss->GetAnim()->IsPlaying("shake"); }));
    boss->OnDamaged(EnemyTestKit::Blow(5, boss->GetPosition(), -1.0f, 0.1f));
    EXPECT_TRUE(boss->WasHitDuringThrust());
    EXPECT_TRUE(boss->IsThrustCut());
    m_kit.Frames(2);
    EXPECT_EQ(boss->GetState(), M::kState_Pace) << "the cut thrust returns to pacing at once";
    const std::vector<MoleMinionBlade*> poles = tbRootChildren::OfClass<MoleMinionBlade>(m_kit.Env());
    ASSERT_EQ(poles.size(), 1u);
    EXPECT_EQ(poles[0]->GetState(), MoleMinionBlade::kState_Wobble);
    EXPECT_TRUE(boss->IsPoleNear());

    // The pole takes no damage; a side blow leaves it, a blow from above sinks it.
    AttackData side = EnemyTestKit::Blow(5, tbVector3(), 1.0f, 3.0f);
    poles[0]->PrepareHit(side);
    EXPECT_FLOAT_EQ(side.GetDamage(), 0.0f);
    m_kit.RunFor(0.4f);
    ASSERT_EQ(poles[0]->GetState(), MoleMinionBlade::kState_Standing);
    poles[0]->OnDamaged(side);
    m_kit.Frames(1);
    EXPECT_EQ(poles[0]->GetState(), MoleMinionBlade::kState_Standing);
    AttackData above = side;
    above.SetKnockbackDir(tbVector3(0.0f, -1.0f, 0.0f));
    tbActorWatch pole(poles[0]);
    poles[0]->OnDamaged(above);
    m_kit.RunFor(0.3f);
    EXPECT_TRUE(pole.IsDeleted());
}

TEST_F(MoleMinionBossTest, AWobblingPoleComesToRestUpright) {
    auto* pole = new MoleMinionBlade(m_kit.ScreenEnv(), nullptr, tbVector3(0.0f, 0.0f, 0.0f), true);
    m_kit.AddToScreen(pole);
    ASSERT_NE(pole->GetAnim(), nullptr);
    const f32 restX = pole->GetAnim()->GetOffset().x;
    m_kit.Frames(3);
    ASSERT_EQ(pole->GetState(), MoleMinionBlade::kState_Wobble);
    EXPECT_NE(pole->GetAnim()->GetOffset().x, restX) << "the wobble shakes it sideways";
    m_kit.RunFor(0.5f);
    ASSERT_EQ(pole->GetState(), MoleMinionBlade::kState_Standing);
    EXPECT_FLOAT_EQ(pole->GetAnim()->GetOffset().x, 0.0f) << "leaving the wobble sets it straight";
}

TEST_F(MoleMinionBossTest, ItsDeathSetsOffTheWaitingBalloon) {
    // The room's balloon waits out of sight.
    auto* balloon = m_kit.Spawn<RatRopeBalloon>({{"OFFSCREEN", ""}}, tbVector3(20.0f, 20.0f, 0.0f), 1.0f, false);
    tbActorWatch balloonWatch(balloon);
    M* boss = Make();
    m_kit.Frames(2);
    ASSERT_EQ(balloon->GetState(), RatRopeBalloon::kState_HiddenAbove);
    boss->GetCombat().SetHealth(1.0f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss->GetPosition(), 1.0f, 3.0f), 0);
    ASSERT_TRUE(RunUntil(boss, M::kState_Killed, 1.0f));
    m_kit.RunFor(1.0f);
    EXPECT_EQ(balloon->GetState(), RatRopeBalloon::kState_HiddenAbove) << "not before the flash has run out";
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(2.0f), [&] { m_kit.Frames(1); }, [&] { return m_watch->IsDeleted(); }));
    ASSERT_NE(balloonWatch.Get(), nullptr);
    m_kit.Frames(1);
    EXPECT_NE(balloon->GetState(), RatRopeBalloon::kState_HiddenAbove);
}

}  // namespace

}  // namespace MoleMinionBossTests
