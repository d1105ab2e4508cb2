// The giant card sorceress's projectiles, traced: lantern volleys, the spiral orbs' fan and
// dashes, the ring orbs' pulse by mode, the flames that split into waves, and what her hops
// and her absence end.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "GigaCardiaTestKit.h"
#include "bosses/GigaCardiaBoss.h"
#include "bosses/GigaCardiaProj.h"
#include "effects/AnimEffect.h"
#include "physics/tbPhysicsCharacterBox2D.h"

namespace GigaCardiaProjTests {

namespace {

using G = GigaCardiaBoss;
using P = GigaCardiaProj;
using GigaCardiaProjTest = GigaCardiaRoomTest;

TEST(GigaCardiaProjRules, KindsAndTheirTimings) {
    const struct {
        int32 kind;
        const char* sequence;
        uint16 palette;
    } rows[] = {{0, "orbSmall", 691}, {1, "orbSpiral", 692}, {2, "orbSmall", 694}, {3, "orbSpiral", 693},
                {4, "orbLarge", 691}, {5, "flameDrop", 693}, {6, "flameWave", 693}};
    for (const auto& r : rows) {
        ASSERT_NE(P::GetKindRow(r.kind), nullptr);
        EXPECT_STREQ(P::GetKindRow(r.kind)->sequence, r.sequence);
        EXPECT_EQ(P::GetKindRow(r.kind)->palette, r.palette);
    }
    EXPECT_EQ(P::GetKindRow(7), nullptr);
    // Mode 3 puts the ring's pulse off by 4 s; mode 1 and modes of 0 or less not at all.
    EXPECT_FLOAT_EQ(P::RingDelay(3), 4.0f);
    EXPECT_FLOAT_EQ(P::RingDelay(2), 2.0f);
    for (int32 mode : {1, 0, -4}) EXPECT_FLOAT_EQ(P::RingDelay(mode), 0.0f) << mode;
}

TEST_F(GigaCardiaProjTest, ALanternFiresEveryThirdOfASecondEverySecondShotFasterAndOffLine) {
    G* boss = Fighting();
    (void)boss;
    P* lantern = m_kit.Shoot<P>(tbVector3(0.0f, 8.0f, 0.0f), tbVector3(), P::kKind_Lantern);
    m_kit.Frames(1);
    const int32 count = lantern->GetCount();
    ASSERT_GE(count, 4);
    ASSERT_LE(count, 6);
    std::set<P*> seen;
    std::vector<int32> frames;
    std::vector<f32> speeds;
    int32 frame = 1;
    RunUntil(
        [&] {
            ++frame;
            for (P* shot : LiveOf<P>()) {
                if (shot->GetKind() != P::kKind_Shot || !seen.insert(shot).second) continue;
                frames.push_back(frame);
                speeds.push_back(shot->GetBody()->GetVelocity().Length());
            }
            return int32(frames.size()) == count;
        },
        3.0f);
    ASSERT_EQ(int32(frames.size()), count);
    EXPECT_NEAR(frames[0], 0.8f * 60.0f, 2.0f);
    for (int32 i = 1; i < count; ++i) EXPECT_NEAR(frames[i] - frames[i - 1], 18, 1) << i;
    for (int32 i = 0; i < count; ++i) {
        const bool fast = (count - 1 - i) % 2 == 0;  // counted back from the last shot
        EXPECT_GE(speeds[i], fast ? 10.4f : 8.0f) << i;
        EXPECT_LE(speeds[i], fast ? 13.0f : 10.0f) << i;
    }
    m_kit.Frames(1);
    EXPECT_FALSE(LiveOf<P>().empty());
    for (P* p : LiveOf<P>()) EXPECT_NE(p, lantern) << "the lantern is gone after its last shot";
}

TEST_F(GigaCardiaProjTest, SpiralOrbsFanOutDashPauseAndDashAgain) {
    Fighting();
    const tbVector3 from(0.0f, 10.0f, 0.0f);
    std::vector<P*> orbs;
    for (int32 i = 0; i < 4; ++i) {
        P* orb = new P(m_kit.ScreenEnv(), from, tbVector3(), P::kKind_Spiral);
        orb->SetIndex(i);
        orb->SetCullMode(tbActor::kCull_Never);
        m_kit.AddToScreen(orb);
        orbs.push_back(orb);
    }
    m_kit.Frames(1);
    // With no player the aim falls to the camera's centre, straight down: across it is x.
    const f32 expectX[] = {8.0f, 4.0f, -4.0f, -8.0f};
    const f32 expectY[] = {12.0f, 10.0f, 10.0f, 12.0f};
    for (int32 i = 0; i < 4; ++i) {
        EXPECT_NEAR(std::fabs(orbs[i]->GetFanTarget().x - from.x), std::fabs(expectX[i]), 1e-3f) << i;
        EXPECT_NEAR(orbs[i]->GetFanTarget().y, expectY[i], 1e-3f) << i;
    }
    EXPECT_LT((orbs[0]->GetFanTarget().x - from.x) * (orbs[3]->GetFanTarget().x - from.x), 0.0f);
    std::vector<int32> trace;
    int32 frame = 1, gone = -1, last = -1;
    tbActorWatch watch(orbs[0]);
    RunUntil(
        [&] {
            ++frame;
            if (!watch.Get() || watch.Get()->IsDestroyPending()) {
                gone = frame;
                return true;
            }
            if (last != orbs[0]->GetState()) {
                last = orbs[0]->GetState();
                trace.push_back(last);
                trace.push_back(frame);
            }
            return false;
        },
        5.0f);
    ASSERT_EQ(trace.size(), 8u);
    EXPECT_EQ(trace[0], P::kState_Flight);
    EXPECT_EQ(trace[2], P::kState_Dash);
    EXPECT_EQ(trace[4], P::kState_Pause);
    EXPECT_EQ(trace[6], P::kState_Dash);
    EXPECT_NEAR(trace[3] - 1, 0.4f * 60.0f, 2.0f) << "the fan takes 0.4 s";
    EXPECT_NEAR(trace[5] - trace[3], 0.45f * 60.0f, 2.0f);
    EXPECT_NEAR(trace[7] - trace[5], 0.3f * 60.0f, 2.0f);
    EXPECT_NEAR(gone - trace[7], 3.0f * 60.0f, 2.0f);
}

TEST_F(GigaCardiaProjTest, AFlameThatLandsSplitsIntoTwoWavesRunningApart) {
    Fighting();
    P* flame = m_kit.Shoot<P>(tbVector3(-10.0f, 3.0f, 0.0f), tbVector3(), P::kKind_Flame);
    ASSERT_TRUE(RunUntil([&] { return flame->GetState() == P::kState_End; }, 1.0f));
    std::vector<P*> waves;
    for (P* p : LiveOf<P>()) {
        if (p->GetKind() == P::kKind_Wave) waves.push_back(p);
    }
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_NEAR(std::fabs(waves[0]->GetPosition().x - waves[1]->GetPosition().x), 0.8f, 0.05f);
    EXPECT_NEAR(waves[0]->GetBody()->GetVelocity().x + waves[1]->GetBody()->GetVelocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(waves[0]->GetBody()->GetVelocity().x), 18.0f, 1e-3f);
    const f32 x0 = waves[0]->GetPosition().x;
    m_kit.Frames(10);
    EXPECT_NEAR(std::fabs(waves[0]->GetPosition().x - x0), 18.0f * 10.0f / 60.0f, 0.2f) << "it runs along the floor";
    EXPECT_TRUE(waves[0]->IsFacingLeft() != waves[1]->IsFacingLeft());
}

TEST_F(GigaCardiaProjTest, RingOrbsPulseByModeAndAnEscapeHopPoofsWhatHasNotBegun) {
    G* boss = Fighting();
    P* early = new P(m_kit.ScreenEnv(), tbVector3(-8.0f, 10.0f, 0.0f), tbVector3(), P::kKind_Ring);
    early->SetMode(1);
    P* late = new P(m_kit.ScreenEnv(), tbVector3(8.0f, 10.0f, 0.0f), tbVector3(), P::kKind_Ring);
    late->SetMode(3);
    P* flames = new P(m_kit.ScreenEnv(), tbVector3(0.0f, 12.0f, 0.0f), tbVector3(), P::kKind_FlameLantern);
    flames->SetFlameDelay(5.0f);
    for (P* p : {early, late, flames}) m_kit.AddToScreen(p);
    m_kit.RunFor(0.5f);
    EXPECT_NEAR(early->GetRadius(), 2.0f, 0.1f);
    EXPECT_NEAR(late->GetRadius(), 2.0f, 0.1f);
    m_kit.RunFor(1.5f);
    // At 2 s the mode-1 ring has squeezed for 0.2 s; the mode-3 ring waits 4 s more.
    EXPECT_NEAR(early->GetRadius(), 2.0f - 8.0f * 0.2f, 0.15f);
    EXPECT_NEAR(late->GetRadius(), 2.0f, 0.1f);

    tbActorWatch earlyWatch(early), lateWatch(late), flamesWatch(flames);
    const int32 poofs = Live<AnimEffect>();
    boss->GetCombat().SetHealth(0.5f * G::kHealth + 0.05f);
    boss->GetCombat().ReceiveHit(Hit(boss->GetPosition(), -1), 0);
    ASSERT_TRUE(boss->IsEscapeHop());
    m_kit.Frames(1);
    EXPECT_TRUE(earlyWatch.Get() && !earlyWatch.Get()->IsDestroyPending()) << "past its pulse it flies on";
    EXPECT_TRUE(!lateWatch.Get() || lateWatch.Get()->IsDestroyPending());
    EXPECT_TRUE(!flamesWatch.Get() || flamesWatch.Get()->IsDestroyPending());
    EXPECT_EQ(Live<AnimEffect>(), poofs + 2);
}

TEST_F(GigaCardiaProjTest, WithoutHerEveryProjectileEnds) {
    G* boss = Fighting();
    P* shot = m_kit.Shoot<P>(tbVector3(0.0f, 10.0f, 0.0f), tbVector3(5.0f, 0.0f, 0.0f), P::kKind_Shot);
    m_kit.Frames(1);
    EXPECT_EQ(shot->GetState(), P::kState_Flight);
    delete boss;
    m_kit.Frames(1);
    EXPECT_EQ(shot->GetState(), P::kState_End);
    tbActorWatch watch(shot);
    ASSERT_TRUE(RunUntil([&] { return !watch.Get() || watch.Get()->IsDestroyPending(); }, 1.0f));
}

}  // namespace

}  // namespace GigaCardiaProjTests
