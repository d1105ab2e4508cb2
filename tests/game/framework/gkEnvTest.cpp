// The gameplay screen on fixtures of our own: time scaling, freezes, the player lists and the
// placement of joining players, the death check, rooms and their transitions, screen walls,
// checkpoints from torches, restored level state and the level lighting colours.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/tbGameFlow.h"
#include "framework/ControllerLight.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "framework/gkLevelHooks.h"
#include "game/GameAreas.h"
#include "menus/TitleBanner.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/Player.h"
#include "player/PlayerHUD.h"
#include "scene/tbSpawnPoint.h"
#include "tbInputTestScope.h"
#include "tbLevelWriter.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

namespace gkEnvTests {

namespace {

/// A climb contact with the climb-up bit: room changes in every direction, none of them instant.
constexpr uint32 kContacts = 0x180;

/// Moves the game flow to a state without building any world.
void GoToState(int32 state) {
    tbGameFlow::Reset();
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
}

/// A player that counts its updates and can be asked to stand in any state at once.
class TestPlayer : public Player {
public:
    TestPlayer(tbEnv* env, int32 index, const tbVector3& position) : Player(env, nullptr, position, index) {}
    void Update(float dt) override {
        ++updates;
        Player::Update(dt);
        if (stayIn >= 0) Enter(stayIn);
    }
    void Enter(int32 state) { GetState().ForceState(state, true); }
    int32 updates = 0;
    /// A state the player stays in whatever its update asks, as a hero waiting for a key does.
    int32 stayIn = -1;
};

class gkEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        GoToState(GAMESTATE_MOBILITY_GYM);
        g_sessionManager.Reset();
        g_sessionManager.ClearCheckpoint();
        g_sessionManager.SetCheckpointWord(0);
        g_sessionManager.SetFlagsActive(true);
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = 0;
        ControllerLight::Reset();
        GameAreas::Install();
    }
    void TearDown() override {
        m_env.reset();
        g_sessionManager.ClearFlags();
        gkLevelHooks::Get() = gkLevelHooks();
        tbGameFlow::Reset();
    }

    gkEnv& MakeEnv(int32 mode) {
        m_env = std::make_unique<gkEnv>(mode);
        m_camera.Reset();
        m_camera.SetUseBoundsOverride(true);
        m_env->SetGameCamera(&m_camera);
        return *m_env;
    }
    TestPlayer* MakePlayer(int32 index, const tbVector3& at) {
        auto* player = new TestPlayer(m_env.get(), index, at);
        m_env->AddActor(player);
        return player;
    }
    /// Rooms of 40 x 24 units: A at the origin, B to its right.
    void TwoRooms() {
        m_camera.AddRoomBounds(tbShape(tbVector3(0, 0, 0), 20, 12, 1), 0, false);
        m_camera.AddRoomBounds(tbShape(tbVector3(40, 0, 0), 20, 12, 1), 0, false);
    }

    tbTempFolder m_folder;
    tbInputTestScope m_input;
    tbGameCamera m_camera;
    std::unique_ptr<gkEnv> m_env;
};

TEST_F(gkEnvTest, TheScreenIsCurrentForItsLifeAndKeepsItsMode) {
    EXPECT_EQ(g_currentEnv, nullptr);
    for (int32 mode = 0; mode <= 6; ++mode) {
        gkEnv& env = MakeEnv(mode);
        EXPECT_EQ(g_currentEnv, &env);
        const bool predicates[] = {env.IsModeStage(),  env.IsModeEvent(),  env.IsModeEncounter(), env.IsModeChallenge(),
                                   env.IsModeBattle(), env.IsModePassBy(), env.IsModeCinematic()};
        for (int32 i = 0; i <= 6; ++i) EXPECT_EQ(predicates[i], i == mode) << mode;
        EXPECT_EQ(env.GetBattleManager() != nullptr, mode == 4);
        EXPECT_EQ(env.GetChallengeManager() != nullptr, mode == 3);
        EXPECT_EQ(env.GetRoundTimer(), mode == 5 ? 5.0f : 0.0f);
        m_env.reset();
        EXPECT_EQ(g_currentEnv, nullptr);
    }
}

TEST_F(gkEnvTest, ScaledDeltaByFlagsAndMode) {
    struct Case {
        bool fast, faster, slow;
        int32 mode;
        f32 factor;
    } const cases[] = {
        {false, false, false, 0, 1.0f},
        {true, false, false, 0, 1.5f},
        {true, true, false, 0, 1.5f * 2.5f},
        {false, true, true, 0, 2.5f * 0.5f},
        {false, true, false, 4, 2.2f},
        {false, false, true, 4, 0.75f},
        {true, true, true, 4, 1.5f * 2.2f * 0.75f},
    };
    for (const Case& c : cases) {
        g_sessionManager.SetFlag(189, c.fast);
        g_sessionManager.SetFlag(190, c.faster);
        g_sessionManager.SetFlag(188, c.slow);
        gkEnv& env = MakeEnv(c.mode);
        env.SetSpeedFactor(2.0f);
        env.Update(0.1f);
        EXPECT_FLOAT_EQ(env.GetUnscaledDelta(), 0.1f);
        EXPECT_FLOAT_EQ(env.GetScaledDelta(), 0.1f * 2.0f * c.factor) << c.fast << c.faster << c.slow << c.mode;
        EXPECT_FLOAT_EQ(env.GetTime(), env.GetScaledDelta());
    }
}

TEST_F(gkEnvTest, AFreezeStopsActorsAndPhysicsUntilTheFrameItRunsOut) {
    gkEnv& env = MakeEnv(0);
    TestPlayer* player = MakePlayer(0, tbVector3());
    env.SetFreezeTimer(0.25f);
    env.Update(0.1f);
    EXPECT_EQ(player->updates, 0);
    EXPECT_FALSE(env.GetPhysicsWorld()->IsEnabled());
    env.Update(0.1f);
    EXPECT_EQ(player->updates, 0);
    env.Update(0.1f);  // runs out: both are on again before the screen's own update
    EXPECT_EQ(player->updates, 1);
    EXPECT_TRUE(env.GetPhysicsWorld()->IsEnabled());
    EXPECT_TRUE(env.IsUpdatingActors());
}

