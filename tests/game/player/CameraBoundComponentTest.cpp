// Actors that drift with a moving anchor: their first on-screen update, and the count of the
// rappel section, which is kept only while a section counts.
#include <gtest/gtest.h>

#include "player/CameraBoundComponent.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace CameraBoundComponentTests {

namespace {

class Counter : public CameraBoundComponent::Counter {
public:
    void AddBoundObject() override { ++count; }
    void RemoveBoundObject() override { --count; }
    int32 GetBoundCount() const override { return count; }
    int32 count = 0;
};

class CameraBoundComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_camera.Reset();
        m_env.SetGameCamera(&m_camera);
    }
    void TearDown() override { CameraBoundComponent::SetCounter(nullptr); }

    tbEnv m_env;
    tbGameCamera m_camera;
    tbVector3 m_anchor{-2, 0, 0};
};

TEST_F(CameraBoundComponentTest, AnActorComingIntoViewGetsTheUsualCullMode) {
    tbActor actor(&m_env, nullptr);
    actor.SetCullMode(0);
    actor.SetPosition(tbVector3(24, 0, 0));
    CameraBoundComponent bound(&m_env, &actor, &m_anchor);
    bound.Update(1.0f / 60.0f);
    EXPECT_EQ(actor.GetPosition(), tbVector3(22, 0, 0));
    EXPECT_EQ(actor.GetCullMode(), 0) << "still off screen";
    bound.Update(1.0f / 60.0f);
    EXPECT_EQ(actor.GetPosition(), tbVector3(20, 0, 0));
    EXPECT_EQ(actor.GetCullMode(), 4);
    bound.SetFollow(false);
    bound.Update(1.0f / 60.0f);
    EXPECT_EQ(actor.GetPosition(), tbVector3(20, 0, 0));
}

TEST_F(CameraBoundComponentTest, WithoutARappelSectionNothingIsCounted) {
    tbActor actor(&m_env, nullptr);
    CameraBoundComponent bound(&m_env, &actor, &m_anchor);
    bound.Activate();
    EXPECT_FALSE(bound.IsRegistered());
}

TEST_F(CameraBoundComponentTest, ASectionCountsTheActorUntilItNearsAnEdge) {
    Counter counter;
    CameraBoundComponent::SetCounter(&counter);
    tbActor actor(&m_env, nullptr);
    actor.SetPosition(tbVector3(0, 0, 0));
    {
        CameraBoundComponent bound(&m_env, &actor, &m_anchor);
        bound.Activate();
        bound.Activate();
        EXPECT_EQ(counter.count, 1);
        for (int32 i = 0; i < 6; ++i) bound.Update(1.0f / 60.0f);
        EXPECT_EQ(counter.count, 1) << "x -12 is more than 5.6 inside the left edge at -20";
        bound.Update(1.0f / 60.0f);
        bound.Update(1.0f / 60.0f);
        EXPECT_EQ(actor.GetPosition().x, -16.0f);
        EXPECT_EQ(counter.count, 0) << "within 5.6 of the left edge: let go";
        EXPECT_FALSE(bound.IsRegistered());
        bound.Activate();
        EXPECT_EQ(counter.count, 1);
    }
    EXPECT_EQ(counter.count, 0) << "the destructor lets go";
}

}  // namespace

}  // namespace CameraBoundComponentTests
