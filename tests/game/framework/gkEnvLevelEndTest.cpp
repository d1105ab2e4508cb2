// How a level of the gameplay screen ends: stage clears by campaign and flags, the king
// campaign's completions, exits, restarts and the last player's death, with the progress bits,
// the session's records, the next state and its transitions; what a restart keeps of the level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvMoneyBag.h"
#include "framework/gkLevelHooks.h"
#include "game/GameAreas.h"
#include "minigames/ChallengeManager.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbAchievements.h"
#include "tbInputTestScope.h"
#include "tbLevelWriter.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace gkEnvLevelEndTests {

namespace {

void GoToState(int32 state) {
    tbGameFlow::Reset();
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
}

/// One transition as the game flow holds it: kind, duration and hold.
struct Fade {
    int32 kind;
    f32 time;
    f32 hold;
    uint32 colour = tbGameFlowTransitionFade::kDefaultColor;
};

/// The change the flow was asked for: its state and both transitions in the order the calls
/// name them (the flow's in transition, then its out transition, which plays first).
struct Change {
    int32 next;
    Fade first, second;
};

Fade ReadFade(const tbGameFlowTransition* transition) {
    const auto* fade = dynamic_cast<const tbGameFlowTransitionFade*>(transition);
    if (!fade) return Fade{-1, 0.0f, 0.0f};
    Fade out{fade->GetKind(), fade->GetDuration(), fade->GetHold()};
    return out;
}

void ExpectChange(const Change& want, const char* what) {
    EXPECT_EQ(tbGameFlow::GetNextState(), want.next) << what;
    const Fade a = ReadFade(tbGameFlow::GetUncoveringTransition());
    const Fade b = ReadFade(tbGameFlow::GetCoveringTransition());
    EXPECT_EQ(a.kind, want.first.kind) << what;
    EXPECT_FLOAT_EQ(a.time, want.first.time) << what;
    EXPECT_FLOAT_EQ(a.hold, want.first.hold) << what;
    EXPECT_EQ(b.kind, want.second.kind) << what;
    EXPECT_FLOAT_EQ(b.time, want.second.time) << what;
    EXPECT_FLOAT_EQ(b.hold, want.second.hold) << what;
}

class TestPlayer : public Player {
public:
    TestPlayer(tbEnv* env, int32 index) : Player(env, nullptr, tbVector3(), index) {}
    void Enter(int32 state) { GetState().ForceState(state, true); }
    void WriteCarriedValues(PlayerStageRecord& record, bool carry) override {
        record.m_money = carry ? 77 : 11;
        record.m_heroWord = GetPlayerIndex() + 1;
    }
};

/// A money bag standing in for the pickup class: the values a restart keeps.
class TestBag : public tbActor, public gkEnvMoneyBag {
public:
    TestBag(tbEnv* env, int32 identifier, int32 value, const tbVector3& at)
        : tbActor(env, nullptr), m_id(identifier), m_value(value) {
        SetTypeKey(gkEnv::kMoneyBagType);
        SetPosition(at);
    }
    tbActor* GetActor() override { return this; }
    void OnTouchedBy(gkEnvPlayer*, bool) override { ++touched; }
    void TryCollectBy(gkEnvPlayer*) override {}
    void SetHolder(gkEnvPlayer*, const tbVector3&) override {}
    void Detach() override {}
    int32 GetPickupState() const override { return 0; }
    void SetValue(int32 value) override { m_value = value; }
    void SetExtra(int32) override {}
    int32 GetIdentifier() const override { return m_id; }
    bool BelongsTo(const tbActor* object) const override { return object == owner; }
    int32 GetValue() const override { return m_value; }
    int32 GetKind() const override { return 2; }
    bool IsTaken() const override { return taken; }
    bool IsOnGround() const override { return onGround; }
    void Vanish() override { vanished = true; }

    const tbActor* owner = nullptr;
    bool taken = false;
    bool onGround = true;
    bool vanished = false;
    int32 touched = 0;

private:
    int32 m_id;
    int32 m_value;
};

class gkEnvLevelEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tbAchievements::Exists()) tbAchievements::Create();
        GoToState(GAMESTATE_PLAINS);
        ResetSession();
        GameAreas::Install();
    }
    void TearDown() override {
        m_env.reset();
        g_sessionManager.ClearFlags();
        gkLevelHooks::Get() = gkLevelHooks();
        tbFont::FreeAll();  // the players' name tags fill the font cache
        tbGameFlow::Reset();
    }
    /// A fresh session and slot; the screen goes first, since its destructor writes the session.
    void ResetSession() {
        m_env.reset();
        g_sessionManager.Reset();
        g_sessionManager.ClearFlags();
        g_sessionManager.ClearCheckpoint();
        g_sessionManager.SetCheckpointWord(0);
        g_sessionManager.SetFlagsActive(true);
        g_saveSlot = SaveData();
        SaveManager::GetSaveData().uCampaignsCleared = 0;
        SaveManager::GetSaveData().uGamePlusCampaignsCleared = 0;
    }
    gkEnv& MakeEnv(int32 mode) {
        m_env.reset();
        m_env = std::make_unique<gkEnv>(mode);
        m_camera.Reset();
        m_camera.SetUseBoundsOverride(true);
        m_env->SetGameCamera(&m_camera);
        return *m_env;
    }
    TestPlayer* AddPlayer(int32 index) {
        auto* player = new TestPlayer(m_env.get(), index);
        m_env->AddActor(player);
        m_env->RegisterPlayer(player, index > 0);
        return player;
    }

    tbTempFolder m_folder;
    tbInputTestScope m_input;
    tbGameCamera m_camera;
    std::unique_ptr<gkEnv> m_env;
};

// --- Stage clears ---------------------------------------------------------------------------------

