// The giant card sorceress's body: the phases her health passes, the escape hop that a phase
// change or a run of air hits by one player starts, and the hop sequence that carries her
// across the arena and back to hover at her home distance.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "EnemyTestKit.h"
#include "GigaCardiaTestKit.h"
#include "FrameRun.h"
#include "TestHero.h"
#include "scene/tbSpawnPoint.h"
#include "bosses/GigaCardiaBoss.h"
#include "combat/AttackData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "core/tbLogOnce.h"
#include "SampleBundleCache.h"
#include "anim/tbAnimComponent.h"
#include "tbSampleGigaCardia.h"

namespace GigaCardiaBossTests {

namespace {

using G = GigaCardiaBoss;

TEST(GigaCardiaBossRules, PhasesPassByHealthFraction) {
    const struct {
        int32 phase;
        f32 fraction;
        int32 reached;
    } rows[] = {
        {0, 0.95f, 0}, {0, 0.9f, 0},  {0, 0.89f, 1}, {0, 0.55f, 3}, {0, 0.3f, 5},
        {2, 0.7f, 2},  {2, 0.55f, 3}, {4, 0.34f, 5}, {5, 0.0f, 5},
    };
    for (const auto& r : rows)
        EXPECT_EQ(G::AdvancePhase(r.phase, r.fraction), r.reached) << r.phase << " " << r.fraction;
    // The third hit in a row starts a hop in phases 0 to 4, the second in the last phase.
    EXPECT_EQ(G::RepeatHitLimit(0), 1);
    EXPECT_EQ(G::RepeatHitLimit(4), 1);
    EXPECT_EQ(G::RepeatHitLimit(5), 0);
}

using GigaCardiaBossTest = GigaCardiaRoomTest;

TEST_F(GigaCardiaBossTest, BuiltAsTheFactoryBuildsHerSheOpensHerChallengeAndFaces306) {
    SaveManager::GetSaveData().uChallengeUnlocked = 0;
    G* boss = Make();
    EXPECT_EQ(boss->GetTypeKey(), G::kTypeKey);
    EXPECT_EQ(G::s_instance, boss);
    EXPECT_EQ(SaveManager::GetSaveData().uChallengeUnlocked & G::kChallengeBit, G::kChallengeBit);
    EXPECT_EQ(boss->GetStateComponent().GetPendingState(), G::kState_Summon);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), G::kHealth);
    EXPECT_FALSE(boss->ApplySizeCheat());
    EXPECT_EQ(boss->GetScriptEntry(0).kind, G::kScriptEnd);
    EXPECT_EQ(boss->GetScriptCursor(), -1);
    // Home sits 6 right of the room's centre: she keeps that distance as she hovers.
    EXPECT_FLOAT_EQ(boss->GetStartOffset(), 6.0f);
    // A level without the "no_bounce2" layer is told once on her second frame, and she goes on.
    tbLogOnceReset();
    tbLogCapture log;
    m_kit.Frames(1);
    EXPECT_FALSE(log.Contains("no_bounce2"));
    m_kit.Frames(3);
    EXPECT_TRUE(log.Contains("no layer \"no_bounce2\"")) << log.Text();
    EXPECT_EQ(boss->GetState(), G::kState_Summon);
    delete boss;
    EXPECT_EQ(G::s_instance, nullptr);
}

TEST_F(GigaCardiaBossTest, AnIntroSeenPointStartsAtTheHealthBar) {
    tbSpawnPoint* point = m_kit.Screen().MakePoint({{"type", "412"}});
    ASSERT_NE(point, nullptr);
    point->SetKeptValue(0, 1.0f);
    auto* seen = new G(m_kit.ScreenEnv(), point, tbVector3(-6.0f, 4.0f, 0.0f));
    m_kit.AddToScreen(seen);
    EXPECT_EQ(seen->GetStateComponent().GetPendingState(), G::kState_HealthBar);
}

TEST_F(GigaCardiaBossTest, TheHitFlagsOfSplashesAndKnockbackShoves) {
    G* boss = Fighting();
    AttackData splash = EnemyTestKit::Blow(34, boss->GetPosition(), 0.5f);
    EXPECT_EQ(boss->GetHitFlags(splash), 0x800002u);
    AttackData plain = Hit(boss->GetPosition(), 0);
    EXPECT_EQ(boss->GetHitFlags(plain) & 0x8u, 0u);
    boss->SetInvulnerable(true);
    EXPECT_EQ(boss->GetHitFlags(plain), 0u);
    EXPECT_EQ(boss->GetHitFlags(splash), 0u);
}

