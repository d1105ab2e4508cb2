// The collectables of a level on the gameplay screen: numbering by campaign, the held marks
// from the save slot, hidden treasures, item gifts and their timer, money bags, the pickups
// collected at once, names, the card-count prompt and the intro player.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tbGameFlow.h"
#include "framework/DialogueManager.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/GameStateTable.h"
#include "framework/HudHint.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "framework/gkEnvMoneyBag.h"
#include "framework/gkEnvNpc.h"
#include "framework/gkLevelHooks.h"
#include "game/GameAreas.h"
#include "player/Player.h"
#include "player/PlayerHUD.h"
#include "scene/tbSpawnPoint.h"
#include "tbInputTestScope.h"
#include "tbLevelWriter.h"
#include "tbSamplePrompts.h"
#include "tbStringTableWriter.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "text/tbTextComponent.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace gkEnvCollectablesTests {

namespace {

void GoToState(int32 state) {
    tbGameFlow::Reset();
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
}

class TestPlayer : public Player {
public:
    TestPlayer(tbEnv* env, int32 index, const tbVector3& at) : Player(env, nullptr, at, index) {}
    void GetItemOffset(tbVector3* offset) const override { *offset = tbVector3(0.0f, 2.0f, 0.0f); }
    void PresentItem(int32 itemId) override { presented = itemId; }
    int32 presented = 0;
};

/// A pickup standing in for the pickup classes: it records what the screen asks of it.
class TestPickup : public tbActor, public gkEnvMoneyBag {
public:
    TestPickup(tbEnv* env, int32 key, int32 item, const tbVector3& at) : tbActor(env, nullptr), item(item) {
        SetTypeKey(key);
        SetPosition(at);
    }
    tbActor* GetActor() override { return this; }
    void OnTouchedBy(gkEnvPlayer* player, bool forced) override {
        toucher = player;
        forcedTouch = forced;
    }
    void TryCollectBy(gkEnvPlayer* player) override { collector = player; }
    void SetHolder(gkEnvPlayer* player, const tbVector3&) override { holder = player; }
    void Detach() override { detached = true; }
    int32 GetPickupState() const override { return state; }
    void SetValue(int32 v) override { value = v; }
    void SetExtra(int32 e) override { extra = e; }
    int32 GetIdentifier() const override { return identifier; }
    bool BelongsTo(const tbActor*) const override { return false; }
    int32 GetValue() const override { return value; }
    int32 GetKind() const override { return 0; }
    bool IsTaken() const override { return false; }
    bool IsOnGround() const override { return true; }
    void Vanish() override { vanished = true; }

