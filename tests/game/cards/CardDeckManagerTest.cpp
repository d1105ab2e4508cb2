#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "CardDataScope.h"
#include "SaveSlotScope.h"
#include "app/tbGameFlow.h"
#include "cards/CardDataManager.h"
#include "cards/CardDeckManager.h"
#include "cards/CardGameCard.h"
#include "cards/CardTabMenu.h"
#include "cards/DeckArrowBar.h"
#include "cards/DeckInfoDisplay.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/ZovaDefines.h"
#include "menus/InventoryMenu.h"
#include "menus/MessagePrompt.h"
#include "tbCardDataWriter.h"
#include "tbInputTestScope.h"
#include "tbLogCapture.h"
#include "text/tbFont.h"

namespace CardDeckManagerTests {

namespace {

using DM = CardDeckManager;

constexpr f32 kStep = 1.0f / 60.0f;

// The fixture's cards by id: four plain ones (2 is 1's twin, for the sort's tie), a unique
// switch card, a bomber, a double arrow, a wall, a countdown, a conveyor and a slammer.
enum : int32 {
    kPlain1 = 1,
    kTwin = 2,
    kPlain3 = 3,
    kPlain4 = 4,
    kUnique = 5,
    kBomber = 6,
    kDouble = 7,
    kWall = 8,
    kCountdown = 9,
    kConveyor = 10,
    kSlammer = 11,
    kCardTotal = 12
};

std::vector<uint8> EditorData() {
    tbCardDataWriter w;
    auto card = [&w](const char* name, int32 value, std::function<void(tbCardDataWriter::Card&)> fill) {
        tbCardDataWriter::Card c;
        c.name = name;
        c.value = value;
        fill(c);
        return w.AddCard(c);
    };
    card("none", 0, [](tbCardDataWriter::Card&) {});
    card("plain1", 1, [](tbCardDataWriter::Card& c) { c.arrows[kCardArrow_Normal][0] = 1; });
    card("twin", 1, [](tbCardDataWriter::Card& c) { c.arrows[kCardArrow_Normal][0] = 1; });
    card("plain3", 3, [](tbCardDataWriter::Card& c) {
        for (int32 d = 0; d < 3; ++d) c.arrows[kCardArrow_Normal][d] = 1;
    });
    card("plain4", 4, [](tbCardDataWriter::Card& c) {
        for (int32 d = 0; d < 4; ++d) c.arrows[kCardArrow_Normal][d] = 1;
    });
    card("unique", 5, [](tbCardDataWriter::Card& c) {
        c.flags = kCardFlag_Unique;
        c.arrows[kCardArrow_Normal][0] = 1;
        c.abilities[kCardAbility_SwitchH] = 1;
    });
    card("bomber", 6, [](tbCardDataWriter::Card& c) {
        c.arrows[kCardArrow_Bomb][0] = 1;
        c.arrows[kCardArrow_Normal][1] = 1;
    });
    card("double", 7, [](tbCardDataWriter::Card& c) { c.arrows[kCardArrow_Normal][0] = 2; });
    card("wall", 8, [](tbCardDataWriter::Card& c) { c.arrows[kCardArrow_Blocker][2] = 1; });
    card("countdown", 9, [](tbCardDataWriter::Card& c) {
        c.arrows[kCardArrow_Countdown][0] = 1;
        c.arrows[kCardArrow_Normal][2] = 1;
    });
    card("conveyor", 10, [](tbCardDataWriter::Card& c) { c.arrows[kCardArrow_Conveyor][1] = 1; });
    card("slammer", 11, [](tbCardDataWriter::Card& c) {
        c.arrows[kCardArrow_Normal][0] = 1;
        c.abilities[kCardAbility_Slammer] = 1;
    });
    // Three deck records for the opponent-deck screen; record 0 is never shown.
    const int32 decks[3][2] = {{kPlain1, 0}, {kPlain3, 16}, {kCountdown, 4}};
    const char* names[3] = {"zero", "alpha", "beta"};
    for (int32 d = 0; d < 3; ++d) {
        tbCardDataWriter::Deck deck;
        deck.name = names[d];
        for (int32 s = 0; s < decks[d][1]; ++s) deck.cards[s] = decks[d][0];
        w.AddDeck(deck);
    }
    return w.Build();
}

/// The slot of the library tables: an unlimited card, counts, a lost card, a card an NPC
/// keeps, a unique card, a card never seen, and a deck of 15.
void FillSlot(SaveData& slot) {
    slot = SaveData();
    slot.rCardsCollected[kPlain1] = -1;
    slot.rCardsCollected[kTwin] = 3;
    slot.rCardsCollected[kPlain3] = 2;
    slot.rCardsLost[kPlain4] = 1;
    slot.rCardsCollected[kUnique] = 1;
    slot.rCardNPCOwns[0] = kBomber;
    slot.rCardNPCOwns[1] = 4;
    slot.rCardsCollected[kDouble] = 2;
    slot.rCardsCollected[kCountdown] = 5;
    const int32 deck[15] = {kPlain1, kPlain1, kPlain1,    kTwin,      kTwin,      kPlain3,    kPlain3,   kUnique,
                            kDouble, kDouble, kCountdown, kCountdown, kCountdown, kCountdown, kCountdown};
    for (int32 s = 0; s < 16; ++s) slot.rCardsDeck[s] = s < 15 ? uint32(deck[s]) : 0u;
}

struct Scope {
    tbInputTestScope input;
    CardDataScope data{EditorData()};
    SaveSlotScope slot;
    Scope() { FillSlot(SaveManager::GetSaveSlot()); }
    ~Scope() {
        DM::s_openDeckOnMissingCards = false;
        tbFont::FreeAll();
    }
};

std::unique_ptr<DM> Editor(int32 focus = -1, bool allowCancel = true) {
    return std::unique_ptr<DM>(new DM(false, nullptr, focus, allowCancel, false));
}

void Frames(Scope& s, DM& e, int32 frames) {
    for (int32 i = 0; i < frames; ++i) {
        s.input.Frame();
        e.Update(kStep);
    }
}

/// A key held for one frame and let go for a few.
void Tap(Scope& s, DM& e, int32 key, int32 after = 3) {
    s.input.Key(key, true);
    Frames(s, e, 1);
    s.input.Key(key, false);
    Frames(s, e, after);
}

void WaitLanded(Scope& s, DM& e) {
    for (int32 i = 0; i < 600 && e.GetFlyingCount() > 0; ++i) Frames(s, e, 1);
    ASSERT_EQ(e.GetFlyingCount(), 0) << "every card flying back lands";
}

int32 PositionOf(const DM& e, int32 id) {
    for (int32 p = 0; p < e.GetLibraryCount(); ++p) {
        if (e.GetLibraryNumber(p) == id) return p;
    }
    return -1;
}

void SelectInLibrary(Scope& s, DM& e, int32 id) {
    const int32 target = PositionOf(e, id);
    ASSERT_GE(target, 0) << id;
    for (int32 i = 0; i < 40 && e.GetLibrarySelection() != target; ++i) {
        const int32 at = e.GetLibrarySelection();
        Tap(s, e,
            at / 4 < target / 4   ? SDL_SCANCODE_DOWN
            : at / 4 > target / 4 ? SDL_SCANCODE_UP
            : at < target         ? SDL_SCANCODE_RIGHT
                                  : SDL_SCANCODE_LEFT);
    }
    ASSERT_EQ(e.GetLibrarySelection(), target);
}

}  // namespace

TEST(CardDeckManager, LibraryListsEachFilterWithItsCountsSignsAndPlates) {
    Scope s;
    SaveManager::GetSaveSlot().uPlayerUpgrades = ZovaDefines::GetAbilityMask(DM::kHintItem);
    auto e = Editor();
    ASSERT_EQ(e->GetState(), DM::kState_Library);
    // Kind 0: what the slot holds, the unique card first; lost and NPC-kept cards show "00".
    const struct {
        int32 id;
        const char* counter;
        bool counterShown, zeroLook;
        const char* sign;
    } owned[] = {
        {kUnique, "00", false, true, "star0"},    // its only copy is in the deck
        {kCountdown, "00", true, true, nullptr},  // five owned, five in the deck
        {kBomber, "00", true, true, nullptr},     // an NPC keeps it
        {kDouble, "00", true, true, nullptr},     // two owned, two in the deck: red shades
        {kPlain4, "00", true, true, nullptr},     // lost
        {kPlain3, "00", true, true, nullptr},    {kTwin, "01", true, false, nullptr},
        {kPlain1, "", false, false, "infinity"},  // unlimited never runs out
    };
    ASSERT_EQ(e->GetLibraryCount(), int32(std::size(owned)));
    for (int32 p = 0; p < e->GetLibraryCount(); ++p) {
        const auto& c = owned[p];
        const DM::LibraryCell& cell = e->GetLibraryCell(p);
        EXPECT_EQ(e->GetLibraryId(p), c.id) << p;
        EXPECT_STREQ(cell.counterText, c.counter) << c.id;
        EXPECT_EQ(cell.counterShown, c.counterShown) << c.id;
        EXPECT_EQ(cell.zeroLook, c.zeroLook) << c.id;
        EXPECT_EQ(cell.counterColour, c.zeroLook ? DM::kZeroCounterColour : DM::kWhite) << c.id;
        EXPECT_EQ(cell.palette == DM::kPaletteZeroCopies, c.zeroLook) << c.id;
        EXPECT_EQ(cell.signShown, c.sign != nullptr) << c.id;
        if (c.sign) {
            EXPECT_STREQ(cell.signSequence, c.sign) << c.id;
        }
        EXPECT_FALSE(cell.numberShown) << "no number plates for kind 0";
    }

    // Kinds 1 and 2 keep the id order, show plates and the mystery card for what was never seen.
    const struct {
        int32 kind;
        std::vector<int32> ids;
        std::vector<int32> numbers;
    } byId[] = {
        {DM::kFilter_ById, {1, 2, 3, 4, 5, 6, 7, DM::kMysteryId, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {DM::kFilter_Undiscovered, {DM::kMysteryId, DM::kMysteryId, DM::kMysteryId}, {8, 10, 11}},
    };
    for (const auto& c : byId) {
        // The filter menu is the way in: open it and walk to the kind's row.
        Tap(s, *e, SDL_SCANCODE_RETURN);
        ASSERT_EQ(e->GetState(), DM::kState_FilterMenu);
        for (int32 i = 0; i < 14 && e->GetFilterKind() != c.kind; ++i) Tap(s, *e, SDL_SCANCODE_DOWN);
        ASSERT_EQ(e->GetFilterKind(), c.kind);
        Tap(s, *e, SDL_SCANCODE_K);
        EXPECT_EQ(e->GetState(), DM::kState_Library) << "a changed filter closes to the library";
        EXPECT_EQ(e->GetLibraryScrollTarget(), 0.0f);
        ASSERT_EQ(e->GetLibraryCount(), int32(c.ids.size())) << c.kind;
        for (size_t p = 0; p < c.ids.size(); ++p) {
            EXPECT_EQ(e->GetLibraryId(int32(p)), c.ids[p]) << c.kind << " at " << p;
            EXPECT_EQ(e->GetLibraryNumber(int32(p)), c.numbers[p]) << c.kind << " at " << p;
            EXPECT_TRUE(e->GetLibraryCell(int32(p)).numberShown);
        }
    }
}

TEST(CardDeckManager, KindTwoIsOfferedOnlyWithTheHintAndCardsLeftToFind) {
    Scope s;
    SaveData& slot = SaveManager::GetSaveSlot();
    const uint32 hint = ZovaDefines::GetAbilityMask(DM::kHintItem);
    ASSERT_NE(hint, 0u);
    const struct {
        bool hint, allSeen, offered;
    } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        FillSlot(slot);
        slot.uPlayerUpgrades = c.hint ? hint : 0u;
        if (c.allSeen)
            for (int32 id = 1; id <= DM::kLastSeenCard; ++id) slot.rCardsLost[id] = 1;
        EXPECT_EQ(slot.HasSeenAllCards(), c.allSeen);
        auto e = Editor();
        EXPECT_EQ(e->IsFilterAvailable(DM::kFilter_Undiscovered), c.offered) << c.hint << c.allSeen;
        EXPECT_TRUE(e->IsFilterAvailable(DM::kFilter_Owned) && e->IsFilterAvailable(DM::kFilter_ById) &&
                    e->IsFilterAvailable(DM::kFilter_Single));
    }
    // The first library decides the feature kinds: no conveyor or wall card is owned.
    FillSlot(slot);
    auto e = Editor();
    EXPECT_TRUE(e->IsFilterAvailable(DM::kFilter_Bomb));
    EXPECT_TRUE(e->IsFilterAvailable(DM::kFilter_Countdown));
    EXPECT_FALSE(e->IsFilterAvailable(DM::kFilter_Conveyor));
    EXPECT_FALSE(e->IsFilterAvailable(DM::kFilter_Wall));
    EXPECT_FALSE(e->IsFilterAvailable(DM::kFilter_Slammer));
    EXPECT_EQ(DM::HighestCardSeen(slot), kCountdown);
}

TEST(CardDeckManager, SortPutsUniqueFirstThenScoreThenValueThenTheLaterPosition) {
    Scope s;
    const struct {
        int32 id;
        uint32 score;
    } scores[] = {{kPlain1, 105}, {kPlain4, 117},    {kUnique, 104105}, {kBomber, 409},
                  {kDouble, 405}, {kCountdown, 709}, {kSlammer, 90105}, {kConveyor, 505}};
    for (const auto& c : scores) EXPECT_EQ(DM::SortScore(g_cardData.GetCard(c.id)), c.score) << c.id;
    SaveData& slot = SaveManager::GetSaveSlot();
    slot = SaveData();
    for (int32 id = 1; id < kCardTotal; ++id) slot.rCardsCollected[id] = 1;
    auto e = Editor();
    const int32 order[] = {kUnique, kSlammer, kCountdown, kConveyor, kBomber, kDouble,
                           kWall,   kPlain4,  kPlain3,    kTwin,     kPlain1};
    ASSERT_EQ(e->GetLibraryCount(), int32(std::size(order)));
    for (int32 p = 0; p < e->GetLibraryCount(); ++p) EXPECT_EQ(e->GetLibraryId(p), order[p]) << p;
}

TEST(CardDeckManager, AFullDeckSwapHoldsTheCardAndRaisesTheSwappedCountOnArrival) {
    Scope s;
    SaveManager::GetSaveSlot().rCardsDeck[15] = kTwin;
    auto e = Editor();
    const int32 twin = PositionOf(*e, kTwin);
    ASSERT_EQ(e->GetLibraryAvailable(twin), 0);
    SelectInLibrary(s, *e, kPlain1);
    Tap(s, *e, SDL_SCANCODE_K);
    ASSERT_NE(e->GetHeldCard(), nullptr) << "a full deck holds the taken card";
    EXPECT_EQ(e->GetState(), DM::kState_Deck);
    EXPECT_STREQ(e->GetHintKey(), "deck_replace");
    // Walk to the last slot (a twin) and swap.
    for (int32 i = 0; i < 4 && e->GetDeckSelection() / 4 < 3; ++i) Tap(s, *e, SDL_SCANCODE_DOWN);
    for (int32 i = 0; i < 4 && e->GetDeckSelection() % 4 < 3; ++i) Tap(s, *e, SDL_SCANCODE_RIGHT);
    ASSERT_EQ(e->GetDeckCardId(15), kTwin);
    Tap(s, *e, SDL_SCANCODE_K);
    EXPECT_EQ(e->GetDeckCardId(15), kPlain1);
    EXPECT_EQ(e->GetHeldCard(), nullptr);
    EXPECT_EQ(e->GetState(), DM::kState_Library);
    EXPECT_EQ(e->GetLibraryAvailable(twin), 0) << "not before it lands";
    WaitLanded(s, *e);
    EXPECT_EQ(e->GetLibraryAvailable(twin), 1);
    EXPECT_STREQ(e->GetLibraryCell(twin).counterText, "01");
}

TEST(CardDeckManager, ARemovedCardCountsOnceWhenTheFilterChangesBeforeItLands) {
    Scope s;
    auto e = Editor();
    const int32 version = e->GetLibraryVersion();
    // From the library's first column into the deck, onto slot 0 (plain1 at first).
    Tap(s, *e, SDL_SCANCODE_LEFT);
    ASSERT_EQ(e->GetState(), DM::kState_Deck);
    for (int32 i = 0; i < 4 && e->GetDeckSelection() % 4 > 0; ++i) Tap(s, *e, SDL_SCANCODE_LEFT);
    for (int32 i = 0; i < 4 && e->GetDeckSelection() / 4 > 0; ++i) Tap(s, *e, SDL_SCANCODE_UP);
    ASSERT_EQ(e->GetDeckSelection(), 0);
    ASSERT_EQ(e->GetDeckCardId(0), kPlain1);
    const int32 twinSlot = 3;
    ASSERT_EQ(e->GetDeckCardId(twinSlot), kTwin);
    for (int32 i = 0; i < 4 && e->GetDeckSelection() < twinSlot; ++i) Tap(s, *e, SDL_SCANCODE_RIGHT);
    ASSERT_EQ(e->GetDeckSelection(), twinSlot);
    Tap(s, *e, SDL_SCANCODE_K, 0);
    EXPECT_EQ(e->GetDeckCardId(twinSlot), 0);
    ASSERT_EQ(e->GetFlyingCount(), 1);
    // Change the filter at once: the rebuild counts the removed copy as available already.
    Tap(s, *e, SDL_SCANCODE_RETURN, 1);
    ASSERT_EQ(e->GetState(), DM::kState_FilterMenu);
    Tap(s, *e, SDL_SCANCODE_DOWN, 1);
    EXPECT_GT(e->GetLibraryVersion(), version);
    Tap(s, *e, SDL_SCANCODE_K, 1);
    WaitLanded(s, *e);
    const int32 twin = PositionOf(*e, kTwin);
    ASSERT_GE(twin, 0);
    EXPECT_EQ(e->GetLibraryAvailable(twin), 2) << "three owned, one left in the deck";
    // Confirm on the emptied slot changes nothing.
    Tap(s, *e, SDL_SCANCODE_LEFT);
}

TEST(CardDeckManager, LeavingIsRefusedUnderSixteenAndTheDeckIsWrittenBack) {
    Scope s;
    auto e = Editor();
    // 15 cards: cancel opens the prompt; acknowledging it goes back to the library.
    Tap(s, *e, SDL_SCANCODE_J);
    ASSERT_EQ(e->GetState(), DM::kState_ExitCheck);
    ASSERT_NE(e->GetExitPrompt(), nullptr);
    EXPECT_EQ(e->GetExitPrompt()->GetKind(), DM::kExitPromptKind);
    for (int32 i = 0; i < 300 && e->GetState() == DM::kState_ExitCheck; ++i) Tap(s, *e, SDL_SCANCODE_K, 2);
    EXPECT_EQ(e->GetState(), DM::kState_Library);
    EXPECT_FALSE(e->m_done);
    // The 16th card (a twin has a copy left) and cancel finishes.
    SelectInLibrary(s, *e, kTwin);
    Tap(s, *e, SDL_SCANCODE_K);
    EXPECT_EQ(e->GetDeckCardId(15), kTwin);
    Tap(s, *e, SDL_SCANCODE_J);
    EXPECT_TRUE(e->m_done);
    EXPECT_EQ(e->GetState(), DM::kState_Finished);
    SaveManager::GetSaveSlot().rCardsDeck[15] = 0;
    e.reset();
    EXPECT_EQ(SaveManager::GetSaveSlot().rCardsDeck[15], uint32(kTwin));
    EXPECT_EQ(SaveManager::GetSaveSlot().rCardsDeck[0], uint32(kPlain1));
}

TEST(CardDeckManager, WithoutCancelNothingLeavesAndAnEarlyDeleteWritesEmptySlotsAsZero) {
    Scope s;
    SaveData& slot = SaveManager::GetSaveSlot();
    slot.rCardsDeck[15] = 999;  // no card of the data: an empty slot
    tbLogCapture log;
    auto e = Editor(-1, false);
    EXPECT_TRUE(log.Contains("which is no card"));
    EXPECT_EQ(e->GetDeckCardId(15), 0);
    Tap(s, *e, SDL_SCANCODE_J);
    EXPECT_EQ(e->GetState(), DM::kState_Library) << "cancel does nothing until it is allowed";
    Tap(s, *e, SDL_SCANCODE_LEFT);
    ASSERT_EQ(e->GetState(), DM::kState_Deck);
    for (int32 i = 0; i < 4 && e->GetDeckSelection() % 4 > 0; ++i) Tap(s, *e, SDL_SCANCODE_LEFT);
    for (int32 i = 0; i < 4 && e->GetDeckSelection() / 4 > 0; ++i) Tap(s, *e, SDL_SCANCODE_UP);
    ASSERT_EQ(e->GetDeckSelection(), 0);
    Tap(s, *e, SDL_SCANCODE_K);
    e.reset();
    EXPECT_EQ(slot.rCardsDeck[0], 0u);
    EXPECT_EQ(slot.rCardsDeck[15], 0u);
    EXPECT_EQ(slot.rCardsDeck[1], uint32(kPlain1));
}

TEST(CardDeckManager, FocusCardOpensOnItsPositionAndMissingCardsOpenKindTwo) {
    Scope s;
    auto e = Editor(kPlain1);
    EXPECT_EQ(e->GetLibrarySelection(), PositionOf(*e, kPlain1));
    EXPECT_EQ(e->GetHintCardId(), kPlain1);
    e.reset();
    SaveManager::GetSaveSlot().uPlayerUpgrades = ZovaDefines::GetAbilityMask(DM::kHintItem);
    DM::s_openDeckOnMissingCards = true;
    InventoryMenu::s_openCardsTab = true;
    e = Editor();
    EXPECT_EQ(e->GetFilterKind(), DM::kFilter_Undiscovered);
    EXPECT_TRUE(e->IsCardInfoShown());
    EXPECT_EQ(e->GetInfoPage(), 2);
    EXPECT_FALSE(DM::s_openDeckOnMissingCards);
    EXPECT_FALSE(DM::s_deckEditRequested) << "the card tab's request is the inventory's cards-tab request";
}

TEST(CardDeckManager, AnEmptyCollectionGetsUnlimitedBasicsAndRandomCounts) {
    Scope s;
    SaveData& slot = SaveManager::GetSaveSlot();
    slot = SaveData();
    auto e = Editor();
    for (int32 id = 1; id <= 4; ++id) EXPECT_EQ(slot.rCardsCollected[id], -1) << id;
    EXPECT_LE(slot.rCardsCollected[kUnique], 1);
    for (int32 id = 6; id < kCardTotal; ++id) EXPECT_LE(slot.rCardsCollected[id], 11) << id;
    for (int32 id = kCardTotal; id < DM::kCardCollectedMax; ++id) EXPECT_EQ(slot.rCardsCollected[id], 0);
}

TEST(CardDeckManager, OpponentDecksWrapPastDeckZeroAndAreNeverWrittenBack) {
    Scope s;
    tbGameFlow::ChangeState(GAMESTATE_CARDURR_DECKUTIL, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f);
    for (int32 i = 0; i < 600 && (tbGameFlow::IsChangingState() || tbGameFlow::HasTransition()); ++i)
        tbGameFlow::Update(kStep);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_CARDURR_DECKUTIL);
    const SaveData before = SaveManager::GetSaveSlot();
    {
        auto e = Editor();
        EXPECT_TRUE(e->IsAiDeckMode());
        EXPECT_EQ(e->GetAiDeckIndex(), 1);
        EXPECT_EQ(e->GetDeckCardId(0), kPlain3);
        EXPECT_EQ(e->GetLibraryCount(), kCardTotal - 1) << "every card is offered";
        const struct {
            int32 key, index, firstCard;
        } steps[] = {
            {SDL_SCANCODE_DOWN, 2, kCountdown}, {SDL_SCANCODE_DOWN, 1, kPlain3}, {SDL_SCANCODE_UP, 2, kCountdown}};
        for (const auto& c : steps) {
            s.input.Key(SDL_SCANCODE_RETURN, true);
            Frames(s, *e, 2);
            Tap(s, *e, c.key, 1);
            s.input.Key(SDL_SCANCODE_RETURN, false);
            Frames(s, *e, 1);
            EXPECT_EQ(e->GetAiDeckIndex(), c.index);
            EXPECT_EQ(e->GetDeckCardId(0), c.firstCard);
            // Start pressed also opened the filter menu: close it again.
            if (e->GetState() == DM::kState_FilterMenu) Tap(s, *e, SDL_SCANCODE_J);
        }
    }
    EXPECT_EQ(std::memcmp(SaveManager::GetSaveSlot().rCardsDeck, before.rCardsDeck, sizeof(before.rCardsDeck)), 0);
    tbGameFlow::Reset();
}

TEST(DeckInfoDisplay, TotalsBarsAndTheGaugeFollowTheDeck) {
    Scope s;
    SaveData& slot = SaveManager::GetSaveSlot();
    for (uint32& id : slot.rCardsDeck) id = 0;
    {
        auto e = Editor();
        e->ComputeDeckTotals();
        EXPECT_EQ(e->CountDeckCards(), 0);
        EXPECT_EQ(e->m_maxDirectionTotal, 0);
        // Page 1 shows the deck information.
        Tap(s, *e, SDL_SCANCODE_M);
        ASSERT_TRUE(e->IsDeckInfoShown());
        DeckInfoDisplay* info = e->GetDeckInfo();
        EXPECT_FALSE(info->IsGaugeShown()) << "an empty deck shows no gauge";
        for (int32 d = 0; d < 4; ++d) {
            const DeckArrowBar* bar = info->GetBar(d);
            for (int32 i = 0; i < DeckArrowBar::kPlaces; ++i) EXPECT_EQ(bar->GetLook(i), DeckArrowBar::kLook_Empty);
            EXPECT_EQ(bar->GetLook(DeckArrowBar::kArrowElement), DeckArrowBar::kLook_Arrow);
            EXPECT_EQ(bar->GetLook(DeckArrowBar::kElements - 1), DeckArrowBar::kLook_Hidden);
        }
        // Unchanged, the page is not laid out again.
        const int32 rebuilds = info->GetRebuildCount();
        Frames(s, *e, 5);
        EXPECT_EQ(info->GetRebuildCount(), rebuilds);
    }
    // 17 arrows up: 16 places filled by kind order, then the arrow; never past 18 elements.
    const int32 deck[16] = {kDouble, kDouble, kBomber, kCountdown, kCountdown, kUnique, kPlain1, kPlain1,
                            kPlain1, kPlain1, kPlain1, kPlain1,    kPlain1,    kPlain1, kPlain1, kPlain1};
    for (int32 i = 0; i < 16; ++i) slot.rCardsDeck[i] = uint32(deck[i]);
    slot.rCardsCollected[kUnique] = 1;
    auto e = Editor();
    e->ComputeDeckTotals();
    EXPECT_EQ(e->m_arrowTotals[0][0], 11) << "strength 1 up";
    EXPECT_EQ(e->m_arrowTotals[1][0], 2) << "cards with strength 2 up";
    EXPECT_EQ(e->m_arrowTotals[2][0], 1);
    EXPECT_EQ(e->m_arrowTotals[4][0], 2);
    EXPECT_EQ(e->m_directionTotals[0], 16);
    EXPECT_EQ(e->m_abilityTotals[kCardAbility_SwitchH], 1);
    slot.rCardsDeck[0] = kPlain1;
    Tap(s, *e, SDL_SCANCODE_M);
    DeckInfoDisplay* info = e->GetDeckInfo();
    EXPECT_TRUE(info->IsGaugeShown());
    EXPECT_EQ(info->GetGaugeFrame(), 32 - 16);
    EXPECT_STREQ(info->GetCountText(), "16/16");
    const DeckArrowBar* up = info->GetBar(0);
    const int32 looks[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 4, 4};
    for (int32 i = 0; i < 16; ++i) EXPECT_EQ(up->GetLook(i), looks[i]) << i;
    EXPECT_EQ(up->GetLook(16), DeckArrowBar::kLook_Arrow);
    EXPECT_EQ(up->GetNotchCount(), 17);
}

TEST(CardTabMenu, CheatFramesAndTheDeckRequestGate) {
    Scope s;
    const struct { int32 cheat, item; } frames[] = {{-2, 180}, {-3, 181}, {-4, 182}, {0, 179}, {-1, 179}, {7, 179}};
    for (const auto& c : frames) EXPECT_EQ(CardTabMenu::CheatItemFor(c.cheat), c.item) << c.cheat;
    // Without a gameplay world the deck item only plays the refusal.
    EXPECT_FALSE(CardTabMenu::CanRequestDeckEditor());
    SaveData& slot = SaveManager::GetSaveSlot();
    slot.rCardsCheat[0] = -3;
    slot.rCardsCheat[1] = 0;
    slot.rCardsCheat[2] = -2;
    CardTabMenu tab(nullptr, nullptr);
    tab.OnOpen();
    EXPECT_EQ(tab.GetItemType(0), CardTabMenu::kDeckItem);
    EXPECT_EQ(tab.GetItemType(1), 181);
    EXPECT_EQ(tab.GetItemType(2), 179);
    EXPECT_EQ(tab.GetItemType(3), 180);
    InventoryMenu::s_openCardsTab = false;
    tab.SelectItem(0, true);
    EXPECT_FALSE(DM::s_deckEditRequested);
    // The refresh byte makes the frames follow the slot at the next update.
    slot.rCardsCheat[1] = -4;
    g_sessionManager.GetLevelState().m_byte1 = 1;
    tab.Update(kStep);
    EXPECT_EQ(tab.GetItemType(2), 182);
    EXPECT_EQ(g_sessionManager.GetLevelState().m_byte1, 0);
    tab.SelectItem(2, true);
    EXPECT_EQ(tab.GetShown(), 2);
}

}  // namespace CardDeckManagerTests
