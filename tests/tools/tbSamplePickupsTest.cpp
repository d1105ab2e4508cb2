// The first stage's items, kept money bag, gem holder and wall gem, entered as the game enters
// the stage: each is built from its spawn point when the camera shows its room.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "heroes/GorvinRuzeze.h"
#include "pickups/FloatingGemPickup.h"
#include "pickups/ItemPickup.h"
#include "pickups/MoneyBagPickup.h"
#include "pickups/WallGem.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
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

TEST_F(tbSamplePickupsTest, RoomOnesFloorWalksUnderTheLedgeAndItsWallGemSitsInTheLedge) {
    auto* hero = dynamic_cast<GorvinRuzeze*>(EnterWithFirstHero(GAMESTATE_PLAINS));
    ASSERT_NE(hero, nullptr);
    gkWorld* world = World();
    gkEnv* env = world->GetEnv();
    tbActorWatch watch(hero);
    // Room 1 spans 20 to 60 units; its ledge is 36 to 45.6 with its underside 4.8 above the floor.
    constexpr f32 kFloor = -8.8f, kLedgeLeft = 36.0f, kLedgeRight = 45.6f, kLedgeBottom = -4.0f;
    ShowRoom(40.0f);
    hero->SetPosition(tbVector3(30.0f, kFloor + 2.0f, 0.0f), true);
    hero->RequestPlayerState(Player::kPlayerState_Fall);
    for (int32 i = 0; i < 60; ++i) world->Update(1.0f / 60);
    ASSERT_FALSE(watch.IsDeleted());
    ASSERT_TRUE(hero->IsOnGround());

    tbActor* found[4] = {};
    ASSERT_EQ(env->FindActorsByType(4, found, WallGem::kTypeKey), 1u);
    const tbVector3 gem = found[0]->GetPosition();
    EXPECT_GE(gem.x, kLedgeLeft);
    EXPECT_LE(gem.x, kLedgeRight);
    EXPECT_GE(gem.y, kLedgeBottom) << "set in the ledge, not under it";
    ASSERT_EQ(env->FindActorsByType(4, found, FloatingGemPickup::kTypeKey), 1u);
    EXPECT_GT(found[0]->GetPosition().y, kLedgeBottom) << "the holder floats clear of the floor's way";

    // Walking right along the floor passes under the whole ledge.
    hero->SetScriptedInput(Player::kScripted_RightHeld, true);
    for (int32 i = 0; i < 240 && hero->GetPosition().x < kLedgeRight + 2.0f; ++i) world->Update(1.0f / 60);
    hero->SetScriptedInput(Player::kScripted_RightHeld, false);
    EXPECT_GT(hero->GetPosition().x, kLedgeRight + 2.0f) << "blocked at x " << hero->GetPosition().x;
    EXPECT_LT(hero->GetPosition().y, kLedgeBottom) << "on the floor, not over the ledge";
}

}  // namespace

}  // namespace tbSamplePickupsTests