    int32 item;
    int32 state = 0;
    int32 value = 0;
    int32 extra = -1;
    int32 identifier = 0;
    gkEnvPlayer* toucher = nullptr;
    gkEnvPlayer* collector = nullptr;
    gkEnvPlayer* holder = nullptr;
    bool forcedTouch = false;
    bool detached = false;
    bool vanished = false;
};

TestPickup* g_lastItem = nullptr;

tbActor* MakeItem(const EntityCreateArgs& args) {
    g_lastItem = new TestPickup(args.GetEnv(), 72, args.GetInt(3), args.GetVector(2));
    return g_lastItem;
}

class TestNpc : public tbActor, public gkEnvNpc {
public:
    TestNpc(tbEnv* env, const char* name) : tbActor(env, nullptr), m_name(name) { SetTypeKey(90); }
    bool IsNamed(const char* name) const override { return m_name == name; }

private:
    std::string m_name;
};

/// A HUD whose prompt can be held open.
class TestHud : public gkEnvHud {
public:
    void Update(f32) override {}
    void Refresh() override {}
    void SetTarget(gkEnvPlayer*) override {}
    void StartRunTimer(f32) override {}
    void SetChallengeManager(gkEnvChallenge*) override {}
    void EnterDemoDisplay() override {}
    bool HasPromptOpen() const override { return promptOpen; }
    void ShowItemInfoPrompt(int32 id, f32 delay) override {
        prompt = id;
        promptDelay = delay;
    }
    bool promptOpen = false;
    int32 prompt = 0;
    f32 promptDelay = 0.0f;
};
TestHud* g_lastHud = nullptr;
gkEnvHud* MakeHud(gkEnvPlayer*, int32, bool, int32) { return g_lastHud = new TestHud(); }

int32 g_cards = 0;
int32 CardCount() { return g_cards; }

/// A spawn point of the fixture level.
struct Spawn {
    const char* name;
    uint16 type;
    std::vector<tbLevelWriter::Property> properties;
    uint16 owner = 0;  ///< 1-based index of its owner, 0 for none
};

class gkEnvCollectablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GoToState(GAMESTATE_PLAINS);
        ResetSession();
        GameAreas::Install();
        EntityFactory::RegisterClass("ItemPickup", &MakeItem);
    }
    void TearDown() override {
        m_env.reset();
        g_sessionManager.ClearFlags();
        gkLevelHooks::Get() = gkLevelHooks();
        tbFont::FreeAll();  // the players' name tags fill the font cache
        EntityFactory::ClearRegistry();
        tbGameFlow::Reset();
    }
    void ResetSession() {
        m_env.reset();
        g_sessionManager.Reset();
        g_sessionManager.ClearFlags();
        g_sessionManager.ClearCheckpoint();
        g_sessionManager.SetCheckpointWord(0);
        g_saveSlot = SaveData();
    }
    gkEnv& MakeEnv(int32 mode) {
        m_env.reset();
        m_env = std::make_unique<gkEnv>(mode);
        m_camera.Reset();
        m_env->SetGameCamera(&m_camera);
        return *m_env;
    }
    /// Writes and loads a level of the spawn points in order (with the level's properties).
    gkEnv& LoadLevel(int32 mode, const std::vector<Spawn>& spawns,
                     const std::vector<tbLevelWriter::Property>& properties = {}) {
        tbLevelWriter w;
        for (const auto& property : properties) w.AddProperty(property.name, property.text);
        f32 x = 0.0f;
        for (const Spawn& s : spawns) {
            tbLevelWriter::SpawnPoint p;
            p.name = s.name;
            p.x = x += 16.0f;
            p.y = 50.0f;
            p.type = s.type;
            p.mode = 1;
            p.ownerLink = s.owner;
            p.properties = s.properties;
            w.AddSpawnPoint(p);
        }
        std::string error;
        EXPECT_TRUE(w.WriteFile(m_folder.File("level.lvb"), &error)) << error;
        gkEnv& env = MakeEnv(mode);
        env.LoadLevel("level.lvb");
        m_points.clear();
        for (tbListNode* n = env.GetSpawnManager()->GetSpawnPoints().GetHead(); n; n = n->GetNext()) {
            m_points.push_back(n->Get<tbSpawnPoint>());
        }
        EXPECT_EQ(m_points.size(), spawns.size());
        return env;
    }
    TestPlayer* AddPlayer(int32 index, const tbVector3& at = tbVector3(10.0f, 5.0f, 0.0f)) {
        auto* player = new TestPlayer(m_env.get(), index, at);
        m_env->AddActor(player);
        m_env->RegisterPlayer(player, index > 0);
        return player;
    }

    tbTempFolder m_folder;
    tbInputTestScope m_input;
    tbGameCamera m_camera;
    std::unique_ptr<gkEnv> m_env;
    std::vector<tbSpawnPoint*> m_points;
};

// --- Numbering and held marks ---------------------------------------------------------------------

