// The player utilities over a gameplay screen of real players: lookups and their ranges, colours,
// the tracked player, relics, session set-up, the whole-group tests, the broadcasts' reach, the
// row slots, the walks, the celebrations and the spawn-spot test on a physics fixture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/ControllerLight.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/DevoveItemTable.h"
#include "framework/PlayerUtilHooks.h"
#include "framework/SaveManager.h"
#include "framework/SaveStorage.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "input/tbInput.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"
#include "core/tbLogOnce.h"
#include "tbInputTestScope.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"
#include "world/tbGameCamera.h"
#include "tbWait.h"

namespace PlayerUtilTests {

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
    TestPlayer(tbEnv* env, int32 index, const tbVector3& at) : Player(env, nullptr, at, index) { Enter(0); }
    void Enter(int32 state, f32 time = 0.0f) {
        GetState().ForceState(state, true);
        GetState().SetTimeInState(time);
    }
    void SetLockable(bool on) { m_scriptLockable = on ? 1 : 0; }
    void OnScriptLock() override { ++scriptLocks; }
    int32 scriptLocks = 0;
};

/// A static box whose owner actor carries an entity type key.
struct Block {
    tbActor* owner;
    tbPhysicsComponentBox2D* body;
};

class PlayerUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        GoToState(GAMESTATE_MOBILITY_GYM);
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        PlayerUtilHooks::Get() = PlayerUtilHooks();
        ControllerLight::Reset();
    }
    void TearDown() override {
        m_env.reset();
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        PlayerUtilHooks::Get() = PlayerUtilHooks();
        tbGameFlow::Reset();
    }
    gkEnv& MakeEnv(int32 mode = gkEnv::kMode_Stage) {
        m_env.reset();
        m_env = std::make_unique<gkEnv>(mode);
        m_camera.Reset();
        m_env->SetGameCamera(&m_camera);
        return *m_env;
    }
    /// A player in the array and at the end of the active list; the session counts it.
    TestPlayer* Add(int32 index, const tbVector3& at) {
        auto* player = new TestPlayer(m_env.get(), index, at);
        m_env->AddActor(player);
        m_env->AddPlayer(player);
        if (g_sessionManager.GetPlayerCount() < index + 1) g_sessionManager.SetPlayerCount(index + 1);
        CameraAt(0.0f);
        return player;
    }
    /// Adding player 0 moves the camera to it; the tests put it back.
    void CameraAt(f32 x) { m_camera.SetPosition(tbVector3(x, 0.0f, 0.0f)); }
    void GiveBody(TestPlayer* player, bool onGround) {
        const tbVector3 at = player->GetPosition();
        tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
            m_env->GetPhysicsWorld(), player, tbBoxBodyDef(at, tbVector3(0.5f, 1.0f, 0.0f)).Filter(8, 0));
        player->SetBody(body);
        body->SetPosition(at);
        if (onGround) body->AddContactBits(tbPhysicsComponentBox2D::kContactGround);
    }
    Block AddBlock(const tbVector3& centre, const tbVector3& half, uint32 category, int32 typeKey) {
        auto* owner = new tbActor(m_env.get(), nullptr);
        owner->SetTypeKey(typeKey);
        m_env->AddActor(owner);
        tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
            m_env->GetPhysicsWorld(), owner, tbBoxBodyDef(centre, half).Filter(category, 0).Static());
        owner->AttachPhysicsComponent(body, true);
        body->SetPosition(centre);
        return {owner, body};
    }

    tbInputTestScope m_input;
    tbGameCamera m_camera;
    std::unique_ptr<gkEnv> m_env;
};

}  // namespace

// --- Lookups ----------------------------------------------------------------------------------------

TEST_F(PlayerUtilTest, NearestAndExtremesWalkTheActivePlayers) {
    MakeEnv();
    // No active player: every query has its default.
    tbVector3 out;
    EXPECT_EQ(PlayerUtil::GetNearestActivePlayer(tbVector3()), nullptr);
    EXPECT_EQ(PlayerUtil::GetRandomActivePlayer(), nullptr);
    EXPECT_EQ(PlayerUtil::GetDistanceToNearestPlayer(tbVector3(3, 4, 0)), 0.0f);
    PlayerUtil::GetHighestActivePlayerY(&out);
    EXPECT_EQ(out, tbVector3(-10000.0f, -10000.0f, -10000.0f));
    PlayerUtil::GetLowestActivePlayerPosition(&out);
    EXPECT_EQ(out.y, 3.4028235e38f);
    PlayerUtil::GetRightmostActivePlayerPosition(&out);
    EXPECT_EQ(out, tbVector3());

    TestPlayer* a = Add(0, tbVector3(0, 0, 0));
    PlayerUtil::GetNearestOtherPlayerDistanceSq(&out, a);
    EXPECT_EQ(out, tbVector3(1000000.0f, 1000000.0f, 1000000.0f)) << "one player has no other";
    TestPlayer* b = Add(1, tbVector3(5, 2, 0));
    TestPlayer* c = Add(2, tbVector3(-3, -1, 0));
    EXPECT_EQ(PlayerUtil::GetNearestActivePlayer(tbVector3(4, 1, 0)), b);
    EXPECT_EQ(PlayerUtil::GetNearestActivePlayer(tbVector3(1, -1, 0)), a);
    EXPECT_EQ(PlayerUtil::GetNearestActivePlayerX(-2.0f), c);
    EXPECT_EQ(PlayerUtil::GetNearestActivePlayerX(-1.5f), a) << "a tie goes to the first met";
    EXPECT_FLOAT_EQ(PlayerUtil::GetDistanceToNearestPlayer(tbVector3(5, 6, 0)), 4.0f);
    PlayerUtil::OffsetFromNearestPlayer(&out, tbVector3(5, 6, 0));
    EXPECT_EQ(out, tbVector3(0, 4, 0));
    PlayerUtil::GetNearestOtherPlayerDistanceSq(&out, a);
    EXPECT_EQ(out, tbVector3(10, 10, 10));
    PlayerUtil::GetHighestActivePlayerY(&out);
    EXPECT_EQ(out, tbVector3(2, 2, 2));
    PlayerUtil::GetLowestActivePlayerPosition(&out);
    EXPECT_EQ(out, c->GetPosition());
    PlayerUtil::GetRightmostActivePlayerPosition(&out);
    EXPECT_EQ(out, b->GetPosition());
    PlayerUtil::GetLeftmostActivePlayerPosition(&out);
    EXPECT_EQ(out, c->GetPosition());
    PlayerUtil::GetNearestActivePlayerPositionX(&out, 4.0f);
    EXPECT_EQ(out, b->GetPosition());
    EXPECT_EQ(PlayerUtil::FindActivePlayerBelowY(tbVector3(0, -0.5f, 0)), c);
    EXPECT_EQ(PlayerUtil::FindActivePlayerRightOfX(tbVector3(0, 0, 0)), b);
    b->Enter(33);
    EXPECT_EQ(PlayerUtil::FindActivePlayerInState(33), b);
    EXPECT_TRUE(PlayerUtil::IsAnyActivePlayerInShape(tbShape(tbVector3(5, 2, 0), 0.5f, 0.5f, 1.0f)));
    EXPECT_FALSE(PlayerUtil::IsAnyActivePlayerInShape(tbShape(tbVector3(9, 9, 0), 0.5f, 0.5f, 1.0f)));
    // The entrance test needs the contact flag; the control test refuses a flagged player.
    const tbShape around(tbVector3(0, 0, 0), 10.0f, 10.0f, 1.0f);
    EXPECT_EQ(PlayerUtil::FindActivePlayerAtEntranceInShape(around), nullptr);
    b->SetConditionFlags(0x800);
    EXPECT_EQ(PlayerUtil::FindActivePlayerAtEntranceInShape(around), b);
    a->SetConditionFlags(0x200);
    EXPECT_EQ(PlayerUtil::FindControllablePlayerInShape(around), b);
    EXPECT_EQ(PlayerUtil::GetPlayerActiveCount(), 3);
    EXPECT_EQ(PlayerUtil::GetPlayer(2), c);
    EXPECT_EQ(PlayerUtil::GetPlayerActiveEntity(1), b);
    EXPECT_TRUE(PlayerUtil::IsValidPlayerIndex(2));
    EXPECT_FALSE(PlayerUtil::IsValidPlayerIndex(3));
    c->Enter(30);
    EXPECT_FALSE(PlayerUtil::IsPlayerInPlay(2)) << "leaving the stage";
    EXPECT_TRUE(PlayerUtil::IsPlayerInPlay(1));
}

