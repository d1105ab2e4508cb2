// The challenge manager: the rule keys and the order they are read in, the loadouts per hero,
// the clock (its start delay, the time up at one second left, a clock item), the goals, the
// clear and failure with their banners and save bits, the retry menu's timing and answers,
// the controller-light pulse and the timed play's end.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/DevoveItemTable.h"
#include "framework/GameStateTable.h"
#include "framework/ItemDefines.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "menus/TitleBanner.h"
#include "minigames/ChallengeManager.h"
#include "minigames/ChallengeTable.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbAchievements.h"
#include "tbGLTestContext.h"
#include "tbActionMapWriter.h"
#include "tbStringTableWriter.h"
#include "tbTempFolder.h"
#include "ui/tbMenuManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

namespace ChallengeManagerTests {

namespace {

using Props = std::vector<std::pair<const char*, const char*>>;

void GoToChallengeState(int32 state) {
    tbGameFlow::Reset();
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i)
        tbGameFlow::Update(0.05f);
}

/// The rules of `props` read into `manager`.
void Read(ChallengeManager& manager, const Props& props) {
    std::vector<tbProperty> entries;
    for (const auto& p : props) entries.push_back({tbHash::HashString(p.first), p.second});
    manager.ReadRules(entries.data(), uint32(entries.size()));
}

void ResetRecords() {
    g_sessionManager.Reset();
    g_saveSlot = SaveData();
    g_saveRecord = SaveRecord();
    g_newChallengeClear = -1;
}

TEST(ChallengeRules, KeysGiveTheirFieldsClampedAndInOrder) {
    GoToChallengeState(GAMESTATE_CHALLENGE_01);
    using Read64 = int64 (*)(const ChallengeManager&);
    const Read64 goal = [](const ChallengeManager& m) { return int64(m.GetGoal()); };
    const Read64 start = [](const ChallengeManager& m) { return int64(m.GetStartKind()); };
    const Read64 healthStart = [](const ChallengeManager& m) { return int64(m.GetHealthStart()); };
    const Read64 healthMax = [](const ChallengeManager& m) { return int64(m.GetHealthMax()); };
    const Read64 moves = [](const ChallengeManager& m) { return int64(m.GetDisabledMoves()); };
    const Read64 hero = [](const ChallengeManager&) { return int64(g_saveSlot.uPlayerType); };
    const Read64 complete = [](const ChallengeManager& m) { return int64(m.GetCompleteTimer()); };
    const Read64 enemies = [](const ChallengeManager& m) { return int64(m.GetEnemyCount()); };
    const Read64 gold = [](const ChallengeManager& m) { return int64(m.GetGoldGoal()); };
    const Read64 magic = [](const ChallengeManager& m) { return int64(m.GetMagicMax()) * 1000 + m.GetMagicStart(); };
    const Read64 boss = [](const ChallengeManager& m) { return int64(m.GetBossValue() * 10.0f); };
    const Read64 limit = [](const ChallengeManager& m) { return int64(m.GetTimeLimit()); };
    const Read64 drops = [](const ChallengeManager& m) { return int64(m.CanEnemiesDrop()); };
    const struct {
        Props props;
        Read64 read;
        int64 expected;
    } cases[] = {
        {{}, goal, 3},
        {{{"goal", "collectRirozudo"}}, goal, 0},
        {{{"goal", "iron Man"}}, goal, 4},
        {{{"goal", "survive"}}, goal, 5},
        {{{"goal", "defeatEverything"}}, goal, 3},
        {{{"goal", "defeatBoss"}}, start, 1},
        {{{"goal", "defeatBoss"}, {"start", "flyin"}}, start, 0},
        {{{"start", "standing"}}, start, 1},
        {{}, start, 2},
        {{{"completeTimer", "3"}}, complete, 8},
        {{{"healthStart", "0"}}, healthStart, 1},
        {{{"healthMax", "4"}, {"healthStart", "12"}}, healthStart, 8},
        {{{"healthMax", "4"}, {"healthStart", "12"}}, healthMax, 8},
        {{{"healthMax", "200"}}, healthMax, 255},
        {{{"healthMax", "0"}}, healthMax, 1},
        {{{"healthMax", "0"}}, healthStart, 1},
        {{{"enemyCount", "-3"}}, enemies, 0},
        {{{"enemyCount", "7"}}, enemies, 7},
        {{{"pacifism", "TRUE"}}, moves, 0xF},
        {{{"pacifism", "TRUE"}, {"disableAttack", ""}, {"disableCharge", ""}}, moves, 0xF},
        {{{"pacifism", "TRUE"}, {"disableJump", ""}}, moves, 0x1F},
        {{{"pacifism", "true"}}, moves, 0},
        {{{"disableAttack", "0"}}, moves, 0x1},
        {{{"disableDownThrust", ""}, {"disableJump", ""}}, moves, 0x12},
        {{{"disableCoreAttacks", "x"}}, moves, 0xB},
        {{{"player", "DVK"}}, hero, 1},
        {{{"player", "DDVK"}}, hero, 2},
        {{{"player", "ZVK"}}, hero, 3},
        {{{"player", "zvk"}}, hero, 0},
        {{{"goldGoal", "70000"}}, gold, 65535},
        {{{"goldGoal", "250"}}, gold, 250},
        {{{"magicMax", "300"}, {"magicStart", "-5"}}, magic, 255000},
        {{}, magic, 50050},
        {{{"bossValue", "2.5"}}, boss, 25},
        {{{"timeLimit", "60"}}, limit, 60},
        {{{"enemyCantDrop", "no"}}, drops, 0},
        {{}, drops, 1},
    };
    for (const auto& c : cases) {
        ResetRecords();
        ChallengeManager manager(0, 0.0f);
        Read(manager, c.props);
        std::string text;
        for (const auto& p : c.props) text += std::string(p.first) + "=" + p.second + " ";
        EXPECT_EQ(c.read(manager), c.expected) << text;
    }
    ResetRecords();
}

TEST(ChallengeRules, EveryHeroTakesItsOwnLoadout) {
    GoToChallengeState(GAMESTATE_CHALLENGE_01);
    const int32 relic = 3;
    const int32 other = 5;
    const char* relicName = ItemDefines::Get(SubWeaponUtil::GetSubWeaponItemType(relic)).name;
    const char* otherName = ItemDefines::Get(SubWeaponUtil::GetSubWeaponItemType(other)).name;
    ASSERT_TRUE(relicName && relicName[0] && otherName && otherName[0]);

    // The first hero: TRUE collects, 1 and 2 hand a spawn sub-weapon to a player.
    ResetRecords();
    g_saveSlot.uSubWeaponCollected = 0xFFull;
    ChallengeManager first(0, 0.0f);
    Read(first, {{relicName, "TRUE"}, {otherName, "2"}, {"armor", "armorHeavy"}, {"sparkUpgrade", ""}});
    EXPECT_EQ(g_saveSlot.uSubWeaponCollected, uint64(1) << relic) << "the collected bits replace the old";
    EXPECT_EQ(g_saveSlot.uPlayerSubWeaponCurrent, uint32(relic));
    EXPECT_EQ(first.GetSubWeapon(1), other);
    EXPECT_EQ(first.GetSubWeapon(0), 0);
    EXPECT_EQ(g_saveSlot.uPlayerArmor, 4u);
    EXPECT_EQ(g_saveSlot.uPlayerUpgrades, 0x4u);

    // The reaper: 1 and 2 set the upgrade level, "TRUE" reads as 0 and gives nothing.
    ResetRecords();
    ChallengeManager reaper(0, 0.0f);
    Read(reaper, {{"player", "DDVK"}, {relicName, "2"}, {otherName, "TRUE"}, {"armor", "armorDevedidGarish"}});
    EXPECT_EQ(g_saveSlot.rSubWeaponUpgradeLevel[relic], 1u);
    EXPECT_EQ(g_saveSlot.uSubWeaponCollected, uint64(1) << relic);
    EXPECT_EQ(g_saveSlot.uPlayerArmor, 6u);

    // The king: present sub-weapons are collected; upgrades go to both words.
    ResetRecords();
    ChallengeManager king(0, 0.0f);
    Read(king, {{"player", "ZVK"}, {otherName, "0"}, {"voltImpact", ""}, {"armor", "armorChaos"}});
    EXPECT_EQ(g_saveSlot.uSubWeaponCollected, uint64(1) << other);
    EXPECT_EQ(g_saveSlot.uPlayerUpgrades, 0x4u);
    EXPECT_EQ(g_saveSlot.uPlayerUpgradesActive, 0x4u);
    EXPECT_EQ(g_saveSlot.uPlayerArmor, 0u) << "an armour of another hero is the default";

    // The alchemist: named parts go into their slots over her first bomb's parts.
    ResetRecords();
    ChallengeManager alchemist(0, 0.0f);
    const int32 part = 71;
    const int32 partSlot = DevoveItemTable::FindRow(part).category;
    ASSERT_TRUE(partSlot >= 0 && partSlot < 4);
    Read(alchemist, {{"player", "DVK"}, {ItemDefines::Get(part).name, ""}, {"armor", "armorDevoveGoo"}});
    EXPECT_EQ(g_saveSlot.rPlayerEquipment[partSlot], uint32(part));
    for (int32 i = 0; i < 4; ++i) {
        if (i == partSlot) continue;
        EXPECT_NE(g_saveSlot.rPlayerEquipment[i], 0u) << "part " << i << " has its default";
    }
    EXPECT_TRUE(DevoveItemTable::IsCollected(g_saveSlot, part));
    EXPECT_EQ(g_saveSlot.uEquipmentNotify, 0xFFFFFFu);
    EXPECT_EQ(g_saveSlot.uPlayerArmor, 4u);

    // The first hero's armour numbers skip 7, which no name (not even an empty one) gives.
    ResetRecords();
    ChallengeManager unnamed(0, 0.0f);
    Read(unnamed, {{"armor", ""}});
    EXPECT_EQ(g_saveSlot.uPlayerArmor, 0u);
    ResetRecords();
    ChallengeManager zare(0, 0.0f);
    Read(zare, {{"armor", "armorZare"}});
    EXPECT_EQ(g_saveSlot.uPlayerArmor, 8u);
    ResetRecords();
}

TEST(ChallengeRules, TheClearPulseRunsBetweenItsTwoColours) {
    const struct {
        f32 pulse;
        f32 direction;
        uint32 colour;
    } cases[] = {
        {0.0f, 1.0f, 0xE1E1E100u},  {0.25f, 1.0f, 0xE1C8C870u}, {0.5f, 1.0f, 0xE1AFAFE1u},
        {0.0f, -1.0f, 0xE1AFAFE1u}, {0.9f, 1.0f, 0xE1AFAFE1u},  {0.9f, -1.0f, 0xE1E1E100u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChallengeManager::PulseColour(c.pulse, c.direction), c.colour) << c.pulse << " " << c.direction;
}

/// A HUD that only says it is there.
class ChallengeTestHud : public gkEnvHud {
public:
    void Update(f32) override {}
    void Refresh() override {}
    void SetTarget(gkEnvPlayer*) override {}
    void StartRunTimer(f32) override {}
    void SetChallengeManager(gkEnvChallenge*) override {}
    void EnterDemoDisplay() override {}
};

class ChallengeManagerTest : public ::testing::Test {
protected:
    static constexpr f32 kStep = 0.0625f;

    void SetUp() override {
        WriteStrings();
        Open(GAMESTATE_CHALLENGE_01);
    }
    /// Two intro texts and the banners' texts in "loctext/menus.stb" (read before any screen looks for the file).
    void WriteStrings() {
        const std::pair<const char*, const char*> rows[] = {
            {"challenge_intro_gold", "Collect %i gold!"},
            {"challenge_intro_defeat", "Defeat them all!"},
            {"challenge_clear", "CLEAR"},
            {"challenge_failure", "FAILED"},
        };
        ::mkdir(m_folder.File("loctext").c_str(), 0755);
        tbStringTableWriter master({"Key"});
        tbStringTableWriter english({"Text"});
        for (const auto& row : rows) {
            master.AddRow(row.first, {row.first}, nullptr);
            english.AddRow(row.first, {row.second}, nullptr);
        }
        m_folder.WriteFile("loctext/menus.stm", master.BuildTable());
        m_folder.WriteFile("loctext/menus_eng.stl", english.BuildSegment());
    }
    void TearDown() override {
        m_screen.reset();
        ResetRecords();
        // The retry and timed-play tests leave a change of state under way.
        tbGameFlow::Reset();
    }
    void Open(int32 state) {
        m_screen.reset();
        ResetRecords();
        GoToChallengeState(state);
        m_screen = std::make_unique<ObjectTestScreen>(gkEnv::kMode_Challenge);
        m_hero = ObjectTestHero::Add(*m_screen, tbVector3(0.0f, 0.0f, 0.0f));
        m_hero->EnterState(0);
    }
    ChallengeManager& Manager() { return *static_cast<ChallengeManager*>(m_screen->Env().GetChallengeManager()); }
    /// Rules, then the player through the manager as the screen hands it over.
    void Rules(const Props& props) {
        Read(Manager(), props);
        Manager().ApplyToPlayer(m_hero);
    }
    /// Updates until the run state leaves `state` or `limit` updates ran; the updates run.
    int32 RunWhile(int32 state, int32 limit) {
        int32 n = 0;
        while (n < limit && Manager().GetRunState() == state) {
            Manager().Update(kStep);
            ++n;
        }
        return n;
    }

    tbGLTestContext m_gl;
    /// The working directory from here on (the GL context's own folder stays behind).
    tbTempFolder m_folder;
    std::unique_ptr<ObjectTestScreen> m_screen;
    ObjectTestHero* m_hero = nullptr;
};

TEST_F(ChallengeManagerTest, TheClockStartsAfterItsDelayAndEndsAtOneSecondLeft) {
    EXPECT_EQ(Manager().GetChallengeIndex(), 4);
    Rules({{"timeLimit", "3"}, {"healthStart", "3"}, {"healthMax", "2"}});
    EXPECT_EQ(m_hero->GetMaxHealth(), 4);
    EXPECT_TRUE(Manager().HasTimeLimit());
    Manager().Update(kStep);
    EXPECT_EQ(Manager().GetElapsed(), 0.0f) << "0.1 s pass before the clock runs";
    Manager().Update(kStep);
    EXPECT_EQ(Manager().GetElapsed(), kStep);
    RunWhile(ChallengeManager::kRun_Running, 200);
    EXPECT_TRUE(Manager().HasFailed()) << "any goal but survive fails as time runs out";
    EXPECT_FLOAT_EQ(Manager().GetTimeRemaining(), 1.0f);
    auto* banner = static_cast<TitleBanner*>(m_screen->Env().GetIntroBanner());
    ASSERT_NE(banner, nullptr);
    EXPECT_STREQ(banner->GetTitle(), "FAILED");
    EXPECT_FLOAT_EQ(banner->GetDuration(), 1.5f);

    // A standing start waits 2 s, and a survive challenge clears as time runs out.
    Open(GAMESTATE_CHALLENGE_01);
    Rules({{"timeLimit", "4"}, {"start", "standing"}, {"goal", "survive"}});
    for (int32 i = 0; i < 31; ++i) Manager().Update(kStep);
    EXPECT_EQ(Manager().GetElapsed(), 0.0f);
    Manager().Update(kStep);
    EXPECT_EQ(Manager().GetElapsed(), kStep);
    RunWhile(ChallengeManager::kRun_Running, 200);
    EXPECT_TRUE(Manager().IsCleared());
    EXPECT_FLOAT_EQ(Manager().GetTimeRemaining(), 1.0f);
}

TEST_F(ChallengeManagerTest, AClockItemMayTakeTheClockBelowZero) {
    Rules({{"timeLimit", "60"}});
    for (int32 i = 0; i < 49; ++i) Manager().Update(kStep);
    EXPECT_FLOAT_EQ(Manager().GetElapsed(), 3.0f);
    Manager().AddTime(5.0f);
    EXPECT_FLOAT_EQ(Manager().GetElapsed(), -2.0f);
    EXPECT_FLOAT_EQ(Manager().GetTimeRemaining(), 62.0f) << "the time left may pass the limit";

    // The clock holds while the player is in a start state or a boss stopped it.
    m_hero->EnterState(37);
    Manager().Update(kStep);
    EXPECT_FLOAT_EQ(Manager().GetElapsed(), -2.0f);
    m_hero->EnterState(0);
    Manager().StopClock();
    Manager().Update(kStep);
    EXPECT_FLOAT_EQ(Manager().GetElapsed(), -2.0f);
}

TEST_F(ChallengeManagerTest, DefeatEnemiesClearsAfterTenFramesOnItsCountOrAnEmptyLevel) {
    Rules({{"goal", "defeatEnemies"}});
    EXPECT_EQ(RunWhile(ChallengeManager::kRun_Running, 20), 11) << "cleared on the 11th frame";
    EXPECT_TRUE(Manager().IsCleared());

    Open(GAMESTATE_CHALLENGE_01);
    Rules({{"goal", "defeatEnemies"}, {"enemyCount", "2"}});
    EXPECT_EQ(RunWhile(ChallengeManager::kRun_Running, 20), 20);
    Manager().AddKills(1);
    Manager().Update(kStep);
    EXPECT_FALSE(Manager().IsCleared());
    Manager().AddKills(1);
    Manager().Update(kStep);
    EXPECT_TRUE(Manager().IsCleared());
}

TEST_F(ChallengeManagerTest, OnlyTheFirstClearIsNewAndAClearAfterAFailureCounts) {
    Rules({});
    Manager().ShowFailure();
    EXPECT_TRUE(Manager().HasFailed());
    Manager().ShowClear(false);
    EXPECT_TRUE(Manager().IsCleared());
    EXPECT_EQ(g_newChallengeClear, 4);
    EXPECT_TRUE(SaveData::IsChallengeCleared(0, 0));
    EXPECT_TRUE(m_screen->Env().IsLevelFinished());
    auto* banner = static_cast<TitleBanner*>(m_screen->Env().GetIntroBanner());
    ASSERT_NE(banner, nullptr);
    EXPECT_STREQ(banner->GetTitle(), "CLEAR");
    EXPECT_FLOAT_EQ(banner->GetDuration(), 6.5f);
    Manager().ShowFailure();
    EXPECT_TRUE(Manager().IsCleared()) << "a finished level fails no more";

    // The next attempt finds the bit set and leaves the new clear empty.
    const SaveRecord kept = g_saveRecord;
    m_screen.reset();
    GoToChallengeState(GAMESTATE_CHALLENGE_01);
    g_saveRecord = kept;
    m_screen = std::make_unique<ObjectTestScreen>(gkEnv::kMode_Challenge);
    EXPECT_EQ(g_newChallengeClear, -1);
    Manager().ShowClear(false);
    EXPECT_EQ(g_newChallengeClear, -1);

    // A state without a row records nothing.
    m_screen.reset();
    GoToChallengeState(GAMESTATE_PLAINS);
    g_saveRecord = SaveRecord();
    m_screen = std::make_unique<ObjectTestScreen>(gkEnv::kMode_Challenge);
    EXPECT_EQ(Manager().GetChallengeIndex(), -1);
    Manager().ShowClear(false);
    EXPECT_EQ(g_newChallengeClear, -1);
    EXPECT_EQ(g_saveRecord.uChallengeGKFlags, 0u);
}

TEST_F(ChallengeManagerTest, ARespawnCancelsTheFailureAndTheRetryMenuComesAfterItsDelay) {
    ObjectTestHero* partner = ObjectTestHero::Add(*m_screen, tbVector3(2.0f, 0.0f, 0.0f), 1);
    partner->EnterState(0);
    Rules({});
    Manager().ShowFailure();
    partner->EnterState(89);
    Manager().Update(kStep);
    EXPECT_EQ(Manager().GetRunState(), int32(ChallengeManager::kRun_Running));

    partner->EnterState(0);
    Manager().ShowFailure();
    const f32 step = 0.25f;
    for (int32 i = 0; i < 7; ++i) Manager().Update(step);
    EXPECT_EQ(Manager().GetRetryMenu(), nullptr) << "not before 1.75 s";
    Manager().Update(step);
    ASSERT_NE(Manager().GetRetryMenu(), nullptr);
    EXPECT_TRUE(m_hero->WasKilledByChallenge()) << "the survivors die with the failure";
    EXPECT_TRUE(partner->WasKilledByChallenge());

    Manager().OnSelectAction(ChallengeManager::kRetryItem);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_CHALLENGE_01) << "retry restarts the state";
    GoToChallengeState(GAMESTATE_CHALLENGE_01);
    Manager().OnSecondaryAction(ChallengeManager::kBackItem);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_CHALLENGE);
}

