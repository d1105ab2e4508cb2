// The rappeller on the generated course: the start drop, the charge of the wrecking ball by
// holding still, the ball's bounce off a wall, the rope's layout, and the final fall onto a
// bike that takes the player over and finishes the course.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "PlayerTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "guests/BrakkleBike.h"
#include "guests/BrakkleBikeManager.h"
#include "player/CameraBoundComponent.h"
#include "guests/PlayerBike.h"
#include "guests/PlayerRappel.h"
#include "guests/PlayerRappelRope.h"
#include "tbActorWatch.h"
#include "tbSamplePlayer.h"
#include "tbSampleVehicles.h"
#include "tbToolFiles.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"
#include "tbTestFrame.h"

namespace PlayerRappelTests {

namespace {

using P = Player;
using R = PlayerRappel;

class PlayerRappelTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        const tbTempFolder& folder = m_screen.Folder();
        ASSERT_TRUE(tbToolFiles::MakeDir(folder.File("player"), &error)) << error;
        ASSERT_TRUE(tbToolFiles::MakeDir(folder.File("objects"), &error)) << error;
        ASSERT_TRUE(tbToolFiles::Write(folder.File(tbSampleVehicles::kBikePath), tbSampleVehicles::SpeederBikeBundle(),
                                       &error));
        ASSERT_TRUE(
            tbToolFiles::Write(folder.File(tbSampleVehicles::kRappelPath), tbSampleVehicles::RappelBundle(), &error));
        ASSERT_TRUE(
            tbToolFiles::Write(folder.File(tbSampleVehicles::kRopePath), tbSampleVehicles::RopeBundle(), &error));
        ASSERT_TRUE(
            tbToolFiles::Write(folder.File(PlayerBikeShadow::kBundle), tbSampleVehicles::BikeObjectsBundle(), &error));
        ASSERT_TRUE(
            tbToolFiles::Write(folder.File(tbSamplePlayer::kFirstHeroPath), tbSamplePlayer::FirstHeroBundle(), &error));
        ASSERT_TRUE(tbToolFiles::Write(folder.File("course.lvb"), tbSampleVehicles::CourseLevel(), &error)) << error;
        m_screen.Reset(gkEnv::kMode_Stage);
        m_screen.Env().LoadLevel("course.lvb");
        m_screen.Env().GetSpawnManager()->SetEnabled(false);
        m_course = std::make_unique<BrakkleBikeManager>(&m_screen.Env());
        BrakkleBikeManager::PlaceCourse(&m_screen.Env());
        m_screen.Camera().SetPosition(tbVector3(10.0f, 0.0f, 0.0f));
    }
    R* Rappeller() {
        auto* rappel = new R(&m_screen.Env(), nullptr, tbVector3(10.0f, 0.0f, 0.0f), tbVector3(1, 1, 1), 0);
        m_screen.Env().AddActor(rappel);
        m_watch = std::make_unique<tbActorWatch>(rappel);
        Frames(1);
        return rappel;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    int32 FramesWhile(R* r, int32 state, int32 limit) {
        int32 n = 0;
        while (r->GetPlayerState() == state && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }

    PlayerTestScreen m_screen;
    std::unique_ptr<BrakkleBikeManager> m_course;
    std::unique_ptr<tbActorWatch> m_watch;
};

TEST_F(PlayerRappelTest, TheStartDropTakesASecondFromNineteenUnitsUp) {
    R* r = Rappeller();
    ASSERT_EQ(r->GetPlayerState(), R::kState_Start);
    EXPECT_NEAR(r->GetPosition().y, r->GetStartPosition().y + R::kStartDrop, 1.0f);
    const int32 frames = FramesWhile(r, R::kState_Start, 120);
    EXPECT_NEAR(f32(frames) * kFrame, R::kStartDropTime, 3.0f * kFrame);
    EXPECT_EQ(r->GetPlayerState(), R::kState_Rappel);
    EXPECT_NEAR(r->GetPosition().y, r->GetStartPosition().y, 0.1f);
}

TEST_F(PlayerRappelTest, HoldingStillChargesTheBallWhoseAnimPulsesEveryThreeTenths) {
    R* r = Rappeller();
    FramesWhile(r, R::kState_Start, 120);
    ASSERT_EQ(r->GetPlayerState(), R::kState_Rappel);
    Frames(17);
    EXPECT_FALSE(r->IsCharged());
    Frames(4);
    EXPECT_TRUE(r->IsCharged());
    Frames(1);
    EXPECT_TRUE(r->GetAnim()->IsPlaying("wreckingBallIntro"));
    Frames(18);
    EXPECT_TRUE(r->GetAnim()->IsPlaying("rappel"));
    Frames(18);
    EXPECT_TRUE(r->GetAnim()->IsPlaying("wreckingBallIntro"));
    // A charged attack swings the wrecking ball, at 80 toward the view's centre.
    r->SetScriptedInput(P::kScripted_AttackPressed, true);
    Frames(1);
    r->SetScriptedInput(P::kScripted_AttackPressed, false);
    Frames(1);
    EXPECT_EQ(r->GetPlayerState(), R::kState_WreckingBall);
    EXPECT_FLOAT_EQ(std::fabs(r->GetHorizontalSpeed()), R::kBallSpeed);
    EXPECT_FALSE(r->StopsOnWall());
    // Moving again loses the charge: an uncharged attack slashes.
    FramesWhile(r, R::kState_WreckingBall, 120);
    EXPECT_EQ(r->GetPlayerState(), R::kState_Rappel);
}

TEST_F(PlayerRappelTest, TheRopeHangsFromAboveTheViewAndNeverShowsItsFirstSegment) {
    R* r = Rappeller();
    FramesWhile(r, R::kState_Start, 120);
    PlayerRappelRope* rope = r->GetRope();
    ASSERT_NE(rope, nullptr);
    EXPECT_FALSE(rope->GetSegment(0)->IsVisible());
    EXPECT_TRUE(rope->GetSegment(1)->IsVisible());
    EXPECT_NEAR(rope->GetTop().x, rope->GetAnchor().x, 0.11f);
    const f32 length = rope->GetTop().y - rope->GetAnchor().y;
    int32 shown = 0;
    for (int32 i = 0; i < PlayerRappelRope::kSegmentCount; ++i) shown += rope->GetSegment(i)->IsVisible() ? 1 : 0;
    // Segments 1 on are laid 0.8 apart down to the hands (the hands may have moved a frame since).
    EXPECT_NEAR(shown, int32(std::ceil(length / PlayerRappelRope::kSegmentLength)), 1);
    const struct {
        f32 angle;
        int32 frame;
    } cases[] = {{0.0f, 0}, {0.16f, 1}, {0.32f, 2}, {0.48f, 3}, {0.63f, 4}, {0.79f, 5}, {-2.0f, 5}};
    for (const auto& c : cases) EXPECT_EQ(PlayerRappelRope::FrameForAngle(c.angle), c.frame) << c.angle;
}

TEST_F(PlayerRappelTest, TheFinalFallLandsOnABikeThatTakesThePlayerOver) {
    R* r = Rappeller();
    FramesWhile(r, R::kState_Start, 120);
    r->SetMagic(7);
    r->SetFallTarget(tbVector3(20.0f, -20.0f, 0.0f));
    r->RequestPlayerState(R::kState_FinalFall);
    Frames(1);
    ASSERT_EQ(r->GetPlayerState(), R::kState_FinalFall);
    PlayerBike* bike = r->GetBike();
    ASSERT_NE(bike, nullptr);
    tbActorWatch bikeWatch(bike);
    EXPECT_EQ(m_screen.Env().GetPlayer(0), bike);
    EXPECT_NE(BrakkleBike::GetInstance(), nullptr);
    FramesWhile(r, R::kState_FinalFall, 300);
    Frames(4);
    EXPECT_TRUE(m_watch->IsDeleted());
    ASSERT_FALSE(bikeWatch.IsDeleted());
    EXPECT_EQ(bike->GetPlayerState(), PlayerBike::kState_Ride);
    // The rider's magic rides on; the bike's start refills its health.
    EXPECT_EQ(bike->GetMagic(), 7);
    EXPECT_FLOAT_EQ(bike->GetCombatHealth(), bike->GetCombat().GetMaxHealth());
    EXPECT_TRUE(bike->IsActive());
    // The bike finishes the course on a hero's feet.
    bike->RequestPlayerState(PlayerBike::kState_EndOfCourse);
    Frames(40);
    EXPECT_TRUE(bikeWatch.IsDeleted());
    ASSERT_NE(m_screen.Env().GetPlayer(0), nullptr);
    EXPECT_EQ(m_screen.Env().GetPlayer(0)->GetPlayerState(), P::kPlayerState_CatapultFlight);
}

}  // namespace

}  // namespace PlayerRappelTests
