// The gate guards: Divozevo's walk-in on the first meeting and the trespasser he carries back
// to his post, and the PassBy arena's pass master with the results he announces and the trap
// door that drops the hero into the arena.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "SampleGameTest.h"
#include "StoryNpcTest.h"
#include "app/tbGameFlow.h"
#include "data/tbFileReader.h"
#include "framework/FairyObjectLists.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "npc/ArenaGuardBehavior.h"
#include "npc/EntranceGuardBehavior.h"
#include "npc/NPCComponent.h"
#include "player/Player.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbSampleGuardPosts.h"
#include "tbSampleTownsfolk.h"
#include "tbTempFolder.h"

namespace GateGuardsTests {

namespace {

using E = EntranceGuardBehavior;
using A = ArenaGuardBehavior;

class GateGuardsTest : public StoryNpcTest {
protected:
    /// The arena's trap door asks the game flow for the arena level.
    void TearDown() override {
        StoryNpcTest::TearDown();
        tbGameFlow::Reset();
    }
    /// Frames until `done` holds, at most `most`.
    template <typename Done>
    bool FramesUntil(int32 most, Done done) {
        for (int32 i = 0; i < most && !done(); ++i) Frames(1);
        return done();
    }
};

TEST_F(GateGuardsTest, OnTheFirstMeetingTheHeroIsWalkedUpToDivozevoWhoSpeaks) {
    const struct {
        bool keepOut;
        f32 heroX;  ///< where the hero stands after he was set back
        bool early;
    } cases[] = {{false, -2.0f, false}, {true, -2.0f, true}, {true, -3.4f, false}};
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        ClearShown();
        ObjectTestHero* hero = AddHero(tbVector3(5.0f, 1.0f, 0.0f));
        ObjectTestScreen::Properties keys;
        if (c.keepOut) keys.push_back({"keepout", "1"});
        NPCEntity* guard = Npc("entranceDialog", tbVector3(0.0f, 1.0f, 0.0f), keys);
        auto* behavior = Behavior<E>(guard);
        ASSERT_NE(behavior, nullptr);
        EXPECT_NEAR(hero->GetPosition().x, 5.0f + E::kSetBack, 0.01f) << "set back";
        EXPECT_FALSE(hero->IsInputEnabled());
        hero->SetPosition(tbVector3(c.heroX, 1.0f, 0.0f));
        Frames(1);
        // Walked right, unless the hero is already close enough to end the walk-in at once.
        EXPECT_EQ(hero->IsScriptedButtonHeld(PlayerUtil::kButtonRight), !c.early) << c.keepOut << " " << c.heroX;
        EXPECT_EQ(Shown("NPC_divozevo_02"), c.early) << c.keepOut << " " << c.heroX;
        Frames(30);
        EXPECT_EQ(Shown("NPC_divozevo_02"), c.early) << "a second's walk " << c.keepOut << " " << c.heroX;
        FramesUntil(80, [&] { return Shown("NPC_divozevo_02"); });
        EXPECT_TRUE(Shown("NPC_divozevo_02"));
        EXPECT_FALSE(hero->IsScriptedButtonHeld(PlayerUtil::kButtonRight));
        EXPECT_STREQ(guard->GetNPCComponent().m_dialogKey, "NPC_divozevo_01") << "for every later talk";
        Frames(2);
        EXPECT_NE(g_saveSlot.uProgressFlags & E::kProgress_Introduced, 0u);
        EXPECT_TRUE(hero->IsInputEnabled());
        guard->Destroy();
        hero->Destroy();
        Frames(1);
    }

