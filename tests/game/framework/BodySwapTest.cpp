// The body swap: the variant table built by its suffix rule, the saved and working settings,
// the path lookups with their overrides, and the pronoun rewrite of texts.
#include <gtest/gtest.h>

#include <string>

#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/BodySwap.h"
#include "framework/BodySwapVariantTable.h"
#include "framework/DialogueManager.h"
#include "framework/DialogueSpeaker.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "system/tbPlatform.h"
#include "DialogueTestScope.h"

namespace BodySwapTests {

namespace {

constexpr int32 kGorvin = 0;
constexpr int32 kDizadi = 1;  // default form 0
constexpr int32 kDevove = 3;
constexpr int32 kZova = 5;
constexpr int32 kRirir = 12;  // no pronoun forms

uint64 Bit(int32 character) { return 1ull << character; }

/// Fresh settings in the slot and the working masks.
void UseSettings(uint64 body, uint64 text, uint64 neutral) {
    g_saveSlot = SaveData();
    g_saveSlot.uBodyType = body;
    g_saveSlot.uBodyTextType = text;
    g_saveSlot.uBodyTextTypeNeutral = neutral;
    BodySwap::ResetVariants();
    BodySwap::LoadFromSave();
}

class BodySwapTest : public ::testing::Test {
protected:
    void SetUp() override {
        tbPlatform::GetInstance().SetLanguage(0);
        tbGameFlow::Reset();
        UseSettings(0, 0, 0);
    }
    void TearDown() override { UseSettings(0, 0, 0); }
};

std::string Path(const char* path) { return path ? path : "(none)"; }

}  // namespace

TEST(BodySwapVariantTable, EveryRecordFollowsTheSuffixRule) {
    for (int32 i = 0; i < BodySwapVariantTable::kRecordCount; ++i) {
        const BodySwapVariantRecord* record = BodySwapVariantTable::GetRecord(i);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->index, i);
        bool any = false;
        const std::string base = record->paths[0];
        for (int32 column = 0; column < BodySwapVariantRecord::kColumnCount; ++column) {
            const char* path = record->paths[column];
            EXPECT_EQ(record->hashes[column], path ? tbHash::HashString(path) : 0u) << i << " " << column;
            if (column == 0 || !path) continue;
            any = true;
            const std::string expected =
                base.substr(0, base.size() - 4) + BodySwapVariantTable::GetSuffix(column, record->character) + ".anb";
            EXPECT_EQ(path, expected) << i;
        }
        EXPECT_EQ(record->hasVariants != 0, any) << i;
        EXPECT_EQ(record->paths[4], nullptr) << i;
    }
    EXPECT_EQ(BodySwapVariantTable::GetRecord(122), nullptr);
    EXPECT_EQ(BodySwapVariantTable::GetRecord(-1), nullptr);

    const struct {
        int32 record, column;
        const char* path;
    } cases[] = {
        {0, 1, "player/GorvinRuzezeBSwap.anb"},
        {0, 2, "player/GorvinRuzezeFArm.anb"},
        {0, 3, "player/GorvinRuzezeFish.anb"},
        {114, 1, "battle/btZeroDivozDrg.anb"},
        {51, 2, "enemies/daveravEruzarJS.anb"},
        {51, 3, "enemies/daveravEruzarFArm.anb"},
        {7, 1, nullptr},
        {7, 2, "battle/gorvinFairyFArm.anb"},
        {121, 1, nullptr},
        {121, 0, "enemies/radarCards.anb"},
    };
    for (const auto& c : cases) EXPECT_EQ(Path(BodySwap::GetPath(c.record, c.column)), Path(c.path)) << c.record;
}

