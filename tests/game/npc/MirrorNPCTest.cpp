// The mirror's keeper in the sample tower hub: his look by the save, the boss scenes his
// construction starts (the rival knight's burst-in once), the bosses' call-backs, the call-out
// after a hero who walks away, and the talk that opens the mirror's level select.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/DarkRirirBoss.h"
#include "bosses/DoderUvedirBoss.h"
#include "bosses/RadarBoss.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/FairyObjectLists.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "maps/MirrorMenu.h"
#include "npc/MirrorNPC.h"
#include "npc/NPCComponent.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbSampleZovaMenus.h"
#include "towns/TowerHubScene.h"
#include "towns/TowerHubUnlockTile.h"

namespace MirrorNPCTests {

namespace {

using M = MirrorNPC;
using T = TowerHubScene;
constexpr uint64 kAllStages = M::kStageMask;
constexpr f32 kFrame = 1.0f / 60.0f;

TEST(MirrorNPCRules, TheLookFollowsTheStagesBeforeTheRivalsFight) {
    const struct {
        uint64 progress;
        uint32 dialogue;
        int32 mode;
    } cases[] = {
        {0, 0, M::kMode_Acolyte},
        {0, M::kDialogue_RivalFought, M::kMode_DarkRirir},
        {kAllStages & ~uint64(0x10), M::kDialogue_RivalFought, M::kMode_DarkRirir},
        {kAllStages, 0, M::kMode_AllStages},
        {kAllStages, M::kDialogue_RivalFought, M::kMode_AllStages},  // all stages win
        {kAllStages, M::kDialogue_RivalFought | M::kDialogue_KnightScene, M::kMode_AllStages},
        {0x1, M::kDialogue_KnightScene, M::kMode_Acolyte},  // bit 0 is not a stage of the eight
    };
    for (const auto& c : cases)
        EXPECT_EQ(M::ChooseMode(c.progress, c.dialogue), c.mode) << std::hex << c.progress << " " << c.dialogue;
}

TEST(MirrorNPCRules, TheBossSceneComesFromTheSaveTheStateAndTheSelector) {
    const struct {
        bool rivalHolds;
        int32 state;
        int32 selector;
        uint64 progress;
        uint32 dialogue;
        int32 scene;
    } cases[] = {
        {false, GAMESTATE_TOWER_HUB, 0, 0, 0, T::kBoss_None},
        {true, GAMESTATE_TOWER_HUB, 0, 0, 0, T::kBoss_Rival},
        {false, GAMESTATE_CHALLENGE_DARKRIRIRDDVK, 0, 0, 0, T::kBoss_Rival},
        {true, GAMESTATE_TOWER_HUB, 112, kAllStages, 0, T::kBoss_Rival},  // the held acolyte first
        {false, GAMESTATE_TOWER_HUB, 105, 0, 0, T::kBoss_Rival},
        {false, GAMESTATE_TOWER_HUB, 112, 0, 0, T::kBoss_Radar},
        {false, GAMESTATE_TOWER_HUB, 109, 0, T::kDialogue_KnightScene, T::kBoss_Knight},
        {false, GAMESTATE_TOWER_HUB, 0, kAllStages, 0, T::kBoss_Knight},
        {false, GAMESTATE_TOWER_HUB, 0, kAllStages, T::kDialogue_KnightScene, T::kBoss_None},  // once
        {false, GAMESTATE_TOWER_HUB, 0, kAllStages & ~uint64(0x100), 0, T::kBoss_None},
        {false, GAMESTATE_TOWER_HUB, 102, kAllStages, T::kDialogue_KnightScene, T::kBoss_None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(T::ChooseBossScene(c.rivalHolds, c.state, c.selector, c.progress, c.dialogue), c.scene)
            << c.rivalHolds << " " << c.state << " " << c.selector << " " << std::hex << c.progress << " "
            << c.dialogue;
}

class MirrorNPCTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BuildHeroes();
        g_saveSlot.uPlayerType = kPlayerType_Devedid;
        g_saveSlot.uProgressFlags = T::kProgress_IntroSeen;
        g_saveSlot.uDialogueFlags = 0;
        g_saveSlot.uPreviousMapNode = 0;
    }
    void TearDown() override {
        g_sessionManager.SetDevSceneSelector(0);
        SampleGameTest::TearDown();
    }
    static M* Mirror() { return Screen() ? static_cast<M*>(Screen()->FindActorByType(M::kTypeKey)) : nullptr; }
    static M* EnterHub() {
        Enter(GAMESTATE_TOWER_HUB, 60, kFrame);
        if (tbGameFlow::GetState() != GAMESTATE_TOWER_HUB) return nullptr;
        StepFrames(3);
        return Mirror();
    }
    static int32 Count(int32 type) { return int32(FindAll(Screen(), type).size()); }
    static bool Shown(const M* mirror) { return mirror->GetAnim() && mirror->GetAnim()->IsVisible(); }
};

TEST_F(MirrorNPCTest, AllStagesClearedBringTheKnightsBurstInOnceWithTheAcolyteHidden) {
    g_saveSlot.uProgressFlags |= kAllStages;
    M* mirror = EnterHub();
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(Count(DoderUvedirBoss::kTypeKey), 1);
    EXPECT_FALSE(Shown(mirror));
    EXPECT_EQ(mirror->GetMode(), M::kMode_AllStages);
    EXPECT_TRUE(g_saveSlot.uDialogueFlags & M::kDialogue_KnightScene);
    EXPECT_EQ(g_saveSlot.uPreviousMapNode, M::kKnightMapNode);
    EXPECT_NEAR(mirror->GetHome().x, tbSampleZovaMenus::kMirrorX + M::kAllStagesShift, 0.01f)
        << "he stands 3.2 right of his spawn, and that is his home";

    // The knight's scene gives him back and opens the tower.
    g_saveSlot.uDialogueFlags |= T::kDialogue_TowerUnlocked;
    mirror->Reappear();
    EXPECT_TRUE(Shown(mirror));
    EXPECT_EQ(FairyObjectLists::s_fairyNpcTarget.Get(), mirror);
    mirror->OpenUnlockTiles();
    for (tbActor* tile : FindAll(Screen(), TowerHubUnlockTile::kTypeKey)) {
        const tbAnimComponent* anim = static_cast<TowerHubUnlockTile*>(tile)->GetAnim();
        ASSERT_NE(anim, nullptr);
        EXPECT_TRUE(anim->IsPlaying("open"));
    }

    // The next visit: his scene has run.
    mirror = EnterHub();
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(Count(DoderUvedirBoss::kTypeKey), 0);
    EXPECT_TRUE(Shown(mirror));
}

TEST_F(MirrorNPCTest, TheSelectorsBringTheirBossesAndTheBossesCallBack) {
    const struct {
        int32 selector;
        int32 type;
        bool hidden;
    } cases[] = {
        {M::kDevSelect_Rival, DarkRirirBoss::kTypeKey, false},
        {M::kDevSelect_Radar, RadarBoss::kTypeKey, false},
        {M::kDevSelect_Knight, DoderUvedirBoss::kTypeKey, true},
    };
    for (const auto& c : cases) {
        g_saveSlot.uDialogueFlags = 0;
        g_sessionManager.SetDevSceneSelector(c.selector);
        M* mirror = EnterHub();
        ASSERT_NE(mirror, nullptr);
        EXPECT_EQ(Count(c.type), 1) << c.selector;
        EXPECT_EQ(Shown(mirror), !c.hidden) << c.selector;
    }
    EXPECT_EQ(g_saveSlot.uPreviousMapNode, M::kKnightMapNode);
    g_sessionManager.SetDevSceneSelector(0);

    // The radar boss locks the talk for his fight and gives it back after.
    g_saveSlot.uDialogueFlags = M::kDialogue_KnightScene;
    M* mirror = EnterHub();
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->GetMode(), M::kMode_Acolyte);
    mirror->LockTalk();
    EXPECT_TRUE(mirror->GetNPCComponent().m_locked);
    PlayerUtil::SetInputEnabledAllActive(false);
    mirror->ResumeAfterFight();
    EXPECT_FALSE(mirror->GetNPCComponent().m_locked);

