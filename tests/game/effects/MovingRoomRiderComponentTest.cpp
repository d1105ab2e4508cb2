// The moving-room rider through real frames: the first frame takes the room's offset so far,
// later frames follow the room's velocity; no owner room, or a culled one, moves nothing. An
// electric tile spawned in the room starts where the room has taken it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "effects/MovingRoomRiderComponent.h"
#include "framework/gkEnv.h"
#include "objects/ElectricTile.h"
#include "objects/MovingRoom.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbSampleHazards.h"
#include "tbTestFrame.h"

namespace MovingRoomRiderComponentTests {

namespace {

class MovingRoomRiderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = std::make_unique<ObjectTestScreen>();
        m_roomPoint = m_screen->MakePoint({}, tbVector3(0.0f, 0.0f, 0.0f));
        m_room = new MovingRoom(&m_screen->Env(), m_roomPoint, tbVector3());
        m_room->SetCullMode(0);
        m_roomPoint->SetState(tbSpawnPoint::kState_Spawned);
        m_roomPoint->SetSpawnedActor(m_room);
        m_screen->AddToScreen(m_room);
    }
    void TearDown() override { m_screen.reset(); }
    /// A plain actor with a rider, spawned from a point owned by `owner` (or by nothing).
    tbActor* Rider(tbSpawnPoint* owner, const tbVector3& at, MovingRoomRiderComponent** rider = nullptr) {
        tbSpawnPoint* point = m_screen->MakePoint({}, at);
        point->SetOwner(owner);
        auto* actor = new tbActor(&m_screen->Env(), point);
        actor->SetCullMode(0);
        actor->SetPosition(at);
        auto* component = new MovingRoomRiderComponent(actor);
        actor->AddComponent(component, true);
        m_screen->AddToScreen(actor);
        if (rider) *rider = component;
        return actor;
    }
    /// The room moves by `step` in every frame.
    void RoomFrames(int32 frames, const tbVector3& step) {
        for (int32 i = 0; i < frames; ++i) {
            m_room->SetOffset(m_room->GetRoomOffset() + step);
            m_screen->Frame(kFrame);
        }
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbSpawnPoint* m_roomPoint = nullptr;
    MovingRoom* m_room = nullptr;
};

TEST_F(MovingRoomRiderTest, TheFirstFrameTakesTheOffsetThenTheRiderMovesWithTheRoom) {
    m_room->SetOffset(tbVector3(3.0f, -1.0f, 0.0f));
    m_screen->Frame(kFrame);  // the room settles: no velocity from its placing
    MovingRoomRiderComponent* rider = nullptr;
    tbActor* actor = Rider(m_roomPoint, tbVector3(10.0f, 2.0f, 0.0f), &rider);
    EXPECT_TRUE(rider->IsFirstFrame());
    m_screen->Frame(kFrame);
    EXPECT_FALSE(rider->IsFirstFrame());
    EXPECT_NEAR(actor->GetPosition().x, 13.0f, 1e-4f);
    EXPECT_NEAR(actor->GetPosition().y, 1.0f, 1e-4f);

    const tbVector3 step(0.1f, 0.05f, 0.0f);
    RoomFrames(30, step);
    EXPECT_NEAR(m_room->GetRoomVelocity().x, 6.0f, 1e-3f);
    EXPECT_NEAR(actor->GetPosition().x, 16.0f, 1e-3f);
    EXPECT_NEAR(actor->GetPosition().y, 2.5f, 1e-3f);
    RoomFrames(10, tbVector3());
    EXPECT_NEAR(actor->GetPosition().x, 16.0f, 1e-3f) << "a room at rest carries nothing";
}

TEST_F(MovingRoomRiderTest, WithoutASpawnedOwnerRoomNothingMoves) {
    m_room->SetOffset(tbVector3(2.0f, 0.0f, 0.0f));
    MovingRoomRiderComponent* loose = nullptr;
    MovingRoomRiderComponent* culled = nullptr;
    tbActor* a = Rider(nullptr, tbVector3(1.0f, 1.0f, 0.0f), &loose);
    tbSpawnPoint* otherPoint = m_screen->MakePoint({}, tbVector3());
    otherPoint->SetState(tbSpawnPoint::kState_Culled);
    tbActor* b = Rider(otherPoint, tbVector3(4.0f, 1.0f, 0.0f), &culled);
    tbActor* notARoom = new tbActor(&m_screen->Env(), nullptr);
    notARoom->SetCullMode(0);
    m_screen->AddToScreen(notARoom);
    tbSpawnPoint* plainPoint = m_screen->MakePoint({}, tbVector3());
    plainPoint->SetState(tbSpawnPoint::kState_Spawned);
    plainPoint->SetSpawnedActor(notARoom);
    tbActor* c = Rider(plainPoint, tbVector3(7.0f, 1.0f, 0.0f));
    RoomFrames(20, tbVector3(0.1f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(a->GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(b->GetPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(c->GetPosition().x, 7.0f) << "an owner actor that is no moving room";
    EXPECT_TRUE(loose->IsFirstFrame());
    EXPECT_TRUE(culled->IsFirstFrame());
}

TEST_F(MovingRoomRiderTest, AnElectricTileInTheRoomStartsWhereTheRoomHasMoved) {
    std::string error;
    ASSERT_TRUE(tbSampleHazards::WriteBundles(".", &error)) << error;
    m_room->SetOffset(tbVector3(0.0f, 1.6f, 0.0f));
    m_screen->Frame(kFrame);
    auto* tile = m_screen->Spawn<ElectricTile>({}, tbVector3(3.2f, 0.0f, 0.0f), 0.0f);
    tile->GetSpawnPoint()->SetOwner(m_roomPoint);
    m_screen->Frame(kFrame);
    EXPECT_NEAR(tile->GetPosition().y, 0.8f + 1.6f, 1e-3f);
    EXPECT_NEAR(tile->GetPosition().x, 3.2f, 1e-3f);
}

}  // namespace

}  // namespace MovingRoomRiderComponentTests
