// The sample airship as the game enters it: the crew at their posts on a slot that has them all
// aboard, the helmsman whose talk opens the travel menu, the guests, the winged hog, the card
// teacher who slides in once a hero passes him and the card table left empty without a beaten boss.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbList.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "maps/MapTravelMenu.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "combat/AttackData.h"
#include "npc/EntranceCardDialogBehavior.h"
#include "npc/KineskBehavior.h"
#include "npc/ShipCrewBehavior.h"
#include "npc/ShipVevavuzuGuyBehavior.h"
#include "npc/ShipWheelBehavior.h"
#include "player/Player.h"
#include "tbSampleAirship.h"
#include "towns/AirshipHubScene.h"
#include "towns/AirshipPainting.h"
#include "towns/AirshipWheel.h"

namespace AirshipHubTests {

namespace {

class AirshipHubTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        g_saveSlot.uHubFlags = ShipCrewBehavior::kHub_MomAboard;
        g_saveSlot.uProgressFlags = ShipCrewBehavior::kProgress_FirstBoss;
        g_saveSlot.uMapEncounterFlags = 1u << 11;
        // A free visit: the ship and the new smith were introduced on earlier ones.
        g_saveSlot.uHubFlags |= 0x1u;
        g_saveSlot.uDialogueFlags |= 0x40u;
        // The ship's own campaign: its hero stands on the deck, over the pit under it.
        g_saveSlot.uPlayerType = kPlayerType_Zova;
        BuildHeroes();
        Enter(GAMESTATE_ZVK_AIRSHIP, 60, kFrameStep);
        ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_AIRSHIP));
        ASSERT_NE(Hero(), nullptr) << m_log.Text();
    }
    static Player* Hero() {
        return PlayerUtil::GetPlayerActiveCount() > 0 ? dynamic_cast<Player*>(PlayerUtil::GetPlayerActive(0)) : nullptr;
    }
    static NPCEntity* Npc(const char* name) { return dynamic_cast<NPCEntity*>(Screen()->FindObjectByName(name)); }
    template <typename Done>
    bool FramesUntil(int32 frames, Done done) {
        for (int32 i = 0; i < frames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
};

TEST_F(AirshipHubTest, TheCrewStandsAtTheirPostsAndTheHelmsmanOpensTheTravelMenu) {
    const struct {
        const char* name;
        f32 x;
    } posts[] = {{"mom", tbSampleAirship::kMomX},         {"vuvavaruv", tbSampleAirship::kSmithX},
                 {"selmik", tbSampleAirship::kSelmikX},   {"painter", tbSampleAirship::kPainterX},
                 {"fancy", tbSampleAirship::kFancyX},     {"helmsman", tbSampleAirship::kHelmsmanX},
                 {"rooster", tbSampleAirship::kRoosterX}, {"bard", tbSampleAirship::kBardX},
                 {"ghost", tbSampleAirship::kGhostX},     {"witch", tbSampleAirship::kWitchX}};
    for (const auto& post : posts) {
        NPCEntity* npc = Npc(post.name);
        ASSERT_NE(npc, nullptr) << post.name << "\n" << m_log.Text();
        EXPECT_FALSE(npc->IsDestroyPending()) << post.name;
    }
    EXPECT_NEAR(Npc("mom")->GetPosition().x, tbSampleAirship::kMomX, 0.01f);
    EXPECT_STREQ(Npc("mom")->GetNPCComponent().m_dialogKey, "NPC_healthShop_03");
    EXPECT_STREQ(Npc("selmik")->GetNPCComponent().m_dialogKey, "NPC_upgradeGuy_New_01") << "he waves his new stock";
    EXPECT_EQ(All<AirshipPainting>(Screen(), AirshipPainting::kTypeKey).size(), 1u);

    NPCEntity* helmsman = Npc("helmsman");
    auto* steer = static_cast<ShipWheelBehavior*>(helmsman->FindComponent(ShipWheelBehavior::GetStaticTypeId()));
    ASSERT_NE(steer, nullptr);
    EXPECT_NE(steer->GetWheel(), nullptr) << "he found his wheel";
    EXPECT_STREQ(helmsman->GetNPCComponent().m_dialogKey, "airshipHelmsman_intro_01");

    Hero()->SetPosition(tbVector3(helmsman->GetPosition().x - 0.6f, Hero()->GetPosition().y, 0.0f), false);
    for (int32 i = 0; i < 30; ++i) Frame();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    for (int32 i = 0; i < 5 && !dialogue.IsRunning(); ++i) Press(SDL_SCANCODE_UP);
    ASSERT_TRUE(dialogue.IsRunning()) << m_log.Text();
    ASSERT_TRUE(WaitForLine());
    ASSERT_TRUE(ConfirmLine());
    ASSERT_TRUE(FramesUntil(120, [&] { return steer->GetTravelMenu() != nullptr; })) << m_log.Text();
    EXPECT_TRUE(helmsman->GetNPCComponent().m_busy);
    EXPECT_NE(g_saveSlot.uTowerFlags & ShipCrewBehavior::kTower_HelmIntro, 0u) << "the introduction was heard";
    EXPECT_STREQ(helmsman->GetNPCComponent().m_dialogKey, "airshipHelmsman_01");
}

TEST_F(AirshipHubTest, TheCookAndTheSmithShareOneExtraLineAVisit) {
    AirshipHubScene hub;
    ASSERT_EQ(AirshipHubScene::s_extraLineReady, 1);
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const struct {
        const char* name;
        const char* prefix;
    } talks[] = {{"mom", "NPC_healthShopJ_0"}, {"vuvavaruv", "NPC_armorShop_01shop"}};
    for (const auto& talk : talks) {
        NPCEntity* npc = Npc(talk.name);
        ASSERT_NE(npc, nullptr) << talk.name;
        Hero()->SetPosition(tbVector3(npc->GetPosition().x - 0.6f, Hero()->GetPosition().y, 0.0f), false);
        for (int32 i = 0; i < 30; ++i) Frame();
        for (int32 i = 0; i < 5 && !dialogue.IsRunning(); ++i) Press(SDL_SCANCODE_UP);
        ASSERT_TRUE(dialogue.IsRunning()) << talk.name << "\n" << m_log.Text();
        ASSERT_TRUE(FramesUntil(
            120, [&] { return std::string(npc->GetNPCComponent().GetLastStartedKey()).rfind(talk.prefix, 0) == 0; }))
            << talk.name << " said " << npc->GetNPCComponent().GetLastStartedKey();
        for (int32 i = 0; i < 6 && dialogue.IsRunning(); ++i) {
            if (!WaitForLine() || !ConfirmLine()) break;
        }
        ASSERT_TRUE(FramesUntil(120, [&] { return !npc->GetNPCComponent().IsTalking(); })) << talk.name;
        EXPECT_EQ(AirshipHubScene::s_extraLineReady, 0) << "the cook used the visit's extra line";
    }
}

TEST_F(AirshipHubTest, TheGuestsWaitForTheirSceneAndTheHogTeetersAtTheDecksEdge) {
    NPCEntity* guy = Npc("vevavuzuGuy");
    ASSERT_NE(guy, nullptr) << m_log.Text();
    auto* winch = static_cast<ShipVevavuzuGuyBehavior*>(guy->FindComponent(ShipVevavuzuGuyBehavior::GetStaticTypeId()));
    ASSERT_NE(winch, nullptr);
    EXPECT_EQ(winch->GetState(), ShipVevavuzuGuyBehavior::kState_Absent) << "no skiff has come yet";
    EXPECT_FALSE(guy->GetAnim()->IsVisible());

    NPCEntity* hog = Npc("kinesk");
    ASSERT_NE(hog, nullptr);
    auto* kinesk = static_cast<KineskBehavior*>(hog->FindComponent(KineskBehavior::GetStaticTypeId()));
    ASSERT_NE(kinesk, nullptr);
    ASSERT_TRUE(kinesk->HasLedge());
    EXPECT_FLOAT_EQ(kinesk->GetLedge().x, tbSampleAirship::kKineskLedgeX);
    AttackData hit;
    hit.SetAttacker(Hero());
    hit.SetKnockbackDirX(-1.0f);
    kinesk->OnKilled(hit);
    ASSERT_TRUE(FramesUntil(240, [&] { return kinesk->GetState() == KineskBehavior::kState_Teeter; }))
        << "state " << kinesk->GetState();
    EXPECT_NEAR(hog->GetPosition().x, tbSampleAirship::kKineskLedgeX, 0.3f);
}

TEST_F(AirshipHubTest, TheCardTeacherSlidesInPastTheWheelAndTheCardTableWaitsForABeatenBoss) {
    EXPECT_EQ(Npc("tableBoss"), nullptr) << "no boss beaten yet: the seat stays empty";
    NPCEntity* teacher = Npc("teacher");
    ASSERT_NE(teacher, nullptr) << m_log.Text();
    EXPECT_FALSE(teacher->GetAnim()->IsVisible()) << "hidden until a hero passes";
    // The hero walks along the deck past him, as a player would.
    LoadMenuAssets();
    m_input.Key(SDL_SCANCODE_RIGHT, true);
    const bool passed = FramesUntil(600, [&] { return teacher->GetAnim()->IsVisible(); });
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    ASSERT_TRUE(passed) << "hero at " << Hero()->GetPosition().x;
    using E = EntranceCardDialogBehavior;
    auto* entrance = static_cast<E*>(teacher->FindComponent(E::GetStaticTypeId()));
    ASSERT_NE(entrance, nullptr);
    ASSERT_TRUE(FramesUntil(240, [&] { return entrance->GetState() == E::kState_Lesson; }));
    EXPECT_TRUE(FramesUntil(30, [] { return DialogueManager::GetInstance().IsRunning(); })) << "his lesson opens\n"
                                                                                            << m_log.Text();
    EXPECT_NEAR(teacher->GetPosition().x, tbSampleAirship::kTeacherStopX, 0.5f) << "he slides to a stop";
    EXPECT_LT(Hero()->GetPosition().x, tbSampleAirship::kTeacherX + 4.4f) << "and bowls the hero back";
}

}  // namespace

}  // namespace AirshipHubTests