    // The dark rival takes the acolyte: a rebuilt mirror starts hidden and brings him again.
    mirror->Vanish();
    EXPECT_FALSE(Shown(mirror));
    EXPECT_EQ(FairyObjectLists::s_fairyNpcTarget.Get(), nullptr);
    tbSpawnPoint* point = mirror->GetSpawnPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetKeptValue(0), 1.0f);
    auto* again = new M(Screen(), point, mirror->GetHome());
    Screen()->AddActor(again);
    EXPECT_FALSE(Shown(again));
    EXPECT_TRUE(again->GetNPCComponent().m_locked);
    EXPECT_EQ(Count(DarkRirirBoss::kTypeKey), 1);
    again->SetFlag(tbActor::kFlag_DestroyPending);
    StepFrames(1);
    ASSERT_EQ(M::s_instance, nullptr) << "the rebuilt one was the live mirror until it went";

    // After the fight he is the rival.
    mirror->BecomeDarkRirir();
    EXPECT_EQ(mirror->GetMode(), M::kMode_DarkRirir);
    EXPECT_TRUE(Shown(mirror));
    EXPECT_STREQ(mirror->GetNPCComponent().GetDialogueKey(), "ririrMirrorDark_01");
    EXPECT_EQ(point->GetKeptValue(0), 0.0f);
}

