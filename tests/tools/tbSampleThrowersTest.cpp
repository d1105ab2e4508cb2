// The enemy gym's throwers' room, entered as the game enters the gym with the camera moved into
// it: the tossers with their anchors and the credits one, the crows with their bottles, the
// placed bottle, the water belt and the plain and dark lizard men are built from their spawn
// points with their keys, and a few seconds of play without a hero set the tossers lobbing,
// the crows dropping their bottles (one shatters on the belt) and the lizard men hovering.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SampleGameTest.h"
#include "effects/WaterCascadeExplosion.h"
#include "enemies/ArcTosser.h"
#include "enemies/ArcTosserBomb.h"
#include "enemies/CrowBomber.h"
#include "enemies/CrowBomberPotion.h"
#include "enemies/LizardManEnemy.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "objects/ConveyorBelt.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"

namespace tbSampleThrowersTests {

namespace {

using tbSampleThrowersTest = SampleGameTest;

/// Room 10's centre: its left edge is 360 units right of the gym's, which starts at -40.
constexpr f32 kRoomCentre = 380.0f;

TEST_F(tbSampleThrowersTest, TheThrowersRoomRunsItsClasses) {
    Enter(GAMESTATE_ENEMY_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    ShowRoom(kRoomCentre);
    for (int32 i = 0; i < 2; ++i) world->Update(1.0f / 60);
    EXPECT_FALSE(m_log.Contains("is not registered")) << m_log.Text();

    int32 left = 0, right = 0, credits = 0;
    for (ArcTosser* tosser : All<ArcTosser>(env, ArcTosser::kTypeKey)) {
        left += tosser->GetHome().x < tosser->GetPosition().x - 4.0f ? 1 : 0;
        right += tosser->GetHome().x > tosser->GetPosition().x + 4.0f ? 1 : 0;
        credits += tosser->IsCredits() ? 1 : 0;
    }
    EXPECT_EQ(env->CountActorsByType(ArcTosser::kTypeKey), 3u);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(credits, 1);
    EXPECT_EQ(env->CountActorsByType(CrowBomber::kTypeKey), 2u);
    EXPECT_EQ(env->CountActorsByType(ConveyorBelt::kTypeKey), 1u);
    int32 dark = 0;
    for (LizardManEnemy* lizard : All<LizardManEnemy>(env, LizardManEnemy::kTypeKey)) dark += lizard->IsDark() ? 1 : 0;
    EXPECT_EQ(env->CountActorsByType(LizardManEnemy::kTypeKey), 2u);
    EXPECT_EQ(dark, 1);
    tbActorWatch placed(Named(env, CrowBomberPotion::kTypeKey, "potionPlaced"));
    ASSERT_NE(placed.Get(), nullptr);
    const f32 placedY = placed.Get()->GetPosition().y;

    int32 bombs = 0, cascades = 0;
    for (int32 i = 0; i < 60 * 4; ++i) {
        ShowRoom(kRoomCentre);
        world->Update(1.0f / 60);
        bombs = std::max(bombs, tbRootChildren::CountLiveOfClass<ArcTosserBomb>(*env));
        cascades = std::max(cascades, tbRootChildren::CountLiveOfClass<WaterCascadeExplosion>(*env));
    }
    EXPECT_GT(bombs, 0) << "the tossers lob their bombs";
    EXPECT_GT(cascades, 0) << "a dropped bottle shatters on the water belt";
    ASSERT_NE(placed.Get(), nullptr) << "the placed bottle hangs on";
    EXPECT_NEAR(placed.Get()->GetPosition().y, placedY, 1e-3f);
    for (LizardManEnemy* lizard : All<LizardManEnemy>(env, LizardManEnemy::kTypeKey)) {
        EXPECT_EQ(lizard->GetState(), LizardManEnemy::kLizardState_Idle) << "no hero near: they hover";
    }
    EXPECT_FALSE(m_log.Contains("NaN")) << m_log.Text();
}

}  // namespace

}  // namespace tbSampleThrowersTests
