// The room slide over the sample level gym, read back from the frame: a hero walking out of the
// struck objects' room into the blocks' room sees both rooms' objects while the camera slides,
// and only when it has arrived does the room left go.
#include <gtest/gtest.h>

#include <map>

#include "SampleGameTest.h"
#include "tbLogCapture.h"
#include "data/tbFileReader.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "objects/BallBumper.h"
#include "objects/BlockObject.h"
#include "objects/Rowboat.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/Player.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderTarget.h"
#include "scene/tbActorRef.h"
#include "tbSampleBlocks.h"
#include "tbSampleStruckObjects.h"
#include "world/tbGameCamera.h"

namespace gkEnvRoomsTests {

namespace {

/// The gym's rooms are 40 units wide: the struck objects' room 1 from 20 to 60, the blocks'
/// room 2 from 60 to 100; the bumpers stand in room 1's right half, the big blocks in room 2's
/// left half.
constexpr f32 kStruckRoomCentreX = 40.0f, kRoomEdgeX = 60.0f, kBlockRoomCentreX = 80.0f;
constexpr f32 kHeroY = -8.0f;
/// A climb contact with the climb-up bit: a room change that slides.
constexpr uint32 kRoomChangeContacts = Player::kCondition_Contacts & ~Player::kCondition_Bounce;
constexpr int32 kBumperType = BallBumper::kTypeKey;
constexpr int32 kDirtBlockType = 3;
constexpr int32 kDirtBlockKind = 0;
/// Pixels of a colour that show an object is drawn (each is at least a 1.6-unit square).
constexpr int32 kDrawnPixels = 200;

class gkEnvRoomsTest : public SampleGameTest {
protected:
    /// Counts of each colour (red lowest, no alpha) of a freshly rendered frame.
    std::map<uint32, int32> DrawFrame() {
        m_gl.Device()->Render(0.0f);
        tbRenderTarget::Bind(0);
        uint32 width = 0, height = 0;
        tbRenderTarget::GetTargetSize(0, &width, &height);
        std::map<uint32, int32> drawn;
        for (uint32 pixel : tbGLTestContext::ReadPixels(0, 0, int32(width), int32(height))) ++drawn[pixel & 0xFFFFFFu];
        return drawn;
    }
};

TEST_F(gkEnvRoomsTest, TheSlideShowsTheRoomLeftAndTheRoomEnteredUntilItEnds) {
    Enter(GAMESTATE_LEVEL_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    ShowRoom(kStruckRoomCentreX);
    auto* hero = new Player(env, nullptr, tbVector3(kRoomEdgeX - 4.0f, kHeroY, 0.0f), 0);
    env->AddActor(hero);
    env->AddPlayer(hero);
    for (int32 i = 0; i < 30; ++i) world->Update(kFrameStep);
    ASSERT_GT(env->CountActorsByType(kBumperType), 0u) << "room 1 stands";
    ASSERT_EQ(env->CountActorsByType(kDirtBlockType), 0u) << "room 2 waits for the camera";
    const uint32 bumpers = env->CountActorsByType(kBumperType);

    // The hero steps over the edge with a contact that lets him change rooms, not at once.
    hero->SetPosition(tbVector3(kRoomEdgeX + 1.0f, kHeroY, 0.0f));
    hero->GetFlags().SetFlagWord(kRoomChangeContacts);
    world->Update(kFrameStep);
    ASSERT_TRUE(env->IsRoomTransitionRunning()) << "hero at " << hero->GetPosition().x;

    const uint32 bumperColour = tbSampleStruckObjects::kBumperColor & 0xFFFFFFu;
    const uint32 blockColour =
        tbSampleBlocks::BlockColor(BlockObject::GetAnimPath(kDirtBlockKind, BlockObject::kVariant_Big)) & 0xFFFFFFu;
    ASSERT_NE(blockColour, 0u);
    bool sawMiddle = false;
    int32 frames = 0, withoutRoomLeft = 0, withoutRoomEntered = 0;
    for (; frames < 240 && env->IsRoomTransitionRunning(); ++frames) {
        if (env->CountActorsByType(kBumperType) != bumpers) ++withoutRoomLeft;
        if (env->CountActorsByType(kDirtBlockType) == 0) ++withoutRoomEntered;
        const f32 cameraX = env->GetGameCamera()->GetPosition().x;
        if (!sawMiddle && cameraX > kRoomEdgeX - 6.0f && cameraX < kRoomEdgeX + 6.0f) {
            // Mid-slide the view spans both rooms: the bumpers on its left, the blocks on its right.
            sawMiddle = true;
            std::map<uint32, int32> drawn = DrawFrame();
            EXPECT_GT(drawn[bumperColour], kDrawnPixels) << "room 1's bumpers at camera x " << cameraX;
            EXPECT_GT(drawn[blockColour], kDrawnPixels) << "room 2's blocks at camera x " << cameraX;
        }
        world->Update(kFrameStep);
    }
    EXPECT_TRUE(sawMiddle);
    EXPECT_EQ(withoutRoomLeft, 0) << "frames of " << frames << " that lost room 1's bumpers";
    EXPECT_EQ(withoutRoomEntered, 0) << "frames of " << frames << " without room 2's blocks";
    ASSERT_FALSE(env->IsRoomTransitionRunning());
    EXPECT_NEAR(env->GetGameCamera()->GetBoundsOverride().GetCenterRef().x, kBlockRoomCentreX, 0.01f);
    EXPECT_EQ(env->GetGameCamera()->GetVerticalCatchUp(), 0.0f) << "rooms of one height need no catch-up";
    EXPECT_EQ(env->CountActorsByType(kBumperType), 0u) << "the room left goes once the slide ends";
    EXPECT_GT(env->CountActorsByType(kDirtBlockType), 0u);
    world->Update(kFrameStep);
    EXPECT_GT(DrawFrame()[blockColour], kDrawnPixels) << "the room entered stays after the slide";
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

TEST_F(gkEnvRoomsTest, ABoatThatCarriesTheHeroOutOfTheRoomTakesHimAcrossAndKeepsHimAboard) {
    Enter(GAMESTATE_LEVEL_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    ShowRoom(kStruckRoomCentreX);
    // A boat on the floor whose right end reaches past the room's edge, the hero standing in it.
    auto* boat = new Rowboat(env, nullptr, tbVector3(kRoomEdgeX - 2.0f, kHeroY, 0.0f), tbVector3(64.0f, 12.0f, 0.0f));
    env->AddActor(boat);
    for (int32 i = 0; i < 30; ++i) world->Update(kFrameStep);
    ASSERT_GT(boat->GetPosition().x + 3.0f, kRoomEdgeX) << "the boat's right end lies in room 2";
    const f32 deckTop = boat->GetCollider(0)->GetPosition().y + boat->GetCollider(0)->GetHalfExtents().y;
    auto* hero = new Player(env, nullptr, tbVector3(kRoomEdgeX - 1.0f, deckTop - 0.05f, 0.0f), 0);
    env->AddActor(hero);
    env->AddPlayer(hero);
    for (int32 i = 0; i < 10; ++i) world->Update(kFrameStep);
    ASSERT_TRUE(boat->Carries(hero)) << "hero at " << hero->GetPosition().x << ", boat at " << boat->GetPosition().x;
    ASSERT_FALSE(env->IsRoomTransitionRunning()) << "the hero himself is still in room 1";

    hero->GetFlags().SetFlagWord(kRoomChangeContacts);
    world->Update(kFrameStep);
    ASSERT_TRUE(env->IsRoomTransitionRunning()) << "the boat's far end decides the room";
    EXPECT_EQ(env->GetTransitionCarrier(), static_cast<gkEnvCarrier*>(boat));
    tbActorRef alive(boat);
    const f32 boatStart = boat->GetPosition().x, heroStart = hero->GetPosition().x;
    for (int32 frames = 0; frames < 240 && env->IsRoomTransitionRunning(); ++frames) world->Update(kFrameStep);
    ASSERT_FALSE(env->IsRoomTransitionRunning());
    ASSERT_EQ(alive.Get(), boat) << "the carrier is not culled with the room left";
    EXPECT_NEAR(env->GetGameCamera()->GetBoundsOverride().GetCenterRef().x, kBlockRoomCentreX, 0.01f);
    const f32 boatMoved = boat->GetPosition().x - boatStart;
    EXPECT_GT(boatMoved, 1.0f) << "carried along the transition";
    EXPECT_NEAR(boatMoved, hero->GetPosition().x - heroStart, 0.35f) << "the hero rode with it";
    EXPECT_EQ(env->GetTransitionCarrier(), nullptr) << "a boat carries through one transition only";
    EXPECT_GE(hero->GetPosition().x, boat->GetInnerLeftX() - Rowboat::kNudge);
    EXPECT_LE(hero->GetPosition().x, boat->GetInnerRightX() + Rowboat::kNudge);
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace

// The menu archive is unmounted once the boot texts are read; a hero made in a level still
// finds the menu strings his name tag reads, from the table the boot left cached.
TEST_F(gkEnvRoomsTest, AHeroMadeInALevelReadsTheCachedMenuStrings) {
    Enter(GAMESTATE_LEVEL_GYM);
    ASSERT_NE(World(), nullptr);
    ASSERT_FALSE(tbFileReader::IsAvailable("loctext/menus.stb")) << "the menu archive is unmounted";
    tbLogCapture log;
    auto* hero = new Player(World()->GetEnv(), nullptr, tbVector3(kStruckRoomCentreX, kHeroY, 0.0f), 0);
    World()->GetEnv()->AddActor(hero);
    EXPECT_TRUE(hero->GetMenuStrings().IsLoaded());
    EXPECT_FALSE(log.Contains("the name tag shows the plain player number")) << log.Text();
}

}  // namespace gkEnvRoomsTests
