#include <gtest/gtest.h>

#include <string>

#include "ReaperTestGym.h"
#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "framework/PlayerUtilHooks.h"
#include "heroes/DaveravEruzar.h"
#include "math/tbVector3.h"
#include "objects/MovingRoom.h"
#include "objects/TeleportPlatform.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "tbLevelWriter.h"

namespace DaveravEruzarTeleportTests {

namespace {

/// A reaper in the rescuing armour, full of health and darkness, sent into the hurt teleport.
DaveravEruzar* Hurt(ReaperTestGym& gym, f32 health) {
    DaveravEruzar* reaper = gym.Reaper(0.0f);
    reaper->SetArmor(DaveravEruzar::kArmour_Rescue);
    reaper->SetMagic(reaper->GetMaxMagic());
    reaper->GetCombat().SetHealth(health);
    // Where he last stood safely; the spike hit hands him to the teleport at once.
    reaper->SetSafeGround(tbVector3(-6.0f, 1.601f, 0.0f));
    ReaperTestGym::Enter(reaper, Player::kPlayerState_SpikeHit);
    reaper->GetState().Update(0.0f);
    return reaper;
}

}  // namespace

TEST(DaveravEruzarTeleportTest, ASpikeHitTeleportsHimToHisSafeGroundForEightHealthAndFortyDarkness) {
    ReaperTestGym gym;
    DaveravEruzar* reaper = Hurt(gym, 20.0f);
    const int32 darkness = reaper->GetMagic();
    ASSERT_TRUE(gym.SeenState(reaper, DaveravEruzar::kState_HurtTeleport, 3)) << reaper->GetPlayerState();
    ASSERT_TRUE(gym.SeenState(reaper, DaveravEruzar::kState_TeleportIn, 150)) << reaper->GetPlayerState();
    EXPECT_FLOAT_EQ(reaper->GetCombat().GetHealth(), 20.0f - 4 * DaveravEruzar::kHurtTickHealth);
    EXPECT_EQ(reaper->GetMagic(), darkness - 4 * DaveravEruzar::kHurtTickDarkness);
    EXPECT_NEAR(reaper->GetPosition().x, -6.0f, 0.01f);
    ASSERT_NE(reaper->GetTeleportPlatform(), nullptr);
    EXPECT_NE(dynamic_cast<TeleportPlatform*>(reaper->GetTeleportPlatform()), nullptr);
    // He appears, stands invulnerable on the platform and is let go.
    ASSERT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Idle, 700)) << reaper->GetPlayerState();
    EXPECT_EQ(reaper->GetTeleportPlatform(), nullptr);
    EXPECT_TRUE(reaper->GetAnim()->IsVisible());
}

namespace {
/// A boss fight with no ground that puts rescued heroes back at one point.
struct DaveravEruzarTeleportTestRespawn {
    DaveravEruzarTeleportTestRespawn() { PlayerUtilHooks::Get().findBossRespawnPoint = &Find; }
    ~DaveravEruzarTeleportTestRespawn() { PlayerUtilHooks::Get().findBossRespawnPoint = nullptr; }
    static bool Find(tbVector3* out) {
        *out = tbVector3(5.0f, 6.0f, 0.0f);
        return true;
    }
};
}  // namespace

TEST(DaveravEruzarTeleportTest, ABossRespawnPointTakesHimFromASpikeOrAPit) {
    const DaveravEruzarTeleportTestRespawn respawn;
    for (const bool pit : {false, true}) {
        ReaperTestGym gym;
        DaveravEruzar* reaper = pit ? gym.Reaper(0.0f) : Hurt(gym, 20.0f);
        if (pit) {
            reaper->SetArmor(DaveravEruzar::kArmour_Rescue);
            reaper->SetMagic(reaper->GetMaxMagic());
            reaper->GetCombat().SetHealth(20.0f);
            reaper->SetSafeGround(tbVector3(-6.0f, 1.601f, 0.0f));
            ASSERT_TRUE(reaper->TrySurvivePit());
        }
        ASSERT_TRUE(gym.SeenState(reaper, DaveravEruzar::kState_TeleportIn, 150))
            << pit << " " << reaper->GetPlayerState();
        EXPECT_NEAR(reaper->GetPosition().x, 5.0f, 0.01f) << pit;
        EXPECT_NEAR(reaper->GetPosition().y, 6.0f, 0.1f) << pit;
    }
}

