#pragma once

#include <string>
#include <vector>

#include "cards/CardDataFormat.h"
#include "core/tbTypes.h"

/// Builds "cards/carddata.crd" from readable rows: names and bundle paths as text, arrows per
/// kind and side, decks and battles naming their parts by record index. The writer interns the
/// strings, hashes the names and lays out the nine tables.
class tbCardDataWriter {
public:
    struct Card {
        std::string name;
        std::string portraitBundle;
        std::string faceSequence;
        std::string nameTextKey;
        uint32 flags = 0;
        int32 value = 0;
        int32 group = 1;
        int32 tier = 0;
        int32 hintValue = 0;
        int32 hintKind = 0;
        int32 arrows[kCardArrowKindCount][kCardSideCount] = {};
        int32 abilities[kCardAbilityCount] = {};
    };
    struct Deck {
        std::string name;
        int32 cards[kCardDeckSize] = {};
        uint32 flags[kCardDeckSize] = {};
        int32 replacementCards[kCardDeckSize] = {};
        uint32 replacementFlags[kCardDeckSize] = {};
    };
    struct Board {
        std::string name;
        int32 baseBoard = 0;
        int32 startRow = 2;
        int32 startColumn = 2;
        f32 originX = 0.0f;
        f32 originY = 0.0f;
        int32 cells[kCardBoardCells] = {};
    };
    struct Battle {
        std::string name;
        std::string speaker;
        std::string nameText;
        std::string afterMatchDialogues[3];
        /// Every other field as stored; the writer fills the name, hashes and string offsets.
        CardBattleRecord record = {};
    };

    /// Each returns the new record's index.
    int32 AddCard(const Card& card);
    int32 AddDeck(const Deck& deck);
    int32 AddOrder(const CardOrderRecord& order);
    int32 AddBoard(const Board& board);
    int32 AddAI(const CardAIRecord& ai);
    /// A move list with its items, appended to the item table.
    int32 AddMovesList(const std::vector<CardAIMove>& moves);
    int32 AddBattle(const Battle& battle);

    std::vector<uint8> Build() const;

    /// The rows of a playing board: the edge ring around a 3 x 3 (or given) field of cells.
    static Board MakeFieldBoard(const std::string& name, int32 width, int32 height);

private:
    uint32 Intern(const std::string& text);

    std::string m_strings = std::string(1, '\0');
    std::vector<CardRecord> m_cards;
    std::vector<CardDeckRecord> m_decks;
    std::vector<CardOrderRecord> m_orders;
    std::vector<CardBoardRecord> m_boards;
    std::vector<CardAIRecord> m_ai;
    std::vector<CardMovesListItem> m_moveItems;
    std::vector<CardMovesList> m_moveLists;
    std::vector<CardBattleRecord> m_battles;
};
