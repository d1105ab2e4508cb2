#include <gtest/gtest.h>

#include <cstring>

#include "CardDataScope.h"
#include "cards/CardGameCard.h"
#include "cards/CardInfoPanel.h"
#include "core/tbHash.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "render/tbRenderPass.h"
#include "text/tbFont.h"

namespace CardInfoPanelTests {

namespace {

struct PanelScope {
    CardDataScope data;
    CardInfoPanel panel{nullptr, &passMenu, true};
    ~PanelScope() { tbFont::FreeAll(); }
};

}  // namespace

TEST(CardInfoPanel, CardLinesNameTheirKindsInOrder) {
    PanelScope scope;
    const struct {
        int32 id;
        std::vector<const char*> icons;
    } cases[] = {
        {1, {"normalUp"}},
        {6, {"normalUp"}},                    // ogre: a triple arrow and a single one
        {7, {"normalUp", "bomb"}},            // bomber
        {8, {"normalUp", "wall"}},            // mason: a wall weighs 4, its single arrow 1
        {16, {"normalUp", "switchDouble"}},   // jester: both switches make one line
        {17, {"double", "wall", "slammer"}},  // warlord: its triple arrow has no line
        {15, {"normalUp", "wamsel"}},
    };
    for (const auto& c : cases) {
        scope.panel.ShowCard(c.id, 0, 0, true);
        ASSERT_EQ(scope.panel.GetLineCount(), int32(c.icons.size())) << c.id;
        for (size_t i = 0; i < c.icons.size(); ++i)
            EXPECT_STREQ(scope.panel.GetLine(int32(i)).iconSequence, c.icons[i]) << c.id << " line " << i;
    }
    scope.panel.ShowCard(16, 0, 0, true);
    EXPECT_STREQ(scope.panel.GetKindKey(), "card_info_unique");
    EXPECT_STREQ(scope.panel.GetTitleText(), "jester");
}

TEST(CardInfoPanel, OwnedLineUnlimitedEmptyPanelAndRepeatCalls) {
    PanelScope scope;
    const SaveData saved = g_saveSlot;
    g_saveSlot.rCardsCollected[2] = -1;
    g_saveSlot.rCardsCollected[5] = 3;
    scope.panel.ShowCard(2, 0, 0, true);
    EXPECT_STREQ(scope.panel.GetOwnedKey(), "deck_info_unlimited");
    scope.panel.ShowCard(5, 0, 1, true);
    EXPECT_EQ(scope.panel.GetOwnedKey(), nullptr);
    EXPECT_EQ(scope.panel.GetOwnedCount(), 3);
    EXPECT_EQ(scope.panel.GetCard()->GetBlock().owner, 1);

    const CardGameCard* shown = scope.panel.GetCard();
    scope.panel.ShowCard(5, 0, 1, false);
    EXPECT_EQ(scope.panel.GetCard(), shown);
    scope.panel.Refresh();
    EXPECT_NE(scope.panel.GetCard(), nullptr);
    EXPECT_EQ(scope.panel.GetCard()->GetCardId(), 5);

    scope.panel.ShowCard(0, 0, 0, false);
    EXPECT_STREQ(scope.panel.GetTitleKey(), "deck_info_empty");
    EXPECT_EQ(scope.panel.GetShownCardId(), CardGameCard::kId_OpenSquare);
    scope.panel.ShowCard(CardGameCard::kId_Rock, 0, 0, false);
    EXPECT_STREQ(scope.panel.GetTitleKey(), "deck_info_rock_title");
    g_saveSlot = saved;
}

TEST(CardInfoPanel, UnseenCardsShowWhereToFindThemOnceHinted) {
    PanelScope scope;
    scope.panel.ShowCard(CardGameCard::kId_Unknown, 16, 0, true);
    EXPECT_STREQ(scope.panel.GetTitleKey(), "deck_info_undiscovered");
    EXPECT_STREQ(scope.panel.GetLine(0).descriptionKey, "deck_info_undiscovered_desc");
    EXPECT_FALSE(scope.panel.IsHintShown());

    scope.panel.SetHintsUnlocked(true);
    scope.panel.ShowCard(CardGameCard::kId_Unknown, 17, 0, true);  // warlord: hint kind -21
    EXPECT_STREQ(scope.panel.GetTitleText(), "warlord");
    EXPECT_TRUE(scope.panel.IsHintShown());
    EXPECT_FALSE(scope.panel.IsDescriptionShown(0));
}

TEST(CardInfoPanel, LocationKeysByHintKind) {
    CardDataScope data;
    const SaveData saved = g_saveSlot;
    g_saveSlot.uMapEncounterFlags = 0x2u | 0x100u;
    const uint32 merchant = tbHash::HashString("NPC_relicGuy");
    const struct {
        int32 card, kind;
        const char* key;  ///< null: the level name key of the map table (may be null itself)
        bool merchantOwns;
    } cases[] = {
        {-1, 1, "card_mystery_1_name", false},
        {5, -13, "deck_info_crystal_unknown", false},
        {5, -26, nullptr, false},
        {10, 99, "card_mystery_3_name", true},  // carter is of group 3
        {5, -22, nullptr, true},
    };
    for (const auto& c : cases) {
        uint32 owner = 7;
        const char* key = CardInfoPanel::GetCardLocationKey(c.card, c.kind, &owner);
        if (c.key) {
            EXPECT_STREQ(key, c.key) << c.kind;
        }
        EXPECT_EQ(owner == merchant, c.merchantOwns) << c.kind;
    }
    g_saveSlot.uMapEncounterFlags |= 0x1000u;
    EXPECT_STREQ(CardInfoPanel::GetCardLocationKey(5, -26, nullptr), "zova_w3_hat_crater");
    g_saveSlot = saved;
}

}  // namespace CardInfoPanelTests
