// The dialogue manager over the sample tables on a real render device: row lookup with the hero
// prefixes, speakers, names and portraits, paging by language, the per-frame update traced frame
// by frame (reveal, fast reveal, wait-for-release, confirm, choices with back, skip, the pop-up
// wait, the card-match hand-over) and the box as it is drawn.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "GlyphActions.h"
#include "anim/tbAnimComponent.h"
#include "core/tbHash.h"
#include "framework/BodySwap.h"
#include "framework/CornerCursor.h"
#include "framework/DialogueCardMatch.h"
#include "framework/DialogueHooks.h"
#include "framework/DialogueManager.h"
#include "framework/DialogueSpeaker.h"
#include "framework/ButtonGlyphTag.h"
#include "framework/InputButtonAnim.h"
#include "framework/NPCEventListener.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnim.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "system/tbAchievements.h"
#include "system/tbPlatform.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleDialogue.h"
#include "tbSampleMenus.h"
#include "tbStringTableWriter.h"
#include "tbToolFiles.h"
#include "text/tbTextComponent.h"
#include "DialogueTestScope.h"
#include "GameTextTagsScope.h"
#include "tbTestFrame.h"

namespace DialogueManagerTests {

namespace {

constexpr int32 kKeyA = SDL_SCANCODE_K;
constexpr int32 kKeyB = SDL_SCANCODE_J;
constexpr int32 kKeyC = SDL_SCANCODE_L;
constexpr int32 kKeyStart = SDL_SCANCODE_RETURN;
constexpr int32 kKeyLeft = SDL_SCANCODE_LEFT;
constexpr int32 kKeyRight = SDL_SCANCODE_RIGHT;

class RecordingListener : public NPCEventListener {
public:
    void OnEvent(int32 event) override {
        events.push_back(event);
        const char* entry = DialogueManager::GetInstance().GetCurrentEntry();
        triggers.push_back(entry ? entry : "");
    }
    std::vector<int32> events;
    std::vector<std::string> triggers;
};

class FakeMatch : public DialogueCardMatch {
public:
    void Start() override { ++starts; }
    void Update(f32) override { ++updates; }
    bool IsDone() const override { return done; }
    const char* GetResultKey() const override { return result; }
    static inline int32 starts = 0;
    static inline int32 updates = 0;
    static inline bool done = false;
    static inline const char* result = "";
};

class StayingPopup : public tbAchievementNotification {
public:
    StayingPopup() { m_remaining = 10.0f; }
    void Update(float, bool) override {}
};

class DialogueManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }

    DialogueManager& Dm() { return DialogueManager::GetInstance(); }
    /// One frame: the input system, then the dialogue.
    void Frame(f32 dt = kFrame) {
        m_scope.Frame();
        Dm().Update(dt);
    }
    /// A frame in which the key was pressed; it is released before the next one.
    void Press(int32 key, f32 dt = kFrame) {
        m_scope.Key(key, true);
        Dm().Update(dt);
        m_scope.Key(key, false);
    }
    /// Frames until the current page is complete (the frame that completes it included).
    void RevealPage() {
        for (int32 i = 0;
             i < 600 && Dm().IsRunning() &&
             (Dm().IsFastRevealing() || Dm().GetRevealCount() < f32(Dm().GetLine(Dm().GetLineIndex())->charCount));
             ++i) {
            Frame();
        }
    }
    std::string PageText(int32 index) { return Dm().GetLine(index)->text->GetText(); }

    DialogueTestScope m_scope;
};

}  // namespace

TEST_F(DialogueManagerTest, RowsAreFoundWithTheHeroPrefix) {
    const struct {
        int32 prefix;
        const char* text;
    } cases[] = {
        {DialogueManager::kPrefix_GKM, "Elder: Good day, sir knight."},
        {DialogueManager::kPrefix_DVK, "Elder: Good day, alchemist."},
        {DialogueManager::kPrefix_GKF, "Elder: Good day, stranger."},  // no GKF_ row: DEF_
    };
    for (const auto& c : cases) {
        Dm().SetSpeakerPrefix(c.prefix);
        EXPECT_TRUE(Dm().ShowDialogue(tbSampleDialogue::kGreetingKey, true, false));
        ASSERT_EQ(Dm().GetLineCount(), 1) << c.prefix;
        EXPECT_EQ(PageText(0), c.text);
    }
    // A key no row has starts nothing and ends nothing.
    tbLogCapture log;
    EXPECT_FALSE(Dm().ShowDialogue("NoSuchRow", true, false));
    EXPECT_EQ(Dm().GetLineCount(), 0);
    EXPECT_TRUE(log.Contains("no row"));
    EXPECT_TRUE(Dm().IsFinished());
}

