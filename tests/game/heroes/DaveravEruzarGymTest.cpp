#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/DaveravEruzar.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/GrindRail.h"
#include "player/MeterHUD.h"
#include "player/PlayerHUD.h"
#include "tbSampleDevedidGym.h"
#include "tbTestFrame.h"

namespace DaveravEruzarGymTests {

namespace {

class DaveravEruzarGymTest : public SampleGameTest {
protected:
    /// Steps up to `frames` frames until the reaper is in `state`.
    static bool SeenState(DaveravEruzar* reaper, int32 state, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            if (reaper->GetPlayerState() == state) return true;
            StepFrames(1);
        }
        return reaper->GetPlayerState() == state;
    }
    static void Press(DaveravEruzar* reaper, int32 button) {
        reaper->SetScriptedInput(button, true);
        StepFrames(1);
        reaper->SetScriptedInput(button, false);
    }
};

}  // namespace

TEST_F(DaveravEruzarGymTest, TheReaperRunsJumpsSlashesAndSpendsDarkness) {
    BuildHeroes();
    g_saveSlot.uPlayerType = kPlayerType_Devedid;
    g_saveSlot.uPlayerSubWeaponCurrent = 13;
    Enter(GAMESTATE_DEVEDID_GYM, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_DEVEDID_GYM));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    StepFrames(60);
    gkEnvPlayer* player = screen->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    auto* reaper = dynamic_cast<DaveravEruzar*>(player->GetActor());
    ASSERT_NE(reaper, nullptr);
    // His entrance waits in its pose for a press.
    ASSERT_TRUE(SeenState(reaper, Player::kPlayerState_EnterJumpIn, 120)) << reaper->GetPlayerState();
    StepFrames(90);
    EXPECT_EQ(reaper->GetPlayerState(), Player::kPlayerState_EnterJumpIn);
    Press(reaper, Player::kScripted_AttackPressed);
    ASSERT_TRUE(SeenState(reaper, Player::kPlayerState_Idle, 600)) << reaper->GetPlayerState();

    // He runs to the right.
    const f32 startX = reaper->GetPosition().x;
    reaper->SetScriptedInput(Player::kScripted_RightHeld, true);
    StepFrames(20);
    reaper->SetScriptedInput(Player::kScripted_RightHeld, false);
    EXPECT_GT(reaper->GetPosition().x, startX + 1.0f);
    ASSERT_TRUE(SeenState(reaper, Player::kPlayerState_Idle, 120));

    // He jumps and comes down again.
    const f32 floorY = reaper->GetPosition().y;
    Press(reaper, Player::kScripted_JumpPressed);
    EXPECT_TRUE(SeenState(reaper, Player::kPlayerState_Jump, 3));
    StepFrames(10);
    EXPECT_GT(reaper->GetPosition().y, floorY + 0.5f);
    ASSERT_TRUE(SeenState(reaper, Player::kPlayerState_Idle, 240)) << reaper->GetPlayerState();

    // He swings the scythe.
    Press(reaper, Player::kScripted_AttackPressed);
    EXPECT_TRUE(SeenState(reaper, DaveravEruzar::kState_Slash, 3));
    ASSERT_TRUE(SeenState(reaper, Player::kPlayerState_Idle, 120)) << reaper->GetPlayerState();

    // His curio costs darkness, which the HUD's meter shows.
    ASSERT_EQ(reaper->GetSubWeaponType(), 13);
    const int32 before = reaper->GetMagic();
    reaper->UseSubWeapon(13);
    // The darkness goes as the sickle leaves his hand, on the pose's release frame.
    StepFrames(12);
    EXPECT_EQ(reaper->GetMagic(), before - DaveravEruzar::GetCurioCost(13));
    auto* hud = dynamic_cast<PlayerHUD*>(screen->GetHud(0));
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->GetMagicMeter(), nullptr);
    EXPECT_EQ(hud->GetMagicMeter()->GetState(), int32(MeterHUD::kState_Normal));
    // A meter that cannot pay the selected curio shows in danger until it can again.
    reaper->SetMagic(DaveravEruzar::GetCurioCost(13) - 1);
    StepFrames(2);
    EXPECT_EQ(hud->GetMagicMeter()->GetState(), int32(MeterHUD::kState_Danger));
    const int32 drained = hud->GetMagicMeter()->GetLit();
    reaper->SetMagic(reaper->GetMaxMagic());
    StepFrames(2);
    EXPECT_EQ(hud->GetMagicMeter()->GetState(), int32(MeterHUD::kState_Normal));
    EXPECT_GT(hud->GetMagicMeter()->GetLit(), drained);

    // Under the lowest dash ledge, a jump marks its dummy on his up diagonal; the dash slashes it.
    const tbVector3 below(tbSampleDevedidGym::kDashLedgeX[0] - 4.0f, tbSampleDevedidGym::kFloorTop + 1.6f, 0.0f);
    reaper->SetPosition(below, false);
    reaper->GetBody()->SetPosition(below);
    reaper->FaceRight();
    ASSERT_TRUE(SeenState(reaper, Player::kPlayerState_Idle, 60)) << reaper->GetPlayerState();
    Press(reaper, Player::kScripted_JumpPressed);
    bool marked = false;
    for (int32 i = 0; i < 40 && !marked; ++i) {
        marked = reaper->HasDashTarget() && reaper->IsDashTargetUp();
        StepFrames(1);
    }
    ASSERT_TRUE(marked);
    Press(reaper, Player::kScripted_AttackPressed);
    EXPECT_TRUE(SeenState(reaper, DaveravEruzar::kState_DashSlash, 30)) << reaper->GetPlayerState();
    ASSERT_TRUE(SeenState(reaper, Player::kPlayerState_Idle, 600)) << reaper->GetPlayerState();

    // The pillar past the spikes is run up and hopped over.
    const tbVector3 beforePillar(tbSampleDevedidGym::kPillarLeft - 2.0f, tbSampleDevedidGym::kFloorTop + 1.6f, 0.0f);
    reaper->SetPosition(beforePillar, false);
    reaper->GetBody()->SetPosition(beforePillar);
    ASSERT_TRUE(SeenState(reaper, Player::kPlayerState_Idle, 60)) << reaper->GetPlayerState();
    reaper->SetScriptedInput(Player::kScripted_RightHeld, true);
    StepFrames(5);
    Press(reaper, Player::kScripted_JumpPressed);
    EXPECT_TRUE(SeenState(reaper, DaveravEruzar::kState_WallClimb, 60)) << reaper->GetPlayerState();
    reaper->SetScriptedInput(Player::kScripted_RightHeld, false);
    // The gym's rail is laid.
    tbActor* rails[4] = {};
    EXPECT_EQ(screen->FindActorsByType(4, rails, GrindRail::kTypeKey), 1u);
}

