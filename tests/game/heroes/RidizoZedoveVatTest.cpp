// The alchemy vat: its road from form to break, breaking when struck in each state but the
// drop-away, breaking below the view, and its doubled size under the big-vat flag.
#include <gtest/gtest.h>

#include <memory>

#include "DevoveBombKit.h"
#include "FrameRun.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "effects/Explosion.h"
#include "framework/gkEnv.h"
#include "framework/SessionManager.h"
#include "heroes/RidizoZedoveVat.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleDevoveBombs.h"

namespace RidizoZedoveVatTests {

namespace {

using Vat = RidizoZedoveVat;
using DevoveBombKit::RunFor;

class RidizoZedoveVatTest : public ::testing::Test {
protected:
    void SetUp() override { m_screen = DevoveBombKit::MakeGym(); }
    void TearDown() override {
        m_screen.reset();
        g_sessionManager.Reset();
    }
    Vat* Make(const tbVector3& at) {
        auto* vat = new Vat(&m_screen->Env(), nullptr, at, -1);
        m_screen->AddToScreen(vat);
        return vat;
    }
    /// Frames until the vat is in the state (at most `seconds`).
    bool RunUntilState(Vat* vat, int32 state, f32 seconds) {
        return FrameRun::LookThenStep(
            FrameRun::ClockSteps(seconds, DevoveBombKit::kFrame), [&] { m_screen->Frame(); },
            [&] { return vat->GetState() == state; });
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(RidizoZedoveVatTest, FormsHangsShakesFallsAndBreaksBelowTheView) {
    Vat* vat = Make(tbVector3(0.0f, 8.0f, 0.0f));
    EXPECT_EQ(vat->GetTypeKey(), 234);
    EXPECT_NEAR(vat->GetPosition().x, -0.8f, 1e-5f);
    EXPECT_NEAR(vat->GetPosition().y, 8.0f + Vat::kHalfExtent + 0.007f, 1e-4f);
    ASSERT_TRUE(RunUntilState(vat, Vat::kState_Idle, 0.5f)) << "after \"form\"";
    ASSERT_TRUE(RunUntilState(vat, Vat::kState_Shake, 0.3f));
    RunFor(*m_screen, 0.2f);
    EXPECT_NE(vat->GetAnim()->GetOffset().x, 0.0f) << "shaking";
    ASSERT_TRUE(RunUntilState(vat, Vat::kState_Fall, 0.4f));
    EXPECT_EQ(vat->GetAnim()->GetOffset().x, 0.0f) << "the offset is restored";
    // Its body meets no level solid: it falls at most at 14 through the floor and out of view.
    tbActorWatch watch(vat);
    f32 slowest = 0.0f;
    for (int32 i = 0; i < 240 && !watch.IsLeaving() && !watch.IsDeleted(); ++i) {
        m_screen->Frame();
        if (!watch.IsDeleted()) slowest = vat->GetPosition().y;
    }
    ASSERT_TRUE(watch.IsLeaving() || watch.IsDeleted());
    m_screen->Frame();
    ASSERT_EQ(Explosion::GetRecent().size(), 1u);
    const Explosion::Request& r = Explosion::GetRecent().back();
    EXPECT_EQ(r.type, 14);
    EXPECT_NEAR(r.position.y, slowest - 0.8f, 0.5f) << "0.8 below the vat, off screen";
    EXPECT_LT(r.position.y, DevoveBombKit::kFloor);
}

TEST_F(RidizoZedoveVatTest, StruckOrBrokenInEveryStateButTheDrop) {
    const int32 states[] = {Vat::kState_Form, Vat::kState_Idle, Vat::kState_Shake, Vat::kState_Fall};
    for (int32 state : states) {
        SCOPED_TRACE(state);
        Explosion::ClearRecent();
        Vat* vat = Make(tbVector3(0.0f, 8.0f, 0.0f));
        m_screen->Frame();
        ASSERT_TRUE(RunUntilState(vat, state, 1.0f));
        tbActorWatch watch(vat);
        if (state == Vat::kState_Shake)
            vat->OnDamaged(StruckObjectKit::Attack(5));
        else
            vat->Break();
        m_screen->Frame();
        EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted());
        m_screen->Frame();
        EXPECT_EQ(Explosion::GetRecent().size(), 1u);
    }
    Explosion::ClearRecent();
    Vat* dropping = Make(tbVector3(0.0f, 8.0f, 0.0f));
    m_screen->Frame();
    dropping->DropAway();
    m_screen->Frame();
    dropping->Break();
    m_screen->Frame();
    EXPECT_EQ(dropping->GetState(), Vat::kState_DropAway);
    tbActorWatch watch(dropping);
    RunFor(*m_screen, 0.3f);
    EXPECT_TRUE(watch.IsDeleted());
    EXPECT_EQ(Explosion::GetRecent().size(), 0u) << "dropped away, not broken";
}

TEST_F(RidizoZedoveVatTest, BigVat) {
    g_sessionManager.SetFlagsActive(true);
    g_sessionManager.SetFlag(176, true);
    Vat* vat = Make(tbVector3(0.0f, 10.0f, 0.0f));
    EXPECT_FLOAT_EQ(vat->GetHalfExtents().x, 2.0f * Vat::kHalfExtent);
    EXPECT_FLOAT_EQ(vat->GetTransform().GetScale().y, 2.0f);
    EXPECT_NEAR(vat->GetPosition().x, -0.8f, 1e-5f);
    EXPECT_NEAR(vat->GetPosition().y, 10.0f - 4.8f + 2.0f * Vat::kHalfExtent + 0.007f, 1e-4f);
    vat->Break();
    m_screen->Frame();
    m_screen->Frame();
    ASSERT_EQ(Explosion::GetRecent().size(), 1u);
    EXPECT_FLOAT_EQ(Explosion::GetRecent().back().scale, 2.0f);
}

}  // namespace

}  // namespace RidizoZedoveVatTests
