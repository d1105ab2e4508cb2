// The bike course manager: its script queue (seconds to floor pieces, the bound, the patterns),
// the target speeds, the floor it lays around a gap, and the last goal's way back to the ground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestScreen.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "framework/gkEnv.h"
#include "guests/BrakkleBikeFloor.h"
#include "guests/BrakkleBikeManager.h"
#include "guests/BrakkleBikeObject.h"
#include "guests/PlayerBike.h"
#include "guests/VehicleHandOver.h"
#include "math/tbRandom.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "tbSamplePlayer.h"
#include "tbSampleVehicles.h"
#include "tbTestFrame.h"
#include "tbToolFiles.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace BrakkleBikeManagerTests {

namespace {

using M = BrakkleBikeManager;

class BrakkleBikeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        const tbTempFolder& folder = m_screen.Folder();
        for (const char* dir : {"objects", "player", "enemies"})
            ASSERT_TRUE(tbToolFiles::MakeDir(folder.File(dir), &error)) << error;
        ASSERT_TRUE(tbToolFiles::Write(folder.File(tbSampleVehicles::kLevelPiecesPath),
                                       tbSampleVehicles::LevelPiecesBundle(), &error));
        ASSERT_TRUE(
            tbToolFiles::Write(folder.File(BrakkleBikeObject::kBundle), tbSampleVehicles::BikeObjectsBundle(), &error));
        ASSERT_TRUE(tbToolFiles::Write(folder.File(tbSampleVehicles::kBikePath), tbSampleVehicles::SpeederBikeBundle(),
                                       &error));
        ASSERT_TRUE(
            tbToolFiles::Write(folder.File(tbSamplePlayer::kFirstHeroPath), tbSamplePlayer::FirstHeroBundle(), &error));
        ASSERT_TRUE(tbToolFiles::Write(folder.File("course.lvb"), tbSampleVehicles::CourseLevel(), &error));
        m_screen.Reset(gkEnv::kMode_Stage);
        m_screen.Env().LoadLevel("course.lvb");
        m_screen.Env().GetSpawnManager()->SetEnabled(false);
        tbRandom::Seed(195);
    }
    /// A course whose section values are A and B, added to the screen.
    M* Course(f32 a, f32 b) {
        m_point = m_screen.MakePoint({});
        m_point->SetKeptValue(0, a);
        m_point->SetKeptValue(1, b);
        M* course = new M(&m_screen.Env(), m_point);
        m_screen.Env().AddActor(course);
        return course;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    std::vector<int32> QueuedKinds(const M& course, int32 from = 0) {
        std::vector<int32> kinds;
        for (int32 i = from; i < course.GetQueueLength(); ++i) kinds.push_back(course.GetEntry(i).kind);
        return kinds;
    }

    PlayerTestScreen m_screen;
    tbSpawnPoint* m_point = nullptr;
};

TEST_F(BrakkleBikeManagerTest, TheTargetSpeedFollowsTheCourseSetAndSectionAndEntriesCountFloorPiecesAtIt) {
    const struct {
        f32 b;
        int32 section;
        f32 speed;
        f32 delay, a;  // 1.6 s and 0.7 s in floor pieces
    } rows[] = {{1.0f, 0, -55.0f, 27.0f, 12.0f},
                {1.0f, 4, -70.0f, 35.0f, 15.0f},
                {0.0f, 5, -65.0f, 32.0f, 14.0f},
                {1.0f, 5, -55.0f, 27.0f, 12.0f},
                {0.0f, 4, -55.0f, 27.0f, 12.0f}};
    for (const auto& r : rows) {
        M* course = Course(3.0f, r.b);
        course->SetSection(r.section);
        course->UpdateTargetSpeed();
        EXPECT_FLOAT_EQ(course->GetTargetSpeed(), r.speed) << r.b << " " << r.section;
        course->ClearQueue();
        ASSERT_TRUE(course->PushEntry(7, 1.0f, 1.6f, 0.7f, 0.7f, 2.4f));
        ASSERT_TRUE(course->PushEntry(M::kEntry_Rat, 1.0f, 1.6f, 0.7f, 9.0f));
        const BikeCourseEntry& domino = course->GetEntry(0);
        EXPECT_FLOAT_EQ(domino.delay, r.delay);
        EXPECT_FLOAT_EQ(domino.paramA, r.a);
        EXPECT_FLOAT_EQ(domino.paramB, r.a);
        EXPECT_FLOAT_EQ(domino.xOffset, 2.4f);
        // The rat keeps its seconds and its value as given.
        EXPECT_FLOAT_EQ(course->GetEntry(1).delay, r.delay);
        EXPECT_FLOAT_EQ(course->GetEntry(1).paramA, 0.7f);
        EXPECT_FLOAT_EQ(course->GetEntry(1).paramB, 9.0f);
        course->SetFlag(tbActor::kFlag_DestroyPending);
        Frames(1);
    }
}