TEST_F(ChallengeManagerTest, TheRetryMenuWaitsForTheAttackHeldFromPlayToBeLetGo) {
    ASSERT_TRUE(m_screen->Input().Ok());
    tbInput::SetPlayerChannel(0, 0);
    // The game's own bindings on the first player's controller, as the executable loads them.
    std::vector<uint8> map;
    std::string error;
    ASSERT_TRUE(tbActionMapWriter::Write(tbActionMapWriter::DefaultActions(), &map, &error)) << error;
    Rules({});
    ASSERT_TRUE(tbInput::GetControllerForPlayer(0)->SetActionMap(map.data(), uint32(map.size())));
    const auto step = [this] {
        m_screen->Input().Frame(kStep);
        Manager().Update(kStep);
    };
    // The hero dies with attack (J, also the menus' back) held down.
    m_screen->Input().Key(SDL_SCANCODE_J, true);
    Manager().ShowFailure();
    for (int32 i = 0; i < 120 && !Manager().GetRetryMenu(); ++i) step();
    ASSERT_NE(Manager().GetRetryMenu(), nullptr);
    for (int32 i = 0; i < 30; ++i) step();
    EXPECT_FALSE(Manager().GetRetryMenu()->IsEnabled()) << "the held attack is not read as back";
    m_screen->Input().Key(SDL_SCANCODE_J, false);
    step();
    step();
    EXPECT_TRUE(Manager().GetRetryMenu()->IsEnabled()) << "a new press is";
    EXPECT_FALSE(tbGameFlow::IsChangingState());
}