TEST_F(PlayerUtilTest, RangesAroundAPoint) {
    MakeEnv();
    TestPlayer* p = Add(0, tbVector3(10, 4, 0));
    const struct {
        f32 x, range;
        bool sided, found;
    } nearX[] = {
        {10, 0, true, true},                             // exactly at the point with range 0
        {8, 2, true, true},                              // right of the point, within range
        {8, 1.9f, true, false},                          // right of it, too far
        {12, 2, true, false},                            // left of it: a positive sided range looks right only
        {12, -2, true, true},                            // a negative range looks left
        {8, -2, true, false},                            // and never right
        {12.5f, -2, true, false}, {12, 2, false, true},  // unsided: either way
        {13, 2, false, false},
    };
    for (const auto& c : nearX) {
        EXPECT_EQ(PlayerUtil::FindActivePlayerNearX(tbVector3(c.x, 0, 0), c.range, c.sided) == p, c.found)
            << c.x << " " << c.range << " " << c.sided;
    }
    EXPECT_EQ(PlayerUtil::FindActivePlayerNearY(tbVector3(0, 5, 0), 1.0f), p);
    EXPECT_EQ(PlayerUtil::FindActivePlayerNearY(tbVector3(0, 5.5f, 0), 1.0f), nullptr);
    EXPECT_EQ(PlayerUtil::FindActivePlayerInRange(tbVector3(12, 5, 0), -2.0f, 1.0f, true), p);
    EXPECT_EQ(PlayerUtil::FindActivePlayerInRange(tbVector3(12, 6, 0), -2.0f, 1.0f, true), nullptr);
    // Above: the point may lie at most `depth` above the player.
    EXPECT_EQ(PlayerUtil::FindActivePlayerNearXAbove(tbVector3(10, 5, 0), 1.0f, 1.0f, false), p);
    EXPECT_EQ(PlayerUtil::FindActivePlayerNearXAbove(tbVector3(10, 5.5f, 0), 1.0f, 1.0f, false), nullptr);
    // The facing box, mirrored for a point that faces the other way.
    EXPECT_TRUE(PlayerUtil::IsAnyActivePlayerInFacingBox(tbVector3(12, 4, 0), false, 1, 3, -1, 1));
    EXPECT_FALSE(PlayerUtil::IsAnyActivePlayerInFacingBox(tbVector3(12, 4, 0), true, 1, 3, -1, 1));
    EXPECT_TRUE(PlayerUtil::IsAnyActivePlayerInFacingBox(tbVector3(8, 4, 0), true, 1, 3, -1, 1));
    // The view band: 40 wide, 1.6 in from each edge.
    CameraAt(28.39f);
    EXPECT_FALSE(PlayerUtil::IsAnyActivePlayerOffScreen());
    CameraAt(28.4f);
    EXPECT_TRUE(PlayerUtil::IsAnyActivePlayerOffScreen()) << "on the band's edge";
}

TEST_F(PlayerUtilTest, ColoursByScreenMode) {
    const struct {
        int32 mode, index;
        tbColor colour;
    } cases[] = {
        {gkEnv::kMode_Battle, 0, 0xfffc7800u},  {gkEnv::kMode_Battle, 7, 0xff9cf858u},
        {gkEnv::kMode_Battle, 8, 0xfffc7800u},  {gkEnv::kMode_Battle, 9, 0xfffc7800u},
        {gkEnv::kMode_Battle, -1, 0xfffc7800u}, {gkEnv::kMode_Stage, 0, 0xfffcc038u},
        {gkEnv::kMode_Stage, 1, 0xff00a800u},   {gkEnv::kMode_Stage, 3, 0xff00b800u},
        {gkEnv::kMode_Stage, 9, 0xff00b800u},   {gkEnv::kMode_Stage, -1, 0xff00b800u},
    };
    for (const auto& c : cases) {
        MakeEnv(c.mode);
        tbColor colour = 0;
        PlayerUtil::GetPlayerColor(&colour, c.index);
        EXPECT_EQ(colour, c.colour) << c.mode << " " << c.index;
    }
}

TEST_F(PlayerUtilTest, TheTrackedPlayerKeepsOrChangesItsTarget) {
    MakeEnv();
    TestPlayer* first = Add(0, tbVector3(0, 0, 0));
    TestPlayer* second = Add(1, tbVector3(10, 0, 0));
    int32 index = 1;
    f32 weight = 0.1f;
    // Outside co-op the first player, whatever was remembered.
    EXPECT_EQ(PlayerUtil::ChooseTrackedPlayer(index, weight, tbVector3(10, 0, 0), false), first);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(weight, 0.1f);

    g_sessionManager.SetCoop(true);
    const struct {
        int32 index;
        f32 weight;
        bool reset, secondDead;
        Player* expected;
        int32 index_;
        f32 weight_;
    } cases[] = {
        {1, 0.1f, false, false, second, 1, 0.1f},  // alive: kept
        {1, 0.1f, false, true, first, 0, 0.5f},    // dead at 0.1: the nearest instead
        {1, 0.3f, false, true, second, 1, 0.3f},   // a heavy weight keeps even a dead one
        {1, 0.3f, true, false, first, 0, 0.5f},    // reset
        {-1, 0.3f, false, false, first, 0, 0.5f},  // nothing remembered
    };
    for (const auto& c : cases) {
        second->Enter(c.secondDead ? 27 : 0);
        index = c.index;
        weight = c.weight;
        EXPECT_EQ(PlayerUtil::ChooseTrackedPlayer(index, weight, tbVector3(1, 0, 0), c.reset), c.expected) << c.weight;
        EXPECT_EQ(index, c.index_);
        EXPECT_FLOAT_EQ(weight, c.weight_);
    }
    // Nobody active: the first slot, no index, a light weight.
    m_env->SetPlayerActive(first, false, true);
    m_env->SetPlayerActive(second, false, true);
    index = 1;
    weight = 0.0f;
    EXPECT_EQ(PlayerUtil::ChooseTrackedPlayer(index, weight, tbVector3(), false), first);
    EXPECT_EQ(index, -1);
    EXPECT_FLOAT_EQ(weight, 0.1f);
}

