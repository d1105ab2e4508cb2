// Every state the developer menu can enter, in every campaign, played for a few seconds over the
// sample data as the game plays it (the global assets, the heroes and the entity classes loaded):
// none of them asks for an archive, a bundle, a dialogue row, a string, a level file, a layer or
// a sequence that the data lacks, beyond the gaps listed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "minigames/ChallengeTable.h"
#include "objects/Warp.h"

namespace StateLogSweepTests {

namespace {

/// The kinds of line a player's run must never show: what the data lacks, from archives and
/// bundles to a level's files, layers, markers, palettes and a bundle's sequences.
const char* const kMissingKinds[] = {"no archive",
                                     "no bundle",
                                     "no row",
                                     "not in the data",
                                     "missing",
                                     "no string",
                                     "did not load",
                                     "could not be read",
                                     "has no sequence",
                                     "no layer",
                                     "no tile layer",
                                     "no object layer",
                                     "the level has no",
                                     "more colours than palettes",
                                     "can't find palette"};

/// The states whose levels the sample data does not lay out yet (the challenges the challenge
/// list never offers and the visitors' rooms among them): entering one reads level files that are not there, and says so.
/// Every other state's level must load.
struct StateRange {
    int32 first, last;
};
const StateRange kLevelsNotLaidOut[] = {{140, 140}, {149, 149}, {154, 155}, {157, 161}, {163, 163},
                                        {166, 166}, {216, 216}, {263, 287}, {330, 331}};

bool LevelNotLaidOut(int32 state) {
    for (const StateRange& r : kLevelsNotLaidOut) {
        if (state >= r.first && state <= r.last) return true;
    }
    return false;
}

bool SaysLevelFileMissing(const std::string& line) {
    const bool levelFile =
        line.find(".lvb\" is missing") != std::string::npos || line.find(".ltb\" is missing") != std::string::npos;
    return levelFile || ((line.find("Level ") == 0 || line.find("Layer file ") == 0) &&
                         line.find("did not load") != std::string::npos);
}

/// The lines still known to be logged, each by the state (and hero, -1 for any) whose level or
/// bundles lack what it names: the last tower's boss rooms, the reaper's and the king's runs
/// through other heroes' rooms and the battle gym's flash. A line not listed fails.
struct KnownLine {
    int32 state, hero;
    const char* text;
};
const KnownLine kKnownLines[] = {
    {23, -1, "the level has no layer \"THRONE\""},      {23, 0, "the level has no \"collision_hard3\" layer"},
    {23, 3, "the level has no layer \"PF_HIDDEN\""},    {23, -1, "no tile layer \"PF_WATER_RZK\""},
    {23, -1, "no object layer \"water_RZK\""},          {312, 2, "the level has no \"moneyFront or rirozudo\""},
    {139, 3, "the level has no marker \"breakWall0\""}, {139, 3, "the level has no wall layer \"PF_Wall1\""},
    {3, 0, "flash 22 has more colours than palettes"},
};

bool KnownGap(int32 state, int32 hero, const std::string& line) {
    if (LevelNotLaidOut(state) && SaysLevelFileMissing(line)) return true;
    for (const KnownLine& known : kKnownLines) {
        if (known.state == state && (known.hero < 0 || known.hero == hero) &&
            line.find(known.text) != std::string::npos)
            return true;
    }
    return false;
}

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
                if (KnownGap(state, int32(hero), line)) continue;
                ADD_FAILURE() << "hero " << hero << ", state " << state << " (" << g_gameStates[state].shortName
                              << "): " << line;
            }
            tbGameFlow::DestroyWorlds();
        }
    }
    EXPECT_GT(played, 4 * 300);
}

