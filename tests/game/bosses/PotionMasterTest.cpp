// The potion master: his throw speeds and lit bottles by pattern, side, time and campaign, the
// charge speed by hits, the form he dies in, and, played on a walled floor, the rummages that
// cycle the patterns, the charge that ends on the fifth wall bump, the exhaustion whose
// flicker stops before he turns back, the hits that count toward the charge, and the form he
// dies in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "SampleBundleCache.h"
#include "anim/tbAnimComponent.h"
#include "bosses/PotionMaster.h"
#include "bosses/PotionMasterBottle.h"
#include "framework/gkEnv.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSamplePotionMaster.h"

namespace PotionMasterTests {

namespace {

using M = PotionMaster;

TEST(PotionMasterRules, ThrowSpeedsByPatternSideTimeAndCampaign) {
    const struct {
        int32 pattern;
        bool side;
        f32 t;
        bool lit, alt;
        f32 speed;
    } rows[] = {
        // Pattern 0 sends side false outward and side true inward as the rummage runs.
        {0, false, 0.0f, false, false, 1.75f},
        {0, true, 0.0f, false, false, 25.75f},
        {0, false, 1.0f, false, false, 25.75f},
        {0, true, 0.5f, false, false, 13.75f},
        // Pattern 1 sweeps outward on both sides, pattern 2 inward.
        {1, true, 0.25f, false, false, 7.75f},
        {2, false, 0.25f, false, false, 19.75f},
        // A lit bottle keeps its pattern outside the reaper's and the king's campaigns; there it
        // flies at 20.
        {2, true, 0.25f, true, false, 19.75f},
        {1, true, 0.9f, true, true, 20.0f},
        {1, true, 0.9f, false, true, 23.35f},
    };
    for (const auto& r : rows) {
        EXPECT_NEAR(M::ThrowSpeed(r.pattern, r.side, r.t, r.lit, r.alt), r.speed, 1e-4f)
            << r.pattern << " " << r.side << " " << r.t;
    }
}

TEST(PotionMasterRules, EachSideThrowsOneLitBottleWhenItsCountRunsOut) {
    // The reaper's campaign's counts: side true lights its fifth bottle, side false its 51st.
    int32 b = 4, a = 50;
    std::vector<int32> litThrows;
    bool side = false;
    for (int32 n = 1; n <= 120; ++n, side = !side) {
        if (M::TakeLitThrow(side ? &b : &a)) litThrows.push_back(n);
    }
    EXPECT_EQ(litThrows, (std::vector<int32>{10, 101}));
    int32 zero = 0;
    EXPECT_TRUE(M::TakeLitThrow(&zero)) << "a count of 0 lights the first bottle";
    EXPECT_FALSE(M::TakeLitThrow(&zero));
}

TEST(PotionMasterRules, ChargeSpeedAndDeathForm) {
    const struct {
        int32 hits;
        f32 speed;
    } speeds[] = {{0, 7.0f}, {1, 10.0f}, {5, 22.0f}, {6, 25.0f}, {11, 25.0f}};
    for (const auto& s : speeds) EXPECT_FLOAT_EQ(M::ChargeSpeed(s.hits), s.speed) << s.hits;
    const struct {
        int32 previous;
        const char* sequence;
        int32 pieces;
    } forms[] = {{M::kState_Rummage, "transformHold", 5},
                 {M::kState_Transform, "transformHold", 5},
                 {M::kState_TransformHold, "yetiCharge", 3},
                 {M::kState_YetiCharge, "yetiCharge", 3},
                 {M::kState_Exhausted, "yetiCharge", 3}};
    for (const auto& f : forms) {
        int32 pieces = 0;
        EXPECT_STREQ(M::DeathForm(f.previous, &pieces), f.sequence) << f.previous;
        EXPECT_EQ(pieces, f.pieces) << f.previous;
    }
}

class PotionMasterTest : public ::testing::Test {
protected:
    PotionMasterTest() {
        tbRandom::Seed(5);
        std::string error;
        if (!SampleBundleCache::Write(&tbSamplePotionMaster::WriteBundles, ".", &error)) ADD_FAILURE() << error;
        // The room's own walls, inside the screen's.
        m_kit.AddSolid(-20.0f, -17.6f, 0.0f, 12.0f);
        m_kit.AddSolid(17.6f, 20.0f, 0.0f, 12.0f);
    }

    M* Make(uint32 hero = 0) {
        g_saveSlot.uPlayerType = hero;
        M* boss = m_kit.Spawn<M>({}, tbVector3(4.0f, 0.0f, 0.0f), tbVector3(-1.0f, 1.0f, 1.0f));
        m_watch.reset(new tbActorWatch(boss));
        return boss;
    }
    bool RunUntil(M* boss, int32 state, f32 seconds) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds), [&] { m_kit.Frames(1); },
            [&] { return m_watch->Get() && boss->GetState() == state; });
    }
    void Kill(M* boss) {
        boss->GetCombat().SetHealth(1.0f);
        boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss->GetPosition(), 1.0f, 3.0f), 0);
    }

    tbGLTestContext m_gl;
    EnemyTestKit m_kit;
    std::unique_ptr<tbActorWatch> m_watch;
};

