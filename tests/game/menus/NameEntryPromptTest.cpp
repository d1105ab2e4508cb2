// The name entry keyboard over the sample layout: typing and deleting (the ninth character,
// kana), loading names, End with and without a default, and the column the cursor returns to
// from the special keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "MenuTestScope.h"
#include "menus/NameEntryPrompt.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace NameEntryPromptTests {

namespace {

class NameEntryPromptTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }
    void TearDown() override { tbPlatform::GetInstance().SetLanguage(0); }
    static void Type(NameEntryPrompt& prompt, int32 column, int32 row) {
        prompt.OnSelectAction(NameEntryPrompt::KeyId(column, row));
    }
    std::vector<int32> Sounds() {
        std::vector<int32> out;
        for (const auto& s : m_scope.TakeSounds()) out.push_back(s.event);
        return out;
    }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(NameEntryPromptTest, TheNinthCharacterIsReplaceableAndDeletedFirst) {
    NameEntryPrompt prompt(0);
    EXPECT_FALSE(prompt.HasKanaKeys());
    for (int32 c = 0; c < 9; ++c) Type(prompt, c, 0);  // A to I
    EXPECT_STREQ(prompt.GetName(), "ABCDEFGHI");
    EXPECT_EQ(prompt.GetCharCount(), 8);
    EXPECT_EQ(prompt.GetByteCount(), 8);
    Type(prompt, 9, 0);
    EXPECT_STREQ(prompt.GetName(), "ABCDEFGHJ");
    prompt.OnSecondaryAction(0);
    EXPECT_STREQ(prompt.GetName(), "ABCDEFGH");
    EXPECT_EQ(prompt.GetCharCount(), 8);
    prompt.OnSecondaryAction(0);
    EXPECT_STREQ(prompt.GetName(), "ABCDEFG");
    EXPECT_EQ(prompt.GetCharCount(), 7);
    // Row 2 types its second full stop too.
    Type(prompt, 10, 2);
    EXPECT_STREQ(prompt.GetName(), "ABCDEFG.");
}

TEST_F(NameEntryPromptTest, DeletingAnEmptyNameIsSilentAndKanaGoWhole) {
    tbPlatform::GetInstance().SetLanguage(6);
    NameEntryPrompt prompt(1);
    EXPECT_TRUE(prompt.HasKanaKeys());
    EXPECT_EQ(prompt.GetKeyboardMode(), NameEntryPrompt::kKeyboardMode_Hiragana);
    Sounds();
    prompt.OnSecondaryAction(0);
    EXPECT_EQ(Sounds(), std::vector<int32>{});
    EXPECT_STREQ(prompt.GetName(), "");
    Type(prompt, 0, 0);   // あ
    Type(prompt, 18, 1);  // a space key
    EXPECT_STREQ(prompt.GetName(), "\xE3\x81\x82 ");
    prompt.OnSecondaryAction(0);
    prompt.OnSecondaryAction(0);
    EXPECT_STREQ(prompt.GetName(), "");
    EXPECT_EQ(prompt.GetByteCount(), 0);
    EXPECT_EQ(Sounds(), (std::vector<int32>{84, 84, 83, 83}));
    // Katakana keeps the name and the cursor on the mode key.
    Type(prompt, 0, 0);
    prompt.GetMenuManager()->SetSelection(NameEntryPrompt::kNameKey_Katakana, true, false);
    prompt.OnSelectAction(NameEntryPrompt::kNameKey_Katakana);
    EXPECT_EQ(prompt.GetKeyboardMode(), NameEntryPrompt::kKeyboardMode_Katakana);
    EXPECT_EQ(prompt.GetMenuManager()->GetSelectedId(), uint32(NameEntryPrompt::kNameKey_Katakana));
    Type(prompt, 0, 0);  // ア
    EXPECT_STREQ(prompt.GetName(), "\xE3\x81\x82\xE3\x82\xA2");
}

TEST_F(NameEntryPromptTest, SetNameReadsAtMostNineCharactersUpToAnInvalidByte) {
    const std::string kana10 =
        "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A"
        "\xE3\x81\x8B\xE3\x81\x8D\xE3\x81\x8F\xE3\x81\x91\xE3\x81\x93";
    const struct {
        std::string in, name;
        int32 chars, bytes;
    } cases[] = {
        {"HERO", "HERO", 4, 4},
        {"ABCDEFGHIJKL", "ABCDEFGHI", 8, 8},
        {"AB\xFF"
         "CD",
         "AB", 2, 2},
        {"AB\xE3\x81", "AB", 2, 2},
        {kana10, kana10.substr(0, 27), 8, 24},
        {"", "", 0, 0},
    };
    NameEntryPrompt prompt(0);
    for (const auto& c : cases) {
        prompt.SetName(c.in.c_str());
        EXPECT_EQ(std::string(prompt.GetName()), c.name) << c.in;
        EXPECT_EQ(prompt.GetCharCount(), c.chars) << c.in;
        EXPECT_EQ(prompt.GetByteCount(), c.bytes) << c.in;
    }
    // A loaded nine-character name comes back with its ninth replaceable.
    prompt.SetName("ABCDEFGHI");
    Type(prompt, 0, 3);
    EXPECT_STREQ(prompt.GetName(), "ABCDEFGH0");
}

