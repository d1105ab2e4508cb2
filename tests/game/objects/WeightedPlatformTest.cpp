// The weighted platform: its look by riders, the sink and float speeds, "SPEED" and
// "OFFSET", one body holding it, two sinking it, and floating back up; a skeleton out of play
// does not weigh on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleObjectScreenTest.h"
#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "enemies/SkeletonEnemy.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/LevelObjectUtil.h"
#include "objects/WeightedPlatform.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "tbGLTestContext.h"
#include "tbSampleTravellers.h"
#include "TestHero.h"

namespace WeightedPlatformTests {

namespace {

TEST(WeightedPlatformTable, LooksAndSpeeds) {
    const struct {
        int32 riders;
        f32 offset;
        int32 look;
    } looks[] = {{0, 0.0f, 0}, {1, 0.0f, 1}, {1, -0.5f, 0}, {2, -0.5f, 2}, {5, 0.0f, 2}};
    for (const auto& c : looks) EXPECT_EQ(WeightedPlatform::LookFor(c.riders, c.offset), c.look) << c.riders;
    const f32 dt = 0.1f;
    EXPECT_FLOAT_EQ(WeightedPlatform::SinkVelocity(2.0f, dt, 4.0f), -0.75f) << "a rising platform sinks from rest";
    EXPECT_FLOAT_EQ(WeightedPlatform::SinkVelocity(-3.9f, dt, 4.0f), -4.0f);
    EXPECT_FLOAT_EQ(WeightedPlatform::FloatVelocity(-1.0f, dt, 4.0f), 0.75f);
    EXPECT_FLOAT_EQ(WeightedPlatform::FloatVelocity(3.9f, dt, 4.0f), 4.0f);
    // A negative top speed (a positive "SPEED") pins a loaded platform at a rise.
    EXPECT_FLOAT_EQ(WeightedPlatform::SinkVelocity(0.0f, dt, -3.0f), 3.0f);
}

TEST(WeightedPlatformBusy, ASkeletonOutOfPlayWeighsNothing) {
    EnemyTestKit kit;
    auto* waiting = kit.Spawn<SkeletonEnemy>(
        EnemyTestKit::Properties{{"JUMP_IN", "1"}, {"onExitRange", "TRUE"}, {"tileRange", "3"}}, tbVector3(0, 0, 0),
        tbVector3(1, 1, 1), false);
    auto* walker = kit.Spawn<SkeletonEnemy>(EnemyTestKit::Properties{}, tbVector3(20, 0, 0), tbVector3(1, 1, 1), false);
    kit.AddHero(tbVector3(2.0f, 0.0f, 0.0f));
    kit.Frames(3);
    ASSERT_EQ(waiting->GetState(), SkeletonEnemy::kSkeletonState_WaitExit);
    EXPECT_TRUE(WeightedPlatform::IsTypeBusy(waiting));
    ASSERT_NE(walker->GetState(), SkeletonEnemy::kSkeletonState_WaitExit);
    EXPECT_FALSE(WeightedPlatform::IsTypeBusy(walker));
    walker->GetStateComponent().SetState(SkeletonEnemy::kSkeletonState_Hidden);
    kit.Frames(1);
    EXPECT_TRUE(WeightedPlatform::IsTypeBusy(walker));
    tbActor plain(&kit.Env(), nullptr);
    EXPECT_FALSE(WeightedPlatform::IsTypeBusy(&plain));
}

class WeightedPlatformTest : public SampleObjectScreenTest {
protected:
    WeightedPlatformTest() : SampleObjectScreenTest(&tbSampleTravellers::WriteBundles) {}
    void TearDown() override {
        m_riders.clear();
        m_owners.clear();
        SampleObjectScreenTest::TearDown();
    }
    WeightedPlatform* Make(const ObjectTestScreen::Properties& keys) {
        return m_screen->Spawn<WeightedPlatform>(keys, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(64.0f, 32.0f, 0.0f));
    }
    tbPhysicsCharacterBox2D* Rider(f32 x) {
        m_owners.push_back(std::make_unique<tbActor>(&m_screen->Env(), nullptr));
        tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(&m_screen->Env());
        auto* body = tbPhysicsUtils::CreateCharacterBody(
            world, nullptr, tbCharacterBodyDef(tbVector3(x, 10.0f, 0.0f), tbVector3(0.3f, 0.5f, 0.0f)).PlaceBody());
        body->SetUserIndex(reinterpret_cast<intptr_t>(m_owners.back().get()));
        m_riders.emplace_back(body);
        return body;
    }
    /// A frame with these bodies standing on the platform.
    void FrameWith(WeightedPlatform* platform, const std::vector<tbPhysicsCharacterBox2D*>& riders) {
        for (tbPhysicsCharacterBox2D* rider : riders) {
            tbCollisionContact contact;
            contact.self = platform->GetBody();
            contact.other = rider;
            contact.normal = tbVector3(0.0f, -1.0f, 0.0f);
            platform->OnCollision(contact);
        }
        m_screen->Frame(1.0f / 60.0f);
    }

