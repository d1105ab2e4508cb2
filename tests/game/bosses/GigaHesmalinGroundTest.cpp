// The giant fight's pillars: the row, rising, stomps and knock-downs into the pit and back,
// the staggered profile and the shatter.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "EnemyTestKit.h"
#include "bosses/GigaHesmalinGround.h"
#include "bosses/ReriruVovadeGiga.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleHesmalin.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace GigaHesmalinGroundTests {

using Pillar = GigaHesmalinGround;

class GigaHesmalinGroundTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void SetUp() override {
        tbRandom::Seed(5);
        m_kit.reset(new EnemyTestKit(false));
        std::string error;
        EXPECT_TRUE(tbSampleHesmalin::WriteBundles(".", &error)) << error;
    }
    void TearDown() override { m_kit.reset(); }

    /// A row on the kit's screen, in order left to right.
    void MakeRow(bool rise, bool oddHigh) {
        ASSERT_EQ(Pillar::CreateRowOn(m_kit->ScreenEnv(), rise, oddHigh), Pillar::kCount);
        tbActor* found[Pillar::kCount + 1] = {};
        ASSERT_EQ(m_kit->ScreenEnv()->FindActorsByType(Pillar::kCount + 1, found, Pillar::kTypeKey),
                  uint32(Pillar::kCount));
        std::sort(found, found + Pillar::kCount,
                  [](tbActor* a, tbActor* b) { return a->GetPosition().x < b->GetPosition().x; });
        for (int32 i = 0; i < Pillar::kCount; ++i) m_row[i] = static_cast<Pillar*>(found[i]);
    }
    tbShape View() const {
        tbShape view;
        m_kit->ScreenEnv()->GetGameCamera()->GetViewBounds(view);
        return view;
    }
    /// Plays frames until `p` reaches `state` (at most `seconds`).
    bool RunUntil(Pillar* p, int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f) && p->GetPieceState() != state; ++i) m_kit->Frames(1);
        return p->GetPieceState() == state;
    }
    static int32 Pending(Pillar* p) {
        const tbStateComponent& s = p->GetStateComponent();
        return s.IsStatePending() ? s.GetPendingState() : s.GetState();
    }

    std::unique_ptr<EnemyTestKit> m_kit;
    Pillar* m_row[Pillar::kCount] = {};
};

TEST_F(GigaHesmalinGroundTest, TheRowLiesAlongTheViewBottomAndRisesOrStands) {
    MakeRow(false, false);
    const tbShape view = View();
    for (int32 i = 0; i < Pillar::kCount; ++i) {
        EXPECT_EQ(m_row[i]->GetIndex(), i);
        EXPECT_NEAR(m_row[i]->GetHome().x, view.GetMin().x + 4.8f * f32(i), 1e-3f);
        EXPECT_NEAR(m_row[i]->GetHome().y, view.GetMin().y + 2.4f, 1e-3f);
        EXPECT_EQ(m_row[i]->GetOffset(), (i & 1) ? -1.6f : 0.0f);
        EXPECT_FALSE(m_row[i]->IsStanding());
    }
    // They come up out of the pit and stop at their heights, odd ones a step lower.
    m_kit->Frames(2);
    EXPECT_LT(m_row[0]->GetPosition().y, m_row[0]->GetHome().y - 6.0f);
    // Levelled on its way up, a pillar turns toward its new height without falling back.
    m_kit->Frames(20);
    const f32 midway = m_row[1]->GetPosition().y;
    m_row[1]->SetStaggered(false);
    m_kit->Frames(1);
    EXPECT_GE(m_row[1]->GetPosition().y, midway);
    ASSERT_TRUE(RunUntil(m_row[8], Pillar::kState_Standing, 1.5f));
    ASSERT_TRUE(RunUntil(m_row[1], Pillar::kState_Standing, 1.5f));
    m_kit->Frames(1);
    for (int32 i = 0; i < Pillar::kCount; ++i) {
        EXPECT_TRUE(m_row[i]->IsStanding()) << i;
        EXPECT_NEAR(m_row[i]->GetPosition().y, m_row[i]->GetHome().y + m_row[i]->GetOffset(), 1e-3f) << i;
    }
    EXPECT_EQ(m_row[1]->GetOffset(), 0.0f);
    tbVector3 top;
    m_row[2]->GetTopPoint(&top);
    EXPECT_NEAR(top.y, m_row[2]->GetPosition().y + m_row[2]->GetHalfExtents().y, 1e-4f);
}