TEST_F(MirrorNPCTest, TheRadarBossCameoHoldsTheKeepersTalkUntilHeHasRunOff) {
    g_saveSlot.uDialogueFlags = 0;
    g_sessionManager.SetDevSceneSelector(M::kDevSelect_Radar);
    M* mirror = EnterHub();
    g_sessionManager.SetDevSceneSelector(0);
    ASSERT_NE(mirror, nullptr);
    const std::vector<tbActor*> bosses = FindAll(Screen(), RadarBoss::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    tbActorWatch boss(bosses[0]);
    bool locked = false;
    for (int32 i = 0; i < 60 * 40 && !boss.IsDeleted(); ++i) {
        Frame();
        if (IsLineTyped()) ConfirmLine();
        locked = locked || mirror->GetNPCComponent().m_locked;
    }
    ASSERT_TRUE(boss.IsDeleted()) << "he runs off and is gone";
    EXPECT_TRUE(locked) << "no talk with the keeper while the boss is about";
    EXPECT_FALSE(mirror->GetNPCComponent().m_locked);
    ASSERT_NE(PlayerUtil::GetPlayerActive(0), nullptr);
    EXPECT_TRUE(PlayerUtil::GetPlayerActive(0)->IsInputEnabled());
    EXPECT_NE(g_saveSlot.uDialogueFlags & RadarBoss::kDialogue_RadarSeen, 0u);
}

TEST_F(MirrorNPCTest, TheAcolyteCallsAfterAHeroWhoCameNearAndWalkedAwayOnce) {
    M* mirror = EnterHub();
    ASSERT_NE(mirror, nullptr);
    ASSERT_EQ(mirror->GetMode(), M::kMode_Acolyte);
    EXPECT_STREQ(mirror->GetNPCComponent().GetDialogueKey(), "accolyteMirror_intro_01");
    tbActor* hero = PlayerUtil::GetPlayerActiveEntity(0);
    ASSERT_NE(hero, nullptr);
    const tbVector3 home = mirror->GetPosition();
    // The hero starts within 19.2 of him.
    StepFrames(2);
    EXPECT_TRUE(mirror->IsHeroNear());
    EXPECT_FALSE(mirror->HasCalledOut());
    hero->SetPosition(home - tbVector3(21.0f, 0.0f, 0.0f));
    bool called = false;
    for (int32 i = 0; i < 4 && !called; ++i) {
        StepFrames(1);
        called = mirror->HasCalledOut();
    }
    EXPECT_TRUE(called);
    EXPECT_EQ(mirror->GetNPCComponent().GetLastStartedKey(), std::string("acolyteTalk_01"));
    EXPECT_EQ(mirror->GetSpawnPoint()->GetKeptValue(1), 1.0f) << "once per visit";

    // A keeper the hero was never near says nothing when he is far.
    auto* far = new M(Screen(), nullptr, home + tbVector3(30.0f, 0.0f, 0.0f));
    Screen()->AddActor(far);
    StepFrames(3);
    EXPECT_FALSE(far->IsHeroNear());
    EXPECT_FALSE(far->HasCalledOut());
    far->SetFlag(tbActor::kFlag_DestroyPending);
    StepFrames(1);
}

TEST_F(MirrorNPCTest, TheTalkEndsInTheLevelSelectAndAMenuClosedWithoutAChoiceKeepsControl) {
    g_saveSlot.uDialogueFlags = M::kDialogue_AcolyteMet;
    M* mirror = EnterHub();
    ASSERT_NE(mirror, nullptr);
    NPCComponent& talk = mirror->GetNPCComponent();
    talk.TalkNow("accolyteMirror_01");
    ASSERT_TRUE(talk.IsTalking());
    ASSERT_TRUE(WaitForLine());
    ReadDialogue();
    for (int32 i = 0; i < 30 && !mirror->GetMenu(); ++i) StepFrames(1);
    MirrorMenu* menu = mirror->GetMenu();
    ASSERT_NE(menu, nullptr) << "the trigger opens the mirror's menu";
    EXPECT_TRUE(talk.m_busy) << "the talk is held open while the menu is";
    EXPECT_EQ(menu->GetMode(), M::kMode_Acolyte);
    for (int32 i = 0; i < 120 && menu->GetState() != MirrorMenu::kState_Choosing; ++i) StepFrames(1);
    ASSERT_EQ(menu->GetState(), MirrorMenu::kState_Choosing);
    const bool releases = talk.m_endTalkReleasesInput;
    menu->OnSecondaryAction(0);  // the menu's close button
    for (int32 i = 0; i < 240 && mirror->GetMenu(); ++i) StepFrames(1);
    EXPECT_EQ(mirror->GetMenu(), nullptr);
    EXPECT_FALSE(talk.m_busy);
    EXPECT_EQ(talk.m_endTalkReleasesInput, releases);
}

}  // namespace

}  // namespace MirrorNPCTests
