// The ball game's host: the schedule of his 48 throws, how he judges a score, and the wait for
// every ball before the results.
#include <gtest/gtest.h>

#include <cmath>

#include "TownsfolkTest.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "npc/BallGameBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "objects/BallToy.h"
#include "pickups/ItemPickup.h"
#include "tbLogCapture.h"
#include "tbSampleTownsfolk.h"
#include "world/tbGameCamera.h"

namespace BallGameTests {

namespace {

using Throw = BallGameBehavior::Throw;

class BallGameTest : public TownsfolkTest {
protected:
    NPCEntity* Host(ObjectTestScreen::Properties keys = {}) {
        keys.push_back({"animResource", tbSampleTownsfolk::kHostPath});
        keys.push_back({"animSequence", "idle"});
        keys.push_back({"behavior", "ballGame"});
        keys.push_back({"dialog", "NPC_clergy_01"});
        m_host = m_screen->Spawn<NPCEntity>(keys, tbVector3(0.0f, 0.0f, 0.0f));
        for (tbListNode* node = m_host->GetComponentList().GetHead(); node; node = node->GetNext()) {
            if (auto* game = dynamic_cast<BallGameBehavior*>(node->Get<tbComponent>())) m_game = game;
        }
        return m_host;
    }
    void Judge(uint32 score) {
        g_sessionManager.GetMiniGameCounter().m_count = score;
        m_game->FinishGame();
    }
    uint32 Scrolls() {
        uint32 count = 0;
        for (tbListNode* node = m_host->GetChildren().GetHead(); node; node = node->GetNext())
            count += node->Get<tbActor>()->GetTypeKey() == BallGameBehavior::kSongScrollTypeKey ? 1u : 0u;
        return count;
    }