TEST_F(gkEnvLevelEndTest, StageClearByStateCampaignAndFlags) {
    const Fade kTo18{18, 2.0f, 0.0f}, kFrom19{19, 3.0f, 1.0f};
    const Fade kWipe4{4, 0.75f, 0.0f}, kWipe19{19, 2.0f, 1.0f};
    struct Case {
        const char* what;
        int32 state;
        uint32 hero;
        int32 mode;
        uint64 progressBefore;
        int32 flag;  ///< a session flag set for the case, 0 for none
        bool coop;
        uint64 progressAfter;
        uint64 resultBits;
        Change change;
    } const cases[] = {
        {"first hero, first clear",
         GAMESTATE_PLAINS,
         0,
         0,
         0,
         0,
         false,
         0x1,
         0x1,
         {GAMESTATE_DREAM_SEQUENCE, kTo18, kFrom19}},
        {"first hero, replay",
         GAMESTATE_PLAINS,
         0,
         0,
         0x1,
         0,
         false,
         0x1,
         0,
         {GAMESTATE_MENU_LEVELMAP, kWipe4, kWipe19}},
        {"alchemist on the plains",
         GAMESTATE_PLAINS,
         1,
         0,
         0,
         0,
         false,
         0x1,
         0x1,
         {GAMESTATE_MENU_LEVELMAP, kWipe4, kWipe19}},
        {"alchemist goes to the village",
         GAMESTATE_VUVAVARUV,
         1,
         0,
         0,
         0,
         false,
         0x2,
         0x2,
         {GAMESTATE_VILLAGE, kTo18, kFrom19}},
        {"alchemist's lab goes to the map",
         GAMESTATE_ALCHEMY_LAB,
         1,
         0,
         0,
         0,
         false,
         0x20,
         0x20,
         {GAMESTATE_MENU_LEVELMAP, kTo18, kFrom19}},
        {"reaper goes to the tower",
         GAMESTATE_SKY_GALLEON,
         2,
         0,
         0,
         0,
         false,
         0x4,
         0x4,
         {GAMESTATE_TOWER_HUB, kTo18, kFrom19}},
        {"co-op first hero still dreams",
         GAMESTATE_PLAINS,
         0,
         0,
         0,
         0,
         true,
         0x1,
         0x1,
         {GAMESTATE_DREAM_SEQUENCE, kTo18, kFrom19}},
        {"tower 1", GAMESTATE_TOWER_OF_END_1, 2, 0, 0, 0, false, 0x200, 0x200, {GAMESTATE_TOWER_HUB, kWipe4, kWipe19}},
        {"tower 4 ends the campaign",
         GAMESTATE_TOWER_OF_END_4,
         0,
         0,
         0,
         0,
         false,
         0x800,
         0x800,
         {GAMESTATE_CINEMA_ENDING_FLYBY_START, {18, 2.0f, 0.0f}, {19, 4.0f, 2.4f}}},
        {"the alchemist's ending",
         GAMESTATE_TOWER_OF_END_4,
         1,
         0,
         0,
         0,
         false,
         0x800,
         0x800,
         {GAMESTATE_CINEMA_ENDING_FLYBY_START, {9, 1.0f, 0.0f}, {12, 1.0f, 2.4f}}},
        {"timed run",
         GAMESTATE_PLAINS,
         0,
         0,
         0,
         266,
         false,
         0x1,
         0x1,
         {GAMESTATE_MENU_DEATHTALLY, {18, 1.0f, 0.0f}, {19, 1.0f, 0.0f}}},
        {"demo",
         GAMESTATE_PLAINS,
         0,
         0,
         0,
         233,
         false,
         0x1,
         0x1,
         {GAMESTATE_MENU_HIGHSCORE, {6, 0.75f, 0.0f}, {5, 0.75f, 0.0f}}},
        {"demo, reaper",
         GAMESTATE_VUVAVARUV,
         2,
         0,
         0,
         233,
         false,
         0x2,
         0x2,
         {GAMESTATE_MENU_DEMOEND, {6, 0.75f, 0.0f}, {5, 0.75f, 0.0f}}},
        {"demo, co-op",
         GAMESTATE_PLAINS,
         0,
         0,
         0,
         233,
         true,
         0x1,
         0x1,
         {GAMESTATE_MENU_STAGE_TALLY, {6, 0.75f, 0.0f}, {5, 0.75f, 0.0f}}},
        {"encounter", GAMESTATE_PLAINS, 0, 2, 0, 0, false, 0, 0, {GAMESTATE_MENU_LEVELMAP, kWipe4, kWipe19}},
        {"sepia wipe",
         GAMESTATE_SEPIA_DIZADI,
         2,
         0,
         0,
         0,
         false,
         0x80000,
         0x80000,
         {GAMESTATE_TOWER_HUB, {20, 2.0f, 0.0f}, {21, 3.0f, 1.0f}}},
        {"a state without bits",
         GAMESTATE_MOBILITY_GYM,
         0,
         0,
         0,
         0,
         false,
         0,
         0,
         {GAMESTATE_DREAM_SEQUENCE, kTo18, kFrom19}},
    };
    for (const Case& c : cases) {
        GoToState(c.state);
        ResetSession();
        g_saveSlot.uPlayerType = c.hero;
        g_saveSlot.uProgressFlags = c.progressBefore;
        g_sessionManager.SetCoop(c.coop);
        gkEnv& env = MakeEnv(c.mode);
        // Set after the screen is made: a timed run's screen needs the gameplay world.
        if (c.flag) g_sessionManager.SetFlag(c.flag, true);
        env.CompleteStage();
        EXPECT_TRUE(env.IsStageClearDone()) << c.what;
        EXPECT_EQ(g_saveSlot.uProgressFlags, c.progressAfter) << c.what;
        EXPECT_EQ(g_sessionManager.GetStageResult().m_stageBits[0], c.resultBits) << c.what;
        ExpectChange(c.change, c.what);
    }
}

