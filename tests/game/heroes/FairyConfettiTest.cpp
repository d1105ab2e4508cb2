// The fairy's confetti piece: launch and flutter from the camera with its attack, and the piece
// sent to a target that flutters near it without one.
#include <gtest/gtest.h>

#include "ConfettiScreenTest.h"
#include "ObjectTestScreen.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/gkEnv.h"
#include "heroes/FairyConfetti.h"
#include "math/tbShape.h"
#include "tbActorWatch.h"
#include "tbTestFrame.h"
#include "world/tbGameCamera.h"

namespace FairyConfettiTests {

namespace {

class FairyConfettiTest : public ConfettiScreenTest {
protected:
    f32 ViewBottom() {
        tbShape view;
        m_screen->Camera().GetViewBounds(view);
        return view.GetCenterRef().y - view.GetHalfExtentsRef().y;
    }
};

TEST_F(FairyConfettiTest, FairyPieceLaunchesThenFluttersFromTheCameraAndTurnsWithEachSwing) {
    m_screen->MoveCamera(5.0f, 3.0f);
    auto* piece = Add(new FairyConfetti(&m_screen->Env(), tbVector3(0, 0, 0), tbVector3(1, 2, 0), false, 0.2f, false));
    EXPECT_EQ(piece->GetTypeKey(), FairyConfetti::kTypeKey);
    EXPECT_EQ(piece->GetCullMode(), 0);
    EXPECT_EQ(piece->GetSpriteFrame(), 2) << "a piece shot left starts on frame 2";
    m_screen->Frame(kFrame);
    ASSERT_EQ(piece->GetState(), ConfettiPiece::kState_Launch);
    const tbVector3 v = piece->GetVelocity();
    EXPECT_GE(v.x, -30.0f);
    EXPECT_LT(v.x, -10.0f) << "side false flies left";
    EXPECT_GE(v.y, 10.0f);
    EXPECT_LT(v.y, 30.0f);
    Run(0.5f);
    EXPECT_LT(piece->GetPosition().x, 0.0f);
    EXPECT_EQ(piece->GetState(), ConfettiPiece::kState_Launch) << "launch lasts delay + 0.6 s";
    Run(0.4f);
    ASSERT_EQ(piece->GetState(), ConfettiPiece::kState_Flutter);
    // The target is relative to the camera.
    EXPECT_NEAR(piece->GetSwingFrom().x, 6.0f, 1e-4f);
    EXPECT_NEAR(piece->GetSwingFrom().y, 5.0f, 1e-4f);
    EXPECT_NEAR(piece->GetSwingTo().x, piece->SwingsRightFirst() ? 14.0f : -2.0f, 1e-4f);
    EXPECT_NEAR(piece->GetSwingTo().y, 5.0f - 3.8f, 1e-4f);
    ASSERT_NE(piece->GetCombat()->GetCombatEnv(), nullptr) << "the attack is set up on entering the flutter";
    EXPECT_EQ(piece->GetCombat()->GetAttackMask(), 2u);
    EXPECT_EQ(piece->GetCombat()->GetDefenseMask(), 0u);
    EXPECT_EQ(piece->GetCombat()->GetAttackData().GetType(), 2);

    m_screen->Frame(kFrame);
    EXPECT_EQ(piece->GetSpriteFrame(), 1) << "turning for the first 0.2 s of a swing";
    Run(0.3f);
    EXPECT_EQ(piece->GetSpriteFrame(), piece->SwingsRightFirst() ? 2 : 0);
    Run(0.45f);
    // The second swing goes back and drops 3 more.
    EXPECT_NEAR(piece->GetSwingTo().x, 6.0f, 1e-4f);
    EXPECT_NEAR(piece->GetSwingTo().y, 5.0f - 3.8f - 3.0f, 1e-4f);
    const tbActorWatch watch(piece);
    for (int32 i = 0; i < 600 && !watch.IsLeaving(); ++i) {
        EXPECT_GT(piece->GetPosition().y, ViewBottom() - 2.0f - 3.0f);
        m_screen->Frame(kFrame);
    }
    EXPECT_TRUE(watch.IsLeaving()) << "gone below the screen";
}

TEST_F(FairyConfettiTest, FairyPieceSentToATargetFliesThereAndAHarmlessOneSetsUpNoAttack) {
    auto* piece = Add(new FairyConfetti(&m_screen->Env(), tbVector3(0, 0, 0), tbVector3(3, 1, 0), true, 0.0f, false));
    piece->SetAttacks(false);
    piece->SendToTarget(true);
    Run(0.45f);
    ASSERT_EQ(piece->GetState(), ConfettiPiece::kState_FlutterNear);
    EXPECT_NEAR(piece->GetSwingFrom().x, 3.0f, 1e-3f);
    EXPECT_NEAR(piece->GetSwingTo().x, 7.0f, 1e-3f);
    EXPECT_NEAR(piece->GetSwingTo().y, 1.0f - 1.9f, 1e-3f);
    EXPECT_EQ(piece->GetCombat()->GetCombatEnv(), nullptr);
    Run(0.75f);
    EXPECT_NEAR(piece->GetSwingTo().x, 3.0f, 1e-3f);
    EXPECT_NEAR(piece->GetSwingTo().y, 1.0f - 1.9f - 2.0f, 1e-3f);
}

}  // namespace

}  // namespace FairyConfettiTests
