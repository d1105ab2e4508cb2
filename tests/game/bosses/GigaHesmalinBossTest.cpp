// The giant hesmalin: her start, the attack choice and its holds, the pillar stomp, the bounces
// that knock her away, the fireball patterns, and both ends of her defeat (the challenge's
// celebration and the outro that carries the hero off while her body dissolves).

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "StateTrace.h"
#include "bosses/GigaHesmalinBoss.h"
#include "bosses/GigaHesmalinGround.h"
#include "bosses/GigaHesmalinProj.h"
#include "bosses/ReriruVovadeGiga.h"
#include "combat/AttackData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/GorvinRuzeze.h"
#include "math/tbRandom.h"
#include "tbGLTestContext.h"
#include "tbSampleHero.h"
#include "tbSampleHesmalin.h"
#include "tbSampleHesmalinEndings.h"
#include "world/tbEnv.h"

namespace GigaHesmalinBossTests {
namespace {

using Giant = GigaHesmalinBoss;
using Ground = GigaHesmalinGround;
using Companion = ReriruVovadeGiga;

class GigaHesmalinBossTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void Build(int32 mode, bool skipIntro) {
        tbRandom::Seed(7);
        m_savedCampaign = g_saveSlot.uPlayerType;
        g_saveSlot.uPlayerType = 0;
        m_kit.reset(new EnemyTestKit(false, mode));
        std::string error;
        EXPECT_TRUE(tbSampleHesmalin::WriteBundles(".", &error)) << error;
        EXPECT_TRUE(tbSampleHesmalinEndings::WriteBundles(".", &error)) << error;
        EXPECT_TRUE(tbSampleHero::Write(".", &error)) << error;
        ASSERT_EQ(Ground::CreateRowOn(m_kit->ScreenEnv(), true, false), Ground::kCount);
        m_companion = Companion::CreateOn(m_kit->ScreenEnv(), Top(4) + tbVector3(0.0f, 1.2f, 0.0f), false);
        m_hero = new GorvinRuzeze(m_kit->ScreenEnv(), nullptr, Top(2) + tbVector3(0.0f, 1.0f, 0.0f), 1.0f, 0);
        m_kit->AddToScreen(m_hero);
        m_giant = Giant::CreateOn(m_kit->ScreenEnv(), Top(4) + tbVector3(0.0f, 12.0f, 0.0f), skipIntro);
        ASSERT_NE(m_giant, nullptr);
    }
    void TearDown() override {
        m_kit.reset();
        g_saveSlot.uPlayerType = m_savedCampaign;
    }
    tbVector3 Top(int32 i) const {
        tbActor* found[Ground::kCount] = {};
        m_kit->ScreenEnv()->FindActorsByType(Ground::kCount, found, Ground::kTypeKey);
        std::sort(found, found + Ground::kCount,
                  [](tbActor* a, tbActor* b) { return a->GetPosition().x < b->GetPosition().x; });
        return static_cast<Ground*>(found[i])->GetTop();
    }
    /// Frames until the giant is in `state`; false when `seconds` pass first.
    bool RunUntil(int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            if (m_giant->GetState() == state) return true;
            const int32 now = m_giant->GetState();
            if (now >= 0 && (m_trace.empty() || m_trace.back() != now)) m_trace.push_back(now);
            m_kit->Frames(1);
        }
        return m_giant->GetState() == state;
    }
    std::string Trace() const { return StateTrace::Text(m_trace); }
    /// Into the fight at once, with the hero standing on a pillar.
    void Fight(int32 mode = gkEnv::kMode_Stage) {
        Build(mode, true);
        ASSERT_TRUE(RunUntil(Giant::kState_Hover, 4.0f)) << Trace();
        m_kit->Frames(30);
        m_trace.clear();
    }
    void SetHealthFraction(f32 fraction) {
        CombatCore& core = m_giant->GetCombat();
        core.SetHealth(core.GetMaxHealth() * fraction);
        m_giant->OnDamaged(EnemyTestKit::Blow(1, m_giant->GetPosition(), 1.0f, 0.0f));
    }
    /// The hover state with its wait run out, so that the next frame chooses.
    void ChooseNext(int32 counter) {
        m_giant->GetStateComponent().ForceState(Giant::kState_Hover, true);
        m_giant->SetActionCounter(counter);
        m_giant->GetStateComponent().SetTimeInState(5.0f);
        m_kit->Frames(1);
    }
    int32 ShotCount() {
        int32 n = 0;
        m_giant->GetChildren().ForEach<tbActor>([&n](tbActor* child) {
            if (dynamic_cast<GigaHesmalinProj*>(child)) ++n;
        });
        return n;
    }