TEST_F(DaveravEruzarGymTest, EveryCurioIsInHisInventoryAndPlaysItsPoseThere) {
    BuildHeroes();
    g_saveSlot.uPlayerType = kPlayerType_Devedid;
    Enter(GAMESTATE_DEVEDID_GYM, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_DEVEDID_GYM));
    StepFrames(60);
    gkEnvPlayer* player = Screen()->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    auto* reaper = dynamic_cast<DaveravEruzar*>(player->GetActor());
    ASSERT_NE(reaper, nullptr);
    ASSERT_TRUE(SeenState(reaper, Player::kPlayerState_EnterJumpIn, 120));
    StepFrames(90);
    Press(reaper, Player::kScripted_AttackPressed);
    ASSERT_TRUE(SeenState(reaper, Player::kPlayerState_Idle, 600)) << reaper->GetPlayerState();
    for (int32 curio = DaveravEruzar::kFirstCurio; curio <= DaveravEruzar::kLastCurio; ++curio) {
        EXPECT_TRUE(reaper->HasSubWeapon(curio)) << curio;
        reaper->SetSubWeapon(curio, true, false, false);
        ASSERT_EQ(reaper->GetSubWeaponType(), curio);
        reaper->SetMagic(reaper->GetMaxMagic());
        reaper->UseSubWeapon(curio);
        EXPECT_TRUE(SeenState(reaper, DaveravEruzar::FindCurio(curio)->state, 3)) << curio;
        // Back on his feet (and out of a dash a blink slash may end in) before the next one.
        ASSERT_TRUE(SeenState(reaper, Player::kPlayerState_Idle, 600)) << curio << " " << reaper->GetPlayerState();
        reaper->SetAirCurioByte(false);
    }
}

}  // namespace DaveravEruzarGymTests
