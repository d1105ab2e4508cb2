// The armoured king's fire gryphon: its passes with three fireballs and its hidden spells, its
// turn toward the screen's centre whatever it was made facing, its leaving once the king is
// beaten (at the end of a pass, or at once when hidden), and the escorts of the escape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "SampleBundleCache.h"
#include "anim/tbAnimComponent.h"
#include "bosses/ZovaVuvavaruvGryphon.h"
#include "combat/CombatCore.h"
#include "enemies/GryphonProjectile.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbSampleVuvavaruv.h"

namespace ZovaVuvavaruvGryphonTests {

namespace {

using G = ZovaVuvavaruvGryphon;

class ZovaVuvavaruvGryphonTest : public ::testing::Test {
protected:
    ZovaVuvavaruvGryphonTest() {
        std::string error;
        if (!SampleBundleCache::Write(&tbSampleVuvavaruv::WriteBundles, ".", &error)) ADD_FAILURE() << error;
    }
    G* Make(f32 facing) {
        auto* gryphon = new G(m_kit.ScreenEnv(), nullptr, tbVector3(), facing);
        m_kit.AddToScreen(gryphon);
        return gryphon;
    }
    int32 Fireballs() { return tbRootChildren::CountLiveOfClass<GryphonProjectile>(m_kit.Env()); }

    EnemyTestKit m_kit;
};

TEST_F(ZovaVuvavaruvGryphonTest, APassSpitsThreeFireballsThenTheGryphonHidesAndTurnsForTheNext) {
    // Made facing left at the camera's centre, it still turns toward the centre from the pass's
    // starting side: right, entering from the left.
    G* gryphon = Make(-1.0f);
    EXPECT_TRUE(gryphon->IsFacingLeft());
    m_kit.Frames(1);
    ASSERT_EQ(gryphon->GetState(), G::kState_Pass);
    const f32 cameraX = m_kit.Screen().Camera().GetPosition().x;
    const bool firstLeft = gryphon->IsFacingLeft();
    EXPECT_NEAR(gryphon->GetPosition().x, cameraX + (firstLeft ? G::kEntryDistance : -G::kEntryDistance), 0.5f);

    // The fireballs at about 0.05, 0.45 and 0.85 s, and no fourth.
    const struct {
        f32 at;
        int32 shots;
    } marks[] = {{0.1f, 1}, {0.4f, 1}, {0.5f, 2}, {0.9f, 3}, {2.5f, 3}};
    f32 clock = 1.0f / 60.0f;
    for (const auto& m : marks) {
        while (clock < m.at) {
            m_kit.Frames(1);
            clock += 1.0f / 60.0f;
        }
        EXPECT_EQ(int32(gryphon->GetShotCount()), m.shots) << m.at;
        if (m.at < 0.2f) {
            EXPECT_EQ(Fireballs(), 1);
        }
    }
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(0.5f), [&] { m_kit.Frames(1); }, [&] { return gryphon->GetState() == G::kState_Hidden; }));
    EXPECT_FALSE(gryphon->GetAnim()->IsVisible());
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(3.2f), [&] { m_kit.Frames(1); }, [&] { return gryphon->GetState() == G::kState_Pass; }));
    m_kit.Frames(1);
    EXPECT_NE(gryphon->IsFacingLeft(), firstLeft) << "the next pass comes back the other way";
    EXPECT_EQ(gryphon->GetShotCount(), 0u);
}

TEST_F(ZovaVuvavaruvGryphonTest, OnlyBounceHitsHurtItAndEightOfThemBringItDown) {
    G* gryphon = Make(1.0f);
    tbActorWatch watch(gryphon);
    m_kit.Frames(1);
    EXPECT_EQ(gryphon->GetHitFlags(EnemyTestKit::Blow(5, gryphon->GetPosition())), 0u);
    EXPECT_EQ(gryphon->GetHitFlags(EnemyTestKit::Blow(4, gryphon->GetPosition(), 1.0f, 1.0f, 0x400)), 0u);
    for (int32 i = 0; i < 7; ++i) {
        gryphon->GetCombat().ReceiveHit(EnemyTestKit::Blow(4, gryphon->GetPosition(), 0.0f, 1.0f), 0);
        m_kit.Frames(20);
    }
    EXPECT_FALSE(gryphon->GetCombat().IsDead()) << "it survives seven";
    EXPECT_NE(gryphon->GetState(), G::kState_Killed);
    gryphon->GetCombat().ReceiveHit(EnemyTestKit::Blow(40, gryphon->GetPosition(), 0.0f, 1.0f), 0);
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(0.5f), [&] { m_kit.Frames(1); },
        [&] { return watch.IsDeleted() || gryphon->GetState() == G::kState_Killed; }));
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_EQ(gryphon->GetHitFlags(EnemyTestKit::Blow(4, gryphon->GetPosition())), 0u) << "a dead gryphon";
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(3.0f), [&] { m_kit.Frames(1); }, [&] { return watch.IsDeleted(); }));
}

TEST_F(ZovaVuvavaruvGryphonTest, ABeatenKingsGryphonFinishesItsPassOrLeavesAtOnceWhenHidden) {
    G* passing = Make(1.0f);
    tbActorWatch passWatch(passing);
    m_kit.Frames(30);
    passing->SetBossDefeated(true);
    m_kit.Frames(60);
    EXPECT_FALSE(passWatch.IsDeleted()) << "the pass goes on";
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(2.0f), [&] { m_kit.Frames(1); }, [&] { return passWatch.IsDeleted(); }));

    G* hidden = Make(1.0f);
    tbActorWatch hiddenWatch(hidden);
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(3.0f), [&] { m_kit.Frames(1); }, [&] { return hidden->GetState() == G::kState_Hidden; }));
    m_kit.Frames(10);
    hidden->SetBossDefeated(true);
    m_kit.Frames(2);
    EXPECT_TRUE(hiddenWatch.IsDeleted());
}

TEST_F(ZovaVuvavaruvGryphonTest, EscortsFlyLowAcrossWithoutAttackingOrTakingHitsThenFlee) {
    const f32 cameraY = m_kit.Screen().Camera().GetPosition().y;
    for (uint32 index : {0u, 1u}) {
        G* escort = Make(1.0f);
        escort->FaceRight();
        escort->StartEscort(index);
        m_kit.Frames(2);
        ASSERT_EQ(escort->GetState(), G::kState_Escort);
        EXPECT_NEAR(escort->GetPosition().y, cameraY - (index == 0 ? 3.2f : 5.2f), 0.05f) << index;
        EXPECT_EQ(escort->GetCombat().GetDefenseMask(), 0u);
        m_kit.Frames(60);
        EXPECT_EQ(escort->GetShotCount(), 0u) << "escorts never spit";
        const f32 before = escort->GetPosition().y;
        escort->StartFlee();
        m_kit.Frames(90);
        EXPECT_EQ(escort->GetState(), G::kState_Flee);
        EXPECT_GT(escort->GetPosition().y, before - 2.0f) << "it dips, then climbs away";
    }
    EXPECT_EQ(Fireballs(), 0);
}

}  // namespace

}  // namespace ZovaVuvavaruvGryphonTests