    std::unique_ptr<EnemyTestKit> m_kit;
    Giant* m_giant = nullptr;
    Companion* m_companion = nullptr;
    GorvinRuzeze* m_hero = nullptr;
    std::vector<int32> m_trace;
    uint32 m_savedCampaign = 0;
};

TEST_F(GigaHesmalinBossTest, TheIntroRunsEyesFadeAndAppearanceIntoTheFight) {
    Build(gkEnv::kMode_Stage, false);
    ASSERT_TRUE(RunUntil(Giant::kState_Hover, 12.0f)) << Trace();
    // The battle start hands over to the hover in the frame it begins.
    EXPECT_EQ(Trace(), "16 17 18 ");
    m_kit->Frames(2);
    // The fight start: the companion goes to work and a death comes back onto pillar 3.
    EXPECT_GE(m_companion->GetState(), Companion::kState_Decide);
    const CheckpointRecord& checkpoint = g_sessionManager.GetCheckpoint();
    EXPECT_TRUE(checkpoint.m_valid);
    EXPECT_NEAR(checkpoint.m_position.x, Top(3).x, 1e-4f);
    EXPECT_NEAR(checkpoint.m_position.y, Top(3).y + 0.115f, 1e-3f);
    EXPECT_TRUE(m_giant->IsThreatening());
}

TEST_F(GigaHesmalinBossTest, SkippingTheIntroStartsAtTheAppearance) {
    Build(gkEnv::kMode_Stage, true);
    m_kit->Frames(1);
    EXPECT_EQ(m_giant->GetState(), Giant::kState_Appear);
    ASSERT_TRUE(RunUntil(Giant::kState_Hover, 3.0f)) << Trace();
    EXPECT_EQ(Trace(), "18 ");
}

TEST_F(GigaHesmalinBossTest, TheAttackChoiceFollowsTheCounterAndHerHealth) {
    Fight();
    const struct {
        f32 health;
        int32 counter, hand;
        std::set<int32> patterns;
    } cases[] = {
        // First half: hands with the weaving pair, every third turn the mouth's streams.
        {1.0f, 0, -1, {3}},
        {1.0f, 2, Giant::kHand_Mouth, {0, 1}},
        {0.7f, 5, Giant::kHand_Mouth, {0, 1}},
        // Second half (N = 5): both hands in the first five of ten turns.
        {0.5f, 2, Giant::kHand_Both, {5}},
        {0.5f, 3, Giant::kHand_Both, {6, 7}},
        {0.5f, 8, -1, {3}},
        {0.3f, 4, Giant::kHand_Mouth, {2}},
    };
    for (const auto& c : cases) {
        SetHealthFraction(c.health);
        ChooseNext(c.counter);
        EXPECT_EQ(m_giant->GetState(), Giant::kState_Raise) << c.health << " " << c.counter;
        if (c.hand >= 0) {
            EXPECT_EQ(m_giant->GetHandKind(), c.hand) << c.health << " " << c.counter;
        } else {
            EXPECT_TRUE(m_giant->GetHandKind() == Giant::kHand_Left || m_giant->GetHandKind() == Giant::kHand_Right);
        }
        EXPECT_EQ(c.patterns.count(m_giant->GetPattern()), 1u) << c.health << " " << c.counter;
        EXPECT_EQ(m_giant->GetActionCounter(), c.counter + 1);
    }
    // Patterns 6 and 7 alternate.
    SetHealthFraction(0.5f);
    ChooseNext(3);
    const int32 first = m_giant->GetPattern();
    ChooseNext(3);
    EXPECT_EQ(m_giant->GetPattern(), first == 6 ? 7 : 6);
}

