// The card merchant's shop over the sample card data: where the packs, cheat cards, reclaim
// offers, reclaim-all and exit stand for a slot, which pack groups show and unlock, the owned
// share of a group, and what buying a locked pack, a reclaim card or everything at once does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../menus/ShopTestDriver.h"
#include "framework/SaveManager.h"
#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "cards/CardDataManager.h"
#include "cards/CardShopMenu.h"
#include "framework/DialogueManager.h"
#include "framework/HeroTypeDefs.h"
#include "framework/SaveData.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "menus/MenuVScrollBar.h"
#include "menus/ShopMenuItem.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuManager.h"

namespace CardShopMenuTests {

namespace {

using namespace ShopTestDriver;

constexpr int32 kHourglass = 9;  // value 15, group 2
constexpr int32 kJester = 16;    // value 40, group 4

/// The items of the grid's cells, row by row ("." for an empty cell, "X" for the exit).
std::string CardShopCells(const CardShopMenu& shop) {
    std::string out;
    for (int32 i = 0; i < shop.GetEntryCount(); ++i) {
        const ShopMenuItem* entry = shop.GetEntry(i);
        if (i % CardShopMenu::kColumns == 0 && i)
            out += " | ";
        else if (i)
            out += " ";
        if (entry->IsExit())
            out += "X";
        else if (entry->GetKind() == ShopMenuItem::kKind_Empty || entry->GetItemType() == 0)
            out += ".";
        else
            out += std::to_string(entry->GetItemType());
    }
    return out;
}

void SetCardHouseBit(SaveData& slot, int32 level) {
    const int32 stage = SaveData::GetStageIndex(gkEnv::GetLevelProgressMask(level));
    ASSERT_GE(stage, 0) << "level " << level;
    slot.rStageCollectables[stage] |= 1u << 4;
}

class CardShopMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = kPlayerType_Zova;
        // The sample card data with its card bundles, as the game loads it.
        g_cardData.LoadCardData();
        ASSERT_TRUE(g_cardData.IsLoaded());
    }
    void TearDown() override { g_cardData.Release(); }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(CardShopMenuTest, ReclaimOffersReclaimAllAndExitFillTheGrid) {
    const struct {
        int32 held;
        std::vector<int32> lost;
        std::string cells;
        int32 reclaimAllPrice;  ///< -1: no reclaim-all offer
    } cases[] = {
        {0, {}, "171 180 . X | . 181 . . | . 182 . . | .", -1},
        {1, {}, "171 180 170 X | . 181 . . | . 182 . . | .", -1},
        {1, {kJester}, "171 180 170 170 | . 181 183 X | . 182 . . | .", 15 + 40},
        // Sixteen offers fill rows 0 to 7; the last of seventeen stays for reclaim-all alone.
        {12,
         {10, 11, 12, 13, 14},
         "171 180 170 170 | . 181 170 170 | . 182 170 170 | . . 170 170 | . . 170 170 | . . 170 170 | "
         ". . 170 170 | . . 170 170 | . . 183 X",
         12 * 15 + 15 + 15 + 15 + 20 + 20},
    };
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = kPlayerType_Zova;
        for (int32 k = 0; k < c.held; ++k) g_saveSlot.AddNPCOwnedCard(uint32(3 + k), kHourglass);
        for (int32 card : c.lost) g_saveSlot.rCardsLost[card] = 1;
        CardShopMenu shop;
        OpenToBrowsing(m_scope, shop);
        ASSERT_EQ(shop.GetState(), ShopMenu::kState_Browsing);
        const std::string what = std::to_string(c.held) + " held, " + std::to_string(c.lost.size()) + " lost";
        EXPECT_EQ(CardShopCells(shop), c.cells) << what;
        int32 reclaimAll = -1;
        for (int32 i = 0; i < shop.GetEntryCount(); ++i) {
            if (shop.GetEntry(i)->GetItemType() == CardShopMenu::kReclaimAllItem)
                reclaimAll = shop.GetEntry(i)->GetPrice();
        }
        EXPECT_EQ(reclaimAll, c.reclaimAllPrice) << what;
        if (c.held > 0) {
            EXPECT_EQ(shop.GetCellCard(2), kHourglass) << what;
            EXPECT_EQ(shop.GetCellOwner(2), 3) << what;
            EXPECT_EQ(shop.GetEntry(2)->GetPrice(), 15) << what;
        }
        if (c.lost.size() == 1) {
            EXPECT_EQ(shop.GetCellOwner(3), CardShopMenu::kLostOwner) << what;
        }
        for (int32 i = 0; i < shop.GetEntryCount(); ++i) {
            if (shop.GetEntry(i)->IsExit()) {
                EXPECT_EQ(shop.GetExitItemId(), shop.GetEntry(i)->GetId()) << what;
            }
        }
        EXPECT_EQ(shop.GetScrollPositions(), c.held + int32(c.lost.size()) > 16 ? 7 : 1) << what;
    }
}

