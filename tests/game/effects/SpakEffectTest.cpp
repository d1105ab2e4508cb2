// The hit spark: its table, delay, the turned kind, mirroring, and the kinds outside the table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "framework/gkEnv.h"
#include "effects/SpakEffect.h"
#include "effects/SpakEffectTable.h"
#include "scene/tbActorRef.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleEffects.h"
#include "world/tbEnv.h"
#include "tbTestFrame.h"

namespace SpakEffectTests {

namespace {

class SpakEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleEffects::Write(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    SpakEffect* Add(f32 direction, int32 kind, f32 delay) {
        auto* spark = new SpakEffect(&m_screen->Env(), tbVector3(1, 1, 0), direction, kind, delay);
        m_screen->Env().AddActor(spark);
        return spark;
    }
    f32 Lifespan(SpakEffect* spark) {
        tbActorRef ref(spark);
        for (f32 t = kFrame; t < 2.0f; t += kFrame) {
            m_screen->Frame(kFrame);
            if (!ref) return t;
        }
        return -1.0f;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(SpakEffectTest, EveryKindPlaysItsRowOnce) {
    for (int32 kind = 0; kind < SpakEffectTable::kRowCount; ++kind) {
        SpakEffect spark(&m_screen->Env(), tbVector3(), 1.0f, kind, 0.0f);
        const SpakEffectRow* row = SpakEffectTable::GetRow(kind);
        EXPECT_TRUE(spark.GetAnim()->IsPlaying(row->sequence)) << kind << " " << row->bundle;
        EXPECT_EQ(spark.GetAnim()->GetLoopsRemaining(), 1) << kind;
        EXPECT_FLOAT_EQ(spark.GetAnim()->GetOffset().z, kind == 12 ? -1.5f : -1.0f) << kind;
        EXPECT_EQ(spark.GetAnim()->GetFollowFlags(), 5u);
    }
    EXPECT_EQ(SpakEffectTable::GetRow(23), nullptr);
}

TEST_F(SpakEffectTest, DelayTurnAndMirror) {
    const f32 played = tbSampleEffects::kEffectFrames * tbSampleEffects::kEffectFrameSeconds;
    SpakEffect* delayed = Add(1.0f, 0, 0.2f);
    EXPECT_FALSE(delayed->GetAnim()->IsVisible());
    EXPECT_FLOAT_EQ(delayed->GetAnim()->GetSpeed(), 0.0f);
    EXPECT_NEAR(Lifespan(delayed), 0.2f + played, 3.0f * kFrame);
    SpakEffect* rail = Add(1.0f, SpakEffectTable::kKind_RailTop, 0.0f);
    m_screen->Frame(kFrame);
    EXPECT_FLOAT_EQ(rail->GetAnim()->GetSpeed(), 1.5f);

    const struct {
        f32 direction;
        int32 kind;
        f32 angle;
        bool left;
    } cases[] = {{1, 7, 1.5707963f, false},
                 {0, 7, 1.5707963f, false},
                 {-1, 7, -1.5707963f, false},
                 {-1, 0, 0, true},
                 {1, 0, 0, false}};
    for (const auto& c : cases) {
        SpakEffect spark(&m_screen->Env(), tbVector3(), c.direction, c.kind, 0.0f);
        spark.SetMirrored(c.direction < 0.0f);
        EXPECT_NEAR(spark.GetAnim()->GetAngle(), c.angle, 1e-5f) << c.kind << " " << c.direction;
        EXPECT_EQ(spark.IsFacingLeft(), c.left) << c.kind << " " << c.direction;
        // Outside versus battles nothing sets the time-scale exemption.
        EXPECT_FALSE(spark.HasFlag(tbActor::kFlag_UnscaledTime));
    }
}

TEST_F(SpakEffectTest, KindsOutsideTheTableAreLoggedAndLeaveAtOnce) {
    tbLogCapture log;
    EXPECT_FLOAT_EQ(Lifespan(Add(1.0f, 23, 0.0f)), kFrame);
    EXPECT_FLOAT_EQ(Lifespan(Add(1.0f, -1, 0.0f)), kFrame);
    EXPECT_TRUE(log.Contains("not in the spark table"));
}

}  // namespace

}  // namespace SpakEffectTests
