// The bird king's bouncing bomb and the fire pillar it leaves: its hit answers, its hops, its
// fuse and burst, the reflected bomb, and the pillar's growth, squeeze and burning time.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "anim/tbAnimComponent.h"
#include "bosses/ZovaHawfelBomb.h"
#include "bosses/ZovaHawfelFirePillar.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleBirdKing.h"
#include "world/tbEnv.h"

namespace ZovaHawfelBombTests {

using Bomb = ZovaHawfelBomb;
using Pillar = ZovaHawfelFirePillar;

TEST(ZovaHawfelBombTable, HitAnswersByAttackType) {
    const struct {
        int32 type;
        uint32 flags;
    } rows[] = {{5, 0x121u}, {26, 0x121u}, {34, 0x121u}, {35, 0x121u}, {27, 0x40121u}, {28, 0u},
                {4, 0x41u},  {40, 0x41u},  {7, 1u},      {19, 1u},     {20, 1u},       {1, 0u}};
    for (const auto& r : rows) EXPECT_EQ(Bomb::HitFlagsForType(r.type), r.flags) << r.type;
}

class ZovaHawfelBombTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleBirdKing::WriteBundles(".", &error)) << error;
    }
    /// A bomb let go at `y` above the kit's floor, watched.
    Bomb* Drop(f32 y, bool armed, const tbVector3& velocity = tbVector3()) {
        auto* bomb = new Bomb(m_kit.ScreenEnv(), nullptr, tbVector3(0.0f, y, 0.0f));
        if (armed) bomb->Arm();
        bomb->SetVelocity(velocity);
        m_kit.AddToScreen(bomb);
        m_watch.emplace_back(new tbActorWatch(bomb));
        return bomb;
    }
    Pillar* MakePillar(const tbVector3& at, bool armed) {
        auto* pillar = new Pillar(m_kit.ScreenEnv(), at, armed);
        m_kit.AddToScreen(pillar);
        m_watch.emplace_back(new tbActorWatch(pillar));
        return pillar;
    }
    bool Alive(size_t watch) const { return m_watch[watch]->Get() != nullptr; }

    tbGLTestContext m_gl;
    EnemyTestKit m_kit;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
};

TEST_F(ZovaHawfelBombTest, AFreshBombCannotBeStruckAtOnce) {
    for (const bool armed : {false, true}) {
        Bomb* bomb = Drop(4.0f, armed);
        m_kit.Frames(1);
        const AttackData slash = EnemyTestKit::Blow(26, bomb->GetPosition());
        EXPECT_EQ(bomb->GetHitFlags(slash), 0u) << armed;
        // Past the unarmed guard only an unarmed bomb takes the strike.
        m_kit.RunFor(0.2f);
        EXPECT_EQ(bomb->GetHitFlags(slash), armed ? 0u : 0x121u) << armed;
        bomb->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(ZovaHawfelBombTest, AnArmedBombHopsLowerEachLandingThenStopsAndBurstsIntoALongFire) {
    Bomb* bomb = Drop(3.0f, true, tbVector3(6.0f, 0.0f, 0.0f));
    std::vector<f32> hops;
    int32 bounces = 0;
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(3.0f),
        [&] {
            m_kit.Frames(1);
            if (Alive(0) && bomb->GetBounces() > bounces) {
                bounces = bomb->GetBounces();
                hops.push_back(bomb->GetVelocity().y);
            }
        },
        [&] { return !Alive(0) || bomb->GetState() == Bomb::kState_Burst; }));
    ASSERT_GE(hops.size(), 3u);
    EXPECT_FLOAT_EQ(hops[0], 22.0f);
    EXPECT_FLOAT_EQ(hops[1], 14.0f);
    EXPECT_FLOAT_EQ(hops[2], 6.0f);
    // Stopped, it lands again without a hop.
    for (size_t i = 3; i < hops.size(); ++i) EXPECT_LE(hops[i], 0.0f) << i;
    ASSERT_TRUE(Alive(0));
    EXPECT_TRUE(bomb->IsStopped());
    EXPECT_FLOAT_EQ(bomb->GetVelocity().x, 0.0f) << "the last hop goes straight up";
    // The burst leaves an armed bomb's fire, and the bomb goes once its burst has played.
    m_kit.Frames(1);
    tbActor* found[4] = {};
    ASSERT_EQ(m_kit.ScreenEnv()->FindActorsByType(4, found, Pillar::kTypeKey), 1u);
    auto* pillar = static_cast<Pillar*>(found[0]);
    EXPECT_TRUE(pillar->IsArmed());
    EXPECT_NEAR(pillar->m_timeLeft, Pillar::kArmedTime, 0.1f);
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(1.0f), [&] { m_kit.Frames(1); }, [&] { return !Alive(0); }));
}

