// The level gym's lantern room, entered as the game enters the gym with the camera moved into
// it: the lanterns, the floor mirror, the darkness well with its three orbs and the cork potion
// are built from their spawn points, the mirror finds its layer, the cork lays its pipe along
// the level's spline, the pipeless cork goes off once its crystal core has fired, and the
// swinging lantern swings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "anim/tbAnimComponent.h"
#include "core/tbHash.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "objects/AnimSequenceTrigger.h"
#include "objects/CorkPotion.h"
#include "objects/DarknessWell.h"
#include "objects/FloorMirror.h"
#include "objects/InfiniteSlashObject.h"
#include "SampleGameTest.h"
#include "scene/tbSpawnPoint.h"

namespace tbSampleLanternRoomTests {

namespace {

using tbSampleLanternRoomTest = SampleGameTest;

TEST_F(tbSampleLanternRoomTest, TheGymRoomOfLanternsMirrorWellAndCorkRuns) {
    Enter(GAMESTATE_LEVEL_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    ShowRoom(200.0f);
    for (int32 i = 0; i < 6; ++i) world->Update(1.0f / 60);

    EXPECT_EQ(env->CountActorsByType(InfiniteSlashObject::kTypeKey), 3u);
    EXPECT_EQ(env->CountActorsByType(FloorMirror::kTypeKey), 1u);
    ASSERT_EQ(env->CountActorsByType(CorkPotion::kTypeKey), 2u) << "the piped cork and the cored one";
    ASSERT_EQ(env->CountActorsByType(DarknessWell::kTypeKey), 1u);

    tbActor* well = nullptr;
    env->FindActorsByType(1, &well, DarknessWell::kTypeKey);
    for (int32 i = 0; i < DarknessWell::kOrbCount; ++i)
        EXPECT_NE(static_cast<DarknessWell*>(well)->GetOrb(i), nullptr) << i;

    tbActor* found = nullptr;
    env->FindActorsByType(1, &found, FloorMirror::kTypeKey);
    EXPECT_TRUE(static_cast<FloorMirror*>(found)->HasBackDepth()) << "the gym has a \"Mirror\" layer";
    tbActor* corks[2] = {};
    ASSERT_EQ(env->FindActorsByType(2, corks, CorkPotion::kTypeKey), 2u);
    auto* cork = static_cast<CorkPotion*>(corks[0]);
    auto* cored = static_cast<CorkPotion*>(corks[1]);
    if (cork->GetPieceCount() == 0) std::swap(cork, cored);
    EXPECT_TRUE(cork->IsValid());
    ASSERT_EQ(cork->GetPieceCount(), 3) << "one piece per segment of the gym's pipe";
    EXPECT_TRUE(cork->GetPipeAnim(0)->IsPlaying("pipeCap"));
    EXPECT_TRUE(cork->GetPipeAnim(1)->IsPlaying("pipeElbowTop")) << "the pipe turns up once";
    EXPECT_FALSE(m_log.Contains("names no spline")) << m_log.Text();

    // The cored cork waits for its crystal; once a hero has been to it, the cork goes off.
    ASSERT_TRUE(cored->IsValid());
    EXPECT_EQ(cored->GetPieceCount(), 0);
    EXPECT_EQ(cored->GetState(), CorkPotion::kState_Idle);
    auto* core = dynamic_cast<AnimSequenceTrigger*>(cored->GetCore());
    ASSERT_NE(core, nullptr) << "the crystal is found by its name";
    EXPECT_FALSE(core->HasFired());
    core->Trigger();
    for (int32 i = 0; i < 3; ++i) world->Update(1.0f / 60);
    EXPECT_EQ(cored->GetState(), CorkPotion::kState_BuildUp);
    EXPECT_FALSE(m_log.Contains("no level object is named")) << m_log.Text();

    tbActor* lanterns[3] = {};
    ASSERT_EQ(env->FindActorsByType(3, lanterns, InfiniteSlashObject::kTypeKey), 3u);
    tbActor* swing = nullptr;
    for (tbActor* lantern : lanterns) {
        const tbSpawnPoint* point = lantern->GetSpawnPoint();
        if (point && point->GetNameHash() == tbHash::HashString("lantern_swing")) swing = lantern;
    }
    ASSERT_NE(swing, nullptr);
    f32 lowX = 1e9f, highX = -1e9f;
    for (int32 i = 0; i < 3 * 60; ++i) {
        world->Update(1.0f / 60);
        lowX = std::min(lowX, swing->GetPosition().x);
        highX = std::max(highX, swing->GetPosition().x);
    }
    EXPECT_GT(highX - lowX, 0.5f) << "the chained lantern swings";
}

}  // namespace

}  // namespace tbSampleLanternRoomTests