TEST_F(ChallengeManagerTest, ThePointsOfTheCurrentStateMoveThePlayerStartsAndTheLaterGivesTheRules) {
    const auto props = [](std::initializer_list<std::pair<const char*, const char*>> list) {
        std::vector<tbProperty> entries;
        for (const auto& p : list) entries.push_back({tbHash::HashString(p.first), p.second});
        return entries;
    };
    const std::vector<tbProperty> otherState = props({{"challenge", "GAMESTATE_CHALLENGE_02"}, {"goal", "survive"}});
    const std::vector<tbProperty> early = props({{"challenge", "GAMESTATE_CHALLENGE_01"}, {"goal", "collectRirozudo"}});
    const std::vector<tbProperty> late =
        props({{"challenge", "GAMESTATE_CHALLENGE_01"}, {"PLAYERNUM", "0"}, {"goal", "defeatEnemies"}});
    const std::vector<tbProperty> second = props({{"challenge", "GAMESTATE_CHALLENGE_01"}, {"PLAYERNUM", "1"}});
    const tbVector3 facingLeft(-1.0f, 1.0f, 1.0f);

    // One player start: the second player's start goes to the session.
    {
        tbSpawnManager spawns(&m_screen->Env());
        const auto add = [&](const tbVector3& at, uint32 type, const std::vector<tbProperty>* p) {
            return spawns.AddSpawnPoint(tbSpawnPointDef(type)
                                            .At(at)
                                            .Creation(facingLeft, 0.0f)
                                            .Properties(p ? p->data() : nullptr, p ? uint32(p->size()) : 0u));
        };
        tbSpawnPoint* start = add(tbVector3(0.0f, 0.0f, 0.0f), 1, nullptr);
        add(tbVector3(5.0f, 5.0f, 0.0f), 0, &otherState);
        add(tbVector3(10.0f, 2.0f, 0.0f), 0, &early);
        tbSpawnPoint* lateAt = add(tbVector3(20.0f, 4.0f, 0.0f), 0, &late);
        tbSpawnPoint* secondAt = add(tbVector3(30.0f, 6.0f, 0.0f), 0, &second);
        tbLevel level(&m_screen->Env());
        Manager().LoadRules(&spawns, &level);
        EXPECT_EQ(Manager().GetGoal(), int32(ChallengeManager::kGoal_DefeatEnemies)) << "the later point's rules";
        EXPECT_EQ(start->GetPosition(), lateAt->GetPosition());
        EXPECT_EQ(start->GetCreationVector(), tbVector3(1.0f, 1.0f, 0.0f)) << "the moved start faces right";
        EXPECT_EQ(Manager().GetSecondStart(), 1);
        EXPECT_EQ(g_sessionManager.GetPlayerRecord(1).m_challengePosition, secondAt->GetPosition());
    }

    // Two player starts: the second is moved instead.
    Open(GAMESTATE_CHALLENGE_01);
    tbSpawnManager both(&m_screen->Env());
    tbSpawnPoint* firstStart = both.AddSpawnPoint(tbSpawnPointDef(1).Creation(facingLeft, 0.0f));
    tbSpawnPoint* secondStart = both.AddSpawnPoint(tbSpawnPointDef(1).Creation(facingLeft, 0.0f));
    tbSpawnPoint* secondPoint =
        both.AddSpawnPoint(tbSpawnPointDef(0).At(tbVector3(30.0f, 6.0f, 0.0f)).Properties(second.data(), 2));
    tbLevel bothLevel(&m_screen->Env());
    Manager().LoadRules(&both, &bothLevel);
    EXPECT_EQ(Manager().GetSecondStart(), 0);
    EXPECT_EQ(secondStart->GetPosition(), secondPoint->GetPosition());
    EXPECT_EQ(firstStart->GetCreationVector(), facingLeft) << "no point for the first player: it stays";
}