TEST_F(ZovaHawfelBombTest, StrikesSlamPopOrSendItBack) {
    // A strike from below in the air changes nothing.
    Bomb* high = Drop(6.0f, false);
    m_kit.RunFor(0.15f);
    const tbVector3 before = high->GetVelocity();
    high->GetCombat().ReceiveHit(EnemyTestKit::Blow(27, high->GetPosition()), 0);
    m_kit.Frames(1);
    EXPECT_EQ(high->GetState(), Bomb::kState_Fuse);
    EXPECT_LT(high->GetVelocity().y, before.y) << "it keeps falling";
    // A reflecting strike sends it back; it bursts on its next contact.
    Bomb* sent = Drop(1.0f, false, tbVector3(-3.0f, 0.0f, 0.0f));
    m_kit.RunFor(0.15f);
    sent->GetCombat().ReceiveHit(EnemyTestKit::Blow(34, sent->GetPosition(), 1.0f), 0);
    m_kit.Frames(1);
    EXPECT_TRUE(sent->IsReflected());
    EXPECT_EQ(sent->GetState(), Bomb::kState_Blink);
    EXPECT_GT(sent->GetVelocity().x, 20.0f);
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(2.0f), [&] { m_kit.Frames(1); }, [&] { return sent->GetState() == Bomb::kState_Burst; }));
    EXPECT_GE(sent->GetBounces(), 1) << "it burst where it came down";
}

TEST_F(ZovaHawfelBombTest, AnUnarmedPillarRestsOnTheFloorAndBurnsOut) {
    Pillar* pillar = MakePillar(tbVector3(0.0f, 1.0f, 0.0f), false);
    m_kit.RunFor(0.5f);
    EXPECT_TRUE(pillar->IsBottomSettled());
    EXPECT_NEAR(pillar->GetBottom().y, 0.0f, 0.05f);
    // Nothing above it: it grows on at 25 a second, but draws 24 segments at most.
    EXPECT_GT(pillar->GetTop().y, 10.0f);
    EXPECT_FALSE(pillar->IsTopHit());
    ASSERT_NE(pillar->GetAttackBox(), nullptr);
    // The attack box is the column's own, whole span (no frame of the cap replaces it).
    EXPECT_NEAR(pillar->GetAttackBox()->GetMax().y, pillar->GetTop().y, 0.01f);
    EXPECT_NEAR(pillar->GetAttackBox()->GetMin().y, pillar->GetBottom().y, 0.01f);
    EXPECT_EQ(pillar->GetCombat().GetAttackShape()->GetBox(0), pillar->GetAttackBox());
    EXPECT_EQ(pillar->GetCombat().GetAttackMask(), 1u);
    EXPECT_TRUE(pillar->GetBase()->IsVisible());
    EXPECT_TRUE(pillar->GetSegment(0)->IsVisible());
    // It burns 4 s, then dies down and goes.
    m_kit.RunFor(3.6f);
    EXPECT_FALSE(pillar->IsBurning());
    EXPECT_EQ(pillar->GetCombat().GetAttackMask(), 0u);
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(1.0f), [&] { m_kit.Frames(1); }, [&] { return !Alive(0); }));
}

TEST_F(ZovaHawfelBombTest, APillarInANarrowGapGoesOutAtOnceAndTheCapHidesTheTopSegments) {
    // A ceiling 0.4 above the floor leaves no room.
    m_kit.AddSolid(-3.0f, 3.0f, 0.4f, 2.0f);
    Pillar* squeezed = MakePillar(tbVector3(0.0f, 0.2f, 0.0f), false);
    m_kit.Frames(2);
    EXPECT_FALSE(squeezed->IsBurning());
    // Under a ceiling 4.0 up the column stands between floor and ceiling, its cap at the top.
    m_kit.AddSolid(6.0f, 12.0f, 4.0f, 6.0f);
    Pillar* pillar = MakePillar(tbVector3(9.0f, 1.0f, 0.0f), false);
    m_kit.RunFor(0.3f);
    EXPECT_TRUE(pillar->IsTopHit());
    EXPECT_NEAR(pillar->GetTop().y, 4.0f, 0.05f);
    EXPECT_TRUE(pillar->GetTopCap()->IsVisible());
    // Segments stand 1.6 apart from the floor; those within 1.28 of the top are covered.
    EXPECT_TRUE(pillar->GetSegment(1)->IsVisible());
    EXPECT_FALSE(pillar->GetSegment(2)->IsVisible());
}

}  // namespace ZovaHawfelBombTests
