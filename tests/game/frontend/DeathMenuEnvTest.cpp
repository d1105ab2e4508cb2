// The death tally over the sample data: the checkpoint path and where the icons go, the money
// bags per player, the challenge's end, and the return to where the hero came from.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "frontend/DeathMenuEnv.h"
#include "frontend/DeathMoneyDisplay.h"
#include "text/tbTextComponent.h"
#include "tbTestFrame.h"

namespace DeathMenuEnvTests {

namespace {

void SetCheckpoints(int32 count, int32 respawnOrder) {
    for (int32 k = 0; k < SessionManager::kCheckpointTableSize; ++k) {
        CheckpointTableEntry& entry = g_sessionManager.GetCheckpointTableEntry(k);
        entry = CheckpointTableEntry{};
        entry.m_order = k + 2;
    }
    g_sessionManager.SetCheckpointCount(count);
    CheckpointRecord& respawn = g_sessionManager.RefCheckpoint();
    respawn.m_valid = respawnOrder != 0;
    respawn.m_order = respawnOrder;
}

int32 CountPieces(const std::vector<DeathMenuEnv::PathPiece>& pieces, const char* sequence) {
    return int32(std::count_if(pieces.begin(), pieces.end(),
                               [sequence](const DeathMenuEnv::PathPiece& p) { return p.sequence == sequence; }));
}

LostMoneyRecord Bag(int32 player, uint32 amount) {
    LostMoneyRecord r{};
    r.m_playerIndex = player;
    r.m_amount = amount;
    return r;
}

class DeathMenuEnvTest : public SampleGameTest {
protected:
    void TearDown() override {
        g_sessionManager.ClearLostMoney();
        g_sessionManager.ClearRestartData();
        g_sessionManager.ClearFlags();
        SampleGameTest::TearDown();
    }
    void Frames(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(kFrame);
            tbGameFlow::Update(kFrame);
        }
    }
    /// The tally entered from the calibration screen, which stands in for the level.
    DeathMenuEnv* Open() {
        Enter(GAMESTATE_MENU_CALIBRATE, 60, kFrame);
        Enter(GAMESTATE_MENU_DEATHTALLY, 60, kFrame);
        return CurrentScreen<DeathMenuEnv>();
    }
};

TEST_F(DeathMenuEnvTest, TheHeaderNamesTheFileOrElseTheHero) {
    for (const char* own : {"", "ANNA"}) {
        g_saveSlot = SaveData();
        std::snprintf(g_saveSlot.m_rPlayerName, sizeof(g_saveSlot.m_rPlayerName), "%s", own);
        DeathMenuEnv* env = Open();
        ASSERT_NE(env, nullptr);
        ASSERT_NE(env->GetNameText(), nullptr);
        EXPECT_STREQ(env->GetNameText()->GetText(), own[0] ? own : "Gorvin Ruzeze");
    }
}

TEST_F(DeathMenuEnvTest, PathAndIconTargetsByCheckpointsAndRespawn) {
    const struct {
        int32 count, respawn;
        f32 startX, startY, targetX;
        int32 centres;
    } cases[] = {
        {0, 0, 0.8f, 2.2f, 0.8f, 0},
        {0, -2, 0.8f, 2.2f, 1.4f, 0},
        {1, 0, -1.59f, 1.4f, -1.59f, 1},
        {1, 2, -1.59f, 1.4f, 1.6f, 1},
        {1, -3, -1.59f, 1.4f, 2.2f, 1},
        {3, 3, -3.19f, 1.4f, 1.6f, 3},
        {3, -2, -3.19f, 1.4f, 3.8f, 3},
        {3, 9, -3.19f, 1.4f, -3.19f, 3},
        // The session keeps ten checkpoints; a larger count walks only those.
        {14, 0, -8.79f, 1.4f, -8.79f, 10},
    };
    for (const auto& c : cases) {
        SetCheckpoints(c.count, c.respawn);
        std::vector<DeathMenuEnv::PathPiece> pieces;
        const DeathMenuEnv::IconPath path = DeathMenuEnv::BuildPath(c.count, c.respawn, false, &pieces);
        EXPECT_NEAR(path.start.x, c.startX, 1e-4f) << c.count << " " << c.respawn;
        EXPECT_NEAR(path.start.y, c.startY, 1e-4f) << c.count << " " << c.respawn;
        EXPECT_NEAR(path.target.x, c.targetX, 1e-4f) << c.count << " " << c.respawn;
        EXPECT_EQ(CountPieces(pieces, "path_center"), c.centres) << c.count;
        EXPECT_EQ(CountPieces(pieces, "path_single"), c.count == 0 ? 1 : 0) << c.count;
        EXPECT_EQ(CountPieces(pieces, "boss"), 1) << c.count;
    }
    // Marks: a broken checkpoint is crossed out, an unbreakable one marked, the demo marks all.
    SetCheckpoints(2, 0);
    g_sessionManager.GetCheckpointTableEntry(0).m_state[0] = true;
    g_sessionManager.GetCheckpointTableEntry(1).m_state[1] = true;
    std::vector<DeathMenuEnv::PathPiece> pieces;
    DeathMenuEnv::BuildPath(2, 0, false, &pieces);
    EXPECT_EQ(CountPieces(pieces, "destroyed"), 1);
    EXPECT_EQ(CountPieces(pieces, "unbreakable"), 1);
    EXPECT_EQ(CountPieces(pieces, "broken"), 1);
    g_sessionManager.SetFlag(DeathMenuEnv::kDemoFlag, true);
    pieces.clear();
    DeathMenuEnv::BuildPath(2, 0, false, &pieces);
    EXPECT_EQ(CountPieces(pieces, "unbreakable"), 2);
    // The king's goal is the rope while his stage table names no boss.
    pieces.clear();
    DeathMenuEnv::BuildPath(2, 0, true, &pieces);
    EXPECT_EQ(CountPieces(pieces, "ratRope"), 1);
    EXPECT_EQ(CountPieces(pieces, "boss"), 0);
}

TEST_F(DeathMenuEnvTest, IconsSlideToTheRespawnCheckpointAndTheScreenReturns) {
    SetCheckpoints(3, 3);
    g_saveSlot.uPlayerMoney = 123456;
    const uint64 before = g_saveSlot.uDeathScreenCount;
    DeathMenuEnv* tally = Open();
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(g_saveSlot.uDeathScreenCount, before + 1);
    EXPECT_STREQ(tally->GetMoneyText()->GetText(), " 99999");
    EXPECT_FALSE(tally->HasArrived());
    const f32 start = tally->GetIconPos().x;
    Frames(70);
    tally = CurrentScreen<DeathMenuEnv>();
    ASSERT_NE(tally, nullptr);
    // The row ends on the grid step at or just short of the checkpoint after the respawn one.
    EXPECT_NEAR(tally->GetPlayerIcon(0)->GetPosition().x, 1.6f, 0.1f);
    EXPECT_LT(start, 0.0f);
    // Every x the icons stand on lies on the path's grid.
    const f32 x = tally->GetPlayerIcon(0)->GetPosition().x + 0.01f;
    EXPECT_NEAR(x * 15.0f, std::round(x * 15.0f), 1e-3f);
    RunUntil(GAMESTATE_MENU_CALIBRATE, 200, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_CALIBRATE);
}

TEST_F(DeathMenuEnvTest, BagsShowThreeAtMostPerPlayerAfterTheMessage) {
    SetCheckpoints(0, 0);
    for (uint32 amount : {50u, 300u, 900u, 2000u}) g_sessionManager.AddLostMoney(Bag(0, amount));
    DeathMenuEnv* tally = Open();
    ASSERT_NE(tally, nullptr);
    DeathMoneyDisplay* bags = tally->GetMoneyDisplay(0);
    ASSERT_NE(bags, nullptr);
    EXPECT_EQ(bags->GetBagCount(), 3);
    EXPECT_EQ(bags->GetOrigin().x, 0.0f);
    EXPECT_STREQ(bags->GetBagText(2)->GetText(), "900");
    ASSERT_NE(tally->GetMessageText(), nullptr);
    EXPECT_FALSE(tally->GetMessageText()->IsVisible());
    EXPECT_FALSE(bags->GetBag(0)->IsVisible());
    Frames(80);
    EXPECT_TRUE(tally->GetMessageText()->IsVisible());
    EXPECT_TRUE(bags->GetBag(0)->IsVisible());
    Frames(50);
    EXPECT_TRUE(bags->GetBag(2)->IsVisible());
    EXPECT_EQ(bags->GetShownCount(), 3);
}

TEST_F(DeathMenuEnvTest, CoopDisplaysStandApartAndTheMapModeGoesToTheMap) {
    SetCheckpoints(1, 0);
    g_sessionManager.SetCoop(true);
    g_sessionManager.SetPlayerCount(2);
    g_sessionManager.SetGameMode(DeathMenuEnv::kGameMode_LevelMap);
    g_sessionManager.AddLostMoney(Bag(0, 100));
    g_sessionManager.AddLostMoney(Bag(1, 200));
    DeathMenuEnv* tally = Open();
    ASSERT_NE(tally, nullptr);
    ASSERT_NE(tally->GetMoneyDisplay(0), nullptr);
    ASSERT_NE(tally->GetMoneyDisplay(1), nullptr);
    EXPECT_EQ(tally->GetMoneyDisplay(0)->GetOrigin().x, -5.2f);
    EXPECT_EQ(tally->GetMoneyDisplay(1)->GetOrigin().x, 10.4f);
    // Two icons side by side about the row's place.
    EXPECT_NEAR(tally->GetPlayerIcon(1)->GetPosition().x - tally->GetPlayerIcon(0)->GetPosition().x, 1.5f, 1e-4f);
    RunUntil(GAMESTATE_MENU_LEVELMAP, 300, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_LEVELMAP);
    g_sessionManager.SetCoop(false);
}

TEST_F(DeathMenuEnvTest, AnEndedChallengeShowsNoBagsAndWaitsForStart) {
    SetCheckpoints(0, 0);
    g_sessionManager.AddLostMoney(Bag(0, 500));
    g_sessionManager.SetFlag(DeathMenuEnv::kTimedRunFlag, true);
    g_saveSlot.fPlayTime = 181.0;
    DeathMenuEnv* tally = Open();
    ASSERT_NE(tally, nullptr);
    EXPECT_TRUE(tally->IsWaitingForStart());
    EXPECT_TRUE(tally->HasArrived());
    EXPECT_EQ(tally->GetMoneyDisplay(0), nullptr);
    Frames(300);
    EXPECT_EQ(CurrentScreen<DeathMenuEnv>(), tally);
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    m_input.Key(SDL_SCANCODE_RETURN, true);
    Frames(1);
    m_input.Key(SDL_SCANCODE_RETURN, false);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_TITLE);
}

}  // namespace

}  // namespace DeathMenuEnvTests
