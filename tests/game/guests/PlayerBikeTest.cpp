// The bike on the generated test course: riding by scripted buttons, the jump's arc and the
// shadow under it, the bob, the obstacle rules, ramp leaps, the fall off the course and its
// rescue, and the hand-over to a hero on foot at the course's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "PlayerTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "guests/BrakkleBike.h"
#include "guests/BrakkleBikeFloor.h"
#include "guests/BrakkleBikeManager.h"
#include "guests/BrakkleBikeObject.h"
#include "guests/PlayerBike.h"
#include "tbActorWatch.h"
#include "tbLevelWriter.h"
#include "tbLogCapture.h"
#include "tbSamplePlayer.h"
#include "tbSampleVehicles.h"
#include "tbToolFiles.h"
#include "world/tbSpawnManager.h"
#include "tbTestFrame.h"

namespace PlayerBikeTests {

namespace {

using P = Player;
using B = PlayerBike;

class PlayerBikeTest : public ::testing::Test {
protected:
    /// The course loaded and laid out, with a course manager; `withBattle` false drops the
    /// "battle" spawn point from the level.
    void Course(bool withBattle = true) {
        std::string error;
        const tbTempFolder& folder = m_screen.Folder();
        ASSERT_TRUE(tbToolFiles::MakeDir(folder.File("player"), &error)) << error;
        ASSERT_TRUE(tbToolFiles::MakeDir(folder.File("objects"), &error)) << error;
        ASSERT_TRUE(tbToolFiles::Write(folder.File(tbSampleVehicles::kBikePath), tbSampleVehicles::SpeederBikeBundle(),
                                       &error));
        ASSERT_TRUE(
            tbToolFiles::Write(folder.File(PlayerBikeShadow::kBundle), tbSampleVehicles::BikeObjectsBundle(), &error));
        ASSERT_TRUE(
            tbToolFiles::Write(folder.File(tbSamplePlayer::kFirstHeroPath), tbSamplePlayer::FirstHeroBundle(), &error));
        const std::vector<uint8> level = tbSampleVehicles::CourseLevel(withBattle);
        ASSERT_TRUE(tbToolFiles::Write(folder.File("course.lvb"), level, &error)) << error;
        m_screen.Reset(gkEnv::kMode_Stage);
        m_screen.Env().LoadLevel("course.lvb");
        // The course places its own pieces; the player points are the vehicles' to read.
        m_screen.Env().GetSpawnManager()->SetEnabled(false);
        m_course = std::make_unique<BrakkleBikeManager>(&m_screen.Env());
        ASSERT_GT(BrakkleBikeManager::PlaceCourse(&m_screen.Env()), 0);
    }
    /// A bike made at the course's "bike" point, riding.
    B* Ride() {
        B* bike = B::Create(&m_screen.Env(), nullptr, 0, nullptr);
        EXPECT_NE(bike, nullptr);
        if (!bike) return nullptr;
        m_watch = std::make_unique<tbActorWatch>(bike);
        Frames(40);
        EXPECT_EQ(bike->GetPlayerState(), B::kState_Ride);
        return bike;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    void Press(B* bike, int32 button) {
        bike->SetScriptedInput(button, true);
        Frames(1);
        bike->SetScriptedInput(button, false);
    }
    BrakkleBikeObject* Obstacle(int32 kind) {
        tbActor* all[16] = {};
        const uint32 n = m_screen.Env().FindActorsByType(16, all, BrakkleBikeObject::kTypeKey);
        for (uint32 i = 0; i < n; ++i) {
            auto* o = dynamic_cast<BrakkleBikeObject*>(all[i]);
            if (o && o->GetKind() == kind) return o;
        }
        return nullptr;
    }

    PlayerTestScreen m_screen;
    std::unique_ptr<BrakkleBikeManager> m_course;
    std::unique_ptr<tbActorWatch> m_watch;
};

TEST_F(PlayerBikeTest, TheCourseLaysOutItsPiecesAndAnswersTheFloorTest) {
    Course();
    tbActor* pieces[8] = {};
    ASSERT_EQ(m_screen.Env().FindActorsByType(8, pieces, BrakkleBikeFloor::kTypeKey), 3u);
    B* bike = Ride();
    ASSERT_NE(bike, nullptr);
    const f32 y = bike->GetFloorPoint().y;
    const struct {
        f32 x;
        bool over;
    } cases[] = {{10.0f, true},  {tbSampleVehicles::kGapLeft + 1.0f, true},  {tbSampleVehicles::kGapLeft + 2.0f, false},
                 {70.0f, false}, {tbSampleVehicles::kGapRight - 1.0f, true}, {100.0f, true},
                 {-2.0f, false}};
    for (const auto& c : cases) EXPECT_EQ(bike->IsOverFloor(tbVector3(c.x, y, 0.0f)), c.over) << c.x;
    // Above or below the lanes nothing holds the bike.
    EXPECT_FALSE(bike->IsOverFloor(tbVector3(10.0f, tbSampleVehicles::kFloorTop + 0.5f, 0.0f)));
    EXPECT_FALSE(bike->IsOverFloor(tbVector3(10.0f, tbSampleVehicles::kFloorBottom - 0.5f, 0.0f)));
}

TEST_F(PlayerBikeTest, FloorPiecesLeanTheirSlantedEdgeByTheirHeight) {
    // Pieces at x 10 (their left edge), 12.8 long and 6.4 high about y 0.
    const struct {
        int32 kind;
        f32 y, left, right;
        bool holdsAtLeftEnd;
    } cases[] = {{0, -3.2f, 10.0f, 22.799f, true}, {0, 0.0f, 13.2f, 22.799f, false}, {0, 3.2f, 16.4f, 22.799f, false},
                 {1, 0.0f, 10.0f, 22.799f, true},  {2, -3.2f, 10.0f, 22.799f, true}, {2, 3.2f, 10.0f, 16.399f, true},
                 {3, 0.0f, 10.0f, 22.799f, false}};
    for (const auto& c : cases) {
        tbSpawnPoint* point = m_screen.MakePoint({{"KIND", std::to_string(c.kind)}});
        BrakkleBikeFloor piece(&m_screen.Env(), point, tbVector3(10.0f, 0.0f, 0.0f), tbVector3(6.4f, 3.2f, 0.0f));
        EXPECT_NEAR(piece.GetLeftEdgeAt(c.y).x, c.left, 1e-3f) << c.kind << " at " << c.y;
        EXPECT_NEAR(piece.GetRightEdgeAt(c.y).x, c.right, 1e-3f) << c.kind << " at " << c.y;
        // A bike whose front reaches 11 stands on the piece only where its left edge lies behind that.
        EXPECT_EQ(piece.Holds(8.4f, 11.0f, c.y), c.holdsAtLeftEnd) << c.kind << " at " << c.y;
        EXPECT_FALSE(piece.Holds(8.4f, 11.0f, 3.3f));
    }
}

TEST_F(PlayerBikeTest, HoldingRightReachesTwentyInAThirdOfASecond) {
    Course();
    B* bike = Ride();
    ASSERT_NE(bike, nullptr);
    const f32 startX = bike->GetPosition().x;
    bike->SetScriptedInput(P::kScripted_RightHeld, true);
    Frames(19);
    EXPECT_LT(bike->GetHorizontalSpeed(), B::kRunMax);
    Frames(2);
    EXPECT_FLOAT_EQ(bike->GetHorizontalSpeed(), B::kRunMax);
    Frames(30);
    EXPECT_FLOAT_EQ(bike->GetHorizontalSpeed(), B::kRunMax);
    bike->SetScriptedInput(P::kScripted_RightHeld, false);
    EXPECT_GT(bike->GetPosition().x, startX + 10.0f);
    // Let go, it slows at 25 per second.
    Frames(30);
    EXPECT_NEAR(bike->GetHorizontalSpeed(), B::kRunMax - 12.5f, 0.5f);
}

TEST_F(PlayerBikeTest, AJumpLastsASecondPeaksAtThreeAndAHalfAndShrinksTheShadow) {
    Course();
    B* bike = Ride();
    ASSERT_NE(bike, nullptr);
    Press(bike, P::kScripted_JumpPressed);
    Frames(1);
    ASSERT_EQ(bike->GetPlayerState(), B::kState_Jump);
    f32 peak = 0.0f;
    int32 frames = 0, smallest = 2;
    while (bike->GetPlayerState() == B::kState_Jump && frames < 120) {
        Frames(1);
        ++frames;
        peak = std::fmax(peak, bike->GetHeight());
        if (bike->GetShadow().GetAnim()) smallest = std::min(smallest, int32(bike->GetShadow().GetAnim()->GetFrame()));
    }
    EXPECT_NEAR(peak, 3.5f, 0.05f);
    EXPECT_NEAR(f32(frames) * kFrame, 1.0f, 3.0f * kFrame);
    EXPECT_EQ(smallest, 0);
    EXPECT_EQ(bike->GetPlayerState(), B::kState_Ride);
    EXPECT_TRUE(bike->GetShadow().IsVisible());
}

TEST_F(PlayerBikeTest, RidingOverTheFloorBobsOneLegEveryHalfSecondStartingTowardTheBase) {
    Course();
    B* bike = Ride();
    ASSERT_NE(bike, nullptr);
    // Ride's first leg heads for the base; the next rises 0.32 above it, the next comes back.
    f32 top = -1.0f, bottom = 1.0f;
    for (int32 i = 0; i < 60; ++i) {
        Frames(1);
        top = std::fmax(top, bike->GetHeight());
        bottom = std::fmin(bottom, bike->GetHeight());
    }
    EXPECT_NEAR(top, B::kBobHeight, 0.01f);
    EXPECT_NEAR(bottom, 0.0f, 0.01f);
    EXPECT_TRUE(bike->IsRiding());
}

TEST_F(PlayerBikeTest, ObstacleKindsHitMissOrTellTheCourse) {
    Course();
    B* bike = Ride();
    ASSERT_NE(bike, nullptr);
    // Each case: kind, sprite height above the base, the bike's state, hits, ramp leap.
    const struct {
        int32 kind;
        f32 height;
        int32 state;
        bool hits, leaps;
    } cases[] = {{0, 0.0f, B::kState_Ride, false, false}, {0, 0.0f, B::kState_Jump, true, false},
                 {1, 1.7f, B::kState_Ride, true, false},  {1, 1.8f, B::kState_Jump, false, false},
                 {3, 1.8f, B::kState_Jump, false, false}, {2, 2.9f, B::kState_Jump, true, false},
                 {2, 3.1f, B::kState_Jump, false, false}, {4, 0.0f, B::kState_Ride, false, false},
                 {5, 0.0f, B::kState_Ride, false, true},  {6, 0.0f, B::kState_Jump, false, true}};
    for (const auto& c : cases) {
        BrakkleBikeObject* obstacle = Obstacle(c.kind);
        ASSERT_NE(obstacle, nullptr) << c.kind;
        // The obstacle on the bike's lane.
        obstacle->SetPosition(tbVector3(bike->GetPosition().x + 1.0f, bike->GetFloorPoint().y, 0.0f));
        bike->GetState().SetState(c.state, true);
        Frames(1);
        // The frame's own sweep meets the obstacle too; only the call below is judged.
        obstacle->SetPassedUnder(false);
        bike->GetAnim()->SetOffset(tbVector3(0.0f, bike->GetBaseHeight() + c.height, bike->GetAnim()->GetOffset().z));
        AttackData attack;
        attack.SetAttacker(obstacle);
        attack.SetOrigin(obstacle->GetPosition());
        const uint32 flags = bike->ComputeHitFlags(attack);
        EXPECT_EQ(flags != 0, c.hits) << "kind " << c.kind << " at " << c.height;
        EXPECT_EQ(bike->GetState().GetPendingState() == B::kState_RampJump && bike->GetState().IsStatePending(),
                  c.leaps)
            << c.kind;
        if (c.leaps) {
            EXPECT_FLOAT_EQ(bike->GetJumpTarget(), obstacle->GetPosition().x + 16.0f + 3.2f * 2.0f);
        }
        if (c.kind == 0) {
            EXPECT_EQ(obstacle->IsPassedUnder(), c.state != B::kState_Jump);
        }
        if (c.kind == 4) {
            EXPECT_EQ(bike->GetCourseCounter(), 3);
        }
        // Off the bike's lane nothing counts.
        obstacle->SetPosition(tbVector3(obstacle->GetPosition().x, bike->GetFloorPoint().y + 2.0f, 0.0f));
        bike->GetState().SetState(c.state, true);
        Frames(1);
        bike->GetAnim()->SetOffset(tbVector3(0.0f, bike->GetBaseHeight() + c.height, bike->GetAnim()->GetOffset().z));
        if (c.kind != 0 && c.kind != 6) {
            EXPECT_EQ(bike->ComputeHitFlags(attack), 0u) << c.kind;
        }
        bike->GetState().SetState(B::kState_Ride, true);
        Frames(1);
    }
}

TEST_F(PlayerBikeTest, ARampLeapLandsWhereTheCourseCarriesTheBike) {
    Course();
    m_course->SetScrollSpeed(16.0f);
    B* bike = Ride();
    ASSERT_NE(bike, nullptr);
    BrakkleBikeObject* ramp = Obstacle(BrakkleBikeObject::kKind_Ramp);
    ASSERT_NE(ramp, nullptr);
    ramp->SetPosition(tbVector3(bike->GetPosition().x, bike->GetFloorPoint().y, 0.0f));
    AttackData attack;
    attack.SetAttacker(ramp);
    attack.SetOrigin(ramp->GetPosition());
    EXPECT_EQ(bike->ComputeHitFlags(attack), 0u);
    Frames(1);
    ASSERT_EQ(bike->GetPlayerState(), B::kState_RampJump);
    // 22.4 ahead at 16 per second: 1.4 s in the air.
    int32 frames = 0;
    while (bike->GetPlayerState() == B::kState_RampJump && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(f32(frames) * kFrame, 22.4f / 16.0f, 3.0f * kFrame);
}

TEST_F(PlayerBikeTest, LeavingTheFloorFallsAndEndsTheRideUnlessTheCourseForbidsIt) {
    for (const bool forbid : {false, true}) {
        SCOPED_TRACE(forbid);
        Course();
        g_sessionManager.SetFlag(170, forbid);
        B* bike = Ride();
        ASSERT_NE(bike, nullptr);
        bike->SetPosition(tbVector3(70.0f, bike->GetPosition().y, 0.0f), false);
        Frames(1);
        EXPECT_FALSE(bike->IsRiding());
        EXPECT_FALSE(bike->GetShadow().IsVisible());
        EXPECT_FLOAT_EQ(bike->GetHeightGravity(), B::kFallGravity);
        // 1.0 below the base at 50 per second squared: 0.2 s.
        int32 frames = 0;
        while (bike->GetPlayerState() == B::kState_Ride && frames < 60) {
            Frames(1);
            ++frames;
        }
        EXPECT_NEAR(f32(frames) * kFrame, 0.2f, 2.0f * kFrame);
        if (forbid) {
            EXPECT_EQ(bike->GetPlayerState(), B::kState_Jump);
            EXPECT_GT(bike->GetInvulnerableBlink(), 0.9f);
        } else {
            EXPECT_EQ(bike->GetPlayerState(), P::kPlayerState_DeathPit);
        }
        g_sessionManager.SetFlag(170, false);
        m_watch.reset();
        m_course.reset();
    }
}

TEST_F(PlayerBikeTest, TheEndOfTheCourseHandsThePlayerToAHeroOnFoot) {
    Course();
    B* bike = Ride();
    ASSERT_NE(bike, nullptr);
    bike->SetCombatHealth(3.0f);
    bike->SetMagic(7);
    bike->RequestPlayerState(B::kState_EndOfCourse);
    Frames(1);
    Player* hero = bike->GetSuccessor();
    ASSERT_NE(hero, nullptr);
    tbActorWatch heroWatch(hero);
    Frames(1);
    EXPECT_EQ(hero->GetPlayerState(), P::kPlayerState_CatapultFlight);
    EXPECT_FLOAT_EQ(hero->GetCombatHealth(), 3.0f);
    EXPECT_EQ(hero->GetMagic(), 7);
    EXPECT_EQ(m_screen.Env().GetPlayer(0), hero);
    EXPECT_FALSE(bike->IsActive());
    Frames(40);
    EXPECT_TRUE(m_watch->IsDeleted());
    EXPECT_FALSE(heroWatch.IsDeleted());
}

TEST_F(PlayerBikeTest, WithoutTheBattlePointTheBikeStaysAndSaysSo) {
    Course(false);
    B* bike = Ride();
    ASSERT_NE(bike, nullptr);
    tbLogCapture log;
    bike->RequestPlayerState(B::kState_EndOfCourse);
    Frames(40);
    EXPECT_EQ(bike->GetSuccessor(), nullptr);
    EXPECT_FALSE(m_watch->IsDeleted());
    EXPECT_EQ(m_screen.Env().GetPlayer(0), bike);
    EXPECT_NE(log.Text().find("no \"battle\" spawn point"), std::string::npos);
}

TEST_F(PlayerBikeTest, WithoutTheBikePointNoBikeIsMade) {
    std::string error;
    ASSERT_TRUE(tbToolFiles::Write(m_screen.Folder().File("empty.lvb"), tbLevelWriter().Build(), &error));
    m_screen.Env().LoadLevel("empty.lvb");
    tbLogCapture log;
    EXPECT_EQ(B::Create(&m_screen.Env(), nullptr, 0, nullptr), nullptr);
    EXPECT_NE(log.Text().find("no \"bike\" spawn point"), std::string::npos);
    EXPECT_EQ(BrakkleBike::Create(&m_screen.Env()), nullptr);
}

}  // namespace

}  // namespace PlayerBikeTests
