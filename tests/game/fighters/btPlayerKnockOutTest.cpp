// The knock-out cycle in the battle gym: a lethal hit, the fall to the ground or out of the view,
// the wait, the respawn drop on its platform, lives that run out, a life taken from a team-mate,
// the respawn delays and what the respawn countdown answers, and the adventure line-up's walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BattleGameTest.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "fighters/btDefaultFighter.h"
#include "fighters/btPlayer.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "input/tbInput.h"
#include "scene/tbStateComponent.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "world/tbGameCamera.h"

namespace btPlayerKnockOutTests {

namespace {

class btPlayerKnockOutTest : public BattleGameTest {
protected:
    /// The gym (or another arena) with `slots` default fighters, slot 0 a person and the others
    /// the computer.
    void EnterGym(int32 slots, int32 arena = GAMESTATE_BATTLE_GYM) {
        for (int32 slot = 0; slot < slots; ++slot) BattleSettings::SetSlotCharacter(slot, 0);
        for (int32 slot = 1; slot < slots; ++slot) BattleSettings::SetSlotComputerLevel(slot, 1);
        Enter(arena);
        ClearBattleItemPickups();
        ASSERT_NE(Screen(), nullptr);
        m_manager = dynamic_cast<BattleManager*>(Screen()->GetBattleManager());
        ASSERT_NE(m_manager, nullptr);
        for (int32 slot = 0; slot < slots; ++slot) ASSERT_NE(Fighter(slot), nullptr) << slot;
        // The line-up's taunt protects the fighters: these tests fight at once.
        m_manager->EndLineUp();
        for (int32 slot = 0; slot < slots; ++slot) Fighter(slot)->SetProtectTime(0.0f);
        // The fighters land and stand before anything happens to them.
        for (int32 i = 0; i < 90; ++i) Frame();
    }
    btPlayer* Fighter(int32 slot) {
        gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(slot) : nullptr;
        return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    }
    /// Frames until slot 1 holds a fighter other than `gone` (at most 900), or null.
    btPlayer* NextInSlotOne(const btPlayer* gone) {
        for (int32 i = 0; i < 900; ++i) {
            Frame();
            btPlayer* now = Fighter(1);
            if (now && now != gone) return now;
        }
        return nullptr;
    }
    static void KnockOut(btPlayer* fighter) {
        AttackDef def;
        def.m_damage = 100.0f;
        def.m_force = 10.0f;
        def.m_knockbackDir = tbVector3(0.2f, 0.5f, 0.0f);
        def.m_type = 5;
        AttackData hit(def);
        hit.SetPlayerIndex(1);
        fighter->GetCombat().ReceiveHit(hit, 0);
    }
    /// The states the fighter passes through, each once, over at most `frames` frames, until
    /// `last` is reached.
    std::vector<int32> Trace(btPlayer* fighter, int32 last, int32 frames) {
        std::vector<int32> states;
        for (int32 i = 0; i < frames; ++i) {
            const int32 state = fighter->GetState().GetState();
            if (states.empty() || states.back() != state) states.push_back(state);
            if (state == last) break;
            Frame();
        }
        return states;
    }
    /// Frames while the fighter stays in `state`, at most `limit`.
    int32 FramesIn(btPlayer* fighter, int32 state, int32 limit) {
        int32 frames = 0;
        while (fighter->GetState().GetState() == state && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    BattleManager* m_manager = nullptr;
};

TEST_F(btPlayerKnockOutTest, KnockedOutOnTheFloorLiesDownWaitsAndDropsBackInOnAPlatform) {
    EnterGym(2);
    btPlayer* fighter = Fighter(1);
    KnockOut(fighter);
    const std::vector<int32> expected = {btPlayer::kStateKOLaunch, btPlayer::kStateKOGround, btPlayer::kStateKODown,
                                         btPlayer::kStateRespawnWait, btPlayer::kStateRespawn};
    Frame();
    EXPECT_EQ(Trace(fighter, btPlayer::kStateRespawn, 900), expected);
    ASSERT_EQ(fighter->GetState().GetState(), btPlayer::kStateRespawn);
    EXPECT_FALSE(fighter->IsKoFrozen()) << "the respawn lets the fighter's parts move again";
    EXPECT_GT(fighter->GetDeadTime(), fighter->GetRespawnDelay());
    // The drop waits on its platform at the slot's respawner, then the fighter plays again.
    EXPECT_NE(fighter->GetRespawnPlatform(), nullptr);
    EXPECT_GE(m_manager->GetRespawnerHolderOf(1), 0);
    const int32 frames = FramesIn(fighter, btPlayer::kStateRespawn, 600);
    EXPECT_LT(frames, 600);
    EXPECT_NE(fighter->GetState().GetState(), btPlayer::kStateRespawn);
    EXPECT_EQ(fighter->GetRespawnPlatform(), nullptr) << "the platform goes when the fighter leaves it";
    EXPECT_GT(fighter->GetCombatHealth(), 0.0f);
}

TEST_F(btPlayerKnockOutTest, KnockedOutBelowTheCameraBlastsOffWithoutLyingDown) {
    EnterGym(2);
    btPlayer* fighter = Fighter(1);
    tbShape view;
    Screen()->GetGameCamera()->GetViewBounds(view);
    fighter->SetPosition(tbVector3(fighter->GetPosition().x, view.GetMin().y - 4.0f, 0.0f), true);
    KnockOut(fighter);
    int32 cameFrom = -1;
    for (int32 i = 0; i < 60 && cameFrom < 0; ++i) {
        Frame();
        if (fighter->GetState().GetState() == btPlayer::kStateKOBlastOff)
            cameFrom = fighter->GetState().GetPreviousState();
    }
    EXPECT_EQ(cameFrom, btPlayer::kStateKOLaunch) << "19 goes straight to 21";
    const std::vector<int32> states = Trace(fighter, btPlayer::kStateKODown, 400);
    EXPECT_EQ(std::count(states.begin(), states.end(), int32(btPlayer::kStateKOGround)), 0);
    EXPECT_EQ(states.back(), btPlayer::kStateKODown);
}

TEST_F(btPlayerKnockOutTest, AFighterOutOfAnyArenaIsKnockedOutEvenWhereThereIsNoLevel) {
    enum Side { kBelow, kLeft, kRight, kAbove };
    // A roomless case stands for an arena with no level: its camera knows no rooms.
    const struct {
        int32 arena;
        Side side;
        bool roomless;
    } cases[] = {
        {GAMESTATE_BATTLE_GYM, kBelow, false},
        {GAMESTATE_BATTLE_GYM, kLeft, false},
        {GAMESTATE_BATTLE_GYM, kRight, false},
        {GAMESTATE_BATTLE_GYM, kAbove, false},
        {GAMESTATE_BATTLE_GYMAI, kBelow, false},
        {GAMESTATE_BATTLE_GYM_LOOP, kBelow, false},
        {GAMESTATE_BATTLE_COLOSSEUM_FLAT, kBelow, false},
        {GAMESTATE_BATTLE_COLOSSEUM_FLAT, kRight, false},
        {GAMESTATE_BATTLE_GYM, kBelow, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.arena << " side " << c.side << " roomless " << c.roomless);
        EnterGym(2, c.arena);
        if (HasFatalFailure()) return;
        btPlayer* fighter = Fighter(1);
        tbGameCamera* camera = Screen()->GetGameCamera();
        ASSERT_NE(camera, nullptr);
        if (c.roomless) camera->Reset();
        ASSERT_FALSE(fighter->IsInDeathState());
        tbVector3 out;
        if (camera->GetRoomCount() == 0) {
            ASSERT_EQ(c.side, kBelow) << "an arena without rooms has no sides";
            // Just above the bounds the fall goes on; past them it is a knock-out.
            fighter->SetPosition(tbVector3(0.0f, 2.0f - btPlayer::kBlastDepthWithoutRooms, 0.0f), true);
            Frame();
            EXPECT_FALSE(fighter->IsInDeathState()) << "still inside the bounds";
            out = tbVector3(0.0f, -btPlayer::kBlastDepthWithoutRooms - 4.0f, 0.0f);
        } else {
            const tbShape& room = camera->GetBoundsOverride();
            const tbVector3 lo = room.GetMin(), hi = room.GetMax();
            const f32 midX = 0.5f * (lo.x + hi.x), midY = 0.5f * (lo.y + hi.y);
            const f32 side = btPlayer::kBlastMarginSide + 4.0f;
            out = c.side == kBelow   ? tbVector3(midX, lo.y - btPlayer::kBlastMarginBelow - 4.0f, 0.0f)
                  : c.side == kAbove ? tbVector3(midX, hi.y + btPlayer::kBlastMarginAbove + 4.0f, 0.0f)
                  : c.side == kLeft  ? tbVector3(lo.x - side, midY, 0.0f)
                                     : tbVector3(hi.x + side, midY, 0.0f);
        }
        fighter->SetPosition(out, true);
        bool knockedOut = false;
        for (int32 i = 0; i < 30 && !knockedOut; ++i) {
            Frame();
            knockedOut = fighter->IsInDeathState();
        }
        EXPECT_TRUE(knockedOut) << "a fighter out of the arena falls on for ever";
    }
}

TEST_F(btPlayerKnockOutTest, AFloatingFighterHidesAndLeavesOnTime) {
    EnterGym(2);
    btPlayer* fighter = Fighter(1);
    // The floating flag of the small form, without the form's body and bundle.
    fighter->SetFairyForm(true);
    const tbVector3 at = fighter->GetPosition();
    // On the ground (20): held in place, hidden at 0.8 s.
    fighter->GetState().SetState(btPlayer::kStateKOGround, true);
    Frame();
    int32 shown = 0;
    while (fighter->GetAnim()->IsVisible() && shown < 120) {
        Frame();
        ++shown;
    }
    EXPECT_NEAR(shown * kFrameStep, 0.8f, 2.5f * kFrameStep);
    EXPECT_NEAR(fighter->GetPosition().y, at.y, 0.05f) << "a floating fighter never falls";
    // Pinched (23): hidden at 1.0 s and out of 23 at 1.5 s.
    fighter->GetState().SetState(btPlayer::kStateKOPinched, true);
    Frame();
    fighter->GetAnim()->SetVisible(true);
    shown = 0;
    while (fighter->GetAnim()->IsVisible() && shown < 120) {
        Frame();
        ++shown;
    }
    EXPECT_NEAR(shown * kFrameStep, 1.0f, 2.5f * kFrameStep);
    const int32 rest = FramesIn(fighter, btPlayer::kStateKOPinched, 120);
    EXPECT_NEAR((shown + rest) * kFrameStep, 1.5f, 3.5f * kFrameStep);
    EXPECT_EQ(fighter->GetState().GetState(), btPlayer::kStateDeathCount);
}

TEST_F(btPlayerKnockOutTest, NoLivesLeftStaysDownUnlessATeamMateGivesOne) {
    EnterGym(2);
    for (int32 slot = 0; slot < 2; ++slot) m_manager->DealLives(slot, 1);
    btPlayer* fighter = Fighter(1);
    ASSERT_TRUE(m_manager->AreLivesLimited(1));
    KnockOut(fighter);
    Frame();
    Trace(fighter, btPlayer::kStateKODown, 300);
    for (int32 i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(fighter->GetState().GetState(), btPlayer::kStateKODown) << "out of the match: down for good";
    EXPECT_EQ(fighter->GetRespawnTimeLeft(), 0.0f);
    EXPECT_EQ(m_manager->FindStealTarget(1, true), -1) << "no teams, nobody to take a life from";
}

TEST_F(btPlayerKnockOutTest, AComputerOutOfLivesTakesOneFromItsTeamMateAndRespawns) {
    BattleSettings::SetTeamsOn(true);
    BattleSettings::SetSlotTeam(1, 1);
    BattleSettings::SetSlotTeam(2, 1);
    EnterGym(3);
    for (int32 slot = 0; slot < 3; ++slot) m_manager->DealLives(slot, slot == 2 ? 3 : 1);
    btPlayer* fighter = Fighter(1);
    KnockOut(fighter);
    Frame();
    Trace(fighter, btPlayer::kStateRespawn, 900);
    EXPECT_EQ(fighter->GetState().GetState(), btPlayer::kStateRespawn);
    EXPECT_EQ(m_manager->GetLifeCount(1), 2);
    EXPECT_EQ(m_manager->GetLifeCount(2), 2);
}

TEST_F(btPlayerKnockOutTest, RespawnDelayByManagerFlagsAndMode) {
    EnterGym(2);
    btPlayer* fighter = Fighter(1);
    const struct {
        bool quick;
        int32 mode;
        f32 delay;
    } cases[] = {
        {false, 0, btPlayer::kRespawnDelay},
        {false, BattleSettings::kBattleMode_Practice, 0.5f},
        {true, 0, 0.0f},
        {true, BattleSettings::kBattleMode_Practice, 0.0f},
    };
    for (const auto& c : cases) {
        m_manager->SetQuickRespawn(c.quick);
        BattleSettings::SetBattleMode(c.mode);
        EXPECT_FLOAT_EQ(fighter->GetRespawnWaitDelay(), c.delay) << c.quick << " " << c.mode;
    }
    BattleSettings::SetBattleMode(0);
    m_manager->SetQuickRespawn(false);
}

TEST_F(btPlayerKnockOutTest, RespawnTimeLeftCountsDownOnlyWhileItMeansSomething) {
    EnterGym(2);
    btPlayer* fighter = Fighter(1);
    EXPECT_EQ(fighter->GetRespawnTimeLeft(), 0.0f) << "standing";
    KnockOut(fighter);
    Frame();
    Trace(fighter, btPlayer::kStateKODown, 300);
    Frame();
    const f32 left = fighter->GetRespawnTimeLeft();
    EXPECT_GT(left, 0.0f);
    EXPECT_NEAR(left, fighter->GetRespawnDelay() - fighter->GetDeadTime(), 1e-4f);
    m_manager->SetBattleState(6);
    EXPECT_EQ(fighter->GetRespawnTimeLeft(), 0.0f) << "the final blow";
    m_manager->SetBattleState(0);
    BattleSettings::SetBattleMode(BattleSettings::kBattleMode_Practice);
    EXPECT_EQ(fighter->GetRespawnTimeLeft(), 0.0f) << "practice";
    BattleSettings::SetBattleMode(0);
    m_manager->SetResult(true);
    m_manager->SetSlotResult(1, 1);
    EXPECT_NEAR(fighter->GetRespawnTimeLeft(), 1.0f - fighter->GetDeadTime(), 1e-4f) << "decided: one second";
}

TEST_F(btPlayerKnockOutTest, TheAdventureLineUpBringsTheNextOpenOpponentOrTheFighterItself) {
    EnterGym(2);
    btPlayer* fighter = Fighter(1);
    BattleSettings::SetMode(BattleSettings::kKind_Story);
    BattleSettings::OpponentGroup* group = BattleSettings::GetCurrentOpponentGroup();
    // A beaten entry is passed; the next open one is another character: it comes on instead.
    group->count = 3;
    group->current = 0;
    group->entries[0] = {5, true, false};
    group->entries[1] = {7, false, false};
    group->entries[2] = {0, false, false};
    KnockOut(fighter);
    Frame();
    // The knocked-out fighter is deleted once it has left: only the slot is watched from here.
    btPlayer* next = NextInSlotOne(fighter);
    ASSERT_NE(next, nullptr) << "the next opponent took the slot";
    fighter = nullptr;
    EXPECT_EQ(next->GetCharacterType(), 7);
    EXPECT_EQ(BattleSettings::GetSlot(1)->character, 7);
    EXPECT_EQ(BattleSettings::GetSlot(1)->activeCharacter, 7);
    EXPECT_FALSE(next->IsOutOfMatch());
    EXPECT_EQ(group->current, 2);
    EXPECT_EQ(m_manager->GetPlayer(1), Screen()->GetPlayer(1));
    for (int32 i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(Fighter(1), next) << "one fighter in the slot";
}

TEST_F(btPlayerKnockOutTest, AnOpponentThatCannotBeBuiltLeavesTheSlotItsFighter) {
    EnterGym(2);
    btPlayer* fighter = Fighter(1);
    const int32 character = BattleSettings::GetSlot(1)->character;
    for (const int32 wrong : {-1, BattleSettings::kCharacterCount}) {
        EXPECT_FALSE(m_manager->CreateOpponent(1, wrong)) << wrong;
        EXPECT_EQ(Fighter(1), fighter) << wrong;
        EXPECT_EQ(BattleSettings::GetSlot(1)->character, character) << wrong;
    }
    EXPECT_FALSE(m_manager->CreateOpponent(BattleManager::kPlayerMax, 7)) << "no such slot";
}

TEST_F(btPlayerKnockOutTest, AReplacedFighterGivesItsSlotToTheNewOneWhereItStood) {
    EnterGym(2);
    btPlayer* fighter = Fighter(1);
    const tbVector3 at = fighter->GetPosition();
    ASSERT_TRUE(m_manager->RespawnPlayer(1, 4));
    btPlayer* next = Fighter(1);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, fighter);
    EXPECT_TRUE(fighter->IsDestroyPending());
    EXPECT_EQ(next->GetCharacterType(), 4);
    EXPECT_NEAR(next->GetPosition().x, at.x, 1e-3f);
    EXPECT_EQ(m_manager->GetPlayer(1), Screen()->GetPlayer(1));
    Frame();
    EXPECT_EQ(Fighter(1), next);
}

TEST_F(btPlayerKnockOutTest, TheLineUpWalkRespawnsItsOwnCharacterAndStopsAtTheGroupsEnd) {
    EnterGym(2);
    btPlayer* fighter = Fighter(1);
    BattleSettings::SetMode(BattleSettings::kKind_Story);
    BattleSettings::OpponentGroup* group = BattleSettings::GetCurrentOpponentGroup();
    group->count = 2;
    group->current = 0;
    group->entries[0] = {fighter->GetCharacterType(), false, false};
    group->entries[1] = {9, false, true};
    KnockOut(fighter);
    Frame();
    Trace(fighter, btPlayer::kStateRespawn, 900);
    EXPECT_EQ(fighter->GetState().GetState(), btPlayer::kStateRespawn) << "its own character: it respawns";
    EXPECT_EQ(Fighter(1), fighter);
    EXPECT_EQ(group->current, 1);
}

TEST_F(btPlayerKnockOutTest, EachKnockOutOfAStoryOpponentHandsTheSlotToTheNextEntry) {
    BattleSettings::SetMode(BattleSettings::kKind_Story);
    BattleSettings::OpponentGroup* group = BattleSettings::GetCurrentOpponentGroup();
    // As the story map hands a stage over: the opponent twice in a row, then a second foe.
    *group = BattleSettings::OpponentGroup();
    group->count = 3;
    group->entries[0] = {7, false, false, false};
    group->entries[1] = {7, false, false, false};
    group->entries[2] = {8, false, false, false};
    EnterGym(1);
    btPlayer* opponent = Fighter(1);
    ASSERT_NE(opponent, nullptr);
    ASSERT_EQ(opponent->GetCharacterType(), 7);
    EXPECT_EQ(group->current, 1) << "the one in the arena is not the next to come";
    // Its next entry is its own character: it comes back itself.
    KnockOut(opponent);
    Frame();
    Trace(opponent, btPlayer::kStateRespawn, 900);
    ASSERT_EQ(opponent->GetState().GetState(), btPlayer::kStateRespawn);
    EXPECT_EQ(Fighter(1), opponent);
    EXPECT_EQ(group->current, 2);
    Trace(opponent, btPlayer::kStateIdle, 900);
    for (int32 i = 0; i < 90; ++i) Frame();
    opponent->SetProtectTime(0.0f);
    // Its second knock-out is the entry's own: the second foe takes the slot.
    KnockOut(opponent);
    Frame();
    btPlayer* next = NextInSlotOne(opponent);
    ASSERT_NE(next, nullptr) << "the slot still holds the first opponent";
    EXPECT_EQ(next->GetCharacterType(), 8);
    EXPECT_EQ(group->current, 3);
    *group = BattleSettings::OpponentGroup();
}

TEST_F(btPlayerKnockOutTest, AStoryFightsAllyComesOnWithThePlayersFightsOnTheirSideAndNeverTakesTheOpponentsTurn) {
    BattleSettings::SetMode(BattleSettings::kKind_Story);
    BattleSettings::OpponentGroup* group = BattleSettings::GetCurrentOpponentGroup();
    // As the story map hands a stage with an ally over: opponent, second foe, ally.
    group->count = 3;
    group->current = 0;
    group->entries[0] = {7, false, false, false};
    group->entries[1] = {8, false, false, false};
    group->entries[2] = {9, false, false, true};
    EnterGym(1);
    btPlayer* person = Fighter(0);
    btPlayer* opponent = Fighter(1);
    btPlayer* ally = Fighter(2);
    ASSERT_NE(opponent, nullptr);
    ASSERT_NE(ally, nullptr) << "the ally comes on with the players";
    EXPECT_EQ(opponent->GetCharacterType(), 7);
    EXPECT_EQ(ally->GetCharacterType(), 9);
    EXPECT_TRUE(m_manager->IsStoryAlly(2));
    EXPECT_GT(BattleSettings::GetSlot(2)->computerLevel, 0);
    EXPECT_EQ(ally->GetTeam(), person->GetTeam()) << "on the players' side";
    EXPECT_NE(opponent->GetTeam(), person->GetTeam());

    // A knocked-out ally comes back itself; the line-up is the opponent's.
    KnockOut(ally);
    Frame();
    Trace(ally, btPlayer::kStateRespawn, 900);
    EXPECT_EQ(ally->GetState().GetState(), btPlayer::kStateRespawn);
    EXPECT_EQ(Fighter(2), ally);
    EXPECT_EQ(group->current, 1) << "the ally's knock-out leaves the line-up where it was";
    // The beaten opponent's place goes to the second foe, and when that one falls the ally is
    // never brought on in its place: the foe comes back itself.
    group->entries[0].beaten = true;
    KnockOut(opponent);
    Frame();
    btPlayer* next = NextInSlotOne(opponent);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetCharacterType(), 8);
    EXPECT_NE(next->GetTeam(), person->GetTeam());
    Trace(next, btPlayer::kStateRespawn, 900);
    for (int32 i = 0; i < 90; ++i) Frame();
    next->SetProtectTime(0.0f);
    // (The computer may be where a hit does not take just then, mid-dodge say: struck until it lands.)
    for (int32 i = 0; i < 120 && next->GetCombat().GetHealth() > 0.0f; ++i) {
        KnockOut(next);
        Frame();
    }
    Trace(next, btPlayer::kStateRespawn, 900);
    EXPECT_EQ(next->GetState().GetState(), btPlayer::kStateRespawn);
    EXPECT_EQ(Fighter(1), next) << "the ally did not take the opponent's slot";
    EXPECT_EQ(BattleSettings::GetSlot(1)->character, 8);

    // The fight's sides end with it: the set-up plays without teams and without the ally again.
    Enter(GAMESTATE_BATTLE_TITLE);
    EXPECT_FALSE(BattleSettings::AreTeamsOn());
    EXPECT_EQ(BattleSettings::GetSlot(2)->character, BattleSettings::kNoCharacter);
}

TEST_F(btPlayerKnockOutTest, ALineUpIndexAtTheGroupsEndIsAnOrdinaryRespawn) {
    EnterGym(2);
    btPlayer* fighter = Fighter(1);
    BattleSettings::SetMode(BattleSettings::kKind_Story);
    BattleSettings::OpponentGroup* group = BattleSettings::GetCurrentOpponentGroup();
    group->count = 2;
    group->current = 2;
    group->entries[0] = {7, false, false};
    group->entries[1] = {8, false, false};
    KnockOut(fighter);
    Frame();
    Trace(fighter, btPlayer::kStateRespawn, 900);
    EXPECT_EQ(fighter->GetState().GetState(), btPlayer::kStateRespawn);
    EXPECT_EQ(Fighter(1), fighter) << "nothing is read past the group";
    EXPECT_EQ(group->current, 2);
}

}  // namespace

}  // namespace btPlayerKnockOutTests
