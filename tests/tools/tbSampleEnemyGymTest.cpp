// The enemy gym's second room, entered as the game enters the gym with the camera moved into
// it and a scripted test hero standing in it: every enemy is built from its spawn point with its
// keys, and a few seconds of play with a hero in the room set the leaping beetle off and let
// the fire wolves spit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SampleGameTest.h"
#include "TestHero.h"
#include "enemies/AmphibianEnemy.h"
#include "enemies/BarrelBotEnemy.h"
#include "enemies/BeetleHopper.h"
#include "enemies/DireWolf.h"
#include "enemies/DireWolfProj.h"
#include "enemies/EnemyEntity.h"
#include "enemies/HermitCrabEnemy.h"
#include "enemies/HorseHopper.h"
#include "enemies/Jouster.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "world/tbGameCamera.h"
#include "tbSampleEnemyGym.h"

namespace tbSampleEnemyGymTests {

namespace {

using tbSampleEnemyGymTest = SampleGameTest;

TEST_F(tbSampleEnemyGymTest, TheEightEnemiesRunFromTheirSpawnPoints) {
    Enter(GAMESTATE_ENEMY_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    ShowRoom(20.0f);
    for (int32 i = 0; i < 3; ++i) world->Update(1.0f / 60);

    const struct {
        int32 type;
        uint32 count;
    } placed[] = {{BeetleHopper::kTypeKey, 2},   {AmphibianEnemy::kTypeKey, 2}, {HorseHopper::kTypeKey, 2},
                  {BarrelBotEnemy::kTypeKey, 2}, {Jouster::kTypeKey, 1},        {HermitCrabEnemy::kTypeKey, 2},
                  {DireWolf::kTypeKey, 3}};
    for (const auto& p : placed) EXPECT_EQ(env->CountActorsByType(p.type), p.count) << p.type;
    EXPECT_FALSE(m_log.Contains("has no body")) << m_log.Text();
    EXPECT_FALSE(m_log.Contains("is not registered")) << m_log.Text();

    int32 fireWolves = 0, rangedFireWolves = 0;
    for (DireWolf* wolf : All<DireWolf>(env, DireWolf::kTypeKey)) {
        fireWolves += wolf->IsFire() ? 1 : 0;
        rangedFireWolves += (wolf->IsFire() && wolf->GetRangeX() != 0.0f) ? 1 : 0;
    }
    EXPECT_EQ(fireWolves, 2);
    EXPECT_EQ(rangedFireWolves, 1) << "one fire wolf with a range, one spitting as it runs";
    int32 steel = 0;
    for (HermitCrabEnemy* crab : All<HermitCrabEnemy>(env, HermitCrabEnemy::kTypeKey)) steel += crab->IsSteel() ? 1 : 0;
    EXPECT_EQ(steel, 1);
    int32 ice = 0;
    for (HorseHopper* hopper : All<HorseHopper>(env, HorseHopper::kTypeKey)) ice += hopper->IsIce() ? 1 : 0;
    EXPECT_EQ(ice, 1);
    int32 patrolling = 0;
    for (BarrelBotEnemy* barrel : All<BarrelBotEnemy>(env, BarrelBotEnemy::kTypeKey))
        patrolling += barrel->GetPatrolRange() > 0.0f;
    EXPECT_EQ(patrolling, 1) << "one patrols, the other sleeps until a hero comes near";
    // The leaping beetle waits only until a hero is near: a scripted one stands beside it.
    std::vector<tbActorWatch> leapers;
    for (BeetleHopper* beetle : All<BeetleHopper>(env, BeetleHopper::kTypeKey)) {
        if (beetle->GetLeapTarget() != tbVector3()) leapers.emplace_back(beetle);
    }
    ASSERT_EQ(leapers.size(), 1u);
    TestHero::WriteBundles();
    const f32 heroX = leapers[0].Get()->GetPosition().x + 1.5f;
    auto* hero = new TestHero(env, nullptr, tbVector3(heroX, tbSampleEnemyGym::kFloorTop + 0.1f, 0.0f), 0);
    env->AddActor(hero);
    tbActorWatch heroWatch(hero);
    // Enemies out of view are not updated: the camera comes to the near end of the room.
    ShowRoom(heroX + 8.0f);
    bool fireball = false;
    for (int32 i = 0; i < 5 * 60; ++i) {
        world->Update(1.0f / 60);
        fireball = fireball || env->CountActorsByType(DireWolfProj::kTypeKey) > 0;
    }
    bool leapt = true;
    for (tbActorWatch& watch : leapers) {
        if (!watch.IsDeleted())
            leapt = leapt && static_cast<BeetleHopper*>(watch.Get())->GetState() != BeetleHopper::kState_LeapWait;
    }
    EXPECT_TRUE(fireball) << "a fire wolf spat";
    EXPECT_TRUE(leapt) << "the beetle leapt at the hero";
}

TEST_F(tbSampleEnemyGymTest, TheHeroStartsInViewClearOfTheEnemies) {
    tbActor* hero = EnterWithFirstHero(GAMESTATE_ENEMY_GYM);
    ASSERT_NE(hero, nullptr);
    gkWorld* world = World();
    gkEnv* env = world->GetEnv();
    // As the level opens, before the hero has jumped in and the hoppers have gone for him.
    const int32 kinds[] = {BeetleHopper::kTypeKey,   AmphibianEnemy::kTypeKey, HorseHopper::kTypeKey,
                           BarrelBotEnemy::kTypeKey, Jouster::kTypeKey,        HermitCrabEnemy::kTypeKey,
                           DireWolf::kTypeKey};
    for (const int32 kind : kinds) {
        EXPECT_GT(env->CountActorsByType(kind), 0u) << kind;
        for (tbActor* enemy : FindAll(env, kind)) {
            // Only the sleeping amphibian may lie this near on the floor; the steel crab clings
            // to the low ceiling above.
            const bool onFloor = std::fabs(enemy->GetPosition().y - tbSampleEnemyGym::kFloorTop) < 3.2f;
            if (kind != AmphibianEnemy::kTypeKey && onFloor) {
                EXPECT_GT(std::fabs(enemy->GetPosition().x - tbSampleEnemyGym::kStartX), 5.0f) << "type " << kind;
            }
        }
    }

    // He waits outside the view and jumps in to his point.
    Player* player = static_cast<Player*>(hero);
    for (int32 i = 0; i < 600 && player->GetPlayerState() != Player::kPlayerState_Idle; ++i) world->Update(1.0f / 60);
    ASSERT_EQ(player->GetPlayerState(), Player::kPlayerState_Idle);
    const tbVector3 at = hero->GetPosition();
    const tbGameCamera* camera = env->GetGameCamera();
    EXPECT_TRUE(camera->IsPointOnScreen(at.x, at.y, at.z, -1.0f, true)) << "the hero is in view at x " << at.x;
    EXPECT_GT(at.x, tbSampleEnemyGym::kRoom1Left + 1.0f) << "in room 1, clear of its edge";
}

TEST_F(tbSampleEnemyGymTest, TheHeroWalkingIntoTheBlockStopsAtItWhereItIsDrawn) {
    auto* hero = static_cast<Player*>(EnterWithFirstHero(GAMESTATE_ENEMY_GYM));
    ASSERT_NE(hero, nullptr);
    gkWorld* world = World();
    gkEnv* env = world->GetEnv();
    for (int32 i = 0; i < 600 && hero->GetPlayerState() != Player::kPlayerState_Idle; ++i) world->Update(1.0f / 60);
    ASSERT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
    // The enemies go, so that nothing but the block stands in his way (the far rooms' stomper
    // quakes every hero on the ground).
    for (EnemyEntity* enemy : tbRootChildren::OfClass<EnemyEntity>(*env)) enemy->Destroy();
    hero->SetScriptedInput(Player::kScripted_RightHeld, true);
    f32 last = hero->GetPosition().x;
    int32 still = 0;
    for (int32 i = 0; i < 300 && still < 10; ++i) {
        world->Update(1.0f / 60);
        still = hero->GetPosition().x == last ? still + 1 : 0;
        last = hero->GetPosition().x;
    }
    hero->SetScriptedInput(Player::kScripted_RightHeld, false);
    ASSERT_EQ(still, 10) << "he comes to a stop at x " << last;
    ASSERT_EQ(hero->GetPlayerState(), Player::kPlayerState_Run) << "pressing on, not knocked back";
    const f32 halfWidth = 0.8f;
    EXPECT_NEAR(last + halfWidth, tbSampleEnemyGym::kBlockLeft, 0.05f) << "against the block's side";

    // What stops him is drawn there: the block's tiles just ahead of him, the open air above.
    RenderFrame();
    const f32 y = hero->GetPosition().y;
    const uint32 ground = tbSampleEnemyGym::kGroundColor & 0xFFFFFFu;
    EXPECT_EQ(DrawnColour(tbVector3(tbSampleEnemyGym::kBlockLeft + 0.4f, y, 0.0f)), ground) << "the block's side";
    EXPECT_EQ(DrawnColour(tbVector3(tbSampleEnemyGym::kBlockLeft + 0.4f, tbSampleEnemyGym::kBlockTop + 0.8f, 0.0f)),
              gkEnv::kClearColor & 0xFFFFFFu)
        << "above the block";
}

}  // namespace

}  // namespace tbSampleEnemyGymTests