    // Once introduced, nobody is set back.
    ObjectTestHero* hero = AddHero(tbVector3(5.0f, 1.0f, 0.0f));
    Npc("entranceDialog", tbVector3(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(hero->GetPosition().x, 5.0f);
    EXPECT_TRUE(hero->IsInputEnabled());
}

TEST_F(GateGuardsTest, ATrespasserIsCarriedBackAndScoldedMoreSternlyEachTime) {
    g_saveSlot.uProgressFlags |= E::kProgress_Introduced;
    ObjectTestHero* hero = AddHero(tbVector3(-2.0f, 1.0f, 0.0f));
    NPCEntity* guard = Npc("entranceDialog", tbVector3(0.0f, 1.0f, 0.0f), {{"keepout", "1"}});
    guard->FaceLeft();
    auto* behavior = Behavior<E>(guard);
    Frames(2);
    ASSERT_EQ(behavior->GetStopStage(), E::kStop_Watching);

    // Above the guard, the hero is not stopped.
    hero->SetPosition(tbVector3(4.0f, 0.5f, 0.0f));
    Frames(2);
    EXPECT_EQ(behavior->GetStopStage(), E::kStop_Watching);

    const char* scoldings[] = {"NPC_divozevo_stayout_01", "NPC_divozevo_stayout_02", "NPC_divozevo_stayout_03",
                               "NPC_divozevo_stayout_03"};
    for (const char* scolding : scoldings) {
        ClearShown();
        hero->SetPosition(tbVector3(4.0f, 1.0f, 0.0f));
        Frames(1);
        ASSERT_NE(behavior->GetStopStage(), E::kStop_Watching) << scolding;
        EXPECT_TRUE(Shown("NPC_divozevo_stop_01"));
        EXPECT_FALSE(hero->IsInputEnabled());
        EXPECT_TRUE(guard->GetNPCComponent().m_locked);
        ASSERT_TRUE(FramesUntil(120, [&] { return behavior->GetStopStage() >= E::kStop_Carrying; })) << scolding;
        Frames(1);
        EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_HurtLoop) << "carried";
        EXPECT_GT(guard->GetPosition().x, behavior->GetPostX()) << "he went to fetch the hero";
        ASSERT_TRUE(FramesUntil(240, [&] { return behavior->GetStopStage() >= E::kStop_SettingDown; })) << scolding;
        EXPECT_FLOAT_EQ(guard->GetPosition().x, behavior->GetPostX()) << "back at his post";
        // The scolding waits for the hero to stand.
        hero->EnterState(Player::kPlayerState_HurtLoop);
        Frames(3);
        EXPECT_EQ(behavior->GetStopStage(), E::kStop_SettingDown);
        EXPECT_FALSE(Shown(scolding));
        hero->EnterState(Player::kPlayerState_Idle);
        ASSERT_TRUE(FramesUntil(4, [&] { return behavior->GetStopStage() == E::kStop_Watching; })) << scolding;
        EXPECT_TRUE(Shown(scolding));
        EXPECT_TRUE(hero->IsInputEnabled());
        EXPECT_FALSE(guard->GetNPCComponent().m_locked);
        guard->FaceLeft();
    }
    EXPECT_EQ(behavior->GetStopCount(), 2);
}

TEST_F(GateGuardsTest, EachGateModeLeadsToItsArenaMode) {
    const struct {
        int32 gate, arena;
    } cases[] = {{A::kGate_None, A::kArena_None},
                 {A::kGate_Arena, A::kArena_Run},
                 {A::kGate_Battle, A::kArena_Fight},
                 {A::kGate_View, A::kArena_View},
                 {7, A::kArena_None}};
    for (const auto& c : cases) EXPECT_EQ(A::ArenaModeFor(c.gate), c.arena) << c.gate;
}

TEST_F(GateGuardsTest, TheTrapDoorDropsTheHeroAndTheArenaStartsOnceInTheChosenMode) {
    ObjectTestHero* hero = AddHero(tbVector3(-3.0f, 1.0f, 0.0f));
    NPCEntity* master = Npc("passbyGuard", tbVector3(0.0f, 1.0f, 0.0f));
    auto* behavior = Behavior<A>(master);
    ASSERT_NE(behavior, nullptr);
    EXPECT_EQ(FairyObjectLists::s_fairyNpcTarget.Get(), master);
    Frames(2);
    EXPECT_TRUE(hero->IsInputEnabled()) << "no result to announce";

    // The talk's trigger chooses the battle.
    master->GetNPCComponent().OnTriggerEnd("SPBattle");
    ASSERT_EQ(behavior->GetGateMode(), int32(A::kGate_Battle));
    Frames(1);
    EXPECT_FALSE(hero->IsInputEnabled());
    EXPECT_TRUE(hero->IsScriptedButtonHeld(PlayerUtil::kButtonRight));
    Frames(60);
    EXPECT_EQ(g_sessionManager.GetPassByMode(), int32(A::kArena_None)) << "still falling";
    Frames(40);
    EXPECT_EQ(g_sessionManager.GetPassByMode(), int32(A::kArena_Fight));
    EXPECT_EQ(tbGameFlow::GetNextState(), A::kArenaState);
    g_sessionManager.SetPassByMode(A::kArena_None);
    Frames(5);
    EXPECT_EQ(g_sessionManager.GetPassByMode(), int32(A::kArena_None)) << "the arena starts once";

    master->Destroy();
    Frames(1);
    EXPECT_EQ(FairyObjectLists::s_fairyNpcTarget.Get(), nullptr);
}

TEST_F(GateGuardsTest, BackFromTheArenaThePassMasterAnnouncesCountsAndPays) {
    const struct {
        int32 mode, result, recording;
        bool records;
        const char* key;
        uint32 wins, losses, draws;
        bool offer;
    } cases[] = {
        {A::kArena_Fight, A::kResult_Won, 0, true, "SPArena_Passmaster_13", 1, 0, 0, true},
        {A::kArena_Fight, A::kResult_Won, 0, false, "SPArena_Passmaster_13", 1, 0, 0, false},
        {A::kArena_Fight, A::kResult_Lost, 0, true, "SPArena_Passmaster_14", 0, 1, 0, true},
        {A::kArena_Fight, A::kResult_Draw, 0, false, "SPArena_Passmaster_19", 0, 0, 1, false},
        {A::kArena_View, 0, 0, true, "SPArena_Passmaster_27", 0, 0, 0, false},
        {A::kArena_Run, 0, 1, true, "SPArena_Passmaster_23", 0, 0, 0, false},
        {A::kArena_Run, 0, 0, true, "SPArena_Passmaster_26", 0, 0, 0, false},
    };
    // The recorded runs live in the save folder, here one of a folder of this test.
    tbTempFolder folder;
    std::string error;
    ASSERT_TRUE(tbSampleTownsfolk::Write(".", &error)) << error;
    const char* previousName = tbFileReader::GetSaveFolderName();
    tbFileReader::SetSaveFolderName("Gate Guards Test");
    tbFileReader::InitSaveFolder();
    const std::string saves = tbFileReader::GetSaveFolder();
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        g_sessionManager.Reset();
        g_sessionManager.SetPassByMode(c.mode);
        g_sessionManager.AddRoundResult(c.result);
        g_sessionManager.SetRecordingWord(c.recording);
        for (const char* name : {"sptest1.bin", "sptest2.bin"}) {
            if (c.records) {
                std::ofstream(saves + name) << "run";
            } else {
                std::remove((saves + name).c_str());
            }
        }
        ClearShown();
        ObjectTestHero* hero = AddHero(tbVector3(-20.0f, 1.0f, 0.0f));
        const int32 money = hero->GetMoney();
        NPCEntity* master = Npc("passbyGuard", tbVector3(0.0f, 1.0f, 0.0f));
        Frames(1);
        EXPECT_TRUE(Shown(c.key)) << c.key;
        EXPECT_EQ(g_sessionManager.GetPassByMode(), int32(A::kArena_None)) << c.key;
        EXPECT_NEAR(hero->GetPosition().x, A::kGreetX, 0.01f) << c.key;
        EXPECT_EQ(g_saveSlot.uPassByWins, c.wins) << c.key;
        EXPECT_EQ(g_saveSlot.uPassByLosses, c.losses) << c.key;
        EXPECT_EQ(g_saveSlot.uPassByDraws, c.draws) << c.key;
        Frames(4);
        EXPECT_EQ(hero->GetMoney(), money + (c.wins ? A::kWinGold : 0)) << c.key;
        EXPECT_EQ(Shown(A::kOfferKey), c.offer) << c.key;
        EXPECT_FALSE(Shown("SPArena_Passmaster_10_1"));
        EXPECT_TRUE(hero->IsInputEnabled()) << c.key;
        ClearShown();
        Frames(4);
        EXPECT_FALSE(Shown(A::kOfferKey)) << "offered once";
        master->Destroy();
        hero->Destroy();
        Frames(1);
    }
    tbFileReader::SetSaveFolderName(previousName);
    tbFileReader::InitSaveFolder();
}

// The sample data's arena gate, as the game runs it: Divozevo walks the hero up on the first
// meeting and carries her back when she slips past him.
class SampleGateTest : public SampleGameTest {
protected:
    static E* GuardOf(NPCEntity* npc) {
        for (tbListNode* node = npc->GetComponentList().GetHead(); node; node = node->GetNext()) {
            if (auto* found = dynamic_cast<E*>(node->Get<tbComponent>())) return found;
        }
        return nullptr;
    }
    static NPCEntity* Divozevo() {
        for (tbActor* actor : FindAll(Screen(), kNpcType)) {
            auto* npc = dynamic_cast<NPCEntity*>(actor);
            if (npc && GuardOf(npc)) return npc;
        }
        return nullptr;
    }
    static constexpr int32 kNpcType = 90;
};

TEST_F(SampleGateTest, DivozevoCarriesATrespasserBackToHisPost) {
    tbActor* heroActor = EnterWithFirstHero(GAMESTATE_SP_ARENA);
    auto* hero = dynamic_cast<Player*>(heroActor);
    ASSERT_NE(hero, nullptr);
    for (int32 i = 0; i < 240 && !(g_saveSlot.uProgressFlags & E::kProgress_Introduced); ++i) StepFrames(1);
    ASSERT_NE(g_saveSlot.uProgressFlags & E::kProgress_Introduced, 0u) << "introduced on the first meeting";
    NPCEntity* guard = Divozevo();
    ASSERT_NE(guard, nullptr);
    ASSERT_TRUE(guard->IsFacingLeft());
    E* behavior = GuardOf(guard);
    StepFrames(5);
    ASSERT_TRUE(hero->IsInputEnabled());

    const tbVector3 to(tbSampleGuardPosts::kGateGuardX + 6.0f, heroActor->GetPosition().y, 0.0f);
    MoveHero(heroActor, to);
    for (int32 i = 0; i < 60 && behavior->GetStopStage() == E::kStop_Watching; ++i) StepFrames(1);
    ASSERT_NE(behavior->GetStopStage(), E::kStop_Watching) << "stopped";
    for (int32 i = 0; i < 600 && behavior->GetStopStage() != E::kStop_Watching; ++i) StepFrames(1);
    EXPECT_EQ(behavior->GetStopStage(), E::kStop_Watching) << "the cycle ran to its end";
    EXPECT_EQ(behavior->GetStopCount(), 1);
    EXPECT_LT(heroActor->GetPosition().x, tbSampleGuardPosts::kGateGuardX + E::kPostReach) << "back at his post";
    EXPECT_TRUE(hero->IsInputEnabled());
}

}  // namespace

}  // namespace GateGuardsTests