TEST_F(GigaHesmalinGroundTest, ARisenRowStandsAtOnceWithOddPillarsHigh) {
    MakeRow(true, true);
    m_kit->Frames(2);
    const tbShape view = View();
    for (int32 i = 0; i < Pillar::kCount; ++i) {
        EXPECT_TRUE(m_row[i]->IsStanding()) << i;
        EXPECT_EQ(m_row[i]->GetOffset(), 0.0f);
        EXPECT_NEAR(m_row[i]->GetPosition().y, view.GetMin().y + 2.4f + ((i & 1) ? 1.6f : 0.0f), 1e-3f) << i;
    }
}

TEST_F(GigaHesmalinGroundTest, StompAndKnockDownAnswersByState) {
    MakeRow(true, false);
    m_kit->Frames(1);
    Pillar* p = m_row[4];
    const AttackData plain = EnemyTestKit::Blow(2, p->GetPosition());
    const AttackData knock = EnemyTestKit::Blow(2, p->GetPosition(), 1.0f, 3.0f, 0x10);
    EXPECT_EQ(p->GetHitFlags(plain), 0u);
    EXPECT_EQ(p->GetHitFlags(knock), 1u);
    AttackData hit = knock;
    p->PrepareHit(hit);
    EXPECT_EQ(hit.GetDamage(), 0.0f);

    const struct {
        int32 state;
        int32 afterStomp, afterHit;
    } cases[] = {
        {Pillar::kState_Rise, Pillar::kState_Sink, Pillar::kState_Sink},
        {Pillar::kState_Standing, Pillar::kState_Sink, Pillar::kState_Sink},
        {Pillar::kState_Sink, Pillar::kState_Sink, Pillar::kState_Sink},
        {Pillar::kState_Down, Pillar::kState_Down, Pillar::kState_Sink},
    };
    for (const auto& c : cases) {
        p->SetPieceState(c.state);
        p->Stomp();
        EXPECT_EQ(Pending(p), c.afterStomp) << c.state;
        p->GetStateComponent().CancelPendingState();
        p->OnDamaged(knock);
        EXPECT_EQ(Pending(p), c.afterHit) << c.state;
        p->GetStateComponent().CancelPendingState();
    }
}

TEST_F(GigaHesmalinGroundTest, AStompedPillarSinksIntoThePitAndReturnsFiftySecondsLater) {
    MakeRow(true, false);
    m_kit->Frames(1);
    Pillar* p = m_row[3];
    const tbVector3 home = p->GetHome();
    p->Stomp();
    m_kit->Frames(1);
    EXPECT_EQ(p->GetPieceState(), Pillar::kState_Sink);
    // A second stomp while it sinks changes nothing.
    p->Stomp();
    EXPECT_FALSE(p->GetStateComponent().IsStatePending());
    ASSERT_TRUE(RunUntil(p, Pillar::kState_Down, 1.6f));
    m_kit->Frames(1);
    EXPECT_NEAR(p->GetPosition().y, home.y - 12.8f, 1e-3f);
    EXPECT_TRUE(m_row[2]->IsStanding());
    // Down in the pit it waits its 50 seconds (skipped to the last moment here).
    p->GetStateComponent().SetTimeInState(49.9f);
    m_kit->Frames(2);
    EXPECT_EQ(p->GetPieceState(), Pillar::kState_Down);
    ASSERT_TRUE(RunUntil(p, Pillar::kState_Rise, 0.2f));
    ASSERT_TRUE(RunUntil(p, Pillar::kState_Standing, 1.1f));
    m_kit->Frames(1);
    EXPECT_NEAR(p->GetPosition().y, home.y, 1e-3f);
}

