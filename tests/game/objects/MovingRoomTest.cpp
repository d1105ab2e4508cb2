// The moving room: its layer lists (bad names skipped, a seventh entry ignored, no "LAYER" at
// all), the timed start with its shake and sounds, rising at "VEL_Y" with its layers, staying
// unseen until the camera reaches it, and the safe points it offers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "objects/MovingRoom.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace MovingRoomTests {

namespace {

TEST(MovingRoomTable, NearestSafePointLooksAheadAndLiftsTheMarker) {
    const std::vector<tbVector3> markers = {{0, 0, 0}, {0, 9, 0}, {10, 9, 0}, {0, 9, 0}};
    const struct {
        tbVector3 point;
        f32 viewHeight;
        tbVector3 expected;
    } cases[] = {
        {{0, 0, 0}, 0.0f, {0, 1.4007499f, 0}},
        // 0.9 of a 10-unit view above the point: the marker at 9 is nearest; the first of two
        // equally near wins.
        {{0, 0, 0}, 10.0f, {0, 10.4007499f, 0}},
        {{9, 0, 0}, 10.0f, {10, 10.4007499f, 0}},
    };
    for (const auto& c : cases) {
        const tbVector3 got = MovingRoom::NearestSafePoint(markers, c.point, c.viewHeight);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
    }
    const tbVector3 alone = MovingRoom::NearestSafePoint({}, tbVector3(3, 4, 0), 10.0f);
    EXPECT_FLOAT_EQ(alone.y, 4.0f) << "no markers: the point itself";
}

class MovingRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = std::make_unique<ObjectTestScreen>();
        ObjectSoundLog::Start();
    }
    void TearDown() override {
        ObjectSoundLog::Stop();
        m_screen.reset();
    }
    MovingRoom* Make(const ObjectTestScreen::Properties& keys) {
        auto* room = m_screen->Spawn<MovingRoom>(keys, tbVector3(8.0f, 8.0f, 0.0f), tbVector3(160.0f, 160.0f, 0.0f));
        room->SetCullMode(tbActor::kCull_Never);
        return room;
    }
    void Run(f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f + 0.5f); ++i) m_screen->Frame(1.0f / 60.0f);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(MovingRoomTest, LayerListsSkipUnknownNamesIgnoreASeventhAndARoomWithoutLayersRemovesItself) {
    tbLogCapture log;
    MovingRoom* room = Make({{"LAYER", "PF_MAIN"},
                             {"LAYER1", "NO_SUCH"},
                             {"LAYER2", "BG_HILLS"},
                             {"LAYER3", "PF_SECRET"},
                             {"LAYER4", "BG_PAL"},
                             {"LAYER5", "PF_MAIN"},
                             {"LAYER6", "BG_HILLS"},
                             {"LAYER7", "PF_SECRET"}});
    EXPECT_EQ(room->GetLayerIndex(0), m_screen->Layer("PF_MAIN"));
    EXPECT_EQ(room->GetLayerIndex(1), m_screen->Layer("BG_HILLS"));
    EXPECT_EQ(room->GetLayerIndex(5), m_screen->Layer("BG_HILLS"));
    EXPECT_TRUE(log.Contains("\"LAYER1\" names \"NO_SUCH\""));
    EXPECT_TRUE(log.Contains("\"LAYER7\" is past"));
    EXPECT_FALSE(room->IsDestroyPending());

    MovingRoom* bare = Make({{"COLLISION", "walls"}});
    EXPECT_TRUE(bare->IsDestroyPending());
    EXPECT_TRUE(log.Contains("no \"LAYER\""));
}

TEST_F(MovingRoomTest, AWaitTimeStartsTheRoomWithAShakeAndBothSounds) {
    MovingRoom* room = Make({{"LAYER", "PF_MAIN"}, {"WAIT_TIME", "2"}});
    Run(1.9f);
    EXPECT_TRUE(room->IsHalted());
    EXPECT_EQ(room->GetShakeTime(), 0.0f);
    EXPECT_EQ(ObjectSoundLog::Count(146), 0);
    Run(0.15f);
    EXPECT_GT(room->GetShakeTime(), 0.0f);
    EXPECT_EQ(ObjectSoundLog::Count(146), 1);
    EXPECT_EQ(ObjectSoundLog::Count(346), 1);
    EXPECT_EQ(room->GetWaitTime(), 0.0f);
    Run(0.7f);
    EXPECT_EQ(room->GetShakeTime(), 0.0f);
    EXPECT_EQ(MovingRoom::GetCurrent(), room) << "its shake over and its path not ended, it rides";
}

TEST_F(MovingRoomTest, VelYRaisesTheRoomAndItsLayersFollowAFrameLater) {
    MovingRoom* room = Make({{"LAYER", "BG_HILLS"}, {"VEL_Y", "3"}});
    Run(1.0f);
    EXPECT_NEAR(room->GetRoomOffset().y, 3.0f, 0.06f);
    EXPECT_NEAR(room->GetRoomVelocity().y, 3.0f, 1e-3f);
    EXPECT_TRUE(room->IsMoving());
    const f32 layerY = m_screen->Layers().GetLayerOffset(m_screen->Layer("BG_HILLS")).y;
    EXPECT_NEAR(layerY, room->GetRoomOffset().y - 3.0f / 60.0f, 1e-3f);
}

TEST_F(MovingRoomTest, AnUnseenRoomAppearsOnlyWhenTheCameraReachesIt) {
    const int32 layer = m_screen->Layer("PF_SECRET");
    m_screen->Camera().SetBoundsOverride(tbShape(tbVector3(100.0f, 100.0f, 0.0f), 5.0f, 5.0f, 100.0f));
    MovingRoom* room = Make({{"LAYER", "PF_SECRET"}, {"ZOVA_EXP", "1"}, {"WAIT_TIME", "1"}});
    EXPECT_TRUE(room->IsHiddenUntilSeen());
    EXPECT_FALSE(m_screen->Layers().IsLayerVisible(layer));
    Run(3.0f);
    EXPECT_TRUE(room->IsHiddenUntilSeen()) << "the wait does not run while unseen";
    m_screen->Camera().SetBoundsOverride(tbShape(room->GetPosition(), 20.0f, 20.0f, 100.0f));
    m_screen->Frame();
    EXPECT_FALSE(room->IsHiddenUntilSeen());
    EXPECT_TRUE(room->IsAppearing());
    EXPECT_TRUE(m_screen->Layers().IsLayerVisible(layer));
    EXPECT_EQ(room->FindSafePoint(tbVector3(1.0f, 2.0f, 0.0f)).y, 2.0f) << "no safe markers";
}

}  // namespace

}  // namespace MovingRoomTests