TEST_F(gkEnvLevelEndTest, StageClearRecordsItsSideEffects) {
    // The tower's first floor marks the map and, for the reaper's first clear, its map node.
    GoToState(GAMESTATE_TOWER_OF_END_1);
    g_saveSlot.uPlayerType = 2;
    MakeEnv(0).CompleteStage();
    EXPECT_EQ(g_saveSlot.uMapEncounterFlags, 0xc0u);
    EXPECT_EQ(g_saveSlot.uPreviousMapNode, 6u);
    EXPECT_EQ(g_sessionManager.GetLevelState().m_stageMask, 0x200u);

    // A replay of the reaper's stage sets his map action and keeps the map node.
    GoToState(GAMESTATE_TOWER_OF_END_1);
    ResetSession();
    g_saveSlot.uPlayerType = 2;
    g_saveSlot.uProgressFlags = 0x200;
    MakeEnv(0).CompleteStage();
    EXPECT_EQ(g_saveSlot.uPreviousMapNode, 0u);
    EXPECT_EQ(g_saveSlot.uMapActionState, 1u);

    // The ending records its campaign, and the New Game Plus campaign after a finished game.
    for (uint32 completions : {0u, 2u}) {
        GoToState(GAMESTATE_TOWER_OF_END_4);
        ResetSession();
        g_saveSlot.uGameCompleteCount = completions;
        MakeEnv(0).CompleteStage();
        const uint32 bit = HeroTypeDefs::GetHeroDef(0).m_campaignBit;
        EXPECT_EQ(SaveManager::GetSaveData().uCampaignsCleared, bit);
        EXPECT_EQ(SaveManager::GetSaveData().uGamePlusCampaignsCleared, completions ? bit : 0u);
    }

    // The timed run keeps the level and starts the play time at 180 s.
    GoToState(GAMESTATE_PLAINS);
    ResetSession();
    gkEnv& timed = MakeEnv(0);
    g_sessionManager.SetFlag(266, true);
    timed.CompleteStage();
    EXPECT_DOUBLE_EQ(g_saveSlot.fPlayTime, 180.0);
    EXPECT_EQ(g_sessionManager.GetPendingReturnState(), GAMESTATE_PLAINS);

    // An encounter reports a left stage; the alchemist's fight with the ruzeze marks the map.
    GoToState(GAMESTATE_ENCOUNTER_FENMOK_RUZEZE);
    ResetSession();
    g_saveSlot.uPlayerType = 1;
    MakeEnv(2).CompleteStage();
    EXPECT_EQ(g_sessionManager.GetStageResult().m_kind, int32(StageResultRecord::kEncounterWon));
    EXPECT_EQ(g_saveSlot.uMapEncounterFlags, 0x80u);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_VILLAGE) << "the fight counts as a normal clear";
}

TEST_F(gkEnvLevelEndTest, AChallengeShowsItsClearAndChangesNothing) {
    GoToState(GAMESTATE_PLAINS);
    gkEnv& env = MakeEnv(3);
    env.CompleteStage();
    const auto* challenge = static_cast<const ChallengeManager*>(env.GetChallengeManager());
    ASSERT_NE(challenge, nullptr);
    EXPECT_TRUE(challenge->IsCleared());
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    EXPECT_EQ(g_saveSlot.uProgressFlags, 0u);
}

/// A pop-up that stays queued until it is told to go.
class HeldPopup : public tbAchievementNotification {
public:
    HeldPopup() { m_remaining = 100.0f; }
    void Update(float, bool) override {}
};

TEST_F(gkEnvLevelEndTest, AStageClearWaitsForThePopupsAndHappensOnce) {
    gkEnv& env = MakeEnv(0);
    auto* popup = new HeldPopup();
    tbAchievements::GetInstance()->QueueNotification(popup);
    env.RequestStageClear();
    env.Update(1.0f / 60.0f);
    EXPECT_FALSE(env.IsStageClearDone()) << "a pop-up is queued";
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    tbAchievements::GetInstance()->ClearNotifications();
    env.Update(1.0f / 60.0f);
    EXPECT_TRUE(env.IsStageClearDone());
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_DREAM_SEQUENCE);
    EXPECT_EQ(g_saveSlot.uProgressFlags, 0x1u);
    g_saveSlot.uProgressFlags = 0;
    env.Update(1.0f / 60.0f);
    EXPECT_EQ(g_saveSlot.uProgressFlags, 0u) << "the clear ran once";
}

// --- The king campaign ----------------------------------------------------------------------------