TEST(DaveravEruzarTeleportTest, AMovingRoomsSafeMarkerTakesHimFromASpikeOverHisSafeGround) {
    ReaperTestGym gym;
    tbLevelWriter level;
    tbLevelWriter::SpawnPoint marker;
    marker.name = "safe";
    marker.x = 80.0f;
    marker.y = -20.0f;
    level.AddMarker(marker);
    std::string error;
    ASSERT_TRUE(level.WriteFile("reaperRoom.lvb", &error)) << error;
    gym.Screen().Env().LoadLevel("reaperRoom.lvb");
    MovingRoom* room = gym.Screen().Spawn<MovingRoom>({{"LAYER", "PF_MAIN"}, {"SAFEMARKER1", "safe"}},
                                                      tbVector3(0.0f, 8.0f, 0.0f), tbVector3(160.0f, 160.0f, 0.0f));
    room->SetCullMode(tbActor::kCull_Never);
    ASSERT_EQ(room->GetSafeMarkerCount(), 1);
    DaveravEruzar* reaper = Hurt(gym, 20.0f);
    ASSERT_TRUE(gym.SeenState(reaper, DaveravEruzar::kState_TeleportIn, 150)) << reaper->GetPlayerState();
    EXPECT_NEAR(reaper->GetPosition().x, 8.0f, 0.01f) << "the marker, not his safe ground at -6";
}

TEST(DaveravEruzarTeleportTest, DyingOnATickSendsHimIntoTheDeathFallAtNineTenths) {
    ReaperTestGym gym;
    DaveravEruzar* reaper = Hurt(gym, 3.0f);
    ASSERT_TRUE(gym.SeenState(reaper, DaveravEruzar::kState_HurtTeleport, 3)) << reaper->GetPlayerState();
    f32 lastTime = 0.0f;
    for (int32 i = 0; i < 120 && reaper->GetPlayerState() == DaveravEruzar::kState_HurtTeleport; ++i) {
        lastTime = reaper->GetState().GetTimeInState();
        gym.Frames(1);
    }
    EXPECT_EQ(reaper->GetPlayerState(), Player::kPlayerState_DeathFall);
    EXPECT_NEAR(lastTime, 0.9f, 0.02f);
    EXPECT_LE(reaper->GetCombat().GetHealth(), 0.0f);
}

TEST(DaveravEruzarTeleportTest, TheHeavyThrowModeSendsHimOffThePlatformAtSpeed) {
    ReaperTestGym gym;
    DaveravEruzar* reaper = gym.Reaper(0.0f);
    reaper->SetHeavyThrowMode(true);
    reaper->SetSafeGround(reaper->GetPosition());
    reaper->GetState().SetState(DaveravEruzar::kState_TeleportIn, true);
    gym.Frames(1);
    EXPECT_FLOAT_EQ(reaper->GetCarriedSpeed(), DaveravEruzar::kHeavyTeleportCarry);
    EXPECT_EQ(reaper->GetLaunchKind(), 1);
}

TEST(DaveravEruzarTeleportTest, ThePowerUpPoseAndTheLedgeLeapEndOnTheirOwn) {
    ReaperTestGym gym;
    DaveravEruzar* reaper = gym.Reaper(0.0f);
    reaper->GetState().SetState(DaveravEruzar::kState_PowerUp, true);
    ASSERT_TRUE(gym.SeenState(reaper, DaveravEruzar::kState_PowerUp, 3));
    ASSERT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Fall, 180)) << reaper->GetPlayerState();
    ASSERT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Idle, 120)) << reaper->GetPlayerState();
    const f32 x = reaper->GetPosition().x;
    reaper->GetState().SetState(DaveravEruzar::kState_LedgeLeap, true);
    ASSERT_TRUE(gym.SeenState(reaper, DaveravEruzar::kState_LedgeLeap, 3));
    gym.Frames(5);
    EXPECT_GT(reaper->GetPosition().y, 2.0f) << "he springs up";
    ASSERT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Idle, 180)) << reaper->GetPlayerState();
    EXPECT_GT(reaper->GetPosition().x, x + 1.0f) << "and forward";
}

}  // namespace DaveravEruzarTeleportTests