TEST(BodySwapVariantTable, LookupsByBasePathAndByAnyForm) {
    EXPECT_EQ(BodySwap::FindRecord("player/GorvinRuzeze.anb"), 0);
    EXPECT_EQ(BodySwap::FindRecord("player/GorvinRuzezeBSwap.anb"), -1);
    EXPECT_EQ(BodySwapVariantTable::FindByHash(tbHash::HashString("player/GorvinRuzezeBSwap.anb"), true), 0);
    EXPECT_EQ(BodySwap::FindRecord(nullptr), -1);
    EXPECT_EQ(BodySwap::FindRecord(""), -1);
    EXPECT_TRUE(BodySwap::HasVariant("battle/gorvinFairy.anb", 3));
    EXPECT_FALSE(BodySwap::HasVariant("battle/gorvinFairy.anb", 1));
    EXPECT_FALSE(BodySwap::HasVariant("battle/btRirir.anb", 0));  // a record without variants
    EXPECT_FALSE(BodySwap::HasVariant("player/GorvinRuzeze.anb", 7));
    // Columns outside 0-4 read column 0; unknown paths come back unchanged.
    EXPECT_STREQ(BodySwap::GetPath(0, 9), "player/GorvinRuzeze.anb");
    EXPECT_EQ(BodySwap::GetPath(500, 0), nullptr);
    const char* unknown = "objects/crate.anb";
    EXPECT_EQ(BodySwap::GetVariantPathByName(unknown, 0), unknown);
    EXPECT_EQ(BodySwap::GetPathByName(unknown, 2), unknown);
    EXPECT_EQ(BodySwap::GetVariantPathAnyForm(unknown, 0), unknown);
    EXPECT_STREQ(BodySwap::GetPathByName("battle/btZeroDivoz.anb", 1), "battle/btZeroDivozDrg.anb");
    EXPECT_STREQ(BodySwap::GetPathByName("battle/btZeroDivoz.anb", 3), "battle/btZeroDivoz.anb");
    EXPECT_STREQ(BodySwap::GetPathOrSwapped(7, true), "battle/gorvinFairy.anb");
    EXPECT_STREQ(BodySwap::GetPathOrSwapped(0, true), "player/GorvinRuzezeBSwap.anb");
}

TEST_F(BodySwapTest, SavedFormsAndBodies) {
    // Default form 1 for the alchemist: 2 sets the neutral bit, the other form the text bit,
    // the default clears both.
    const struct {
        int32 character, value;
        uint64 text, neutral;
        int32 form, bits;
    } steps[] = {
        {kDevove, 2, 0, Bit(kDevove), 2, 2},
        {kDevove, 0, Bit(kDevove), 0, 0, 1},
        {kDevove, 1, 0, 0, 1, 0},
        {kDizadi, 1, Bit(kDizadi), 0, 1, 1},
        {kDizadi, 0, 0, 0, 0, 0},
    };
    for (const auto& s : steps) {
        BodySwap::SetTextForm(s.character, s.value);
        EXPECT_EQ(g_saveSlot.uBodyTextType, s.text) << s.character << " " << s.value;
        EXPECT_EQ(g_saveSlot.uBodyTextTypeNeutral, s.neutral) << s.character << " " << s.value;
        EXPECT_EQ(BodySwap::GetTextForm(s.character), s.form);
        EXPECT_EQ(BodySwap::GetTextFormBits(s.character), s.bits);
    }

    BodySwap::SetBodyType(kDizadi, 1, 1);
    EXPECT_EQ(g_saveSlot.uBodyTypeP2, Bit(kDizadi));
    EXPECT_EQ(BodySwap::GetBodyType(kDizadi, 1), 1);
    EXPECT_EQ(BodySwap::GetBodyType(kDizadi, 0), 0);
    // The lookups read the working masks, which change only when the slot is loaded.
    EXPECT_FALSE(BodySwap::IsBodySwapped(kDizadi, 1));
    BodySwap::LoadFromSave();
    EXPECT_TRUE(BodySwap::IsBodySwapped(kDizadi, 1));
    EXPECT_FALSE(BodySwap::IsBodySwapped(kDizadi, 0));
    BodySwap::SetBodyType(kDizadi, 0, 1);
    EXPECT_EQ(g_saveSlot.uBodyTypeP2, 0u);
}

