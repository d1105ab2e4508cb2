#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "framework/FairyObjectLists.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/FairyFollower.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "tbLogCapture.h"
#include "tbSampleFairies.h"
#include "world/tbGameCamera.h"
#include "tbTestFrame.h"

namespace FairyFollowerLevelTests {

namespace {

using F = FairyFollower;

/// The player tests' screen with a floor, one hero, camera bounds round the middle and the
/// companions made on it.
class LevelGym {
public:
    LevelGym() {
        g_sessionManager.SetCompanionCampaign(0);
        g_fairyAttention = 0;
        std::string error;
        EXPECT_TRUE(tbSampleFairies::Write(".", &error)) << error;
        m_screen.AddFloor();
        m_screen.Camera().SetBoundsOverride(tbShape(tbVector3(0, 0, 0), 20.0f, 10.0f, 0.0f));
        m_screen.Camera().SetUseBoundsOverride(true);
        m_hero = m_screen.AddHero(0, nullptr, tbVector3(-30, 0, 0));
        Frames(30);
    }
    ~LevelGym() {
        g_sessionManager.SetCompanionCampaign(0);
        g_fairyAttention = 0;
    }

    TestHero* Hero() { return m_hero; }
    PlayerTestScreen& Screen() { return m_screen; }
    F* Companion(int32 mode, const tbVector3& at, int32 kind = 9) {
        F* fairy = new F(&m_screen.Env(), nullptr, nullptr, F::Def{at, kind, false, mode});
        m_screen.Env().AddActor(fairy);
        return fairy;
    }
    /// Runs frames until the companion is in `state`, at most `seconds`; the time it took, or -1.
    f32 RunUntil(F* fairy, int32 state, f32 seconds) {
        for (f32 t = 0.0f; t <= seconds; t += kFrame) {
            if (fairy->GetStateMachine().GetState() == state) return t;
            m_screen.Frame(kFrame);
        }
        return fairy->GetStateMachine().GetState() == state ? seconds : -1.0f;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    /// Puts the hero somewhere and lets him land there.
    void MoveHero(const tbVector3& at) {
        m_hero->SetPosition(at, true);
        Frames(20);
    }

private:
    PlayerTestScreen m_screen;
    TestHero* m_hero = nullptr;
};

int32 State(const F* fairy) { return fairy->GetStateMachine().GetState(); }

}  // namespace

TEST(FairyFollowerLevelTest, RegionCompanionFliesOutWhenItsPlayerLeavesAndComesBackWhenHeReturns) {
    LevelGym gym;
    const tbVector3 home(6, 4, 0);
    F* fairy = gym.Companion(F::kMode_Level, home);
    fairy->SetRegion(tbShape(home, 12.0f, 6.0f, 0.0f));
    // The hero is far outside the region: it flies out above the camera bounds (its home is high
    // in them), and then waits out of the view.
    ASSERT_GE(gym.RunUntil(fairy, F::kFairyState_FlitAround, 2.0f), 0.0f);
    ASSERT_GE(gym.RunUntil(fairy, F::kFairyState_Regroup, 10.0f), 0.0f);
    const tbGameCamera& camera = gym.Screen().Camera();
    tbShape view;
    camera.GetViewBounds(view);
    const tbShape bounds = camera.IsUsingBoundsOverride() ? camera.GetBoundsOverride() : view;
    EXPECT_NEAR(fairy->GetPosition().y, bounds.GetMax().y + 7.0f, 0.5f) << "7 units above the camera bounds";
    EXPECT_NEAR(fairy->GetPosition().x, home.x, 10.01f);
    gym.Frames(180);
    EXPECT_EQ(State(fairy), F::kFairyState_Regroup) << "it waits while its player stays away";

    // The region is widened round him (he stays too far for it to take him): it returns home and
    // roams there.
    const tbShape wide(tbVector3(-12, 4, 0), 30.0f, 30.0f, 0.0f);
    fairy->SetRegion(wide);
    EXPECT_GE(gym.RunUntil(fairy, F::kFairyState_ReturnToRegion, 2.0f), 0.0f);
    EXPECT_GE(gym.RunUntil(fairy, F::kFairyState_RoamRegion, 12.0f), 0.0f);
    EXPECT_NEAR(fairy->GetPosition().x, home.x, 1.01f);
    EXPECT_NEAR(fairy->GetPosition().y, home.y, 1.01f);
    for (int32 i = 0; i < 120; ++i) {
        gym.Frames(1);
        ASSERT_EQ(State(fairy), F::kFairyState_RoamRegion) << i;
    }
    EXPECT_NEAR(fairy->GetPosition().x, home.x, 1.01f) << "roaming keeps within a unit of its focus";

    // He is outside it again: round it goes once more, after a roam delay of 0.3 to 1.2 s.
    fairy->SetRegion(tbShape(home, 12.0f, 6.0f, 0.0f));
    const f32 out = gym.RunUntil(fairy, F::kFairyState_FlitAround, 2.0f);
    EXPECT_GE(out, 0.25f);
    EXPECT_LE(out, 1.25f);
}

TEST(FairyFollowerLevelTest, CompanionStandsByAStillPlayerAndRoamsOnlyAfterFourSeconds) {
    LevelGym gym;
    TestHero* hero = gym.Hero();
    F* fairy = gym.Companion(F::kMode_Level, hero->GetPosition() + tbVector3(0.5f, 0.5f, 0));
    EXPECT_GE(gym.RunUntil(fairy, F::kFairyState_StandByPlayer, 1.0f), 0.4f) << "it adopts after 0.4 s";
    EXPECT_EQ(static_cast<Player*>(hero), fairy->GetOwner());
    // While he keeps moving it stays by him.
    for (int32 i = 0; i < 6; ++i) {
        gym.MoveHero(hero->GetPosition() + tbVector3(0.5f, 0, 0));
        gym.Frames(40);
        ASSERT_EQ(State(fairy), F::kFairyState_StandByPlayer) << i;
        EXPECT_LT(fairy->GetRestTime(), 1.5f);
    }
    // Standing still, he is left after more than 4 s and at most 4 + 1.5 s.
    const f32 left = gym.RunUntil(fairy, F::kFairyState_ReturnToRegion, 7.0f);
    EXPECT_GE(left, 0.0f);
    EXPECT_LE(left, 5.5f);
    EXPECT_GT(fairy->GetRestTime(), 4.0f) << "only once he has stood still for more than 4 s";
    EXPECT_LE(fairy->GetRestTime(), 4.0f + 1.5f + 0.05f);
}

TEST(FairyFollowerLevelTest, ReleasedCompanionBouncesWeakerEachTimeForASecond) {
    LevelGym gym;
    F* fairy = gym.Companion(F::kMode_Level, tbVector3(4, 20, 0));
    gym.Frames(2);
    g_sessionManager.SetCompanionCampaign(2);
    fairy->EndMove(false, tbVector3());
    gym.Frames(1);
    ASSERT_EQ(State(fairy), F::kFairyState_Released);
    EXPECT_EQ(g_sessionManager.GetCompanionCampaign(), 0) << "set free, it is nobody's favourite";
    tbVector3 v = fairy->GetVelocity();
    EXPECT_FLOAT_EQ(std::fabs(v.x), 4.0f);
    EXPECT_FLOAT_EQ(v.y, 15.0f);
    int32 bounces = 0;
    f32 t = 0.0f;
    while (State(fairy) == F::kFairyState_Released && t < 2.0f) {
        gym.Frames(1);
        t += kFrame;
        const tbVector3 now = fairy->GetVelocity();
        if (now.y != v.y && State(fairy) == F::kFairyState_Released) {
            ++bounces;
            EXPECT_NEAR(now.y, v.y - 4.5f, 1e-4f);
            EXPECT_LT(now.x * v.x, 0.0f) << "it turns round at each bounce";
            EXPECT_NEAR(std::fabs(now.x), std::fabs(v.x), std::fabs(v.x) * 0.2f + 1e-4f);
        }
        v = now;
    }
    EXPECT_EQ(State(fairy), F::kFairyState_ReturnToRegion);
    EXPECT_GT(t, 1.0f - 1e-3f);
    EXPECT_LT(t, 1.45f);
    EXPECT_GE(bounces, 2);
    EXPECT_EQ(fairy->GetVelocity().x, 0.0f) << "the last bounce stops it";
    EXPECT_EQ(fairy->GetVelocity().y, 0.0f);
}

TEST(FairyFollowerLevelTest, MovedAwayCompanionSparklesHidesAndIsReleasedOrHeld) {
    LevelGym gym;
    F* fairy = gym.Companion(F::kMode_Level, tbVector3(4, 6, 0));
    gym.Frames(2);
    fairy->MoveTo(10, 5, 0);
    gym.Frames(1);
    ASSERT_EQ(State(fairy), F::kFairyState_MovedAway);
    EXPECT_EQ(fairy->GetPosition().x, 10.0f);
    ASSERT_NE(fairy->GetSparkle(), nullptr);
    gym.Frames(4);
    EXPECT_FALSE(fairy->GetAnim()->IsVisible()) << "hidden after 0.05 s";
    // Once it has sparkled out the sparkle is dropped.
    gym.Frames(120);
    EXPECT_EQ(fairy->GetSparkle(), nullptr);
    EXPECT_EQ(State(fairy), F::kFairyState_MovedAway) << "it waits for the hook that ends the move";
    fairy->EndMove(true, tbVector3(8, 6, 0));
    gym.Frames(1);
    EXPECT_EQ(State(fairy), F::kFairyState_HoverInPlace);
    EXPECT_TRUE(fairy->GetAnim()->IsVisible());
    for (int32 i = 0; i < 300; ++i) {
        gym.Frames(1);
        ASSERT_NEAR(fairy->GetPosition().x, 8.0f, 0.51f);
        ASSERT_NEAR(fairy->GetPosition().y, 6.0f, 0.51f);
    }
}

TEST(FairyFollowerLevelTest, LaunchUnderTheAttentionFlagAnchorsToTheViewAndFliesOffWhenItDrops) {
    LevelGym gym;
    F* fairy = gym.Companion(F::kMode_Level, tbVector3(4, 6, 0));
    gym.Frames(2);
    g_fairyAttention = 1;
    fairy->Launch(0, 2, 0, 1);
    gym.Frames(1);
    ASSERT_EQ(State(fairy), F::kFairyState_ScreenAnchor);
    ASSERT_GE(gym.RunUntil(fairy, F::kFairyState_RoamRegion, 12.0f), 0.0f);
    EXPECT_TRUE(fairy->IsRegionScene());
    EXPECT_TRUE(fairy->IsRegionFlagSet());
    EXPECT_NEAR(fairy->GetPosition().x, gym.Screen().Camera().GetPosition().x + fairy->GetLaunchArc().x, 1.01f);
    gym.Frames(60);
    EXPECT_EQ(State(fairy), F::kFairyState_RoamRegion) << "held in the scene while the flag stays";
    g_fairyAttention = 0;
    gym.Frames(2);
    EXPECT_EQ(State(fairy), F::kFairyState_FlyToSpot);
    EXPECT_FALSE(fairy->IsRegionScene());
    const tbVector3 d = fairy->GetFocusPoint() - fairy->GetMoveFrom();
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 20.0f, 1e-3f) << "20 units toward the view's centre";
    EXPECT_GE(gym.RunUntil(fairy, F::kFairyState_Regroup, 3.0f), 0.0f) << "then out of the view";
}

TEST(FairyFollowerLevelTest, LineUpStandsAtItsSpotAndLooksAbout) {
    LevelGym gym;
    F* fairy = gym.Companion(F::kMode_Level, tbVector3(0, 8, 0));
    gym.Frames(2);
    fairy->StartLineUp(2, 1, 0, 3);
    const tbVector3 spot = F::LineUpPoint(2, 1, 0, 3);
    ASSERT_GE(gym.RunUntil(fairy, F::kFairyState_StandAtSpot, 0.1f), 0.0f);
    gym.Frames(240);
    EXPECT_NEAR(fairy->GetPosition().x, spot.x, 1e-3f);
    EXPECT_NEAR(fairy->GetPosition().y, spot.y, 1e-3f);
    bool down = false, up = false;
    for (int32 i = 0; i < 300; ++i) {
        gym.Frames(1);
        down = down || fairy->IsLookingDown();
        up = up || !fairy->IsLookingDown();
    }
    EXPECT_TRUE(down && up) << "it looks down and up again in turn";
}

TEST(FairyFollowerLevelTest, CreditsFlightWaitsHiddenSwingsAboutItsCentreAndEndsOnTheTurn) {
    LevelGym gym;
    F* fairy = gym.Companion(F::kMode_Credits, tbVector3(0, 0, 0), 8);
    gym.Frames(60);
    ASSERT_EQ(State(fairy), F::kFairyState_CreditsWait);
    EXPECT_FALSE(fairy->GetAnim()->IsVisible());
    EXPECT_EQ(fairy->GetPosition().x, 0.0f) << "hidden, it waits";
    const tbVector3 centre(0, 2, 0);
    fairy->SetFocusPoint(centre);
    fairy->SetVisible(true);
    f32 minX = 0, maxX = 0, maxY = -100;
    for (int32 i = 0; i < 60 * 40 && State(fairy) == F::kFairyState_CreditsWait; ++i) {
        gym.Frames(1);
        minX = std::min(minX, fairy->GetPosition().x);
        maxX = std::max(maxX, fairy->GetPosition().x);
        maxY = std::max(maxY, fairy->GetPosition().y);
    }
    ASSERT_EQ(State(fairy), F::kFairyState_CreditsTurn);
    EXPECT_GE(minX, centre.x - 15.01f);
    EXPECT_LE(maxX, centre.x + 15.01f);
    EXPECT_GT(maxY, 3.5f);
    EXPECT_LE(maxY, centre.y - 1.0f + 3.5f + 0.2f);
    gym.Frames(90);
    EXPECT_NEAR(fairy->GetPosition().x, centre.x, 1e-3f);
    // Lowered by half its frame too, the frame's height being pixels.
    const f32 half = fairy->GetAnim()->GetFrameSize().y * 0.5f * kPixelsToUnits;
    ASSERT_GT(half, 0.0f);
    EXPECT_NEAR(fairy->GetPosition().y, centre.y - 3.25f - half, 1e-3f);
    EXPECT_TRUE(fairy->GetAnim()->IsPlaying("turn"));
}

TEST(FairyFollowerLevelTest, SwoopWithoutABehaviourCharacterCentresOnItsStart) {
    LevelGym gym;
    F* fairy = gym.Companion(F::kMode_Level, tbVector3(0, 8, 0));
    gym.Frames(2);
    fairy->StartLineUp(0, 0, 0, -1);
    gym.Frames(1);
    ASSERT_TRUE(State(fairy) == F::kFairyState_Swoop || State(fairy) == F::kFairyState_CreditsTurn);
    const tbVector3 start = gym.Hero()->GetPosition();
    EXPECT_NEAR(fairy->GetFocusPoint().x, start.x, 1e-3f);
    EXPECT_NEAR(fairy->GetFocusPoint().y, start.y + 5.0f, 1e-3f);
}

}  // namespace FairyFollowerLevelTests
