// The water runner on a fixture floor: its trail of blasts, the ledge split, the need for a
// belt, walls and being stuck.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "PlayerTestScreen.h"
#include "effects/Explosion.h"
#include "effects/WaterCascadeExplosion.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbActorRef.h"
#include "tbRootChildren.h"
#include "tbSampleEffects.h"
#include "world/tbEnv.h"
#include "tbTestFrame.h"

namespace WaterCascadeExplosionTests {

namespace {

class WaterCascadeExplosionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = std::make_unique<PlayerTestScreen>();
        std::string error;
        ASSERT_TRUE(tbSampleEffects::Write(".", &error)) << error;
        // An upper slab from x -20 to 20 (top y 0), a lower floor from 20 to 60 (top y -4)
        // and a wall at x 60.
        Box(tbVector3(0, -0.5f, 0), tbVector3(20, 0.5f, 1));
        Box(tbVector3(40, -4.5f, 0), tbVector3(20, 0.5f, 1));
        Box(tbVector3(61, 0, 0), tbVector3(1, 10, 1));
        Explosion::ClearRecent();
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
    WaterCascadeExplosion* Runner(const tbVector3& at, f32 direction, bool needsConveyor) {
        auto* runner = new WaterCascadeExplosion(&m_screen->Env(), at, tbVector3(direction, 0, 0));
        runner->m_needsConveyor = needsConveyor;
        runner->SetCullMode(0);
        m_screen->Env().AddActor(runner);
        return runner;
    }
    uint32 Runners() { return m_screen->Env().CountActorsByType(WaterCascadeExplosion::kTypeKey); }

    std::unique_ptr<PlayerTestScreen> m_screen;
};

TEST_F(WaterCascadeExplosionTest, ABottleRunnerLeavesBlastsThatHurtHeroesOnly) {
    WaterCascadeExplosion* runner = Runner(tbVector3(0, 6, 0), 1.0f, false);
    EXPECT_FLOAT_EQ(runner->GetSpeed(), 15.0f);
    tbActorRef ref(runner);
    std::set<int32> types;
    std::set<int32> ids;
    for (int32 i = 0; i < 60 && ref.Get(); ++i) {
        m_screen->Frame();
        for (Explosion* e : tbRootChildren::OfType<Explosion>(m_screen->Env(), Explosion::kTypeKey)) {
            types.insert(e->GetType());
            ids.insert(e->GetCombat().GetAttackData().GetId());
            EXPECT_EQ(e->GetCombat().GetAttackMask(), 1u);
            EXPECT_TRUE(e->GetCombat().GetAttackData().HasFlags(0x2000400));
            EXPECT_TRUE(e->IsThreat());
        }
    }
    EXPECT_TRUE(types.count(3)) << "falling";
    EXPECT_TRUE(types.count(5)) << "running";
    EXPECT_EQ(ids.size(), 1u) << "one attack id for the whole trail";
    EXPECT_EQ(*ids.begin(), runner->GetAttackId());
}

TEST_F(WaterCascadeExplosionTest, OffALedgeItSendsASecondRunnerBack) {
    Runner(tbVector3(17, 1, 0), 1.0f, false);
    uint32 most = 0;
    for (int32 i = 0; i < 90; ++i) {
        m_screen->Frame();
        most = std::max(most, Runners());
    }
    EXPECT_EQ(most, 2u);
    // Both run into their walls in the end: the one back hits the slab's side, the first the wall.
    for (int32 i = 0; i < 300 && Runners(); ++i) m_screen->Frame();
    EXPECT_EQ(Runners(), 0u);
}

TEST_F(WaterCascadeExplosionTest, ARunnerThatNeedsABeltLivesOnlyOnOne) {
    tbActorRef plain(Runner(tbVector3(0, 0.7f, 0), 1.0f, true));
    int32 frames = 0;
    while (plain.Get() && frames < 30) {
        m_screen->Frame();
        ++frames;
    }
    EXPECT_FALSE(plain.Get());
    EXPECT_LE(frames, 4) << "about two updates after it lands";

    // A belt running its way keeps it; where the belt's ground ends it is gone.
    WaterCascadeExplosion* belted = Runner(tbVector3(-10, 0.7f, 0), 1.0f, true);
    tbActorRef ref(belted);
    // The belt touches it once it stands on it.
    for (int32 i = 0; i < 30; ++i) {
        if (ref.Get() && belted->GetBody()->IsOnGround()) belted->OnConveyor(1);
        m_screen->Frame();
    }
    ASSERT_TRUE(ref.Get());
    EXPECT_TRUE(belted->IsOnConveyor());
    for (int32 i = 0; i < 120 && ref.Get(); ++i) {
        belted->OnConveyor(1);
        m_screen->Frame();
    }
    EXPECT_FALSE(ref.Get());
    // A belt running against it does not count.
    WaterCascadeExplosion* against = Runner(tbVector3(-10, 0.7f, 0), 1.0f, true);
    against->OnConveyor(-1);
    EXPECT_FALSE(against->IsOnConveyor());
}

TEST_F(WaterCascadeExplosionTest, AStuckRunnerIsRemoved) {
    tbActorRef still(Runner(tbVector3(0, 0.7f, 0), 0.0f, false));
    int32 frames = 0;
    while (still.Get() && frames < 60) {
        m_screen->Frame();
        ++frames;
    }
    EXPECT_FALSE(still.Get());
    // A quarter of a second once it has come to rest, after its short drop to the floor.
    EXPECT_GT(f32(frames) * kFrame, 0.25f);
    EXPECT_LT(f32(frames) * kFrame, 0.45f);
}

}  // namespace

}  // namespace WaterCascadeExplosionTests