TEST_F(gkEnvTest, SlowMotionScalesTheClockOnlyWhileItRuns) {
    gkEnv& env = MakeEnv(0);
    env.SetTimeScale(0.5f);
    env.SetSlowMotionTimer(0.15f);
    env.Update(0.1f);
    EXPECT_FLOAT_EQ(env.GetTime(), 0.05f);
    env.Update(0.1f);  // runs out in this frame
    EXPECT_FLOAT_EQ(env.GetSlowMotionTimer(), 0.0f);
    EXPECT_FLOAT_EQ(env.GetTime(), 0.15f);
}

TEST_F(gkEnvTest, ActiveListEdits) {
    gkEnv& env = MakeEnv(4);
    TestPlayer* p[3] = {MakePlayer(0, tbVector3()), MakePlayer(1, tbVector3()), MakePlayer(2, tbVector3())};
    for (TestPlayer* each : p) env.RegisterPlayer(each, false);
    ASSERT_EQ(env.GetActiveCount(), 3);

    // A player that says it is not active is left in the list without force.
    p[1]->SetActive(false);  // removes it (it was active) and marks it inactive
    EXPECT_EQ(env.GetActiveCount(), 2);
    EXPECT_EQ(env.GetActivePlayer(1), p[2]) << "the last entry moves into the middle";
    EXPECT_EQ(env.GetActivePlayer(2), nullptr);
    env.SetPlayerActive(p[2], false, false);
    EXPECT_EQ(env.GetActiveCount(), 1) << "the last entry is only cleared";
    EXPECT_EQ(env.GetActivePlayer(1), nullptr);
    env.SetPlayerActive(p[1], false, false);
    EXPECT_EQ(env.GetActiveCount(), 1) << "inactive without force: nothing changes";
    env.SetPlayerActive(p[0], false, true);
    EXPECT_EQ(env.GetActiveCount(), 0);
    env.SetPlayerActive(p[0], false, true);
    EXPECT_EQ(env.GetActiveCount(), 0) << "a player not in the list";

    // Adding fills the first empty entry and stops at eight.
    std::vector<TestPlayer*> more;
    for (int32 i = 0; i < 9; ++i) {
        more.push_back(MakePlayer(i % 8, tbVector3()));
        env.SetPlayerActive(more.back(), true, true);
    }
    EXPECT_EQ(env.GetActiveCount(), 8);
    for (int32 i = 0; i < 8; ++i) EXPECT_EQ(env.GetActivePlayer(i), more[size_t(i)]);

    env.SetPlayerAttachments(8, more[0]);
    env.SetPlayerAttachments(2, nullptr);
    env.SetPlayerAttachments(2, more[0]);
    EXPECT_EQ(env.GetPlayerAttachment(2, 0), more[0]);
    EXPECT_EQ(env.GetPlayerAttachment(2, 1), more[0]);
}

TEST_F(gkEnvTest, RegisteringPlayers) {
    struct Case {
        int32 mode;
        bool force;
        int32 players, active;
    } const cases[] = {
        {0, false, 1, 1},  // a second player in a stage is refused
        {0, true, 2, 2},   // a co-op join is let in
        {4, false, 2, 2},  // versus arenas take everyone
        {5, false, 2, 2},
    };
    for (const Case& c : cases) {
        gkEnv& env = MakeEnv(c.mode);
        env.RegisterPlayer(MakePlayer(0, tbVector3()), false);
        env.RegisterPlayer(MakePlayer(1, tbVector3()), c.force);
        EXPECT_EQ(env.GetPlayerCount(), c.players) << c.mode;
        EXPECT_EQ(env.GetActiveCount(), c.active) << c.mode;
    }

    gkEnv& env = MakeEnv(4);
    TestPlayer* first = MakePlayer(3, tbVector3());
    TestPlayer* second = MakePlayer(3, tbVector3());
    env.RegisterPlayer(first, false);
    env.RegisterPlayer(second, false);
    EXPECT_EQ(env.GetPlayer(3), second) << "the same index replaces the first";
    EXPECT_EQ(env.GetPlayerCount(), 1);
    EXPECT_EQ(env.GetActiveCount(), 2);

    TestPlayer* gone = MakePlayer(0, tbVector3());
    gone->SetFlag(tbActor::kFlag_DestroyPending);
    env.RegisterPlayer(gone, false);
    EXPECT_EQ(env.GetPlayer(0), nullptr) << "an actor marked for removal is ignored";
}

TEST_F(gkEnvTest, HudSlotsForHighIndices) {
    gkEnv& env = MakeEnv(4);
    TestPlayer* fifth = MakePlayer(5, tbVector3());
    env.RegisterPlayer(fifth, false);
    ASSERT_NE(env.GetHud(3), nullptr) << "index 5 takes the HUD of slot 3";
    EXPECT_EQ(static_cast<PlayerHUD*>(env.GetHud(3))->GetTarget(), fifth);
    env.RegisterPlayer(MakePlayer(6, tbVector3()), false);
    EXPECT_EQ(static_cast<PlayerHUD*>(env.GetHud(3))->GetTarget(), fifth) << "slot 3 is taken: no HUD";
    EXPECT_EQ(env.GetHud(5), nullptr);
    EXPECT_EQ(static_cast<PlayerHUD*>(env.GetHud(3))->GetKind(), 0);
}

