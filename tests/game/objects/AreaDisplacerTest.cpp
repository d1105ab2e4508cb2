// The area displacer and the component loose treasure carries: the list that lives while any
// displacer does, the strongest push per axis, fast bodies left alone, the taller box for three
// frames after a push, and the wall pieces' flags.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "framework/gkEnv.h"
#include "objects/AreaDisplacer.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/AreaDisplacerComponent.h"
#include "pickups/AreaDisplacerList.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbActor.h"
#include "tbGLTestContext.h"
#include "tbSamplePickups.h"
#include "world/tbEnv.h"

namespace AreaDisplacerTests {

namespace {

constexpr uint32 kWallCategory = 0x20;

class AreaDisplacerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_world = static_cast<tbPhysicsWorldComponent*>(
            m_screen->Env().FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()));
    }
    void TearDown() override {
        m_screen.reset();
        EXPECT_EQ(AreaDisplacerList::Get(), nullptr) << "the last displacer took the list with it";
    }

    /// A displacer of w x h units at (x, y) with a direction key.
    AreaDisplacer* AddDisplacer(f32 x, f32 y, f32 w, f32 h, const char* key = nullptr) {
        ObjectTestScreen::Properties properties;
        if (key) properties.push_back({key, "1"});
        return m_screen->Spawn<AreaDisplacer>(properties, tbVector3(x, y, 0.0f), tbVector3(w * 10.0f, h * 10.0f, 1.0f));
    }
    /// A loose body of half size 0.5 with its displacer at (x, y), moving at `velocity`.
    AreaDisplacerComponent* AddBody(f32 x, f32 y, const tbVector3& velocity = tbVector3()) {
        auto* actor = new tbActor(&m_screen->Env(), nullptr);
        actor->SetCullMode(0);
        m_body = tbPhysicsUtils::CreateBoxBody(m_world, actor,
                                               tbBoxBodyDef(tbVector3(x, y, 0.0f), tbVector3(0.5f, 0.5f, 0.5f)));
        actor->AttachPhysicsComponent(m_body, true);
        m_body->SetLinearVelocity(velocity);
        auto* displacer = new AreaDisplacerComponent();
        displacer->BindBody(m_body);
        actor->AddComponent(displacer, true);
        m_screen->AddToScreen(actor);
        return displacer;
    }
    /// A wall piece of category 0x20 with collision flags, 1 x 1 unit at (x, y).
    void AddWall(f32 x, f32 y, uint32 flags) {
        auto* actor = new tbActor(&m_screen->Env(), nullptr);
        actor->SetCullMode(0);
        auto* body = tbPhysicsUtils::CreateBoxBody(
            m_world, actor,
            tbBoxBodyDef(tbVector3(x, y, 0.0f), tbVector3(0.5f, 0.5f, 1.0f)).Filter(kWallCategory, 0).Static());
        body->SetCollisionFlags(flags, 0);
        actor->AttachPhysicsComponent(body, true);
        m_screen->AddToScreen(actor);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbPhysicsWorldComponent* m_world = nullptr;
    tbPhysicsComponentBox2D* m_body = nullptr;
};

TEST_F(AreaDisplacerTest, TheListLivesWhileAnyDisplacerDoes) {
    EXPECT_EQ(AreaDisplacerList::Get(), nullptr);
    AreaDisplacer* first = AddDisplacer(0.0f, 0.0f, 4.0f, 4.0f);
    AreaDisplacer* second = AddDisplacer(10.0f, 0.0f, 4.0f, 4.0f, "DOWN");
    ASSERT_NE(AreaDisplacerList::Get(), nullptr);
    EXPECT_EQ(AreaDisplacerList::Get()->GetCount(), 2);
    EXPECT_EQ(first->GetZone().area.GetHalfExtentsRef().x, 2.0f) << "pixels, full size";
    EXPECT_EQ(second->GetZone().direction.y, -1.0f);
    first->SetFlag(tbActor::kFlag_DestroyPending);
    second->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame();
    EXPECT_EQ(AreaDisplacerList::Get(), nullptr);
    AddDisplacer(0.0f, 0.0f, 4.0f, 4.0f);
    EXPECT_NE(AreaDisplacerList::Get(), nullptr) << "made again by the next";
}