TEST_F(CardShopMenuTest, PackGroupsShowAndUnlockBySlot) {
    struct Case {
        const char* what;
        void (*setup)(SaveData&);
        int32 shown, unlocked;
    };
    const Case cases[] = {
        {"a fresh slot", [](SaveData&) {}, 1, 1},
        {"hub flag of group 2", [](SaveData& s) { s.uHubFlags = 0x20000u; }, 2, 1},
        {"hub flag of group 3", [](SaveData& s) { s.uHubFlags = 0x40000u; }, 3, 1},
        {"progress bit 42", [](SaveData& s) { s.uProgressFlags = uint64(1) << 42; }, 4, 1},
        {"first house won, first play", [](SaveData& s) { SetCardHouseBit(s, 36); }, 1, 2},
        {"first house won, replay", [](SaveData& s) { s.uGameCompleteCount = 1, SetCardHouseBit(s, 36); }, 2, 2},
        {"third house won, replay", [](SaveData& s) { s.uGameCompleteCount = 1, SetCardHouseBit(s, 68); }, 4, 4},
        {"last house won", [](SaveData& s) { SetCardHouseBit(s, 78); }, 1, 4},
    };
    for (const Case& c : cases) {
        SaveData slot = {};
        slot.uPlayerType = kPlayerType_Zova;
        g_saveSlot = slot;
        c.setup(slot);
        EXPECT_EQ(CardShopMenu::GetGroupsShown(slot, false), c.shown) << c.what;
        EXPECT_EQ(CardShopMenu::GetGroupsUnlocked(slot, false), c.unlocked) << c.what;
    }

    // Shown but locked packs cost nothing and answer their lock message.
    g_saveSlot.uHubFlags = 0x40000u;
    g_saveSlot.uPlayerMoney = 5000;
    CardShopMenu shop;
    shop.m_bAwardImmediately = false;
    OpenToBrowsing(m_scope, shop);
    EXPECT_EQ(CardShopCells(shop), "171 180 . X | 172 181 . . | 173 182 . . | .");
    EXPECT_EQ(shop.GetEntry(0)->GetPrice(), 400);
    EXPECT_EQ(shop.GetEntry(4)->GetPrice(), 0);
    Buy(m_scope, shop, 8);
    EXPECT_EQ(shop.GetState(), ShopMenu::kState_Message);
    EXPECT_STREQ(shop.GetMessageKey(), "card_mystery_3_lock");
    EXPECT_EQ(g_saveSlot.uPlayerMoney, 5000u);
    EXPECT_EQ(shop.GetPurchasedItem(), 0);
}

TEST_F(CardShopMenuTest, OwnedPercentIsTruncatedAndEmptyGroupsShowNothing) {
    SaveData slot = {};
    slot.rCardsCollected[6] = 1;  // group 2 has cards 6 to 9
    slot.rCardsCollected[5] = 1;
    slot.rCardsCollected[18] = 2;  // group 1 has seven cards, four of them basic
    EXPECT_EQ(CardShopMenu::GetOwnedPercent(slot, 2), 25);
    EXPECT_EQ(CardShopMenu::GetOwnedPercent(slot, 1), 28) << "2 of 7 is 28.57";
    EXPECT_EQ(CardShopMenu::GetOwnedPercent(slot, 3), 0);
    EXPECT_EQ(CardShopMenu::GetOwnedPercent(slot, 9), 0) << "no card has group 9";
}