TEST_F(gkEnvTest, BeforeAHeroJoinsPlayerZerosHudOwnsThePauseMenu) {
    gkEnv& env = MakeEnv(0);
    env.CreateLevelComponents();
    auto* standalone = static_cast<PlayerHUD*>(env.GetHud(0));
    ASSERT_NE(standalone, nullptr);
    EXPECT_EQ(standalone->GetTarget(), nullptr);
    EXPECT_NE(standalone->GetPauseMenu(), nullptr);
    // The joining hero gets a HUD of its own in that slot.
    TestPlayer* hero = MakePlayer(0, tbVector3());
    env.RegisterPlayer(hero, false);
    ASSERT_NE(env.GetHud(0), nullptr);
    EXPECT_EQ(static_cast<PlayerHUD*>(env.GetHud(0))->GetTarget(), hero);
}

TEST_F(gkEnvTest, AFreshStartRecordsAnAutomaticCheckpointAndARestartSkipsTheIntro) {
    {
        gkEnv& env = MakeEnv(0);
        env.RegisterPlayer(MakePlayer(0, tbVector3(10, 5, 0)), false);
        const CheckpointRecord& checkpoint = g_sessionManager.GetCheckpoint();
        EXPECT_TRUE(checkpoint.m_valid);
        EXPECT_FLOAT_EQ(checkpoint.m_position.x, 8.6f);
        EXPECT_NEAR(checkpoint.m_position.y, 3.6f, 0.001f);
        EXPECT_EQ(checkpoint.m_order, -1);
        EXPECT_EQ(checkpoint.m_word, -1);
        EXPECT_EQ(checkpoint.m_levelId, GAMESTATE_MOBILITY_GYM);
        ASSERT_NE(env.GetIntroBanner(), nullptr);
        EXPECT_TRUE(static_cast<TitleBanner*>(env.GetIntroBanner())->IsLevelTitle());
        EXPECT_EQ(g_sessionManager.GetCheckpointWord(), 0);
        env.Update(1.0f / 60);
        EXPECT_NE(env.GetIntroBanner(), nullptr) << "the banner blinks for its 2.5 s";
        for (int32 i = 0; i < 160 && env.GetIntroBanner(); ++i) env.Update(1.0f / 60);
        EXPECT_EQ(env.GetIntroBanner(), nullptr) << "then it is removed";
    }
    g_sessionManager.SetCheckpointWord(gkEnv::kEntry_Restart);
    g_sessionManager.SetPendingReturnState(GAMESTATE_MOBILITY_GYM);  // the restart keeps the checkpoint
    gkEnv& env = MakeEnv(0);
    TestPlayer* player = MakePlayer(0, tbVector3(30, 5, 0));
    env.RegisterPlayer(player, false);
    EXPECT_EQ(env.GetIntroBanner(), nullptr);
    EXPECT_FLOAT_EQ(player->GetPosition().x, 8.6f) << "the player respawns at the checkpoint";
    EXPECT_NEAR(player->GetRespawnPoint().y, 3.6f, 0.001f);
    EXPECT_EQ(env.GetEntryKind(), gkEnv::kEntry_Restart);
    EXPECT_EQ(g_sessionManager.GetCheckpointWord(), 0);
}

TEST_F(gkEnvTest, TheReapersHeldBannerWaitsWhileHeSitsAndRunsOnceHeStands) {
    const int32 hero = g_sessionManager.GetPlayerHero(0);
    g_sessionManager.SetPlayerHero(0, 2);
    tbLogCapture log;
    gkEnv& env = MakeEnv(0);
    TestPlayer* reaper = MakePlayer(0, tbVector3(10, 5, 0));
    env.RegisterPlayer(reaper, false);
    auto* banner = static_cast<TitleBanner*>(env.GetIntroBanner());
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->IsHeld());
    // A player who takes his time: the reaper sits in his entry for ten seconds.
    reaper->stayIn = Player::kPlayerState_EnterJumpIn;
    for (int32 i = 0; i < 600; ++i) env.Update(1.0f / 60);
    ASSERT_EQ(env.GetIntroBanner(), banner);
    EXPECT_TRUE(banner->IsHeld());
    EXPECT_FALSE(log.Contains("the held intro banner was not released"));
    // Standing without a release, the bound lets the banner run in the end.
    reaper->stayIn = -1;
    reaper->Enter(Player::kPlayerState_Idle);
    for (int32 i = 0; i < 600 && env.GetIntroBanner() && banner->IsHeld(); ++i) env.Update(1.0f / 60);
    EXPECT_TRUE(!env.GetIntroBanner() || !banner->IsHeld());
    g_sessionManager.SetPlayerHero(0, hero);
}

TEST_F(gkEnvTest, CheatFlagsGiveTheFirstPlayerARandomRelicArmourAndMoneyAtTheStart) {
    struct Case {
        uint32 hero;
        int32 firstRelic, lastRelic;
    };
    for (const Case& c :
         {Case{kPlayerType_Gorvin, 1, 10}, Case{kPlayerType_Devedid, 13, 23}, Case{kPlayerType_Zova, 25, 34}}) {
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = c.hero;
        g_saveSlot.uSubWeaponCollected = 0x3;
        g_saveSlot.uArmorCollected = 0xFF;
        g_sessionManager.SetFlag(99, true);
        g_sessionManager.SetFlag(100, true);
        g_sessionManager.SetFlag(88, true);
        g_sessionManager.SetFlag(90, true);  // only the first money flag counts
        gkEnv& env = MakeEnv(0);
        TestPlayer* first = MakePlayer(0, tbVector3());  // a player registers itself when built
        TestPlayer* second = MakePlayer(1, tbVector3(2, 0, 0));
        const int32 relic = first->GetSubWeaponType();
        EXPECT_GE(relic, c.firstRelic) << c.hero;
        EXPECT_LE(relic, c.lastRelic) << c.hero;
        EXPECT_EQ(g_saveSlot.uSubWeaponCollected, uint64(1) << relic) << "the random relic is the only one";
        const int32 armor = first->GetArmor();
        EXPECT_GE(armor, 0);
        EXPECT_LE(armor, 6);
        EXPECT_EQ(g_saveSlot.uPlayerArmor, uint32(armor));
        EXPECT_EQ(g_saveSlot.uArmorCollected, armor > 0 ? 1u << (armor - 1) : 0u) << "the armour is the only one";
        EXPECT_EQ(first->GetMoney(), 500);
        EXPECT_EQ(g_saveSlot.uPlayerMoney, 500u);
        // A joining partner brings nothing new.
        g_saveSlot.uSubWeaponCollected = 0x3;
        env.RegisterPlayer(second, true);
        EXPECT_EQ(g_saveSlot.uSubWeaponCollected, 0x3u);
        g_sessionManager.ClearFlags();
        g_sessionManager.SetFlagsActive(true);
        m_env.reset();
    }
}

