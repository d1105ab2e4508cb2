// The pumbis's four projectiles: their hit answers by attack type and campaign, the wrench's
// straight, returning and lobbed paths (and one that has no knight to return to), the gear
// missile's reflections, the platform missile's launch and cruise and the gear ball's bounces.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "EnemyTestKit.h"
#include "PumbisTestKit.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "FrameRun.h"
#include "bosses/ZidizoDovazuBoss.h"
#include "bosses/ZidizoDovazuGearBall.h"
#include "bosses/ZidizoDovazuGearMissile.h"
#include "bosses/ZidizoDovazuPlatformMissile.h"
#include "bosses/ZidizoDovazuWrench.h"
#include "combat/AttackData.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSamplePumbisBoss.h"

namespace ZidizoDovazuShotsTests {

namespace {

class ZidizoDovazuShotsTest : public PumbisKitTest {};

TEST_F(ZidizoDovazuShotsTest, HitAnswersByAttackTypeAndCampaign) {
    Kit();
    const tbVector3 at(0.0f, 4.0f, 0.0f);
    auto* wrench = Kit().Shoot<ZidizoDovazuWrench>(at, tbVector3(24.0f, 0.0f, 0.0f), 0);
    auto* ball = Kit().Shoot<ZidizoDovazuGearBall>(at, tbVector3(-15.0f, 0.0f, 0.0f));
    auto* missile = Kit().Shoot<ZidizoDovazuGearMissile>(at, tbVector3(-12.0f, 0.0f, 0.0f));
    auto* platform = Kit().Shoot<ZidizoDovazuPlatformMissile>(at, tbVector3(-11.5f, -11.5f, 0.0f), 0.6f);
    const struct {
        int32 hero, type;
        uint64 flags;
        uint32 wrench, ball, missile, platform;
    } cases[] = {
        {0, 1, 0, 2, 1, 1, 1},       {0, 4, 0, 0, 0x8041, 0, 0},  {3, 4, 0, 2, 0x8041, 0, 0}, {0, 5, 0, 0, 0, 1, 1},
        {0, 11, 0, 0, 1, 1, 1},      {0, 26, 0, 2, 65, 1, 1},     {0, 27, 0, 2, 65, 1, 1},    {0, 28, 0, 0, 0, 0, 1},
        {0, 34, 0, 2, 0x8041, 0, 1}, {0, 40, 0, 2, 0x8041, 0, 0}, {0, 57, 0, 0, 1, 1, 1},     {0, 2, 128, 2, 0, 1, 1},
    };
    for (const auto& c : cases) {
        g_saveSlot.uPlayerType = uint32(c.hero);
        const AttackData blow = EnemyTestKit::Blow(c.type, at, 1.0f, 1.0f, c.flags);
        EXPECT_EQ(wrench->GetHitFlags(blow), c.wrench) << c.hero << " " << c.type;
        EXPECT_EQ(ball->GetHitFlags(blow), c.ball) << c.type;
        EXPECT_EQ(missile->GetHitFlags(blow), c.missile) << c.type;
        EXPECT_EQ(platform->GetHitFlags(blow), c.platform) << c.type;
    }
}

TEST_F(ZidizoDovazuShotsTest, AStraightWrenchComesBackToTheKnightWhereverHeWent) {
    ZidizoDovazuBoss* boss = Boss(0.0f);
    auto* wrench = Kit().Shoot<ZidizoDovazuWrench>(boss->GetPosition(), tbVector3(-24.0f, 0.0f, 0.0f), 0);
    tbActorWatch watch(wrench);
    Kit().RunFor(0.5f);
    EXPECT_EQ(wrench->GetMode(), ZidizoDovazuWrench::kMode_Straight);
    EXPECT_NEAR(wrench->GetPosition().x, boss->GetPosition().x - 12.0f, 0.5f);
    // He has moved on while it flew: it homes in on where he is now, at its throw speed.
    boss->SetPosition(boss->GetPosition() + tbVector3(0.0f, 3.0f, 0.0f));
    Kit().RunFor(0.3f);
    EXPECT_EQ(wrench->GetMode(), ZidizoDovazuWrench::kMode_Return);
    EXPECT_NEAR(wrench->GetVelocity().Length(), 24.0f, 0.01f);
    EXPECT_GT(wrench->GetVelocity().y, 0.0f);
    const bool caught = FrameRun::StepThenLook(
        120, [&] { Kit().Frames(1); }, [&] { return watch.IsLeaving(); });
    EXPECT_TRUE(caught);
}

TEST_F(ZidizoDovazuShotsTest, AReturningWrenchWithoutItsKnightVanishes) {
    Kit();
    ASSERT_EQ(ZidizoDovazuBoss::Get(), nullptr);
    auto* wrench = Kit().Shoot<ZidizoDovazuWrench>(tbVector3(0.0f, 3.0f, 0.0f), tbVector3(24.0f, 0.0f, 0.0f), 0);
    tbActorWatch watch(wrench);
    Kit().RunFor(0.8f);
    EXPECT_TRUE(watch.IsLeaving() || wrench->GetState() == ZidizoDovazuWrench::kState_Gone);
}

TEST_F(ZidizoDovazuShotsTest, ALobbedWrenchFallsUntilItLeavesTheScreen) {
    Kit();
    auto* wrench = Kit().Shoot<ZidizoDovazuWrench>(tbVector3(0.0f, 3.0f, 0.0f), tbVector3(5.0f, 30.0f, 0.0f), 1);
    tbActorWatch watch(wrench);
    Kit().Frames(60);
    // One second of a midpoint step under 64: exactly 30 - 64 up, the height of the parabola.
    EXPECT_NEAR(wrench->GetVelocity().y, 30.0f - 64.0f, 1e-3f);
    EXPECT_NEAR(wrench->GetPosition().y, 3.0f + 30.0f - 32.0f, 1e-3f);
    EXPECT_FALSE(watch.IsLeaving());
    const bool gone = FrameRun::StepThenLook(
        240, [&] { Kit().Frames(1); }, [&] { return watch.IsLeaving(); });
    EXPECT_TRUE(gone);
}

TEST_F(ZidizoDovazuShotsTest, GearMissileReflections) {
    Kit();
    const struct {
        bool backward;
        int32 type;
        f32 vx, knock, after;
        bool stillBackward;
    } cases[] = {
        {true, 26, -12.0f, 1.0f, 15.0f, false},   // pushed right against a backward flight: 15 exactly
        {false, 34, -12.0f, 1.0f, 12.0f, false},  // a plain reflection only turns it
        {false, 5, -12.0f, 1.0f, -12.0f * -1.4f, false},
        {false, 26, -12.0f, -1.0f, -12.0f, false},  // a push along its flight leaves its speed
        {false, 1, -12.0f, 1.0f, -12.0f, false},    // no reflecting type
    };
    for (const auto& c : cases) {
        auto* missile = Kit().Shoot<ZidizoDovazuGearMissile>(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(c.vx, 0.0f, 0.0f));
        missile->SetBackward(c.backward);
        missile->SetKeepValue(2.0f);
        Kit().Frames(8);
        missile->OnKilled(EnemyTestKit::Blow(c.type, missile->GetPosition(), c.knock));
        EXPECT_FLOAT_EQ(missile->GetVelocity().x, c.after) << c.type << " " << c.backward;
        EXPECT_EQ(missile->IsBackward(), c.stillBackward && c.backward) << c.type;
        Kit().Frames(1);
        const bool reflects = c.type != 1;
        EXPECT_EQ(missile->IsReflected(), reflects) << c.type;
        if (reflects) {
            EXPECT_EQ(missile->GetCombat().GetAttackMask(), 2u) << "it strikes enemies now";
        }
    }
    // Within its first 0.1 s in a state nothing turns it.
    auto* fresh = Kit().Shoot<ZidizoDovazuGearMissile>(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(-12.0f, 0.0f, 0.0f));
    Kit().Frames(2);
    fresh->OnKilled(EnemyTestKit::Blow(26, fresh->GetPosition(), 1.0f));
    EXPECT_FLOAT_EQ(fresh->GetVelocity().x, -12.0f);
}

TEST_F(ZidizoDovazuShotsTest, PlatformMissileSinksForItsLaunchTimeThenCruises) {
    Kit();
    const tbVector3 at(0.0f, 8.0f, 0.0f);
    auto* quick = Kit().Shoot<ZidizoDovazuPlatformMissile>(at, tbVector3(-11.5f, -11.5f, 0.0f), 0.01f);
    auto* slow = Kit().Shoot<ZidizoDovazuPlatformMissile>(at, tbVector3(-11.5f, -11.5f, 0.0f), 0.6f);
    ASSERT_NE(quick->GetBody(), nullptr);
    Kit().Frames(1);
    EXPECT_EQ(quick->GetVelocity().y, 0.0f);
    EXPECT_EQ(quick->GetVelocity().x, -15.0f);
    EXPECT_EQ(quick->GetLaunchTime(), 0.0f);
    const f32 start = slow->GetBody()->GetPosition().y;
    Kit().RunFor(0.7f);
    EXPECT_EQ(slow->GetVelocity().x, -15.0f);
    EXPECT_EQ(slow->GetVelocity().y, 0.0f);
    EXPECT_NEAR(start - slow->GetBody()->GetPosition().y, 6.9f, 0.2f) << "0.6 s at 11.5 down";
    EXPECT_EQ(slow->GetCombat().GetAttackMask(), 0u) << "it harms only by exploding";
}

TEST_F(ZidizoDovazuShotsTest, GearBallBouncesUntilItsFuseAndFlashAreDone) {
    Kit();
    auto* ball = Kit().Shoot<ZidizoDovazuGearBall>(tbVector3(0.0f, 3.0f, 0.0f), tbVector3(-3.0f, 0.0f, 0.0f));
    tbActorWatch watch(ball);
    ball->SetFuse(0.5f);
    f32 highest = 0.0f;
    bool flashing = false;
    for (int32 i = 0; i < 180 && !watch.IsLeaving(); ++i) {
        Kit().Frames(1);
        if (watch.IsLeaving()) break;
        highest = std::fmax(highest, ball->GetVelocity().y);
        flashing = flashing || ball->GetState() == ZidizoDovazuGearBall::kState_Flashing;
    }
    EXPECT_NEAR(highest, ZidizoDovazuGearBall::kBounceSpeed, 1.0f) << "it landed and bounced at 32";
    EXPECT_TRUE(flashing);
    EXPECT_TRUE(watch.IsLeaving()) << "0.5 s of fuse and 1.5 s of flashing end it";
    // A bat of a reflecting type turns it back.
    auto* batted = Kit().Shoot<ZidizoDovazuGearBall>(tbVector3(0.0f, 3.0f, 0.0f), tbVector3(-3.0f, 0.0f, 0.0f));
    batted->OnKilled(EnemyTestKit::Blow(26, batted->GetPosition()));
    EXPECT_FLOAT_EQ(batted->GetVelocity().x, 3.0f);
}

}  // namespace

}  // namespace ZidizoDovazuShotsTests
