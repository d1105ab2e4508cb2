// The science barrel: its cover's looks per hit and its memory of being broken, where it aims,
// who it takes in and when it shoots them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SampleObjectScreenTest.h"
#include "framework/gkEnv.h"
#include "ObjectSoundLog.h"
#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "SampleBundleCache.h"
#include "SplineLevelKit.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "framework/SessionManager.h"
#include "objects/ScienceBarrel.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbSamplePrizeObjects.h"

namespace ScienceBarrelTests {

namespace {

using StruckObjectKit::Attack;
using StruckObjectKit::kFrame;

class ScienceBarrelTest : public SampleObjectScreenTest {
protected:
    ScienceBarrelTest() : SampleObjectScreenTest(&tbSamplePrizeObjects::WriteBundles) {}
    void SetUp() override {
        SampleObjectScreenTest::SetUp();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    ScienceBarrel* Make(const ObjectTestScreen::Properties& keys, const tbVector3& at = tbVector3()) {
        auto* barrel = m_screen->Spawn<ScienceBarrel>(keys, at);
        m_screen->Frame(kFrame);
        return barrel;
    }
    void Break(ScienceBarrel* barrel) {
        for (int32 i = 0; i < 3; ++i) {
            AttackData hit = Attack(5);
            barrel->GetCombat().ApplyHit(barrel->GetHitFlags(hit), hit);
        }
    }
};

TEST_F(ScienceBarrelTest, TheCoverCracksTwiceBreaksOnTheThirdHitAndStaysBroken) {
    ScienceBarrel* barrel = Make({});
    EXPECT_TRUE(barrel->GetCover()->IsPlaying("coverDamage0"));
    EXPECT_EQ(barrel->GetHitFlags(Attack(2)), 0u) << "a ground attack does not reach it";
    const char* const looks[] = {"coverDamage1", "coverDamage2"};
    for (const char* look : looks) {
        AttackData hit = Attack(5);
        barrel->GetCombat().ApplyHit(barrel->GetHitFlags(hit), hit);
        EXPECT_TRUE(barrel->GetCover()->IsPlaying(look)) << look;
        EXPECT_FALSE(barrel->IsOpen());
    }
    AttackData hit = Attack(5);
    barrel->GetCombat().ApplyHit(barrel->GetHitFlags(hit), hit);
    EXPECT_TRUE(barrel->IsOpen());
    EXPECT_FALSE(barrel->GetCover()->IsVisible());
    EXPECT_EQ(ObjectSoundLog::Count(ScienceBarrel::kSound_CoverBroken), 1);
    EXPECT_EQ(barrel->GetHitFlags(Attack(5)), 0u) << "nothing more to break";

    // The same spawn point built again (the room entered anew) starts open.
    tbSpawnPoint* point = barrel->GetSpawnPoint();
    ASSERT_NE(point, nullptr);
    auto* again = new ScienceBarrel(&m_screen->Env(), point, tbVector3(20.0f, 0.0f, 0.0f));
    m_screen->AddToScreen(again);
    EXPECT_TRUE(again->IsOpen());
    EXPECT_FALSE(again->GetCover()->IsVisible());
}

TEST_F(ScienceBarrelTest, ItAimsAtItsMarkerOrDirectionAndStraightUpWithoutOne) {
    ASSERT_TRUE(SplineLevelKit::Load(
        m_screen->Env(), {},
        {{"far_right", {}, tbVector3(40.0f, 0.0f, 0.0f)}, {"above", {}, tbVector3(8.0f, 30.0f, 0.0f)}}));
    const tbVector3 at(10.0f, 0.0f, 0.0f);
    const tbVector3 actor = at - tbVector3(2.4f, 0.0f, 0.0f);
    const struct {
        ObjectTestScreen::Properties keys;
        uint8 orientation;
        tbVector3 target;
    } cases[] = {
        {{{"dir", "left"}}, ScienceBarrel::kOrient_Left, at - tbVector3(12.8f, 0.0f, 0.0f)},
        {{{"dir", "right"}}, ScienceBarrel::kOrient_Right, at + tbVector3(12.8f, 0.0f, 0.0f)},
        {{{"dir", "down"}}, ScienceBarrel::kOrient_Down, at - tbVector3(0.0f, 12.8f, 0.0f)},
        {{{"out", "far_right"}}, ScienceBarrel::kOrient_Right, tbVector3(40.0f, 0.0f, 0.0f)},
        {{{"out", "above"}}, ScienceBarrel::kOrient_Up, tbVector3(8.0f, 30.0f, 0.0f)},
        // A later "dir" wins over "out".
        {{{"out", "far_right"}, {"dir", "left"}}, ScienceBarrel::kOrient_Left, at - tbVector3(12.8f, 0.0f, 0.0f)},
        // No target, or a marker the level lacks: straight up, not at the world's origin.
        {{}, ScienceBarrel::kOrient_Up, actor + tbVector3(0.0f, 12.8f, 0.0f)},
        {{{"out", "nowhere"}}, ScienceBarrel::kOrient_Up, actor + tbVector3(0.0f, 12.8f, 0.0f)},
    };
    for (const auto& c : cases) {
        ScienceBarrel* barrel = Make(c.keys, at);
        const std::string name = c.keys.empty() ? "none" : c.keys[0].second;
        EXPECT_EQ(barrel->GetOrientation(), c.orientation) << name;
        EXPECT_NEAR(barrel->GetTarget().x, c.target.x, 1e-3f) << name;
        EXPECT_NEAR(barrel->GetTarget().y, c.target.y, 1e-3f) << name;
        EXPECT_EQ(barrel->IsFacingLeft(), c.orientation == ScienceBarrel::kOrient_Left) << name;
        barrel->Destroy();
        m_screen->Frame(kFrame);
    }
}

TEST_F(ScienceBarrelTest, OnlyAHeroStandingStillInFrontOfTheOpenBarrelIsTakenIn) {
    ScienceBarrel* barrel = Make({{"dir", "right"}});
    const tbVector3 front = barrel->GetPosition();
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, front, 0);
    m_screen->Frame(kFrame);
    EXPECT_FALSE(barrel->IsLaunchPending()) << "the cover is still on";