TEST_F(PlayerUtilTest, AttacksFromAboveAndTheGemRider) {
    class Diver : public TestPlayer {
    public:
        using TestPlayer::TestPlayer;
        bool IsInDownwardAttack() const override { return diving; }
        bool diving = true;
    };
    MakeEnv();
    auto* diver = new Diver(m_env.get(), 0, tbVector3(2, 3, 0));
    m_env->AddActor(diver);
    m_env->AddPlayer(diver);
    diver->FaceLeft();
    EXPECT_EQ(PlayerUtil::FindActivePlayerAttackingFromAbove(tbVector3(0, 0, 0), false), diver);
    EXPECT_EQ(PlayerUtil::FindActivePlayerAttackingFromAbove(tbVector3(0, 4, 0), false), nullptr) << "below";
    EXPECT_EQ(PlayerUtil::FindActivePlayerAttackingFromAbove(tbVector3(-2, 0, 0), false), nullptr) << "3.6 away";
    // The reaper reaches 5.0, and behind a target facing his way only 1.0.
    g_saveSlot.uPlayerType = 2;
    EXPECT_EQ(PlayerUtil::FindActivePlayerAttackingFromAbove(tbVector3(-2, 0, 0), false), diver);
    EXPECT_EQ(PlayerUtil::FindActivePlayerAttackingFromAbove(tbVector3(0, 0, 0), true), nullptr);
    EXPECT_EQ(PlayerUtil::FindActivePlayerAttackingFromAbove(tbVector3(1.5f, 0, 0), true), diver);
    diver->diving = false;
    EXPECT_EQ(PlayerUtil::FindActivePlayerAttackingFromAbove(tbVector3(1.5f, 0, 0), true), nullptr);

    // Waiting beside a gem: the time adds up frame by frame while the player stays put.
    tbActor gem(m_env.get(), nullptr);
    gem.SetPosition(tbVector3(-0.24f, 1.4f, 0));
    diver->FaceRight();
    diver->Update(0.5f);
    EXPECT_EQ(PlayerUtil::FindPlayerWaitingAtGem(&gem, nullptr), diver);
    EXPECT_FLOAT_EQ(diver->GetGemWaitTime(), 0.5f);
    PlayerUtil::FindPlayerWaitingAtGem(&gem, nullptr);
    EXPECT_FLOAT_EQ(diver->GetGemWaitTime(), 1.0f);
    EXPECT_EQ(PlayerUtil::FindPlayerWaitingAtGem(&gem, diver), diver) << "an excluded player starts over";
    EXPECT_FLOAT_EQ(diver->GetGemWaitTime(), 0.5f);
    diver->FaceLeft();
    EXPECT_EQ(PlayerUtil::FindPlayerWaitingAtGem(&gem, nullptr), nullptr);
    EXPECT_EQ(diver->GetGemWaitTarget(), nullptr);
    diver->FaceRight();
    diver->SetChestLink(&gem);
    EXPECT_EQ(PlayerUtil::FindPlayerWaitingAtGem(&gem, nullptr), nullptr) << "a chest being opened stops it";
    diver->SetChestLink(nullptr);
}

// --- Relics and sessions --------------------------------------------------------------------------

TEST_F(PlayerUtilTest, RelicsOfTheFirstPlayerLiveInTheSlotOfOthersInTheJoinRecord) {
    PlayerUtil::SetPlayerSubWeapon(0, 7);
    PlayerUtil::SetPlayerSubWeaponSlot(0, 2);
    EXPECT_EQ(g_saveSlot.uPlayerSubWeaponCurrent, 7u);
    EXPECT_EQ(g_saveSlot.uPlayerSubWeaponSlotCurrent, 2u);
    PlayerUtil::SetPlayerSubWeapon(1, 9);
    PlayerUtil::SetPlayerSubWeaponSlot(1, 4);
    EXPECT_EQ(g_saveSlot.uPlayerSubWeaponCurrent, 7u) << "player 1 never touches the slot";
    EXPECT_EQ(g_saveSlot.uPlayerSubWeaponSlotCurrent, 2u);
    EXPECT_EQ(g_sessionManager.GetJoinRecord(1).m_relic, 9);
    EXPECT_EQ(g_sessionManager.GetJoinRecord(1).m_relicSlot, 4);
    EXPECT_EQ(PlayerUtil::GetPlayerSubWeapon(1), 9u);
    EXPECT_EQ(PlayerUtil::GetPlayerSubWeaponSlot(0), 2u);
    EXPECT_EQ(PlayerUtil::GetPlayerSubWeapon(8), 0u) << "no such player";

    const struct {
        uint64 collected;
        uint32 a, b;
        bool has, hasEmpty;
        int32 empty, emptySlots;
    } chalices[] = {
        {0, 0, 0, false, false, 0, 2},
        {1u << 11, 0, 3, true, true, 1, 1},
        {1u << 12, 0, 3, true, false, 0, 1},
        {(1u << 11) | (1u << 12), 0, 0, true, true, 2, 2},
        {(1u << 11) | (1u << 12), 5, 6, true, false, 0, 0},
    };
    for (const auto& c : chalices) {
        g_saveSlot.uSubWeaponCollected = c.collected;
        g_saveSlot.rChaliceContents[0] = c.a;
        g_saveSlot.rChaliceContents[1] = c.b;
        EXPECT_EQ(PlayerUtil::HasChalice(), c.has) << c.collected;
        EXPECT_EQ(PlayerUtil::HasEmptyChalice(), c.hasEmpty) << c.collected;
        EXPECT_EQ(PlayerUtil::CountEmptyChalices(), c.empty) << c.collected;
        EXPECT_EQ(PlayerUtil::CountEmptyChaliceSlots(), c.emptySlots) << c.collected;
        EXPECT_EQ(PlayerUtil::HasEmptyChaliceSlot(), c.emptySlots > 0);
    }

    // The fishing rod: a relic for the first hero, an alchemy item for the alchemist.
    g_saveSlot.uSubWeaponCollected = 1u << 9;
    EXPECT_TRUE(PlayerUtil::HasFishingRod());
    g_saveSlot.uPlayerType = 1;
    EXPECT_FALSE(PlayerUtil::HasFishingRod()) << "the fishing bomb arcana is not owned";
    DevoveItemTable::SetCollectedCurrent(95);
    EXPECT_TRUE(PlayerUtil::HasFishingRod());
    g_saveSlot.uPlayerType = 2;
    EXPECT_FALSE(PlayerUtil::HasFishingRod());
}

