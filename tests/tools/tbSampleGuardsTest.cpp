// The enemy gym's guard room, entered as the game enters the gym with the camera moved into it:
// every guard colour and samurai type is built from its spawn point with its keys, and with a
// scripted hero in the room the guards leap in and fight, the samurais rise into their forms and
// the window samurais burst in and land.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "SampleGameTest.h"
#include "TestHero.h"
#include "enemies/GuardEnemy.h"
#include "enemies/Tospel.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "tbActorWatch.h"
#include "tbSampleEnemyGym.h"

namespace tbSampleGuardsTests {

namespace {

constexpr f32 kRoomCentre = 180.0f;

class tbSampleGuardsTest : public SampleGameTest {
protected:
    static std::vector<GuardEnemy*> Guards(gkEnv* env) {
        std::vector<GuardEnemy*> out;
        for (int32 type = 201; type <= 203; ++type) {
            for (GuardEnemy* guard : All<GuardEnemy>(env, type)) out.push_back(guard);
        }
        return out;
    }
};

TEST_F(tbSampleGuardsTest, TheGuardRoomRunsWithEveryVariantAndType) {
    Enter(GAMESTATE_ENEMY_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    ShowRoom(kRoomCentre);
    for (int32 i = 0; i < 3; ++i) world->Update(1.0f / 60);
    EXPECT_FALSE(m_log.Contains("is not registered")) << m_log.Text();
    EXPECT_FALSE(m_log.Contains("has no body")) << m_log.Text();

    std::set<int32> variants;
    int32 entering = 0;
    for (GuardEnemy* guard : Guards(env)) {
        variants.insert(guard->GetVariant());
        entering += guard->GetState() == GuardEnemy::kGuardState_EnterWait ? 1 : 0;
    }
    EXPECT_EQ(variants, (std::set<int32>{0, 1, 2})) << "guards of three colours";
    EXPECT_GE(entering, 3) << "the entrances wait off screen";
    std::set<int32> types;
    int32 ceiling = 0, wall = 0, windows = 0, staged = 0;
    const std::vector<Tospel*> samurais = All<Tospel>(env, Tospel::kTypeKey);
    for (Tospel* samurai : samurais) {
        types.insert(samurai->GetTypeIndex());
        const int32 state = samurai->GetState();
        const int32 previous = samurai->GetStateComponent().GetPreviousState();
        ceiling += (state == Tospel::kState_CeilingIdle || previous == Tospel::kState_CeilingIdle) ? 1 : 0;
        wall += samurai->GetWallDir() != 0.0f ? 1 : 0;
        windows += samurai->GetWindowBreakIndex() != 0 ? 1 : 0;
        staged += samurai->GetCullMode() == 0 && samurai->GetWindowBreakIndex() == 0 ? 1 : 0;
    }
    EXPECT_EQ(types.size(), 4u) << "bow, sword, claw and the mixed samurai";
    EXPECT_EQ(ceiling, 2);
    EXPECT_EQ(wall, 2);
    EXPECT_EQ(windows, 6);
    EXPECT_EQ(staged, 8) << "every \"credits\" number";

    // A scripted hero in the first player's place stands in the room.
    TestHero::WriteBundles();
    auto* hero = new TestHero(env, nullptr, tbVector3(kRoomCentre, tbSampleEnemyGym::kFloorTop + 0.1f, 0.0f), 0);
    env->AddActor(hero);
    tbActorWatch heroWatch(hero);
    std::vector<tbActorWatch> watched;
    for (GuardEnemy* guard : Guards(env)) watched.emplace_back(guard);
    std::vector<tbActorWatch> samuraiWatch;
    for (Tospel* samurai : samurais) samuraiWatch.emplace_back(samurai);
    std::set<int32> guardStates, forms;
    int32 windowLanded = 0;
    for (int32 i = 0; i < 6 * 60; ++i) {
        ShowRoom(kRoomCentre);
        world->Update(1.0f / 60);
        for (tbActorWatch& w : watched) {
            if (!w.IsDeleted() && !w.IsLeaving()) guardStates.insert(static_cast<GuardEnemy*>(w.Get())->GetState());
        }
        windowLanded = 0;
        for (tbActorWatch& w : samuraiWatch) {
            if (w.IsDeleted() || w.IsLeaving()) continue;
            auto* samurai = static_cast<Tospel*>(w.Get());
            forms.insert(samurai->GetForm());
            const int32 s = samurai->GetState();
            if (samurai->GetWindowBreakIndex() != 0 && s != Tospel::kState_WindowWait &&
                s != Tospel::kState_WindowLeap) {
                ++windowLanded;
            }
        }
    }
    EXPECT_TRUE(guardStates.count(GuardEnemy::kGuardState_EnterLeap)) << "the guards leap in";
    EXPECT_TRUE(guardStates.count(GuardEnemy::kGuardState_Ready));
    EXPECT_GE(forms.size(), 3u) << "the samurais rise into their weapon forms";
    EXPECT_GE(windowLanded, 1) << "the window samurais land and fight";
}

}  // namespace

}  // namespace tbSampleGuardsTests