    Break(barrel);
    hero->SetOnGround(false);
    StruckObjectKit::RunFor(*m_screen, 0.2f);
    EXPECT_FALSE(barrel->IsLaunchPending()) << "a hero in the air";
    hero->SetOnGround(true);
    hero->SetPosition(front + tbVector3(ScienceBarrel::kIntakeReachX + 0.3f, 0.0f, 0.0f), true);
    StruckObjectKit::RunFor(*m_screen, 0.2f);
    EXPECT_FALSE(barrel->IsLaunchPending()) << "a hero out of reach";

    hero->SetPosition(front, true);
    m_screen->Frame(kFrame);
    ASSERT_TRUE(barrel->IsLaunchPending());
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_HeldInPlace);
    EXPECT_NEAR(hero->GetScriptTarget().x, barrel->GetTarget().x, 1e-3f);
    EXPECT_EQ(ObjectSoundLog::Count(ScienceBarrel::kSound_Intake), 1);
}

TEST_F(ScienceBarrelTest, TheLaunchFiresOnceOnTheShootFrameAfterTheWindUp) {
    ScienceBarrel* barrel = Make({{"dir", "up"}});
    Break(barrel);
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, barrel->GetPosition(), 0);
    m_screen->Frame(kFrame);
    hero->SetPosition(barrel->GetPosition(), true);
    m_screen->Frame(kFrame);
    ASSERT_TRUE(barrel->IsLaunchPending());
    const ScienceBarrel::LaunchLooks& looks = ScienceBarrel::GetLooks(ScienceBarrel::kOrient_Up);
    f32 introAt = -1.0f, launchAt = -1.0f, shotAt = -1.0f;
    for (f32 t = kFrame; t < 3.0f; t += kFrame) {
        m_screen->Frame(kFrame);
        if (introAt < 0.0f && barrel->GetBarrel()->IsPlaying(looks.intro)) introAt = t;
        if (launchAt < 0.0f && barrel->GetBarrel()->IsPlaying(looks.launch)) launchAt = t;
        if (shotAt < 0.0f && ObjectSoundLog::Count(ScienceBarrel::kSound_Shot) > 0) shotAt = t;
    }
    EXPECT_NEAR(introAt, ScienceBarrel::kIntroDelay, 2.0f * kFrame);
    EXPECT_NEAR(launchAt, ScienceBarrel::kLaunchDelay, 2.0f * kFrame);
    EXPECT_NEAR(shotAt - launchAt, tbSamplePrizeObjects::kLaunchShootFrame * tbSamplePrizeObjects::kLaunchFrameSeconds,
                2.0f * kFrame);
    EXPECT_EQ(ObjectSoundLog::Count(ScienceBarrel::kSound_Shot), 1) << "one shot per launch";
    EXPECT_NE(hero->GetPlayerState(), Player::kPlayerState_HeldInPlace) << "the hero was shot out";
    EXPECT_TRUE(barrel->GetBarrel()->IsPlaying(looks.openIdle)) << "open again for the next one";
}

}  // namespace

}  // namespace ScienceBarrelTests
