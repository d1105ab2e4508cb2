// The alchemist's host researches the coins the hero brings: asked through her shop talk (the
// sample dialogue's "researchCoin" trigger), she makes four coins a research level and fifty
// in the last one, and the price her shop shows follows the new level.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "VudiTestKit.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SessionManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/VudiNPC.h"
#include "tbSampleDataCopy.h"
#include "text/tbFont.h"
#include "towns/OrbitCoin.h"
#include "world/tbEnv.h"

namespace VudiResearchTests {

namespace {

constexpr int32 kConfirmKey = SDL_SCANCODE_K;
constexpr int32 kStartKey = SDL_SCANCODE_RETURN;

/// The host at her shop with the sample data's dialogue tables, which the frames step and read.
class VudiResearchTest : public VudiTest {
protected:
    void SetUp() override {
        VudiTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbSampleDataCopy::Fill(".", &error)) << error;
        AssetManager::Create();
        AssetManager::GetInstance()->LoadLocalizedText();
        AssetManager::GetInstance()->LoadGlobalAssets();
        DialogueManager& dialogue = DialogueManager::GetInstance();
        const int32 first = 0;
        dialogue.SetInputDevices(1, &first);
        dialogue.LoadTables(DialogueManager::kDialogueTablePath, DialogueManager::kSpeakerTablePath);
        ASSERT_TRUE(dialogue.IsLoaded());
    }
    void TearDown() override {
        DialogueManager& dialogue = DialogueManager::GetInstance();
        dialogue.Stop();
        dialogue.Unload();
        dialogue.ResetBoxValues();
        if (AssetManager::Exists()) AssetManager::Destroy();
        tbFont::FreeAll();
        tbFont::ClearAlternatives();
        VudiTest::TearDown();
    }
    /// The host at her shop, the pillars of her first appearance settled.
    VudiNPC* Shop(uint32 level, uint32 coins = 0) {
        EnterStates(GAMESTATE_MENU_LEVELMAP, GAMESTATE_VILLAGE);
        g_saveSlot.uDialogueFlags = VudiNPC::kDialogue_FirstMeeting;
        g_saveSlot.uAlchemyRecipeLevel = level;
        g_saveSlot.uCoinCollectables = coins;
        m_screen->MoveCamera(0.0f, 8.96f);
        m_hero = ObjectTestHero::Add(*m_screen, tbVector3(-6.4f, 0.0f, 0.0f));
        VudiNPC* host = Host(&m_npc, false, 0.0f, -8.0f);
        RunUntil(host, 60 * 5, [&] { return host->GetState() == VudiNPC::kState_Shop; });
        return host;
    }
    /// One frame as the world runs it, the dialogue first; its lines are confirmed as soon as
    /// they are shown, and `start` is held when asked.
    void Frame(bool start = false) {
        DialogueManager& dialogue = DialogueManager::GetInstance();
        const bool confirm = !m_confirmed && dialogue.IsRunning() && dialogue.IsLineRevealed();
        m_screen->Input().Key(kConfirmKey, confirm);
        m_screen->Input().Key(kStartKey, start);
        m_confirmed = confirm;
        m_screen->Input().Frame();
        dialogue.Update(1.0f / 60.0f);
        m_screen->Frame();
    }
    /// Talks to her and plays the research she starts; the seconds it took, or -1 when none ran.
    f32 Research(VudiNPC* host, f32 pressStartAt = -1.0f) {
        m_npc->GetNPCComponent().SetTalkRequested(true);
        for (int32 i = 0; i < 60 * 10 && host->GetState() == VudiNPC::kState_Shop; ++i) Frame();
        const int32 research = host->GetState();
        if (research != VudiNPC::kState_Research && research != VudiNPC::kState_FinalResearch) return -1.0f;
        f32 took = 0.0f;
        for (int32 i = 0; i < 60 * 30 && host->GetState() == research; ++i) {
            took = host->GetTimeInState();
            Frame(pressStartAt >= 0.0f && took >= pressStartAt);
        }
        return took;
    }

    ObjectTestHero* m_hero = nullptr;
    NPCEntity* m_npc = nullptr;
    bool m_confirmed = false;
};

TEST_F(VudiResearchTest, EachLevelBringsFourMoreCoinsAndTheNextPrice) {
    const struct {
        uint32 level;
        int32 coins, price;
        const char* key;
    } cases[] = {
        {0, 4, VudiNPC::kResearchPrices[1], "VudiShop_Coins_Upgrade_Shop"},
        {2, 12, 100 - VudiNPC::kResearchPrices[2], "VudiPandemonium_Hint_01"},
    };
    bool first = true;
    for (const auto& c : cases) {
        if (!first) Restart();
        first = false;
        VudiNPC* host = Shop(c.level, 100);
        EXPECT_EQ(g_sessionManager.GetLevelState().m_moneyBagWord, VudiNPC::kResearchPrices[c.level]);
        const f32 took = Research(host);
        EXPECT_GE(took, 9.5f) << c.level;
        EXPECT_EQ(host->GetCoinsMade(), c.coins) << c.level;
        EXPECT_EQ(g_saveSlot.uAlchemyRecipeLevel, c.level + 1);
        EXPECT_EQ(g_sessionManager.GetLevelState().m_moneyBagWord, c.price) << c.level;
        EXPECT_STREQ(m_npc->GetNPCComponent().m_dialogKey, c.key) << c.level;
        for (int32 i = 0; i < 10; ++i) Frame();
        EXPECT_EQ(m_screen->Env().FindActorByType(OrbitCoin::kTypeKey), nullptr) << "the coins burst at the end";
    }
}

TEST_F(VudiResearchTest, StartShortensAResearchButNotTheLastOne) {
    VudiNPC* host = Shop(1);
    const f32 skipped = Research(host, 0.5f);
    // The end gestures play at once in the first frame after 1 s; the research is done 0.8 s later.
    EXPECT_GT(skipped, 1.8f);
    EXPECT_LT(skipped, 1.9f);
    EXPECT_EQ(g_saveSlot.uAlchemyRecipeLevel, 2u);

    Restart();
    host = Shop(3, 120);
    // Her last research is offered once the stages' collectables are all found.
    m_npc->GetNPCComponent().SetDialogueKey("VudiPandemonium_Returned_01");
    const f32 last = Research(host, 0.5f);
    EXPECT_GE(last, 17.25f) << "the last research cannot be skipped";
    EXPECT_EQ(host->GetCoinsMade(), VudiNPC::kFinalResearchCoins);
    EXPECT_NE(g_saveSlot.uDialogueFlags & VudiNPC::kDialogue_FinalResearch, 0u);
    EXPECT_EQ(g_saveSlot.uAlchemyRecipeLevel, 3u) << "it adds no level";
    EXPECT_STREQ(m_npc->GetNPCComponent().m_dialogKey, "VudiPandemonium_Returned_02");
}

}  // namespace

}  // namespace VudiResearchTests
