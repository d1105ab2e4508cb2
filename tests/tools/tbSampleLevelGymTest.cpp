// The level gym of the sample data, entered as the game enters it: its objects are built from
// their spawn points and do what the gym shows of them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/EntityFactory.h"
#include "framework/ControllerLight.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "game/GameAreas.h"
#include "objects/AnimTile.h"
#include "objects/MovingRoom.h"
#include "objects/TileBlock.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "world/tbLevel.h"
#include "objects/RatRopeBalloon.h"
#include "objects/ScienceBarrel.h"
#include "objects/SpinPad.h"
#include "objects/StatueIronRuzeze.h"
#include "objects/StatueIronRuzezeHelmet.h"
#include "bosses/Platter.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "pickups/Pickup.h"
#include "player/Player.h"
#include "scene/tbActor.h"
#include "scene/tbEntityFactory.h"
#include "ObjectTestHero.h"
#include "SampleGameTest.h"
#include "tbSampleData.h"
#include "tbSampleLevelGym.h"
#include "tbSampleRatRope.h"
#include "tbSampleTravellers.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "world/tbLayerManager.h"

namespace tbSampleLevelGymTests {

namespace {

using tbSampleLevelGymTest = SampleGameTest;

TEST_F(tbSampleLevelGymTest, ItsObjectsStandInTheGym) {
    Enter(GAMESTATE_LEVEL_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    tbLayerManager* layers = world->GetLayerManager(0);
    ASSERT_TRUE(layers->IsSetup());
    auto visible = [&](int32 layer) {
        return layers->IsLayerVisible(layers->GetLayerIndex(tbSampleLevelGym::kLayerNames[layer]));
    };
    const int32 clouds = layers->GetLayerIndex(tbSampleLevelGym::kLayerNames[tbSampleLevelGym::kLayer_Clouds]);
    std::set<f32> cloudHeights;
    for (int32 i = 0; i < 60; ++i) {
        world->Update(1.0f / 60);
        cloudHeights.insert(layers->GetLayerOffset(clouds).y);
    }

    const struct { int32 type, count; } expected[] = {{46, 5}, {47, 1}, {410, 1}, {467, 1}, {257, 3}, {214, 1}};
    for (const auto& e : expected) EXPECT_EQ(int32(env->CountActorsByType(e.type)), e.count) << e.type;
    EXPECT_TRUE(visible(tbSampleLevelGym::kLayer_ToggleOn));
    EXPECT_FALSE(visible(tbSampleLevelGym::kLayer_ToggleOff));
    EXPECT_FALSE(visible(tbSampleLevelGym::kLayer_Line)) << "the line trigger further right hides it";
    EXPECT_FALSE(visible(tbSampleLevelGym::kLayer_Hidden));
    EXPECT_TRUE(visible(tbSampleLevelGym::kLayer_Hills));
    EXPECT_EQ(ControllerLight::GetDefaultColor(), tbSampleLevelGym::kToggleLight);
    EXPECT_GT(cloudHeights.size(), 30u) << "the clouds bob";

    // The torches on the screen's clock show one frame; the gear turns with the screen.
    tbActor* tiles[8];
    const uint32 count = env->FindActorsByType(8, tiles, 46);
    std::set<uint32> torchFrames;
    int32 gears = 0;
    for (uint32 i = 0; i < count; ++i) {
        auto* tile = static_cast<AnimTile*>(tiles[i]);
        ASSERT_NE(tile->GetAnim(), nullptr);
        EXPECT_TRUE(tile->GetAnim()->IsVisible());
        if (tile->UsesEnvTime()) torchFrames.insert(tile->GetAnim()->GetRenderObject().m_frameNumber);
        gears += tile->IsGear() ? 1 : 0;
    }
    EXPECT_EQ(torchFrames.size(), 1u);
    EXPECT_EQ(gears, 1);
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

TEST_F(tbSampleLevelGymTest, ItsRopeRoomHangsTheRatRopesAndTheBalloonFliesToTheAirship) {
    Enter(GAMESTATE_LEVEL_GYM);
    ASSERT_NE(World(), nullptr);
    gkWorld* world = World();
    // A test hanger: the hero who reaches the handle takes the rope and it lifts him.
    RatRopeBalloonHooks::Get().grab = [](gkEnvPlayer*, RatRopeBalloon* rope) {
        if (rope->IsReadyToBoard()) rope->StartLift();
    };
    gkEnv* env = Screen();
    const f32 ropeX = tbSampleLevelGym::kRopeRoomLeft + tbSampleRatRope::kPlainX;
    auto* hero = new Player(env, nullptr, tbVector3(ropeX - 10.0f, -8.0f, 0.0f), 0);
    env->AddActor(hero);
    env->AddPlayer(hero);
    // The camera stands in the rope room as a hero there would hold it.
    const f32 roomX = tbSampleLevelGym::kRopeRoomLeft + 20.0f;
    const auto frames = [world, roomX](int32 n) {
        for (int32 i = 0; i < n; ++i) {
            ShowRoom(roomX);
            world->Update(kFrameStep);
        }
    };
    frames(4);
    tbActor* found[8] = {};
    const uint32 count = env->FindActorsByType(8, found, RatRopeBalloon::kTypeKey);
    RatRopeBalloon *plain = nullptr, *fake = nullptr, *winch = nullptr, *balloon = nullptr;
    for (uint32 i = 0; i < count; ++i) {
        auto* rope = static_cast<RatRopeBalloon*>(found[i]);
        if (rope->IsSpawnName("rope_plain")) plain = rope;
        if (rope->IsSpawnName("rope_fake")) fake = rope;
        if (rope->IsSpawnName("rope_winch")) winch = rope;
        if (rope->IsSpawnName("rope_balloon")) balloon = rope;
    }
    ASSERT_TRUE(plain && fake && winch && balloon) << count << " ropes";
    // No hero walked here to make this the screen's room: the ropes stay as they would for him.
    for (RatRopeBalloon* rope : {plain, fake, balloon}) rope->SetCullMode(tbActor::kCull_Never);
    EXPECT_TRUE(plain->IsReadyToBoard());
    EXPECT_GT(plain->GetPieceCount(), 1u) << "the rope hangs from its rats at the room top";
    EXPECT_FALSE(fake->GetCluster()->IsVisible()) << "a fake rope's rats are hidden";
    EXPECT_EQ(winch->GetState(), RatRopeBalloon::kState_Winch);
    EXPECT_EQ(winch->GetPieceCount(), 5u);
    EXPECT_EQ(balloon->GetState(), RatRopeBalloon::kState_Balloon);

    // The hero walks under the plain rope: it lifts and flies off; the balloon's scene ends in
    // the airship.
    hero->SetPosition(tbVector3(ropeX, -8.0f, 0.0f));
    frames(90);
    EXPECT_EQ(plain->GetState(), RatRopeBalloon::kState_FlyAway);
    RunUntil(GAMESTATE_ZVK_AIRSHIP, 400, kFrameStep);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_AIRSHIP));
    RatRopeBalloonHooks::Get().grab = nullptr;
}

TEST_F(tbSampleLevelGymTest, ItsPrizeRoomBreaksPlattersKnocksHelmetsAndLaunchesTheHero) {
    Enter(GAMESTATE_LEVEL_GYM);
    ASSERT_NE(World(), nullptr);
    gkWorld* world = World();
    gkEnv* env = Screen();
    const f32 roomX = tbSampleLevelGym::kPrizeRoomLeft + 20.0f;
    const auto frames = [world, roomX](int32 n) {
        for (int32 i = 0; i < n; ++i) {
            ShowRoom(roomX);
            world->Update(kFrameStep);
        }
    };
    frames(4);
    const auto named = [env](int32 type, const char* name) -> tbActor* {
        tbActor* found[16] = {};
        const uint32 n = env->FindActorsByType(16, found, type);
        for (uint32 i = 0; i < n; ++i) {
            if (found[i]->IsSpawnName(name)) {
                found[i]->SetCullMode(tbActor::kCull_Never);
                return found[i];
            }
        }
        return nullptr;
    };
    EXPECT_EQ(env->CountActorsByType(Platter::kTypeKey), 10u) << "a platter of every loot";
    EXPECT_EQ(env->CountActorsByType(ScienceBarrel::kTypeKey), 3u);
    EXPECT_EQ(env->CountActorsByType(SpinPad::kTypeKey), 3u);

    // A struck platter drops its food.
    auto* carrot = static_cast<Platter*>(named(Platter::kTypeKey, "platter_CARROT"));
    ASSERT_NE(carrot, nullptr);
    const uint32 items = env->CountActorsByType(Pickup::kTypeKey);
    AttackData blow;
    blow.SetType(3);
    blow.SetDamage(1.0f);
    carrot->GetCombat().ReceiveHit(blow, 0);
    frames(2);
    EXPECT_GT(env->CountActorsByType(Pickup::kTypeKey), items);

    // A helmet flies off the statue and comes to rest.
    auto* statue = static_cast<StatueIronRuzeze*>(named(StatueIronRuzeze::kTypeKey, "statue"));
    ASSERT_NE(statue, nullptr);
    auto* helmet = static_cast<StatueIronRuzezeHelmet*>(statue->GetHelmet());
    ASSERT_NE(helmet, nullptr);
    helmet->SetCullMode(tbActor::kCull_Never);
    AttackData knock;
    knock.SetType(5);
    knock.SetKnockbackDir(tbVector3(1.0f, 1.0f, 0.0f));
    helmet->GetCombat().ReceiveHit(knock, 0);
    frames(2);
    EXPECT_EQ(helmet->GetState(), StatueIronRuzezeHelmet::kState_Flying);
    frames(240);
    EXPECT_EQ(helmet->GetState(), StatueIronRuzezeHelmet::kState_Resting);

    // A barrel opened by three hits takes the hero in and shoots him up to its marker.
    auto* barrel = static_cast<ScienceBarrel*>(named(ScienceBarrel::kTypeKey, "barrel_out"));
    ASSERT_NE(barrel, nullptr);
    for (int32 i = 0; i < 3; ++i) {
        AttackData hit;
        hit.SetType(5);
        hit.SetDamage(1.0f);
        barrel->GetCombat().ApplyHit(barrel->GetHitFlags(hit), hit);
    }
    ASSERT_TRUE(barrel->IsOpen());
    // The hero stands on the ledge in front of it.
    // A hero without his own art has no body to stand with: this one stands where he is put.
    auto* hero = new ObjectTestHero(env, barrel->GetPosition(), 0, 0);
    env->AddActor(hero);
    env->AddPlayer(hero);
    int32 held = -1, flung = -1;
    for (int32 i = 0; i < 240 && flung < 0; ++i) {
        if (held < 0 && hero->GetPlayerState() == Player::kPlayerState_HeldInPlace) held = i;
        if (hero->GetPlayerState() == Player::kPlayerState_FlungToPoint) flung = i;
        frames(1);
    }
    EXPECT_GE(held, 0) << "taken in";
    EXPECT_GT(flung, held) << "and shot out";
    EXPECT_NEAR(hero->GetScriptTarget().x, barrel->GetTarget().x, 1e-3f);
    EXPECT_GT(barrel->GetTarget().y, barrel->GetPosition().y + 10.0f) << "to the marker high above";
}

TEST_F(tbSampleLevelGymTest, TheTravelRoomBuildsItsTravellersAndItsRoomRidesUp) {
    Enter(GAMESTATE_LEVEL_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = Screen();
    const f32 roomX = tbSampleLevelGym::kTravelRoomLeft + 20.0f;
    const auto frames = [world, roomX](int32 n) {
        for (int32 i = 0; i < n; ++i) {
            ShowRoom(roomX);
            world->Update(kFrameStep);
        }
    };
    frames(4);
    const struct {
        int32 type;
        uint32 count;
    } kinds[] = {{29, 4}, {297, 1}, {324, 1}, {138, 1}, {117, 1}, {127, 1}, {100, 1}, {314, 1}, {140, 2}};
    for (const auto& k : kinds) EXPECT_EQ(env->CountActorsByType(k.type), k.count) << k.type;
    auto* block = static_cast<TileBlock*>(env->FindActorByType(TileBlock::kTypeKey));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetQuadCount(), 5) << "three by two tiles, one cell empty";
    MovingRoom* room = MovingRoom::Find(env);
    ASSERT_NE(room, nullptr);
    room->SetCullMode(tbActor::kCull_Never);
    EXPECT_TRUE(room->IsHalted());
    tbLevel* level = env->GetLevel();
    ASSERT_NE(level, nullptr);
    const int32 cage = level->FindLayerIndex(tbSampleTravellers::kRoomCollision);
    ASSERT_GE(cage, 0);
    ASSERT_EQ(level->GetLayerBodyCount(cage), 1u);
    tbPhysicsComponentBox2D* floor = level->GetLayerBodies(cage)[0];
    const f32 home = floor->GetPosition().y;
    EXPECT_EQ(room->GetCollisionLayerIndex(0), cage);
    frames(4 * 60);
    EXPECT_GT(room->GetRoomOffset().y, 1.0f) << "after its wait and shake it rides up";
    EXPECT_NEAR(floor->GetPosition().y - home, room->GetRoomOffset().y, 0.1f) << "its cage floor rides with it";
    // Gone, the room puts its bodies back where the level had them.
    room->SetFlag(0);
    frames(1);
    EXPECT_EQ(MovingRoom::Find(env), nullptr);
    EXPECT_NEAR(floor->GetPosition().y, home, 1e-3f);
}

}  // namespace

}  // namespace tbSampleLevelGymTests