TEST_F(ChallengeManagerTest, TwoPlayersShareKeyboardAndPadFromTheFirstAttemptOn) {
    ASSERT_TRUE(m_screen->Input().Ok());
    tbInput::SetPlayerChannel(0, 0);
    tbInput::SetPlayerChannel(1, 1);
    Rules({{"multiplayer", ""}});
    EXPECT_TRUE(Manager().IsMultiplayer());
    EXPECT_EQ(g_sessionManager.GetPlayerCount(), 2);
    EXPECT_EQ(tbInput::GetPlayerChannel(0), 1) << "the first player moves to the keyboard's record";
    EXPECT_EQ(tbInput::GetPlayerChannel(1), 0);
    ASSERT_NE(tbInput::GetController(1), nullptr);
    EXPECT_NE(tbInput::GetController(1)->GetKeyboard(), nullptr);

    // A restart keeps whatever pairing the players have by then.
    tbInput::SetPlayerChannel(0, 0);
    tbInput::SetPlayerChannel(1, 1);
    tbGameFlow::ChangeState(GAMESTATE_CHALLENGE_01, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && tbGameFlow::IsChangingState(); ++i) tbGameFlow::Update(0.05f);
    ASSERT_EQ(tbGameFlow::GetPreviousState(), GAMESTATE_CHALLENGE_01);
    Rules({{"multiplayer", ""}});
    EXPECT_EQ(tbInput::GetPlayerChannel(0), 0);
    EXPECT_EQ(tbInput::GetPlayerChannel(1), 1);
}