TEST_F(GigaHesmalinGroundTest, StaggeringMovesPillarsFromWhereTheyStand) {
    MakeRow(true, false);
    m_kit->Frames(1);
    Pillar* even = m_row[2];
    Pillar* odd = m_row[3];
    // Level pillars told to be level change nothing.
    odd->SetStaggered(false);
    EXPECT_FALSE(odd->GetStateComponent().IsStatePending());
    even->SetStaggered(true);
    odd->SetStaggered(true);
    EXPECT_EQ(Pending(even), Pillar::kState_Rise);
    EXPECT_EQ(odd->GetOffset(), -1.6f);
    f32 lowest = odd->GetPosition().y;
    for (int32 i = 0; i < 75 && !(odd->IsStanding() && i > 2); ++i) {
        m_kit->Frames(1);
        lowest = std::min(lowest, odd->GetPosition().y);
    }
    ASSERT_TRUE(odd->IsStanding());
    m_kit->Frames(1);
    // No drop into the pit on the way.
    EXPECT_GT(lowest, odd->GetHome().y - 1.7f);
    EXPECT_NEAR(odd->GetPosition().y, odd->GetHome().y - 1.6f, 1e-3f);
    EXPECT_NEAR(even->GetPosition().y, even->GetHome().y, 1e-3f);
    // Back to level.
    odd->SetStaggered(false);
    ASSERT_TRUE(RunUntil(odd, Pillar::kState_Rise, 0.1f));
    ASSERT_TRUE(RunUntil(odd, Pillar::kState_Standing, 1.1f));
    m_kit->Frames(1);
    EXPECT_NEAR(odd->GetPosition().y, odd->GetHome().y, 1e-3f);
}

TEST_F(GigaHesmalinGroundTest, AShatteredPillarBurstsIntoSixteenPoofsAndGoes) {
    MakeRow(true, false);
    m_kit->Frames(1);
    const uint32 before = AnimEffect::GetCreatedCount();
    m_row[5]->SetPieceState(Pillar::kState_Shatter);
    EXPECT_EQ(AnimEffect::GetCreatedCount() - before, 16u);
    EXPECT_EQ(AnimEffect::GetLastType(), 3);
    EXPECT_TRUE(m_row[5]->IsDestroyPending());
    m_kit->Frames(1);
    tbActor* found[Pillar::kCount + 1] = {};
    EXPECT_EQ(m_kit->ScreenEnv()->FindActorsByType(Pillar::kCount + 1, found, Pillar::kTypeKey),
              uint32(Pillar::kCount - 1));
}

TEST_F(GigaHesmalinGroundTest, TheCompanionWorksWithARowShortOfAPillar) {
    MakeRow(true, false);
    m_row[8]->SetPieceState(Pillar::kState_Shatter);
    m_kit->Frames(1);
    tbLogCapture log;
    tbVector3 top;
    m_row[2]->GetTopPoint(&top);
    ReriruVovadeGiga* giga = ReriruVovadeGiga::CreateOn(m_kit->ScreenEnv(), top + tbVector3(0.0f, 0.2f, 0.0f), false);
    ASSERT_NE(giga, nullptr);
    EXPECT_TRUE(log.Contains("8 pillars found instead of 9")) << log.Text();
    EXPECT_NE(giga->GetGround(7), nullptr);
    EXPECT_EQ(giga->GetGround(8), nullptr);
    // The missing pillar counts as fallen: there is no way on past the seventh.
    EXPECT_EQ(giga->NextUsableGround(6, false), 7);
    EXPECT_EQ(giga->NextUsableGround(7, false), ReriruVovadeGiga::kNoWay);
    m_kit->Frames(5);
}

}  // namespace GigaHesmalinGroundTests
