// Torpedo launchers and torpedoes: the shared phase on the screen clock, the launcher's timed
// fire and reload, firing when struck, staying empty without a reload time, reloading after a
// held torpedo is taken away; the torpedo's wobble, top speed, its shot-proof first half second,
// and the two blasts at a wall.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "SampleObjectScreenTest.h"
#include "combat/AttackData.h"
#include "effects/Explosion.h"
#include "framework/gkEnv.h"
#include "objects/LevelObjectUtil.h"
#include "objects/TimedPhase.h"
#include "objects/Torpedo.h"
#include "objects/TorpedoLauncher.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbActorRef.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleLaunchers.h"
#include "tbTestFrame.h"

namespace TorpedoLauncherTests {

namespace {

constexpr f32 kPi = 3.14159265f;

class TorpedoLauncherTest : public SampleObjectScreenTest {
protected:
    TorpedoLauncherTest() : SampleObjectScreenTest(&tbSampleLaunchers::WriteBundles) {}

    TorpedoLauncher* Make(const ObjectTestScreen::Properties& keys, f32 x = 0.0f, f32 y = 0.0f,
                          const tbVector3& heading = tbVector3(1.0f, 1.0f, 1.0f), f32 rotation = 0.0f) {
        return m_screen->Spawn<TorpedoLauncher>(keys, tbVector3(x, y, 0.0f), heading, rotation);
    }
    /// Seconds of frames until the launcher first enters `state`; -1 when it does not within `limit`.
    f32 TimeUntil(TorpedoLauncher* launcher, int32 state, f32 limit) {
        for (int32 i = 0; i < int32(limit / kFrame); ++i) {
            m_screen->Frame(kFrame);
            if (launcher->GetState() == state) return f32(i + 1) * kFrame;
        }
        return -1.0f;
    }
    static AttackData Hit(int32 type) {
        AttackData hit;
        hit.SetType(type);
        return hit;
    }
};

TEST(TimedPhaseTest, ThePhaseIsTheClockPlusOffsetInTheCycleNeverNegative) {
    const struct {
        f32 clock, offset, cycle, phase;
    } cases[] = {
        {0.0f, 0.0f, 3.0f, 0.0f}, {2.5f, 0.0f, 3.0f, 2.5f},  {4.0f, 0.0f, 3.0f, 1.0f},
        {1.0f, 1.5f, 3.0f, 2.5f}, {1.0f, -1.5f, 3.0f, 2.5f}, {0.0f, -7.0f, 3.0f, 2.0f},
        {5.0f, 0.0f, 0.0f, 0.0f}, {5.0f, 1.0f, -2.0f, 0.0f}, {0.0f, -1e-9f, 3.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const f32 phase = TimedPhase::At(c.clock, c.offset, c.cycle);
        EXPECT_NEAR(phase, c.phase, 1e-5f) << c.clock << " " << c.offset << " " << c.cycle;
        EXPECT_GE(phase, 0.0f);
        if (c.cycle > 0.0f) {
            EXPECT_LT(phase, c.cycle);
        }
    }
}

TEST(TorpedoHeadingTest, TheHeadingTurnsHalfForLeftAndWholeForDown) {
    const struct {
        tbVector3 heading;
        f32 rotation, angle;
    } cases[] = {{{1.0f, 1.0f, 0.0f}, 0.0f, 0.0f},
                 {{-1.0f, 1.0f, 0.0f}, 0.0f, kPi},
                 {{1.0f, -1.0f, 0.0f}, 0.5f, 0.5f + 2.0f * kPi},
                 {{-1.0f, -1.0f, 0.0f}, 0.25f, 0.25f + 3.0f * kPi}};
    for (const auto& c : cases) EXPECT_NEAR(Torpedo::HeadingAngle(c.heading, c.rotation), c.angle, 1e-5f);
}

TEST_F(TorpedoLauncherTest, ATimedLauncherStartsWhereItsPhaseSaysThenFiresAndReloads) {
    // On 1 s, off 1 s, built at clock 0: a phase up to the off time starts loaded, waiting out
    // the rest of the cycle; a later one starts empty and reloads at once. A negative offset
    // names the phase that far back in the cycle.
    const struct {
        const char* offset;
        int32 startState;
        f32 firesAt;
    } cases[] = {{"0", TorpedoLauncher::kState_Loaded, 2.0f},
                 {"0.5", TorpedoLauncher::kState_Loaded, 1.5f},
                 {"1.5", TorpedoLauncher::kState_Empty, 0.5f + 1.0f},
                 {"-0.5", TorpedoLauncher::kState_Empty, 0.5f + 1.0f}};
    for (const auto& c : cases) {
        Fresh();
        TorpedoLauncher* launcher = Make({{"TIMEON", "1"}, {"TIMEOFF", "1"}, {"TIMEOFFSET", c.offset}});
        EXPECT_EQ(launcher->GetState(), c.startState) << c.offset;
        EXPECT_EQ(launcher->GetTorpedo() != nullptr, c.startState == TorpedoLauncher::kState_Loaded) << c.offset;
        const f32 fired = TimeUntil(launcher, TorpedoLauncher::kState_Firing, 4.0f);
        EXPECT_NEAR(fired, c.firesAt, 0.15f) << c.offset;
        EXPECT_EQ(launcher->GetTorpedo(), nullptr) << c.offset;
    }
    // One whole round: fire, empty for the off time, a half-second reload, loaded for the on time.
    Fresh();
    TorpedoLauncher* launcher = Make({{"TIMEON", "1"}, {"TIMEOFF", "1"}, {"TIMEOFFSET", "1"}});
    ASSERT_GT(TimeUntil(launcher, TorpedoLauncher::kState_Firing, 2.0f), 0.0f);
    const f32 empty = TimeUntil(launcher, TorpedoLauncher::kState_Empty, 1.0f);
    EXPECT_NEAR(empty, 0.3f, 0.05f);
    EXPECT_NEAR(TimeUntil(launcher, TorpedoLauncher::kState_Reloading, 2.0f), 1.0f, 0.05f);
    ASSERT_NE(launcher->GetTorpedo(), nullptr);
    const tbVector3 start = launcher->GetTorpedo()->GetPosition();
    EXPECT_NEAR(launcher->GetLoadPosition().x - start.x, TorpedoLauncher::kReloadDistance, 0.05f);
    EXPECT_NEAR(TimeUntil(launcher, TorpedoLauncher::kState_Loaded, 2.0f), 0.5f, 0.05f);
    EXPECT_NEAR(launcher->GetTorpedo()->GetPosition().x, launcher->GetLoadPosition().x, 1e-3f);
    EXPECT_NEAR(TimeUntil(launcher, TorpedoLauncher::kState_Firing, 2.0f), 1.0f, 0.05f);
}

TEST_F(TorpedoLauncherTest, WithoutAnOnTimeOnlyAHitFiresAndWithoutAnOffTimeNoReload) {
    const struct {
        ObjectTestScreen::Properties keys;
        int32 hitType;
        bool fires;
        bool logs;
    } cases[] = {
        {{{"TIMEON", "0"}, {"TIMEOFF", "1"}}, 1, true, false},
        {{{"TIMEON", "-2"}, {"TIMEOFF", "1"}}, 1, true, true},  // a negative time is none
        {{{"TIMEON", "0"}, {"TIMEOFF", "1"}, {"HITTABLE", ""}}, 1, false, false},
        {{{"TIMEON", "0"}, {"TIMEOFF", "1"}}, 28, false, false},  // passes through the tube
    };
    for (const auto& c : cases) {
        Fresh();
        tbLogCapture log;
        TorpedoLauncher* launcher = Make(c.keys);
        EXPECT_EQ(log.Contains("TIMEON -2 is no time"), c.logs);
        for (int32 i = 0; i < 180; ++i) m_screen->Frame(kFrame);
        EXPECT_EQ(launcher->GetState(), TorpedoLauncher::kState_Loaded);
        const AttackData hit = Hit(c.hitType);
        if (launcher->GetHitFlags(hit) != 0) launcher->OnDamaged(hit);
        EXPECT_EQ(TimeUntil(launcher, TorpedoLauncher::kState_Firing, 0.5f) > 0.0f, c.fires) << c.hitType;
    }
    // No off time: a fired launcher stays empty.
    Fresh();
    TorpedoLauncher* launcher = Make({{"TIMEON", "0.5"}, {"TIMEOFF", "0"}});
    ASSERT_GT(TimeUntil(launcher, TorpedoLauncher::kState_Empty, 2.0f), 0.0f);
    EXPECT_LT(TimeUntil(launcher, TorpedoLauncher::kState_Reloading, 5.0f), 0.0f);
}

TEST_F(TorpedoLauncherTest, AHeldTorpedoTakenAwayLeavesTheTubeToReload) {
    TorpedoLauncher* launcher = Make({{"TIMEON", "0"}, {"TIMEOFF", "1"}});
    m_screen->Frame(kFrame);
    ASSERT_NE(launcher->GetTorpedo(), nullptr);
    launcher->GetTorpedo()->SetFlag(tbActor::kFlag_DestroyPending);
    EXPECT_GT(TimeUntil(launcher, TorpedoLauncher::kState_Empty, 0.2f), 0.0f);
    EXPECT_GT(TimeUntil(launcher, TorpedoLauncher::kState_Loaded, 2.5f), 0.0f);
    EXPECT_NE(launcher->GetTorpedo(), nullptr);
}

TEST_F(TorpedoLauncherTest, ATorpedoWobblesSpeedsUpToItsTopSpeedAndIsShotProofAtFirst) {
    TorpedoLauncher* launcher =
        Make({{"TIMEON", "0"}, {"TIMEOFF", "0"}, {"SHAKE_TIME", "0.25"}, {"MAXVEL", "10"}}, -15.0f, 0.0f);
    m_screen->Frame(kFrame);
    tbActorRef ref(launcher->GetTorpedo());
    ASSERT_TRUE(ref.Get());
    auto* torpedo = static_cast<Torpedo*>(ref.Get());
    EXPECT_FLOAT_EQ(torpedo->GetMaxVel(), 10.0f);
    launcher->OnDamaged(Hit(1));
    m_screen->Frame(kFrame);
    m_screen->Frame(kFrame);
    EXPECT_EQ(torpedo->GetState(), Torpedo::kState_Wobble);
    const f32 x0 = torpedo->GetPosition().x;
    for (int32 i = 0; i < 12; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(torpedo->GetState(), Torpedo::kState_Wobble);
    for (int32 i = 0; i < 3; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(torpedo->GetState(), Torpedo::kState_Flying);
    EXPECT_NEAR(torpedo->GetPosition().x, x0, 0.05f) << "it does not move while it wobbles";
    // Shot in its first half second: no blast.
    torpedo->OnKilled(Hit(2));
    m_screen->Frame(kFrame);
    EXPECT_EQ(torpedo->GetState(), Torpedo::kState_Flying);
    EXPECT_GT(torpedo->GetVelocity().x, 0.0f);
    for (int32 i = 0; i < 60; ++i) m_screen->Frame(kFrame);
    ASSERT_EQ(torpedo->GetState(), Torpedo::kState_Flying);
    // 20 a second from 1: the top speed of 10 is reached after 0.45 s and held.
    EXPECT_NEAR(torpedo->GetVelocity().x, 10.0f, 1e-3f);
    EXPECT_NEAR(torpedo->GetVelocity().y, 0.0f, 1e-3f);
    const int32 blasts = int32(m_screen->Env().CountActorsByType(Explosion::kTypeKey));
    torpedo->OnKilled(Hit(2));
    for (int32 i = 0; i < 3 && ref.Get(); ++i) m_screen->Frame(kFrame);
    EXPECT_FALSE(ref.Get());
    EXPECT_EQ(int32(m_screen->Env().CountActorsByType(Explosion::kTypeKey)), blasts + 2);
}

TEST_F(TorpedoLauncherTest, ATorpedoBlowsUpAtAWallAndAtOneRightAheadOfTheTube) {
    const struct {
        f32 wallX;
        f32 within;
    } cases[] = {{10.0f, 2.0f}, {-3.0f, 0.25f}};
    for (const auto& c : cases) {
        Fresh();
        m_screen->AddWall(c.wallX, 0.0f, 0.5f, 6.0f);
        TorpedoLauncher* launcher = Make({{"TIMEON", "0"}, {"TIMEOFF", "0"}}, -6.0f, 0.0f);
        m_screen->Frame(kFrame);
        tbActorRef ref(launcher->GetTorpedo());
        ASSERT_TRUE(ref.Get());
        const int32 blasts = int32(m_screen->Env().CountActorsByType(Explosion::kTypeKey));
        launcher->OnDamaged(Hit(1));
        int32 frames = 0;
        while (ref.Get() && f32(frames) * kFrame < c.within) {
            m_screen->Frame(kFrame);
            ++frames;
        }
        EXPECT_FALSE(ref.Get()) << c.wallX;
        EXPECT_EQ(int32(m_screen->Env().CountActorsByType(Explosion::kTypeKey)), blasts + 2) << c.wallX;
    }
}

}  // namespace

}  // namespace TorpedoLauncherTests