TEST_F(DialogueManagerTest, TheTownsfolksKeysSpeakWithTheirNamesAndTriggers) {
    // The keys as the townsfolk and the talking chest ask for them: with the hero prefix.
    const struct {
        const char* key;
        int32 lines;
        const char* first;
        const char* trigger;
    } cases[] = {
        {"Village_Talker_01", 3, "Villager: Lovely weather today.", nullptr},
        {"Village_Merchant_01", 2, "Merchant: Tonics! Fresh tonics!", "TriggerShop"},
        {"Village_Tipper_01", 2, "Villager: You chased the crows off my field!", "TriggerHatTip"},
        {"Village_Chest_01", 1, "Chest Merchant: Psst. A fine relic, for a fair price.", nullptr},
        {"NPC_relicChest_03", 1, "Chest Merchant: Still here? Off you go.", nullptr},
        {"NPC_relicChest_noTrade_01", 1, "Chest Merchant: Bring me a relic of your own and we can trade.", nullptr},
        {"NPC_relicChest_noTrade_04", 1, "Chest Merchant: No relic, no trade.", nullptr},
        {"NPC_relicChest_noTrade_05", 1, "Chest Merchant: A pleasure doing business.", nullptr},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Dm().ShowDialogue(c.key, true, false)) << c.key;
        ASSERT_EQ(Dm().GetLineCount(), c.lines) << c.key;
        EXPECT_EQ(PageText(0), c.first) << c.key;
        const char* last = Dm().GetLine(c.lines - 1)->trigger;
        EXPECT_STREQ(last ? last : "", c.trigger ? c.trigger : "") << c.key << ": the last line's trigger";
    }
}

TEST_F(DialogueManagerTest, OneSpeakerOverTwoRowsShowsTheNameOnce) {
    EXPECT_TRUE(Dm().ShowDialogue(tbSampleDialogue::kChainKey, false, false));
    ASSERT_EQ(Dm().GetLineCount(), 3);
    EXPECT_EQ(PageText(0), "Elder: Welcome to the vale, traveller.");
    EXPECT_EQ(PageText(1), "The road east is long, so rest a while.");
    EXPECT_EQ(PageText(2), "Gorvin: Thank you. I will.");
    EXPECT_EQ(Dm().GetLine(0)->prefixChars, 7);
    EXPECT_EQ(Dm().GetLine(1)->prefixChars, 0);
    EXPECT_EQ(Dm().GetLine(2)->prefixChars, 8);
    EXPECT_EQ(Dm().GetLine(0)->voiceEvent, 467);  // "VO_E"
    EXPECT_EQ(Dm().GetLine(2)->voiceEvent, 522);  // "VO_PLAYER"
    EXPECT_STREQ(Dm().GetLine(0)->portrait->GetPath(), tbSampleDialogue::kElderPortrait);
    EXPECT_STREQ(Dm().GetLine(2)->portrait->GetPath(), tbSampleDialogue::kHeroPortrait);
    EXPECT_TRUE(Dm().IsWaitingForRelease());

    // Entered from its predecessor, the second row is a continuation and shows no name.
    EXPECT_TRUE(Dm().ShowDialogue("DEF_ElderWelcome_2", false, true));
    ASSERT_EQ(Dm().GetLineCount(), 2);
    EXPECT_EQ(PageText(0), "The road east is long, so rest a while.");
    EXPECT_EQ(PageText(1), "Gorvin: Thank you. I will.");

    // The alchemist's campaign speaks with the alchemist's row, a swapped body with its portrait.
    Dm().SetSpeakerPrefix(DialogueManager::kPrefix_DVK);
    g_saveSlot.uBodyType = 1ull << 3;
    BodySwap::LoadFromSave();
    Dm().ShowDialogue("DEF_ElderWelcome_3", false, false);
    EXPECT_EQ(PageText(0), "Devove: Thank you. I will.");
    EXPECT_STREQ(Dm().GetLine(0)->portrait->GetPath(), "dialogue/charPortraitsDvKBSwap.anb");
}

