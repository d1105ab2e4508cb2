// The level gym's hazard room, entered as the game enters the gym with the camera moved into
// it: its electric tiles, burners, cauldrons and lava row are built from their spawn points, one tile sets off the
// whole floor, the two timed burners burn in turn and the plain cauldrons pour together on the screen clock, and the lava row hardens as one;
// the crushing wall comes down from the ceiling with its tiles and its box.
#include <gtest/gtest.h>

#include "core/tbHash.h"
#include "framework/EntityFactory.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "objects/BubbleSpawner.h"
#include "objects/Burner.h"
#include "objects/CrushingLayer.h"
#include "objects/DropCauldron.h"
#include "objects/ElectricTile.h"
#include "objects/LavaGooPool.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "SampleGameTest.h"
#include "scene/tbSpawnPoint.h"
#include "tbSampleHazards.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

namespace tbSampleHazardRoomTests {

namespace {

/// The room's centre: the gym's screens are 40 units wide from -20, the hazards on the twelfth.
constexpr f32 kRoomCentre = -20.0f + 11.0f * 40.0f + 20.0f;

class tbSampleHazardRoomTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // No hero walks the gym: the test holds the camera in the room.
        EntityFactory::RegisterHero("GorvinRuzeze", nullptr);
    }
    static void Run(gkWorld* world, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            ShowRoom(kRoomCentre);
            world->Update(1.0f / 60);
        }
    }
};

TEST_F(tbSampleHazardRoomTest, TheTilesFireTogetherTheBurnersTakeTurnsAndTheCauldronsPour) {
    Enter(GAMESTATE_LEVEL_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    ShowRoom(kRoomCentre);
    Run(world, 6);

    ASSERT_EQ(env->CountActorsByType(ElectricTile::kTypeKey), 6u);
    EXPECT_EQ(env->CountActorsByType(Burner::kTypeKey), 3u);
    auto* tile = static_cast<ElectricTile*>(Named(env, ElectricTile::kTypeKey, "electric_2"));
    ASSERT_NE(tile, nullptr);
    tile->Activate();
    Run(world, 2);
    tbActor* tiles[8];
    const uint32 count = env->FindActorsByType(8, tiles, ElectricTile::kTypeKey);
    for (uint32 i = 0; i < count; ++i)
        EXPECT_EQ(static_cast<ElectricTile*>(tiles[i])->GetState(), ElectricTile::kState_Charging);

    auto* a = static_cast<Burner*>(Named(env, Burner::kTypeKey, "burner_a"));
    auto* b = static_cast<Burner*>(Named(env, Burner::kTypeKey, "burner_b"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto* potA = static_cast<DropCauldron*>(Named(env, DropCauldron::kTypeKey, "cauldron_a"));
    auto* potB = static_cast<DropCauldron*>(Named(env, DropCauldron::kTypeKey, "cauldron_b"));
    auto* magma = static_cast<DropCauldron*>(Named(env, DropCauldron::kTypeKey, "cauldron_magma"));
    ASSERT_NE(potA, nullptr);
    ASSERT_NE(potB, nullptr);
    ASSERT_NE(magma, nullptr);
    EXPECT_TRUE(magma->IsMagma());
    int32 aBurning = 0, both = 0, poured = 0, potsApart = 0;
    for (int32 i = 0; i < 240; ++i) {
        Run(world, 1);
        const bool fa = a->GetState() == Burner::kState_Flame, fb = b->GetState() == Burner::kState_Flame;
        aBurning += fa ? 1 : 0;
        both += (fa && fb) ? 1 : 0;
        poured += potA->IsPouring() ? 1 : 0;
        potsApart += potA->IsPouring() != potB->IsPouring() ? 1 : 0;
    }
    EXPECT_GT(aBurning, 40);
    EXPECT_EQ(both, 0);
    EXPECT_GT(poured, 20);
    EXPECT_EQ(potsApart, 0);
    EXPECT_GT(potA->GetDropCount(), 5);

    ASSERT_EQ(env->CountActorsByType(LavaGooPool::kTypeKey), 11u);
    auto* goo = static_cast<LavaGooPool*>(Named(env, LavaGooPool::kTypeKey, "goo_step"));
    ASSERT_NE(goo, nullptr);
    EXPECT_TRUE(goo->IsPermanentGoo());
    auto* lava = static_cast<LavaGooPool*>(Named(env, LavaGooPool::kTypeKey, "lava_4"));
    ASSERT_NE(lava, nullptr);
    lava->SetGoo(true, 0.0f);
    tbActor* pools[16];
    const uint32 poolCount = env->FindActorsByType(16, pools, LavaGooPool::kTypeKey);
    for (uint32 i = 0; i < poolCount; ++i) EXPECT_TRUE(static_cast<LavaGooPool*>(pools[i])->IsGoo()) << i;
    EXPECT_EQ(env->CountActorsByType(BubbleSpawner::kTypeKey), 1u);
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

TEST_F(tbSampleHazardRoomTest, TheCrushingWallComesDownWithItsTilesAndBox) {
    Enter(GAMESTATE_LEVEL_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    ShowRoom(kRoomCentre);
    Run(world, 2);
    ASSERT_EQ(env->CountActorsByType(CrushingLayer::kTypeKey), 1u);
    auto* wall = static_cast<CrushingLayer*>(env->FindActorByType(CrushingLayer::kTypeKey));
    ASSERT_TRUE(wall->HasTakenBoxes());
    tbLayerManager* layers = env->GetLayerManager(0);
    const int32 tiles = layers->GetLayerIndex(tbSampleHazards::kCrushLayer);
    ASSERT_GE(tiles, 0);
    const tbLevel* level = env->GetLevel();
    const int32 boxes = level->FindLayerIndex(tbSampleHazards::kCrushCollision);
    ASSERT_EQ(level->GetLayerBodyCount(boxes), 1u);
    tbPhysicsComponentBox2D* box = level->GetLayerBodies(boxes)[0];
    const f32 tilesFrom = layers->GetLayerOffset(tiles).y, boxFrom = box->GetPosition().y;

    int32 movingFrames = 0;
    for (int32 i = 0; i < 90; ++i) {
        Run(world, 1);
        if (wall->IsMoving()) movingFrames += (box->GetCategoryBits() & CrushingLayer::kMovingCategory) ? 1 : 0;
    }
    const f32 tilesDown = tilesFrom - layers->GetLayerOffset(tiles).y, boxDown = boxFrom - box->GetPosition().y;
    EXPECT_GT(tilesDown, 1.0f);
    EXPECT_NEAR(boxDown, tilesDown, 0.2f);
    EXPECT_GT(movingFrames, 30) << "a moving box is a crushing mover";
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace

}  // namespace tbSampleHazardRoomTests
