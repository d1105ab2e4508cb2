#include <gtest/gtest.h>

#include "CardDataScope.h"
#include "cards/CardCollectionRules.h"
#include "cards/CardDataManager.h"
#include "framework/SaveData.h"

namespace CardCollectionRulesTests {

namespace {

constexpr int32 kBasic = 2;
constexpr int32 kPlain = 9;    // "hourglass"
constexpr int32 kUnique = 16;  // "jester"

}  // namespace

TEST(CardCollectionRules, WonLostAndOverflowingCardsMoveByTheirKind) {
    CardDataScope scope;
    ASSERT_TRUE(CardCollectionRules::IsUnique(kUnique));
    ASSERT_FALSE(CardCollectionRules::IsUnique(kPlain));

    SaveData slot = {};
    slot.rCardsCollected[kBasic] = -1;
    slot.rCardsCollected[kPlain] = 2;
    slot.rCardsCollected[kUnique] = 1;
    for (int32 i = 0; i < 16; ++i) slot.rCardsDeck[i] = uint32(i < 8 ? kBasic : kPlain);
    slot.rCardsDeck[3] = kUnique;

    // A basic card lost empties its deck slot and nothing else.
    CardCollectionRules::LoseCard(slot, 5, kBasic, 0);
    EXPECT_EQ(slot.rCardsDeck[0], 0u);
    EXPECT_EQ(slot.rCardsCollected[kBasic], -1);
    EXPECT_EQ(slot.GetNPCOwnedCard(0), 0u);

    CardCollectionRules::LoseCard(slot, 5, kPlain, 9);
    CardCollectionRules::LoseCard(slot, 6, kUnique, 3);
    EXPECT_EQ(slot.rCardsCollected[kPlain], 1);
    EXPECT_EQ(slot.rCardsCollected[kUnique], 0);
    EXPECT_EQ(slot.GetNPCOwnedCard(0), uint32(kPlain));
    EXPECT_EQ(slot.GetNPCOwnedCard(1), uint32(kUnique));
    EXPECT_TRUE(slot.HasCard(kUnique));

    // Winning the unique card back from the opponent who holds it removes that entry.
    CardCollectionRules::WinCard(slot, 6, kUnique, 0, 1);
    EXPECT_EQ(slot.rCardsCollected[kUnique], 1);
    EXPECT_EQ(slot.GetNPCOwnedCard(1), 0u);
    EXPECT_EQ(slot.rCardStolen[6], 0u);

    // A plain card won from that battle's deck marks the slot stolen and clears the player's copy
    // held by the same opponent.
    CardCollectionRules::WinCard(slot, 5, kPlain, 4, -1);
    EXPECT_EQ(slot.rCardsCollected[kPlain], 2);
    EXPECT_TRUE(slot.IsCardStolen(5, 4));
    EXPECT_EQ(slot.GetNPCOwnedCard(0), 0u);

    // A basic card won changes only the count (unlimited stays unlimited).
    CardCollectionRules::WinCard(slot, 5, kBasic, 7, -1);
    EXPECT_FALSE(slot.IsCardStolen(5, 7));
    EXPECT_EQ(slot.rCardsCollected[kBasic], -1);
}

TEST(CardCollectionRules, ReclaimOffersNpcEntriesThenLostIds) {
    CardDataScope scope;
    SaveData slot = {};
    slot.AddNPCOwnedCard(1, 12);
    slot.AddNPCOwnedCard(1, 3);  // basic: kept out of the offers
    slot.AddNPCOwnedCard(2, 7);
    slot.rCardsLost[15] = 2;
    slot.rCardsLost[2] = 1;
    CardCollectionRules::Offer offers[8];
    ASSERT_EQ(CardCollectionRules::GetReclaimOffers(slot, offers, 8), 3u);
    EXPECT_EQ(offers[0].card, 12);
    EXPECT_EQ(offers[1].card, 7);
    EXPECT_EQ(offers[1].npcEntry, 2);
    EXPECT_EQ(offers[2].card, 15);
    EXPECT_EQ(offers[2].npcEntry, -1);

    EXPECT_EQ(CardCollectionRules::BuyReclaimAll(slot), 4u);
    EXPECT_EQ(slot.rCardsCollected[15], 2);
    EXPECT_EQ(slot.rCardsLost[15], 0);
    EXPECT_EQ(slot.GetNPCOwnedCard(0), 3u);
    EXPECT_EQ(slot.GetNPCOwnedCard(1), 0u);

    slot.uMapEncounterFlags = 0x2u | 0x8000000u;
    slot.rCardsCollected[57] = 1;
    CardCollectionRules::AddEncounterCards(slot);
    EXPECT_EQ(slot.rCardsLost[55], 1);
    EXPECT_EQ(slot.rCardsLost[57], 0);
}

TEST(CardCollectionRules, StarterDeckFillsAnEmptyCollection) {
    CardDataScope scope;
    SaveData slot = {};
    CardCollectionRules::GrantStarterDeck(slot);
    EXPECT_EQ(slot.rCardsDeck[0], 1u);
    EXPECT_EQ(slot.rCardsDeck[15], 19u);
    EXPECT_EQ(slot.rCardsCollected[1], -1);
    EXPECT_EQ(slot.rCardsCollected[5], 2);
    EXPECT_EQ(slot.rCardsCollected[18], 1);
    slot.rCardsDeck[0] = 0;
    CardCollectionRules::GrantStarterDeck(slot);  // not empty any more: untouched
    EXPECT_EQ(slot.rCardsDeck[0], 0u);
}

TEST(CardCollectionRules, RandomCardsComeFromTheGroupAndPreferNewOnes) {
    CardDataScope scope;
    SaveData slot = {};
    for (int32 draw = 0; draw < 50; ++draw) {
        const int32 card = CardCollectionRules::PickRandomCard(slot, 4, false);
        EXPECT_GE(card, 14) << draw;
        EXPECT_LE(card, 17) << draw;
    }
    for (int32 card : {1, 2, 3, 4, 5, 19}) slot.rCardsCollected[card] = 1;
    for (int32 draw = 0; draw < 10; ++draw) EXPECT_EQ(CardCollectionRules::PickRandomCard(slot, 1, true), 18);
    slot.rCardsLost[18] = 1;
    EXPECT_EQ(CardCollectionRules::PickRandomCard(slot, 1, true), 0);
    EXPECT_EQ(CardCollectionRules::PickRandomCard(slot, 9, false), 0);
}

}  // namespace CardCollectionRulesTests
