#include "tbCardDataWriter.h"

#include <cstring>

#include "cards/CardDataFormat.h"
#include "core/tbHash.h"

namespace {

uint32 HashOf(const std::string& text) { return text.empty() ? 0 : tbHash::HashString(text.c_str()); }

}  // namespace

uint32 tbCardDataWriter::Intern(const std::string& text) {
    if (text.empty()) return 0;
    const std::string key = text + std::string(1, '\0');
    const size_t found = m_strings.find(key);
    if (found != std::string::npos && (found == 0 || m_strings[found - 1] == '\0')) return uint32(found);
    const uint32 at = uint32(m_strings.size());
    m_strings += key;
    return at;
}

int32 tbCardDataWriter::AddCard(const Card& card) {
    CardRecord r = {};
    r.name = Intern(card.name);
    r.nameHash = HashOf(card.name);
    r.type = int32(m_cards.size());
    r.portraitBundle = Intern(card.portraitBundle);
    r.faceAnimHash = HashOf(card.faceSequence);
    r.nameTextKey = HashOf(card.nameTextKey);
    r.flags = card.flags;
    r.value = card.value;
    r.group = card.group;
    r.tier = card.tier;
    r.hintValue = card.hintValue;
    r.hintKind = card.hintKind;
    std::memcpy(r.arrows, card.arrows, sizeof(r.arrows));
    std::memcpy(r.abilities, card.abilities, sizeof(r.abilities));
    m_cards.push_back(r);
    return r.type;
}

int32 tbCardDataWriter::AddDeck(const Deck& deck) {
    CardDeckRecord r = {};
    r.name = Intern(deck.name);
    r.nameHash = HashOf(deck.name);
    std::memcpy(r.cards, deck.cards, sizeof(r.cards));
    std::memcpy(r.flags, deck.flags, sizeof(r.flags));
    std::memcpy(r.replacementCards, deck.replacementCards, sizeof(r.replacementCards));
    std::memcpy(r.replacementFlags, deck.replacementFlags, sizeof(r.replacementFlags));
    m_decks.push_back(r);
    return int32(m_decks.size() - 1);
}

int32 tbCardDataWriter::AddOrder(const CardOrderRecord& order) {
    m_orders.push_back(order);
    return int32(m_orders.size() - 1);
}

int32 tbCardDataWriter::AddBoard(const Board& board) {
    CardBoardRecord r = {};
    r.name = Intern(board.name);
    r.nameHash = HashOf(board.name);
    r.baseBoard = board.baseBoard;
    r.startRow = board.startRow;
    r.startColumn = board.startColumn;
    r.originX = board.originX;
    r.originY = board.originY;
    std::memcpy(r.cells, board.cells, sizeof(r.cells));
    m_boards.push_back(r);
    return int32(m_boards.size() - 1);
}

int32 tbCardDataWriter::AddAI(const CardAIRecord& ai) {
    m_ai.push_back(ai);
    return int32(m_ai.size() - 1);
}

int32 tbCardDataWriter::AddMovesList(const std::vector<CardAIMove>& moves) {
    CardMovesList list = {0, int32(m_moveItems.size()), int32(moves.size())};
    for (const CardAIMove& move : moves)
        m_moveItems.push_back({uint32(move.handSlot), uint32(move.x), move.y, move.type, move.winning ? 1u : 0u});
    m_moveLists.push_back(list);
    return int32(m_moveLists.size() - 1);
}

int32 tbCardDataWriter::AddBattle(const Battle& battle) {
    CardBattleRecord r = battle.record;
    r.name = Intern(battle.name);
    r.nameHash = HashOf(battle.name);
    r.speakerKey = HashOf(battle.speaker);
    r.nameTextHash = HashOf(battle.nameText);
    for (int32 i = 0; i < 3; ++i) r.afterMatchDialogues[i] = Intern(battle.afterMatchDialogues[i]);
    m_battles.push_back(r);
    return int32(m_battles.size() - 1);
}

tbCardDataWriter::Board tbCardDataWriter::MakeFieldBoard(const std::string& name, int32 width, int32 height) {
    Board board;
    board.name = name;
    const int32 left = (kCardBoardSize - width) / 2, top = (kCardBoardSize - height) / 2;
    for (int32 y = top - 1; y <= top + height; ++y) {
        for (int32 x = left - 1; x <= left + width; ++x) {
            if (x < 0 || y < 0 || x >= kCardBoardSize || y >= kCardBoardSize) continue;
            const bool inside = x >= left && x < left + width && y >= top && y < top + height;
            board.cells[x + kCardBoardSize * y] = inside ? kCardCell_Empty : kCardCell_Edge;
        }
    }
    return board;
}

std::vector<uint8> tbCardDataWriter::Build() const {
    struct Part {
        const void* data;
        uint32 count;
        uint32 bytes;
    };
    const Part parts[kCardTableCount] = {
        {m_strings.data(), uint32(m_strings.size()), uint32(m_strings.size())},
        {m_cards.data(), uint32(m_cards.size()), uint32(m_cards.size() * sizeof(CardRecord))},
        {m_decks.data(), uint32(m_decks.size()), uint32(m_decks.size() * sizeof(CardDeckRecord))},
        {m_orders.data(), uint32(m_orders.size()), uint32(m_orders.size() * sizeof(CardOrderRecord))},
        {m_boards.data(), uint32(m_boards.size()), uint32(m_boards.size() * sizeof(CardBoardRecord))},
        {m_ai.data(), uint32(m_ai.size()), uint32(m_ai.size() * sizeof(CardAIRecord))},
        {m_moveItems.data(), uint32(m_moveItems.size()), uint32(m_moveItems.size() * sizeof(CardMovesListItem))},
        {m_moveLists.data(), uint32(m_moveLists.size()), uint32(m_moveLists.size() * sizeof(CardMovesList))},
        {m_battles.data(), uint32(m_battles.size()), uint32(m_battles.size() * sizeof(CardBattleRecord))},
    };
    CardDataHeader header = {};
    uint32 end = CardDataFormat::kHeaderSize;
    for (int32 table = 0; table < kCardTableCount; ++table) {
        end = (end + 3u) & ~3u;
        header.m_tables[table].m_count = parts[table].count;
        header.m_tables[table].m_offset = end;
        end += parts[table].bytes;
    }
    std::vector<uint8> out(end, 0);
    uint8* base = out.data();
    std::memcpy(base, &header, sizeof(header));
    for (int32 table = 0; table < kCardTableCount; ++table) {
        if (parts[table].bytes)
            std::memcpy(base + header.m_tables[table].m_offset, parts[table].data, parts[table].bytes);
    }
    CardDataFormat::kMark.Sign(out.data(), uint32(out.size()));
    return out;
}
