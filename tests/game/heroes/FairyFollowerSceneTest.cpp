#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PlayerTestScreen.h"
#include "TestEnemy.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "framework/AirshipHubState.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "player/Player.h"
#include "enemies/KingBossLink.h"
#include "heroes/FairyFollower.h"
#include "tbLogCapture.h"
#include "tbSampleFairies.h"
#include "tbTestFrame.h"

namespace FairyFollowerSceneTests {

namespace {

using F = FairyFollower;

class SceneGym {
public:
    SceneGym() {
        g_sessionManager.SetCompanionCampaign(0);
        std::string error;
        EXPECT_TRUE(tbSampleFairies::Write(".", &error)) << error;
        m_screen.AddFloor();
        m_hero = m_screen.AddHero(0, nullptr, tbVector3(0, 3, 0));
        Frames(30);
    }
    F* Companion(int32 kind) {
        F* fairy = new F(&m_screen.Env(), nullptr, static_cast<Player*>(m_hero),
                         F::Def{m_hero->GetPosition() + tbVector3(-2, 2, 0), kind, false, F::kMode_Owned});
        m_screen.Env().AddActor(fairy);
        Frames(30);
        return fairy;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    gkEnv& Env() { return m_screen.Env(); }
    /// An enemy in the king boss's place.
    TestEnemy* King(const tbVector3& feet) {
        auto* king = new TestEnemy(&m_screen.Env(), nullptr, feet, 10.0f);
        m_screen.Env().AddActor(king);
        g_kingBoss = king;
        return king;
    }

private:
    PlayerTestScreen m_screen;
    TestHero* m_hero = nullptr;
};

int32 State(const F* fairy) { return fairy->GetStateMachine().GetState(); }

}  // namespace

TEST(FairyFollowerSceneTest, TheKingsFairyStrutsBehindTheKingBossForASecond) {
    SceneGym gym;
    F* fairy = gym.Companion(F::kKind_Zova);
    // Without the king she goes back to following at once.
    g_kingBoss = nullptr;
    fairy->GetStateMachine().SetState(F::kFairyState_Strut);
    gym.Frames(2);
    EXPECT_EQ(State(fairy), F::kFairyState_Follow);

    TestEnemy* king = gym.King(tbVector3(6.0f, 0.0f, 0.0f));
    king->FaceRight();
    fairy->GetStateMachine().SetState(F::kFairyState_Strut);
    gym.Frames(1);
    ASSERT_EQ(State(fairy), F::kFairyState_Strut);
    gym.Frames(40);
    ASSERT_EQ(State(fairy), F::kFairyState_Strut);
    const tbVector3 behind = king->GetPosition() + tbVector3(-3.5f, -2.2f, 0.0f);
    // She glided in behind him in 0.6 s and has strutted on since at 4 a second.
    EXPECT_GT(fairy->GetPosition().x, behind.x);
    EXPECT_LT(fairy->GetPosition().x, behind.x + 0.5f);
    EXPECT_NEAR(fairy->GetPosition().y, behind.y, 0.05f);
    EXPECT_TRUE(fairy->GetAnim()->IsPlaying("strut"));
    EXPECT_FLOAT_EQ(fairy->GetVelocity().x, fairy->ApplyFacing(4.0f));
    gym.Frames(30);
    EXPECT_EQ(State(fairy), F::kFairyState_Follow) << "the strut lasts a second";
    g_kingBoss = nullptr;
}

TEST(FairyFollowerSceneTest, TheKingsFairyAttendsToTheKingBossWhenHeIsNear) {
    SceneGym gym;
    F* fairy = gym.Companion(F::kKind_Zova);
    TestEnemy* king = gym.King(fairy->GetPosition() + tbVector3(30.0f, 0.0f, 0.0f));
    fairy->SetFocus(nullptr);
    fairy->LookAround();
    EXPECT_NE(fairy->GetFocus(), king) << "too far";
    king->SetPosition(fairy->GetPosition() + tbVector3(6.0f, 0.0f, 0.0f));
    fairy->LookAround();
    EXPECT_EQ(fairy->GetFocus(), king);
    g_kingBoss = nullptr;
}

TEST(FairyFollowerSceneTest, BubbleRisesDriftsSlowerAfterTwoSecondsAndStopsWithoutTurning) {
    SceneGym gym;
    F* fairy = gym.Companion(F::kKind_Zova);
    fairy->GetStateMachine().SetState(F::kFairyState_Bubble);
    gym.Frames(1);
    ASSERT_EQ(State(fairy), F::kFairyState_Bubble);
    ASSERT_NE(fairy->GetIntroAnim(), nullptr) << "the bubble sprite";
    EXPECT_TRUE(fairy->GetWind().IsActive());
    fairy->SetStateTimer(100.0f);
    const f32 drift = fairy->GetVelocity().x;
    EXPECT_FLOAT_EQ(std::fabs(drift), 2.0f);
    f32 last = drift;
    for (int32 i = 0; i < 240 && State(fairy) == F::kFairyState_Bubble; ++i) {
        gym.Frames(1);
        const f32 t = fairy->GetStateMachine().GetTimeInState();
        const f32 vx = fairy->GetVelocity().x;
        if (t <= 2.0f) {
            ASSERT_FLOAT_EQ(vx, drift) << t;
        }
        if (t > 2.0f + kFrame) {
            ASSERT_NEAR(std::fabs(last) - std::fabs(vx), std::min(std::fabs(last), 3.0f * kFrame), 1e-4f) << t;
        }
        ASSERT_GE(vx * drift, 0.0f) << "it stops instead of turning round";
        // The rise fades over 3 s beneath a swing of 0.3.
        const f32 rise = std::max(0.0f, 1.0f - t / 3.0f);
        ASSERT_NEAR(fairy->GetVelocity().y, rise + std::sin(3.0f * t) * 0.3f, 1e-4f);
        last = vx;
    }
    EXPECT_EQ(fairy->GetVelocity().x, 0.0f);
    // Far from its owner it pops the bubble and follows again.
    fairy->SetPosition(fairy->GetPosition() + tbVector3(40, 0, 0));
    gym.Frames(2);
    EXPECT_EQ(State(fairy), F::kFairyState_Follow);
    EXPECT_EQ(fairy->GetIntroAnim(), nullptr);
    EXPECT_FALSE(fairy->GetWind().IsActive());
}

TEST(FairyFollowerSceneTest, TrumpetsThrowThreeConfettiFromEachBellOnFrameSix) {
    SceneGym gym;
    F* fairy = gym.Companion(F::kKind_Zova);
    tbLogCapture log;
    fairy->GetStateMachine().SetState(F::kFairyState_Trumpets);
    gym.Frames(1);
    ASSERT_EQ(State(fairy), F::kFairyState_Trumpets);
    int32 thrownAt = -1;
    std::string trace;
    for (int32 i = 0; i < 60 && State(fairy) != F::kFairyState_Follow; ++i) {
        gym.Frames(1);
        if (thrownAt < 0 && fairy->GetConfettiThrown() > 0) thrownAt = fairy->GetAnim()->GetFrame();
        trace += std::to_string(State(fairy)) + ":" + std::to_string(fairy->GetAnim()->GetFrame()) + " ";
    }
    EXPECT_EQ(thrownAt, 6) << trace;
    EXPECT_EQ(fairy->GetConfettiThrown(), 6) << "three pieces from each bell, once";
    EXPECT_EQ(State(fairy), F::kFairyState_Follow) << "it follows again when the trumpets end";
}

TEST(FairyFollowerSceneTest, PotionSeatSinksIntoTheBackgroundAndMachineSpinsRunInOrder) {
    SceneGym gym;
    F* fairy = gym.Companion(F::kKind_Devove);
    fairy->SetSceneMarker(tbVector3(4, 2, 0));
    fairy->GetStateMachine().SetState(F::kFairyState_PotionSeat);
    gym.Frames(1);
    ASSERT_EQ(State(fairy), F::kFairyState_PotionSeat);
    gym.Frames(96);
    EXPECT_NEAR(fairy->GetAnim()->GetRenderObject().m_drawDepth, 2.5f, 0.6f) << "half way, half sunk";
    gym.Frames(100);
    EXPECT_NEAR(fairy->GetAnim()->GetRenderObject().m_drawDepth, 5.0f, 1e-4f) << "5 units deep at its seat";
    EXPECT_NEAR(fairy->GetPosition().y, 2.0f - 2.5f, 1e-3f);
    EXPECT_NEAR(fairy->GetPosition().x, 4.8f, 1.51f);
    EXPECT_TRUE(fairy->GetAnim()->IsPlaying("sitIdle"));

    // The machine's spins run 56 to 59, a pause, the cannonball and the hover; without the
    // workshop's layers the stages take no offset and no depth.
    tbLogCapture log;
    fairy->GetStateMachine().SetState(F::kFairyState_SpinCycle1);
    std::vector<int32> seen;
    for (int32 i = 0; i < 600 && State(fairy) != F::kFairyState_MachineHover; ++i) {
        gym.Frames(1);
        if (seen.empty() || seen.back() != State(fairy)) seen.push_back(State(fairy));
    }
    const std::vector<int32> order = {F::kFairyState_SpinCycle1,  F::kFairyState_SpinCycle2, F::kFairyState_SpinCycle3,
                                      F::kFairyState_SpinCycle4,  F::kFairyState_SpinPause,  F::kFairyState_Cannonball,
                                      F::kFairyState_MachineHover};
    EXPECT_EQ(seen, order);
    EXPECT_EQ(fairy->GetSceneLayerIndex(), -1);
    EXPECT_TRUE(log.Contains("no layer"));
    EXPECT_NEAR(fairy->GetPosition().z, 13.0f, 1e-4f);
    gym.Frames(120);
    EXPECT_EQ(State(fairy), F::kFairyState_MachineHover) << "it hovers until the scene moves it on";
    EXPECT_NEAR(fairy->GetPosition().x, fairy->GetFocusPoint().x, 0.51f);
    // Leaving, it is restored: depth 0, shown, no trails.
    fairy->ReturnToFollow();
    gym.Frames(2);
    EXPECT_EQ(fairy->GetPosition().z, 0.0f);
    EXPECT_EQ(fairy->GetIntroAnim(), nullptr);
    EXPECT_TRUE(fairy->GetAnim()->IsVisible());
}

TEST(FairyFollowerSceneTest, PaintingDrawsTheKingsFairyToPoseAndAFinishedOneToHerCloseUp) {
    SceneGym gym;
    F* fairy = gym.Companion(F::kKind_Zova);
    auto* painting = new tbActor(&gym.Env(), nullptr);
    painting->SetPosition(fairy->GetPosition() + tbVector3(3, 4, 0));
    gym.Env().AddActor(painting);
    fairy->SetAttentionCooldown(0.0f);
    // A blank painting draws nobody.
    g_currentPainting = painting;
    g_currentPaintingPictures = 0;
    gym.Frames(10);
    EXPECT_NE(State(fairy), F::kFairyState_PortraitPose);

    g_currentPaintingPictures = 3;
    for (int32 i = 0; i < 30 && State(fairy) != F::kFairyState_PortraitPose; ++i) gym.Frames(1);
    ASSERT_EQ(State(fairy), F::kFairyState_PortraitPose);
    fairy->SetStateTimer(100.0f);
    EXPECT_EQ(fairy->GetMoveTo(), painting->GetPosition() + tbVector3(-2.4f, -3.2f, 0.0f));
    // She flies below the corner in 1.5 s and crosses her arms there.
    gym.Frames(95);
    EXPECT_TRUE(fairy->GetAnim()->IsPlaying("armsCrossedFly"));
    const tbVector3 corner = painting->GetPosition() + tbVector3(-2.4f, -3.2f, 0.0f);
    EXPECT_NEAR(fairy->GetFocusPoint().x, corner.x, 1e-3f);
    EXPECT_NEAR(fairy->GetFocusPoint().y, corner.y, 1e-3f);
    // She hovers about it, 0.8 across and 2 up and down.
    for (int32 i = 0; i < 60; ++i) {
        gym.Frames(1);
        ASSERT_LE(std::fabs(fairy->GetPosition().x - corner.x), 0.8f + 1e-3f);
        ASSERT_LE(std::fabs(fairy->GetPosition().y - corner.y), 2.0f + 1e-3f);
    }
    // A finished painting, after four seconds of that, gets the close-up pose.
    bool closeUp = false;
    for (int32 i = 0; i < 360 && !closeUp; ++i) {
        gym.Frames(1);
        closeUp = fairy->GetAnim()->IsPlaying("portraitPose");
    }
    ASSERT_TRUE(closeUp);
    EXPECT_EQ(fairy->GetMoveTo(), painting->GetPosition() + tbVector3(-0.8f, -4.0f, 0.0f));
    EXPECT_NEAR(fairy->GetPosition().x, fairy->GetMoveTo().x, 1e-3f);
    EXPECT_FLOAT_EQ(fairy->GetAnim()->GetOffset().z, 5.0f) << "in front of the painting";

    // Once the painting goes, she follows again.
    g_currentPainting = nullptr;
    g_currentPaintingPictures = 0;
    gym.Frames(2);
    EXPECT_EQ(State(fairy), F::kFairyState_Follow);
    painting->Destroy();
}

}  // namespace FairyFollowerSceneTests