TEST_F(AreaDisplacerTest, TheStrongestPushPerAxisMovesSlowBodiesOnly) {
    const struct {
        const char* name;
        /// The keys of the displacers laid over the body (null: up).
        const char* keys[2];
        int32 count;
        tbVector3 velocity;
        tbVector3 after;
    } cases[] = {
        {"resting, up", {nullptr, nullptr}, 1, tbVector3(), tbVector3(0.0f, 5.0f, 0.0f)},
        {"up and right", {nullptr, "RIGHT"}, 2, tbVector3(), tbVector3(5.0f, 5.0f, 0.0f)},
        {"left and down", {"LEFT", "DOWN"}, 2, tbVector3(), tbVector3(-5.0f, -5.0f, 0.0f)},
        {"falling fast", {nullptr, nullptr}, 1, tbVector3(0.0f, -6.0f, 0.0f), tbVector3(0.0f, -6.0f, 0.0f)},
        {"rising slower", {nullptr, nullptr}, 1, tbVector3(0.0f, 4.9f, 0.0f), tbVector3(0.0f, 5.0f, 0.0f)},
        {"drifting the same way", {"RIGHT", nullptr}, 1, tbVector3(4.0f, 0.0f, 0.0f), tbVector3(5.0f, 0.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_world = static_cast<tbPhysicsWorldComponent*>(
            m_screen->Env().FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()));
        for (int32 i = 0; i < c.count; ++i) AddDisplacer(0.0f, 0.0f, 6.0f, 6.0f, c.keys[i]);
        AreaDisplacerComponent* displacer = AddBody(0.0f, 0.0f, c.velocity);
        displacer->SetCheckWalls(false);
        displacer->Update(1.0f / 60.0f);
        const tbVector3 v = m_body->GetLinearVelocity();
        EXPECT_NEAR(v.x, c.after.x, 1e-4f);
        EXPECT_NEAR(v.y, c.after.y, 1e-4f);
    }
}

TEST_F(AreaDisplacerTest, TheBoxStaysTallerForThreeFramesAfterAPush) {
    AddDisplacer(0.0f, 0.0f, 2.0f, 2.0f);
    AreaDisplacerComponent* displacer = AddBody(0.0f, 0.0f);
    displacer->SetCheckWalls(false);
    const f32 half = m_body->GetHalfExtents().y;
    // Each frame starts from rest, as gravity leaves a pushed body between the steps.
    auto step = [&](f32 y) {
        m_body->SetPosition(tbVector3(0.0f, y, 0.0f));
        m_body->SetLinearVelocity(tbVector3());
        displacer->Update(1.0f / 60.0f);
    };
    step(0.0f);
    EXPECT_EQ(displacer->GetStickyFrames(), 3);
    EXPECT_NEAR(displacer->GetBox().GetHalfExtentsRef().y, half + 0.8f, 1e-5f);
    // Out of the area: three more frames of the taller box, then the body's own.
    for (int32 left : {2, 1, 0}) {
        step(4.0f);
        EXPECT_EQ(displacer->GetStickyFrames(), left);
    }
    EXPECT_NEAR(displacer->GetBox().GetHalfExtentsRef().y, half, 1e-5f);
    // Just above the area's top the plain box misses it, the taller one still reaches it.
    const f32 above = 1.0f + half + 0.4f;
    step(above);
    EXPECT_EQ(displacer->GetLastPush().y, 0.0f);
    step(0.5f);
    step(above);
    EXPECT_EQ(displacer->GetLastPush().y, 5.0f) << "the sticky box still reaches it";
}

TEST_F(AreaDisplacerTest, WallPiecesPushByTheirFlags) {
    const struct {
        uint32 flags;
        tbVector3 push;
    } cases[] = {
        {0x800, tbVector3(0.0f, 5.0f, 0.0f)},   {0x1000, tbVector3(0.0f, -5.0f, 0.0f)},
        {0x2000, tbVector3(-5.0f, 0.0f, 0.0f)}, {0x4000, tbVector3(5.0f, 0.0f, 0.0f)},
        {0, tbVector3(0.0f, 5.0f, 0.0f)},       {0x6000, tbVector3(-5.0f, 0.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_world = static_cast<tbPhysicsWorldComponent*>(
            m_screen->Env().FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()));
        AddWall(0.0f, 0.0f, c.flags);
        AreaDisplacerComponent* displacer = AddBody(0.0f, 0.0f);
        displacer->Update(1.0f / 60.0f);
        EXPECT_NEAR(displacer->GetLastPush().x, c.push.x, 1e-4f);
        EXPECT_NEAR(displacer->GetLastPush().y, c.push.y, 1e-4f);
    }
    // A fast body is not nudged out of a wall.
    AddWall(6.0f, 0.0f, 0x800);
    AreaDisplacerComponent* fast = AddBody(6.0f, 0.0f, tbVector3(6.0f, 0.0f, 0.0f));
    fast->Update(1.0f / 60.0f);
    EXPECT_EQ(fast->GetLastPush().y, 0.0f);
}

TEST_F(AreaDisplacerTest, GemsCarryADisplacer) {
    auto* gem = new RirozudoPickup(&m_screen->Env(), nullptr, tbVector3(), 0);
    m_screen->AddToScreen(gem);
    auto* displacer =
        static_cast<AreaDisplacerComponent*>(gem->FindComponent(AreaDisplacerComponent::GetStaticTypeId()));
    ASSERT_NE(displacer, nullptr);
    EXPECT_EQ(displacer->GetBody(), gem->GetPhysics());
}

}  // namespace

}  // namespace AreaDisplacerTests