TEST_F(DialogueManagerTest, PagesByLanguage) {
    const struct {
        int32 language;
        int32 linesPerPage;
        const char* separator;
    } cases[] = {{0, 3, ": "}, {5, 2, "\xE3\x80\x8C"}, {6, 3, "\xE3\x80\x8C"},
                 {9, 3, ": "}, {10, 2, ": "},          {11, 2, ": "}};
    for (const auto& c : cases) {
        tbPlatform::GetInstance().SetLanguage(c.language);
        Dm().ShowDialogue(tbSampleDialogue::kStoryKey, false, false);
        ASSERT_GT(Dm().GetLineCount(), 0) << c.language;
        const tbTextComponent* text = Dm().GetLine(0)->text;
        const int32 lines = text->GetLineCount();
        EXPECT_EQ(Dm().GetLineCount(), (lines + c.linesPerPage - 1) / c.linesPerPage) << c.language;
        EXPECT_EQ(std::string(text->GetText()).substr(0, 5 + std::strlen(c.separator)),
                  std::string("Elder") + c.separator)
            << c.language;
        for (int32 i = 0; i < Dm().GetLineCount(); ++i) {
            const DialogueLine* page = Dm().GetLine(i);
            EXPECT_EQ(page->text, text);
            EXPECT_EQ(page->ownsText, i == 0);
            EXPECT_EQ(page->firstLine, i * c.linesPerPage);
            EXPECT_EQ(page->prefixChars > 0, i == 0);
        }
        EXPECT_EQ(Dm().IsCjkLayout(), c.language == 5 || c.language >= 9) << c.language;
    }
    // Korean in a box of the caller's own holds two lines a page; the frames move with the box.
    Dm().SetBoxPosition(true, -10.0f, 5.0f, 0.0f);
    tbPlatform::GetInstance().SetLanguage(9);
    Dm().ShowDialogue(tbSampleDialogue::kStoryKey, false, false);
    EXPECT_EQ(Dm().GetLine(0)->linesPerPage, 2);
    EXPECT_FLOAT_EQ(Dm().GetBox(DialogueManager::kBox_C)->GetPosition().x, -10.0f);
    EXPECT_FLOAT_EQ(Dm().GetBox(DialogueManager::kBox_A)->GetPosition().x, -10.0f + 4.8f);
    Dm().ResetBoxValues();
    EXPECT_FLOAT_EQ(Dm().GetBox(DialogueManager::kBox_C)->GetPosition().x, -20.0f);

    tbPlatform::GetInstance().SetLanguage(0);
    Dm().ShowDialogue(tbSampleDialogue::kStoryKey, false, false);
    EXPECT_EQ(Dm().GetLine(0)->text->GetLineCount(), 7);
    EXPECT_EQ(Dm().GetLineCount(), 3);
}

TEST_F(DialogueManagerTest, HeroLinesPortraitsAndRowQueries) {
    EXPECT_STREQ(Dm().GetLineForHero(-1), "Gorvin");
    EXPECT_STREQ(Dm().GetLineForHero(DialogueManager::kPrefix_DVK), "Devove");
    EXPECT_EQ(Dm().GetLineForHero(DialogueManager::kPrefix_GKF), nullptr);
    EXPECT_STREQ(Dm().GetHeroPortrait(false, false, -1), tbSampleDialogue::kHeroPortrait);
    g_saveSlot.uBodyType = 1;
    BodySwap::LoadFromSave();
    EXPECT_STREQ(Dm().GetHeroPortrait(true, false, -1), tbSampleDialogue::kHeroSwapPortrait);
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    g_sessionManager.SetFlag(DialogueManager::kFlag_GiantKing, true);
    EXPECT_STREQ(Dm().GetHeroPortrait(true, false, -1), DialogueManager::kGiantKingPortrait);
    EXPECT_TRUE(Dm().HasBranch(tbSampleDialogue::kQuestionKey));
    EXPECT_FALSE(Dm().HasBranch(tbSampleDialogue::kChainKey));
    EXPECT_FALSE(Dm().HasLineBreak(tbSampleDialogue::kChainKey));
    EXPECT_FALSE(Dm().HasTags(tbSampleDialogue::kChainKey));
}

TEST(DialogueJapanesePortraits, FourBundlesUnlessTheBodyIsSwapped) {
    const struct {
        uint64 swapped;
        const char* path;
        const char* japanese;
    } cases[] = {
        {0, "dialogue/charPortraitRirir.anb", "dialogue/charPortraitRirirJPN.anb"},
        {0, "DIALOGUE/charportraitE.anb", "dialogue/charPortraitEJPN.anb"},
        {0, "dialogue/charPortraitGK.anb", "dialogue/charPortraitGK.anb"},
        {1ull << 11, "dialogue/charPortraitE.anb", "dialogue/charPortraitE.anb"},
        {1ull << 11, "dialogue/charPortraitRadar.anb", "dialogue/charPortraitRadarJPN.anb"},
    };
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        g_saveSlot.uBodyType = c.swapped;
        BodySwap::LoadFromSave();
        EXPECT_STREQ(DialogueManager::GetJapanesePortrait(c.path), c.japanese) << c.path;
    }
    EXPECT_EQ(DialogueManager::GetJapanesePortrait(nullptr), nullptr);
    g_saveSlot = SaveData();
    BodySwap::LoadFromSave();
}

