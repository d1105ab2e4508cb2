#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "CardDataScope.h"
#include "cards/CardDataManager.h"
#include "cards/CardDataResource.h"
#include "core/tbReferenceHash.h"
#include "data/tbPakFile.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "tbCardDataWriter.h"
#include "tbLogCapture.h"
#include "tbPakWriter.h"
#include "tbSampleCards.h"
#include "tbTempFolder.h"

namespace CardDataManagerTests {

namespace {

void PutWord(std::vector<uint8>& bytes, uint32 at, uint32 value) { std::memcpy(bytes.data() + at, &value, 4); }
uint32 WordAt(const std::vector<uint8>& bytes, uint32 at) {
    uint32 value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

}  // namespace

TEST(CardDataManager, SampleFileRoundTripsThroughTheWriter) {
    CardDataScope scope;
    ASSERT_TRUE(g_cardData.IsLoaded());
    EXPECT_EQ(g_cardData.GetCardCount(), tbSampleCards::kSampleCardCount);
    EXPECT_EQ(g_cardData.GetBattleCount(), tbSampleCards::kSampleBattleCount);

    const CardRecord& warlord = g_cardData.GetCard(17);
    EXPECT_STREQ(warlord.GetName(), "warlord");
    EXPECT_EQ(warlord.type, 17);
    EXPECT_TRUE(warlord.IsUnique());
    EXPECT_STREQ(warlord.GetPortraitBundle(), tbSampleCards::kPortraitPath);
    EXPECT_EQ(warlord.arrows[kCardArrow_Normal][0], 3);
    EXPECT_EQ(warlord.arrows[kCardArrow_Blocker][2], 1);
    EXPECT_EQ(warlord.abilities[kCardAbility_Slammer], 1);
    EXPECT_EQ(warlord.hintKind, -21);

    const CardBoardRecord& preplaced = g_cardData.GetBoard(3);
    EXPECT_EQ(preplaced.baseBoard, 1);
    ASSERT_NE(preplaced.GetCellCard(1, 1), nullptr);
    EXPECT_STREQ(preplaced.GetCellCard(1, 1)->GetName(), "ogre");
    EXPECT_TRUE(preplaced.IsCellSide0(1, 1));
    EXPECT_STREQ(preplaced.GetCellCard(3, 3)->GetName(), "mason");
    EXPECT_FALSE(preplaced.IsCellSide0(3, 3));
    EXPECT_EQ(preplaced.GetCellCard(0, 0), nullptr);
    EXPECT_EQ(g_cardData.GetBoard(1).cells[2 + 5 * 2], kCardCell_Empty);
    EXPECT_EQ(g_cardData.GetBoard(1).cells[0], kCardCell_Edge);

    const CardMovesList& moves = g_cardData.GetMovesList(1);
    ASSERT_EQ(moves.m_moveCount, 3);
    const CardAIMove last = moves.GetItem(2).Get();
    EXPECT_EQ(last.x, 3);
    EXPECT_EQ(last.type, 1);
    EXPECT_TRUE(last.winning);
    EXPECT_FALSE(moves.GetItem(0).Get().winning);

    const CardBattleRecord& battle = g_cardData.GetBattle(g_cardData.FindBattleIndex("battle1"));
    EXPECT_STREQ(g_cardData.GetString(battle.afterMatchDialogues[1]), "NPC_card_lost");
    EXPECT_EQ(battle.GetPlayerDeck(), nullptr);
    EXPECT_STREQ(battle.GetOpponentDeck().GetName(), "opponentBasic");
    g_saveSlot.uGameCompleteCount = 1;
    EXPECT_STREQ(battle.GetOpponentDeck().GetName(), "opponentUnique");
    g_saveSlot.uGameCompleteCount = 0;
}

TEST(CardDataManager, ArrowStrengthWeighsEachKind) {
    CardRecord card = {};
    card.arrows[kCardArrow_Normal][0] = 2;
    card.arrows[kCardArrow_Blocker][0] = 1;
    card.arrows[kCardArrow_Countdown][1] = 1;
    card.arrows[kCardArrow_Conveyor][2] = 1;
    card.arrows[kCardArrow_Bomb][3] = 1;
    const int32 expected[4] = {6, 3, 2, 1};
    for (int32 side = 0; side < 4; ++side) EXPECT_EQ(card.GetArrowStrength(side), expected[side]) << side;
    EXPECT_EQ(card.CountArrowDirections(), 4);
    EXPECT_TRUE(card.HasDoubleArrow());
    EXPECT_FALSE(card.HasSingleArrow());
    EXPECT_TRUE(card.HasArrowKind(kCardArrow_Bomb));

    CardRecord pseudo = {};
    const struct {
        int32 type;
        const char* bundle;
    } bundles[] = {{-3, "cards/cardCheater.anb"},
                   {-2, "cards/cardCheater.anb"},
                   {0, "cards/carder.anb"},
                   {-7, "cards/carder.anb"}};
    for (const auto& c : bundles) {
        pseudo.type = c.type;
        EXPECT_STREQ(pseudo.GetPortraitBundle(), c.bundle) << c.type;
    }
}

TEST(CardDataManager, NameLookupsHitAndMiss) {
    CardDataScope scope;
    EXPECT_EQ(g_cardData.FindCardIndex("ghoul"), 14);
    EXPECT_EQ(g_cardData.FindCardIndex("nobody"), 0);
    EXPECT_EQ(g_cardData.FindDeckIndex("starterDeck"), 1);
    EXPECT_EQ(g_cardData.FindDeckIndex("nobody"), -1);
    EXPECT_EQ(g_cardData.FindBattleIndex("tutorial"), 6);
    EXPECT_EQ(g_cardData.FindBattleIndex("challenge5"), 5);
    EXPECT_EQ(g_cardData.FindBattleIndex("nobody"), -1);
    EXPECT_EQ(g_cardData.FindCard(tbSampleCards::kSampleCardCount), nullptr);
    EXPECT_EQ(g_cardData.FindCard(-1), nullptr);
    EXPECT_EQ(g_cardData.FindBattle(99), nullptr);
}

TEST(CardDataManager, LoadsOnceAndReleasesToUnloaded) {
    CardDataScope scope;
    g_cardData.LoadCardData();
    const CardDataResource* resource = CardDataResource::GetCache().Find("cards/carddata.crd");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->GetReferenceCount(), 1);
    EXPECT_EQ(resource->m_pHeader->m_fixedUp, 1u);