TEST_F(GigaHesmalinBossTest, AHeroStillBouncingHoldsTheNextAttack) {
    Fight();
    m_hero->SetPosition(m_hero->GetPosition() + tbVector3(0.0f, 6.0f, 0.0f), true);
    m_kit->Frames(1);
    ASSERT_FALSE(m_hero->IsOnGround());
    m_giant->SetHoldFlag();
    ChooseNext(0);
    EXPECT_EQ(m_giant->GetState(), Giant::kState_Hover);
    EXPECT_TRUE(m_giant->IsHolding());
    // Down again, the hold clears and she attacks.
    for (int32 i = 0; i < 180 && !m_hero->IsOnGround(); ++i) m_kit->Frames(1);
    ASSERT_TRUE(m_hero->IsOnGround());
    ChooseNext(0);
    EXPECT_EQ(m_giant->GetState(), Giant::kState_Raise);
    EXPECT_FALSE(m_giant->IsHolding());
}

TEST_F(GigaHesmalinBossTest, AStompTurnWaitsForStandingPillarsThenStompsAndRises) {
    Fight();
    SetHealthFraction(0.5f);
    ASSERT_TRUE(m_giant->IsSecondHalf());
    const int32 under = Giant::PillarIndexAt(m_giant->GetPosition().x, Top(0).x);
    Ground* pillar = nullptr;
    {
        tbActor* found[Ground::kCount] = {};
        m_kit->ScreenEnv()->FindActorsByType(Ground::kCount, found, Ground::kTypeKey);
        for (tbActor* a : found) {
            if (static_cast<Ground*>(a) == m_giant->GetPillar(under)) pillar = static_cast<Ground*>(a);
        }
    }
    ASSERT_NE(pillar, nullptr);
    pillar->SetPieceState(Ground::kState_Down);
    ChooseNext(0);
    EXPECT_EQ(m_giant->GetState(), Giant::kState_Hover);
    EXPECT_EQ(m_giant->GetPillarIndex(), -1);
    EXPECT_GT(m_giant->GetStompRetryTime(), 0.0f);
    EXPECT_EQ(m_giant->GetActionCounter(), 0);
    // The pillar back, she aims, falls, stomps it into the pit and rises again.
    pillar->SetPieceState(Ground::kState_Standing);
    m_giant->GetStateComponent().SetTimeInState(5.0f);
    ASSERT_TRUE(RunUntil(Giant::kState_AimStomp, 0.5f)) << Trace();
    ASSERT_TRUE(RunUntil(Giant::kState_Stomp, 3.0f)) << Trace();
    m_kit->Frames(2);
    EXPECT_TRUE(pillar->GetPieceState() == Ground::kState_Sink || pillar->GetPieceState() == Ground::kState_Down);
    ASSERT_TRUE(RunUntil(Giant::kState_Hover, 4.0f)) << Trace();
    EXPECT_NEAR(m_giant->GetPosition().y, m_giant->GetSpawn().y, 0.45f);
}

TEST_F(GigaHesmalinBossTest, ThreeBouncesInOneStreakKnockHerAway) {
    Fight();
    m_giant->GetStateComponent().ForceState(Giant::kState_Hover, true);
    m_kit->Frames(1);
    m_hero->GetState().ForceState(GorvinRuzeze::kState_DownThrust, true);
    const tbVector3 above = m_giant->GetPosition() + tbVector3(0.0f, 8.0f, 0.0f);
    int32 bounces = 0;
    for (int32 strike = 0; strike < 3; ++strike) {
        m_hero->SetPosition(above, true);
        m_hero->GetState().ForceState(GorvinRuzeze::kState_DownThrust, true);
        m_giant->OnDamaged(EnemyTestKit::Blow(4, m_hero->GetPosition(), 0.0f, 0.0f));
        m_kit->Frames(1);
        bounces = m_giant->GetBounceCount();
        if (strike < 2) {
            EXPECT_EQ(m_giant->GetState(), Giant::kState_Hover) << strike;
            EXPECT_EQ(bounces, strike + 1);
        }
    }
    EXPECT_EQ(m_giant->GetState(), Giant::kState_KnockedAway) << bounces;
    const f32 from = m_giant->GetPosition().x;
    ASSERT_TRUE(RunUntil(Giant::kState_Hover, 2.0f)) << Trace();
    // She is thrown toward the arena's middle, 12 or more away.
    const f32 moved = m_giant->GetPosition().x - from;
    EXPECT_GE(std::fabs(moved), 11.9f);
    EXPECT_EQ(moved > 0.0f, from <= m_giant->GetArenaCentreX());
}

