// The ground spark on a fixture floor: its run and attack, the ledge, the wall, a spark made
// inside the ground, and the attacks that end it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PlayerTestScreen.h"
#include "combat/AttackData.h"
#include "effects/GroundSpark.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbActorRef.h"
#include "tbSampleEffects.h"
#include "world/tbEnv.h"
#include "tbTestFrame.h"

namespace GroundSparkTests {

namespace {

class GroundSparkTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = std::make_unique<PlayerTestScreen>();
        std::string error;
        ASSERT_TRUE(tbSampleEffects::Write(".", &error)) << error;
        // A slab from x -10 to 10 (top y 0) and a block from x -30 to -20 up to y 4.
        Box(tbVector3(0, -0.5f, 0), tbVector3(10, 0.5f, 1));
        Box(tbVector3(-25, 2, 0), tbVector3(5, 2, 1));
    }
    void Box(const tbVector3& centre, const tbVector3& half) {
        auto* box = new tbActor(&m_screen->Env(), nullptr);
        box->SetCullMode(0);
        // The factory takes the bottom centre of the box.
        const tbVector3 bottom(centre.x, centre.y - half.y, centre.z);
        box->AttachPhysicsComponent(
            tbPhysicsUtils::CreateBoxBody(m_screen->Env().GetPhysicsWorld(), box,
                                          tbBoxBodyDef(bottom, half).Filter(0x1, 0xffff).Static()),
            true);
        m_screen->Env().AddActor(box);
    }
    GroundSpark* Spark(const tbVector3& at, f32 facing) {
        auto* spark = new GroundSpark(&m_screen->Env(), at, facing, 4242, 1, 0);
        spark->SetCullMode(0);
        m_screen->Env().AddActor(spark);
        return spark;
    }
    /// Seconds until the spark is gone, -1 when it stays past `limit`.
    f32 Life(GroundSpark* spark, f32 limit, f32* lastX = nullptr) {
        tbActorRef ref(spark);
        for (f32 t = kFrame; t < limit; t += kFrame) {
            if (lastX) *lastX = spark->GetPosition().x;
            m_screen->Frame();
            if (!ref.Get()) return t;
        }
        return -1.0f;
    }

    std::unique_ptr<PlayerTestScreen> m_screen;
};

TEST_F(GroundSparkTest, RunsAlongTheGroundWithItsAttackAndEndsOffTheLedge) {
    GroundSpark* spark = Spark(tbVector3(0, 0, 0), 1.0f);
    EXPECT_EQ(spark->GetTypeKey(), GroundSpark::kTypeKey);
    EXPECT_EQ(spark->GetCombat().GetAttackMask(), 3u) << "the given mask and bit 2";
    const AttackData& attack = spark->GetCombat().GetAttackData();
    EXPECT_EQ(attack.GetId(), 4242);
    EXPECT_EQ(attack.GetPlayerIndex(), 0);
    EXPECT_EQ(attack.GetType(), 2);
    EXPECT_FLOAT_EQ(attack.GetForce(), 30.0f);
    f32 lastX = 0.0f;
    const f32 life = Life(spark, 2.0f, &lastX);
    ASSERT_GT(life, 0.0f);
    // 19 units a second to the slab's edge at x 10.
    EXPECT_NEAR(life, 10.0f / GroundSpark::kSpeed, 0.1f);
    EXPECT_NEAR(lastX, 10.0f, 0.8f);
}

TEST_F(GroundSparkTest, AWallEndsIt) {
    // Between the block's side (x -20) and the slab's edge, heading left.
    Box(tbVector3(-12, 1, 0), tbVector3(1, 1, 1));
    GroundSpark* spark = Spark(tbVector3(-5, 0, 0), -1.0f);
    f32 lastX = 0.0f;
    const f32 life = Life(spark, 2.0f, &lastX);
    ASSERT_GT(life, 0.0f);
    EXPECT_NEAR(lastX, -10.8f, 0.8f);
}

TEST_F(GroundSparkTest, ASparkMadeInsideTheGroundLeavesAfterAFrameOrSix) {
    GroundSpark* spark = Spark(tbVector3(-25, 1, 0), 1.0f);
    const f32 life = Life(spark, 1.0f);
    ASSERT_GT(life, 0.0f);
    EXPECT_NEAR(life, 0.1f, 2.0f * kFrame);
}

TEST_F(GroundSparkTest, StruckByTypeSixOrLandingEndsIt) {
    const struct {
        int32 type;
        bool ends;
    } cases[] = {{6, true}, {2, false}, {7, false}};
    for (const auto& c : cases) {
        GroundSpark* spark = Spark(tbVector3(0, 0, 0), 1.0f);
        tbActorRef ref(spark);
        m_screen->Frame();
        AttackData hit;
        hit.SetType(c.type);
        spark->OnDamaged(hit);
        m_screen->Frame();
        m_screen->Frame();
        EXPECT_EQ(ref.Get() == nullptr, c.ends) << c.type;
        if (ref.Get()) ref.Get()->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame();
    }
    GroundSpark* spark = Spark(tbVector3(0, 0, 0), 1.0f);
    tbActorRef ref(spark);
    spark->OnAttackLanded(nullptr, 1);
    m_screen->Frame();
    m_screen->Frame();
    EXPECT_FALSE(ref.Get());
}

}  // namespace

}  // namespace GroundSparkTests
