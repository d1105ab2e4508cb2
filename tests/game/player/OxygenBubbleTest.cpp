// Oxygen bubbles in a pool of water: when they are made, how they rise and when they pop.
#include <gtest/gtest.h>

#include <memory>

#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/OxygenBubble.h"
#include "player/OxygenBubbleComponent.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"

namespace OxygenBubbleTests {

namespace {

/// The pool's top; it reaches down to -20.
constexpr f32 kPoolTop = 4.0f;

class OxygenBubbleTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = std::make_unique<ObjectTestScreen>();
        m_pool = tbPhysicsUtils::CreateBoxComponent(tbVector3(0.0f, kPoolTop - 12.0f, 0.0f),
                                                    tbVector3(20.0f, 12.0f, 1.0f), Env().GetPhysicsWorld(), 0, false);
        ASSERT_NE(m_pool, nullptr);
        m_pool->SetCollisionFilter(kPhysCategory_Water, 0);
        auto* pool = new tbActor(&Env(), nullptr);
        pool->SetCullMode(0);
        pool->SetPosition(m_pool->GetPosition());
        pool->AttachPhysicsComponent(m_pool, true);
        m_screen->AddToScreen(pool);
        m_diver = new tbActor(&Env(), nullptr);
        m_diver->SetPosition(tbVector3(0.0f, -4.0f, 0.0f));
        m_screen->AddToScreen(m_diver);
    }
    void TearDown() override { m_screen.reset(); }
    gkEnv& Env() { return m_screen->Env(); }
    OxygenBubble* Bubble(const tbVector3& at, bool burst = false) {
        auto* bubble = new OxygenBubble(&Env(), at, burst);
        m_screen->AddToScreen(bubble);
        return bubble;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen->Frame();
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbPhysicsComponentBox2D* m_pool = nullptr;
    tbActor* m_diver = nullptr;
};

TEST_F(OxygenBubbleTest, ABubbleOutOfWaterPopsAfterTwoUpdatesAndOneInWaterRisesUntilItLeavesIt) {
    tbActorWatch dry(Bubble(tbVector3(0.0f, 30.0f, 0.0f)));
    Frames(1);
    EXPECT_FALSE(dry.IsLeaving());
    Frames(2);
    EXPECT_TRUE(dry.IsLeaving());

    OxygenBubble* wet = Bubble(tbVector3(0.0f, kPoolTop - 2.0f, 0.0f));
    tbActorWatch watch(wet);
    Frames(3);
    ASSERT_FALSE(watch.IsLeaving());
    EXPECT_EQ(wet->GetWaterContacts(), 1);
    const f32 y = wet->GetPosition().y;
    Frames(2);
    EXPECT_GT(wet->GetPosition().y, y) << "it rises";
    // At 4.5 a second it leaves the pool within a second and pops at once.
    for (int32 i = 0; i < 90 && !watch.IsLeaving(); ++i) Frames(1);
    EXPECT_TRUE(watch.IsLeaving());
}

TEST_F(OxygenBubbleTest, ABubbleThatStaysInWaterPopsAfterNineSeconds) {
    OxygenBubble* bubble = Bubble(tbVector3(0.0f, -19.0f, 0.0f));
    bubble->m_popOutsideWater = 0;
    tbActorWatch watch(bubble);
    // Deep in a tall pool with its rise taken away, it outlives nothing but its age.
    m_pool->SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
    int32 frames = 0;
    while (!watch.IsLeaving() && frames < 60 * 12) {
        bubble->SetPosition(tbVector3(0.0f, -4.0f, 0.0f));
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(f32(frames) / 60.0f, OxygenBubble::kLife, 0.05f);
}

TEST_F(OxygenBubbleTest, ADisabledComponentMakesNoBubblesAndASecondEnableKeepsItsTimer) {
    OxygenBubbleComponent bubbles(m_diver);
    bubbles.m_waterCheck = 1;
    const uint32 before = OxygenBubble::GetSpawnCount();
    bubbles.SpawnBubbles(4);
    for (int32 i = 0; i < 300; ++i) bubbles.Update(1.0f / 60.0f);
    EXPECT_EQ(OxygenBubble::GetSpawnCount(), before);

    bubbles.SetEnabled(true);
    bubbles.Update(0.5f);
    const f32 timer = bubbles.GetTimer();
    bubbles.SetEnabled(true);
    EXPECT_EQ(bubbles.GetTimer(), timer);
    bubbles.SpawnBubbles(4);
    EXPECT_EQ(OxygenBubble::GetSpawnCount(), before + 4) << "a burst in water";
    EXPECT_EQ(bubbles.GetTimer(), 0.0f);
    // One breath every two seconds.
    for (int32 i = 0; i < 240; ++i) bubbles.Update(1.0f / 60.0f);
    EXPECT_EQ(OxygenBubble::GetSpawnCount(), before + 5);

    // The water check keeps a diver above the pool from breathing any.
    m_diver->SetPosition(tbVector3(0.0f, 30.0f, 0.0f));
    bubbles.SpawnBubbles(3);
    EXPECT_EQ(OxygenBubble::GetSpawnCount(), before + 5);
}

}  // namespace

}  // namespace OxygenBubbleTests
