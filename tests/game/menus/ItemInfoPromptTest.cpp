// The item information prompt: its frame per item and language, its texts (the use hint, the
// prompt or description key, the decree that did not fit, the alchemist's useless relics, the
// curio's second level), the delay before it opens, closing by a button, and the card prompts,
// which reveal without a card object in a program without the card game, and with one show the
// card and open the deck editor on it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "CardDataScope.h"
#include "MenuTestScope.h"
#include "ShopTestDriver.h"
#include "cards/CardDeckManager.h"
#include "cards/CardGameCard.h"
#include "framework/ItemDefines.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/TiledRectAnim.h"
#include "menus/CardMenuHooks.h"
#include "menus/IconAnim.h"
#include "menus/ItemIcon.h"
#include "menus/ItemInfoPrompt.h"
#include "system/tbPlatform.h"
#include "text/tbFont.h"
#include "text/tbTextComponent.h"

namespace ItemInfoPromptTests {

namespace {

using ShopTestDriver::Frames;
using ShopTestDriver::Tap;

class ItemInfoPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        tbPlatform::GetInstance().SetLanguage(0);
    }
    void TearDown() override { tbPlatform::GetInstance().SetLanguage(0); }
    /// Runs the prompt until it shows its contents (at most a second).
    void Show(ItemInfoPrompt& prompt) {
        for (int32 i = 0; i < 60 && prompt.GetState() != ItemInfoPrompt::kState_Shown; ++i) Frames(m_scope, prompt, 1);
    }
    std::string Text(const char* key) {
        tbStringTable table;
        table.Load(ItemInfoPrompt::kStrings, 0);
        const char* text = table.GetString(key);
        return text ? text : "";
    }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(ItemInfoPromptTest, FramePerItemAndLanguage) {
    const struct {
        int32 item, language;
        uint32 hero;
        int32 w, h, textWidth;
        f32 adjust;
    } cases[] = {
        {35, 0, 0, 11, 6, 17, 0.0f},
        {35, 9, 0, 13, 7, 17, 0.0f},
        {35, 4, 0, 15, 6, 17, 0.0f},
        {35, 1, 0, 13, 6, 17, 0.0f},
        {104, 0, 0, 15, 7, 17, 0.0f},
        {104, 9, 0, 15, 7, 19, -0.4f},
        {104, 10, 0, 15, 8, 19, -2.0f},
        {189, 0, 0, 15, 7, 20, 0.0f},
        {30, 0, 0, 13, 6, 19, 0.0f},
        {204, 0, 0, 13, 7, 19, 0.0f},
        {204, 2, 0, 13, 8, 19, -1.8f},
        {204, 6, 0, 13, 7, 19, 0.0f},
        {222, 1, 0, 15, 7, 21, 0.0f},
        {141, 0, 0, 11, 5, 17, 0.0f},
        {141, 3, 0, 13, 5, 17, 0.0f},
        {172, 0, 0, 17, 9, 17, -1.6f},
        {228, 1, 0, 15, 7, 19, 0.0f},
        // A reaper curio with its upgrade.
        {157, 0, 2, 13, 7, 17, 0.0f},
        {154, 11, 2, 15, 8, 20, -1.6f},
    };
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = c.hero;
        if (c.hero == 2) g_saveSlot.rSubWeaponUpgradeLevel[SubWeaponUtil::GetSubWeaponIndex(c.item)] = 1;
        tbPlatform::GetInstance().SetLanguage(c.language);
        ItemInfoPrompt prompt(tbVector3(0.0f, 0.0f, 0.0f), c.item, 0, 1.0f / 60.0f, false, -1);
        Frames(m_scope, prompt, 2);
        ASSERT_NE(prompt.GetFrame(), nullptr) << c.item;
        EXPECT_EQ(prompt.GetFrameWidth(), c.w) << c.item << " language " << c.language;
        EXPECT_EQ(prompt.GetFrameHeight(), c.h) << c.item << " language " << c.language;
        EXPECT_EQ(prompt.GetTextWidth(), c.textWidth) << c.item << " language " << c.language;
        EXPECT_FLOAT_EQ(prompt.GetAdjustY(), c.adjust) << c.item << " language " << c.language;
        EXPECT_FLOAT_EQ(prompt.GetFrame()->GetPosition().x, -f32(c.w / 2) * 1.6f - 0.8f) << c.item;
    }
}