    NPCEntity* m_host = nullptr;
    BallGameBehavior* m_game = nullptr;
};

TEST(BallGameSchedule, PhasesGiveTheirLanesHeightsAndDelaysUnderOneRandomSource) {
    tbRandom::Seed(4242);
    Throw throws[BallGameBehavior::kThrowCount];
    BallGameBehavior::BuildThrows(throws);
    // The first throw of each phase after the first waits for the pause before it.
    const struct {
        int32 first, count;
        f32 delay;
        f32 pause;
    } phases[] = {
        {0, 4, 1.8f, 0.0f},   {4, 4, 1.8f, 2.8f},   {8, 8, 1.0f, 2.8f},   {16, 8, -1.0f, 2.8f},
        {24, 4, 0.75f, 1.3f}, {28, 4, 0.75f, 1.3f}, {32, 8, -1.0f, 2.6f}, {40, 8, -1.0f, 2.6f},
    };
    for (int32 p = 0; p < 8; ++p) {
        for (int32 k = 0; k < phases[p].count; ++k) {
            const int32 j = phases[p].first + k;
            const Throw& t = throws[j];
            ASSERT_LT(t.lane, 8) << j;
            ASSERT_LE(t.height, 2) << j;
            if (k == 0 && p > 0) {
                EXPECT_FLOAT_EQ(t.delay, phases[p].pause) << j;
            } else if (phases[p].delay > 0.0f) {
                EXPECT_FLOAT_EQ(t.delay, phases[p].delay) << j;
            }
            const int32 left = phases[p].count - k;
            switch (p) {
                case 0:
                case 1:
                case 4:
                case 5:
                    if (j % 4 == 2) {
                        EXPECT_EQ(t.height, 2) << j;
                    }
                    break;
                case 3:
                    EXPECT_EQ(t.lane, left % 2 == 1 ? 5 : 2) << j;
                    if (left % 3 == 0) {
                        EXPECT_EQ(t.height, 2) << j;
                    }
                    if (k == 0) {
                        EXPECT_FLOAT_EQ(t.delay, 2.8f);
                    }
                    break;
                case 6:
                case 7:
                    EXPECT_EQ(t.height, left % 2 == 1 ? 1 : 0) << j;
                    if (k > 0) {
                        EXPECT_FLOAT_EQ(t.delay, left % 4 == 0 ? 0.93333334f : 1.0f / 12.0f) << j;
                    }
                    break;
                default: break;
            }
        }
    }
    // The sweeping phases run the lanes in order, mirrored from one to the next.
    for (int32 p : {2, 6, 7}) {
        const int32 first = phases[p].first;
        const bool mirrored = throws[first].lane == 7 - first % 8;
        for (int32 k = 0; k < 8; ++k) {
            const int32 j = first + k;
            EXPECT_EQ(throws[j].lane, mirrored ? 7 - j % 8 : j % 8) << j;
        }
    }
    EXPECT_NE(throws[32].lane == 7 - 32 % 8, throws[40].lane == 7 - 40 % 8) << "the mirror flips every phase";

    // Throws 6, 12, ..., 42 are the special balls; 0 is not.
    for (int32 j = 0; j < BallGameBehavior::kThrowCount; ++j)
        EXPECT_EQ(BallGameBehavior::IsSpecialThrow(j),
                  j == 6 || j == 12 || j == 18 || j == 24 || j == 30 || j == 36 || j == 42)
            << j;
    const tbVector3 at = BallGameBehavior::ThrowPosition({3, 2, 0.0f}, 20.0f, 22.0f);
    EXPECT_FLOAT_EQ(at.x, 20.0f - 8.8f - 9.6f);
    EXPECT_FLOAT_EQ(at.y, 22.0f - 4.8f - 6.4f);
    EXPECT_FLOAT_EQ(BallGameBehavior::ThrowPosition({0, 1, 0.0f}, 20.0f, 22.0f).y, 22.0f - 4.8f - 1.6f);
}

TEST_F(BallGameTest, TheScoreIsJudgedAtTheTwoMarksAndTheTipIsCapped) {
    const struct {
        uint32 score;
        const char* key;
        uint32 flags;
        int32 tip;
    } cases[] = {
        {74, "NPC_clergy_lose", 0, 0},           {75, "NPC_clergy_win", 2, 187},
        {149, "NPC_clergy_win", 2, 298},         {150, "NPC_clergy_win_repeat", 6, 300},
        {349, "NPC_clergy_win_repeat", 6, 598},  {350, "NPC_clergy_win_repeat", 6, 600},
        {5000, "NPC_clergy_win_repeat", 6, 600},
    };
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        Host();
        Judge(c.score);
        EXPECT_STREQ(m_host->GetNPCComponent().m_dialogKey, c.key) << c.score;
        EXPECT_EQ(m_game->GetRewardFlags(), c.flags) << c.score;
        EXPECT_EQ(m_host->GetNPCComponent().m_tipAmount, c.tip) << c.score;
        EXPECT_EQ(g_saveSlot.rStats[BallGameBehavior::kBestStat], c.score);
        EXPECT_TRUE(m_game->AreResultsPending());
    }
    // A second win says so; the best score stays the highest.
    g_saveSlot.uDialogueFlags = BallGameBehavior::kWonOnce;
    g_saveSlot.rStats[BallGameBehavior::kBestStat] = 300;
    Host();
    EXPECT_STREQ(m_host->GetNPCComponent().m_dialogKey, "NPC_clergy_retry");
    Judge(100);
    EXPECT_STREQ(m_host->GetNPCComponent().m_dialogKey, "NPC_clergy_win_01_repeat");
    EXPECT_EQ(g_saveSlot.rStats[BallGameBehavior::kBestStat], 300u);
}

TEST_F(BallGameTest, ResultsWaitForTheLastBallAndTheBestWinGivesTheScrollOnce) {
    m_screen->Camera().SetBoundsOverride(tbShape(tbVector3(0.0f, 10.0f, 0.0f), 20.0f, 12.0f, 0.0f));
    g_saveSlot.uDialogueFlags = BallGameBehavior::kWonOnce;
    Host({{"SONG", "5"}});
    m_game->StartGame();
    EXPECT_EQ(m_game->GetTarget(), BallGameBehavior::kBestScore) << "a winner aims higher";
    EXPECT_TRUE(g_sessionManager.GetMiniGameCounter().m_active);
    EXPECT_EQ(g_saveSlot.rStats[BallGameBehavior::kPlayedStat], 1u);
    for (int32 i = 0; i < 400 && m_game->GetThrowIndex() < BallGameBehavior::kThrowCount; ++i) m_screen->Frame(0.25f);
    ASSERT_EQ(m_game->GetThrowIndex(), BallGameBehavior::kThrowCount);
    EXPECT_EQ(m_screen->Env().CountActorsByType(BallToy::kTypeKey), uint32(m_game->GetBallsInPlay()));
    g_sessionManager.GetMiniGameCounter().m_count = 160;
    // One more ball that stays in play however long the others take to leave.
    m_game->AddBallInPlay();
    for (int32 i = 0; i < 60 * 20 && m_screen->Env().CountActorsByType(BallToy::kTypeKey) > 0; ++i) m_screen->Frame();
    for (int32 i = 0; i < 60 * 3; ++i) m_screen->Frame();
    EXPECT_FALSE(m_game->AreResultsPending()) << "a ball is still in play";
    EXPECT_TRUE(m_game->IsRunning());
    while (m_game->GetBallsInPlay() > 0) m_game->OnBallFinished();
    m_screen->Frame();
    ASSERT_TRUE(m_game->AreResultsPending());
    EXPECT_FALSE(m_game->IsRunning());
    EXPECT_FALSE(g_sessionManager.GetMiniGameCounter().m_active) << "scoring stops";

    // The result dialogue closes: the flags are set and the scroll floats above the host.
    m_host->GetNPCComponent().m_talking = true;
    m_screen->Frame();
    EXPECT_FALSE(m_game->AreResultsPending());
    EXPECT_EQ(g_saveSlot.uDialogueFlags & 0x6u, 0x6u);
    EXPECT_EQ(Scrolls(), 1u);
    EXPECT_STREQ(m_host->GetNPCComponent().m_dialogKey, "NPC_clergy_retry");
    Judge(200);
    m_host->GetNPCComponent().m_talking = true;
    m_screen->Frame();
    EXPECT_EQ(Scrolls(), 1u) << "once for the host's life";

    // A save holding the scroll gets none.
    g_saveSlot.uSongScrollsCollected = uint64(1) << 5;
    Host({{"SONG", "5"}});
    Judge(200);
    m_host->GetNPCComponent().m_talking = true;
    m_screen->Frame();
    EXPECT_EQ(Scrolls(), 0u);
}

TEST_F(BallGameTest, AHostWithoutTheHiddenLayerMovesNoLayerAndSaysSoOnce) {
    tbLogCapture log;
    Host();
    m_game->StartGame();
    for (int32 i = 0; i < 30; ++i) m_screen->Frame();
    EXPECT_FLOAT_EQ(m_game->GetHiddenLayerY(), BallGameBehavior::kHiddenDrop);
    const std::string text = log.Text();
    const size_t first = text.find("PF_GAME_HIDDEN");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("PF_GAME_HIDDEN", first + 1), std::string::npos);
}

}  // namespace

}  // namespace BallGameTests