TEST_F(GigaCardiaBossTest, AHitThroughThreeThresholdsStartsOneEscapeHopAndAFreshScript) {
    G* boss = Fighting();
    boss->GetCombat().SetHealth(0.55f * G::kHealth + 0.1f);
    boss->GetCombat().ReceiveHit(Hit(boss->GetPosition(), -1), 0);
    EXPECT_EQ(boss->GetPhase(), 3);
    EXPECT_EQ(boss->GetCycle(), 0);
    EXPECT_TRUE(boss->IsEscapeHop());
    EXPECT_EQ(boss->GetHitGrace(), 2);
    EXPECT_EQ(boss->GetScriptEntry(0).kind, G::kScriptEnd);
    EXPECT_FLOAT_EQ(boss->GetScriptEntry(0).time, 10000.0f);
    ASSERT_TRUE(RunUntil(boss, G::kState_HopStart, 0.1f));
    EXPECT_GT(boss->GetCancelGrace(), 0) << "the hop cancels the pooled crystals";
    const f32 struckY = boss->GetPosition().y;

    // It leaves after 0.2 s, dips as it crosses to 32 beyond the arena's centre, rests there
    // and glides back in to hover at its home distance.
    ASSERT_TRUE(RunUntil(boss, G::kState_HopAcross, 0.25f));
    f32 lowest = boss->GetPosition().y;
    for (int32 i = 0; i < 120 && boss->GetState() == G::kState_HopAcross; ++i) {
        m_kit.Frames(1);
        lowest = std::fmin(lowest, boss->GetPosition().y);
    }
    EXPECT_EQ(boss->GetState(), G::kState_HopRest);
    EXPECT_NEAR(lowest, struckY - 1.6f, 0.05f);
    EXPECT_NEAR(std::fabs(boss->GetPosition().x - boss->GetArenaCentre().x), 32.0f, 0.01f);
    const f32 farX = boss->GetPosition().x;
    ASSERT_TRUE(RunUntil(boss, G::kState_HopReturn, 0.7f));
    m_kit.Frames(1);
    EXPECT_NEAR(boss->GetPosition().y, boss->GetHome().y, 0.1f) << "its height jumps home at once";
    ASSERT_TRUE(RunUntil(boss, G::kState_Fight, 1.3f));
    const f32 side = farX > boss->GetArenaCentre().x ? 1.0f : -1.0f;
    EXPECT_NEAR(boss->GetPosition().x, boss->GetArenaCentre().x + side * boss->GetStartOffset(), 0.05f);
    EXPECT_NEAR(boss->GetPosition().y, boss->GetHome().y + 0.32f, 0.05f);
}

TEST_F(GigaCardiaBossTest, ARepositionHopBacksUpRisesAndCrossesLow) {
    G* boss = Fighting();
    const tbVector3 from = boss->GetPosition();
    boss->GetStateComponent().SetState(G::kState_HopStart);
    ASSERT_TRUE(RunUntil(boss, G::kState_HopAcross, 1.1f));
    EXPECT_FALSE(boss->IsEscapeHop());
    EXPECT_EQ(boss->GetHopParity(), 1);
    // Facing left she backs 3 to the right and rises 1 on an even hop.
    EXPECT_NEAR(boss->GetPosition().x, from.x + 3.0f, 0.05f);
    EXPECT_NEAR(boss->GetPosition().y, from.y + 1.0f, 0.05f);
    // The first hop's parity is now odd: the crossing dips toward 9.6 below home over 2.5 s.
    f32 lowest = boss->GetPosition().y;
    for (int32 i = 0; i < 160 && boss->GetState() == G::kState_HopAcross; ++i) {
        m_kit.Frames(1);
        lowest = std::fmin(lowest, boss->GetPosition().y);
    }
    EXPECT_EQ(boss->GetState(), G::kState_HopRest);
    EXPECT_NEAR(lowest, boss->GetHome().y - 9.6f, 0.1f);
    EXPECT_NEAR(std::fabs(boss->GetPosition().x - boss->GetArenaCentre().x), 32.0f, 0.01f);
    ASSERT_TRUE(RunUntil(boss, G::kState_Fight, 2.0f));
}

