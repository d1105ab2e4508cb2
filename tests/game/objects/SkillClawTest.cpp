// The skill claw and its harpoon: who sets a claw off in each direction, the harpoon stuck in a
// side wall as a platform then blinking away, one fired into the floor tumbling off, and the
// knock that throws a flying harpoon away.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/gkEnv.h"
#include "ObjectTestScreen.h"
#include "SampleObjectScreenTest.h"
#include "combat/AttackData.h"
#include "objects/LevelObjectUtil.h"
#include "objects/SkillClaw.h"
#include "objects/SkillClawProjectile.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbActorRef.h"
#include "tbGLTestContext.h"
#include "tbSampleLaunchers.h"
#include "tbTestFrame.h"

namespace SkillClawTests {

namespace {

class SkillClawTest : public SampleObjectScreenTest {
protected:
    SkillClawTest() : SampleObjectScreenTest(&tbSampleLaunchers::WriteBundles) {}

    SkillClawProjectile* Fire(f32 x, f32 y, int32 direction) {
        auto* harpoon = new SkillClawProjectile(&m_screen->Env(), tbVector3(x, y, 0.0f), direction);
        m_screen->AddToScreen(harpoon);
        return harpoon;
    }
};

TEST(SkillClawTriggerTest, APlayerInFrontWithinTwoUnitsSetsItOff) {
    const tbVector3 claw(0.0f, 0.0f, 0.0f);
    const struct {
        f32 rotation;
        int32 direction;
        tbVector3 player;
        bool fires;
    } cases[] = {
        {0.0f, SkillClaw::kDir_Down, {2.0f, -5.0f, 0.0f}, true},
        {0.0f, SkillClaw::kDir_Down, {2.1f, -5.0f, 0.0f}, false},
        {0.0f, SkillClaw::kDir_Down, {0.0f, 1.0f, 0.0f}, false},
        {1.5f, SkillClaw::kDir_Right, {8.0f, -2.0f, 0.0f}, true},
        {1.5f, SkillClaw::kDir_Right, {-8.0f, 0.0f, 0.0f}, false},
        {-1.5f, SkillClaw::kDir_Left, {-8.0f, 1.9f, 0.0f}, true},
        {-1.5f, SkillClaw::kDir_Left, {-8.0f, 2.1f, 0.0f}, false},
        {3.14f, SkillClaw::kDir_Up, {-1.0f, 6.0f, 0.0f}, true},
        {3.14f, SkillClaw::kDir_Up, {-1.0f, -6.0f, 0.0f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SkillClaw::DirectionOf(c.rotation), c.direction) << c.rotation;
        EXPECT_EQ(SkillClaw::Triggers(c.direction, claw, c.player), c.fires)
            << c.direction << " " << c.player.x << " " << c.player.y;
    }
}

TEST_F(SkillClawTest, AHarpoonInASideWallHoldsThenBlinksAwayAndOneInTheFloorTumbles) {
    m_screen->AddWall(4.0f, -4.0f, 0.5f, 6.0f);
    tbActorRef stuck(Fire(0.0f, 0.0f, SkillClaw::kDir_Right));
    auto* harpoon = static_cast<SkillClawProjectile*>(stuck.Get());
    for (int32 i = 0; i < 20 && harpoon->GetState() == SkillClawProjectile::kState_Flying; ++i) m_screen->Frame(kFrame);
    ASSERT_EQ(harpoon->GetState(), SkillClawProjectile::kState_Stuck);
    const f32 x = harpoon->GetPosition().x;
    for (int32 i = 0; i < 50; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(harpoon->GetState(), SkillClawProjectile::kState_Stuck);
    EXPECT_NEAR(harpoon->GetPosition().x, x, 1e-3f) << "a stuck harpoon stays put";
    for (int32 i = 0; i < 20; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(harpoon->GetState(), SkillClawProjectile::kState_Vanishing);
    for (int32 i = 0; i < 70 && stuck.Get(); ++i) m_screen->Frame(kFrame);
    EXPECT_FALSE(stuck.Get());

    m_screen->AddWall(0.0f, -6.0f, 10.0f, 0.5f);
    SkillClawProjectile* down = Fire(-2.0f, 0.0f, SkillClaw::kDir_Down);
    for (int32 i = 0; i < 20 && down->GetState() == SkillClawProjectile::kState_Flying; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(down->GetState(), SkillClawProjectile::kState_Falling);
}

TEST_F(SkillClawTest, OnlyAKnockThrowsAFlyingHarpoonAway) {
    for (const int32 type : {1, 5}) {
        SkillClawProjectile* harpoon = Fire(-10.0f, 8.0f, SkillClaw::kDir_Right);
        m_screen->Frame(kFrame);
        AttackData hit;
        hit.SetType(type);
        harpoon->OnDamaged(hit);
        m_screen->Frame(kFrame);
        EXPECT_EQ(harpoon->GetState(), type == SkillClawProjectile::kKnockType ? SkillClawProjectile::kState_Falling
                                                                               : SkillClawProjectile::kState_Flying);
        harpoon->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame(kFrame);
    }
}

TEST_F(SkillClawTest, AClawWithNoPlayerWatchesAndNeverFires) {
    SkillClaw* claw = m_screen->Spawn<SkillClaw>({}, tbVector3(0.0f, 6.0f, 0.0f), 0.0f);
    for (int32 i = 0; i < 120; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(claw->GetState(), SkillClaw::kState_Watching);
    EXPECT_EQ(claw->GetShotCount(), 0);
}

}  // namespace

}  // namespace SkillClawTests