    SaveManager::AddLinkedCardBattles(2, 5);
    g_cardData.Release();
    EXPECT_FALSE(g_cardData.IsLoaded());
    EXPECT_EQ(g_cardData.GetCardCount(), 0);
    EXPECT_EQ(CardDataResource::GetCache().Find("cards/carddata.crd"), nullptr);
    EXPECT_EQ(SaveManager::GetLinkedCardBattles(2), 0u);

    g_cardData.LoadCardData();
    EXPECT_TRUE(g_cardData.IsLoaded());
}

TEST(CardDataManager, ReadsTheArchiveAndKeepsItsBundles) {
    tbTempFolder folder;
    std::string error;
    ASSERT_TRUE(tbSampleCards::Write(folder.Path(), &error)) << error;
    g_cardData.Release();
    g_cardData.LoadCardData();
    ASSERT_TRUE(g_cardData.IsLoaded());
    EXPECT_EQ(g_cardData.GetLoadedAnimCount(), int32(tbSampleCards::Bundles().size()));
    // The archive is let go; the data and the listed bundles stay.
    EXPECT_EQ(tbPakFile::GetCache().Find("card_game_battle.pak"), nullptr);
    EXPECT_STREQ(g_cardData.GetCard(5).GetName(), "guard");
    g_cardData.LoadBackgroundPak();
    EXPECT_TRUE(g_cardData.HasBackgroundPak());
    g_cardData.DropAnimOverrides();
    g_cardData.Release();
    EXPECT_EQ(g_cardData.GetLoadedAnimCount(), 0);
    EXPECT_FALSE(g_cardData.HasBackgroundPak());
}

TEST(CardDataManager, RefusesDamagedFilesWithOneLine) {
    const std::vector<uint8> good = tbSampleCards::BuildCardData();
    const uint32 stringsSize = WordAt(good, 12);
    const uint32 cardsAt = WordAt(good, 32);
    std::vector<uint8> flipped = good, zeroed(good.size(), 0);
    flipped[flipped.size() / 2] ^= 0xFF;
    const struct {
        const char* what;
        std::vector<uint8> bytes;
        /// Damage after the writing; the other cases are files a tool wrote wrong, which
        /// carry a good mark.
        bool afterWriting = false;
    } cases[] = {
        {"short header", std::vector<uint8>(good.begin(), good.begin() + 100), true},
        {"flipped", flipped, true},
        {"zeroed", zeroed, true},
        {"empty", {}, true},
        {"table past the end",
         [&] {
             std::vector<uint8> b = good;
             PutWord(b, 144, uint32(b.size()) - 8);
             return b;
         }()},
        {"count too large",
         [&] {
             std::vector<uint8> b = good;
             PutWord(b, 28, 0x40000000u);
             return b;
         }()},
        {"bad string offset",
         [&] {
             std::vector<uint8> b = good;
             PutWord(b, cardsAt + 148 * 3, stringsSize + 4);
             return b;
         }()},
        {"a card in a layout",
         [&] {
             std::vector<uint8> b = good;
             const uint32 boardsAt = WordAt(good, 4 + 16 * kCardTable_Boards + 12);
             const uint32 board = 1, record = sizeof(CardBoardRecord);
             EXPECT_EQ(WordAt(good, boardsAt + board * record + 8), 0u);  // a layout of its own
             PutWord(b, boardsAt + board * record + 28 + 4 * 12, 7);
             return b;
         }()},
        {"unterminated strings",
         [&] {
             std::vector<uint8> b = good;
             b[WordAt(good, 16) + stringsSize - 1] = 'x';
             return b;
         }()},
    };
    for (const auto& c : cases) {
        std::vector<uint8> bytes = c.bytes;
        if (!c.afterWriting) CardDataFormat::kMark.Sign(bytes.data(), uint32(bytes.size()));
        tbLogCapture log;
        CardDataScope scope(bytes);
        EXPECT_FALSE(g_cardData.IsLoaded()) << c.what;
        size_t lines = 0;
        for (size_t at = log.Text().find("no card data is loaded"); at != std::string::npos;
             at = log.Text().find("no card data is loaded", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << c.what << ": " << log.Text();
        EXPECT_EQ(g_cardData.FindCard(1), nullptr);
    }
}

}  // namespace CardDataManagerTests