TEST_F(gkEnvCollectablesTest, EachCampaignNumbersItsOwnCollectables) {
    const std::vector<Spawn> level = {
        {"coin", 196, {}},
        {"skull", 242, {}},
        {"crown", 269, {{"ORDER", "3"}}},
        {"crown_plain", 269, {}},
        {"fish", 104, {{"FISH", "devoveCoin"}}},
        {"other_fish", 104, {{"FISH", "golden"}}},
        {"medal_chest", 20, {{"MERIT", "1"}}},
        {"coin2", 196, {}},
    };
    struct Case {
        const char* what;
        uint32 hero;
        int32 state;
        uint32 heldWord;  ///< rStageCollectables of the level's index
        int32 levelIndex;
        f32 numbers[8];  ///< first floats; -1 where none is given
        f32 held[8];
    } const cases[] = {
        {"alchemist", 1, GAMESTATE_VUVAVARUV, 0x5u, 1, {0, -1, -1, -1, 1, -1, -1, 2}, {1, 0, 0, 0, 0, 0, 0, 1}},
        {"reaper", 2, GAMESTATE_SKY_GALLEON, 0x1u, 2, {-1, 0, -1, -1, -1, -1, -1, -1}, {0, 1, 0, 0, 0, 0, 0, 0}},
        {"king: ORDER numbers, medals count",
         3,
         GAMESTATE_ZVK_WORLD1_PLAINS_2,
         0xEu,
         1,
         {-1, -1, 2, 1, -1, -1, -1, -1},
         {0, 0, 1, 1, 0, 0, 1, 0}},
        {"first hero has none",
         0,
         GAMESTATE_PLAINS,
         0xffu,
         0,
         {-1, -1, -1, -1, -1, -1, -1, -1},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a hub numbers nothing",
         1,
         GAMESTATE_VILLAGE,
         0xffu,
         -1,
         {-1, -1, -1, -1, -1, -1, -1, -1},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a state without bits",
         1,
         GAMESTATE_MOBILITY_GYM,
         0xffu,
         -1,
         {-1, -1, -1, -1, -1, -1, -1, -1},
         {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        GoToState(c.state);
        ResetSession();
        g_saveSlot.uPlayerType = c.hero;
        EXPECT_EQ(gkEnv::GetCollectableLevelIndex(), c.levelIndex) << c.what;
        if (c.levelIndex >= 0) g_saveSlot.rStageCollectables[c.levelIndex] = c.heldWord;
        LoadLevel(0, level);
        for (size_t i = 0; i < level.size(); ++i) {
            const f32 number = c.numbers[i] < 0.0f ? 0.0f : c.numbers[i];
            EXPECT_FLOAT_EQ(m_points[i]->GetKeptValue(0), number) << c.what << ": " << level[i].name;
            EXPECT_FLOAT_EQ(m_points[i]->GetKeptValue(1), c.held[i]) << c.what << ": " << level[i].name;
        }
    }
}

TEST_F(gkEnvCollectablesTest, NumbersBeyondTheWordAreNeverHeld) {
    GoToState(GAMESTATE_ZVK_WORLD1_PLAINS_2);
    g_saveSlot.uPlayerType = 3;
    g_saveSlot.rStageCollectables[1] = 0xffffffffu;
    LoadLevel(0, {{"high", 269, {{"ORDER", "33"}}}, {"last", 269, {{"ORDER", "32"}}}});
    EXPECT_FLOAT_EQ(m_points[0]->GetKeptValue(0), 32.0f);
    EXPECT_FLOAT_EQ(m_points[0]->GetKeptValue(1), 0.0f) << "number 32";
    EXPECT_FLOAT_EQ(m_points[1]->GetKeptValue(0), 31.0f);
    EXPECT_FLOAT_EQ(m_points[1]->GetKeptValue(1), 1.0f);
}

TEST_F(gkEnvCollectablesTest, TakenTreasuresStayGone) {
    const std::vector<Spawn> level = {
        {"chest", 20, {}},
        {"taken", 137, {{"RIROZUDOID", "4"}}, 1},
        {"waiting", 137, {{"RIROZUDOID", "5"}}, 1},
        {"loose", 137, {{"RIROZUDOID", "4"}}},
        {"far", 137, {{"RIROZUDOID", "40"}}, 1},
    };
    g_saveSlot.rRirozudoFlags[2] = 1u << 4;
    tbLogCapture log;
    LoadLevel(0, level, {{"RirozudoGroup", "2"}});
    EXPECT_EQ(m_env->GetRirozudoGroup(), 2);
    EXPECT_EQ(m_points[1]->GetPersistMode(), 13u);
    EXPECT_FALSE(m_points[1]->GetFlag());
    EXPECT_EQ(m_points[2]->GetPersistMode(), 1u);
    EXPECT_EQ(m_points[3]->GetPersistMode(), 1u) << "a treasure outside a chest is its own business";
    EXPECT_EQ(m_points[4]->GetPersistMode(), 1u);
    EXPECT_TRUE(log.Contains("treasure id 40")) << log.Text();
    m_points[0]->SetReleasesContents(true);
    m_env->AssignRirozudoIds();
    EXPECT_FALSE(m_points[0]->ReleasesContents()) << "the chest no longer gives out what was taken";

    // A group the slot has no word for holds nothing.
    ResetSession();
    g_saveSlot.rRirozudoFlags[0] = 0xffffffffu;
    tbLogCapture badGroup;
    LoadLevel(0, level, {{"RirozudoGroup", "4"}});
    EXPECT_EQ(m_points[1]->GetPersistMode(), 1u);
    EXPECT_TRUE(badGroup.Contains("treasure group 4")) << badGroup.Text();
}

TEST_F(gkEnvCollectablesTest, PersistenceModesBySessionAndGamePlus) {
    const std::vector<Spawn> level = {
        {"belt", 113, {}},  {"torch", 25, {}},  {"torch_gp", 25, {{"GAMEPLUS", "FALSE"}}},
        {"ghost", 174, {}}, {"guard", 202, {}}, {"item", 31, {{"GAMEPLUS", "NO"}}},
    };
    struct Case {
        const char* what;
        uint32 hero;
        uint32 completions;
        bool noTorches;
        int32 laurels;
        uint32 modes[6];
        bool ghostsKept;
    } const cases[] = {
        {"plain", 0, 0, false, 0, {5, 1, 1, 1, 1, 1}, false},
        {"game plus", 0, 1, false, 0, {5, 1, 13, 1, 1, 1}, false},
        {"no torches", 0, 0, true, 0, {5, 13, 13, 1, 1, 1}, false},
        {"king's game plus", 3, 1, false, 1, {5, 1, 13, 1, 1, 13}, true},
    };
    for (const Case& c : cases) {
        ResetSession();
        g_saveSlot.uPlayerType = c.hero;
        g_saveSlot.uGameCompleteCount = c.completions;
        g_saveSlot.uGhostRoomsCleared = 3;
        g_sessionManager.SetFlag(70, c.noTorches);
        g_sessionManager.SetMuseumStage(c.laurels);
        LoadLevel(0, level);
        for (size_t i = 0; i < level.size(); ++i) {
            EXPECT_EQ(m_points[i]->GetPersistMode(), c.modes[i]) << c.what << ": " << level[i].name;
        }
        EXPECT_EQ(g_saveSlot.uGhostRoomsCleared, c.ghostsKept ? 3u : 0u) << c.what;
    }
}

// --- Item gifts -----------------------------------------------------------------------------------

TEST_F(gkEnvCollectablesTest, AGiftAfterADelayArrivesInTheUpdateItsTimerRunsOut) {
    gkEnv& env = MakeEnv(0);
    TestPlayer* player = AddPlayer(0);
    g_lastItem = nullptr;
    env.GiveItem(31, 0, 3, 0.5f);
    EXPECT_EQ(g_lastItem, nullptr);
    env.Update(0.3f);
    EXPECT_EQ(g_lastItem, nullptr);
    const tbVector3 before = player->GetPosition();
    env.Update(0.3f);
    ASSERT_NE(g_lastItem, nullptr);
    EXPECT_EQ(g_lastItem->item, 31);
    EXPECT_EQ(g_lastItem->value, 3);
    EXPECT_EQ(g_lastItem->collector, player) << "the item is taken at once";
    EXPECT_EQ(g_lastItem->GetParent(), env.GetRootActor());
    EXPECT_EQ(player->presented, 31);
    const tbVector3 at = g_lastItem->GetPosition();
    EXPECT_FLOAT_EQ(at.x, before.x);
    EXPECT_FLOAT_EQ(at.y, before.y + 2.0f) << "the player's item offset";
    g_lastItem = nullptr;
    env.Update(0.3f);
    EXPECT_EQ(g_lastItem, nullptr) << "one gift";
}

TEST_F(gkEnvCollectablesTest, MealTicketsAreHeldAndRecorded) {
    for (bool left : {false, true}) {
        ResetSession();
        gkEnv& env = MakeEnv(0);
        TestPlayer* player = AddPlayer(0);
        if (left) player->FaceLeft();
        env.GiveItem(141, 5, 1, 0.0f);
        ASSERT_NE(g_lastItem, nullptr);
        EXPECT_EQ(g_lastItem->holder, player);
        EXPECT_EQ(g_lastItem->collector, nullptr);
        EXPECT_EQ(g_lastItem->IsFacingLeft(), left);
        EXPECT_FLOAT_EQ(g_lastItem->GetPosition().x, player->GetPosition().x + (left ? 0.8f : -0.8f));
        EXPECT_FLOAT_EQ(g_lastItem->GetPosition().y, player->GetPosition().y + 2.0f - 0.4f);
        EXPECT_EQ(g_saveSlot.uMealTicketCollected, 1u << 5);
    }
    tbLogCapture log;
    m_env->GiveItem(142, 40, 1, 0.0f);
    EXPECT_EQ(g_saveSlot.uMealTicketCollected, 1u << 5) << "no bit beyond the word";
    EXPECT_TRUE(log.Contains("meal ticket 40")) << log.Text();
    m_env->GiveItem(170, 9, 1, 0.0f);
    EXPECT_EQ(g_lastItem->extra, 9) << "item 170 carries its object";
}

TEST_F(gkEnvCollectablesTest, AGiftWithoutAFirstPlayerIsDropped) {
    gkEnv& env = MakeEnv(0);
    g_lastItem = nullptr;
    tbLogCapture log;
    env.GiveItem(31, 0, 1, 0.0f);
    EXPECT_EQ(g_lastItem, nullptr);
    EXPECT_TRUE(log.Contains("no first player")) << log.Text();

    // Without the item class there is nothing to give either.
    EntityFactory::ClearRegistry();
    AddPlayer(0);
    tbLogCapture noClass;
    env.GiveItem(31, 0, 1, 0.0f);
    EXPECT_TRUE(noClass.Contains("no pickup of item 31")) << noClass.Text();
}

// --- Money bags and pickups collected at once -----------------------------------------------------

TEST_F(gkEnvCollectablesTest, RemovingMoneyBagsByIdentifier) {
    const std::vector<Spawn> level = {{"bag_a", 89, {}}, {"bag_b", 89, {}}, {"bag_c", 89, {}}};
    for (const bool destroy : {false, true}) {
        ResetSession();
        gkEnv& env = LoadLevel(0, level);
        m_points[1]->SetKeptValue(1, 7.0f);
        m_points[2]->SetState(tbSpawnPoint::kState_Spawned);
        auto* mine = new TestPickup(&env, 89, 0, tbVector3());
        auto* theirs = new TestPickup(&env, 89, 0, tbVector3());
        theirs->identifier = 7;
        env.AddActor(mine);
        env.AddActor(theirs);

        env.RemoveMoneyBags(7, destroy);
        EXPECT_FALSE(mine->vanished);
        EXPECT_TRUE(theirs->vanished);
        EXPECT_EQ(m_points[0]->GetPersistMode(), 1u) << "another owner's record";
        if (destroy) {
            EXPECT_EQ(env.GetSpawnManager()->CountSpawnPointsOfType(89), 2u) << "its record is freed";
        } else {
            EXPECT_EQ(m_points[1]->GetPersistMode(), 13u);
        }

        env.RemoveMoneyBags(-1, false);
        EXPECT_TRUE(mine->vanished);
        EXPECT_EQ(m_points[0]->GetPersistMode(), 13u);
        EXPECT_EQ(m_points[2]->GetPersistMode(), 1u) << "a bag on screen keeps its record";
    }
}

TEST_F(gkEnvCollectablesTest, PickupsCollectedAtOnce) {
    gkEnv& env = MakeEnv(4);
    env.CollectKingHearts();  // nobody to collect them
    TestPlayer* first = AddPlayer(0);
    TestPlayer* second = AddPlayer(1);
    auto* heart = new TestPickup(&env, 446, 0, tbVector3());
    auto* bag = new TestPickup(&env, 89, 0, tbVector3());
    auto* loose = new TestPickup(&env, 441, 0, tbVector3());
    auto* held = new TestPickup(&env, 441, 0, tbVector3());
    held->state = 26;
    for (TestPickup* p : {heart, bag, loose, held}) env.AddActor(p);

    env.CollectKingHearts();
    EXPECT_EQ(heart->toucher, first);
    EXPECT_TRUE(heart->forcedTouch);
    env.CollectMoneyBags(second);
    EXPECT_EQ(bag->toucher, second);

    env.CollectBounceGems(second);
    EXPECT_EQ(loose->toucher, nullptr) << "only in the king's New Game Plus";
    g_saveSlot.uPlayerType = 3;
    g_saveSlot.uGameCompleteCount = 1;
    env.CollectBounceGems(second);
    EXPECT_EQ(loose->toucher, second);
    EXPECT_TRUE(held->detached);
    EXPECT_EQ(held->toucher, nullptr);

    env.FlagCollectables();
    EXPECT_TRUE(bag->IsDestroyPending());
    EXPECT_FALSE(heart->IsDestroyPending());
}

// --- Names, the card-count prompt and the intro player --------------------------------------------

TEST_F(gkEnvCollectablesTest, ObjectsByName) {
    gkEnv& env = MakeEnv(0);
    EXPECT_EQ(env.FindObjectByName("bard"), nullptr);
    auto* mom = new TestNpc(&env, "mom");
    auto* bard = new TestNpc(&env, "bard");
    env.AddActor(mom);
    env.AddActor(bard);
    EXPECT_EQ(env.FindObjectByName("bard"), bard);
    EXPECT_EQ(env.FindObjectByName("rooster"), nullptr);
    EXPECT_EQ(env.FindObjectByName(nullptr), nullptr);
}

TEST_F(gkEnvCollectablesTest, TheCardCountPromptWaitsForTheHud) {
    gkLevelHooks::Get().createPlayerHud = &MakeHud;
    gkLevelHooks::Get().getCardCollectionCount = &CardCount;
    GoToState(GAMESTATE_ZVK_AIRSHIP);
    g_saveSlot.uPlayerType = 3;
    gkEnv& env = MakeEnv(1);
    AddPlayer(0);
    ASSERT_NE(g_lastHud, nullptr);

    g_cards = 147;
    env.UpdateCardCountPrompt();
    EXPECT_EQ(g_lastHud->prompt, 0) << "not enough cards";
    g_cards = 148;
    g_lastHud->promptOpen = true;
    env.UpdateCardCountPrompt();
    EXPECT_TRUE(env.IsCardCountPromptPending());
    EXPECT_EQ(g_lastHud->prompt, 0);
    env.Update(1.0f / 60.0f);
    EXPECT_TRUE(env.IsCardCountPromptPending()) << "still open";
    g_lastHud->promptOpen = false;
    env.Update(1.0f / 60.0f);
    EXPECT_FALSE(env.IsCardCountPromptPending());
    EXPECT_EQ(g_lastHud->prompt, 189);
    EXPECT_FLOAT_EQ(g_lastHud->promptDelay, 0.033333335f);

    g_lastHud->prompt = 0;
    g_saveSlot.uDialogueFlags = 0x20000000u;
    env.UpdateCardCountPrompt();
    EXPECT_EQ(g_lastHud->prompt, 0) << "seen already";
}

TEST_F(gkEnvCollectablesTest, TheIntroPlayerBelongsToEvents) {
    EXPECT_TRUE(LoadLevel(1, {}, {{"IntroPlayer", "1"}}).HasIntroPlayer());
    EXPECT_FALSE(LoadLevel(0, {}, {{"IntroPlayer", "1"}}).HasIntroPlayer());
    EXPECT_FALSE(LoadLevel(1, {}).HasIntroPlayer());
}

TEST_F(gkEnvCollectablesTest, ARaisedCardNoticeShowsHowManyCardsAreLeftToFindOnceTheHudIsFree) {
    // The sample text of the notice, as the game reads it.
    ::mkdir(m_folder.File("loctext").c_str(), 0755);
    tbStringTableWriter master({"Key"});
    tbStringTableWriter english({"Text"});
    for (const auto& row : tbSamplePrompts::MenuStrings()) {
        if (row.first != "card_hint_left_to_find") continue;
        master.AddRow(row.first, {row.first}, nullptr);
        english.AddRow(row.first, {row.second}, nullptr);
    }
    m_folder.WriteFile("loctext/menus.stm", master.BuildTable());
    m_folder.WriteFile("loctext/menus_eng.stl", english.BuildSegment());

    gkLevelHooks::Get().createPlayerHud = &MakeHud;
    // Of cards 1 to 148: 140 collected, one lost and one held by an opponent leave six.
    for (int32 id = 1; id <= 140; ++id) g_saveSlot.rCardsCollected[id] = 1;
    g_saveSlot.rCardsLost[141] = 1;
    g_saveSlot.AddNPCOwnedCard(0, 142);
    ASSERT_EQ(g_saveSlot.CountCardsToFind(), 6);
    gkEnv& env = MakeEnv(0);
    AddPlayer(0);
    ASSERT_NE(g_lastHud, nullptr);

    env.Update(1.0f / 60.0f);
    EXPECT_EQ(env.FindComponent<HudHint>(), nullptr) << "nothing is shown before the notice is raised";

    g_cardNoticePending = true;
    g_lastHud->promptOpen = true;
    env.Update(1.0f / 60.0f);
    EXPECT_EQ(env.FindComponent<HudHint>(), nullptr) << "an open prompt comes first";
    EXPECT_TRUE(g_cardNoticePending);

    g_lastHud->promptOpen = false;
    env.Update(1.0f / 60.0f);
    const HudHint* hint = env.FindComponent<HudHint>();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->IsShown());
    EXPECT_STREQ(hint->GetText()->GetText(), "6 cards are still out there to be found");
    EXPECT_FALSE(g_cardNoticePending) << "shown once";

    // With every card accounted for a raised notice has nothing to tell.
    for (int32 id = 1; id <= SaveData::kLastCardId; ++id) g_saveSlot.rCardsCollected[id] = 1;
    for (int32 i = 0; i < int32((HudHint::kShowSeconds + 1.0f) * 60.0f); ++i) env.Update(1.0f / 60.0f);
    ASSERT_FALSE(hint->IsShown());
    g_cardNoticePending = true;
    env.Update(1.0f / 60.0f);
    EXPECT_FALSE(hint->IsShown());
    EXPECT_FALSE(g_cardNoticePending);
}

}  // namespace

}  // namespace gkEnvCollectablesTests