TEST_F(PotionMasterTest, LeftAloneHeCyclesThePatternsAndEachChargeEndsOnTheFifthBump) {
    M* boss = Make();
    for (const int32 pattern : {0, 1, 2}) {
        ASSERT_TRUE(RunUntil(boss, M::kState_Rummage, 30.0f)) << pattern;
        EXPECT_EQ(boss->GetThrowPattern(), pattern);
        ASSERT_TRUE(RunUntil(boss, M::kState_YetiCharge, 12.0f)) << pattern;
        // Each bump before the fifth turns him with "yetiTurn"; the fifth exhausts him at once.
        int32 turns = 0;
        bool turning = false;
        ASSERT_TRUE(FrameRun::StepThenLook(
            FrameRun::FramesIn(30.0f), [&] { m_kit.Frames(1); },
            [&] {
                const bool now = boss->GetAnim()->IsPlaying("yetiTurn");
                if (now && !turning) ++turns;
                turning = now;
                return boss->GetState() == M::kState_Exhausted;
            }))
            << pattern;
        EXPECT_EQ(boss->GetWallBumps(), M::kBumpsToExhaust);
        EXPECT_EQ(turns, M::kBumpsToExhaust - 1);
        EXPECT_FALSE(boss->GetAnim()->IsPlaying("yetiTurn"));
    }
}

TEST_F(PotionMasterTest, TheExhaustedFlickerStopsTwoSecondsInAndHeTurnsBackAtTwoAndAHalf) {
    M* boss = Make();
    ASSERT_TRUE(RunUntil(boss, M::kState_Rummage, 3.0f));
    boss->GetStateComponent().SetState(M::kState_Exhausted, true);
    m_kit.Frames(1);
    bool flickered = false;
    std::vector<std::string> late;
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(3.0f), [&] { m_kit.Frames(1); },
        [&] {
            const f32 t = boss->GetStateComponent().GetTimeInState();
            if (boss->GetState() != M::kState_Exhausted) return true;
            if (t > 1.0f && t < 2.0f) flickered = flickered || boss->IsFlickering();
            if (t > 2.05f && t < 2.5f) {
                EXPECT_FALSE(boss->IsFlickering()) << t;
                late.push_back(boss->GetAnim()->IsPlaying("transformHold") ? "man" : "yeti");
            }
            return false;
        }));
    EXPECT_TRUE(flickered);
    ASSERT_FALSE(late.empty());
    for (const std::string& form : late) EXPECT_EQ(form, "man");
    EXPECT_EQ(boss->GetState(), M::kState_Idle);
}

TEST_F(PotionMasterTest, OnlyHitsTakenInTheChargeCountAndEachMakesTheYetiHop) {
    M* boss = Make();
    boss->GetStateComponent().SetState(M::kState_YetiIdle, true);
    m_kit.Frames(1);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss->GetPosition(), 1.0f, 0.5f), 0);
    ASSERT_TRUE(RunUntil(boss, M::kState_YetiCharge, 3.0f));
    EXPECT_EQ(boss->GetChargeHits(), 0) << "a hit before the charge does not speed it";
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss->GetPosition(), 1.0f, 0.5f), 0);
    EXPECT_EQ(boss->GetChargeHits(), 1);
    EXPECT_FLOAT_EQ(boss->GetVelocity().y, 10.0f);
    // In the transformation hold and exhausted he is not hurt at all.
    boss->GetStateComponent().SetState(M::kState_TransformHold, true);
    m_kit.Frames(1);
    const f32 health = boss->GetCombat().GetHealth();
    EXPECT_EQ(boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss->GetPosition(), 1.0f, 0.5f), 0), 0x4Au);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), health);
}

TEST_F(PotionMasterTest, InTheReapersCampaignTheFifthBottleOnOneSideIsLitAndFliesAtTwenty) {
    M* boss = Make(kPlayerType_Devedid);
    ASSERT_TRUE(RunUntil(boss, M::kState_Rummage, 3.0f));
    // A bottle thrown in this frame has not been stepped yet: it still rises at the full throw.
    std::vector<bool> lit;
    std::vector<f32> speeds;
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(6.0f), [&] { m_kit.Frames(1); },
        [&] {
            for (PotionMasterBottle* b : tbRootChildren::LiveOfClass<PotionMasterBottle>(m_kit.Env())) {
                if (b->GetVelocity().y != 36.0f) continue;
                lit.push_back(b->IsLit());
                speeds.push_back(b->GetVelocity().x);
            }
            return boss->GetState() != M::kState_Rummage;
        }));
    ASSERT_EQ(int32(lit.size()), boss->GetThrows());
    ASSERT_GE(lit.size(), 10u);
    for (size_t i = 0; i < lit.size(); ++i) EXPECT_EQ(lit[i], i == 9) << "throw " << i + 1;
    EXPECT_FLOAT_EQ(speeds[9], -20.0f) << "thrown behind him as he faces the chest";
}

TEST_F(PotionMasterTest, BeatenAsTheManOrTheYetiHeDiesInThatForm) {
    M* boss = Make();
    ASSERT_TRUE(RunUntil(boss, M::kState_Rummage, 3.0f));
    Kill(boss);
    ASSERT_TRUE(RunUntil(boss, M::kState_Death, 0.5f));
    EXPECT_TRUE(boss->GetAnim()->IsPlaying("transformHold"));
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(3.0f), [&] { m_kit.Frames(1); }, [&] { return m_watch->IsDeleted(); }))
        << "outside the reaper's and the king's campaigns he goes once his flash has run out";

    boss = Make(kPlayerType_Zova);
    ASSERT_TRUE(RunUntil(boss, M::kState_YetiCharge, 15.0f));
    Kill(boss);
    ASSERT_TRUE(RunUntil(boss, M::kState_Death, 0.5f));
    EXPECT_TRUE(boss->GetAnim()->IsPlaying("yetiCharge"));
    ASSERT_TRUE(RunUntil(boss, M::kState_Gone, 3.0f));
    EXPECT_EQ(boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss->GetPosition()), 0), 0u) << "gone, untouchable";
}

}  // namespace

}  // namespace PotionMasterTests
