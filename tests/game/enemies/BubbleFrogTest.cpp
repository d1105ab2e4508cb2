// The bubble frog: its placing mode by key precedence, the think choice, the hops that count
// toward the next blow (the drop out of a bubble does not), the blow into a bubble, the hits on
// the bubble that burst it harmlessly, the launch's untouchable moment and the rise-through
// mode that every later bubble keeps.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "enemies/BubbleFrog.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"

namespace BubbleFrogTests {

namespace {

class BubbleFrogTest : public ::testing::Test {
protected:
    /// Runs until the frog is in `state` (or a number of frames has passed).
    bool RunUntil(BubbleFrog* frog, int32 state, int32 frames) {
        for (int32 i = 0; i < frames && frog->GetState() != state; ++i) m_kit.Frames(1);
        return frog->GetState() == state;
    }
    EnemyTestKit m_kit;
};

TEST_F(BubbleFrogTest, ModeByKeyPrecedence) {
    const struct {
        EnemyTestKit::Properties keys;
        int32 mode, state;
    } cases[] = {
        {{{"ROOM", ""}}, BubbleFrog::kFrogMode_Hop, BubbleFrog::kState_FrogIdle},
        {{{"BUBBLE", ""}}, BubbleFrog::kFrogMode_Bubble, BubbleFrog::kState_FrogBlow},
        {{{"RISE", ""}}, BubbleFrog::kFrogMode_Rise, BubbleFrog::kState_FrogBubble},
        {{{"FLOAT", ""}}, BubbleFrog::kFrogMode_Float, BubbleFrog::kState_FrogBubble},
        {{{"STILL", ""}}, BubbleFrog::kFrogMode_Still, BubbleFrog::kState_FrogBubble},
        {{{"BUBBLE", ""}, {"STILL", ""}}, BubbleFrog::kFrogMode_Still, BubbleFrog::kState_FrogBubble},
        {{{"RISE", ""}, {"BUBBLE", ""}}, BubbleFrog::kFrogMode_Bubble, BubbleFrog::kState_FrogBlow},
        {{{"FLOAT", ""}, {"RISE", ""}}, BubbleFrog::kFrogMode_Rise, BubbleFrog::kState_FrogBubble},
        {{}, BubbleFrog::kFrogMode_Hop, BubbleFrog::kState_FrogIdle},
    };
    f32 x = -16.0f;
    for (const auto& c : cases) {
        BubbleFrog* frog = m_kit.Spawn<BubbleFrog>(c.keys, tbVector3(x, 0, 0), tbVector3(1, 1, 1));
        x += 4.0f;
        EXPECT_EQ(frog->GetMode(), c.mode) << c.keys.size();
        EXPECT_EQ(frog->GetStateComponent().GetPendingState(), c.state) << c.mode;
        EXPECT_GE(frog->GetThinkTimer(), 0.05f);
        EXPECT_LE(frog->GetThinkTimer(), 0.3f);
    }
}

TEST_F(BubbleFrogTest, ChoosesAnExtraIdleThenLeapsOrHops) {
    m_kit.AddHero(tbVector3(-6.0f, 0.0f, 0.0f));
    BubbleFrog* frog = m_kit.Spawn<BubbleFrog>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    m_kit.Frames(1);
    frog->SetThinkTimer(0.1f);
    EXPECT_FALSE(frog->ChooseMove()) << "only once the think time is over";
    int32 idles = 0, leaps = 0, hops = 0;
    for (uint32 seed = 1; seed <= 80; ++seed) {
        tbRandom::Seed(seed);
        const int32 roll = int32(tbRandom::Next() % 30);
        tbRandom::Seed(seed);
        frog->SetThinkTimer(0.0f);
        frog->GetStateComponent().CancelPendingState();
        ASSERT_TRUE(frog->ChooseMove());
        const int32 state = frog->GetStateComponent().GetPendingState();
        // The extra idle can come only once between hops; the last choice here was idle or not.
        if (state == BubbleFrog::kState_FrogIdle) {
            EXPECT_LE(roll, 10);
            ++idles;
        } else if (state == BubbleFrog::kState_FrogLeap) {
            EXPECT_LT(roll, 14);
            ++leaps;
        } else {
            EXPECT_EQ(state, BubbleFrog::kState_FrogHop);
            ++hops;
        }
        // A hop clears the extra idle for the next choice; the frog then sits again.
        if (state != BubbleFrog::kState_FrogIdle) {
            frog->GetStateComponent().ForceState(state, true);
            frog->OnEnterState();
        }
        frog->GetStateComponent().ForceState(BubbleFrog::kState_FrogIdle, true);
    }
    EXPECT_GT(idles, 0);
    EXPECT_GT(leaps, 0);
    EXPECT_GT(hops, 0);
}

TEST_F(BubbleFrogTest, TwoHopsFromTheGroundThenABlowIntoABubble) {
    m_kit.AddHero(tbVector3(-14.0f, 0.0f, 0.0f));
    BubbleFrog* frog = m_kit.Spawn<BubbleFrog>({}, tbVector3(8, 0, 0), tbVector3(1, 1, 1));
    tbActorWatch watch(frog);
    ASSERT_TRUE(RunUntil(frog, BubbleFrog::kState_FrogBlow, 600));
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_EQ(frog->GetHopCount(), 0) << "the blow starts the count over";
    ASSERT_TRUE(RunUntil(frog, BubbleFrog::kState_FrogBubble, 120));
    EXPECT_TRUE(frog->IsInBubble());
    // In the bubble blows do not hurt, kings' blows give their own answer.
    const tbVector3 at = frog->GetPosition();
    EXPECT_EQ(frog->GetHitFlags(EnemyTestKit::Blow(1, at)), 65u);
    EXPECT_EQ(frog->GetHitFlags(EnemyTestKit::Blow(34, at)), 1u);
    EXPECT_EQ(frog->GetHitFlags(EnemyTestKit::Blow(35, at)), 1u);
    const f32 health = frog->GetCombat().GetHealth();
    frog->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, at + tbVector3(1, 0, 0)), 0);
    EXPECT_EQ(frog->GetCombat().GetHealth(), health);
    EXPECT_GT(frog->GetFlickerTime(), 0.0f);
    EXPECT_EQ(frog->GetHitFlags(EnemyTestKit::Blow(1, at)), 0u) << "untouchable while it flickers";
    m_kit.Frames(1);
    EXPECT_EQ(frog->GetState(), BubbleFrog::kState_FrogHopBack);
    EXPECT_EQ(frog->GetMode(), BubbleFrog::kFrogMode_Hop);
    EXPECT_TRUE(frog->IsPopShowing());
    EXPECT_EQ(frog->GetCombat().GetAttackMask(), 0u) << "harmless while it flickers";
    EXPECT_NEAR(frog->GetVelocity().y, 10.0f, 1.5f) << "a low hop";
    EXPECT_EQ(frog->GetHopCount(), 0) << "a hop out of the air does not count";
}