TEST_F(PlayerUtilTest, SessionSetUpAndJoining) {
    tbInputTestScope& input = m_input;
    ASSERT_TRUE(input.Ok());
    PlayerUtil::SetupCoopSession();
    g_sessionManager.SetPlayerHero(1, 3);
    g_sessionManager.GetJoinRecord(1).m_relic = 5;
    PlayerUtil::SetupCoopSession();
    EXPECT_TRUE(PlayerUtil::IsCoop());
    EXPECT_EQ(PlayerUtil::GetPlayerCount(), 2);
    EXPECT_EQ(PlayerUtil::GetPlayerHero(1), 0) << "a second call leaves what one call does";
    EXPECT_EQ(g_sessionManager.GetJoinRecord(1).m_relic, 0);

    // Nothing pressed: co-op all the same, the first player's channel left alone.
    g_sessionManager.SetCoop(false);
    g_sessionManager.SetSinglePlayer();
    const int32 channel = tbInput::GetPlayerChannel(0);
    ASSERT_NE(channel, tbInput::kKeyboardChannel);
    input.Frame();
    PlayerUtil::JoinCoopFromPressedController();
    EXPECT_TRUE(PlayerUtil::IsCoop());
    EXPECT_EQ(PlayerUtil::GetPlayerCount(), 2);
    EXPECT_EQ(tbInput::GetPlayerChannel(0), channel);
    // A keyboard "start" makes the keyboard's channel the first player's.
    g_sessionManager.SetCoop(false);
    input.Key(SDL_SCANCODE_RETURN, true);
    input.Frame();
    PlayerUtil::JoinCoopFromPressedController();
    EXPECT_EQ(tbInput::GetPlayerChannel(0), tbInput::kKeyboardChannel);
    EXPECT_TRUE(PlayerUtil::IsCoop());
    input.Key(SDL_SCANCODE_RETURN, false);
    input.Frame();

    // Last, as it reads the bindings of every channel again from the data folder.
    PlayerUtil::SetupSinglePlayerSession();
    EXPECT_FALSE(PlayerUtil::IsCoop());
    EXPECT_EQ(PlayerUtil::GetPlayerCount(), 1);
}

/// Holds the save thread's reads at the door until the test lets them through.
class HeldReads : public SaveStorage {
public:
    HeldReads() : m_entered(SDL_CreateSemaphore(0)), m_release(SDL_CreateSemaphore(0)) {}
    ~HeldReads() override {
        SDL_DestroySemaphore(m_entered);
        SDL_DestroySemaphore(m_release);
    }
    int32 Read(tbFileSettings& settings, const char* name, int32 mode) override {
        SDL_SemPost(m_entered);
        SDL_SemWait(m_release);
        return SaveStorage::Read(settings, name, mode);
    }
    bool WaitEntered() { return SDL_SemWaitTimeout(m_entered, 10000) == 0; }
    void Release() {
        for (int32 i = 0; i < 4; ++i) SDL_SemPost(m_release);
    }

private:
    SDL_sem* m_entered;
    SDL_sem* m_release;
};

TEST_F(PlayerUtilTest, TheSinglePlayerSetUpLeavesTheBindingsToARunningRead) {
    tbTempFolder folder;
    HeldReads reads;
    SaveStorage::Install(&reads);
    g_saveManager.Init();
    g_saveManager.Load(true);
    ASSERT_TRUE(reads.WaitEntered());
    // The read on the save thread is filling the input configuration: the set-up does not
    // touch it, and the read's end applies the bindings it brings.
    PlayerUtil::SetupSinglePlayerSession();
    EXPECT_EQ(PlayerUtil::GetPlayerCount(), 1);
    EXPECT_TRUE(tbInput::GetController(0)->HasActionMap()) << "the bindings were left alone";
    reads.Release();
    tbWaitUntil([] { return !g_saveManager.IsLoadPending(); });
    ASSERT_FALSE(g_saveManager.IsLoadPending());
    SaveStorage::Install(nullptr);
    // With no read running the saved bindings are applied again: this folder has no action
    // map, so the controller reloads it and takes the default controls in its place (told
    // again: the creation of the input system told it first).
    tbLogOnceReset();
    tbLogCapture log;
    PlayerUtil::SetupSinglePlayerSession();
    EXPECT_TRUE(log.Contains("\"controls_default.imb\" is missing: the default controls are used")) << log.Text();
    EXPECT_TRUE(tbInput::GetController(0)->HasActionMap());
}

// --- Whole-group tests and broadcasts -----------------------------------------------------------------

