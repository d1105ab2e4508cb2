// The rainbow bird: its attack order, the other-side swoops below 90 % and the short pause below
// 40 %, the platform's life and the stun's end by stun damage, and, flown over an open room,
// the attacks it runs in turn, the blocked hit that freezes its flight, the stun that spits a
// platform, and the death that lets the lanterns be targeted again.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "SampleBundleCache.h"
#include "bosses/RainbowBird.h"
#include "combat/AttackData.h"
#include "objects/RainbowBridge.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleRainbow.h"
#include "tbSampleRainbowBird.h"

namespace RainbowBirdTests {

namespace {

using R = RainbowBird;

TEST(RainbowBirdRules, AttackKindSideAndPauseByAttackIndexAndHealth) {
    const struct {
        int32 count;
        f32 health;
        int32 attack;
        bool otherSide;
        f32 pause;
    } rows[] = {
        {0, 1.0f, R::kState_Swoop, false, 0.25f},     {1, 1.0f, R::kState_Swoop, false, 0.25f},
        {2, 1.0f, R::kState_FireSwoop, false, 0.25f}, {4, 1.0f, R::kState_Swoop, false, 0.25f},
        {4, 0.85f, R::kState_Swoop, true, 0.25f},     {5, 0.85f, R::kState_FireSwoop, false, 0.25f},
        {8, 0.39f, R::kState_FireSwoop, true, 0.1f},  {8, 0.4f, R::kState_FireSwoop, true, 0.25f},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(R::AttackFor(r.count), r.attack) << r.count;
        EXPECT_EQ(R::FromOtherSide(r.count, r.health), r.otherSide) << r.count << " at " << r.health;
        EXPECT_FLOAT_EQ(R::PauseFor(r.health), r.pause) << r.health;
    }
}

TEST(RainbowBirdRules, StunDamageSetsThePlatformsLifeAndTheStunsLength) {
    const struct {
        f32 life, damage, t, next;
    } lives[] = {
        {3.0f, 3.0f, 1.0f, 0.25f},  // a quarter of 12 cuts the platform short
        {3.0f, 2.9f, 1.0f, 3.0f},   // less leaves it
        {0.2f, 6.0f, 1.0f, 0.2f},   // a platform already that short keeps its time
        {6.0f, 2.0f, 3.0f, 4.0f},   // a long life comes back to 4 s early in a light stun
        {6.0f, 3.5f, 3.0f, 6.0f},  {6.0f, 2.0f, 4.5f, 6.0f},
    };
    for (const auto& l : lives) {
        EXPECT_FLOAT_EQ(R::PlatformLife(l.life, l.damage, R::kHealth, l.t), l.next) << l.life << " " << l.damage;
    }
    const struct {
        f32 t;
        bool platform;
        f32 damage;
        bool onScreen, ends;
    } ends[] = {
        {2.4f, true, 3.0f, true, false}, {2.6f, true, 3.0f, true, true},   {2.6f, true, 2.0f, true, false},
        {4.1f, false, 0.0f, true, true}, {4.1f, true, 0.0f, true, false},  {8.1f, true, 0.0f, true, true},
        {1.1f, true, 0.0f, false, true}, {0.9f, true, 6.0f, false, false},
    };
    for (const auto& e : ends) {
        EXPECT_EQ(R::StunEnds(e.t, e.platform, e.damage, R::kHealth, e.onScreen), e.ends)
            << e.t << " platform " << e.platform << " damage " << e.damage << " on screen " << e.onScreen;
    }
}

class RainbowBirdTest : public ::testing::Test {
protected:
    RainbowBirdTest() {
        std::string error;
        if (!SampleBundleCache::Write(&tbSampleRainbowBird::WriteBundles, ".", &error)) ADD_FAILURE() << error;
        if (!SampleBundleCache::Write(&tbSampleRainbow::WriteBundles, ".", &error)) ADD_FAILURE() << error;
    }
    R* Make() {
        R* bird = m_kit.Spawn<R>({}, tbVector3(0.0f, 2.0f, 0.0f), tbVector3(-1.0f, 1.0f, 1.0f));
        m_watch.reset(new tbActorWatch(bird));
        return bird;
    }
    /// Until it swoops through the middle of the room, where blows can reach it.
    bool RunUntilSwoopingOverhead(R* bird) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(8.0f), [&] { m_kit.Frames(1); },
            [&] { return bird->GetState() == R::kState_Swoop && std::fabs(bird->GetPosition().x) < 6.0f; });
    }
    bool RunUntil(R* bird, int32 state, f32 seconds) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds), [&] { m_kit.Frames(1); },
            [&] { return m_watch->Get() && bird->GetState() == state; });
    }
    /// A blow of 3 from just in front of the bird.
    static AttackData FrontBlow(const R* bird) {
        const f32 front = bird->IsFacingLeft() ? -1.0f : 1.0f;
        return EnemyTestKit::Blow(5, bird->GetPosition() + tbVector3(front, 0.0f, 0.0f), 1.0f, 3.0f);
    }
    /// Struck from the front as it swoops overhead, until its stun begins.
    bool StunOverhead(R* bird) {
        if (!RunUntilSwoopingOverhead(bird)) return false;
        AttackData blow = FrontBlow(bird);
        if ((bird->GetCombat().ReceiveHit(blow, 0) & 1u) == 0) return false;
        return RunUntil(bird, R::kState_Stun, 0.2f);
    }

    tbGLTestContext m_gl;
    EnemyTestKit m_kit;
    std::unique_ptr<tbActorWatch> m_watch;
};