TEST_F(gkEnvTest, DemoModeGivesTheLevelsDemoLoadoutOutsideChallenges) {
    GoToState(GAMESTATE_PLAINS);
    for (const int32 mode : {0, 3}) {
        g_saveSlot = SaveData();
        g_sessionManager.SetFlag(233, true);
        MakeEnv(mode);
        TestPlayer* player = MakePlayer(0, tbVector3());  // a player registers itself when built
        // The plains' demo row: 14 health and 70 magic.
        EXPECT_EQ(player->GetMaxHealth() == 14, mode == 0) << "mode " << mode;
        m_env.reset();
        g_sessionManager.ClearFlags();
        g_sessionManager.SetFlagsActive(true);
    }
}

TEST_F(gkEnvTest, TheDeathCheck) {
    struct Case {
        int32 mode;
        int32 players;
        int32 expectedNext;
    } const cases[] = {
        {4, 1, tbGameFlow::kGameStateNone},  // never in the versus arenas
        {5, 1, tbGameFlow::kGameStateNone},
        {2, 2, tbGameFlow::kGameStateNone},  // two active players: the first one alone changes nothing
        {2, 1, GAMESTATE_MENU_DEATHTALLY},
    };
    for (const Case& c : cases) {
        GoToState(GAMESTATE_MOBILITY_GYM);
        g_sessionManager.SetCheckpointWord(0);
        gkEnv& env = MakeEnv(c.mode);
        TestPlayer* first = MakePlayer(0, tbVector3());
        env.RegisterPlayer(first, true);
        if (c.players > 1) env.RegisterPlayer(MakePlayer(1, tbVector3()), true);
        first->Enter(Player::kPlayerState_DeadWait);
        env.Update(1.0f / 60);
        EXPECT_EQ(tbGameFlow::GetNextState(), c.expectedNext) << c.mode << " " << c.players;
        if (c.expectedNext == GAMESTATE_MENU_DEATHTALLY) {
            EXPECT_EQ(g_sessionManager.GetCheckpointWord(), gkEnv::kEntry_LostEncounter);
            EXPECT_TRUE(g_sessionManager.GetPlayerRecord(0).m_conditions[9]) << "c9: the player was hurt";
        }
    }
    GoToState(GAMESTATE_MOBILITY_GYM);
    gkEnv& env = MakeEnv(0);
    TestPlayer* player = MakePlayer(0, tbVector3());
    env.RegisterPlayer(player, false);
    player->Enter(Player::kPlayerState_DeadWait);
    player->SetReturnToMap(true);
    env.Update(1.0f / 60);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_LEVELMAP);
}

TEST_F(gkEnvTest, InAChallengeAPlayerEnteringARoomMakesTheDeadOneFall) {
    gkEnv& env = MakeEnv(3);
    TestPlayer* dead = MakePlayer(0, tbVector3());
    TestPlayer* entering = MakePlayer(1, tbVector3());
    env.RegisterPlayer(dead, false);
    env.RegisterPlayer(entering, true);
    dead->Enter(Player::kPlayerState_DeathFall + 1);
    entering->Enter(Player::kPlayerState_Suspended);
    env.Update(1.0f / 60);
    EXPECT_EQ(dead->GetState().GetPendingState(), Player::kPlayerState_Fall);
}

// --- Level fixtures ------------------------------------------------------------------------------

/// Two rooms whose value words name their collision layers (1 and 2); three torches, a gem
/// and a dig pile.
void WriteRoomLevel(const tbTempFolder& folder, const char* name) {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, {{-200, 88, 800, 32, 0, 0}}});
    w.AddCollisionLayer({"room0", 0x4, 0x2, {{-100, 0, 16, 16, 0, 0}}});
    w.AddCollisionLayer({"room1", 0x8, 0x2, {{300, 0, 16, 16, 0, 0}}});
    w.AddCollisionLayer({"rooms", 0, 0x4, {{-200, -120, 400, 240, 0, 1}, {200, -120, 400, 240, 0, 7}}});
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
    point("torch_a", 10.0f, gkEnv::kTorchType, {{"ORDER", "3"}});
    point("gem", 20.0f, 11, {});
    point("torch_b", 30.0f, gkEnv::kTorchType, {});
    point("dig", 40.0f, 13, {});
    std::string error;
    ASSERT_TRUE(w.WriteFile(folder.File(name), &error)) << error;
}

// --- Rooms ---------------------------------------------------------------------------------------

