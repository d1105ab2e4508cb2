// The chain bomb: links between two chains in each other's reach, self-advance, the closing
// sound, the core blast's projectiles and ellipse, and the tracker that takes the projectiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PlayerTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/Explosion.h"
#include "effects/ExplosionChain.h"
#include "effects/ProjectileTracker.h"
#include "framework/gkEnv.h"
#include "scene/tbActorRef.h"
#include "tbSampleDevoveHero.h"
#include "tbSampleEffects.h"
#include "tbToolFiles.h"
#include "world/tbEnv.h"
#include "tbTestFrame.h"

namespace ExplosionChainTests {

namespace {

/// The frames of a stage's sequence before its "chain" window opens.
constexpr f32 kWindowOpens = tbSampleDevoveHero::kChainFirstFrame * tbSampleDevoveHero::kComponentFrameSeconds;

class ExplosionChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = std::make_unique<PlayerTestScreen>();
        std::string error;
        ASSERT_TRUE(tbToolFiles::MakeDirs("playerDevove", &error)) << error;
        ASSERT_TRUE(
            tbToolFiles::Write(tbSampleDevoveHero::kComponentPath, tbSampleDevoveHero::ComponentBundle(), &error))
            << error;
        ASSERT_TRUE(tbSampleEffects::Write(".", &error)) << error;
    }
    tbEnv& Env() { return m_screen->Env(); }
    ExplosionChain* Add(f32 x) {
        auto* chain = new ExplosionChain(&Env(), tbVector3(x, 0, 0), 0, false);
        Env().AddActor(chain);
        return chain;
    }
    void Run(f32 seconds) {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += kFrame) m_screen->Frame();
    }
    static int32 Count(const std::vector<int32>& sounds, int32 event) {
        return int32(std::count(sounds.begin(), sounds.end(), event));
    }

    std::unique_ptr<PlayerTestScreen> m_screen;
};

TEST_F(ExplosionChainTest, TwoChainsInReachLinkIntoOne) {
    ExplosionChain* first = Add(0.0f);
    tbActorRef second(Add(1.5f));
    EXPECT_EQ(first->GetStage(), 1);
    EXPECT_EQ(first->GetCombat().GetAttackMask(), 30u);
    EXPECT_EQ(first->GetCombat().GetAttackData().GetType(), 20);
    const int32 firstId = first->GetCombat().GetAttackData().GetId();
    Run(kWindowOpens + kFrame);
    // The first chain updated saw the second in its reach: the second grew, the first is gone.
    ASSERT_TRUE(second.Get());
    auto* grown = static_cast<ExplosionChain*>(second.Get());
    EXPECT_EQ(grown->GetStage(), 2);
    EXPECT_EQ(Env().CountActorsByType(ExplosionChain::kTypeKey), 1u);
    EXPECT_TRUE(grown->GetAnim()->IsPlaying("component2"));
    EXPECT_NE(grown->GetCombat().GetAttackData().GetId(), firstId) << "a fresh attack";
    // At stage 2 the reach is 2.8.
    Run(kWindowOpens);
    ASSERT_TRUE(grown->GetAnim()->HasNode("chain"));
    EXPECT_TRUE(grown->IsInChainRange(grown->GetPosition() + tbVector3(2.7f, 0, 0)));
    EXPECT_FALSE(grown->IsInChainRange(grown->GetPosition() + tbVector3(2.9f, 0, 0)));
}

TEST_F(ExplosionChainTest, ALoneChainFadesAfterItsFirstStage) {
    ExplosionChain* chain = Add(0.0f);
    tbActorRef ref(chain);
    EXPECT_FALSE(chain->IsInChainRange(tbVector3(0.5f, 0, 0))) << "no marker on the first frame";
    int32 frames = 0;
    while (ref.Get() && frames < 120) {
        m_screen->Frame();
        ++frames;
    }
    EXPECT_FALSE(ref.Get());
    EXPECT_NEAR(f32(frames) * kFrame, tbSampleDevoveHero::kComponentFrames * tbSampleDevoveHero::kComponentFrameSeconds,
                3.0f * kFrame);
    EXPECT_EQ(Env().CountActorsByType(ExplosionChain::kProjectileTypeKey), 0u);
    EXPECT_EQ(Env().CountActorsByType(Explosion::kTypeKey), 0u) << "no ellipse";
}