TEST_F(BodySwapTest, VariantPathsWithSwapsAndOverrides) {
    // Swapped: column 1 where the record has one, the base path otherwise.
    UseSettings(Bit(kGorvin), 0, 0);
    EXPECT_STREQ(BodySwap::GetVariantPath(0, 0), "player/GorvinRuzezeBSwap.anb");
    EXPECT_STREQ(BodySwap::GetVariantPath(7, 0), "battle/gorvinFairy.anb");
    EXPECT_STREQ(BodySwap::GetVariantPath(0, 1), "player/GorvinRuzeze.anb");
    EXPECT_EQ(BodySwap::GetVariantSetting(kGorvin, 0), 1);
    // A variant path asked for in place of its base resolves through the record.
    EXPECT_STREQ(BodySwap::GetVariantPathAnyForm("player/GorvinRuzezeFish.anb", 0), "player/GorvinRuzezeBSwap.anb");
    EXPECT_STREQ(BodySwap::GetVariantPathByName("player/GorvinRuzezeFish.anb", 0), "player/GorvinRuzezeFish.anb");

    // Overrides take effect at the next load and win over the swap.
    BodySwap::SetPendingVariant(kGorvin, 3, 0);
    EXPECT_STREQ(BodySwap::GetVariantPath(0, 0), "player/GorvinRuzezeBSwap.anb");
    BodySwap::LoadFromSave();
    EXPECT_EQ(BodySwap::GetVariantSetting(kGorvin, 0), 3);
    EXPECT_STREQ(BodySwap::GetVariantPath(0, 0), "player/GorvinRuzezeFish.anb");
    EXPECT_STREQ(BodySwap::GetVariantPath(1, 0), "player/brakkleCombat.anb");  // no column 3
    BodySwap::SetPendingVariant(kGorvin, 0, 0);
    BodySwap::LoadFromSave();
    EXPECT_STREQ(BodySwap::GetVariantPath(0, 0), "player/GorvinRuzeze.anb");
    EXPECT_EQ(BodySwap::GetPendingVariant(kGorvin, 0), 0);
    BodySwap::ResetVariants();
    EXPECT_EQ(BodySwap::GetPendingVariant(kGorvin, 0), -1);
    BodySwap::LoadFromSave();
    EXPECT_EQ(BodySwap::GetVariantSetting(kGorvin, 0), 1);
}

TEST_F(BodySwapTest, PlayerIndexOfTwoOrMoreDeathTest) {
    EXPECT_EXIT(BodySwap::IsBodySwapped(kGorvin, 2), ::testing::ExitedWithCode(255), "playerIndex < 2");
    EXPECT_EXIT(BodySwap::GetVariantSetting(kGorvin, 3), ::testing::ExitedWithCode(255), "playerIndex < 2");
}

TEST_F(BodySwapTest, PronounModes) {
    UseSettings(0, Bit(kDevove) | Bit(kZova), Bit(kZova) | Bit(kRirir));
    EXPECT_EQ(BodySwap::GetPronounMode(kDevove), 1);
    EXPECT_EQ(BodySwap::GetPronounMode(kZova), 2);  // neutral first
    EXPECT_EQ(BodySwap::GetPronounMode(kGorvin), 0);
    EXPECT_EQ(BodySwap::GetPronounModeForTag("DvK"), 1);
    EXPECT_EQ(BodySwap::GetPronounModeForTag("dvk"), 0);    // tags match exactly
    EXPECT_EQ(BodySwap::GetPronounModeForTag("Ririr"), 0);  // no pronoun forms
    tbPlatform::GetInstance().SetLanguage(1);
    EXPECT_FALSE(BodySwap::IsPronounLanguage());
    EXPECT_EQ(BodySwap::GetPronounModeForTag("DvK"), 0);
    tbPlatform::GetInstance().SetLanguage(0);

    // In a versus scene the versus story decides, not the masks.
    tbGameFlow::ChangeState(GAMESTATE_BATTLE_GYM, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && tbGameFlow::GetState() != GAMESTATE_BATTLE_GYM; ++i) tbGameFlow::Update(0.05f);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_GYM);
    EXPECT_EQ(BodySwap::GetPronounMode(kDevove), 0);
    BodySwap::SetVersusStoryHook([] { return true; });
    EXPECT_EQ(BodySwap::GetPronounMode(kGorvin), 1);
    BodySwap::SetVersusStoryHook(nullptr);
    tbGameFlow::Reset();
}