TEST_F(DialogueManagerTest, TextRevealsWithTheVoiceAndTheArrowBlinksOnCompletePages) {
    Dm().ShowDialogue(tbSampleDialogue::kChainKey, false, false);
    const DialogueLine* page = Dm().GetLine(0);
    Frame(0.1f);
    EXPECT_NEAR(Dm().GetRevealCount(), 7.0f + 2.4f, 0.001f);  // the name at once, then 24 a second
    EXPECT_EQ(Dm().GetLastVoiceEvent(), 467);
    EXPECT_EQ(page->text->GetRenderObject().GetVisibleCharLimit(), 9u);
    EXPECT_FALSE(Dm().GetArrow()->IsVisible());
    RevealPage();
    EXPECT_FLOAT_EQ(Dm().GetRevealCount(), f32(page->charCount));
    EXPECT_EQ(Dm().GetLastVoiceEvent(), -1);  // the voice stops with the last character
    // The arrow shows on 39 of every 80 frames of a complete page that is not the last.
    int32 shown = 0;
    for (int32 i = 0; i < 160; ++i) {
        Frame();
        if (Dm().GetArrow()->IsVisible()) ++shown;
    }
    EXPECT_NEAR(shown, 78, 2);
    EXPECT_GT(Dm().GetPageCompleteTime(), 2.0f);
    EXPECT_EQ(Dm().GetLineIndex(), 0);
}

TEST_F(DialogueManagerTest, FastRevealConfirmAndWaitForRelease) {
    Dm().ShowDialogue(tbSampleDialogue::kChainKey, false, false);
    // The start left wait-for-release set: the first press only clears nothing until released.
    Frame();
    EXPECT_FALSE(Dm().IsWaitingForRelease());
    Press(kKeyA);
    EXPECT_TRUE(Dm().IsFastRevealing());
    const f32 before = Dm().GetRevealCount();
    Frame(0.05f);
    EXPECT_GE(Dm().GetRevealCount() - before, 0.05f * (300.0f + 24.0f) - 0.01f);
    RevealPage();
    EXPECT_FALSE(Dm().IsFastRevealing());
    Press(kKeyA);
    EXPECT_EQ(Dm().GetLineIndex(), 1);
    EXPECT_TRUE(Dm().IsWaitingForRelease());
    EXPECT_EQ(Dm().GetLineTime(), 0.0f);
    // A press reported on the next update does not fast-reveal the new page.
    Press(kKeyC);
    EXPECT_FALSE(Dm().IsFastRevealing());
    Frame();
    EXPECT_FALSE(Dm().IsWaitingForRelease());
    Press(kKeyB);
    EXPECT_TRUE(Dm().IsFastRevealing());
    RevealPage();
    Press(kKeyA);
    RevealPage();
    EXPECT_EQ(Dm().GetLineIndex(), 2);
    Press(kKeyA);
    EXPECT_TRUE(Dm().IsAtEnd());
    EXPECT_FALSE(Dm().HasJumped());
    Frame();
    EXPECT_EQ(Dm().GetLineCount(), 0);
    EXPECT_FALSE(Dm().GetBox(DialogueManager::kBox_A)->IsShown());
}

TEST_F(DialogueManagerTest, ChoicesMoveWrapGoBackAndConfirm) {
    RecordingListener listener;
    Dm().ShowDialogue(tbSampleDialogue::kQuestionKey, false, false);
    Dm().SetTriggerListener(&listener);
    RevealPage();
    ASSERT_TRUE(Dm().HasChoicePrompt());
    ASSERT_EQ(Dm().GetChoiceCount(), 3);
    const char* texts[] = {"Help", "Wait", "Leave"};
    const char* targets[] = {"DEF_ElderAnswerHelp", "DEF_ElderAnswerWait", "TriggerElderLeave"};
    for (int32 i = 0; i < 3; ++i) {
        EXPECT_STREQ(Dm().GetChoice(i).text->GetText(), texts[i]);
        EXPECT_STREQ(Dm().GetChoice(i).target, targets[i]);
    }
    EXPECT_LT(Dm().GetChoice(0).text->GetPosition().x, Dm().GetChoice(1).text->GetPosition().x);
    // The question names the key that answers it.
    ASSERT_NE(Dm().GetAnswerKeyText(), nullptr);
    EXPECT_NE(std::strstr(Dm().GetAnswerKeyText()->GetText(), "<b menuaction=start>"), nullptr);
    const int32 moves[][2] = {{kKeyRight, 1}, {kKeyLeft, 0}, {kKeyLeft, 2}, {kKeyRight, 0}, {kKeyRight, 1}};
    for (const auto& move : moves) {
        Press(move[0]);
        EXPECT_EQ(Dm().GetSelection(), move[1]);
        EXPECT_EQ(Dm().GetCursorAnchor().GetPosition().x, Dm().GetChoice(move[1]).text->GetPosition().x);
    }
    // Back jumps to the last answer without confirming.
    Press(kKeyB);
    EXPECT_EQ(Dm().GetSelection(), 2);
    EXPECT_TRUE(Dm().HasChoicePrompt());
    EXPECT_TRUE(Dm().IsRunning());
    Frame();
    // The last answer names a trigger word: it becomes the entry and the dialogue ends with it.
    Press(kKeyA);
    EXPECT_TRUE(Dm().IsAtEnd());
    EXPECT_TRUE(Dm().HasEntry("TriggerElderLeave"));
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0], NPCEventListener::kEvent_EndTrigger);
    EXPECT_EQ(listener.triggers[0], "TriggerElderLeave");

    // An answer naming a row starts it at once, with its own trigger.
    Dm().ShowDialogue(tbSampleDialogue::kQuestionKey, false, false);
    RevealPage();
    Frame();
    Press(kKeyStart);  // start confirms with a prompt and does not skip
    EXPECT_TRUE(Dm().IsRunning());
    EXPECT_FALSE(Dm().HasChoicePrompt());
    EXPECT_EQ(Dm().GetAnswerKeyText(), nullptr) << "the key goes with its question";
    EXPECT_EQ(PageText(0), "Elder: Bless you! The mill is past the bridge.");
    EXPECT_TRUE(Dm().HasEntry("TriggerElderThanks"));
    EXPECT_FALSE(Dm().IsFastRevealing());
}

