// The gliders: the manta and the skull floater answer downward strikes alike; a manta turns at
// what blocks it ahead, or within its tile range of home, and otherwise glides on; a skull
// floater drops its shots at its interval, and hidden it neither moves, shoots nor shows.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "enemies/DevedidBit.h"
#include "enemies/MantaEnemy.h"
#include "enemies/Projectile.h"
#include "tbActorWatch.h"
#include "framework/gkEnv.h"

namespace GlideEnemyTests {

namespace {

TEST(GlideEnemyTest, DownwardStrikesAnswer65AndOtherBlowsOne) {
    EnemyTestKit kit(false);
    MantaEnemy* manta = kit.Spawn<MantaEnemy>({}, tbVector3(-6, 4, 0), tbVector3(1, 1, 1));
    auto* bit = new DevedidBit(&kit.Env(), nullptr, tbVector3(6, 4, 0), tbVector3(1, 1, 1), false);
    kit.AddToScreen(bit);
    kit.Frames(1);
    const struct {
        int32 type;
        uint32 answer;
    } cases[] = {{4, 65}, {40, 65}, {1, 1}, {5, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(manta->GetHitFlags(EnemyTestKit::Blow(c.type, tbVector3())), c.answer) << c.type;
        EXPECT_EQ(bit->GetHitFlags(EnemyTestKit::Blow(c.type, tbVector3())), c.answer) << c.type;
    }
}

TEST(GlideEnemyTest, AMantaTurnsAtWhatBlocksItOrAtItsRangeAndElseGlidesOn) {
    const struct {
        const char* range;
        bool wall;
        bool turns;
        f32 turnBefore;  // the farthest from home it may get before it turns back
    } cases[] = {{nullptr, false, false, 0.0f}, {nullptr, true, true, 8.5f}, {"5", false, true, 8.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.range ? c.range : "-") << " wall " << c.wall);
        EnemyTestKit kit(false);
        if (c.wall) kit.AddSolid(10.0f, 12.0f, -10.0f, 10.0f);
        EnemyTestKit::Properties keys = {{"SPEED", "6"}};
        if (c.range) keys.push_back({"tileRange", c.range});
        MantaEnemy* manta = kit.Spawn<MantaEnemy>(keys, tbVector3(0, 2, 0), tbVector3(1, 1, 1));
        const f32 homeX = manta->GetHome().x;
        bool turned = false;
        f32 farthest = 0.0f;
        for (int32 i = 0; i < 180 && !turned; ++i) {
            kit.Frames(1);
            farthest = std::max(farthest, manta->GetPosition().x - homeX);
            turned = manta->IsFacingLeft();
        }
        EXPECT_EQ(turned, c.turns);
        if (c.turns) {
            EXPECT_LT(farthest, c.turnBefore);
        } else {
            EXPECT_GT(farthest, 12.0f) << "it glides on through open air";
        }
    }
}

TEST(GlideEnemyTest, ASkullFloaterShootsAtItsIntervalAndHiddenDoesNothing) {
    const struct {
        bool slow;
        int32 shotsBy4s;
    } cases[] = {{false, 2}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slow);
        EnemyTestKit kit(false);
        auto* bit = new DevedidBit(&kit.Env(), nullptr, tbVector3(0, 6, 0), tbVector3(1, 1, 1), c.slow);
        kit.AddToScreen(bit);
        kit.RunFor(4.0f);
        EXPECT_EQ(bit->GetShotCount(), c.shotsBy4s);
        tbActor* shots[8] = {};
        EXPECT_GT(kit.Env().FindActorsByType(8, shots, Projectile::kTypeKey), 0u) << "its shots are in the air";
    }

    EnemyTestKit kit(false);
    auto* bit = new DevedidBit(&kit.Env(), nullptr, tbVector3(0, 6, 0), tbVector3(1, 1, 1), false);
    kit.AddToScreen(bit);
    kit.Frames(2);
    bit->SetHidden(true);
    kit.Frames(2);
    const tbVector3 at = bit->GetPosition();
    kit.RunFor(3.0f);
    EXPECT_EQ(bit->GetShotCount(), 0);
    EXPECT_NEAR(bit->GetPosition().x, at.x, 1e-3f);
    EXPECT_FALSE(bit->GetAnim()->IsVisible());
    bit->SetHidden(false);
    kit.RunFor(0.5f);
    EXPECT_TRUE(bit->GetAnim()->IsVisible());
    EXPECT_GT(std::fabs(bit->GetPosition().x - at.x), 0.5f) << "shown again, it glides on";

    tbActorWatch watch(bit);
    bit->GetStateComponent().SetState(DevedidBit::kBitState_End);
    kit.Frames(1);
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted());
}

}  // namespace

}  // namespace GlideEnemyTests