TEST_F(BodySwapTest, PronounTokens) {
    const struct {
        uint64 text, neutral;
        const char* in;
        const char* out;
    } cases[] = {
        {0, 0, "[DvK]he runs.", "he runs."},
        {Bit(kDevove), 0, "[DvK]he runs.", "she runs."},
        {0, Bit(kDevove), "[DvK]he runs.", "they runs."},
        {Bit(kDevove), 0, "Ask [DvK|gal]fellow now", "Ask gal now"},
        {0, Bit(kDevove), "Ask [DvK|gal]fellow now", "Ask can now"},
        {0, Bit(kDevove), "[DvK]thinks, so", "think, so"},
        {0, Bit(kZova), "[ZVK]His crown", "their crown"},
        {Bit(kDizadi), 0, "[DzK]she left.", "he left."},
        {Bit(kDizadi), 0, "I saw [DzK]her hat", "I saw him hat"},
        {Bit(kDevove), 0, "[DvK]He and [DvK]his pot", "she and her pot"},
        {Bit(kDevove), 0, "[DvK][DvK]he", "she"},
        {Bit(kDevove), 0, "end [DvK]", "end "},
        {Bit(kDevove), 0, "[DvK]nobody", "nobody"},
        {0, Bit(kRirir), "[Ririr]he", "he"},
        {Bit(kDevove), 0, "[Nobody]he", "[Nobody]he"},
        {Bit(kDevove), 0, "[Nobody|x]he and [DvK]he", "[Nobody|x]he and she"},
        {0, 0, "a]b[c", "a]b[c"},
        {0, 0, "", ""},
    };
    for (const auto& c : cases) {
        UseSettings(0, c.text, c.neutral);
        EXPECT_STREQ(BodySwap::ApplyPronouns(c.in), c.out) << c.in;
    }
    EXPECT_STREQ(BodySwap::ApplyPronouns(nullptr), "");
}

TEST_F(BodySwapTest, LongTextsAndAlternativesAreCutToTheirBuffers) {
    UseSettings(0, Bit(kDevove), 0);
    const std::string longText(3000, 'a');
    EXPECT_EQ(std::string(BodySwap::ApplyPronouns(longText.c_str())), std::string(2047, 'a'));

    // The text is cut to the buffer first (1,839 of the 1,900 b stay), the alternative to its
    // own 127 characters.
    const std::string longToken = "[DvK|" + std::string(200, 'x') + "]he" + std::string(1900, 'b');
    const std::string out = BodySwap::ApplyPronouns(longToken.c_str());
    EXPECT_EQ(out, std::string(127, 'x') + std::string(1839, 'b'));
}

TEST(BodySwapInsertion, TokensInsertSpeakerNamesInTheirForms) {
    DialogueTestScope scope;
    ASSERT_TRUE(scope.Ok()) << scope.Error();
    UseSettings(0, 0, 0);
    EXPECT_STREQ(BodySwap::ApplyPronouns("Meet [!DvK] and [!Elder]."), "Meet Devove and Elder.");
    EXPECT_STREQ(BodySwap::ApplyPronouns("[!Nobody] waits"), "[!Nobody] waits");

    // A change of the text forms rewrites the names; loading the same forms again does not.
    UseSettings(0, Bit(kDevove), 0);
    EXPECT_STREQ(BodySwap::ApplyPronouns("[!DvK]: [DvK]he"), "Devova: she");
    tbPlatform::GetInstance().SetLanguage(1);
    BodySwap::LoadFromSave();
    EXPECT_STREQ(DialogueManager::GetInstance().FindRowByKey(tbHash::HashString("DvK"))->displayName, "Devova");
    g_saveSlot.uBodyTextTypeNeutral = Bit(kGorvin);
    BodySwap::LoadFromSave();
    EXPECT_STREQ(DialogueManager::GetInstance().FindRowByKey(tbHash::HashString("DvK"))->displayName, "Devove");
    tbPlatform::GetInstance().SetLanguage(0);
}

}  // namespace BodySwapTests
