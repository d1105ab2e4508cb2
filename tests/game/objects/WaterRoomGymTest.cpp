// The level gym's water room as the sample data builds it: the water rises along its path with
// its float, the boats ride it, and only one boat of the "SPAWNIFNONE" group takes part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SampleGameTest.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "objects/Rowboat.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "framework/gkEnvPlayer.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/WaterLayer.h"
#include "player/WaterListener.h"
#include "scene/tbActor.h"
#include "tbSampleLevelGym.h"

namespace WaterRoomGymTests {

namespace {

constexpr f32 kWaterRoomCentreX = tbSampleLevelGym::kWaterRoomLeft + 20.0f;

class WaterRoomGymTest : public SampleGameTest {};

TEST_F(WaterRoomGymTest, TheWaterRisesAlongItsPathAndTheBoatsRideIt) {
    tbActor* heroActor = EnterWithFirstHero(GAMESTATE_LEVEL_GYM);
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    ASSERT_TRUE(hero && hero->GetBody());
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) StepFrames(1);
    // The hero moves to the shore left of the pool, and the room comes in with him.
    const tbVector3 to(kWaterRoomCentreX - 18.0f, heroActor->GetPosition().y + 0.2f, 0.0f);
    MoveHero(heroActor, to);
    // The room changes as for any hero that arrives in it, and the room's objects come in.
    for (int32 i = 0; i < 240 && (env->IsRoomTransitionRunning() || !env->FindActorByType(WaterLayer::kTypeKey)); ++i)
        StepFrames(1);
    auto* water = static_cast<WaterLayer*>(env->FindActorByType(WaterLayer::kTypeKey));
    ASSERT_NE(water, nullptr) << m_log.Text();
    ASSERT_FALSE(water->IsDestroyPending()) << m_log.Text();
    EXPECT_EQ(env->CountActorsByType(Rowboat::kTypeKey), 2u) << "the apple boat and the group's first";

    // Let the boats settle on the water, then follow them for half a rise.
    for (int32 i = 0; i < 150; ++i) StepFrames(1);
    const f32 lowSurface = water->m_surfaceY;
    f32 highSurface = lowSurface, worst = 0.0f;
    for (int32 i = 0; i < 150; ++i) {
        StepFrames(1);
        highSurface = std::max(highSurface, water->m_surfaceY);
        tbListIterator it(env->GetRegistry(gkEnv::kRegistry_Rowboats));
        while (gkEnvRowboat* entry = it.NextItem<gkEnvRowboat>()) {
            const Rowboat* boat = static_cast<Rowboat*>(entry);
            if (boat->IsDestroyPending() || !boat->GetWaterListener()->IsInWater()) continue;
            worst = std::max(worst, std::fabs(boat->GetCollider(0)->GetPosition().y - water->m_surfaceY));
        }
    }
    EXPECT_GT(highSurface - lowSurface, 0.5f) << "the water rises";
    EXPECT_LT(worst, 0.2f) << "the boats keep to the surface";
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace

}  // namespace WaterRoomGymTests