    std::vector<std::unique_ptr<tbActor>> m_owners;
    std::vector<std::unique_ptr<tbPhysicsCharacterBox2D>> m_riders;
};

TEST_F(WeightedPlatformTest, OneBodyHoldsItTwoSinkItAndItFloatsBackUp) {
    WeightedPlatform* platform = Make({});
    ASSERT_NE(platform->GetBody(), nullptr);
    EXPECT_EQ(platform->GetBody()->GetCategoryBits(), 0x4u);
    tbPhysicsCharacterBox2D* a = Rider(-1.0f);
    tbPhysicsCharacterBox2D* b = Rider(1.0f);
    for (int32 i = 0; i < 30; ++i) FrameWith(platform, {a});
    EXPECT_EQ(platform->GetOffset(), 0.0f);
    EXPECT_EQ(platform->GetLook(), 1);
    const f32 restY = platform->GetPosition().y;
    for (int32 i = 0; i < 60; ++i) FrameWith(platform, {a, b, b});
    EXPECT_EQ(platform->GetLook(), 2);
    EXPECT_FLOAT_EQ(platform->GetVelocity(), -4.0f) << "sinks at its top speed after a second";
    EXPECT_LT(platform->GetOffset(), -2.0f);
    EXPECT_LT(platform->GetPosition().y, restY - 2.0f);
    EXPECT_EQ(platform->GetBody()->GetCategoryBits() & 0x1000u, 0x1000u) << "crushes while it moves";
    ObjectSoundLog::Clear();
    for (int32 i = 0; i < 120; ++i) FrameWith(platform, {});
    EXPECT_EQ(platform->GetOffset(), 0.0f);
    EXPECT_EQ(platform->GetLook(), 0);
    EXPECT_EQ(ObjectSoundLog::Count(WeightedPlatform::kSurfaceSound), 1);
    EXPECT_NEAR(platform->GetPosition().y, restY, 0.05f);
}

TEST_F(WeightedPlatformTest, SpeedAndOffsetKeys) {
    EXPECT_FLOAT_EQ(Make({{"SPEED", "-3"}})->GetTopSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(Make({{"SPEED", "2"}})->GetTopSpeed(), -2.0f);
    WeightedPlatform* sunk = Make({{"OFFSET", "1"}});
    EXPECT_FLOAT_EQ(sunk->GetRestOffset(), -1.6f);
    EXPECT_FLOAT_EQ(sunk->GetOffset(), -1.6f);
    for (int32 i = 0; i < 30; ++i) FrameWith(sunk, {});
    EXPECT_FLOAT_EQ(sunk->GetOffset(), -1.6f) << "never pressed: it rests sunk";
}

}  // namespace

}  // namespace WeightedPlatformTests