TEST_F(CardShopMenuTest, ReclaimPurchasesTakeBackTheRightEntry) {
    g_saveSlot.uPlayerMoney = 1000;
    g_saveSlot.AddNPCOwnedCard(3, kHourglass);
    g_saveSlot.AddNPCOwnedCard(5, kJester);
    g_saveSlot.rCardsLost[kHourglass + 1] = 3;
    CardShopMenu shop;
    shop.m_bAwardImmediately = false;
    OpenToBrowsing(m_scope, shop);
    ASSERT_EQ(CardShopCells(shop), "171 180 170 170 | . 181 170 . | . 182 183 X | .");

    // A pack shows the back of a card and the group's owned share; a reclaim card shows itself.
    ASSERT_NE(shop.GetCardBack(), nullptr);
    EXPECT_TRUE(shop.GetCardBack()->IsVisible());
    EXPECT_EQ(shop.GetPreview(), nullptr);
    EXPECT_TRUE(shop.GetOwnedText()->IsVisible());
    EXPECT_STREQ(shop.GetOwnedText()->GetText(), "Owned: 0%");
    shop.GetMenuManager()->SetSelection(shop.GetEntry(2)->GetId(), true, false);
    Frames(m_scope, shop, 1);
    EXPECT_NE(shop.GetPreview(), nullptr);
    EXPECT_FALSE(shop.GetCardBack()->IsVisible());
    EXPECT_FALSE(shop.GetOwnedText()->IsVisible());

    // The first held card, then the second: the list moved down, so its stored place is stale.
    Buy(m_scope, shop, 2);
    EXPECT_EQ(shop.GetPurchasedItem(), CardShopMenu::kReclaimItem);
    EXPECT_EQ(g_saveSlot.GetNPCOwnedCard(0), uint32(kJester));
    EXPECT_EQ(g_saveSlot.uWiltopPurchases, 1u);
    Dismiss(m_scope, shop);
    Buy(m_scope, shop, 3);
    EXPECT_EQ(g_saveSlot.GetNPCOwnedCard(0), 0u);
    EXPECT_EQ(g_saveSlot.uPlayerMoney, 1000u - 15u - 40u);

    // A lost card held three times is offered once and lowers its count by one.
    Dismiss(m_scope, shop);
    Buy(m_scope, shop, 6);
    EXPECT_EQ(g_saveSlot.rCardsLost[kHourglass + 1], 2);
    CardShopMenu again;
    Dismiss(m_scope, shop);
    OpenToBrowsing(m_scope, again);
    EXPECT_EQ(CardShopCells(again), "171 180 170 X | . 181 . . | . 182 . . | .");
}

TEST_F(CardShopMenuTest, ReclaimAllHandsBackEveryCardAndRecordsSixteen) {
    g_saveSlot.uPlayerMoney = 99999;
    for (int32 k = 0; k < 12; ++k) g_saveSlot.AddNPCOwnedCard(uint32(k), kHourglass);
    g_saveSlot.AddNPCOwnedCard(20, 2);  // a basic card is never offered nor taken
    g_saveSlot.rCardsLost[kJester] = 8;
    CardShopMenu shop;
    shop.m_bAwardImmediately = false;
    OpenToBrowsing(m_scope, shop);
    int32 reclaimAll = -1;
    for (int32 i = 0; i < shop.GetEntryCount(); ++i) {
        if (shop.GetEntry(i)->GetItemType() == CardShopMenu::kReclaimAllItem) reclaimAll = i;
    }
    ASSERT_GE(reclaimAll, 0);
    EXPECT_EQ(shop.GetEntry(reclaimAll)->GetPrice(), 12 * 15 + 40) << "a lost card is one offer however many were lost";
    Buy(m_scope, shop, reclaimAll);
    EXPECT_EQ(shop.GetPurchasedItem(), CardShopMenu::kReclaimAllItem);
    EXPECT_EQ(g_saveSlot.rCardsCollected[kHourglass], 12);
    EXPECT_EQ(g_saveSlot.rCardsCollected[kJester] > 0, true);
    EXPECT_EQ(g_saveSlot.rCardsLost[kJester], 0);
    EXPECT_EQ(g_saveSlot.GetNPCOwnedCard(0), 2u) << "the basic card stays where it was";
    const int32* recorded = CardShopMenu::GetReclaimedCards();
    std::vector<int32> ids(recorded, recorded + CardShopMenu::kReclaimRecordCount);
    std::vector<int32> expected(12, kHourglass);
    expected.insert(expected.end(), 4, kJester);
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(g_saveSlot.uWiltopPurchases, 1u << 13);
}

}  // namespace CardShopMenuTests

