// The enemy gym's wind blower room, entered as the game enters the gym with the camera moved
// into it: every fatty, hampuf, rat and rat king is built from its spawn point (the airship's
// hampuf leaves while the flag is clear), and with a scripted hero in the room the blowers blow
// with their wind over their blow areas, the rats bob and dive, and the kings shed a rat when
// struck.
#include <gtest/gtest.h>

#include <vector>

#include "SampleGameTest.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "enemies/FlyingRat.h"
#include "enemies/FlyingRatZova.h"
#include "enemies/Hampuf.h"
#include "enemies/HoverFatty.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "math/tbShape.h"
#include "tbActorWatch.h"
#include "tbSampleEnemyGym.h"

namespace tbSampleWindBlowersTests {

namespace {

constexpr f32 kRoomCentre = 340.0f;

class tbSampleWindBlowersTest : public SampleGameTest {};

TEST_F(tbSampleWindBlowersTest, TheRoomRunsWithBlowersRatsAndKings) {
    Enter(GAMESTATE_ENEMY_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    ShowRoom(kRoomCentre);
    for (int32 i = 0; i < 3; ++i) world->Update(1.0f / 60);
    EXPECT_FALSE(m_log.Contains("is not registered")) << m_log.Text();
    const std::vector<HoverFatty*> fatties = All<HoverFatty>(env, HoverFatty::kTypeKey);
    const std::vector<Hampuf*> hampufs = All<Hampuf>(env, Hampuf::kTypeKey);
    const std::vector<FlyingRat*> rats = All<FlyingRat>(env, FlyingRat::kTypeKey);
    const std::vector<FlyingRatZova*> kings = All<FlyingRatZova>(env, FlyingRatZova::kTypeKey);
    EXPECT_EQ(fatties.size(), 8u);
    EXPECT_EQ(hampufs.size(), 4u) << "the airship's hampuf left with the flag clear";
    EXPECT_EQ(rats.size(), 3u);
    ASSERT_EQ(kings.size(), 3u);

    TestHero::WriteBundles();
    auto* hero = new TestHero(env, nullptr, tbVector3(kRoomCentre + 5.0f, tbSampleEnemyGym::kFloorTop + 0.1f, 0.0f), 0);
    env->AddActor(hero);
    std::vector<tbActorWatch> fattyWatch(fatties.begin(), fatties.end());
    std::vector<tbActorWatch> hampufWatch(hampufs.begin(), hampufs.end());
    std::vector<tbActorWatch> ratWatch(rats.begin(), rats.end());
    int32 fattyBlows = 0, hampufBlows = 0, dives = 0;
    for (int32 frame = 0; frame < 480; ++frame) {
        world->Update(1.0f / 60);
        for (tbActorWatch& w : fattyWatch) {
            auto* fatty = static_cast<HoverFatty*>(w.Get());
            if (!fatty || fatty->GetState() != HoverFatty::kState_Blow) continue;
            ++fattyBlows;
            const tbShape area = fatty->Blower().GetBlowArea(fatty->GetPosition());
            EXPECT_TRUE(fatty->Blower().Wind().IsActive());
            EXPECT_NEAR(fatty->Blower().Wind().GetArea().GetMin().x, area.GetMin().x, 0.5f);
        }
        for (tbActorWatch& w : hampufWatch) {
            auto* meanie = static_cast<Hampuf*>(w.Get());
            if (meanie && meanie->GetState() == Hampuf::kMeanieState_Blow) ++hampufBlows;
        }
        for (tbActorWatch& w : ratWatch) {
            auto* rat = static_cast<FlyingRat*>(w.Get());
            if (rat && rat->GetState() == FlyingRat::kRatState_Dive) ++dives;
        }
    }
    EXPECT_GT(fattyBlows, 0);
    EXPECT_GT(hampufBlows, 0);
    EXPECT_GT(dives, 0);

    // Struck kings shed one rat each.
    for (FlyingRatZova* king : kings) {
        tbActorWatch watch(king);
        if (!watch.Get()) continue;
        const int32 before = king->Rats();
        AttackData blow;
        blow.SetType(1);
        blow.SetDamage(1.0f);
        blow.SetKnockbackDir(tbVector3(1.0f, 0.5f, 0.0f));
        blow.SetOrigin(king->GetPosition());
        blow.SetPlayerIndex(-1);
        blow.SetId(9000 + before);
        king->GetCombat().ReceiveHit(blow, 0);
        world->Update(1.0f / 60);
        if (before > 1) {
            EXPECT_EQ(king->Rats(), before - 1);
        }
    }
}

}  // namespace

}  // namespace tbSampleWindBlowersTests