TEST_F(gkEnvLevelEndTest, KingCompletionByLevelAndFirstClear) {
    const Fade k6{6, 1.0f, 0.0f}, k5{5, 1.5f, 1.0f}, k15{15, 1.0f, 0.0f}, k14{14, 1.5f, 1.0f};
    struct Case {
        const char* what;
        int32 state;
        bool secret, wipe, bonus;
        uint64 progressBefore;
        uint32 encounterBefore;
        uint32 dialogue;
        uint64 progressAfter, secretAfter;
        uint32 encounterAfter;
        uint64 result[3];
        uint32 resultFlags;
        Change change;
    } const cases[] = {
        {"plains with the wipe of a stage clear",
         GAMESTATE_ZVK_WORLD1_PLAINS_1,
         false,
         true,
         false,
         0,
         0,
         0,
         0x1,
         0,
         0,
         {0x1, 0, 0},
         0,
         {GAMESTATE_MENU_LEVELMAP, {4, 0.75f, 0.0f}, {19, 2.0f, 1.0f}}},
        {"boss with its scene",
         GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS,
         false,
         false,
         false,
         0,
         0,
         0,
         0x80,
         0,
         0,
         {0x80, 0, 0},
         0,
         {GAMESTATE_ZVK_DADTALK_VUVAVARUV, k6, k5}},
        {"relic to its balloon",
         GAMESTATE_ZVK_WORLD1_RELIC_1,
         false,
         false,
         false,
         0,
         0,
         0,
         0x100,
         0,
         0,
         {0x100, 0, 0},
         0,
         {GAMESTATE_ZVK_BALLOON_PLAINS_MORNING, k15, k14}},
        {"relic replayed",
         GAMESTATE_ZVK_WORLD1_RELIC_1,
         false,
         false,
         false,
         0x100,
         0,
         0,
         0x100,
         0,
         0,
         {0, 0, 0},
         0,
         {GAMESTATE_MENU_LEVELMAP, k6, k5}},
        {"a world's last level brings its scene",
         GAMESTATE_ZVK_WORLD1_VUVAVARUV_2,
         false,
         false,
         false,
         0,
         0,
         0,
         0x40,
         0,
         0,
         {0x40, 0, 0},
         0,
         {GAMESTATE_ZVK_BALLOON_VUVAVARUV, k15, k14}},
        {"... once",
         GAMESTATE_ZVK_WORLD1_VUVAVARUV_2,
         false,
         false,
         false,
         0,
         0x10000000u,
         0,
         0x40,
         0,
         0x10000000u,
         {0x40, 0, 0},
         0,
         {GAMESTATE_MENU_LEVELMAP, k6, k5}},
        {"bit 33",
         GAMESTATE_ZVK_WORLD3_SKYGALLEON_3,
         false,
         false,
         false,
         0,
         0,
         0,
         1ull << 33,
         0,
         0,
         {1ull << 33, 0, 0},
         0,
         {GAMESTATE_ZVK_BALLOON_SKYGALLEON, k15, k14}},
        {"secret exit",
         GAMESTATE_ZVK_WORLD1_PLAINS_2,
         true,
         false,
         false,
         0,
         0,
         0,
         0,
         0x2,
         0,
         {0, 0x2, 0},
         0,
         {GAMESTATE_MENU_LEVELMAP, k6, k5}},
        {"an encounter row",
         GAMESTATE_ZVK_WORLD1_ROLL_COURSE,
         false,
         false,
         false,
         0,
         0,
         0,
         0,
         0,
         1u << 21,
         {0, 0, 1u << 21},
         0,
         {GAMESTATE_MENU_LEVELMAP, k6, k5}},
        {"the house without its object",
         GAMESTATE_ZVK_HOUSE,
         false,
         false,
         false,
         0,
         0,
         0,
         0,
         0,
         0x1,
         {0, 0, 0x1},
         0,
         {GAMESTATE_MENU_LEVELMAP, k6, k5}},
        {"first card house before its intro",
         GAMESTATE_ZVK_WORLD1_CARD_1,
         false,
         false,
         false,
         0x800,
         0,
         0,
         0x800,
         0,
         0,
         {0, 0, 0},
         0,
         {GAMESTATE_ZVK_BALLOON_CARD_NIGHT, k15, k14}},
        {"first card house after it",
         GAMESTATE_ZVK_WORLD1_CARD_1,
         false,
         false,
         false,
         0x800,
         0,
         0x10,
         0x800,
         0,
         0,
         {0, 0, 0},
         0,
         {GAMESTATE_MENU_LEVELMAP, k6, k5}},
        {"card house",
         GAMESTATE_ZVK_WORLD2_CARD_1,
         false,
         false,
         false,
         1ull << 26,
         0,
         0,
         1ull << 26,
         0,
         0,
         {0, 0, 0},
         4,
         {GAMESTATE_MENU_LEVELMAP, k6, k5}},
        {"card house with the bonus",
         GAMESTATE_ZVK_WORLD2_CARD_1,
         false,
         false,
         true,
         1ull << 26,
         0,
         0,
         1ull << 26,
         0,
         0,
         {0, 0, 0},
         2,
         {GAMESTATE_ZVK_BALLOON_CINDERCITADEL, k15, k14}},
        {"the card boss counts as the airship",
         GAMESTATE_ZVK_ENCOUNTER_GIGACARDIA,
         false,
         false,
         false,
         0,
         0,
         0,
         1ull << 43,
         0,
         0,
         {1ull << 43, 0, 0},
         0,
         {GAMESTATE_MENU_LEVELMAP, k6, k5}},
        {"no record",
         GAMESTATE_MOBILITY_GYM,
         false,
         false,
         false,
         0,
         0,
         0,
         0,
         0,
         0,
         {0, 0, 0},
         0,
         {GAMESTATE_MENU_LEVELMAP, k6, k5}},
        {"the last level",
         GAMESTATE_ZVK_WORLD4_TOWER_4,
         false,
         false,
         false,
         0,
         0,
         0,
         1ull << 41,
         0,
         0,
         {1ull << 41, 0, 0},
         0,
         {GAMESTATE_CINEMA_ENDING_FLYBY_START, {11, 0.75f, 0.0f}, {10, 0.75f, 0.0f}}},
    };
    for (const Case& c : cases) {
        GoToState(c.state);
        ResetSession();
        g_saveSlot.uPlayerType = 3;
        g_saveSlot.uProgressFlags = c.progressBefore;
        g_saveSlot.uMapEncounterFlags = c.encounterBefore;
        g_saveSlot.uDialogueFlags = c.dialogue;
        gkEnv& env = MakeEnv(1);
        env.SetKingBonus(c.bonus);
        env.CompleteLevel(true, c.secret, c.wipe);
        EXPECT_EQ(g_saveSlot.uProgressFlags, c.progressAfter) << c.what;
        EXPECT_EQ(g_saveSlot.uProgressSecretFlags, c.secretAfter) << c.what;
        EXPECT_EQ(g_saveSlot.uMapEncounterFlags, c.encounterAfter) << c.what;
        const StageResultRecord& result = g_sessionManager.GetStageResult();
        for (int32 i = 0; i < 3; ++i) EXPECT_EQ(result.m_stageBits[i], c.result[i]) << c.what << " set " << i;
        EXPECT_EQ(result.m_flags, c.resultFlags) << c.what;
        EXPECT_EQ(result.m_kind, int32(StageResultRecord::kNone)) << c.what << ": the map would credit an encounter";
        ExpectChange(c.change, c.what);
    }
}

TEST_F(gkEnvLevelEndTest, KingStageClearsCompleteTheLevelAndALockStopsIt) {
    GoToState(GAMESTATE_ZVK_WORLD1_PLAINS_1);
    g_saveSlot.uPlayerType = 3;
    gkEnv& env = MakeEnv(0);
    env.SetCompletionLock(true);
    env.CompleteStage();
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    EXPECT_EQ(g_saveSlot.uProgressFlags, 0u);
    EXPECT_FALSE(env.IsStageClearDone()) << "the king's clears can run again";
    env.SetCompletionLock(false);
    env.CompleteStage();
    EXPECT_EQ(g_saveSlot.uProgressFlags, 0x1u);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_LEVELMAP);
}

