// The enemy gym's water dwellers' room, entered as the game enters the gym with the camera moved
// into it: the big fish and catfish in the pool, the lava fish in the strip, the jellyfish and
// the barnacles are built from their points with their keys; the pool is water to them, and a
// few seconds of play set the barnacles spitting and the electric jellyfish pulsing in step.
#include <gtest/gtest.h>

#include <algorithm>

#include "SampleGameTest.h"
#include "enemies/Barnacle.h"
#include "enemies/BarnacleProjectile.h"
#include "enemies/BigFish.h"
#include "enemies/CatfishEnemy.h"
#include "enemies/JellyfishEnemy.h"
#include "enemies/LavaFish.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "player/WaterListener.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"

namespace tbSampleWaterDwellersTests {

namespace {

using tbSampleWaterDwellersTest = SampleGameTest;

/// Room 6's centre: its left edge is 240 units right of the gym's, which starts at -40.
constexpr f32 kRoomCentre = 220.0f;

TEST_F(tbSampleWaterDwellersTest, TheWaterRoomRunsItsClasses) {
    Enter(GAMESTATE_ENEMY_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    ShowRoom(kRoomCentre);
    for (int32 i = 0; i < 2; ++i) world->Update(1.0f / 60);
    EXPECT_FALSE(m_log.Contains("is not registered")) << m_log.Text();
    EXPECT_EQ(env->CountActorsByType(BigFish::kTypeKey), 1u);
    EXPECT_EQ(env->CountActorsByType(CatfishEnemy::kTypeKey), 3u);
    EXPECT_EQ(env->CountActorsByType(LavaFish::kTypeKey), 2u);
    EXPECT_EQ(env->CountActorsByType(JellyfishEnemy::kTypeKey), 5u);
    EXPECT_EQ(env->CountActorsByType(Barnacle::kTypeKey), 8u);

    auto* fish = static_cast<BigFish*>(Named(env, BigFish::kTypeKey, "bigFish"));
    ASSERT_NE(fish, nullptr);
    EXPECT_FALSE(fish->IsPassThrough());
    ASSERT_NE(fish->GetWaterListener(), nullptr);
    EXPECT_TRUE(fish->GetWaterListener()->IsInWater()) << "the pool's layer is water";
    auto* inWater = static_cast<Barnacle*>(Named(env, Barnacle::kTypeKey, "barnacleWater"));
    auto* hanging = static_cast<Barnacle*>(Named(env, Barnacle::kTypeKey, "barnacleHanging"));
    ASSERT_NE(inWater, nullptr);
    ASSERT_NE(hanging, nullptr);
    EXPECT_TRUE(inWater->IsInWater());
    EXPECT_TRUE(hanging->IsUpsideDown());
    EXPECT_FALSE(hanging->IsInWater());
    auto* swimming = static_cast<CatfishEnemy*>(Named(env, CatfishEnemy::kTypeKey, "catfishSwimming"));
    ASSERT_NE(swimming, nullptr);
    EXPECT_EQ(swimming->GetState(), CatfishEnemy::kCatfishState_Swim);
    tbActorWatch swimmer(swimming);

    tbActorWatch first(Named(env, JellyfishEnemy::kTypeKey, "jellyElectric"));
    tbActorWatch second(Named(env, JellyfishEnemy::kTypeKey, "jellyElectricToo"));
    ASSERT_NE(first.Get(), nullptr);
    ASSERT_NE(second.Get(), nullptr);
    int32 shots = 0, apart = 0;
    for (int32 i = 0; i < 60 * 4; ++i) {
        ShowRoom(kRoomCentre);
        world->Update(1.0f / 60);
        shots = std::max(shots, tbRootChildren::CountLiveOfClass<BarnacleProjectile>(*env));
        if (first.Get() && second.Get()) {
            apart += static_cast<JellyfishEnemy*>(first.Get())->IsZapOn() !=
                     static_cast<JellyfishEnemy*>(second.Get())->IsZapOn();
        }
    }
    EXPECT_GT(shots, 0) << "the barnacles spit";
    EXPECT_EQ(apart, 0) << "jellyfish of the same times pulse together";
    ASSERT_NE(swimmer.Get(), nullptr);
    EXPECT_EQ(static_cast<CatfishEnemy*>(swimmer.Get())->GetState(), CatfishEnemy::kCatfishState_Swim)
        << "it keeps to its pool";
}

}  // namespace

}  // namespace tbSampleWaterDwellersTests
