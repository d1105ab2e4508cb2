// The enemy gym's shooters' room, entered as the game enters the gym with the camera moved into
// it: the whelps of every element and behaviour, the two gryphons, the wakubs and the mage are
// built from their spawn points with their keys, and a few seconds of play with a scripted hero
// in the room set the whelps swooping and spitting, the dark gryphon breathing, the wakubs
// throwing and the mage conjuring.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "SampleGameTest.h"
#include "TestHero.h"
#include "enemies/DragonWhelp.h"
#include "enemies/DragonWhelpFireball.h"
#include "enemies/GryphonEnemy.h"
#include "enemies/GryphonProjectile.h"
#include "enemies/MawlemMage.h"
#include "enemies/Wakub.h"
#include "enemies/WakubGear.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbSampleEnemyGym.h"

namespace tbSampleShootersTests {

namespace {

using tbSampleShootersTest = SampleGameTest;

constexpr f32 kRoomCentre = 100.0f;

TEST_F(tbSampleShootersTest, TheShootersRoomRunsItsFourClasses) {
    Enter(GAMESTATE_ENEMY_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    ShowRoom(kRoomCentre);
    for (int32 i = 0; i < 3; ++i) world->Update(1.0f / 60);
    EXPECT_FALSE(m_log.Contains("is not registered")) << m_log.Text();

    std::set<int32> elements, behaviors;
    for (DragonWhelp* whelp : All<DragonWhelp>(env, DragonWhelp::kTypeKey)) {
        elements.insert(whelp->GetElement());
        behaviors.insert(whelp->GetBehavior());
    }
    EXPECT_EQ(elements.size(), 4u) << "normal, ice, fire and electric";
    EXPECT_EQ(behaviors.size(), 2u) << "patrols and straight flyers";
    int32 credits = 0;
    for (GryphonEnemy* gryphon : All<GryphonEnemy>(env, GryphonEnemy::kTypeKey))
        credits += gryphon->IsCredits() ? 1 : 0;
    EXPECT_EQ(env->CountActorsByType(GryphonEnemy::kTypeKey), 2u);
    EXPECT_EQ(credits, 1);
    int32 alternate = 0, stationary = 0;
    for (Wakub* wakub : All<Wakub>(env, Wakub::kTypeKey)) {
        alternate += wakub->IsAlternate() ? 1 : 0;
        stationary += wakub->IsStationary() ? 1 : 0;
    }
    EXPECT_EQ(alternate, 1);
    EXPECT_EQ(stationary, 1);
    EXPECT_EQ(env->CountActorsByType(MawlemMage::kTypeKey), 1u);

    TestHero::WriteBundles();
    auto* hero = new TestHero(env, nullptr, tbVector3(kRoomCentre - 6.0f, tbSampleEnemyGym::kFloorTop + 0.1f, 0.0f), 0);
    env->AddActor(hero);
    tbActorWatch heroWatch(hero);
    int32 gryphonBalls = 0, gears = 0, whelpBalls = 0, orbs = 0;
    std::set<int32> whelpStates;
    for (int32 i = 0; i < 60 * 5; ++i) {
        ShowRoom(kRoomCentre);
        world->Update(1.0f / 60);
        gryphonBalls = std::max(gryphonBalls, tbRootChildren::CountLiveOfClass<GryphonProjectile>(*env));
        gears = std::max(gears, tbRootChildren::CountLiveOfClass<WakubGear>(*env));
        whelpBalls = std::max(whelpBalls, tbRootChildren::CountLiveOfClass<DragonWhelpFireball>(*env));
        for (DragonWhelp* whelp : All<DragonWhelp>(env, DragonWhelp::kTypeKey)) whelpStates.insert(whelp->GetState());
        for (MawlemMage* mage : All<MawlemMage>(env, MawlemMage::kTypeKey)) orbs = std::max(orbs, mage->CountOrbs());
    }
    EXPECT_GT(gryphonBalls, 0) << "the dark gryphon breathes";
    EXPECT_GT(gears, 0) << "the wakubs throw";
    EXPECT_GT(whelpBalls, 0) << "the fire whelps spit";
    EXPECT_TRUE(whelpStates.count(DragonWhelp::kState_SwoopDown) || whelpStates.count(DragonWhelp::kState_SwoopForward))
        << "the swooping whelp dives";
    EXPECT_EQ(orbs, MawlemMage::kOrbCount) << "the mage conjures its five orbs";
    EXPECT_FALSE(m_log.Contains("NaN")) << m_log.Text();
}

}  // namespace

}  // namespace tbSampleShootersTests