TEST_F(BrakkleBikeManagerTest, TheQueueDropsHandledEntriesToMakeRoomAndRefusesWhenFull) {
    M* course = Course(8.0f, 1.0f);
    for (int32 i = 0; i < M::kQueueCapacity - 1; ++i) ASSERT_TRUE(course->PushEntry(M::kEntry_Pause, 0, 0, 0, 0));
    ASSERT_TRUE(course->PushEntry(M::kEntry_Hold, 0, 0, 0, 0));
    {
        tbLogCapture log;
        EXPECT_FALSE(course->PushEntry(M::kEntry_Pause, 0, 0, 0, 0));
        EXPECT_TRUE(log.Contains("queue is full"));
    }
    // The pauses are handled at once; the hold keeps the read index on itself.
    course->UpdateCourse();
    EXPECT_EQ(course->GetReadIndex(), M::kQueueCapacity - 1);
    ASSERT_TRUE(course->PushEntry(M::kEntry_Gap, 0, 0, 0, 0));
    EXPECT_EQ(course->GetReadIndex(), 0);
    EXPECT_EQ(QueuedKinds(*course), (std::vector<int32>{M::kEntry_Hold, M::kEntry_Gap}));
}

TEST_F(BrakkleBikeManagerTest, TheFirstSectionOfCourseSetOneQueuesItsRatsThenAGoalAndAHold) {
    M* course = Course(3.0f, 1.0f);
    course->GetStateComponent().SetState(M::kState_Starting);
    Frames(4);
    ASSERT_EQ(course->GetState(), M::kState_Riding);
    EXPECT_EQ(course->GetSection(), 0);
    Frames(30);
    EXPECT_EQ(course->GetQueueLength(), 0) << "nothing is queued while the scroll ramps up";
    EXPECT_LT(course->GetScrollSpeed(), 0.0f);
    EXPECT_GT(course->GetScrollSpeed(), -55.0f);
    Frames(160);
    EXPECT_FLOAT_EQ(course->GetScrollSpeed(), -55.0f);
    ASSERT_EQ(course->GetQueueLength(), 20);
    const std::vector<int32> kinds = QueuedKinds(*course);
    EXPECT_EQ(kinds.front(), 7);
    EXPECT_EQ(kinds[9], 8);
    EXPECT_EQ(kinds[18], 9) << "the section's goal post";
    EXPECT_EQ(kinds[19], M::kEntry_Hold);
    EXPECT_FLOAT_EQ(course->GetEntry(0).lane, course->GetLaneBase() + 2.16f);
    EXPECT_FLOAT_EQ(course->GetEntry(1).lane, course->GetLaneBase() + 0.56f);
    EXPECT_TRUE(course->IsScrolling());
}

TEST_F(BrakkleBikeManagerTest, PatternTwentyEightSendsABouncerWaveEveryThirdRequest) {
    M* course = Course(3.0f, 0.0f);
    std::vector<int32> firstKinds;
    for (int32 request = 0; request < 6; ++request) {
        course->ClearQueue();
        course->QueuePattern(28);
        ASSERT_GT(course->GetQueueLength(), 0);
        firstKinds.push_back(course->GetEntry(0).kind);
        if (course->GetEntry(0).kind == M::kEntry_Bouncer) {
            const int32 n = course->GetQueueLength();
            EXPECT_GE(n, 3);
            EXPECT_LE(n, 5);
            EXPECT_EQ(course->GetEntry(n - 1).kind, M::kEntry_Pause);
            EXPECT_EQ(course->GetPatternCounter(), 1);
        }
    }
    EXPECT_EQ(firstKinds, (std::vector<int32>{6, 6, 13, 6, 6, 13}));
}