// Every challenge the challenge list offers is a place to play: its state is entered, its level
// loads and its rules keep the hero the list plays it with (a point that names no hero hands the
// attempt to the first). The card challenges are played on the card screen, with no level.
TEST_F(StateLogSweepTest, EveryChallengeOfTheListLoadsItsLevelWithItsHero) {
    LoadMenuAssets();
    BuildHeroes();
    int32 levels = 0;
    for (int32 i = 0; i < ChallengeTable::GetCount(); ++i) {
        const ChallengeEntry& row = *ChallengeTable::GetEntry(i);
        SCOPED_TRACE(testing::Message() << "row " << i << ", state " << row.state << " ("
                                        << g_gameStates[row.state].shortName << ")");
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        g_sessionManager.SetPlayersHero();
        m_log.Clear();
        Enter(row.state, 40, kFrameStep);
        EXPECT_EQ(tbGameFlow::GetState(), row.state);
        std::istringstream in(m_log.Text());
        for (std::string line; std::getline(in, line);) EXPECT_FALSE(SaysLevelFileMissing(line)) << line;
        if (g_gameStates[row.state].worldType == kWorldType_Gameplay) {
            ++levels;
            ASSERT_NE(Screen(), nullptr);
            EXPECT_GE(Screen()->GetPlayerCount(), 1) << "no hero stands in the level";
            EXPECT_EQ(int32(g_saveSlot.uPlayerType), row.heroType) << "the hero is not the list's";
        }
        tbGameFlow::DestroyWorlds();
    }
    EXPECT_EQ(levels, ChallengeTable::GetCount() - 5) << "all but the five card challenges have levels";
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

/// How a place of the first campaigns' maps is left: as the first hero's armory is (its own
/// events, covered with his), by the catapult that stands in it, by the exit warp at its far
/// end, which counts the event as done, by the same exit held locked until the course's relic
/// is bought (the buying is the merchants' own test), or by the exchange battle's round clock,
/// whose end moves the session on to its next round.
enum Way { kWay_Armory, kWay_Catapult, kWay_Exit, kWay_BoughtExit, kWay_Clock };
struct MapPlace {
    int32 state;
    uint32 hero;
    Way way;
};
const MapPlace kMapPlaces[] = {
    {GAMESTATE_ARMORER, kPlayerType_Devove, kWay_Armory},
    {GAMESTATE_CATAPULT, kPlayerType_Gorvin, kWay_Catapult},
    {GAMESTATE_CATAPULT, kPlayerType_Devove, kWay_Catapult},
    {GAMESTATE_RELIC_1, kPlayerType_Gorvin, kWay_BoughtExit},
    {GAMESTATE_RELIC_2, kPlayerType_Gorvin, kWay_Exit},
    {GAMESTATE_RELIC_3, kPlayerType_Gorvin, kWay_Exit},
    {GAMESTATE_RELIC_1, kPlayerType_Devove, kWay_BoughtExit},
    {GAMESTATE_RELIC_2, kPlayerType_Devove, kWay_Exit},
    {GAMESTATE_RELIC_3, kPlayerType_Devove, kWay_Exit},
    {GAMESTATE_ENCOUNTER_BRSETUP, kPlayerType_Gorvin, kWay_Exit},
    {GAMESTATE_SP_BATTLEGROUND, kPlayerType_Gorvin, kWay_Clock},
};

constexpr int32 kTypeWarp = 2, kTypeCatapult = 178;

// Each place the first campaigns' maps send a hero to loads its level with the hero in it and
// its way out: a hero walked onto a relic room's exit leaves it with the relic's stage counted.
TEST_F(StateLogSweepTest, TheMapsPlacesLoadWithTheirWayOut) {
    LoadMenuAssets();
    BuildHeroes();
    for (const MapPlace& place : kMapPlaces) {
        SCOPED_TRACE(testing::Message() << "state " << place.state << " (" << g_gameStates[place.state].shortName
                                        << "), hero " << place.hero);
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = place.hero;
        g_sessionManager.SetPlayersHero();
        m_log.Clear();
        Enter(place.state, 40, kFrameStep);
        ASSERT_EQ(tbGameFlow::GetState(), place.state);
        std::istringstream in(m_log.Text());
        for (std::string line; std::getline(in, line);) EXPECT_FALSE(SaysLevelFileMissing(line)) << line;
        gkEnv* screen = Screen();
        ASSERT_NE(screen, nullptr);
        tbActor* hero = nullptr;
        for (int32 i = 0; i < 240 && !hero; ++i) {
            StepFrames(1);
            hero = screen->FindActorByType(1);
        }
        ASSERT_NE(hero, nullptr) << "no hero stands in the level";
        if (place.way == kWay_Catapult) {
            EXPECT_EQ(FindAll(screen, kTypeCatapult).size(), 1u) << "the catapult that leaves it";
        } else if (place.way == kWay_Exit) {
            const std::vector<tbActor*> exits = FindAll(screen, kTypeWarp);
            ASSERT_EQ(exits.size(), 1u) << "the exit that ends it";
            MoveHero(hero, exits[0]->GetPosition());
            for (int32 i = 0; i < 600 && tbGameFlow::GetState() == place.state; ++i) StepFrames(1);
            EXPECT_NE(tbGameFlow::GetState(), place.state) << "the exit did not take the hero out";
            const uint64 bit = Warp::StageBitFor(place.state);
            if (bit) {
                EXPECT_NE(g_saveSlot.uProgressFlags & bit, 0u) << "the relic's stage is not counted";
            }
        } else if (place.way == kWay_BoughtExit) {
            EXPECT_EQ(FindAll(screen, kTypeWarp).size(), 1u) << "the exit that ends it";
            EXPECT_TRUE(Warp::IsLocked(screen)) << "the exit is open before the relic is bought";
        } else if (place.way == kWay_Clock) {
            EXPECT_TRUE(FindAll(screen, kTypeWarp).empty());
            const int32 round = g_sessionManager.GetRoundNumber();
            for (int32 i = 0; i < 60 * 20 && g_sessionManager.GetRoundNumber() == round; ++i) StepFrames(1);
            EXPECT_NE(g_sessionManager.GetRoundNumber(), round) << "the round never ended";
        }
        tbGameFlow::DestroyWorlds();
    }
}

}  // namespace

}  // namespace StateLogSweepTests
