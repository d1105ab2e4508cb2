// The troll mole: thrown backwards and up, unhittable in flight, then running between walls.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "enemies/TrollMole.h"
#include "tbTestFrame.h"

namespace TrollMoleTests {

TEST(TrollMoleTest, ThrownBackwardsUnhittableThenRunsBetweenWalls) {
    for (const bool strong : {false, true}) {
        EnemyTestKit kit;
        kit.AddSolid(-12.0f, -10.0f, 0.0f, 6.0f);
        kit.AddSolid(10.0f, 12.0f, 0.0f, 6.0f);
        auto* mole = kit.Spawn<TrollMole>({}, tbVector3(0.0f, 2.0f, 0.0f), tbVector3(1.0f, 1.0f, 0.0f), strong);
        kit.Frames(1);
        EXPECT_TRUE(mole->IsFacingLeft()) << "a launch to the right faces it left";
        EXPECT_NEAR(mole->GetVelocity().x, strong ? 12.0f : 10.0f, 0.01f) << "it flies out backwards";
        EXPECT_EQ(mole->GetHitFlags(EnemyTestKit::Blow(1, tbVector3(1, 2, 0))), 0u);
        int32 turns = 0;
        bool wasLeft = mole->IsFacingLeft();
        for (int32 i = 0; i < 60 * 6; ++i) {
            kit.Frames(1);
            if (mole->IsFacingLeft() != wasLeft) ++turns;
            wasLeft = mole->IsFacingLeft();
        }
        EXPECT_EQ(mole->GetState(), TrollMole::kTrollState_Run);
        EXPECT_NE(mole->GetHitFlags(EnemyTestKit::Blow(1, mole->GetPosition())), 0u) << "it can be struck now";
        EXPECT_GE(turns, 4) << "back and forth between the walls";
    }
}

}  // namespace TrollMoleTests