TEST_F(gkEnvTest, TransitionDirectionAndVetoes) {
    struct Case {
        const char* what;
        tbVector3 candidateCentre;
        tbVector3 player;
        uint32 flags;
        tbVector3 direction;  ///< zero: no transition
    } const cases[] = {
        {"right", {40, 0, 0}, {21, 0, 0}, kContacts, {1, 0, 0}},
        {"left", {-40, 0, 0}, {-21, 0, 0}, kContacts, {-1, 0, 0}},
        {"up, 1.7 higher", {0, 1.7f, 0}, {0, 12.5f, 0}, kContacts, {0, 1, 0}},
        {"1.6 higher goes sideways", {0, 1.6f, 0}, {0, 12.5f, 0}, kContacts, {-1, 0, 0}},
        {"down", {0, -24, 0}, {0, -12.5f, 0}, kContacts, {0, -1, 0}},
        {"up needs the climb bit", {0, 24, 0}, {0, 12.5f, 0}, 0x80, {0, 0, 0}},
        {"no contact bits, no change", {40, 0, 0}, {21, 0, 0}, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        gkEnv& env = MakeEnv(0);
        // The current room is the camera's override; the camera's list holds only the candidate.
        m_camera.SetBoundsOverride(tbShape(tbVector3(), 20, 12, 1));
        m_camera.AddRoomBounds(tbShape(c.candidateCentre, 20, 12, 1), 0, false);
        TestPlayer* player = MakePlayer(0, c.player);
        env.AddPlayer(player);
        m_camera.SetBoundsOverride(tbShape(tbVector3(), 20, 12, 1));
        player->GetFlags().SetFlagWord(c.flags);
        env.UpdateRooms(0.25f);
        tbVector3 direction;
        env.GetTransitionDirection(&direction);
        const bool expected = c.direction.x != 0.0f || c.direction.y != 0.0f;
        EXPECT_EQ(env.IsRoomTransitionRunning(), expected) << c.what;
        if (expected) {
            EXPECT_EQ(direction.x, c.direction.x) << c.what;
            EXPECT_EQ(direction.y, c.direction.y) << c.what;
        }
    }
}

TEST_F(gkEnvTest, SameRoomWithinTheToleranceStartsNothing) {
    gkEnv& env = MakeEnv(0);
    m_camera.AddRoomBounds(tbShape(tbVector3(0.0005f, 0, 0), 20.0005f, 12, 1), 0, false);
    TestPlayer* player = MakePlayer(0, tbVector3(1, 1, 0));
    env.AddPlayer(player);
    m_camera.SetBoundsOverride(tbShape(tbVector3(), 20, 12, 1));
    player->GetFlags().SetFlagWord(kContacts);
    env.UpdateRooms(0.25f);
    EXPECT_FALSE(env.IsRoomTransitionRunning());
}

TEST_F(gkEnvTest, ATransitionTrace) {
    gkEnv& env = MakeEnv(0);
    TwoRooms();
    TestPlayer* player = MakePlayer(0, tbVector3(10, 0, 0));
    env.RegisterPlayer(player, false);
    EXPECT_EQ(env.GetCurrentRoomIndex(), 0);
    m_camera.SetPosition(tbVector3(0, 0, 0));
    player->SetPosition(tbVector3(21, -3, 0));
    // The first state's entry installs its own condition word: enter it before setting ours.
    player->GetState().Update(0.0f);
    player->GetFlags().SetFlagWord(kContacts);
    env.Update(0.25f);  // starts and runs the first step at fraction 0

    ASSERT_TRUE(env.IsRoomTransitionRunning());
    EXPECT_EQ(env.GetCurrentRoomIndex(), 1);
    EXPECT_EQ(env.GetPreviousRoomIndex(), 0);
    EXPECT_FALSE(env.IsUpdatingActors());
    EXPECT_FALSE(env.GetSpawnManager()->IsEnabled());
    EXPECT_TRUE(m_camera.IsIgnoringBounds());
    EXPECT_FALSE(m_camera.IsFollowingTargets());
    EXPECT_TRUE(player->IsInRoomTransition());
    EXPECT_FLOAT_EQ(env.GetLeadTarget().x, 22.0f) << "2 units into the new room";
    EXPECT_FLOAT_EQ(env.GetLeadTarget().y, -3.0f);
    EXPECT_FLOAT_EQ(env.GetCameraTarget().x, 40.0f);

    // Each frame places the player and the camera at the fraction the frame began with.
    EXPECT_FLOAT_EQ(player->GetPosition().x, 21.0f);
    const f32 expected[] = {21.25f, 21.5f};
    const int32 tileFrame = env.GetTileFrameA();
    for (f32 x : expected) {
        env.Update(0.25f);
        EXPECT_FLOAT_EQ(player->GetPosition().x, x);
        EXPECT_EQ(env.GetTileFrameA(), tileFrame) << "the tile phases stand still";
        EXPECT_TRUE(env.IsRoomTransitionRunning());
    }
    env.Update(0.25f);  // the last quarter: the step at 0.75 ends the transition
    EXPECT_FLOAT_EQ(player->GetPosition().x, 21.75f);
    EXPECT_FALSE(env.IsRoomTransitionRunning());
    EXPECT_TRUE(env.IsUpdatingActors());
    EXPECT_TRUE(env.GetSpawnManager()->IsEnabled());
    EXPECT_FALSE(m_camera.IsIgnoringBounds());
    EXPECT_TRUE(m_camera.IsFollowingTargets());
    EXPECT_FALSE(player->IsInRoomTransition());
    EXPECT_FLOAT_EQ(env.GetTime(), 0.0f) << "the clock restarts in the new room";
    EXPECT_FLOAT_EQ(m_camera.GetBoundsOverride().GetCenterRef().x, 40.0f);
}

TEST_F(gkEnvTest, AnInstantSwitchAndOverlapCut) {
    {
        gkEnv& env = MakeEnv(0);
        TwoRooms();
        TestPlayer* lead = MakePlayer(0, tbVector3(10, 0, 0));
        TestPlayer* other = MakePlayer(1, tbVector3(5, 0, 0));
        env.RegisterPlayer(lead, false);
        env.RegisterPlayer(other, true);
        lead->SetPosition(tbVector3(25, 0, 0));
        lead->GetFlags().SetFlagWord(Player::kCondition_Bounce);
        env.UpdateRooms(0.1f);
        EXPECT_FALSE(env.IsRoomTransitionRunning());
        EXPECT_EQ(env.GetCurrentRoomIndex(), 1);
        EXPECT_FLOAT_EQ(m_camera.GetBoundsOverride().GetCenterRef().x, 40.0f);
        EXPECT_FLOAT_EQ(other->GetPosition().x, 25.0f) << "the others join the lead";
        EXPECT_EQ(other->GetPlayerState(), Player::kPlayerState_Suspended) << "snapped with one update";
    }
    gkEnv& env = MakeEnv(0);
    m_camera.AddRoomBounds(tbShape(tbVector3(0, 0, 0), 20, 12, 1), 0, false);
    m_camera.AddRoomBounds(tbShape(tbVector3(30, 0, 0), 20, 12, 1), 0, true);
    TestPlayer* player = MakePlayer(0, tbVector3(5, 0, 0));
    env.RegisterPlayer(player, false);
    m_camera.InvertRooms();  // only the overlapping room 1 stays active
    env.SetOverlapCut(true);
    m_camera.SetPosition(tbVector3(30, 0, 0));  // where the new room keeps the camera
    player->GetFlags().SetFlagWord(kContacts);
    env.UpdateRooms(0.1f);
    ASSERT_TRUE(env.IsRoomTransitionRunning());
    tbVector3 direction;
    env.GetTransitionDirection(&direction);
    EXPECT_EQ(direction.x, 0.0f);
    EXPECT_FLOAT_EQ(env.GetCameraTarget().x, m_camera.GetPosition().x);
    EXPECT_FLOAT_EQ(env.GetLeadTarget().x, 5.0f);
}

TEST_F(gkEnvTest, ScreenWallsAlongTheRoom) {
    WriteRoomLevel(m_folder, "rooms.lvb");
    gkEnv& env = MakeEnv(0);
    env.LoadLevel("rooms.lvb");  // the walls are bodies of the level
    m_camera.SetBoundsOverride(tbShape(tbVector3(10, 5, 0), 20, 12, 1));
    env.AddScreenWallsAt(gkEnv::kWall_Left | gkEnv::kWall_Right, 0, 0, 0, 0x1);
    struct Expect {
        int32 side;
        f32 x0, x1, y0, y1;
    } const walls[] = {{gkEnv::kWall_Left, -11.6f, -10.0f, -7.0f, 17.0f},
                       {gkEnv::kWall_Right, 30.0f, 31.6f, -7.0f, 17.0f}};
    for (const Expect& w : walls) {
        const tbPhysicsShape& shape = env.GetScreenWall(w.side);
        ASSERT_TRUE(shape.IsValid());
        b2AABB box;
        shape.Get()->GetShape()->ComputeAABB(&box, shape.Get()->GetBody()->GetTransform(), 0);
        EXPECT_NEAR(box.lowerBound.x, w.x0, 0.05f);
        EXPECT_NEAR(box.upperBound.x, w.x1, 0.05f);
        EXPECT_NEAR(box.lowerBound.y, w.y0, 0.05f);
        EXPECT_NEAR(box.upperBound.y, w.y1, 0.05f);
    }
    EXPECT_FALSE(env.GetScreenWall(gkEnv::kWall_Top).IsValid());

    const tbPhysicsShape first = env.GetScreenWall(gkEnv::kWall_Left);
    EXPECT_EQ(first.GetCategoryBits(), 0x1u);
    gkEnvRooms::WallsDef wallsDef;
    wallsDef.sides = gkEnv::kWall_Left | gkEnv::kWall_Top | gkEnv::kWall_Bottom;
    wallsDef.xOffset = 1;
    wallsDef.yOffset = 1;
    wallsDef.extraHeight = 0.5f;
    wallsDef.thickness = 0.4f;
    wallsDef.collisionData = 0x1;
    wallsDef.bottomExtension = 2.0f;
    env.AddScreenWalls(wallsDef);
    EXPECT_NE(env.GetScreenWall(gkEnv::kWall_Left).Get(), first.Get()) << "only the second handle is kept";
    EXPECT_EQ(first.GetCategoryBits(), 0u) << "the first wall stays with an empty filter";
    EXPECT_EQ(first.GetMaskBits(), 0u);
    b2AABB top;
    const tbPhysicsShape& shape = env.GetScreenWall(gkEnv::kWall_Top);
    shape.Get()->GetShape()->ComputeAABB(&top, shape.Get()->GetBody()->GetTransform(), 0);
    // w = 0.4 + 1.6, dx = dy = 1.6, h = 0.5.
    EXPECT_NEAR(top.lowerBound.y, 17 + 1.6f + 2.0f - 0.5f, 0.05f);
    EXPECT_NEAR(top.upperBound.y, 17 + 1.6f + 4.0f + 0.5f, 0.05f);
    b2AABB bottom;
    const tbPhysicsShape& low = env.GetScreenWall(gkEnv::kWall_Bottom);
    low.Get()->GetShape()->ComputeAABB(&bottom, low.Get()->GetBody()->GetTransform(), 0);
    EXPECT_NEAR(bottom.lowerBound.x, -10 + 1.6f - 2.0f, 0.05f) << "the bottom extension";
    env.RemoveScreenWalls(gkEnv::kWall_Top);
    EXPECT_EQ(env.GetScreenWall(gkEnv::kWall_Top).GetCategoryBits(), 0u);
}

TEST_F(gkEnvTest, RoomCollisionFollowsTheCurrentRoomAndAMissingLayerIsLogged) {
    WriteRoomLevel(m_folder, "rooms.lvb");
    gkEnv& env = MakeEnv(0);
    tbLogCapture log;
    env.LoadLevel("rooms.lvb");
    env.CreateLevelComponents();
    tbLevel* level = env.GetLevel();
    ASSERT_EQ(m_camera.GetRoomCount(), 2u);
    auto category = [level](const char* layer) {
        return level->GetLayerBodies(level->FindLayerIndex(layer))[0]->GetCategoryBits();
    };
    env.MoveCameraTo(tbVector3(0, 0, 0));
    EXPECT_EQ(category("room0"), 0x4u);
    env.TeleportCameraTo(tbVector3(40, 0, 0));
    EXPECT_EQ(category("room0"), 0u) << "the room left touches nothing";
    EXPECT_TRUE(log.Contains("Room 1 names collision layer 7, which the level does not have")) << log.Text();
    EXPECT_EQ(category("ground"), 0x1u);
    EXPECT_EQ(env.GetRoomCounter(), 0);
}

TEST_F(gkEnvTest, CheckpointsFromTorches) {
    WriteRoomLevel(m_folder, "rooms.lvb");
    gkEnv& env = MakeEnv(0);
    env.LoadLevel("rooms.lvb");
    CheckpointRecord before = {};
    before.m_position = tbVector3(1, 2, 0);
    before.m_word = 42;
    before.m_valid = true;
    g_sessionManager.SetCheckpoint(before);

    tbLogCapture log;
    for (int32 index : {2, 5, -1}) {
        env.SetCheckpointToTorch(index, false, false);
        EXPECT_FLOAT_EQ(g_sessionManager.GetCheckpoint().m_position.x, 1.0f) << "two torches: number " << index;
    }
    EXPECT_TRUE(log.Contains("The level has 2 checkpoint torches")) << log.Text();

    env.SetCheckpointToTorch(0, false, false);
    const CheckpointRecord& torch = g_sessionManager.GetCheckpoint();
    EXPECT_FLOAT_EQ(torch.m_position.x, 1.0f - 0.6f);
    EXPECT_NEAR(torch.m_position.y, -5.0f, 0.001f);  // the session lifts a checkpoint a little
    EXPECT_EQ(torch.m_order, 3);
    EXPECT_EQ(torch.m_word, 42) << "the second word is kept";
    env.SetCheckpointToTorch(1, false, false);
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_order, 0) << "no ORDER";
}