TEST_F(ItemInfoPromptTest, TextsOfRelicsDecreesAndCurios) {
    // A relic: name, the use hint and its prompt text.
    {
        ItemInfoPrompt prompt(tbVector3(0.0f, 0.0f, 0.0f), 35, 0, 1.0f / 60.0f, false, -1);
        Show(prompt);
        ASSERT_NE(prompt.GetTitle(), nullptr);
        EXPECT_EQ(prompt.GetTitle()->GetText(), Text(ItemDefines::Get(35).nameKey));
        ASSERT_NE(prompt.GetHint(), nullptr);
        const char* promptKey = ItemDefines::Get(35).promptKey;
        const bool hasPrompt = promptKey && promptKey[0];
        EXPECT_EQ(prompt.GetDescription()->GetText(),
                  Text(hasPrompt ? promptKey : ItemDefines::Get(35).descriptionKey));
        ASSERT_NE(prompt.GetIcon(), nullptr);
        EXPECT_EQ(prompt.GetIcon()->GetItemType(), 35);
    }
    // The alchemist's view of the first hero's relics: no hint and the useless-relic text; the
    // chalices keep theirs.
    g_saveSlot.uPlayerType = kPlayerType_Devove;
    {
        ItemInfoPrompt wand(tbVector3(0.0f, 0.0f, 0.0f), 35, 0, 1.0f / 60.0f, false, -1);
        Show(wand);
        EXPECT_EQ(wand.GetHint(), nullptr);
        EXPECT_EQ(wand.GetDescription()->GetText(), Text("relic_dvk_trash_desc"));
        ItemInfoPrompt chalice(tbVector3(0.0f, 0.0f, 0.0f), 45, 0, 1.0f / 60.0f, false, -1);
        Show(chalice);
        EXPECT_NE(chalice.GetDescription()->GetText(), Text("relic_dvk_trash_desc"));
    }
    // A decree that did not fit says so under its text, 2.3 higher in English.
    g_saveSlot = SaveData();
    {
        ItemInfoPrompt fitting(tbVector3(0.0f, 0.0f, 0.0f), 203, 0, 1.0f / 60.0f, false, -1);
        ItemInfoPrompt full(tbVector3(0.0f, 0.0f, 0.0f), 203, 0, 1.0f / 60.0f, true, -1);
        Show(fitting);
        Show(full);
        const std::string text = full.GetDescription()->GetText();
        EXPECT_NE(text.find("\n\n" + Text("decree_out_of_room")), std::string::npos) << text;
        EXPECT_NEAR(full.GetDescription()->GetPosition().y - fitting.GetDescription()->GetPosition().y, 2.3f, 1e-4f);
    }
    // A reaper's upgraded curio shows both levels and its upgraded picture.
    g_saveSlot.uPlayerType = kPlayerType_Devedid;
    g_saveSlot.rSubWeaponUpgradeLevel[13] = 1;
    {
        ItemInfoPrompt curio(tbVector3(0.0f, 0.0f, 0.0f), 149, 0, 1.0f / 60.0f, false, -1);
        Show(curio);
        const std::string text = curio.GetDescription()->GetText();
        EXPECT_NE(text.find(" <f cn=en>" + Text("relic_ddvk_sickle_desc_lvl2") + "</f>"), std::string::npos) << text;
        EXPECT_EQ(curio.GetIcon()->GetPicture()->GetLookFrame(), 1);
    }
}

TEST_F(ItemInfoPromptTest, DelayOpensAndAButtonCloses) {
    // A prompt without a delay opens on its first update instead of never.
    ItemInfoPrompt now(tbVector3(0.0f, 0.0f, 0.0f), 36, 0, 0.0f, false, -1);
    Frames(m_scope, now, 1);
    EXPECT_NE(now.GetFrame(), nullptr);

    ItemInfoPrompt later(tbVector3(0.0f, 0.0f, 0.0f), 36, 0, 0.5f, false, -1);
    Frames(m_scope, later, 20);
    EXPECT_EQ(later.GetFrame(), nullptr) << "nothing shows before the delay";
    Show(later);
    ASSERT_EQ(later.GetState(), ItemInfoPrompt::kState_Shown);
    EXPECT_FALSE(later.IsFinished());
    m_scope.TakeSounds();
    Tap(m_scope, later, SDL_SCANCODE_K);
    EXPECT_EQ(later.GetState() >= ItemInfoPrompt::kState_Closing, true);
    const auto sounds = m_scope.TakeSounds();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front().event, 385);
    Frames(m_scope, later, 30);
    EXPECT_TRUE(later.IsFinished());
    EXPECT_EQ(later.GetWorld(), nullptr) << "no world here: nothing was paused";

    // The library-complete prompt marks itself seen when dismissed.
    ItemInfoPrompt library(tbVector3(0.0f, 0.0f, 0.0f), 189, 0, 1.0f / 60.0f, false, -1);
    Show(library);
    Tap(m_scope, library, SDL_SCANCODE_K);
    EXPECT_NE(g_saveSlot.uDialogueFlags & 0x20000000u, 0u);
}