TEST_F(gkEnvLevelEndTest, ProgressQueriesAndBossRewards) {
    GoToState(GAMESTATE_PLAINS);
    EXPECT_FALSE(gkEnv::IsCurrentLevelCompleted());
    EXPECT_FALSE(gkEnv::IsLevelCompleted(GAMESTATE_PLAINS));
    EXPECT_TRUE(gkEnv::IsLevelCompleted(GAMESTATE_MOBILITY_GYM)) << "an empty mask counts as held";
    g_saveSlot.uGameCompleteCount = 1;
    EXPECT_TRUE(gkEnv::IsLevelCompleted(GAMESTATE_PLAINS));
    EXPECT_FALSE(gkEnv::IsCurrentLevelCompleted());
    g_saveSlot.uProgressFlags = 0x1;
    EXPECT_TRUE(gkEnv::IsCurrentLevelCompleted());

    gkEnv& env = MakeEnv(0);
    env.SetBossReward(500, true);
    EXPECT_EQ(g_sessionManager.GetLevelState().m_bossReward, 0) << "no reward on a replay";
    env.SetBossReward(500, false);
    EXPECT_EQ(g_sessionManager.GetLevelState().m_bossReward, 500);
    GoToState(GAMESTATE_MOBILITY_GYM);
    env.SetBossReward(500, true);
    EXPECT_EQ(g_sessionManager.GetLevelState().m_bossReward, 500) << "a level without bits";

    g_saveSlot.uPlayerType = 3;
    EXPECT_EQ(gkEnv::GetLevelProgressMask(GAMESTATE_ZVK_WORLD1_SCREEN_EVENT_1), 0u) << "encounter rows give none";
    EXPECT_EQ(gkEnv::GetLevelProgressMask(GAMESTATE_PLAINS), 0u) << "the fixed masks are not the king's";
    SaveData record;
    record.Reset(false);
    gkEnv::MarkLevelProgress(&record, GAMESTATE_ZVK_WORLD2_BLASTWORKS_2);
    gkEnv::MarkLevelProgress(&record, GAMESTATE_ZVK_WORLD1_SCREEN_EVENT_2);
    gkEnv::MarkLevelProgress(&record, GAMESTATE_PLAINS);
    EXPECT_EQ(record.uProgressFlags, 1ull << 13);
    EXPECT_EQ(record.uProgressSecretFlags, 1ull << 13);
    EXPECT_EQ(record.uMapEncounterFlags, 1u << 5);
}

// --- Exits, restarts and deaths -------------------------------------------------------------------

TEST_F(gkEnvLevelEndTest, ExitsCarryThePlayersAndPickTheirFades) {
    const struct {
        bool instant, slow;
        Change change;
    } cases[] = {
        {true, false, {GAMESTATE_VUVAVARUV, {1, 0.1f, 0.0f}, {0, 0.1f, 0.0f}}},
        {false, true, {GAMESTATE_VUVAVARUV, {6, 1.0f, 0.0f}, {5, 1.0f, 0.13333334f}}},
        {false, false, {GAMESTATE_VUVAVARUV, {4, 0.75f, 0.0f}, {3, 0.75f, 0.0f}}},
    };
    for (const auto& c : cases) {
        GoToState(GAMESTATE_PLAINS);
        ResetSession();
        MakeEnv(4);  // the battle mode lets two players in
        AddPlayer(0);
        AddPlayer(1);
        m_env->ExitLevel(GAMESTATE_VUVAVARUV, true, c.instant, c.slow);
        EXPECT_EQ(g_sessionManager.GetCheckpointWord(), gkEnv::kEntry_LevelExit);
        EXPECT_EQ(g_sessionManager.GetPlayerRecord(0).m_money, 77);
        EXPECT_EQ(g_sessionManager.GetPlayerRecord(1).m_heroWord, 2) << "each active player has its record";
        ExpectChange(c.change, c.instant ? "instant" : (c.slow ? "slow" : "plain"));
    }
}

TEST_F(gkEnvLevelEndTest, AnExitLeadsToItsStateOrCompletesTheLevelButNeverTwiceInOneFade) {
    GoToState(GAMESTATE_ZVK_WORLD1_PLAINS_1);
    g_saveSlot.uPlayerType = 3;
    gkEnv& env = MakeEnv(0);
    AddPlayer(0);
    gkLevelExit secret;
    secret.secret = true;
    EXPECT_TRUE(env.ExitLevelTo(secret));
    EXPECT_EQ(g_saveSlot.uProgressSecretFlags, 0x1u) << "a secret completion books the secret bit";
    EXPECT_EQ(g_saveSlot.uProgressFlags, 0u);
    const int32 next = tbGameFlow::GetNextState();
    // A second exit while the first one fades books nothing and changes nothing.
    g_saveSlot.uProgressSecretFlags = 0;
    gkLevelExit again;
    again.state = GAMESTATE_VUVAVARUV;
    EXPECT_FALSE(env.ExitLevelTo(again));
    EXPECT_FALSE(env.ExitLevelTo(gkLevelExit()));
    EXPECT_EQ(g_saveSlot.uProgressFlags, 0u);
    EXPECT_EQ(g_saveSlot.uProgressSecretFlags, 0u);
    EXPECT_EQ(tbGameFlow::GetNextState(), next);

    GoToState(GAMESTATE_PLAINS);
    ResetSession();
    MakeEnv(0);
    AddPlayer(0);
    EXPECT_TRUE(m_env->ExitLevelTo(again));
    EXPECT_EQ(g_sessionManager.GetCheckpointWord(), gkEnv::kEntry_LevelExit) << "a state exit carries the players";
    ExpectChange({GAMESTATE_VUVAVARUV, {4, 0.75f, 0.0f}, {3, 0.75f, 0.0f}}, "state exit");
}