TEST_F(gkEnvTest, RestoredLevelStateWalksOnlyTheRecordsBothListsHold) {
    WriteRoomLevel(m_folder, "rooms.lvb");
    const int32 stored = 9;  // the level has four spawn points
    auto* states = static_cast<gkEnv::StoredSpawnState*>(std::calloc(stored, sizeof(gkEnv::StoredSpawnState)));
    for (int32 i = 0; i < stored; ++i) states[i] = {uint16(i), 1, {f32(i), 0.5f}};
    states[1].flag = 0;  // the gem was taken
    states[3].flag = 0;  // the dig pile was dug
    g_sessionManager.SetRestartBuffer(states, int32(stored * sizeof(gkEnv::StoredSpawnState)));
    g_sessionManager.SetCheckpointWord(gkEnv::kEntry_Restart);
    g_sessionManager.SetPendingReturnState(GAMESTATE_MOBILITY_GYM);

    gkEnv& env = MakeEnv(0);
    tbLogCapture log;
    env.LoadLevel("rooms.lvb");
    tbSpawnPoint* points[4] = {};
    uint32 count = 0;
    for (tbListNode* n = env.GetSpawnManager()->GetSpawnPoints().GetHead(); n && count < 4; n = n->GetNext()) {
        points[count++] = n->Get<tbSpawnPoint>();
    }
    ASSERT_EQ(count, 4u);
    EXPECT_FALSE(points[0]->IsRemoved());
    EXPECT_TRUE(points[1]->IsRemoved());
    EXPECT_FALSE(points[2]->IsRemoved());
    EXPECT_TRUE(points[3]->IsRemoved()) << "a dig pile without DIGTHROUGH";
    EXPECT_FLOAT_EQ(points[2]->GetKeptValue(0), 2.0f);
    EXPECT_FLOAT_EQ(points[2]->GetKeptValue(1), 0.5f);
    EXPECT_TRUE(log.Contains("The level has 4 spawn points; 9 stored states")) << log.Text();
}

