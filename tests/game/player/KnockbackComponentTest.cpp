// The knockback push traced frame by frame at 1/60 s: how long it lasts, the view edge, ledges,
// ice and the session's knockback switches.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/SessionManager.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/KnockbackComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "tbTestFrame.h"

namespace KnockbackComponentTests {

namespace {

constexpr uint32 kSolid = 0x2000;
constexpr uint32 kIce = 0x800;

/// A 1 x 2 character on a floor from x -10 to the floor's right end, inside a camera view
/// centred on the origin (x from -20 to 20).
class KnockbackComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_sessionManager.SetFlagsActive(true);
        m_camera.Reset();
        m_env.SetGameCamera(&m_camera);
    }
    void TearDown() override { g_sessionManager.ClearFlags(); }

    void Build(f32 floorRight, uint32 floorCategory, f32 x) {
        m_floor.reset(tbPhysicsUtils::CreateBoxBody(
            &m_world, nullptr,
            tbBoxBodyDef(tbVector3((floorRight - 10.0f) * 0.5f, -1, 0), tbVector3((floorRight + 10.0f) * 0.5f, 0.5f, 0))
                .Gravity(1.0f)
                .Filter(floorCategory, 0)
                .Static()));
        m_floor->SetPosition(tbVector3((floorRight - 10.0f) * 0.5f, -0.5f, 0));
        m_body.reset(tbPhysicsUtils::CreateCharacterBody(
            &m_world, nullptr,
            tbCharacterBodyDef(tbVector3(x, 0.001f, 0), tbVector3(0.5f, 1, 0)).Gravity(1.0f).Priority(1).PlaceBody()));
        m_body->SetCollisionFilter(0x8, kSolid | kIce);
        for (int32 i = 0; i < 20; ++i) Physics();
        ASSERT_TRUE(m_body->IsOnGround());
        m_push = std::make_unique<KnockbackComponent>(m_body.get(), 0.0f, 0.0f);
        m_push->SetTargets(&m_env, m_body.get());
    }
    void Physics() {
        m_body->Update(kFrame);
        m_world.Update(kFrame);
    }
    /// The movement the push adds each frame until it ends (at most two seconds).
    std::vector<f32> Trace() {
        std::vector<f32> pushed;
        for (int32 i = 0; i < 120 && m_push->IsRunning(); ++i) {
            m_push->Update(kFrame);
            pushed.push_back(m_body->GetMovement().x);
            Physics();
        }
        return pushed;
    }

    tbEnv m_env;
    tbGameCamera m_camera;
    tbPhysicsWorldComponent m_world{tbVector3(0, -32, 0)};
    std::unique_ptr<tbPhysicsComponentBox2D> m_floor;
    std::unique_ptr<tbPhysicsCharacterBox2D> m_body;
    std::unique_ptr<KnockbackComponent> m_push;
};

TEST_F(KnockbackComponentTest, APushDecaysToZeroAndEnds) {
    Build(10, kSolid, 0);
    m_push->Start(30, 1, 200);
    const std::vector<f32> pushed = Trace();
    ASSERT_EQ(pushed.size(), 9u) << "30 at 200 per second per second lasts 0.15 s";
    for (size_t k = 0; k < pushed.size(); ++k) EXPECT_NEAR(pushed[k], 30.0f - 200.0f * kFrame * f32(k), 1e-3) << k;
    EXPECT_EQ(m_push->GetSpeed(), 0.0f);
    EXPECT_EQ(m_push->GetDeceleration(), 0.0f);
    EXPECT_GT(m_body->GetPosition().x, 0.5f);

    // Leftward pushes run the same way; a delay holds the start.
    m_push->Start(-30, 1, -200);
    m_push->SetDelay(0.05f);
    m_push->Update(kFrame);
    m_push->Update(kFrame);
    m_push->Update(kFrame);
    EXPECT_EQ(m_push->GetSpeed(), -30.0f);
    EXPECT_EQ(Trace().size(), 9u);
}

TEST_F(KnockbackComponentTest, StopsAtOnceBeyondTheViewEdge) {
    Build(40, kSolid, 19.5f);
    m_push->Start(30, 1, 200);
    EXPECT_EQ(Trace(), std::vector<f32>{0.0f}) << "past the edge less its one-unit margin";
    m_push->SetStopAtViewEdge(false);
    m_push->Start(30, 1, 200);
    EXPECT_EQ(Trace().size(), 9u);
}

TEST_F(KnockbackComponentTest, StopsAtALedgeWhenAsked) {
    Build(1.0f, kSolid, -1.0f);
    m_push->SetStopAtLedges(true);
    EXPECT_FALSE(m_push->IsLedgeAhead(KnockbackComponent::kLedgeDrop, 0.8f, false));
    m_push->Start(30, 1, 200);
    const std::vector<f32> pushed = Trace();
    ASSERT_GE(pushed.size(), 2u);
    EXPECT_LT(pushed.size(), 9u) << "the floor ends 2 units ahead";
    EXPECT_EQ(pushed.back(), 0.0f);
    EXPECT_TRUE(m_push->IsLedgeAhead(KnockbackComponent::kLedgeDrop, 0.8f, false));
}

TEST_F(KnockbackComponentTest, IceHalvesTheDeceleration) {
    struct Case {
        uint32 ground;
        bool always;
        f32 factor, deceleration;
    } const cases[] = {{kIce, false, 0.5f, 100},
                       {kSolid, true, 0.5f, 100},
                       {kIce, false, 0.0f, 200},
                       {kSolid, false, 0.5f, 200},
                       {kIce, false, 0.25f, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ground << " " << c.always << " " << c.factor);
        Build(10, c.ground, 0);
        m_push->SetIceAlways(c.always);
        m_push->SetIceFactor(c.factor);
        m_push->SetStopAtViewEdge(false);
        m_push->Start(30, 1, 200);
        const std::vector<f32> pushed = Trace();
        ASSERT_GE(pushed.size(), 2u);
        EXPECT_NEAR(pushed[1], 30.0f - c.deceleration * kFrame, 1e-4);
        // 30 / deceleration seconds, give or take the last frame's rounding.
        EXPECT_NEAR(f32(pushed.size()) * kFrame, 30.0f / c.deceleration, kFrame * 1.01f);
    }
}

TEST_F(KnockbackComponentTest, TheSessionSwitchesStrengthenOrCancelPushes) {
    Build(10, kSolid, 0);
    g_sessionManager.SetFlag(165, true);
    m_push->Start(10, 1, 200);
    EXPECT_EQ(m_push->GetSpeed(), 25.0f);
    m_push->SetSpeed(-4);
    EXPECT_EQ(m_push->GetSpeed(), -10.0f);
    g_sessionManager.SetFlag(166, true);
    m_push->Start(30, 1, 200);
    EXPECT_EQ(m_push->GetSpeed(), 0.0f);
    EXPECT_EQ(Trace(), std::vector<f32>{0.0f}) << "ends at the next update";
    EXPECT_FALSE(m_push->IsRunning());
}

}  // namespace

}  // namespace KnockbackComponentTests
