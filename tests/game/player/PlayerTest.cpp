// The player base's queries and requests by state number, and its room-change tests.
#include <gtest/gtest.h>

#include "player/Player.h"
#include "world/tbEnv.h"

namespace {

class StatePlayer : public Player {
public:
    explicit StatePlayer(tbEnv* env) : Player(env, nullptr, tbVector3(1, 2, 0), 0) {}
    void Enter(int32 state, f32 timeInState = 0.0f) {
        GetState().ForceState(state, true);
        GetState().SetTimeInState(timeInState);
    }
};

TEST(Player, QueriesByStateNumber) {
    struct Case {
        int32 state;
        f32 time;
        bool death, hurt, settled, scripted, dying;
    } const cases[] = {
        {0, 0, false, false, false, false, false},   {19, 0, true, true, false, false, true},
        {26, 0, true, true, false, false, true},     {27, 0.5f, true, true, false, false, false},
        {27, 1.5f, true, true, true, false, false},  {28, 0, true, false, true, false, false},
        {29, 0, true, false, true, false, false},    {30, 0, false, false, false, false, false},
        {35, 0, false, false, false, true, false},   {43, 0, false, false, false, true, false},
        {45, 0, false, false, false, false, false},  {46, 0, false, false, false, true, false},
    };
    tbEnv env;
    StatePlayer player(&env);
    for (const Case& c : cases) {
        player.Enter(c.state, c.time);
        EXPECT_EQ(player.IsInDeathState(), c.death) << c.state;
        EXPECT_EQ(player.IsInHurtState(), c.hurt) << c.state;
        EXPECT_EQ(player.IsDeadSettled(), c.settled) << c.state << " " << c.time;
        EXPECT_EQ(player.IsInScriptedState(), c.scripted) << c.state;
        EXPECT_EQ(player.IsDying(), c.dying) << c.state;
    }
    player.SetQuickDeath(true);
    player.Enter(27, 0.2f);
    EXPECT_TRUE(player.IsDeadSettled()) << "a quick death settles after 0.1 s";
}

TEST(Player, RequestsTakeEffectAtTheNextUpdate) {
    tbEnv env;
    StatePlayer player(&env);
    player.StartFalling();
    EXPECT_EQ(player.GetState().GetPendingState(), Player::kPlayerState_Fall);
    EXPECT_NE(player.GetPlayerState(), Player::kPlayerState_Fall);
    player.Update(0.0f);
    EXPECT_EQ(player.GetPlayerState(), Player::kPlayerState_Fall);
    player.StartHiddenPose(nullptr);
    player.Update(0.0f);
    EXPECT_EQ(player.GetPlayerState(), Player::kPlayerState_HiddenRespawn);
    player.SnapToRoom(false);
    EXPECT_EQ(player.GetPlayerState(), Player::kPlayerState_HiddenRespawn) << "only a forced snap changes state";
    player.SnapToRoom(true);
    EXPECT_EQ(player.GetPlayerState(), Player::kPlayerState_RoomEntry) << "with one update of its own";
    player.PlaceAtRespawnPoint(tbVector3(5, 6, 0), true);
    EXPECT_FLOAT_EQ(player.GetRespawnPoint().x, 5.0f);
    EXPECT_TRUE(player.IsFacingRight());
    EXPECT_EQ(player.GetState().GetPendingState(), Player::kPlayerState_Spawn);
    player.MoveBetweenPoints(0.1f, false, tbVector3(0, 0, 0), tbVector3(10, 4, 0), 0.25f);
    EXPECT_FLOAT_EQ(player.GetPosition().x, 2.5f);
    EXPECT_FLOAT_EQ(player.GetPosition().y, 1.0f);
}

TEST(Player, RoomChangeTests) {
    struct Case {
        uint32 flags;
        bool control;
        f32 height;
        bool change, instant, up;
    } const cases[] = {
        {0x80, true, 0, true, false, false},     {0x100, true, 0, true, false, true},
        {0x200, true, 0, true, true, false},     {0x80, false, 0, false, false, false},
        {0x100, true, 1.0f, true, false, true},  {0x100, true, 3.0f, true, false, false},
        {0x7f, true, 0, false, false, false},
    };
    tbEnv env;
    StatePlayer player(&env);  // at y 2
    for (const Case& c : cases) {
        player.GetFlags().SetFlagWord(c.flags);
        player.SetHasControl(c.control);
        player.SetRoomUpHeight(c.height);
        EXPECT_EQ(player.AllowsRoomChange(), c.change) << std::hex << c.flags;
        EXPECT_EQ(player.AllowsInstantRoomChange(), c.instant) << std::hex << c.flags;
        EXPECT_EQ(player.AllowsRoomChangeUp(), c.up) << std::hex << c.flags << " " << c.height;
    }
    player.SetHasControl(false);
    player.SetReplayInput(true);
    player.GetFlags().SetFlagWord(0x80);
    EXPECT_TRUE(player.AllowsRoomChange()) << "replayed input counts as control";
}

}  // namespace