TEST_F(ChallengeManagerTest, AchievementsAreOffFromTheRulesOn) {
    const bool made = !tbAchievements::Exists();
    if (made) tbAchievements::Create();
    tbAchievements::GetInstance()->SetEnabled(true);
    Manager().LoadRules(nullptr, nullptr);
    EXPECT_FALSE(tbAchievements::GetInstance()->IsEnabled());
    tbAchievements::GetInstance()->SetEnabled(true);
    if (made) tbAchievements::Destroy();
}

TEST_F(ChallengeManagerTest, TheGoldIntroFormatsItsGoalFromData) {
    Open(GAMESTATE_CHALLENGE_02);
    Rules({{"goal", "collectRirozudo"}, {"goldGoal", "120"}});
    EXPECT_STREQ(Manager().GetIntroText(), "Collect 120 gold!");
    Open(GAMESTATE_CHALLENGE_01);
    Rules({{"goal", "defeatEnemies"}});
    EXPECT_STREQ(Manager().GetIntroText(), "Defeat them all!");
}

TEST_F(ChallengeManagerTest, TimedPlayEndsInTheTallyAtItsLimit) {
    m_screen.reset();
    ResetRecords();
    GoToChallengeState(GAMESTATE_PLAINS);
    ChallengeManager timed(ChallengeManager::kRule_TimedRun, 180.0f);
    EXPECT_EQ(timed.GetGoal(), int32(ChallengeManager::kGoal_TimedPlay));
    ChallengeTestHud hud;
    g_saveSlot.fPlayTime = 200.0;
    timed.Update(kStep);
    EXPECT_FALSE(tbGameFlow::IsChangingState()) << "nothing happens before the HUD is there";
    timed.SetHUD(&hud);
    timed.Update(kStep);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_DEATHTALLY);
    EXPECT_DOUBLE_EQ(g_saveSlot.fPlayTime, 180.0);
}

}  // namespace

}  // namespace ChallengeManagerTests