TEST_F(ExplosionChainTest, SelfAdvanceClimbsToTheCoreBlast) {
    ExplosionChain* chain = Add(0.0f);
    chain->EnableSelfAdvance();
    ProjectileTracker tracker;
    auto* owner = new tbActor(&Env(), nullptr);
    Env().AddActor(owner);
    chain->SetTracker(owner, &tracker);
    tbActorRef ref(chain);
    Run(kWindowOpens);
    // One stage every 1/12 s while the marker shows.
    int32 frames = 0;
    while (chain->GetStage() == 1 && frames < 30) {
        m_screen->Frame();
        ++frames;
    }
    EXPECT_EQ(chain->GetStage(), 2);
    EXPECT_NEAR(f32(frames) * kFrame, kFrame + 1.0f / 12.0f, 1.5f * kFrame);
    for (int32 i = 0; i < 90 && ref.Get() && !chain->HasFiredCore(); ++i) m_screen->Frame();
    ASSERT_TRUE(chain->HasFiredCore());
    EXPECT_TRUE(chain->GetCombat().GetAttackData().HasFlags(0x400));
    EXPECT_EQ(Env().CountActorsByType(ExplosionChain::kProjectileTypeKey), 4u);
    EXPECT_EQ(tracker.CountLive(), 4);
    EXPECT_EQ(Env().CountActorsByType(Explosion::kTypeKey), 8u) << "the ellipse";
    const std::vector<int32>& sounds = chain->GetPlayedSounds();
    EXPECT_GE(Count(sounds, 561), 3) << "stage 1, 2, 3 and any raise after";
    EXPECT_GE(chain->GetStage(), 3);
    EXPECT_EQ(Count(sounds, 560), 1);
    EXPECT_EQ(Count(sounds, 562), 3) << "once per window";
    // The core lingers hidden for 0.25 s after its sequence, then leaves.
    Run(0.5f + 0.3f);
    EXPECT_FALSE(ref.Get());
}

TEST_F(ExplosionChainTest, ClosingSoundOncePerWindowAndNoShotsForAGoneOwner) {
    ExplosionChain* chain = Add(0.0f);
    Run(0.45f);
    EXPECT_EQ(chain->GetChainWindow(), 2);
    EXPECT_EQ(Count(chain->GetPlayedSounds(), 562), 1);

    // The tracker's owner leaves before the core blast: the shots fly, none is tracked.
    ExplosionChain* core = Add(10.0f);
    core->EnableSelfAdvance();
    ProjectileTracker tracker;
    auto* owner = new tbActor(&Env(), nullptr);
    Env().AddActor(owner);
    core->SetTracker(owner, &tracker);
    owner->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame();
    for (int32 i = 0; i < 90 && !core->HasFiredCore(); ++i) m_screen->Frame();
    ASSERT_TRUE(core->HasFiredCore());
    EXPECT_EQ(tracker.CountLive(), 0);
}

TEST(ProjectileTrackerTest, FourSlotsThatFreeThemselves) {
    PlayerTestScreen screen;
    ProjectileTracker tracker;
    std::vector<tbActor*> shots;
    for (int32 i = 0; i < 5; ++i) {
        shots.push_back(new tbActor(&screen.Env(), nullptr));
        screen.Env().AddActor(shots.back());
    }
    for (int32 i = 0; i < 4; ++i) EXPECT_TRUE(tracker.Add(shots[size_t(i)]));
    EXPECT_FALSE(tracker.Add(shots[4])) << "all four in use";
    shots[1]->SetFlag(tbActor::kFlag_DestroyPending);
    screen.Frame();
    EXPECT_EQ(tracker.CountLive(), 3);
    EXPECT_TRUE(tracker.Add(shots[4]));
    EXPECT_EQ(tracker.Get(1), shots[4]);
}

}  // namespace

}  // namespace ExplosionChainTests