TEST_F(gkEnvLevelEndTest, RestartsAndDeathsPickTheirFades) {
    struct Case {
        const char* what;
        int32 state;
        int32 laurels;
        int32 guestWord;
        int32 deathsBefore;
        bool quick;
        bool restart;  ///< RestartLevel instead of a death
        Change change;
        int32 laurelsAfter;
    } const cases[] = {
        {"restart", GAMESTATE_PLAINS, 0, 0, 0, false, true, {GAMESTATE_PLAINS, {1, 0.1f, 0.0f}, {0, 0.1f, 0.0f}}, 0},
        {"quick restart",
         GAMESTATE_PLAINS,
         0,
         0,
         0,
         true,
         true,
         {GAMESTATE_PLAINS, {1, 0.083333336f, 0.0f}, {0, 0.083333336f, 0.0f}},
         0},
        {"death",
         GAMESTATE_PLAINS,
         0,
         0,
         0,
         false,
         false,
         {GAMESTATE_MENU_DEATHTALLY, {2, 0.1f, 0.0f}, {12, 0.75f, 0.0f}},
         0},
        {"quick death",
         GAMESTATE_PLAINS,
         0,
         0,
         0,
         true,
         false,
         {GAMESTATE_MENU_DEATHTALLY, {2, 0.1f, 0.0f}, {2, 0.1f, 0.0f}},
         0},
        {"a death in the Hall of Laurels' late events",
         GAMESTATE_PLAINS,
         3,
         0,
         0,
         false,
         false,
         {GAMESTATE_PLAINS, {4, 0.75f, 0.0f}, {3, 0.75f, 0.0f}},
         8},
        {"the bike's fourth death",
         GAMESTATE_ENCOUNTER_BR,
         0,
         1,
         3,
         false,
         false,
         {GAMESTATE_BR_GROUND, {4, 0.75f, 0.0f}, {3, 0.75f, 0.0f}},
         0},
        {"the bike's third death",
         GAMESTATE_ENCOUNTER_BR,
         0,
         1,
         2,
         false,
         false,
         {GAMESTATE_MENU_DEATHTALLY, {2, 0.1f, 0.0f}, {12, 0.75f, 0.0f}},
         0},
        {"the bike without the guest word",
         GAMESTATE_ENCOUNTER_BR,
         0,
         0,
         3,
         false,
         false,
         {GAMESTATE_MENU_DEATHTALLY, {2, 0.1f, 0.0f}, {12, 0.75f, 0.0f}},
         0},
    };
    for (const Case& c : cases) {
        GoToState(c.state);
        ResetSession();
        g_sessionManager.SetMuseumStage(c.laurels);
        g_sessionManager.SetGuestDeathWord(c.guestWord);
        PlayerStageRecord& record = g_sessionManager.GetPlayerRecord(0);
        record.m_stageWord = -1;  // the room of a screen without a camera room
        record.m_stageCount = int16(c.deathsBefore);
        gkEnv& env = MakeEnv(0);
        if (c.restart) {
            env.RestartLevel(c.quick);
        } else {
            env.OnLastPlayerDied(c.quick);
        }
        EXPECT_EQ(g_sessionManager.GetCheckpointWord(), gkEnv::kEntry_Restart) << c.what;
        EXPECT_EQ(g_sessionManager.GetPendingReturnState(), c.state) << c.what << ": the level is kept";
        EXPECT_EQ(g_sessionManager.GetMuseumStage(), c.laurelsAfter) << c.what;
        ExpectChange(c.change, c.what);
    }
}

TEST_F(gkEnvLevelEndTest, ARestartRequestRestartsOnTheNextUpdateOrMarksTheChangeUnderWay) {
    // Nothing under way: the next update restarts the level.
    gkEnv& env = MakeEnv(0);
    env.RequestRestart();
    EXPECT_TRUE(env.IsRestartRequested());
    EXPECT_EQ(tbGameFlow::GetNextState(), tbGameFlow::kGameStateNone) << "not before the screen's update";
    env.Update(1.0f / 60.0f);
    ExpectChange({GAMESTATE_PLAINS, {1, 0.1f, 0.0f}, {0, 0.1f, 0.0f}}, "a plain request");
    EXPECT_EQ(g_sessionManager.GetCheckpointWord(), gkEnv::kEntry_Restart);
    EXPECT_TRUE(env.IsRestartRequested()) << "it stays asked for while the level ends";

    // A scripted change asked for in the same frame stays the only one; the restart marks it.
    GoToState(GAMESTATE_PLAINS);
    ResetSession();
    gkEnv& scripted = MakeEnv(0);
    scripted.RequestRestart();
    tbGameFlow::ChangeState(GAMESTATE_BR_GROUND, kTransition_BoxOpen, kTransition_BoxClose);
    scripted.Update(1.0f / 60.0f);
    scripted.Update(1.0f / 60.0f);
    ExpectChange({GAMESTATE_BR_GROUND, {4, 0.75f, 0.0f}, {3, 0.75f, 0.0f}}, "a request beside a scripted change");
    EXPECT_EQ(g_sessionManager.GetCheckpointWord(), gkEnv::kEntry_Restart);
    EXPECT_EQ(g_sessionManager.GetPendingReturnState(), GAMESTATE_PLAINS) << "the level is kept as a restart keeps it";
}

TEST_F(gkEnvLevelEndTest, TheRoomsDeathCounterStopsRising) {
    gkEnv& env = MakeEnv(0);
    PlayerStageRecord& record = g_sessionManager.GetPlayerRecord(0);
    record.m_stageWord = 5;
    record.m_stageCount = 9;
    g_saveSlot.uPlayerHealthSpecial = 3;
    env.OnLastPlayerDied(false);
    EXPECT_EQ(record.m_stageWord, -1) << "a new room";
    EXPECT_EQ(record.m_stageCount, 1);
    EXPECT_EQ(g_saveSlot.uPlayerHealthSpecial, 0u);
    EXPECT_TRUE(record.m_conditions[9]);
    for (int32 i = 0; i < 120; ++i) env.OnLastPlayerDied(false);
    EXPECT_EQ(record.m_stageCount, 101);

    // Without the respawn kind the death leaves the entry as it was.
    g_sessionManager.SetCheckpointWord(0);
    env.SetRespawnKind(false);
    env.OnLastPlayerDied(false);
    EXPECT_EQ(g_sessionManager.GetCheckpointWord(), 0);
}