TEST_F(DialogueManagerTest, TheKeyLineNamesTheBoundKeysOfAPageAndOfAQuestion) {
    GameTextTagsScope gameTags;
    tbController* controller = tbInput::GetControllerForPlayer(0);
    ASSERT_NE(controller, nullptr);
    // Each glyph of the line as "action=code", the code it shows against the one bound.
    auto keys = [&] {
        const tbTextComponent* hint = Dm().GetKeyHint();
        if (!hint || !hint->IsVisible()) return std::string("hidden");
        return GlyphActions(*hint, *controller);
    };
    // The glyphs are drawn apart from the line: a hidden line must take them along.
    auto glyphsShown = [&] {
        int32 shown = 0;
        const tbTextComponent* hint = Dm().GetKeyHint();
        if (tbList* tags = hint ? hint->GetFormatTags() : nullptr) {
            tags->ForEach<tbTextTag>([&](tbTextTag* tag) {
                if (tag->m_type != tbTextTag::kType_Game) return;
                if (static_cast<ButtonGlyphTag*>(tag)->GetGlyph()->GetAnim()->IsVisible()) ++shown;
            });
        }
        return shown;
    };
    Dm().ShowDialogue(tbSampleDialogue::kChainKey, false, false);
    Frame();
    EXPECT_EQ(keys(), "hidden");  // nothing to press for while the page still reveals
    RevealPage();
    Frame();
    EXPECT_EQ(keys(), "buttonA");
    // A new binding shows on the next frame.
    const int32 before = controller->GetBindingCode("buttonA", true, 0);
    controller->SetBinding("buttonA", SDL_SCANCODE_U, true, 0, false);
    ASSERT_NE(controller->GetBindingCode("buttonA", true, 0), before);
    Frame();
    EXPECT_EQ(keys(), "buttonA");
    EXPECT_EQ(glyphsShown(), 1);
    controller->SetBinding("buttonA", before, true, 0, false);
    // The next page hides the line while it reveals, and the end of the talk for good.
    Press(kKeyA);
    Frame();
    EXPECT_EQ(keys(), "hidden");
    EXPECT_EQ(glyphsShown(), 0);
    RevealPage();
    Frame();
    EXPECT_EQ(glyphsShown(), 1);
    Dm().Stop();
    Frame();
    EXPECT_EQ(glyphsShown(), 0);

    Dm().ShowDialogue(tbSampleDialogue::kQuestionKey, false, false);
    RevealPage();
    Frame();
    ASSERT_TRUE(Dm().HasChoicePrompt());
    EXPECT_EQ(keys(), "left right buttonA");
}

TEST_F(DialogueManagerTest, StartSkipsToTheEndOrToTheQuestion) {
    Dm().ShowDialogue(tbSampleDialogue::kChainKey, false, false);
    Frame();
    Press(kKeyStart);
    EXPECT_TRUE(Dm().IsAtEnd());
    EXPECT_TRUE(Dm().HasJumped());
    Frame();
    EXPECT_FALSE(Dm().HasJumped());
    EXPECT_EQ(Dm().GetLineCount(), 0);

    // On the last page start only moves past it.
    Dm().ShowDialogue("DEF_ElderWelcome_3", false, false);
    Frame();
    Press(kKeyStart);
    EXPECT_TRUE(Dm().IsAtEnd());
    EXPECT_FALSE(Dm().HasJumped());

    // A dialogue that ends in a question jumps to it, fully revealed, and waits for the answer.
    Dm().ShowDialogue(tbSampleDialogue::kQuestionKey, false, false);
    Frame();
    Press(kKeyStart);
    EXPECT_TRUE(Dm().IsRunning());
    EXPECT_EQ(Dm().GetRevealCount(), DialogueManager::kMaxRevealed);
    Frame();
    EXPECT_TRUE(Dm().HasChoicePrompt());
    EXPECT_FLOAT_EQ(Dm().GetRevealCount(), f32(Dm().GetLine(0)->charCount));
}

