// The enemy gym's knight room, entered as the game enters the gym with the camera moved into
// it: every knight type, every level mace and every mace knight is built from its spawn point
// with its keys; with a scripted hero in the room the knights pace, thrust and leap, the maces
// swing, and the herder that loses its bird platform hops on.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "SampleGameTest.h"
#include "TestHero.h"
#include "enemies/ChainMace.h"
#include "enemies/RuzezeEnemy.h"
#include "enemies/RuzezeMaceEnemy.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "tbActorWatch.h"
#include "tbSampleEnemyGym.h"

namespace tbSampleKnightsTests {

namespace {

using tbSampleKnightsTest = SampleGameTest;

constexpr f32 kRoomCentre = 140.0f;

TEST_F(tbSampleKnightsTest, TheKnightRoomRunsWithEveryTypeAndVariant) {
    Enter(GAMESTATE_ENEMY_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    ShowRoom(kRoomCentre);
    for (int32 i = 0; i < 3; ++i) world->Update(1.0f / 60);
    EXPECT_FALSE(m_log.Contains("is not registered")) << m_log.Text();

    std::set<int32> types;
    for (RuzezeEnemy* knight : All<RuzezeEnemy>(env, RuzezeEnemy::kTypeKey)) types.insert(knight->GetBehavior());
    EXPECT_EQ(types.size(), 5u) << "normal, dasher, leaper, tosser and master";
    std::set<int32> maceTypes;
    int32 herders = 0;
    for (RuzezeMaceEnemy* knight : All<RuzezeMaceEnemy>(env, RuzezeMaceEnemy::kTypeKey)) {
        maceTypes.insert(knight->GetBehavior());
    }
    for (RuzezeMaceEnemy* herder : All<RuzezeMaceEnemy>(env, RuzezeMaceEnemy::kHerderTypeKey)) {
        herders += herder->IsHerder() && herder->GetMace() && herder->GetMace()->GetPlatform() ? 1 : 0;
    }
    EXPECT_EQ(maceTypes.size(), 6u);
    EXPECT_EQ(herders, 1) << "the herder carries its platform";
    std::set<uint32> links;
    int32 platforms = 0;
    const std::vector<ChainMace*> maces = All<ChainMace>(env, ChainMace::kTypeKey);
    for (ChainMace* mace : maces) {
        links.insert(mace->GetLinkCount());
        platforms += mace->GetPlatform() ? 1 : 0;
    }
    EXPECT_EQ(maces.size(), 6u);
    EXPECT_TRUE(links.count(4) && links.count(10)) << "the shortest and the longest chain";
    EXPECT_EQ(platforms, 1) << "the hawfel mace hangs its platform";

    // A scripted hero in the first player's place stands among them.
    TestHero::WriteBundles();
    auto* hero = new TestHero(env, nullptr, tbVector3(kRoomCentre, tbSampleEnemyGym::kFloorTop + 0.1f, 0.0f), 0);
    env->AddActor(hero);
    tbActorWatch heroWatch(hero);
    std::vector<tbActorWatch> knights;
    for (RuzezeEnemy* knight : All<RuzezeEnemy>(env, RuzezeEnemy::kTypeKey)) knights.emplace_back(knight);
    std::set<int32> seen;
    for (int32 i = 0; i < 6 * 60; ++i) {
        ShowRoom(kRoomCentre);
        world->Update(1.0f / 60);
        for (tbActorWatch& w : knights) {
            if (!w.IsDeleted() && !w.IsLeaving()) seen.insert(static_cast<RuzezeEnemy*>(w.Get())->GetState());
        }
    }
    EXPECT_TRUE(seen.count(RuzezeEnemy::kRuzezeState_Advance)) << "they walk up and pace";
    EXPECT_TRUE(seen.count(RuzezeEnemy::kRuzezeState_Thrust) || seen.count(RuzezeEnemy::kRuzezeState_DashThrust))
        << "and thrust ";
    EXPECT_FALSE(m_log.Contains("ChainMace: no bird platform")) << m_log.Text();
    EXPECT_TRUE(m_log.Contains("no moving platform named \"noSuchPlatform\"")) << "the broken level is reported";
}

}  // namespace

}  // namespace tbSampleKnightsTests
