// The falling crown: it hangs for two seconds shedding debris from 0.3 s on, hops and falls
// with its speed capped, sheds nothing late in the fall, and leaves after eight seconds of it.
#include <gtest/gtest.h>

#include <string>

#include "EnemyTestKit.h"
#include "bosses/GigaZovaCrown.h"
#include "effects/DebrisEffect.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbSampleGigaZova.h"

namespace GigaZovaCrownTests {

namespace {

class GigaZovaCrownTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleGigaZova::Write(".", &error)) << error;
        m_crown = m_kit.Shoot<GigaZovaCrown>(tbVector3(0.0f, 6.0f, 0.0f));
        ASSERT_NE(m_crown->GetBody(), nullptr);
    }
    int32 Debris() { return tbRootChildren::CountOfClass<DebrisEffect>(m_kit.Env()); }
    /// Frames until the crown is in `state`, at most `frames`.
    bool RunUntil(int32 state, int32 frames) {
        for (int32 f = 0; f < frames && m_crown->GetState() != state; ++f) m_kit.Frames(1);
        return m_crown->GetState() == state;
    }
    EnemyTestKit m_kit{false};
    GigaZovaCrown* m_crown = nullptr;
};

TEST_F(GigaZovaCrownTest, HangsShedsDebrisThenFallsAtTheCappedSpeedAndLeaves) {
    ASSERT_NE(m_crown->GetAnim(), nullptr);
    m_kit.Frames(1);
    const tbVector3 hangAt = m_crown->GetPosition();
    const int32 burst = Debris();
    EXPECT_GT(burst, 0);
    // Only the burst until 0.3 s; a random piece follows, then more at intervals.
    m_kit.Frames(16);
    EXPECT_LE(Debris(), burst);
    m_kit.Frames(3);
    EXPECT_GT(Debris(), 0);
    EXPECT_EQ(m_crown->GetState(), GigaZovaCrown::kState_Hang);
    EXPECT_FLOAT_EQ(m_crown->GetPosition().y, hangAt.y);

    ASSERT_TRUE(RunUntil(GigaZovaCrown::kState_Fall, 120));
    // It hops up first, then the fall speed reaches the cap after (20 + 34) / 96 = 0.5625 s.
    m_kit.Frames(3);
    EXPECT_GT(m_crown->GetPosition().y, hangAt.y);
    bool reachedCap = false;
    while (m_crown->GetStateComponent().GetTimeInState() < 1.0f) {
        const f32 t = m_crown->GetStateComponent().GetTimeInState();
        const f32 vy = m_crown->GetBody()->GetVelocity().y;
        EXPECT_GE(vy, GigaZovaCrown::kFallSpeedCap - 1e-4f) << t;
        if (t < 0.55f) {
            EXPECT_GT(vy, GigaZovaCrown::kFallSpeedCap) << t;
        } else if (t > 0.58f) {
            EXPECT_FLOAT_EQ(vy, GigaZovaCrown::kFallSpeedCap) << t;
        }
        reachedCap = reachedCap || vy <= GigaZovaCrown::kFallSpeedCap;
        m_kit.Frames(1);
    }
    EXPECT_TRUE(reachedCap);

    // Late in the fall no more pieces come; the last ones fade out.
    tbActorWatch watch(m_crown);
    while (m_crown->GetStateComponent().GetTimeInState() < 3.2f) m_kit.Frames(1);
    EXPECT_EQ(Debris(), 0);
    m_kit.Frames(60);
    EXPECT_EQ(Debris(), 0);
    while (!watch.IsLeaving() && m_crown->GetStateComponent().GetTimeInState() < 7.9f) m_kit.Frames(1);
    EXPECT_FALSE(watch.IsLeaving());
    m_kit.Frames(8);
    EXPECT_TRUE(watch.IsLeaving());
}

}  // namespace

}  // namespace GigaZovaCrownTests