TEST_F(DialogueManagerTest, APopUpHoldsTheDialogueHidden) {
    const bool created = !tbAchievements::Exists();
    if (created) tbAchievements::Create();
    Dm().ShowDialogue(tbSampleDialogue::kChainKey, false, false);
    Frame();
    const f32 revealed = Dm().GetRevealCount();
    tbAchievements::GetInstance()->QueueNotification(new StayingPopup());
    for (int32 i = 0; i < 30; ++i) Press(kKeyA);
    EXPECT_EQ(Dm().GetRevealCount(), revealed);
    EXPECT_EQ(Dm().GetLineIndex(), 0);
    EXPECT_FALSE(Dm().GetLine(0)->text->IsVisible());
    EXPECT_FALSE(Dm().GetBox(DialogueManager::kBox_A)->IsShown());
    tbAchievements::GetInstance()->ClearNotifications();
    Frame();
    EXPECT_GT(Dm().GetRevealCount(), revealed);
    EXPECT_TRUE(Dm().GetLine(0)->text->IsVisible());
    EXPECT_TRUE(Dm().GetBox(DialogueManager::kBox_A)->IsShown());
    if (created) tbAchievements::Destroy();
}

TEST_F(DialogueManagerTest, ACardTriggerHandsOverToItsMatch) {
    DialogueHooks::Get().getCardBattleName = [](int32 index) -> const char* {
        static const char* const names[] = {"practice", "elderDuel"};
        return index < 2 ? names[index] : nullptr;
    };
    DialogueHooks::Get().createCardMatch = [](int32 index, const char*) -> DialogueCardMatch* {
        return index == 1 ? new FakeMatch() : nullptr;
    };
    FakeMatch::starts = FakeMatch::updates = 0;
    FakeMatch::done = false;
    FakeMatch::result = tbSampleDialogue::kGreetingKey;

    Dm().ShowDialogue("DEF_ElderCard", false, false);
    RevealPage();
    Press(kKeyA);
    ASSERT_NE(Dm().GetCardMatch(), nullptr);
    EXPECT_EQ(FakeMatch::starts, 1);
    EXPECT_FALSE(Dm().IsFinished());
    for (int32 i = 0; i < 5; ++i) Frame();
    EXPECT_GE(FakeMatch::updates, 5);
    EXPECT_FALSE(Dm().IsFinished());
    FakeMatch::done = true;
    Frame();
    EXPECT_EQ(Dm().GetCardMatch(), nullptr);
    ASSERT_TRUE(Dm().IsRunning());
    EXPECT_EQ(PageText(0), "Elder: Good day, sir knight.");

    // Without card data the trigger starts nothing.
    DialogueHooks::Get() = DialogueHooks();
    tbLogCapture log;
    Dm().ShowDialogue("DEF_ElderCard", false, false);
    RevealPage();
    Press(kKeyA);
    EXPECT_EQ(Dm().GetCardMatch(), nullptr);
    EXPECT_TRUE(Dm().IsFinished());
    EXPECT_TRUE(log.Contains("no battle \"elderDuel\""));
}

TEST_F(DialogueManagerTest, StopAndTheOverridePalette) {
    Dm().ShowDialogue(tbSampleDialogue::kChainKey, false, false);
    Frame();
    Dm().Stop();
    EXPECT_EQ(Dm().GetLineCount(), 0);
    EXPECT_EQ(Dm().GetCurrentEntry(), nullptr);
    EXPECT_FALSE(Dm().GetBox(DialogueManager::kBox_C)->IsShown());

    ASSERT_TRUE(PaletteManager::Exists());
    PaletteManager* palettes = PaletteManager::GetInstance();
    const tbTexture* own = Dm().GetArrow()->GetOverridePalette();
    palettes->SetOverride(kPalette_GlobalSepia);
    EXPECT_EQ(Dm().GetArrow()->GetOverridePalette(), palettes->GetPalette(kPalette_GlobalSepia, false));
    palettes->ClearOverride();
    EXPECT_EQ(Dm().GetArrow()->GetOverridePalette(), own);
    Dm().ReleaseBoxTiles();
}