TEST_F(gkEnvTest, LayerHideIndicesAbove127AreIgnored) {
    gkEnv& env = MakeEnv(0);
    env.SetLayerHidden(127, true);
    env.SetLayerHidden(128, true);
    env.SetLayerHidden(-1, true);
    EXPECT_TRUE(env.IsLayerHideSet(127));
    EXPECT_FALSE(env.IsLayerHideSet(128));
    env.Update(0.1f);  // no layer manager: nothing to hide, nothing breaks
}

TEST_F(gkEnvTest, TheScreenHandsTheLevelsLightColourToTheControllers) {
    GoToState(GAMESTATE_PLAINS);
    MakeEnv(0);
    EXPECT_EQ(ControllerLight::GetDefaultColor(), 0xff003200u);
    GoToState(GAMESTATE_MENU_LEVELMAP);
    m_env.reset();
    g_saveSlot.uPlayerType = 3;
    MakeEnv(0);
    EXPECT_FALSE(m_env->IsLightColorFound());
    EXPECT_EQ(ControllerLight::GetDefaultColor(), 0xff00b8fcu) << "the king's own colour";
}

TEST(gkEnvLightColors, ByStateAndCampaign) {
    struct Case {
        int32 state;
        uint32 hero;
        int32 marker;
        uint32 dialogue;
        bool found;
        uint32 colour;
    } const cases[] = {
        {GAMESTATE_VUVAVARUV, 2, 0, 0, true, 0xff0080acu},
        {GAMESTATE_VUVAVARUV, 3, 0, 0, true, 0xff0080acu},
        {GAMESTATE_VUVAVARUV, 0, 0, 0, true, 0xff00b8fcu},
        {GAMESTATE_VUVAVARUV, 1, 0, 0, true, 0xff00b8fcu},
        {GAMESTATE_VILLAGE, 1, 0, 0x80000, true, 0xffc3003cu},
        {GAMESTATE_VILLAGE, 1, 1, 0x80000, true, 0xff003200u},
        {GAMESTATE_VILLAGE, 0, 0, 0x80000, true, 0xff003200u},
        {GAMESTATE_VILLAGE, 1, 0, 0, true, 0xff003200u},
        {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, 3, 0, 0, true, 0xff0080acu},
        {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, 2, 0, 0, true, 0xff00188cu},
        {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, 0, 0, 0, true, 0xff401425u},
        {GAMESTATE_CINEMA_ENDING_FLYBY_TR, 3, 0, 0, true, 0xff00ff19u},
        {GAMESTATE_CINEMA_ENDING_FLYBY_TR, 1, 0, 0, true, 0xff2800acu},
        {140, 0, 0, 0, true, 0xff0000a1u},
        {GAMESTATE_MENU_LEVELMAP, 0, 0, 0, false, 0},
        {GAMESTATE_BATTLE_CINDER_CITADEL, 0, 0, 0, false, 0},
        {GAMESTATE_ZVK_AIRSHIP, 3, 0, 0, false, 0},
        {GAMESTATE_MENU_SPLASH, 0, 0, 0, true, 0xff0038fcu},
        {12, 0, 0, 0, false, 0},
        {351, 0, 0, 0, false, 0},
        {GAMESTATE_BATTLE_STORYCHAR_INTRO, 0, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        g_saveSlot.uPlayerType = c.hero;
        g_saveSlot.uDialogueFlags = c.dialogue;
        g_sessionManager.SetEntryMarker(c.marker);
        uint32 colour = 0x12345678u;
        EXPECT_EQ(gkEnv::GetLevelLightColor(c.state, &colour), c.found) << c.state << " " << c.hero;
        EXPECT_EQ(colour, c.found ? c.colour : 0x12345678u) << c.state << " " << c.hero;
    }
    g_sessionManager.SetEntryMarker(0);
    g_saveSlot.uDialogueFlags = 0;

    // The versus story states take the scene's colour from the versus adventure.
    static int32 s_scene = 0;
    gkLevelHooks::Get().getBattleStoryScene = [] { return s_scene; };
    const struct {
        int32 scene, state;
        bool found;
        uint32 colour;
    } story[] = {{0, GAMESTATE_BATTLE_STORYCHAR_INTRO, true, 0xff00ff00u},
                 {0, GAMESTATE_BATTLE_STORY_OUTRO, true, 0xff1ee1ffu},
                 {9, GAMESTATE_BATTLE_STORY_OUTRO, true, 0xffffc432u},
                 {19, GAMESTATE_BATTLE_STORYCHAR_INTRO, true, 0xff00ff00u},
                 {20, GAMESTATE_BATTLE_STORYCHAR_INTRO, false, 0}};
    for (const auto& c : story) {
        s_scene = c.scene;
        uint32 colour = 0;
        EXPECT_EQ(gkEnv::GetLevelLightColor(c.state, &colour), c.found) << c.scene;
        if (c.found) {
            EXPECT_EQ(colour, c.colour) << c.scene;
        }
    }
    gkLevelHooks::Get().getBattleStoryScene = nullptr;
}

TEST_F(gkEnvTest, BattleStepsReachTheFightersOfTheSessionsPlayers) {
    class Fighter : public TestPlayer {
    public:
        using TestPlayer::TestPlayer;
        void RunDeferredFighterStep() override { ++deferred; }
        void UpdateFighter(f32 dt) override { frameDts.push_back(dt); }
        void UpdateFighterHud(f32 dt) override { hudDts.push_back(dt); }
        int32 deferred = 0;
        std::vector<f32> frameDts, hudDts;
    };
    gkEnv& env = MakeEnv(gkEnv::kMode_Battle);
    ASSERT_NE(env.GetBattleManager(), nullptr);
    g_sessionManager.SetPlayerCount(2);
    Fighter* fighters[3];
    for (int32 i = 0; i < 3; ++i) {
        fighters[i] = new Fighter(&env, i, tbVector3(f32(i), 0, 0));
        env.AddActor(fighters[i]);
        env.AddPlayer(fighters[i]);
    }
    env.QueueFighterStep(fighters[1]);
    env.QueueFighterStep(nullptr);
    env.SetSpeedFactor(0.5f);
    env.Update(0.1f);
    env.Update(0.1f);
    EXPECT_EQ(fighters[0]->deferred, 0);
    EXPECT_EQ(fighters[1]->deferred, 1) << "a queued step runs once";
    // The per-frame hook reaches the session's players with the scaled time, the HUD hook every
    // fighter of the array with the unscaled time.
    EXPECT_EQ(fighters[0]->frameDts, std::vector<f32>({0.05f, 0.05f}));
    EXPECT_EQ(fighters[1]->frameDts.size(), 2u);
    EXPECT_TRUE(fighters[2]->frameDts.empty()) << "beyond the session's player count";
    for (Fighter* fighter : fighters) EXPECT_EQ(fighter->hudDts, std::vector<f32>({0.1f, 0.1f}));
    // A queued fighter that goes before the next update is forgotten.
    env.QueueFighterStep(fighters[2]);
    fighters[2]->DeleteActor();
    env.Update(0.1f);
    EXPECT_EQ(fighters[0]->hudDts.size(), 3u);

    // Outside the versus arenas no fighter step runs.
    gkEnv& stage = MakeEnv(gkEnv::kMode_Stage);
    auto* player = new Fighter(&stage, 0, tbVector3());
    stage.AddActor(player);
    stage.AddPlayer(player);
    stage.Update(0.1f);
    EXPECT_TRUE(player->frameDts.empty());
    EXPECT_TRUE(player->hudDts.empty());
}

}  // namespace

}  // namespace gkEnvTests
