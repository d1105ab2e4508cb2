// The first stage's items, kept money bag, gem holder and wall gem, entered as the game enters
// the stage: each is built from its spawn point when the camera shows its room.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "pickups/FloatingGemPickup.h"
#include "pickups/ItemPickup.h"
#include "pickups/MoneyBagPickup.h"
#include "pickups/WallGem.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbSpawnManager.h"

namespace tbSamplePickupsTests {

namespace {

using tbSamplePickupsTest = SampleGameTest;

TEST_F(tbSamplePickupsTest, TheFirstStageHoldsItemsABagAHolderAndAWallGem) {
    Enter(GAMESTATE_PLAINS);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    tbSpawnPoint* bags[4] = {};
    ASSERT_EQ(env->GetSpawnManager()->FindSpawnPointsOfType(bags, 4, MoneyBagPickup::kTypeKey), 1);
    ShowRoom(bags[0]->GetPosition().x);
    for (int32 i = 0; i < 12; ++i) world->Update(1.0f / 60);

    tbActor* found[4] = {};
    ASSERT_EQ(env->FindActorsByType(4, found, MoneyBagPickup::kTypeKey), 1u);
    auto* bag = static_cast<MoneyBagPickup*>(found[0]);
    EXPECT_EQ(bag->GetAmount(), 350u);
    EXPECT_EQ(bag->GetKind(), 0) << "player 0's bag";
    EXPECT_EQ(bag->GetState(), Pickup::kState_Resting);
    EXPECT_EQ(env->CountActorsByType(FloatingGemPickup::kTypeKey), 1u);
    ASSERT_EQ(env->FindActorsByType(4, found, WallGem::kTypeKey), 1u);
    EXPECT_EQ(static_cast<WallGem*>(found[0])->GetGemType(), 2);
    EXPECT_EQ(env->CountActorsByType(ItemPickup::kTypeKey_SongScroll), 1u);
    EXPECT_EQ(env->CountActorsByType(ItemPickup::kTypeKey_Skull), 1u);
    EXPECT_GE(env->CountActorsByType(Pickup::kTypeKey), 3u) << "the pots and the coins";
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace

}  // namespace tbSamplePickupsTests