TEST_F(DialogueManagerTest, TheBoxAndTheTextAreDrawn) {
    Dm().ShowDialogue(tbSampleDialogue::kChainKey, false, false);
    RevealPage();
    tbRenderTarget::Bind(0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    tbRenderPass::RenderPass(Dm().GetRenderPass());
    uint32 w = 0, h = 0;
    tbRenderTarget::GetTargetSize(0, &w, &h);
    const std::vector<uint32> pixels = tbGLTestContext::ReadPixels(0, 0, int32(w), int32(h));
    // The screen camera shows 40 x 24 units; the box spans its top fifth, right of the portrait.
    auto at = [&](f32 x, f32 y) {
        const int32 px = int32((x + 20.0f) / 40.0f * f32(w));
        const int32 py = int32((y + 12.0f) / 24.0f * f32(h));
        return pixels[size_t(py) * w + size_t(px)] & 0xFFFFFFu;
    };
    // The frames' tiles are their pieces' colours; the text is anything else.
    auto isFrame = [](uint32 c) {
        for (const char* piece : {"black", "cornerOut", "cornerThinRounded", "barThin"}) {
            if (c == (tbSampleMenus::PieceColour(piece) & 0xFFFFFFu) ||
                c == (tbSampleMenus::PieceInnerColour(piece) & 0xFFFFFFu)) {
                return true;
            }
        }
        return false;
    };
    int32 text = 0, frame = 0;
    for (f32 y = 7.4f; y < 11.9f; y += 0.1f) {
        for (f32 x = -15.0f; x < 19.9f; x += 0.1f) {
            const uint32 c = at(x, y);
            if (isFrame(c))
                ++frame;
            else if (c != 0)
                ++text;
        }
    }
    EXPECT_GT(text, 150) << "no text in the box";
    EXPECT_GT(frame, 5000) << "no frame";
    EXPECT_EQ(at(0.0f, 0.0f), 0u) << "the box covers the middle of the screen";
    // Box C's left edge is the bar piece turned, its stripe outward; the portrait covers its middle.
    EXPECT_EQ(at(-19.5f, 9.6f), tbSampleMenus::PieceInnerColour("barThin") & 0xFFFFFFu);
    EXPECT_EQ(at(-19.95f, 9.6f), tbSampleMenus::PieceColour("barThin") & 0xFFFFFFu);
    const uint32 portrait = at(-17.6f, 9.6f);
    EXPECT_NE(portrait, 0x7A7A7Au) << "no portrait";
    EXPECT_NE(portrait, 0u) << "no portrait";
}

namespace {

/// One row of a fixture table: key, speaker, branch, next, next2, next3, trigger, text.
struct Row {
    std::string key, speaker, branch, next, next2, next3, trigger, text;
};
/// One speaker: key, portrait, voice, name.
struct Speaker {
    std::string key, portrait, voice, name;
};

/// Tables of the test's own next to the sample data, loaded in place of the sample's.
class DialogueFixtureTest : public DialogueManagerTest {
protected:
    void Load(const std::vector<Row>& rows, const std::vector<Speaker>& speakers) {
        tbStringTableWriter dialogue(tbSampleDialogue::DialogueColumns());
        std::string error;
        for (const Row& r : rows) {
            std::vector<std::string> cells = {r.speaker, r.branch, r.next, r.next2, r.next3, r.trigger};
            for (int32 language = 0; language < 12; ++language) cells.push_back(r.text);
            ASSERT_TRUE(dialogue.AddRow(r.key, cells, &error)) << error;
        }
        const std::vector<std::string> columns = tbSampleDialogue::SpeakerColumns();
        tbStringTableWriter table(columns);
        ASSERT_TRUE(table.AddRow("Speaker", columns, &error));
        for (const Speaker& s : speakers) {
            std::vector<std::string> cells = {s.key, "", s.portrait, "", "", s.voice, ""};
            for (int32 language = 0; language < 12; ++language) {
                cells.insert(cells.end(), {s.name, "", ""});
            }
            ASSERT_TRUE(table.AddRow(s.key, cells, &error)) << error;
        }
        const std::string folder = m_scope.Folder() + "/dialogue/";
        ASSERT_TRUE(tbToolFiles::Write(folder + "fixtureDialogue.stb", dialogue.BuildTable(), &error));
        ASSERT_TRUE(tbToolFiles::Write(folder + "fixtureSpeakers.stb", table.BuildTable(), &error));
        Dm().Unload();
        Dm().LoadTables("dialogue/fixtureDialogue.stb", "dialogue/fixtureSpeakers.stb");
        ASSERT_TRUE(Dm().IsLoaded());
    }
    const std::vector<Speaker> m_speakers = {
        {"Elder", tbSampleDialogue::kElderPortrait, "VO_E", "Elder"},
        {"Ghost", "dialogue/missingPortrait.anb", "VO_E", "Ghost"},
        {"Mute", "", "VO_E", "Mute"},
        {"Nameless", tbSampleDialogue::kElderPortrait, "VARKON_SFX_VO", ""},
    };
};

}  // namespace

TEST_F(DialogueFixtureTest, BrokenChainsStopWithALogLine) {
    Load({{"Loop", "Elder", "", "Loop", "", "", "", "Again."},
          {"Lead", "Elder", "", "Cut", "", "", "", "Before."},
          {"Cut", "", "", "", "", "", "", "Nobody speaks."},
          {"Haunt", "Elder", "", "Ghostly", "", "", "", "Listen."},
          {"Ghostly", "Ghost", "", "", "", "", "", "Boo."},
          {"Silent", "Mute", "", "", "", "", "", "..."},
          {"Stranger", "Nobody", "", "", "", "", "", "Who?"}},
         m_speakers);
    tbLogCapture log;
    EXPECT_FALSE(Dm().ShowDialogue("Loop", false, false));
    EXPECT_EQ(Dm().GetLineCount(), DialogueManager::kMaxLines);
    EXPECT_TRUE(log.Contains("stops there"));

    // A row without a speaker ends the chain quietly; the pages before it stay.
    EXPECT_FALSE(Dm().ShowDialogue("Lead", false, false));
    EXPECT_EQ(Dm().GetLineCount(), 1);

    // A portrait that is not in the data, or none at all, and an unknown speaker start nothing.
    for (const char* key : {"Haunt", "Silent", "Stranger"}) {
        log.Clear();
        EXPECT_FALSE(Dm().ShowDialogue(key, false, false)) << key;
        EXPECT_EQ(Dm().GetLineCount(), 0) << key;
        EXPECT_TRUE(log.Contains("is not shown")) << key;
    }
    EXPECT_TRUE(Dm().IsFinished());
}

TEST_F(DialogueFixtureTest, NamesFormattingAndVoices) {
    Load({{"Coins", "Elder", "", "", "", "", "", "You have %d coins."},
          {"Store", "Elder", "", "", "", "", "", "Stored %n here."},
          {"Quiet", "Blank", "", "", "", "", "", "Wind."},
          {"Who", "Nameless", "", "", "", "", "", "Hello."}},
         m_speakers);
    Dm().StartDialogue("Coins", false, false, 42);
    EXPECT_EQ(PageText(0), "Elder: You have 42 coins.");
    Dm().ShowDialogue("Coins", false, false);
    EXPECT_EQ(PageText(0), "Elder: You have %d coins.");
    tbLogCapture log;
    Dm().StartDialogue("Store", false, false, 1);
    EXPECT_EQ(PageText(0), "Elder: Stored %n here.");
    EXPECT_TRUE(log.Contains("storing conversion"));

    Dm().ShowDialogue("Quiet", false, false);
    EXPECT_EQ(PageText(0), "Wind.");
    EXPECT_EQ(Dm().GetLine(0)->portrait, nullptr);
    EXPECT_EQ(Dm().GetLine(0)->prefixChars, 0);

    // An empty name shows as such; the voice event 628 plays as 522.
    Dm().ShowDialogue("Who", false, false);
    EXPECT_EQ(PageText(0), "NEEDS NAME!: Hello.");
    EXPECT_EQ(Dm().GetLine(0)->voiceEvent, 628);
    Frame();
    EXPECT_EQ(Dm().GetLine(0)->voiceEvent, 522);
    EXPECT_EQ(Dm().GetLastVoiceEvent(), 522);
}

TEST_F(DialogueFixtureTest, QuestionsOfUpToThreeAnswers) {
    Load({{"Ask", "Elder", "A1", "T1", "T2", "T3", "", "Choose."},
          {"A1", "Blank", "", "A2", "", "", "", "One"},
          {"A2", "Blank", "", "A3", "", "", "", "Two"},
          {"A3", "Blank", "", "A4", "", "", "", "Three"},
          {"A4", "Blank", "", "", "", "", "", "Four"},
          {"Costume", "Elder", "B1", "DEF_FairyGodmotherIntro_Costume_Remove_Yes", "No", "", "", "Remove it?"},
          {"B1", "Blank", "", "B2", "", "", "", "Yes"},
          {"B2", "Blank", "", "", "", "", "", "No"},
          {"Dangling", "Elder", "C1", "", "", "", "", "Hm?"},
          {"C1", "Blank", "", "Gone", "", "", "", "Only"}},
         m_speakers);
    tbLogCapture log;
    Dm().ShowDialogue("Ask", false, false);
    RevealPage();
    EXPECT_EQ(Dm().GetChoiceCount(), 3);
    EXPECT_TRUE(log.Contains("run on past 3"));
    EXPECT_STREQ(Dm().GetChoice(2).target, "T3");

    Dm().ShowDialogue("Costume", false, false);
    RevealPage();
    ASSERT_EQ(Dm().GetChoiceCount(), 2);
    EXPECT_EQ(Dm().GetSelection(), 1);

    log.Clear();
    Dm().ShowDialogue("Dangling", false, false);
    RevealPage();
    EXPECT_EQ(Dm().GetChoiceCount(), 1);
    EXPECT_TRUE(log.Contains("\"Gone\" is not in the dialogue table"));
}

}  // namespace DialogueManagerTests