namespace CardShopMenuTests {

TEST_F(CardShopMenuTest, AReclaimOffersOwnerViewNamesWhoHoldsTheCardAndWhere) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    dialogue.LoadTables(DialogueManager::kDialogueTablePath, DialogueManager::kSpeakerTablePath);
    ASSERT_TRUE(dialogue.IsLoaded());
    g_saveSlot.AddNPCOwnedCard(3, kHourglass);
    g_saveSlot.rCardsLost[kJester] = 1;
    CardShopMenu shop;
    OpenToBrowsing(m_scope, shop);
    ASSERT_EQ(CardShopCells(shop), "171 180 170 170 | . 181 183 X | . 182 . . | .");
    ASSERT_NE(shop.GetOwnerNameText(), nullptr);
    EXPECT_FALSE(shop.GetOwnerNameText()->IsVisible()) << "a pack shows no owner";

    const struct {
        int32 cell;
        const char* owner;
        const char* card;
    } cases[] = {
        {2, "Card Player", g_cardData.GetCard(kHourglass).GetName()},
        // The merchant keeps what was lost, in the card house the game is in (the map hub here).
        {3, "Card Merchant", g_cardData.GetCard(kJester).GetName()},
    };
    for (const auto& c : cases) {
        shop.GetMenuManager()->SetSelection(shop.GetEntry(c.cell)->GetId(), true, false);
        Frames(m_scope, shop, 2);
        EXPECT_FALSE(shop.IsOwnerView());
        EXPECT_NE(shop.GetPreview(), nullptr) << "the card view shows the card";
        EXPECT_FALSE(shop.GetOwnerNameText()->IsVisible());
        Tap(m_scope, shop, SDL_SCANCODE_M);
        ASSERT_TRUE(shop.IsOwnerView()) << "select turns the offer over";
        EXPECT_EQ(shop.GetState(), ShopMenu::kState_Browsing) << "and buys nothing";
        EXPECT_EQ(shop.GetPreview(), nullptr);
        EXPECT_TRUE(shop.GetOwnerNameText()->IsVisible());
        EXPECT_STREQ(shop.GetOwnerNameText()->GetText(), c.owner) << c.cell;
        EXPECT_STREQ(shop.GetPanelCardText()->GetText(), c.card) << c.cell;
        ASSERT_NE(shop.GetOwnerPortrait(), nullptr);
        EXPECT_TRUE(shop.GetOwnerPortrait()->IsPlaying("Default"));
        EXPECT_TRUE(shop.GetLocationText()->IsVisible());
        EXPECT_STRNE(shop.GetLocationText()->GetText(), "UNKNOWN") << c.cell;
        Tap(m_scope, shop, SDL_SCANCODE_M);
        EXPECT_FALSE(shop.IsOwnerView());
        EXPECT_FALSE(shop.GetOwnerNameText()->IsVisible()) << "and back again";
    }
    // Away from a reclaim offer the panel goes, whatever view was left.
    Tap(m_scope, shop, SDL_SCANCODE_M);
    shop.GetMenuManager()->SetSelection(shop.GetEntry(0)->GetId(), true, false);
    Frames(m_scope, shop, 2);
    EXPECT_FALSE(shop.GetOwnerNameText()->IsVisible());
    EXPECT_FALSE(shop.GetOwnerPortrait() && shop.GetOwnerPortrait()->IsVisible());
    dialogue.Unload();
}

