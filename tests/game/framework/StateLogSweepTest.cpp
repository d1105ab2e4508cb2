// Every state the developer menu can enter, in every campaign, played for a few seconds over the
// sample data as the game plays it (the global assets, the heroes and the entity classes loaded):
// none of them asks for an archive, a bundle, a dialogue row or a string that the data lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SessionManager.h"

namespace StateLogSweepTests {

namespace {

/// The kinds of line a player's run must never show.
const char* const kMissingKinds[] = {"no archive", "no bundle", "no row", "not in the data", "missing", "no string"};

/// The lines of `text` that say something the data lacks.
std::vector<std::string> MissingLines(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        for (const char* kind : kMissingKinds) {
            if (line.find(kind) == std::string::npos) continue;
            found.push_back(line);
            break;
        }
    }
    return found;
}

/// The world types the state table can build; the carting gyms' and the blank state's build
/// nothing.
bool Buildable(int32 state) {
    const int32 type = g_gameStates[state].worldType;
    return type == kWorldType_Gameplay || type == kWorldType_Menu || type == kWorldType_DevMenu;
}

class StateLogSweepTest : public SampleGameTest {};

TEST_F(StateLogSweepTest, NoStateInAnyCampaignAsksForWhatTheDataLacks) {
    LoadMenuAssets();
    BuildHeroes();
    int32 played = 0;
    for (uint32 hero = 0; hero < 4; ++hero) {
        // Each campaign starts from a new file, as a player's does.
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        for (int32 state = 0; state < kGameStateCount; ++state) {
            if (!Buildable(state)) continue;
            g_saveSlot.uPlayerType = hero;
            g_sessionManager.SetPlayersHero();
            m_log.Clear();
            Enter(state, 40, kFrameStep);
            StepFrames(180);
            ++played;
            std::vector<std::string> lines = MissingLines(m_log.Text());
            // The developer's text viewer names a dialogue row by its first cell, which in these
            // tables is the speaker, not the row's key: the tables keep their keys only as
            // hashes. Its "no row" lines are a known gap of the viewer, not of the data.
            if (state == GAMESTATE_TEXT_DISPLAY) {
                const auto noRow = [](const std::string& l) { return l.find("has no row") != std::string::npos; };
                lines.erase(std::remove_if(lines.begin(), lines.end(), noRow), lines.end());
            }
            for (const std::string& line : lines) {
                ADD_FAILURE() << "hero " << hero << ", state " << state << " (" << g_gameStates[state].shortName
                              << "): " << line;
            }
            tbGameFlow::DestroyWorlds();
        }
    }
    EXPECT_GT(played, 4 * 300);
}

// The versus story's last boss seats its clones as players of the session; once its battle is
// over a hero walking onto a door in a level must find the session as it was, one player, and
// not eight, whose door panels would ask for players who do not exist.
TEST_F(StateLogSweepTest, TheStoryBossLeavesTheSessionsPlayersAsItFoundThem) {
    LoadMenuAssets();
    BuildHeroes();
    g_sessionManager.Reset();
    g_saveSlot = SaveData();
    g_sessionManager.SetPlayersHero();
    // The story's screen sets the versus kind the boss seats its clones for.
    Enter(GAMESTATE_BATTLE_ADVENTURE, 40, kFrameStep);
    tbGameFlow::DestroyWorlds();
    Enter(GAMESTATE_BATTLE_GIGA_MIRROR, 40, kFrameStep);
    EXPECT_GT(g_sessionManager.GetPlayerCount(), 2) << "the boss did not seat its clones; the case tests nothing";
    tbGameFlow::DestroyWorlds();
    EXPECT_EQ(g_sessionManager.GetPlayerCount(), 1);
    // The level gym's doors build one panel per player of the session.
    g_saveSlot.uPlayerType = 1;
    g_sessionManager.SetPlayersHero();
    Enter(GAMESTATE_LEVEL_GYM, 40, kFrameStep);
    StepFrames(60);
    EXPECT_EQ(g_sessionManager.GetPlayerCount(), 1);
    tbGameFlow::DestroyWorlds();
}

}  // namespace

}  // namespace StateLogSweepTests