TEST_F(PlayerUtilTest, GroupTestsOfAnEmptyList) {
    MakeEnv();
    const struct {
        bool (*test)();
        bool empty;
    } cases[] = {
        {&PlayerUtil::AnyActiveOnGround, false},
        {&PlayerUtil::AllActiveOnGround, true},
        {&PlayerUtil::AreAllActivePlayersIdle, true},
        {&PlayerUtil::AreAllActivePlayersDying, true},
        {&PlayerUtil::AreAllActivePlayersDeadOrCelebrating, true},
        {[] { return PlayerUtil::AllCelebrationsDone(0.0f); }, true},
        {&PlayerUtil::IsAnyActivePlayerInScriptedState, false},
        {&PlayerUtil::NoActivePlayerInScriptedState, true},
        {&PlayerUtil::IsAnyActivePlayerInScriptedFall, false},
        {&PlayerUtil::IsAnyActivePlayerHoldingInput, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.test(), c.empty);
    // Without a screen there are no players at all.
    m_env.reset();
    EXPECT_EQ(PlayerUtil::GetPlayerActiveCount(), 0);
    EXPECT_TRUE(PlayerUtil::IsPlayerInPlay(0));
    PlayerUtil::SetInputEnabledAllActive(false);
    for (const auto& c : cases) EXPECT_EQ(c.test(), c.empty);
}

TEST_F(PlayerUtilTest, AGapInTheActiveListIsPassedOver) {
    MakeEnv();
    // A joining player is stored at its own index: with players 0 and 2 the list is
    // {0, empty, 2} and its count is 2.
    g_sessionManager.SetPlayerCount(3);
    auto* first = new TestPlayer(m_env.get(), 0, tbVector3(0, 0, 0));
    auto* third = new TestPlayer(m_env.get(), 2, tbVector3(4, 0, 0));
    m_env->AddActor(first);
    m_env->AddActor(third);
    m_env->RegisterPlayer(first, false);
    m_env->RegisterPlayer(third, true);
    ASSERT_EQ(m_env->GetActiveCount(), 2);
    ASSERT_EQ(m_env->GetActivePlayer(1), nullptr);
    first->Enter(19);
    EXPECT_EQ(PlayerUtil::FindActivePlayerBelowY(tbVector3(0, 1, 0)), first);
    EXPECT_EQ(PlayerUtil::FindActivePlayerRightOfX(tbVector3(1, 0, 0)), nullptr);
    EXPECT_EQ(PlayerUtil::FindActivePlayerInState(0), nullptr);
    EXPECT_TRUE(PlayerUtil::AreAllActivePlayersDying());
    EXPECT_FALSE(PlayerUtil::AreAllActivePlayersIdle());
    EXPECT_FALSE(PlayerUtil::IsAnyActivePlayerHoldingInput());
    EXPECT_FALSE(PlayerUtil::IsAnyActivePlayerOffScreen());
    PlayerUtil::SetInputEnabledAllActive(false);
    EXPECT_FALSE(first->IsInputEnabled());
    int32 slots[PlayerUtil::kSlotCount];
    PlayerUtil::AssignPlayerSlots(slots, 0);
    EXPECT_EQ(slots[0], 0);
    EXPECT_EQ(slots[2], -1) << "past the count";
}

TEST_F(PlayerUtilTest, TheByteBroadcastsReachEveryActivePlayer) {
    MakeEnv();
    TestPlayer* a = Add(0, tbVector3());
    TestPlayer* b = Add(1, tbVector3(1, 0, 0));
    using Bytes = Player::ScriptBytes;
    const struct {
        void (*set)(bool);
        bool Bytes::*byte;
    } cases[] = {
        {&PlayerUtil::SetEnterFlagAllActive, &Bytes::enter},
        {&PlayerUtil::SetAuxFlagAllActive, &Bytes::aux},
        {&PlayerUtil::SetItemUseFlagAllActive, &Bytes::itemUse},
        {&PlayerUtil::SetInputOverrideAllActive, &Bytes::inputOverride},
        {&PlayerUtil::SetActiveMarkAllActive, &Bytes::activeMark},
        {&PlayerUtil::SetForceDownAllActive, &Bytes::forceDown},
        {&PlayerUtil::SetCelebrateOverrideAllActive, &Bytes::celebrateOverride},
        {&PlayerUtil::SetHeroModeFlagAllActive, &Bytes::heroMode},
        {&PlayerUtil::SetBossFightFlagAll, &Bytes::bossFight},
        {&PlayerUtil::SetControlMarkAll, &Bytes::controlMark},
        {&PlayerUtil::SetSceneFlagAll, &Bytes::scene},
        {&PlayerUtil::SetNoDeathDropAll, &Bytes::noDeathDrop},
        {&PlayerUtil::SetQuickDeathAll, &Bytes::quickDeath},
        {&PlayerUtil::SetDisplaceFlagAll, &Bytes::displace},
        {&PlayerUtil::SetScriptFlagAll, &Bytes::script},
        {[](bool on) { PlayerUtil::SetBossFlagAllActive(on ? 3 : 0); }, &Bytes::boss},
        {[](bool on) { PlayerUtil::SetRelicEnabledAllActive(!on); }, &Bytes::relicBlocked},
    };
    for (const auto& c : cases) {
        for (const bool on : {true, false}) {
            c.set(on);
            EXPECT_EQ(a->GetScriptBytes().*c.byte, on);
            EXPECT_EQ(b->GetScriptBytes().*c.byte, on);
        }
    }
    // Modifier flag 107 keeps the script flag as it is.
    g_sessionManager.SetFlag(107, true);
    PlayerUtil::SetScriptFlagAll(true);
    EXPECT_FALSE(a->GetScriptBytes().script);
    g_sessionManager.SetFlag(107, false);
}

TEST_F(PlayerUtilTest, WhichPlayersTheBroadcastsReach) {
    MakeEnv();
    TestPlayer* a = Add(0, tbVector3());
    TestPlayer* leaving = Add(2, tbVector3(1, 0, 0));
    leaving->Enter(30);
    a->SetCharacterType(2);
    leaving->SetCharacterType(2);
    // The player array: slot 1 is empty and a player leaving the stage is left out, except
    // for the upgrades.
    PlayerUtil::SetSceneFlagAll(true);
    EXPECT_TRUE(a->GetScriptBytes().scene);
    EXPECT_FALSE(leaving->GetScriptBytes().scene);
    PlayerUtil::AddUpgradesAll(0x5, 2, false);
    EXPECT_EQ(a->GetUpgrades(), 0x5u);
    EXPECT_EQ(leaving->GetUpgrades(), 0x5u);
    PlayerUtil::AddUpgradesAll(0x10, 0, true);
    EXPECT_EQ(a->GetUpgrades(), 0x5u) << "another character type";
    PlayerUtil::AddUpgradesAll(0x10, -1, true);
    EXPECT_EQ(a->GetUpgrades(), 0x15u);
    EXPECT_EQ(g_saveSlot.uPlayerUpgrades, 0x10u);
    EXPECT_EQ(g_saveSlot.uPlayerUpgradesActive, 0x10u);

    // Health goes in as an integer's low byte.
    PlayerUtil::SetHealthAllActive(2.7f);
    EXPECT_EQ(a->GetCombatHealth(), 2.0f);
    PlayerUtil::RefillHealthAllActive();
    EXPECT_EQ(a->GetCombatHealth(), f32(a->GetMaxHealth()));
    PlayerUtil::EmptyMeterAllActive();
    EXPECT_EQ(a->GetMagic(), 0);
    PlayerUtil::RefillMeterAllActive();
    EXPECT_EQ(a->GetMagic(), a->GetMaxMagic());

    // Only players the scripts may lock are locked, and told so.
    a->SetLockable(false);
    PlayerUtil::SetScriptLockAllActive(false);
    EXPECT_TRUE(a->IsInputEnabled());
    EXPECT_FALSE(leaving->IsInputEnabled());
    EXPECT_EQ(leaving->scriptLocks, 1);
    PlayerUtil::SetScriptLockAllActive(true);
    EXPECT_TRUE(leaving->IsInputEnabled());
    EXPECT_EQ(leaving->scriptLocks, 1);

    // Idle players get their marks; the reaper's rails come back on.
    a->SetRailsEnabled(false);
    PlayerUtil::MarkIdlePlayersAllActive();
    EXPECT_TRUE(a->GetFlags().HasAnyFlag(0x451));
    EXPECT_FALSE(leaving->GetFlags().HasAnyFlag(0x451));
    PlayerUtil::EnableRailsForReaperAllActive();
    EXPECT_TRUE(a->AreRailsEnabled());
    // Scripted buttons, moves and facing.
    PlayerUtil::SetAllActiveScriptedButton(47, true);
    EXPECT_TRUE(a->IsScriptedButtonHeld(47));
    PlayerUtil::ReleaseAllButtonsAllActive();
    EXPECT_FALSE(a->IsScriptedButtonHeld(47));
    PlayerUtil::MoveAllActiveBy(1, 2, 0);
    EXPECT_EQ(a->GetPosition(), tbVector3(1, 2, 0));
    PlayerUtil::FaceAllActiveLeft();
    EXPECT_TRUE(leaving->IsFacingLeft());
    PlayerUtil::FaceAllActiveTowardX(10.0f);
    EXPECT_TRUE(a->IsFacingRight());
    PlayerUtil::SendOthersBesideOpener(a, 5.0f, true);
    EXPECT_EQ(leaving->GetMoveTarget(), tbVector3(7.4f, 2, 0));
    EXPECT_EQ(leaving->GetState().GetPendingState(), 82);
    EXPECT_NE(a->GetState().GetPendingState(), 82) << "the opener stays";
}

TEST_F(PlayerUtilTest, WhatTheBroadcastsLeaveOnAPlayer) {
    MakeEnv();
    TestPlayer* p = Add(0, tbVector3(0, 30, 0));
    ASSERT_NE(p->GetAnim(), nullptr);
    PlayerUtil::SetTintAllActive(0xff00ff00u);
    EXPECT_EQ(p->GetTint(), 0xff00ff00u);
    EXPECT_EQ(p->GetAnim()->GetRenderObject().m_tint, 0xff00ff00u) << "the sprite is tinted";
    PlayerUtil::SetSpriteDepthAllActive(2.5f);
    EXPECT_EQ(p->GetSpriteDepth(), 2.5f);
    EXPECT_EQ(p->GetAnim()->GetOffset().z, 2.5f) << "the sprite is drawn at that depth";
    PlayerUtil::SetSpriteOffsetAllActive(1, 2, 3);
    PlayerUtil::SetSpriteOffsetZAllActive(9);
    EXPECT_EQ(p->GetSpriteOffset(), tbVector3(1, 2, 9));
    EXPECT_EQ(p->GetAnim()->GetOffset(), tbVector3(1, 2, 9)) << "the sprite stands off the player";
    PlayerUtil::SetSoundEnabledAllActive(false);
    EXPECT_FALSE(p->IsSoundEnabled());
    PlayerUtil::ExtendInvulnerabilityAllActive(2.0f);
    PlayerUtil::ExtendInvulnerabilityAllActive(1.0f);
    EXPECT_EQ(p->GetInvulnerability(), 2.0f) << "only raised";
    PlayerUtil::PlayAnimAllActive("celebrate", 1, 1.0f, 0);
    EXPECT_EQ(p->GetLastAnimHash(), tbHash::HashString("celebrate"));
    // A scripted hit of a versus player carries 0x400; with clearFlags the status bits go.
    p->SetBattleWord(1);
    p->SetConditionFlags(0x80000001u | 0x1000u);
    PlayerUtil::ScriptedHitAllActive(true);
    EXPECT_EQ(p->GetLastScriptedHitFlags(), 0x408u);
    EXPECT_FALSE(p->HasAnyConditionFlag(0x80000001u));
    EXPECT_TRUE(p->HasAnyConditionFlag(0x1000u));
    p->SetHorizontalSpeed(3.0f);
    PlayerUtil::StopHorizontalAllActive();
    EXPECT_EQ(p->GetHorizontalSpeed(), 0.0f);

    // The jump button counts its presses; control given back releases every button.
    PlayerUtil::SetAllActiveScriptedButton(44, true);
    PlayerUtil::SetAllActiveScriptedButton(6, true);
    PlayerUtil::SetAllActiveScriptedButton(6, true);
    PlayerUtil::SetAllActiveScriptedButton(139, true);
    EXPECT_EQ(p->GetScriptedPressCount(), 2);
    PlayerUtil::StopAndIdleAllActive();
    EXPECT_FALSE(p->IsInputEnabled());
    EXPECT_TRUE(p->IsScriptedButtonHeld(44)) << "taking control keeps the buttons";
    PlayerUtil::SetInputEnabledAllActive(true);
    EXPECT_FALSE(p->IsScriptedButtonHeld(44));
    EXPECT_EQ(p->GetScriptedPressCount(), 0);

    // High above the view an airborne player only marks its celebration pending; fallen far
    // below it, it celebrates where it is.
    p->Enter(4);
    EXPECT_FALSE(PlayerUtil::CelebrateAll(false));
    EXPECT_TRUE(p->IsCelebratePending());
    EXPECT_FALSE(p->GetState().IsStatePending());
    p->SetPosition(tbVector3(0, -30, 0));
    PlayerUtil::CelebrateAll(false);
    EXPECT_EQ(p->GetState().GetPendingState(), Player::kPlayerState_Celebrate);
}

TEST_F(PlayerUtilTest, HoldersFlingTheirPlayersAndHideTheOthers) {
    MakeEnv();
    TestPlayer* held = Add(0, tbVector3());
    TestPlayer* other = Add(1, tbVector3(3, 0, 0));
    tbActor catapult(m_env.get(), nullptr);
    held->SetHolder(&catapult);
    PlayerUtil::FlingPlayersOf(true, &catapult);
    EXPECT_EQ(held->GetState().GetPendingState(), Player::kPlayerState_CatapultFling);
    EXPECT_EQ(other->GetState().GetPendingState(), Player::kPlayerState_HiddenRespawn);
    EXPECT_EQ(g_sessionManager.GetEntryMarker(), 0) << "the flag keeps the entry marker";
    PlayerUtil::FlingPlayersOf(false, nullptr);
    EXPECT_EQ(other->GetState().GetPendingState(), Player::kPlayerState_CatapultFling) << "no holder flings all";
    EXPECT_EQ(g_sessionManager.GetEntryMarker(), 1);
    held->SetHolder(nullptr);
}

// --- Choreography ---------------------------------------------------------------------------------

TEST_F(PlayerUtilTest, SlotsByXOrderAndByIndex) {
    MakeEnv();
    int32 slots[PlayerUtil::kSlotCount];
    // Two at the same x keep their order in the list.
    Add(0, tbVector3(5, 0, 0));
    Add(1, tbVector3(5, 0, 0));
    PlayerUtil::AssignPlayerSlots(slots, 0);
    EXPECT_EQ(slots[0], 0);
    EXPECT_EQ(slots[1], 1);
    EXPECT_EQ(slots[2], -1);
    // Four places: a fifth right of the others gets none, one pushed out of the last keeps it.
    Add(2, tbVector3(1, 0, 0));
    Add(3, tbVector3(7, 0, 0));
    Add(4, tbVector3(9, 0, 0));
    PlayerUtil::AssignPlayerSlots(slots, 0);
    const int32 byX[] = {1, 2, 0, 3, -1, -1, -1, -1};
    for (int32 i = 0; i < PlayerUtil::kSlotCount; ++i) EXPECT_EQ(slots[i], byX[i]) << i;
    Add(5, tbVector3(-1, 0, 0));
    PlayerUtil::AssignPlayerSlots(slots, 0);
    const int32 pushed[] = {2, 3, 1, 3, -1, 0, -1, -1};
    for (int32 i = 0; i < PlayerUtil::kSlotCount; ++i) EXPECT_EQ(slots[i], pushed[i]) << i;
    PlayerUtil::AssignPlayerSlots(slots, 1);
    EXPECT_EQ(slots[4], 4);
    PlayerUtil::AssignPlayerSlots(slots, 2);
    EXPECT_EQ(slots[0], 5);
    EXPECT_EQ(slots[5], 0);
    EXPECT_EQ(slots[6], -1);
}

TEST_F(PlayerUtilTest, RowsAndLineWalks) {
    MakeEnv();
    TestPlayer* a = Add(0, tbVector3(-15, 0, 0));
    int32 slots[PlayerUtil::kSlotCount];
    PlayerUtil::AssignPlayerSlots(slots, 0);
    // One player walks right until it reaches camX - 11.52, which counts as arrived.
    const f32 line = -(1.6f * 7.2f);
    EXPECT_FALSE(PlayerUtil::WalkActivePlayersToLine(true, 7.2f));
    EXPECT_TRUE(a->IsScriptedButtonHeld(47));
    a->SetPosition(tbVector3(line - 0.001f, 0, 0));
    EXPECT_FALSE(PlayerUtil::WalkActivePlayersToLine(true, 7.2f));
    a->SetPosition(tbVector3(line, 0, 0));
    EXPECT_TRUE(PlayerUtil::WalkActivePlayersToLine(true, 7.2f));
    EXPECT_FALSE(a->IsScriptedButtonHeld(47));
    // Leftward the nearest stops 11.52 right of the centre, the others 2.4 apart beyond it.
    TestPlayer* b = Add(1, tbVector3(20, 0, 0));
    a->SetPosition(tbVector3(20, 0, 0));
    PlayerUtil::AssignPlayerSlots(slots, 0);
    EXPECT_FALSE(PlayerUtil::WalkPlayerToLine(false, b, slots, 7.2f));
    b->SetPosition(tbVector3(-line + 2.4f, 0, 0));
    EXPECT_TRUE(PlayerUtil::WalkPlayerToLine(false, b, slots, 7.2f));
    // A player without a slot stands 2.4 beyond the leftmost place: m = n.
    slots[1] = -1;
    b->SetPosition(tbVector3(line - 2.4f * 2 - 0.01f, 0, 0));
    EXPECT_FALSE(PlayerUtil::WalkPlayerToLine(true, b, slots, 7.2f));
    b->SetPosition(tbVector3(line - 2.4f * 2, 0, 0));
    EXPECT_TRUE(PlayerUtil::WalkPlayerToLine(true, b, slots, 7.2f));

    // A row spread 1.6 x spacing apart around a point, in the order the players stood: the
    // places are taken before anyone moves, so the first moved does not reorder the rest.
    a->SetPosition(tbVector3(0, 0, 0));
    b->SetPosition(tbVector3(1, 0, 0));
    PlayerUtil::SetPositionAllActive(10, 2, 0, 1.0f, 0);
    EXPECT_EQ(a->GetPosition(), tbVector3(9.2f, 2, 0));
    EXPECT_EQ(b->GetPosition(), tbVector3(10.8f, 2, 0));
    PlayerUtil::SetPositionAllActive(10, 2, 0, 2.0f, 1);
    EXPECT_EQ(a->GetPosition(), tbVector3(8.4f, 2, 0));
    EXPECT_EQ(b->GetPosition(), tbVector3(11.6f, 2, 0));
    PlayerUtil::SetPositionAllActive(3, 0, 0, 0.0f, 0);
    EXPECT_EQ(b->GetPosition(), tbVector3(3, 0, 0));

    // The centre walk: targets 3.2 apart around the camera, 0.4 near enough.
    a->SetPosition(tbVector3(-3.0f, 0, 0));
    b->SetPosition(tbVector3(5.0f, 0, 0));
    EXPECT_FALSE(PlayerUtil::WalkActivePlayersToCameraCentre());
    EXPECT_TRUE(a->IsScriptedButtonHeld(47) && !a->IsScriptedButtonHeld(44));
    EXPECT_TRUE(b->IsScriptedButtonHeld(44));
    a->SetPosition(tbVector3(-1.6f + 0.4f, 0, 0));
    b->SetPosition(tbVector3(1.6f - 0.4f, 0, 0));
    EXPECT_TRUE(PlayerUtil::WalkActivePlayersToCameraCentre());
}

TEST_F(PlayerUtilTest, EdgeWalksStopInsideTheViewAndNeedACamera) {
    MakeEnv();
    TestPlayer* a = Add(0, tbVector3(0, 0, 0));
    TestPlayer* b = Add(1, tbVector3(16, 0, 0));
    const tbShape view(tbVector3(2.0f, 0.0f, 0.0f), 20.0f, 12.0f, 0.0f);
    // Rightward the goal is 7.2 inside x = 22: the one short of it walks, the one past it stands.
    EXPECT_FALSE(PlayerUtil::WalkAllActiveToViewEdge(view, true, 7.2f));
    EXPECT_TRUE(a->IsScriptedButtonHeld(PlayerUtil::kButtonRight));
    EXPECT_FALSE(b->IsScriptedButtonHeld(PlayerUtil::kButtonRight));
    a->SetPosition(tbVector3(22.0f - 7.2f, 0, 0));
    b->SetPosition(tbVector3(22.0f - 7.2f, 0, 0));
    EXPECT_TRUE(PlayerUtil::WalkAllActiveToViewEdge(view, true, 7.2f));
    EXPECT_FALSE(a->IsScriptedButtonHeld(PlayerUtil::kButtonRight));
    // Leftward the goal is 7.2 inside x = -18.
    EXPECT_FALSE(PlayerUtil::WalkAllActiveToViewEdge(view, false, 7.2f));
    EXPECT_TRUE(b->IsScriptedButtonHeld(PlayerUtil::kButtonLeft));
    b->SetPosition(tbVector3(-18.0f + 7.2f, 0, 0));
    a->SetPosition(tbVector3(-18.0f + 7.2f, 0, 0));
    EXPECT_TRUE(PlayerUtil::WalkAllActiveToViewEdge(view, false, 7.2f));
    EXPECT_FALSE(b->IsScriptedButtonHeld(PlayerUtil::kButtonLeft));

    // A screen without a camera has no view: no one walks and the walk counts as done.
    m_env->SetGameCamera(nullptr);
    a->SetPosition(tbVector3(0, 0, 0));
    EXPECT_TRUE(PlayerUtil::WalkAllActiveToViewEdge(m_env.get(), true, 7.2f));
    EXPECT_FALSE(a->IsScriptedButtonHeld(PlayerUtil::kButtonRight));
    EXPECT_TRUE(PlayerUtil::WalkAllActiveToViewEdge(nullptr, true, 7.2f));
}

TEST_F(PlayerUtilTest, AWalkerThatStepsOverItsMarkIsPutOnIt) {
    MakeEnv();
    TestPlayer* a = Add(0, tbVector3(0, 1, 0));
    a->Update(0.0f);  // the frame starts at 0
    a->SetPosition(tbVector3(7, 1, 0));
    EXPECT_TRUE(PlayerUtil::WalkActivePlayersTo(5.0f));
    EXPECT_EQ(a->GetPosition(), tbVector3(5, 1, 0));
    EXPECT_EQ(a->GetFrameStartX(), 5.0f) << "updated once with no time";
    // Not there yet and not over it: pressed toward it.
    a->SetPosition(tbVector3(4, 1, 0));
    a->Update(0.0f);
    EXPECT_FALSE(PlayerUtil::WalkActivePlayersTo(8.0f));
    EXPECT_TRUE(a->IsScriptedButtonHeld(47));
}

TEST_F(PlayerUtilTest, GatheringAndCelebrating) {
    MakeEnv(gkEnv::kMode_Stage);
    TestPlayer* a = Add(0, tbVector3(-2, 0, 0));
    TestPlayer* b = Add(1, tbVector3(3, 0, 0));
    GiveBody(a, true);
    GiveBody(b, true);
    tbActor boss(m_env.get(), nullptr);
    boss.SetPosition(tbVector3(10, 0, 0));
    // Everyone inside the band: done in the first frame, every celebration started.
    EXPECT_TRUE(PlayerUtil::GatherActivePlayersOnScreen(&boss));
    for (TestPlayer* p : {a, b}) {
        EXPECT_EQ(p->GetState().GetPendingState(), Player::kPlayerState_Celebrate);
        EXPECT_FALSE(p->IsInputEnabled());
        EXPECT_TRUE(p->IsFacingRight());
        EXPECT_TRUE(p->IsFancyCelebration()) << "a stage celebrates in full";
    }
    // A dying player at the band's edge is walked in and revived.
    a->Update(0.0f);
    b->Update(0.0f);
    b->Enter(20);
    b->SetCombatHealth(0.0f);
    b->GetBody()->SetPosition(tbVector3(13.6f, 0, 0));
    b->GetBody()->AddContactBits(tbPhysicsComponentBox2D::kContactGround);
    EXPECT_FALSE(PlayerUtil::GatherActivePlayersOnScreen(&boss));
    EXPECT_TRUE(b->IsScriptedButtonHeld(44));
    EXPECT_EQ(b->GetCombatHealth(), 1.0f);
    EXPECT_EQ(b->GetState().GetPendingState(), Player::kPlayerState_Idle);

    // Celebration time: 4 s plain, 8 s fancy (11 s for the alchemist), 2 s less in a challenge.
    const struct {
        int32 mode;
        bool fancy;
        uint32 hero;
        f32 seconds, time;
        bool done;
    } timing[] = {
        {gkEnv::kMode_Stage, false, 0, 0.0f, 4.1f, true},      {gkEnv::kMode_Stage, false, 0, 0.0f, 3.9f, false},
        {gkEnv::kMode_Stage, true, 0, 0.0f, 7.9f, false},      {gkEnv::kMode_Stage, true, 1, 0.0f, 10.9f, false},
        {gkEnv::kMode_Stage, true, 1, 0.0f, 11.1f, true},      {gkEnv::kMode_Challenge, false, 0, 0.0f, 2.1f, true},
        {gkEnv::kMode_Challenge, false, 0, 0.0f, 1.9f, false}, {gkEnv::kMode_Challenge, false, 0, 3.0f, 1.1f, true},
        {gkEnv::kMode_Stage, false, 0, 1.0f, 1.1f, true},
    };
    for (const auto& t : timing) {
        MakeEnv(t.mode);
        g_saveSlot.uPlayerType = t.hero;
        TestPlayer* p = Add(0, tbVector3());
        GiveBody(p, true);
        p->StartCelebrate(t.fancy, 0.0f, true);
        p->Enter(Player::kPlayerState_Celebrate, t.time);
        EXPECT_EQ(PlayerUtil::AllCelebrationsDone(t.seconds), t.done) << t.mode << " " << t.fancy << " " << t.time;
    }
}

TEST_F(PlayerUtilTest, CelebrateAllReachesTheFallenWhileTheScreenAsks) {
    MakeEnv();
    TestPlayer* a = Add(0, tbVector3());
    TestPlayer* fallen = Add(1, tbVector3(1, 0, 0));
    GiveBody(a, true);
    GiveBody(fallen, true);
    fallen->Enter(28);
    fallen->SetActive(false);
    EXPECT_FALSE(PlayerUtil::CelebrateAll(false)) << "a request takes effect at the next update";
    EXPECT_EQ(fallen->GetState().GetPendingState(), Player::kPlayerState_Celebrate);
    a->Update(0.0f);
    fallen->Update(0.0f);
    EXPECT_TRUE(PlayerUtil::CelebrateAll(false));

    m_env->SetCelebrateAllPlayers(false);
    fallen->Enter(28);
    EXPECT_TRUE(PlayerUtil::CelebrateAll(false));
    EXPECT_FALSE(fallen->GetState().IsStatePending()) << "only the active players";
}

TEST_F(PlayerUtilTest, SpawnSpotsOnAPhysicsFixture) {
    MakeEnv();
    TestPlayer* host = Add(0, tbVector3());
    // Ground from x -20 to 20 with its top at y 0; a gap over x 6 to 8.
    AddBlock(tbVector3(-7, -1, 0), tbVector3(13, 1, 1), 0x1, 0);
    AddBlock(tbVector3(14, -1, 0), tbVector3(6, 1, 1), 0x1, 0);
    const tbVector3 half(0.5f, 1.0f, 0.5f);
    const f32 edge = 40.0f * 0.5f - 1.6f;
    const struct {
        tbVector3 at;
        bool clear;
    } spots[] = {
        {tbVector3(0, 1, 0), true},
        {tbVector3(7, 1, 0), false},     // over the gap
        {tbVector3(edge, 1, 0), false},  // exactly at the band's edge
        {tbVector3(edge - 0.01f, 1, 0), true},
        {tbVector3(-edge, 1, 0), false},
    };
    for (const auto& s : spots) EXPECT_EQ(PlayerUtil::IsSpawnSpotClear(s.at, half, nullptr, host), s.clear) << s.at.x;

    // A body in the spot blocks it; ground that belongs to a moving or breaking object is unsafe.
    AddBlock(tbVector3(-3, 1, 0), tbVector3(0.5f, 0.5f, 1), 0x2, 0);
    EXPECT_FALSE(PlayerUtil::IsSpawnSpotClear(tbVector3(-3, 1, 0), half, nullptr, host));
    AddBlock(tbVector3(-10, 1.5f, 0), tbVector3(1, 0.5f, 1), 0x40, 30);
    EXPECT_FALSE(PlayerUtil::IsSpawnSpotClear(tbVector3(-10, 3, 0), half, nullptr, host));
    Block safe = AddBlock(tbVector3(-14, 1.5f, 0), tbVector3(1, 0.5f, 1), 0x40, 31);
    EXPECT_TRUE(PlayerUtil::IsSpawnSpotClear(tbVector3(-14, 3, 0), half, nullptr, host));
    EXPECT_TRUE(PlayerUtil::IsSafeGround(nullptr));
    EXPECT_TRUE(PlayerUtil::IsSafeGround(safe.body));

    // Rappelling needs no ground; the bike asks its track.
    host->SetMovementMode(2);
    EXPECT_TRUE(PlayerUtil::IsSpawnSpotClear(tbVector3(7, 1, 0), half, nullptr, host));
    host->SetMovementMode(1);
    EXPECT_FALSE(PlayerUtil::IsSpawnSpotClear(tbVector3(0, 1, 0), half, nullptr, host)) << "no track yet";
    PlayerUtilHooks::Get().isOnBikeTrack = [](const gkEnvPlayer*, const tbVector3& p) { return p.x > 6.0f; };
    EXPECT_TRUE(PlayerUtil::IsSpawnSpotClear(tbVector3(7, 1, 0), half, nullptr, host));
    host->SetMovementMode(0);

    // Ground that carries riders is handed back.
    auto* lift = new tbActor(m_env.get(), nullptr);
    m_env->AddActor(lift);
    tbPhysicsCharacterBox2D* carrier = tbPhysicsUtils::CreateCharacterBody(
        m_env->GetPhysicsWorld(), lift, tbCharacterBodyDef(tbVector3(-17, 1, 0), tbVector3(1, 0.5f, 1)));
    carrier->SetCollisionFilter(0x40, 0);
    carrier->m_pusher = 1;
    lift->AttachPhysicsComponent(carrier, true);
    tbPhysicsCharacterBox2D* ground = nullptr;
    EXPECT_TRUE(PlayerUtil::IsSpawnSpotClear(tbVector3(-17, 3, 0), half, &ground, host));
    EXPECT_EQ(ground, carrier);

    // A partner re-enters behind a host that may host, else in front of it.
    tbVector3 out;
    EXPECT_FALSE(PlayerUtil::FindRespawnSpotNearPartner(&out, false, half, nullptr)) << "not placed";
    host->SetPlaced(true);
    host->PlaceAtRespawnPoint(tbVector3(2, 1, 0), true);
    ASSERT_TRUE(PlayerUtil::FindRespawnSpotNearPartner(&out, false, half, nullptr));
    EXPECT_EQ(out, tbVector3(2 - 2.24f, 1, 0));
    host->FaceLeft();
    host->PlaceAtRespawnPoint(tbVector3(4.5f, 1, 0), false);
    ASSERT_TRUE(PlayerUtil::FindRespawnSpotNearPartner(&out, false, half, nullptr));
    EXPECT_EQ(out, tbVector3(4.5f - 2.24f, 1, 0)) << "behind it lies the gap, so in front";
    host->SetCombatHealth(1.0f);
    EXPECT_FALSE(PlayerUtil::FindRespawnSpotNearPartner(&out, true, half, nullptr)) << "not healthy";
}

}  // namespace PlayerUtilTests