TEST_F(GigaHesmalinBossTest, TheMouthsStreamFeedsTheShieldSpotAndNeverLowersAHand) {
    Fight();
    m_giant->SetHandKind(Giant::kHand_Mouth);
    m_giant->SetPattern(1);
    m_giant->GetStateComponent().SetState(Giant::kState_Raise, true);
    ASSERT_TRUE(RunUntil(Giant::kState_Attack, 1.0f)) << Trace();
    m_kit->Frames(30);
    EXPECT_GE(ShotCount(), 4);
    EXPECT_GE(m_giant->GetShieldSpotX(), Top(0).x);
    EXPECT_LE(m_giant->GetShieldSpotX(), Top(8).x + 1.6f);
    // The mouth has no hand to lower: the end of the attack is at once the hover again.
    ASSERT_TRUE(RunUntil(Giant::kState_Hover, 6.0f)) << Trace();
    EXPECT_EQ(Trace(), "1 36 37 ");
    EXPECT_LT(m_giant->GetShieldSpotX(), 0.0f);
}

TEST_F(GigaHesmalinBossTest, TheWeavingPairAndTheOrbitingShotsLeaveBothHands) {
    Fight();
    const struct {
        int32 hand, pattern, kind, least;
    } cases[] = {
        {Giant::kHand_Left, 3, GigaHesmalinProj::kKind_Weave, 2},
        {Giant::kHand_Both, 6, GigaHesmalinProj::kKind_Orbit, 8},
    };
    for (const auto& c : cases) {
        m_giant->SetHandKind(c.hand);
        m_giant->SetPattern(c.pattern);
        m_giant->GetStateComponent().SetState(Giant::kState_Attack, true);
        m_kit->Frames(61);
        int32 ofKind = 0;
        m_giant->GetChildren().ForEach<tbActor>([&](tbActor* child) {
            auto* shot = dynamic_cast<GigaHesmalinProj*>(child);
            if (shot && shot->GetKind() == c.kind) ++ofKind;
            if (shot && c.kind == GigaHesmalinProj::kKind_Weave) {
                EXPECT_NE(shot->GetPartner(), nullptr);
            }
        });
        EXPECT_GE(ofKind, c.least) << c.pattern;
    }
}

TEST_F(GigaHesmalinBossTest, BeatenInAChallengeTheHeroesCelebrateAndNoOutroRuns) {
    Fight(gkEnv::kMode_Challenge);
    m_giant->GetCombat().SetHealth(0.0f);
    m_giant->OnKilled(EnemyTestKit::Blow(1, m_giant->GetPosition()));
    m_kit->Frames(1);
    EXPECT_EQ(m_giant->GetState(), Giant::kState_Death);
    EXPECT_TRUE(m_giant->IsDying());
    EXPECT_EQ(m_giant->GetHitFlags(EnemyTestKit::Blow(1, m_giant->GetPosition())), 0u);
    EXPECT_TRUE(m_companion->IsHesmalinDefeated());
    // The death's flash slows the game down while she sinks.
    ASSERT_TRUE(RunUntil(Giant::kState_Shatter, 20.0f)) << Trace();
    m_kit->Frames(300);
    EXPECT_EQ(m_giant->GetState(), Giant::kState_Shatter);
}

TEST_F(GigaHesmalinBossTest, TheOutroCarriesTheHeroOffWhileHerBodyDissolves) {
    Fight();
    m_giant->GetCombat().SetHealth(0.0f);
    m_giant->OnKilled(EnemyTestKit::Blow(1, m_giant->GetPosition()));
    ASSERT_TRUE(RunUntil(Giant::kState_Carry, 40.0f)) << Trace();
    // 25 hands over to 26 in the frame it begins.
    EXPECT_EQ(Trace(), "1 4 20 21 22 23 24 26 23 24 27 28 29 ");
    ASSERT_NE(m_giant->GetCarrier(), nullptr);
    ASSERT_TRUE(RunUntil(Giant::kState_End, 6.0f)) << Trace();
    EXPECT_TRUE(m_giant->IsCarrying());
    // The carried hero rides with the fenmok ruzeze, and the body has been dissolving since.
    EXPECT_NEAR(m_hero->GetPosition().x, m_giant->GetCarrier()->GetPosition().x, 2.0f);
    ASSERT_GT(m_giant->GetDissolveRows(), 0);
    EXPECT_GT(m_giant->CountDissolvedRows(), 0);
    EXPECT_LT(m_giant->CountDissolvedRows(), m_giant->GetDissolveRows());
}

}  // namespace
}  // namespace GigaHesmalinBossTests
