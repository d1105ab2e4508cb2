// The king's bird: the catch window a falling king lands in, its flight in and hover, the ride
// that arms its attack, and the end of its life, ridden or not.
#include <gtest/gtest.h>

#include "KingTestGym.h"
#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/DoroDoduzuHawfel.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "tbActorWatch.h"

namespace DoroDoduzuHawfelTests {

namespace {

using K = DoroDoduzu;
using Bird = DoroDoduzuHawfel;

Bird* CallBird(KingTestGym& gym, K* king) {
    auto* bird = new Bird(&gym.Screen().Env(), king, king->GetPosition(), false);
    gym.Screen().Env().AddActor(bird);
    return bird;
}

void DoroDoduzuHawfelPlace(K* king, const tbVector3& at) {
    king->SetPosition(at);
    if (tbPhysicsComponentBox2D* body = king->GetBody()) {
        body->SetPosition(at);
        tbPhysicsUtils::SetBodyVelocity(body, tbVector3());
    }
}

/// Frames until `bird` stands in `state` (or is gone), at most `seconds`.
bool RunBirdUntil(KingTestGym& gym, tbActorWatch& watch, Bird* bird, int32 state, f32 seconds) {
    for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
        gym.Frames(1);
        if (!watch.Get()) return false;
        if (bird->GetState() == state) return true;
    }
    return false;
}

}  // namespace

TEST(DoroDoduzuHawfelTest, AKingComingDownWithinTheCatchWindowIsCaught) {
    const struct {
        f32 dx, above, riseY;
        bool caught;
    } cases[] = {
        {0.0f, 1.0f, 0.0f, true},    // on the catch point, 1.0 over the bird
        {1.2f, 1.0f, 0.0f, true},    // exactly at the side's reach
        {-1.2f, 1.6f, -3.0f, true},  // and at the reach above, falling
        {0.0f, 0.4f, -3.0f, true},   // as far below the catch point
        {1.25f, 1.0f, 0.0f, false}, {0.0f, 1.65f, 0.0f, false}, {0.0f, 1.0f, 0.5f, true},  // barely rising
        {0.0f, 1.0f, 0.6f, false},                                                         // jumping up through it
    };
    const tbVector3 bird(0.0f, 0.0f, 0.0f);
    for (const auto& c : cases) {
        EXPECT_EQ(Bird::IsInCatchWindow(bird, tbVector3(c.dx, c.above, 0.0f), c.riseY), c.caught)
            << c.dx << " " << c.above << " " << c.riseY;
    }
}

TEST(DoroDoduzuHawfelTest, ItFliesInHoversTakesAFallingKingOnAndArmsItsAttack) {
    KingTestGym gym;
    K* king = gym.King();
    Bird* bird = CallBird(gym, king);
    tbActorWatch watch(bird);
    gym.Frames(1);
    // It sets out 6.4 behind and 7.2 below him and touches nothing on the way.
    EXPECT_NEAR(bird->GetPosition().x, king->GetPosition().x - 6.4f, 0.3f);
    EXPECT_NEAR(bird->GetPosition().y, king->GetPosition().y - 7.2f, 0.3f);
    ASSERT_TRUE(RunBirdUntil(gym, watch, bird, Bird::kState_Hover, 2.0f));
    EXPECT_EQ(bird->GetCombat().GetAttackMask(), 0u);
    gym.Frames(10);
    // The king drops onto its back.
    DoroDoduzuHawfelPlace(king, bird->GetPosition() + tbVector3(0.3f, 1.2f, 0.0f));
    king->RequestPlayerState(Player::kPlayerState_Fall);
    ASSERT_TRUE(RunBirdUntil(gym, watch, bird, Bird::kState_Ridden, 0.5f));
    gym.Frames(2);
    EXPECT_EQ(king->GetState().GetState(), K::kState_BirdRide);
    EXPECT_EQ(bird->GetCombat().GetAttackMask(), 4u);
    // It carries him where he flies.
    gym.Frames(20);
    EXPECT_NEAR(bird->GetPosition().x, king->GetPosition().x + king->GetSpriteOffset().x, 0.5f);
}

TEST(DoroDoduzuHawfelTest, RiddenToTheEndOfItsLifeItBlinksShakesFollowingHimAndVanishesDroppingHim) {
    KingTestGym gym;
    K* king = gym.King();
    Bird* bird = CallBird(gym, king);
    tbActorWatch watch(bird);
    king->MountHawfel(bird);
    ASSERT_TRUE(RunBirdUntil(gym, watch, bird, Bird::kState_Ridden, 0.5f));
    while (watch.Get() && bird->GetLifeTime() < 33.6f) gym.Frames(1);
    ASSERT_NE(watch.Get(), nullptr);
    ASSERT_EQ(bird->GetState(), Bird::kState_Ridden);
    // Six updates shown, six hidden, while he still rides it.
    int32 shown = 0;
    for (int32 i = 0; i < 24; ++i) {
        gym.Frames(1);
        shown += bird->GetAnim()->IsVisible() ? 1 : 0;
    }
    EXPECT_EQ(shown, 12);
    ASSERT_TRUE(RunBirdUntil(gym, watch, bird, Bird::kState_Expire, 2.0f));
    EXPECT_GE(bird->GetLifeTime(), Bird::kLifeTime);
    gym.Frames(10);
    EXPECT_NEAR(bird->GetPosition().x, king->GetPosition().x + king->GetSpriteOffset().x, 0.5f);
    for (int32 i = 0; i < 90 && watch.Get(); ++i) gym.Frames(1);
    EXPECT_EQ(watch.Get(), nullptr);
    gym.Frames(2);
    EXPECT_EQ(king->GetState().GetState(), Player::kPlayerState_Fall);
}

TEST(DoroDoduzuHawfelTest, UnriddenItHoversTenSecondsThenExpires) {
    KingTestGym gym;
    K* king = gym.King();
    Bird* bird = CallBird(gym, king);
    tbActorWatch watch(bird);
    ASSERT_TRUE(RunBirdUntil(gym, watch, bird, Bird::kState_Hover, 2.0f));
    EXPECT_FALSE(RunBirdUntil(gym, watch, bird, Bird::kState_Expire, 9.8f));
    ASSERT_TRUE(RunBirdUntil(gym, watch, bird, Bird::kState_Expire, 0.5f));
    for (int32 i = 0; i < 90 && watch.Get(); ++i) gym.Frames(1);
    EXPECT_EQ(watch.Get(), nullptr);
}

}  // namespace DoroDoduzuHawfelTests