TEST_F(GigaCardiaBossTest, TheThirdAirHitInARowStartsAHopAndLandingResetsTheRun) {
    TestHero* hero = m_kit.AddHero(tbVector3(-6.0f, 9.0f, 0.0f));
    ASSERT_NE(hero, nullptr);
    G* boss = Make();
    EXPECT_FALSE(hero->IsInputEnabled()) << "she takes the players' control as she comes";
    boss->GetStateComponent().SetState(G::kState_FightSetUp);
    ASSERT_TRUE(RunUntil(boss, G::kState_Fight, 0.5f));
    EXPECT_TRUE(hero->IsInputEnabled()) << "and gives it back as the fight starts";
    ASSERT_FALSE(hero->IsOnGround());
    boss->GetCombat().ReceiveHit(Hit(boss->GetPosition(), 0), 0);
    m_kit.Frames(1);
    boss->GetCombat().ReceiveHit(Hit(boss->GetPosition(), 0), 0);
    EXPECT_EQ(boss->GetRepeatHits(), 1);
    EXPECT_EQ(boss->GetState(), G::kState_Fight);

    // The player lands: the run starts over.
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(2.0f), [&] { m_kit.Frames(1); }, [&] { return hero->IsOnGround(); }));
    m_kit.Frames(1);
    boss->GetCombat().ReceiveHit(Hit(boss->GetPosition(), 0), 0);
    EXPECT_EQ(boss->GetRepeatHits(), 0);
    EXPECT_FALSE(boss->GetStateComponent().IsStatePending());

    // A frame on the ground ends that run too; up again, three hits without landing send her off.
    m_kit.Frames(1);
    hero->SetPosition(tbVector3(-6.0f, 9.0f, 0.0f));
    m_kit.Frames(2);
    ASSERT_FALSE(hero->IsOnGround());
    boss->GetCombat().ReceiveHit(Hit(boss->GetPosition(), 0), 0);
    m_kit.Frames(1);
    boss->GetCombat().ReceiveHit(Hit(boss->GetPosition(), 0), 0);
    m_kit.Frames(1);
    boss->GetCombat().ReceiveHit(Hit(boss->GetPosition(), 0), 0);
    EXPECT_EQ(boss->GetPhase(), 0);
    EXPECT_TRUE(boss->IsEscapeHop());
    EXPECT_EQ(boss->GetRepeatHits(), 0);
    EXPECT_TRUE(RunUntil(boss, G::kState_HopStart, 0.1f));
}

TEST_F(GigaCardiaBossTest, HoverTargetsByPatternKeepHerHomeDistance) {
    G* boss = Fighting();
    m_kit.Frames(2);
    const tbVector3 home = boss->GetHome();
    const f32 centre = boss->GetArenaCentre().x;
    // Pattern 0: back to her home distance on her side, 1.92 above home swaying by 0.4.
    EXPECT_FLOAT_EQ(boss->GetHoverTarget().x, centre + boss->GetStartOffset());
    EXPECT_NEAR(std::fabs(boss->GetHoverTarget().y - (home.y + 1.92f)), 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(boss->GetHoverXDuration(), 8.0f);
    EXPECT_FLOAT_EQ(boss->GetHoverYDuration(), 2.0f);
    const struct {
        int32 pattern;
        f32 height, sway, ySeconds, xSeconds;
    } rows[] = {{1, -4.8f, 0.4f, 2.0f, 8.0f},
                {2, -3.2f, 0.4f, 2.0f, 8.0f},
                {3, -2.4f, 1.6f, 1.5f, 8.0f},
                {4, -8.0f, 0.4f, 2.0f, 2.0f}};
    for (const auto& r : rows) {
        boss->SetHoverPattern(r.pattern);
        m_kit.Frames(1);
        EXPECT_NEAR(std::fabs(boss->GetHoverTarget().y - (home.y + r.height)), r.sway, 1e-4f) << r.pattern;
        EXPECT_FLOAT_EQ(boss->GetHoverYDuration(), r.ySeconds) << r.pattern;
        EXPECT_FLOAT_EQ(boss->GetHoverXDuration(), r.xSeconds) << r.pattern;
        if (r.pattern == 2 || r.pattern == 4) {
            // Facing left she swings 10 either way about her home distance on the near side.
            EXPECT_NEAR(std::fabs(boss->GetHoverTarget().x - (centre + boss->GetStartOffset())), 10.0f, 1e-4f);
        }
    }
}

TEST_F(GigaCardiaBossTest, CastingRunsIntroIdleOutroThenIdleWithTheRingsAlong) {
    G* boss = Fighting();
    tbAnimComponent* anim = boss->GetAnim();
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(anim->HasSequence("castMagicIdle"));
    anim->SetVisible(true);
    boss->SetCastTimer(1.0f);
    m_kit.Frames(1);
    EXPECT_TRUE(anim->IsPlaying("castMagicIntro"));
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(0.5f), [&] { m_kit.Frames(1); }, [&] { return anim->IsPlaying("castMagicIdle"); }));
    // Its time runs out while it loops: the outro plays once, then the idle.
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(1.0f), [&] { m_kit.Frames(1); }, [&] { return anim->IsPlaying("castMagicOutro"); }));
    EXPECT_FLOAT_EQ(boss->GetCastTimer(), 0.0f);
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(0.5f), [&] { m_kit.Frames(1); }, [&] { return anim->IsPlaying("idle"); }));

    ASSERT_NE(boss->GetRingBack(), nullptr);
    EXPECT_TRUE(boss->GetRingFront()->IsVisible());
    EXPECT_FLOAT_EQ(boss->GetRingBack()->GetOffset().z, anim->GetOffset().z + 0.2f);
    boss->SetRingsShown(false);
    m_kit.Frames(1);
    EXPECT_FALSE(boss->GetRingFront()->IsVisible());
    EXPECT_FALSE(boss->GetRingBack()->IsVisible());
}

}  // namespace

}  // namespace GigaCardiaBossTests