TEST_F(gkEnvLevelEndTest, TheLastPlayersDeathEndsTheLevelFromTheUpdate) {
    const struct {
        int32 mode;
        int32 next;
        int32 entry;
    } cases[] = {
        {0, GAMESTATE_MENU_DEATHTALLY, gkEnv::kEntry_Restart},
        {2, GAMESTATE_MENU_DEATHTALLY, gkEnv::kEntry_LostEncounter},
        {4, tbGameFlow::kGameStateNone, gkEnv::kEntry_FirstJoin},
    };
    for (const auto& c : cases) {
        GoToState(GAMESTATE_PLAINS);
        ResetSession();
        MakeEnv(c.mode);
        TestPlayer* player = AddPlayer(0);
        player->Enter(Player::kPlayerState_DeadWait);
        m_env->Update(1.0f / 60.0f);
        EXPECT_EQ(tbGameFlow::GetNextState(), c.next) << "mode " << c.mode;
        EXPECT_EQ(g_sessionManager.GetCheckpointWord(), c.entry) << "mode " << c.mode;
        if (c.mode != 4) {
            EXPECT_EQ(g_sessionManager.GetPendingReturnState(), GAMESTATE_PLAINS) << "mode " << c.mode;
        }
    }
}

TEST_F(gkEnvLevelEndTest, WhiteWipesAndTheLevelExitsBookkeeping) {
    GoToState(GAMESTATE_ZVK_WORLD3_CLOCKWORK_1);
    g_saveSlot.uPlayerType = 3;
    gkEnv& env = MakeEnv(0);
    for (bool glade : {true, false}) {
        tbGameFlow::Reset();
        GoToState(GAMESTATE_ZVK_WORLD3_CLOCKWORK_1);
        env.ExitToZovaScene(glade);
        ExpectChange({glade ? GAMESTATE_ZVK_WORLD3_FAIRY_GLADE : GAMESTATE_ZVK_HOUSE,
                      {20, glade ? 2.0f : 4.0f, 0.0f},
                      {21, 4.0f, 0.0f}},
                     glade ? "to the glade" : "home");
        const auto* fade = dynamic_cast<const tbGameFlowTransitionFade*>(tbGameFlow::GetCoveringTransition());
        ASSERT_NE(fade, nullptr);
    }

    // The statistics run once per screen.
    g_sessionManager.GetLevelState().m_stageMask = 0x1;
    g_saveSlot.uPlayerType = 0;
    g_sessionManager.SetFlag(152, true);
    g_saveSlot.uSubWeaponCollected = 0xff;
    env.OnLevelExit();
    EXPECT_TRUE(env.IsLevelExitDone());
    EXPECT_EQ(g_saveSlot.rStageCompletedCount[0], 1u);
    EXPECT_EQ(g_saveSlot.uSubWeaponCollected, 0u);
    env.OnLevelExit();
    EXPECT_EQ(g_saveSlot.rStageCompletedCount[0], 1u);
}

// --- What a restart keeps -------------------------------------------------------------------------

/// One room; torches with their keys, a dig pile and a gem.
void WriteTorchLevel(const tbTempFolder& folder, const char* name, int32 extraTorches) {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, {{-200, 88, 800, 32, 0, 0}}});
    auto point = [&w](const char* pointName, f32 x, uint16 type, std::vector<tbLevelWriter::Property> props) {
        tbLevelWriter::SpawnPoint p;
        p.name = pointName;
        p.x = x;
        p.y = 50.0f;
        p.type = type;
        p.mode = 1;
        p.properties = props;
        w.AddSpawnPoint(p);
    };
    point("torch_a", 10.0f, gkEnv::kTorchType, {{"ORDER", "1"}, {"VALUE", "3"}});
    point("gem", 20.0f, 11, {});
    point("torch_b", 30.0f, gkEnv::kTorchType, {{"ORDER", "2"}, {"UNBREAKABLE", "TRUE"}});
    point("torch_c", 40.0f, gkEnv::kTorchType, {{"ORDER", "3"}});
    point("dig", 50.0f, 13, {});
    for (int32 i = 0; i < extraTorches; ++i) point("torch_more", 60.0f + f32(i), gkEnv::kTorchType, {{"ORDER", "9"}});
    std::string error;
    ASSERT_TRUE(w.WriteFile(folder.File(name), &error)) << error;
}

std::vector<tbSpawnPoint*> Points(gkEnv& env) {
    std::vector<tbSpawnPoint*> out;
    for (tbListNode* n = env.GetSpawnManager()->GetSpawnPoints().GetHead(); n; n = n->GetNext()) {
        out.push_back(n->Get<tbSpawnPoint>());
    }
    return out;
}

