// The mawlem mage: its five orbs at 0.25 s and then every 5/12 s, the swim that comes before
// the first cast, the cast that fires each orb as it passes the front of its circle (one that
// never does stays for the next), the swim away from a view edge behind it, and the death that
// fires every orb still circling.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "TestHero.h"
#include "enemies/MawlemMage.h"
#include "enemies/OrbitProjectile.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"
#include "tbTestFrame.h"

namespace MawlemMageTests {

namespace {

class MawlemMageTest : public ::testing::Test {
protected:
    MawlemMage* Spawn(const tbVector3& at = tbVector3(0.0f, 6.0f, 0.0f)) {
        return m_kit.Spawn<MawlemMage>({}, at, tbVector3(1, 1, 1));
    }
    /// Frames until the mage is in `state`; false when it is not within `seconds`.
    bool RunUntil(MawlemMage* mage, int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            if (mage->GetState() == state) return true;
            m_kit.Frames(1);
        }
        return mage->GetState() == state;
    }
    EnemyTestKit m_kit;
};

TEST_F(MawlemMageTest, FiveOrbsAppearOnTimeAndTheFirstHoverEndsInASwim) {
    m_kit.AddHero(tbVector3(-6.0f, 0.0f, 0.0f));
    MawlemMage* mage = Spawn();
    tbActorWatch watch(mage);
    std::vector<f32> times;
    int32 swimAt = -1;
    for (int32 frame = 1; frame <= 130; ++frame) {
        m_kit.Frames(1);
        while (int32(times.size()) < mage->CountOrbs()) times.push_back(frame * kFrame);
        if (swimAt < 0 && mage->GetState() == MawlemMage::kMawlemState_Swim) swimAt = frame;
    }
    ASSERT_EQ(times.size(), 5u);
    for (int32 i = 0; i < 5; ++i) {
        EXPECT_NEAR(times[i], MawlemMage::kFirstOrbDelay + i * MawlemMage::kOrbInterval, 2.5f * kFrame) << i;
    }
    EXPECT_EQ(mage->GetOrbTimer(), -1.0f) << "the round is complete";
    ASSERT_GT(swimAt, 0);
    EXPECT_NEAR(swimAt * kFrame, MawlemMage::kHoverPeriod, 2.5f * kFrame) << "it swims once before it can cast";
    EXPECT_LT(swimAt * kFrame, times[4]);
    for (int32 i = 0; i < 5; ++i) {
        ASSERT_NE(mage->GetOrb(i), nullptr);
        EXPECT_EQ(mage->GetOrb(i)->GetOrbitParam(), 3.0f);
    }
}

TEST_F(MawlemMageTest, TheCastFiresOrbsPassingTheFrontAndKeepsTheRest) {
    TestHero* hero = m_kit.AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    MawlemMage* mage = Spawn();
    tbActorWatch watch(mage);
    ASSERT_TRUE(RunUntil(mage, MawlemMage::kMawlemState_Cast, 6.0f));
    ASSERT_EQ(mage->CountOrbs(), 5);
    // The orbs circle through the front of the ring; one is held out of the window for the
    // whole cast.
    tbActorWatch kept(mage->GetOrb(2));
    for (int32 i = 0; i < 5; ++i) {
        EXPECT_EQ(mage->GetOrb(i)->GetOrbitParam(), 7.0f) << "spun up against its facing (left)";
    }
    mage->GetOrb(2)->SetOrbitAngle(1.0f);
    mage->GetOrb(2)->SetOrbitParam(0.0f);
    tbActorWatch first(mage->GetOrb(0));
    m_kit.RunFor(0.7f);
    EXPECT_EQ(mage->CountOrbs(), 5) << "nothing leaves in the first 0.8 s";
    int32 previous = 5;
    for (int32 i = 0; i < FrameRun::FramesIn(MawlemMage::kCastTime - 0.8f) && mage->CountOrbs() > 1; ++i) {
        m_kit.Frames(1);
        EXPECT_GE(mage->CountOrbs(), previous - 1) << "at most one orb per update";
        previous = mage->CountOrbs();
    }
    EXPECT_EQ(mage->CountOrbs(), 1);
    EXPECT_EQ(mage->GetOrb(2), kept.Get());
    const auto* fired = static_cast<const OrbitProjectile*>(first.Get());
    ASSERT_NE(fired, nullptr);
    EXPECT_EQ(fired->GetState(), OrbitProjectile::kState_Flying);
    const tbVector3 v = fired->GetLaunchVelocity();
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 19.0f, 1e-3f);
    EXPECT_LT(v.x, 0.0f) << "toward the hero";
    (void)hero;
    ASSERT_TRUE(RunUntil(mage, MawlemMage::kMawlemState_Return, 2.0f));
    EXPECT_EQ(mage->GetOrb(2), kept.Get()) << "an orb that never passed the front stays circling";
}

TEST_F(MawlemMageTest, DeathFiresEveryCirclingOrbAtOnce) {
    m_kit.AddHero(tbVector3(6.0f, 0.0f, 0.0f));
    MawlemMage* mage = Spawn();
    tbActorWatch watch(mage);
    m_kit.RunFor(1.2f);
    const int32 out = mage->CountOrbs();
    ASSERT_GE(out, 2);
    std::vector<std::unique_ptr<tbActorWatch>> orbs;
    for (int32 i = 0; i < out; ++i) orbs.push_back(std::make_unique<tbActorWatch>(mage->GetOrb(i)));
    mage->GetStateComponent().SetState(EnemyEntity::kState_Death);
    m_kit.Frames(1);
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_EQ(mage->CountOrbs(), 0);
    for (const auto& orbWatch : orbs) {
        auto* orb = static_cast<OrbitProjectile*>(orbWatch->Get());
        ASSERT_NE(orb, nullptr);
        EXPECT_EQ(orb->GetState(), OrbitProjectile::kState_Flying);
        EXPECT_GT(orb->GetLaunchVelocity().x, 0.0f);
    }
}

TEST_F(MawlemMageTest, BeyondTheViewEdgeBehindItItSwimsAtOnceAndNeverCasts) {
    m_kit.AddHero(tbVector3(10.0f, 0.0f, 0.0f));
    // Facing the hero (right), the edge behind it is the view's left one.
    MawlemMage* mage = Spawn(tbVector3(-30.0f, 6.0f, 0.0f));
    mage->SetCullMode(0);
    tbActorWatch watch(mage);
    m_kit.Frames(3);
    EXPECT_EQ(mage->GetState(), MawlemMage::kMawlemState_Swim);
    EXPECT_TRUE(mage->IsFacingRight()) << "more than 14.4 from the hero it swims toward it";
}

}  // namespace

}  // namespace MawlemMageTests