TEST_F(ItemInfoPromptTest, CardPromptsRevealWithoutACard) {
    const struct {
        int32 item;
        bool reveal, ribbon;
    } cards[] = {{170, true, false}, {171, true, true}, {178, true, true}, {181, false, false}, {183, false, false}};
    for (const auto& c : cards) {
        ItemInfoPrompt prompt(tbVector3(0.0f, 0.0f, 0.0f), c.item, 0, 1.0f / 60.0f, false, 3);
        for (int32 i = 0; i < 240 && prompt.GetState() != ItemInfoPrompt::kState_Shown; ++i) Frames(m_scope, prompt, 1);
        EXPECT_EQ(prompt.GetState(), ItemInfoPrompt::kState_Shown) << c.item;
        EXPECT_EQ(prompt.HasReveal(), c.reveal) << c.item;
        EXPECT_EQ(prompt.GetRibbon() != nullptr, c.ribbon) << c.item;
        EXPECT_EQ(prompt.GetCardBack() != nullptr, c.reveal) << c.item;
        if (prompt.GetCardBack()) {
            EXPECT_FALSE(prompt.GetCardBack()->IsVisible()) << "the back goes at the reveal";
        }
        ASSERT_NE(prompt.GetTitle(), nullptr);
        EXPECT_TRUE(prompt.GetTitle()->IsVisible()) << c.item;
        // "select" opens no deck editor without a card.
        Tap(m_scope, prompt, SDL_SCANCODE_M);
        EXPECT_EQ(prompt.GetState(), ItemInfoPrompt::kState_Shown) << c.item;
    }
    // Start during a mystery card's turn skips to the fast reveal.
    ItemInfoPrompt mystery(tbVector3(0.0f, 0.0f, 0.0f), 172, 0, 1.0f / 60.0f, false, 3);
    Frames(m_scope, mystery, 6);
    m_scope.Key(SDL_SCANCODE_RETURN, true);
    Frames(m_scope, mystery, 1);
    m_scope.Key(SDL_SCANCODE_RETURN, false);
    EXPECT_TRUE(mystery.IsSkipping());
    int32 frames = 0;
    for (; frames < 240 && mystery.GetState() != ItemInfoPrompt::kState_Shown; ++frames) Frames(m_scope, mystery, 1);
    EXPECT_EQ(mystery.GetState(), ItemInfoPrompt::kState_Shown);
    EXPECT_LT(frames, 60) << "the skipped reveal is quick";
}

TEST_F(ItemInfoPromptTest, ACardPromptShowsItsCardAndOpensTheDeckEditorOnIt) {
    CardDataScope data;
    CardMenuHooks& hooks = CardMenuHooks::Get();
    const CardMenuHooks saved = hooks;
    hooks.createCard = [](int32 id, tbRenderPass* pass, const tbVector3& at, bool visible) -> tbComponent* {
        CardGameCard* card = CardGameCard::Create(id, true);
        card->SetRenderPass(pass);
        card->SetPosition(at.x, at.y, at.z);
        card->SetVisible(visible, false);
        return card;
    };
    hooks.showCard = [](tbComponent* card, bool visible) {
        static_cast<CardGameCard*>(card)->SetVisible(visible, false);
    };
    hooks.createDeckEditor = [](int32 focus) -> tbComponent* {
        return new CardDeckManager(true, nullptr, focus, false, false);
    };
    hooks.isDeckEditorDone = [](const tbComponent* e) { return static_cast<const CardDeckManager*>(e)->m_done; };
    hooks.setDeckEditorCancel = [](tbComponent* e, bool allow) {
        static_cast<CardDeckManager*>(e)->m_allowCancel = allow;
    };
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    g_saveSlot.rCardsCollected[3] = 2;
    {
        ItemInfoPrompt prompt(tbVector3(0.0f, 0.0f, 0.0f), 170, 0, 1.0f / 60.0f, false, 3);
        for (int32 i = 0; i < 240 && prompt.GetState() != ItemInfoPrompt::kState_Shown; ++i) Frames(m_scope, prompt, 1);
        auto* card = dynamic_cast<CardGameCard*>(prompt.GetCard());
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->GetCardId(), 3);
        Tap(m_scope, prompt, SDL_SCANCODE_M);
        EXPECT_EQ(prompt.GetState(), ItemInfoPrompt::kState_IntoDeck);
        CardDeckManager* editor = nullptr;
        for (int32 i = 0; i < 120 && !(editor && editor->m_allowCancel); ++i) {
            Frames(m_scope, prompt, 1);
            editor = static_cast<CardDeckManager*>(prompt.GetDeckEditor());
        }
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->m_allowCancel) << "in front once the fades are over";
        EXPECT_EQ(editor->GetLibraryId(editor->GetLibrarySelection()), 3) << "opened on the prompt's card";
        editor->m_done = true;
        for (int32 i = 0; i < 120 && prompt.GetState() != ItemInfoPrompt::kState_Shown; ++i) Frames(m_scope, prompt, 1);
        EXPECT_EQ(prompt.GetState(), ItemInfoPrompt::kState_Shown) << "back to the card";
        EXPECT_EQ(prompt.GetDeckEditor(), nullptr);
    }
    hooks = saved;
    tbFont::FreeAll();
}

}  // namespace ItemInfoPromptTests