TEST_F(gkEnvLevelEndTest, ALevelStateSurvivesARestart) {
    WriteTorchLevel(m_folder, "torches.lvb", 0);
    gkEnv& env = MakeEnv(0);
    env.LoadLevel("torches.lvb");
    std::vector<tbSpawnPoint*> points = Points(env);
    ASSERT_EQ(points.size(), 5u);
    points[0]->SetKeptValue(0, -1.0f);  // the first torch is broken
    points[1]->SetFlag(false);          // the gem was taken
    points[2]->SetKeptValue(1, 1.0f);   // the second torch is lit
    points[3]->SetPersistMode(13);      // the third is gone for good
    points[4]->SetFlag(false);          // the pile was dug
    g_sessionManager.SetFlag(266, true);

    // Two bags on screen: one of nobody, one of a player's attachment; a third that is taken.
    TestBag* free = new TestBag(&env, 0, 120, tbVector3(3.0f, 4.0f, 0.0f));
    TestBag* owned = new TestBag(&env, 7, 300, tbVector3(5.0f, 6.0f, 0.0f));
    TestBag* taken = new TestBag(&env, 0, 999, tbVector3());
    TestBag* stranger = new TestBag(&env, 9, 50, tbVector3());
    tbActor* attachment = new tbActor(&env, nullptr);
    env.AddActor(attachment);
    env.SetPlayerAttachments(1, attachment);
    owned->owner = attachment;
    owned->onGround = false;
    taken->taken = true;
    for (TestBag* bag : {free, owned, taken, stranger}) env.AddActor(bag);

    g_sessionManager.SetCheckpointWord(gkEnv::kEntry_Restart);
    env.StoreLevelState();
    EXPECT_EQ(g_sessionManager.GetPendingReturnState(), GAMESTATE_PLAINS);
    EXPECT_TRUE(g_sessionManager.GetRestartFlag());
    const CheckpointTableEntry& first = g_sessionManager.GetCheckpointTableEntry(0);
    const CheckpointTableEntry& second = g_sessionManager.GetCheckpointTableEntry(1);
    EXPECT_EQ(first.m_value, 3);
    EXPECT_EQ(first.m_order, 1);
    EXPECT_TRUE(first.m_state[0]) << "broken";
    EXPECT_TRUE(first.m_state[1]) << "order 1 in the timed run";
    EXPECT_FALSE(first.m_state[2]);
    EXPECT_EQ(second.m_order, 2);
    EXPECT_FALSE(second.m_state[0]);
    EXPECT_TRUE(second.m_state[1]) << "UNBREAKABLE";
    EXPECT_TRUE(second.m_state[2]) << "lit";
    EXPECT_EQ(g_sessionManager.GetCheckpointTableEntry(2).m_order, 0) << "the gone torch is not recorded";

    // The next screen of the level finds what the last one kept.
    g_sessionManager.SetFlag(266, false);
    m_env.reset();
    gkEnv& next = MakeEnv(0);
    next.LoadLevel("torches.lvb");
    points = Points(next);
    ASSERT_EQ(points.size(), 7u) << "five of the level and the two bags kept";
    EXPECT_FLOAT_EQ(points[0]->GetKeptValue(0), -1.0f);
    EXPECT_TRUE(points[1]->IsRemoved()) << "the gem stays taken";
    EXPECT_FLOAT_EQ(points[2]->GetKeptValue(1), 1.0f);
    EXPECT_TRUE(points[4]->IsRemoved()) << "the pile stays dug";
    EXPECT_EQ(points[5]->GetType(), uint32(gkEnv::kMoneyBagType));
    EXPECT_FLOAT_EQ(points[5]->GetCreationVector().x, 120.0f);
    EXPECT_FLOAT_EQ(points[5]->GetCreationVector().y, 2.0f);
    EXPECT_FLOAT_EQ(points[5]->GetPosition().x, 3.0f);
    EXPECT_NEAR(points[5]->GetPosition().y, 4.0f, 0.001f);
    EXPECT_FLOAT_EQ(points[6]->GetCreationVector().x, 300.0f);
    EXPECT_NEAR(points[6]->GetPosition().y, 6.0f - 0.8f, 0.001f) << "a bag in the air is lowered";
    EXPECT_FLOAT_EQ(points[6]->GetKeptValue(1), 7.0f) << "its owner";
    int32 size = 0;
    EXPECT_EQ(g_sessionManager.GetRestartBuffer2(&size), nullptr) << "the bags are handed over once";
}

TEST_F(gkEnvLevelEndTest, ARestartKeepsTenTorchesAndMergesBagsBeyondTwentyFive) {
    WriteTorchLevel(m_folder, "many.lvb", 9);  // twelve torches
    gkEnv& env = MakeEnv(0);
    env.LoadLevel("many.lvb");
    int64 total = 0;
    for (int32 i = 0; i < 30; ++i) {
        const int32 value = 10 + i;
        total += value;
        env.AddActor(new TestBag(&env, 0, value, tbVector3(f32(i), 0.0f, 0.0f)));
    }
    tbLogCapture log;
    env.StoreLevelState();
    EXPECT_TRUE(log.Contains("more than 10 checkpoint torches")) << log.Text();
    EXPECT_EQ(g_sessionManager.GetCheckpointTableEntry(9).m_order, 9) << "the tenth torch";
    int32 size = 0;
    const auto* bags = static_cast<const gkEnv::StoredMoneyBag*>(g_sessionManager.GetRestartBuffer2(&size));
    ASSERT_EQ(size, 25 * int32(sizeof(gkEnv::StoredMoneyBag)));
    int64 kept = 0;
    for (int32 i = 0; i < 25; ++i) kept += bags[i].value;
    EXPECT_EQ(kept, total) << "no money is lost";
}

TEST_F(gkEnvLevelEndTest, ATorchCheckpointCanRestartTheLevel) {
    WriteTorchLevel(m_folder, "torches.lvb", 0);
    gkEnv& env = MakeEnv(0);
    env.LoadLevel("torches.lvb");
    env.SetCheckpointToTorch(2, false, false);
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_order, 3);
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    env.SetCheckpointToTorch(1, true, true);
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_order, 2);
    EXPECT_EQ(g_sessionManager.GetCheckpointWord(), gkEnv::kEntry_Restart);
    ExpectChange({GAMESTATE_PLAINS, {1, 0.083333336f, 0.0f}, {0, 0.083333336f, 0.0f}}, "quick restart at torch 2");
}

TEST_F(gkEnvLevelEndTest, CheckpointsBrokenAndGuestCheckpoints) {
    WriteTorchLevel(m_folder, "torches.lvb", 0);
    gkEnv& env = MakeEnv(0);
    EXPECT_FALSE(env.AreAllCheckpointsBroken()) << "a level without torches";
    env.LoadLevel("torches.lvb");
    std::vector<tbSpawnPoint*> points = Points(env);
    EXPECT_FALSE(env.AreAllCheckpointsBroken());
    points[0]->SetKeptValue(0, -1.0f);
    EXPECT_FALSE(env.AreAllCheckpointsBroken()) << "the third still stands";
    points[3]->SetPersistMode(13);
    EXPECT_TRUE(env.AreAllCheckpointsBroken()) << "the second is unbreakable, the third gone";

    CheckpointRecord checkpoint = {};
    checkpoint.m_position = tbVector3(1.0f, 2.0f, 0.0f);
    g_sessionManager.SetCheckpoint(checkpoint);
    const f32 y = g_sessionManager.GetCheckpoint().m_position.y;
    env.SetGuestCheckpointCount(12);
    EXPECT_FALSE(env.AreCheckpointsEnabled());
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_order, 12);
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_word, 12);
    EXPECT_FLOAT_EQ(g_sessionManager.GetCheckpoint().m_position.y, y) << "not lifted again";
    for (int32 i = 0; i < SessionManager::kCheckpointTableSize; ++i)
        EXPECT_EQ(g_sessionManager.RefGuestCheckpoint(i), 1);

    // Without checkpoints a restart keeps no torches.
    g_sessionManager.GetCheckpointTableEntry(0).m_order = 5;
    env.StoreLevelState();
    EXPECT_EQ(g_sessionManager.GetCheckpointTableEntry(0).m_order, 5);
}

}  // namespace

}  // namespace gkEnvLevelEndTests