TEST_F(BubbleFrogTest, ALaunchedFrogIsUntouchableAtFirstAndFloatsAfterHalfASecond) {
    auto* frog = new BubbleFrog(m_kit.ScreenEnv(), nullptr, tbVector3(0, 6, 0), tbVector3(1, 1, 1));
    m_kit.AddToScreen(frog);
    EXPECT_EQ(frog->GetMode(), BubbleFrog::kFrogMode_Hop);
    frog->Launch(8.0f, 0.0f, 0.0f);
    m_kit.Frames(1);
    ASSERT_EQ(frog->GetState(), BubbleFrog::kState_FrogLaunched);
    EXPECT_EQ(frog->GetHitFlags(EnemyTestKit::Blow(1, frog->GetPosition())), 0u);
    const f32 y = frog->GetPosition().y;
    m_kit.Frames(6);
    EXPECT_EQ(frog->GetHitFlags(EnemyTestKit::Blow(1, frog->GetPosition())), 65u);
    EXPECT_GT(frog->GetPosition().x, 0.5f) << "it flies without gravity";
    EXPECT_NEAR(frog->GetPosition().y, y, 0.2f) << "no gravity pulls it down";
    m_kit.RunFor(0.45f);
    EXPECT_EQ(frog->GetState(), BubbleFrog::kState_FrogBubble);
}

TEST_F(BubbleFrogTest, ARisingFrogRisesThroughInEveryLaterBubble) {
    BubbleFrog* frog = m_kit.Spawn<BubbleFrog>({{"RISE", ""}}, tbVector3(0, -6, 0), tbVector3(1, 1, 1));
    m_kit.Frames(30);
    ASSERT_EQ(frog->GetState(), BubbleFrog::kState_FrogBubble);
    EXPECT_TRUE(frog->RisesThrough());
    EXPECT_NEAR(frog->GetVelocity().y, 2.0f, 0.01f);
    EXPECT_FLOAT_EQ(frog->GetAnim()->GetOffset().z, -0.5f) << "drawn in front";
    frog->GetStateComponent().SetState(BubbleFrog::kState_FrogHopBack);
    m_kit.Frames(1);
    EXPECT_EQ(frog->GetMode(), BubbleFrog::kFrogMode_Hop);
    frog->GetStateComponent().SetState(BubbleFrog::kState_FrogBubble);
    m_kit.Frames(2);
    EXPECT_TRUE(frog->RisesThrough());
    EXPECT_NEAR(frog->GetVelocity().y, 2.0f, 0.01f) << "the next bubble rises straight up again";
}

TEST_F(BubbleFrogTest, AFloatingFrogDropsOntoAHeroBelow) {
    m_kit.AddHero(tbVector3(1.0f, 0.0f, 0.0f));
    BubbleFrog* frog = m_kit.Spawn<BubbleFrog>({{"STILL", ""}}, tbVector3(0, 6, 0), tbVector3(1, 1, 1));
    tbActorWatch watch(frog);
    m_kit.RunFor(0.9f);
    ASSERT_EQ(frog->GetState(), BubbleFrog::kState_FrogBubble) << "not in its first second";
    ASSERT_TRUE(RunUntil(frog, BubbleFrog::kState_FrogHop, 30));
    EXPECT_TRUE(frog->IsFacingRight()) << "toward the hero";
    EXPECT_NEAR(frog->GetVelocity().x, 3.0f, 0.3f);
    EXPECT_LT(frog->GetVelocity().y, -5.0f);
    EXPECT_EQ(frog->GetHopCount(), 0) << "a drop out of the air does not count toward a blow";
    EXPECT_EQ(frog->GetMode(), BubbleFrog::kFrogMode_Hop);
}

TEST_F(BubbleFrogTest, AKnockbackShortensTheThinkTime) {
    BubbleFrog* frog = m_kit.Spawn<BubbleFrog>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    m_kit.Frames(1);
    frog->SetThinkTimer(0.25f);
    frog->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, frog->GetPosition() + tbVector3(1, 0, 0), -1.0f), 0);
    m_kit.Frames(1);
    EXPECT_EQ(frog->GetState(), BubbleFrog::kState_FrogKnockback);
    EXPECT_LE(frog->GetThinkTimer(), 0.05f);
    EXPECT_LT(frog->GetVelocity().x, 0.0f) << "thrown away from the blow";
}

}  // namespace

}  // namespace BubbleFrogTests