TEST_F(RainbowBirdTest, ItSwoopsTwiceThenFireSwoopsDipsAndStrafes) {
    R* bird = Make();
    std::vector<int32> attacks;
    int32 last = -1;
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(60.0f), [&] { m_kit.Frames(1); },
        [&] {
            const int32 s = bird->GetState();
            if (s != last &&
                (s == R::kState_Swoop || s == R::kState_FireSwoop || s == R::kState_Dip || s == R::kState_Strafe)) {
                attacks.push_back(s);
            }
            last = s;
            return attacks.size() >= 8;
        }));
    EXPECT_EQ(attacks, (std::vector<int32>{R::kState_Swoop, R::kState_Swoop, R::kState_FireSwoop, R::kState_Dip,
                                           R::kState_Strafe, R::kState_Swoop, R::kState_Swoop, R::kState_FireSwoop}));
}

TEST_F(RainbowBirdTest, ABlockedHitFreezesItsFlightWhileADownThrustNeverHurtsIt) {
    R* bird = Make();
    ASSERT_TRUE(RunUntilSwoopingOverhead(bird));
    const f32 health = bird->GetCombat().GetHealth();
    AttackData thrust = EnemyTestKit::Blow(4, bird->GetPosition() + tbVector3(0.0f, 3.0f, 0.0f), 1.0f, 1.0f);
    EXPECT_EQ(bird->GetCombat().ReceiveHit(thrust, 0), uint32(R::kHit_Jitter));
    EXPECT_FLOAT_EQ(bird->GetCombat().GetHealth(), health);
    EXPECT_FLOAT_EQ(bird->GetHitShakeTime(), R::kHitFreeze);
    const tbVector3 frozen = bird->GetPathPosition();
    m_kit.Frames(FrameRun::FramesIn(R::kHitFreeze) - 1);
    EXPECT_FLOAT_EQ(bird->GetPathPosition().x, frozen.x) << "its flight waits while it jitters";
    m_kit.Frames(3);
    EXPECT_NE(bird->GetPathPosition().x, frozen.x);
    // A blow from behind it is deflected the same way.
    const f32 behind = bird->IsFacingLeft() ? 3.0f : -3.0f;
    AttackData back = EnemyTestKit::Blow(5, bird->GetPosition() + tbVector3(behind, -4.0f, 0.0f), 1.0f, 1.0f);
    EXPECT_EQ(bird->GetCombat().ReceiveHit(back, 0), uint32(R::kHit_Deflect));
}

TEST_F(RainbowBirdTest, AHeavyStunCutsThePlatformShortAndTheBirdFliesBack) {
    R* bird = Make();
    ASSERT_TRUE(StunOverhead(bird));
    RainbowBridge* platform = bird->GetPlatform();
    ASSERT_NE(platform, nullptr) << "the rainbow it spits stands as a platform";
    tbActorWatch platformWatch(platform);
    EXPECT_NE(bird->GetKnockVelocity().x, 0.0f);
    m_kit.Frames(1);
    ASSERT_EQ(platformWatch.Get(), platform);
    EXPECT_FLOAT_EQ(bird->GetStunDamage(), 0.0f) << "the stun counts the hits it takes";
    bird->GetCombat().ReceiveHit(FrontBlow(bird), 0);
    EXPECT_FLOAT_EQ(bird->GetStunDamage(), 3.0f);
    m_kit.Frames(2);
    EXPECT_LE(platform->GetLifetime(), 0.25f);
    ASSERT_TRUE(RunUntil(bird, R::kState_Return, 3.0f));
    EXPECT_GT(bird->GetStateComponent().GetPreviousState(), 0);
    EXPECT_EQ(bird->GetPlatform(), nullptr) << "left to fade by itself";
}

TEST_F(RainbowBirdTest, AStunCutShortLeavesNoKnockDrift) {
    R* bird = Make();
    ASSERT_TRUE(StunOverhead(bird));
    m_kit.Frames(1);
    ASSERT_NE(bird->GetKnockVelocity().x, 0.0f);
    // Whatever ends the stun, the knock stops with it: the pause that follows holds the bird still.
    bird->GetStateComponent().SetState(R::kState_Pause, true);
    m_kit.Frames(1);
    ASSERT_EQ(bird->GetState(), R::kState_Pause);
    const tbVector3 held = bird->GetPathPosition();
    m_kit.Frames(3);
    EXPECT_EQ(bird->GetKnockVelocity().x, 0.0f);
    EXPECT_FLOAT_EQ(bird->GetPathPosition().x, held.x);
    EXPECT_FLOAT_EQ(bird->GetPathPosition().y, held.y);
}

TEST_F(RainbowBirdTest, BeatenItStopsGuardingTheLanternsAndGoesOnceItsFlashEnds) {
    R* bird = Make();
    ASSERT_TRUE(RunUntilSwoopingOverhead(bird));
    EXPECT_TRUE(bird->IsGuardingSlashTargets());
    bird->GetCombat().SetHealth(1.0f);
    const f32 front = bird->IsFacingLeft() ? -1.0f : 1.0f;
    bird->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, bird->GetPosition() + tbVector3(front, 0.0f, 0.0f), 1.0f, 3.0f),
                                 0);
    ASSERT_TRUE(RunUntil(bird, R::kState_Death, 0.2f));
    EXPECT_FALSE(bird->IsGuardingSlashTargets());
    EXPECT_EQ(bird->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, bird->GetPosition()), 0), 0u);
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(3.0f), [&] { m_kit.Frames(1); }, [&] { return m_watch->IsDeleted(); }));
}

}  // namespace

}  // namespace RainbowBirdTests