TEST_F(CardShopMenuTest, ItsTextsStandUnderThePreviewAndTheMessageClearOfIt) {
    // The same layout opened as a plain shop gives where the texts would stand.
    ShopMenu plain("zovaCard");
    OpenToBrowsing(m_scope, plain);
    ASSERT_NE(plain.GetMessageText(), nullptr);
    const tbVector3 message = plain.GetMessageText()->GetOffset();
    CardShopMenu shop;
    OpenToBrowsing(m_scope, shop);
    const int32 exit = 3;  // a fresh slot's exit stands in cell (3, 0)
    ASSERT_TRUE(shop.GetEntry(exit)->IsExit());
    shop.GetMenuManager()->SetSelection(shop.GetEntry(exit)->GetId(), true, false);
    Frames(m_scope, shop, 2);
    plain.GetMenuManager()->SetSelection(plain.GetExitItemId(), true, false);
    Frames(m_scope, plain, 2);
    const tbVector3 title = plain.GetTitleText()->GetOffset(), description = plain.GetDescriptionText()->GetOffset();
    EXPECT_FLOAT_EQ(shop.GetMessageText()->GetOffset().x, message.x + 2.4f);
    EXPECT_FLOAT_EQ(shop.GetTitleText()->GetOffset().x, -0.4f);
    EXPECT_FLOAT_EQ(shop.GetTitleText()->GetOffset().y, title.y - 4.4f);
    EXPECT_FLOAT_EQ(shop.GetDescriptionText()->GetOffset().x, description.x - 0.4f);
    EXPECT_FLOAT_EQ(shop.GetDescriptionText()->GetOffset().y, description.y - 4.4f);
}

TEST_F(CardShopMenuTest, TheGridScrollsEasedOneRowAndItsBarAndArrowsFollow) {
    // Seventeen reclaim offers: nine rows, seven scroll positions.
    for (int32 k = 0; k < 12; ++k) g_saveSlot.AddNPCOwnedCard(uint32(3 + k), kHourglass);
    for (int32 card : {10, 11, 12, 13, 14}) g_saveSlot.rCardsLost[card] = 1;
    CardShopMenu shop;
    OpenToBrowsing(m_scope, shop);
    ASSERT_EQ(shop.GetScrollPositions(), 7);
    ASSERT_NE(shop.GetScrollBar(), nullptr);
    EXPECT_TRUE(shop.GetScrollBar()->IsVisible());
    EXPECT_FLOAT_EQ(shop.GetScrollBar()->GetFraction(), 0.0f);
    ASSERT_NE(shop.GetArrow(0), nullptr);
    EXPECT_FALSE(shop.GetArrow(0)->IsVisible()) << "nothing above the top row";
    EXPECT_TRUE(shop.GetArrow(1)->IsVisible());

    // Row 3 lies below the visible band: choosing it scrolls the grid up by one row.
    const f32 before = shop.GetEntry(14)->GetPosition().y;
    shop.GetMenuManager()->SetSelection(shop.GetEntry(14)->GetId(), true, false);
    for (int32 i = 0; i < 3 && !shop.IsScrolling(); ++i) Frames(m_scope, shop, 1);
    ASSERT_TRUE(shop.IsScrolling());
    EXPECT_FLOAT_EQ(shop.GetEntry(14)->GetPosition().y, before) << "the scroll starts from where the row stood";
    Frames(m_scope, shop, 1);
    // Eased out: a sixth of the time covers sin(pi / 12) of the row, not a sixth of it.
    EXPECT_NEAR(shop.GetEntry(14)->GetPosition().y - before, 3.2f * std::sin(3.14159265f / 12.0f), 0.01f);
    EXPECT_GT(shop.GetScrollBar()->GetFraction(), 0.0f) << "the bar moves between rows";
    EXPECT_FALSE(shop.CanChangeSelection(shop.GetEntry(14)->GetId(), shop.GetEntry(15)->GetId()))
        << "the selection waits for the grid";
    Frames(m_scope, shop, 10);
    EXPECT_FALSE(shop.IsScrolling());
    EXPECT_EQ(shop.GetTopRow(), 1);
    EXPECT_NEAR(shop.GetEntry(14)->GetPosition().y - before, 3.2f, 0.001f);
    EXPECT_FLOAT_EQ(shop.GetScrollBar()->GetFraction(), 1.0f / 6.0f);
    EXPECT_TRUE(shop.GetArrow(0)->IsVisible());
    EXPECT_TRUE(shop.GetArrow(1)->IsVisible());

    // A grid of three rows does not scroll: no bar, no arrows.
    g_saveSlot = SaveData();
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    CardShopMenu small;
    OpenToBrowsing(m_scope, small);
    EXPECT_EQ(small.GetScrollPositions(), 1);
    EXPECT_FALSE(small.GetScrollBar()->IsVisible());
    EXPECT_FALSE(small.GetArrow(0)->IsVisible());
    EXPECT_FALSE(small.GetArrow(1)->IsVisible());
}

}  // namespace CardShopMenuTests