TEST_F(NameEntryPromptTest, EndStoresTheDefaultNameOrStaysOpenWithoutOne) {
    {
        NameEntryPrompt prompt(0);
        Sounds();
        prompt.OnSelectAction(NameEntryPrompt::kNameKey_End);
        EXPECT_TRUE(prompt.IsDone());
        EXPECT_STREQ(prompt.GetName(), "GORVIN");
        EXPECT_EQ(Sounds(), std::vector<int32>{85});
    }
    {
        NameEntryPrompt prompt(-1);
        Sounds();
        prompt.OnSelectAction(NameEntryPrompt::kNameKey_End);
        EXPECT_FALSE(prompt.IsDone());
        EXPECT_EQ(Sounds(), std::vector<int32>{NameEntryPrompt::kSound_Refused});
    }
    {
        tbPlatform::GetInstance().SetLanguage(9);
        NameEntryPrompt prompt(0);
        prompt.SetName("GORVIN");
        EXPECT_STREQ(prompt.GetName(), "") << "the default name gives an empty entry";
    }
}

TEST_F(NameEntryPromptTest, ReturnFinishesTheNameAndTheConfirmKeyTypes) {
    // Return held from the screen that opened the prompt finishes nothing.
    m_scope.Key(SDL_SCANCODE_RETURN, true);
    m_scope.Frame();
    NameEntryPrompt prompt(0);
    for (int32 i = 0; i < 3; ++i) {
        m_scope.Frame();
        prompt.Update(MenuTestScope::kStep);
    }
    m_scope.Key(SDL_SCANCODE_RETURN, false);
    m_scope.Frame();
    prompt.Update(MenuTestScope::kStep);
    EXPECT_FALSE(prompt.IsDone());
    const auto tap = [&](int32 key) {
        m_scope.Key(key, true);
        m_scope.Frame();
        prompt.Update(MenuTestScope::kStep);
        m_scope.Key(key, false);
        m_scope.Frame();
        prompt.Update(MenuTestScope::kStep);
    };
    tap(SDL_SCANCODE_K);
    const std::string typed = prompt.GetName();
    EXPECT_EQ(typed.size(), 1u) << "the confirm key types the key under the cursor";
    tap(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(prompt.IsDone());
    EXPECT_EQ(prompt.GetName(), typed) << "Return types nothing";

    // The page says so: its key line shows the typing key (not Return), delete and END's start.
    const tbMenuItem* keys = prompt.GetMenuManager()->FindItemById(71);
    ASSERT_NE(keys, nullptr);
    const tbTextComponent* line = keys->FindComponent<tbTextComponent>();
    ASSERT_NE(line, nullptr);
    for (const char* action : {"selectMenuBPadOnly", "cancelMenu", "start"}) {
        EXPECT_NE(std::strstr(line->GetText(), (std::string("menuaction=") + action + ">").c_str()), nullptr)
            << action << " in " << line->GetText();
    }
}

TEST_F(NameEntryPromptTest, SpecialKeysSendTheCursorBackToTheColumnItCameFrom) {
    {
        // Latin keyboard outside Japanese: End is the only key below, and every column leads
        // to it and back.
        NameEntryPrompt prompt(0);
        tbMenuManager* menu = prompt.GetMenuManager();
        for (const int32 column : {0, 4, 10}) {
            const uint32 bottom = NameEntryPrompt::KeyId(column, 3);
            EXPECT_EQ(menu->FindActionById(bottom)->GetTarget(kMenuInput_Down), uint32(NameEntryPrompt::kNameKey_End))
                << column;
            EXPECT_EQ(menu->FindActionById(NameEntryPrompt::KeyId(column, 0))->GetTarget(kMenuInput_Up),
                      uint32(NameEntryPrompt::kNameKey_End))
                << column;
            menu->SetSelection(bottom, true, false);
            menu->SetSelection(NameEntryPrompt::kNameKey_End, true, false);
            EXPECT_EQ(menu->FindActionById(NameEntryPrompt::kNameKey_End)->GetTarget(kMenuInput_Up), bottom) << column;
        }
        EXPECT_EQ(menu->FindActionById(NameEntryPrompt::kNameKey_End)->GetTarget(kMenuInput_Left), 0u);
    }
    tbPlatform::GetInstance().SetLanguage(5);
    NameEntryPrompt prompt(0);
    tbMenuManager* menu = prompt.GetMenuManager();
    const struct {
        int32 column;
        uint32 special;
    } cases[] = {{15, 70}, {17, 70}, {12, 69}, {2, 67}};
    for (const auto& c : cases) {
        const uint32 from = NameEntryPrompt::KeyId(c.column, 4);
        menu->SetSelection(from, true, false);
        ASSERT_EQ(menu->FindActionById(from)->GetTarget(kMenuInput_Down), c.special) << c.column;
        menu->SetSelection(c.special, true, false);
        tbMenuAction* special = menu->FindActionById(c.special);
        EXPECT_EQ(special->GetTarget(kMenuInput_Up), from) << c.column;
        EXPECT_EQ(special->GetTarget(kMenuInput_Down), NameEntryPrompt::KeyId(c.column, 0)) << c.column;
        // Coming from another special key, the home column is used.
        menu->SetSelection(NameEntryPrompt::kNameKey_Hiragana, true, false);
        menu->SetSelection(c.special, true, false);
    }
    EXPECT_EQ(menu->FindActionById(70)->GetTarget(kMenuInput_Up), NameEntryPrompt::KeyId(15, 4));
}

}  // namespace NameEntryPromptTests