TEST_F(BrakkleBikeManagerTest, AGapIsATakeOffEdgeItsEmptyPiecesAndALandingEdge) {
    M* course = Course(3.0f, 0.0f);
    ASSERT_EQ(course->GetLastFloorKind(), BrakkleBikeFloor::kKind_Flat);
    const BrakkleBikeFloor* last = course->GetLastPiece();
    ASSERT_NE(last, nullptr);
    course->SetGapCount(2.0f);
    std::vector<int32> kinds;
    for (int32 i = 0; i < 6; ++i) {
        // The view's right edge just past the last piece: one piece a step.
        m_screen.Camera().SetPosition(tbVector3(course->GetLastPiece()->GetPosition().x, 0.0f, 0.0f));
        course->UpdateCourse();
        kinds.push_back(course->GetLastFloorKind());
        EXPECT_TRUE(course->WasPieceSpawned());
    }
    EXPECT_EQ(kinds, (std::vector<int32>{2, 3, 3, 0, 1, 1}));
}

TEST_F(BrakkleBikeManagerTest, ALostCourseHandsTheHeroesDeathsBackToTheScreen) {
    M* course = Course(3.0f, 0.0f);
    Frames(2);
    // A guest rider's fall left the screen's death handling off.
    m_screen.Env().SetDeathHandlingSuppressed(true);
    course->GetStateComponent().SetState(M::kState_PlayersOut, true);
    Frames(1);
    EXPECT_EQ(course->GetStateComponent().GetState(), M::kState_PlayersOut);
    EXPECT_FALSE(m_screen.Env().IsDeathHandlingSuppressed());
}

TEST_F(BrakkleBikeManagerTest, TheLastGoalCuesTheEndAndReturnsToTheGround) {
    tbGameFlow::Reset();
    // The level's own strip holds the bike up; the course stands still and is stepped here.
    ASSERT_GT(M::PlaceCourse(&m_screen.Env()), 0);
    M* course = Course(8.0f, 1.0f);
    // The level's hero hands over to a rider, as the course does at a bike section.
    Player* hero = dynamic_cast<Player*>(m_screen.Env().GetPlayer(0));
    PlayerBike* bike = PlayerBike::Create(&m_screen.Env(), nullptr, 0, hero);
    ASSERT_NE(bike, nullptr);
    if (hero) VehicleHandOver::Succeed(hero, bike);
    ASSERT_EQ(m_screen.Env().GetActivePlayer(0), static_cast<gkEnvPlayer*>(bike));
    const auto step = [&](int32 n) {
        for (int32 i = 0; i < n; ++i) {
            Frames(1);
            course->UpdateCourse();
        }
    };
    course->SetSection(5);
    step(2);
    EXPECT_FLOAT_EQ(course->GetTargetSpeed(), 0.0f) << "course set 1 has nothing after its last goal";
    ASSERT_TRUE(course->PushEntry(M::kEntry_FinalGoal, bike->GetFloorPoint().y, 0, 0, 0));
    step(1);
    ASSERT_TRUE(course->IsFinalGoal());
    // The bike crosses a goal post.
    BrakkleBikeObject post(&m_screen.Env(), bike->GetFloorPoint(), BrakkleBikeObject::kKind_GoalPost, 0, 0);
    AttackData attack;
    attack.SetAttacker(&post);
    attack.SetOrigin(post.GetPosition());
    bike->ComputeHitFlags(attack);
    step(1);
    EXPECT_EQ(course->GetSection(), 6);
    EXPECT_FLOAT_EQ(m_point->GetKeptValue(0), 9.0f);
    EXPECT_GT(course->GetFinalTimer(), 0.8f);
    int32 frames = 0;
    while (course->GetExitTimer() <= 0.0f && frames < 120) {
        step(1);
        ++frames;
    }
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 56);
    EXPECT_FLOAT_EQ(m_screen.Env().GetFreezeTimer() > 0.0f ? 1.0f : 0.0f, 1.0f);
    EXPECT_EQ(bike->GetState().GetPendingState(), PlayerBike::kState_RespawnAbove);
    frames = 0;
    while (course->GetExitTimer() > 0.0f && frames < 600) {
        step(1);
        ++frames;
    }
    EXPECT_GE(frames, 170);
    EXPECT_EQ(tbGameFlow::GetNextState(), M::kGameState_GroundLevel);
    tbGameFlow::Reset();
}

}  // namespace

}  // namespace BrakkleBikeManagerTests
