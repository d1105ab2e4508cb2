#pragma once

#include "core/tbTypes.h"
#include "data/tbFileMark.h"

// The card data file "cards/carddata.crd": a 148-byte header of nine table descriptors, then
// the tables of fixed-size little-endian records. Every string field of a record is a byte
// offset into the string table; every table descriptor holds an offset from the file start.

/// One table descriptor of the header: two unread words, the count and the table's offset.
struct CardDataTable {
    uint32 m_reserved[2];
    uint32 m_count;
    uint32 m_offset;
};

enum CardDataTableIndex : int32 {
    kCardTable_Strings = 0,
    kCardTable_Cards,
    kCardTable_Decks,
    kCardTable_Orders,
    kCardTable_Boards,
    kCardTable_AI,
    kCardTable_MoveItems,
    kCardTable_MoveLists,
    kCardTable_Battles,
    kCardTableCount,
};

struct CardDataHeader {
    uint32 m_fixedUp;
    CardDataTable m_tables[kCardTableCount];
};

enum CardArrowKind : int32 {
    kCardArrow_Normal = 0,
    kCardArrow_Bomb,
    kCardArrow_Blocker,
    kCardArrow_Countdown,
    kCardArrow_Conveyor,
    kCardArrowKindCount,
};

enum CardAbility : int32 {
    kCardAbility_SwitchH = 0,
    kCardAbility_SwitchV,
    kCardAbility_Slammer,
    kCardAbility_GraveWalker,
    kCardAbility_Fan,
    kCardAbilityCount,
};

constexpr int32 kCardSideCount = 4;
constexpr uint32 kCardFlag_Unique = 0x1;

struct CardRecord {
    uint32 name;
    uint32 nameHash;
    int32 type;
    uint32 portraitBundle;
    uint32 faceAnimHash;
    uint32 nameTextKey;
    uint32 flags;
    int32 value;
    int32 group;
    int32 tier;
    int32 hintValue;
    int32 hintKind;
    int32 arrows[kCardArrowKindCount][kCardSideCount];
    int32 abilities[kCardAbilityCount];

    const char* GetName() const;
    /// Weighted sum of the arrows of a side: a blocker weighs 4, a countdown 3, a conveyor 2.
    int32 GetArrowStrength(int32 side) const;
    bool HasArrow(int32 side) const { return GetArrowStrength(side) != 0; }
    int32 CountArrowDirections() const;
    bool HasSingleArrow() const;
    bool HasDoubleArrow() const;
    bool HasArrowKind(int32 kind) const;
    int32 GetAbility(int32 ability) const { return abilities[ability]; }
    bool IsUnique() const { return (flags & kCardFlag_Unique) != 0; }
    /// The bundle that draws the card's art (the cheat and board pseudo cards have their own).
    const char* GetPortraitBundle() const;
};

constexpr int32 kCardDeckSize = 16;
constexpr uint32 kCardDeckFlag_TakesWonCard = 0x1;
constexpr uint32 kCardDeckFlag_EarlyInDeck = 0x2;

struct CardDeckRecord {
    uint32 name;
    uint32 nameHash;
    int32 cards[kCardDeckSize];
    uint32 flags[kCardDeckSize];
    int32 replacementCards[kCardDeckSize];
    uint32 replacementFlags[kCardDeckSize];

    const char* GetName() const;
};

struct CardOrderRecord {
    uint32 reserved;
    int32 order[kCardDeckSize];
};

constexpr int32 kCardBoardSize = 5;
constexpr int32 kCardBoardCells = kCardBoardSize * kCardBoardSize;
constexpr int32 kCardCell_None = 0;
constexpr int32 kCardCell_Edge = 10000;
constexpr int32 kCardCell_Empty = 10001;
constexpr int32 kCardCell_Side1 = 1 << 30;

struct CardBoardRecord {
    uint32 name;
    uint32 nameHash;
    int32 baseBoard;
    int32 startRow;
    int32 startColumn;
    f32 originX;
    f32 originY;
    int32 cells[kCardBoardCells];

    const char* GetName() const;
    /// The pre-placed card of a cell of a board that names a base board; null for none.
    const CardRecord* GetCellCard(int32 row, int32 column) const;
    bool IsCellSide0(int32 row, int32 column) const;
};

struct CardAIRecord {
    uint32 word0;
    int32 searchPasses;
    f32 blendWeights[5];
    f32 evalWeights[56];
};

struct CardMovesListItem;

struct CardMovesList {
    uint32 reserved;
    int32 firstItem;
    int32 m_moveCount;

    const CardMovesListItem& GetItem(int32 index) const;
};

/// A move of the computer opponent, scripted or searched: the hand slot, the cell and the type
/// (0 to 3 a push up, left, down or right, 4 a plain placement, 5 no move), and whether the
/// line it starts wins.
struct CardAIMove {
    int32 handSlot;
    int32 x;
    int32 y;
    int32 type;
    bool winning;
};

struct CardMovesListItem {
    uint32 handSlot;
    uint32 x;
    int32 y;
    int32 type;
    uint32 winning;

    CardAIMove Get() const { return {int32(handSlot), int32(x), y, type, winning == 1}; }
};

constexpr int32 kCardStartListSize = 8;

struct CardBattleRecord {
    uint32 name;
    uint32 nameHash;
    uint32 speakerKey;
    uint32 nameTextHash;
    int32 board;
    int32 music;
    int32 table;
    int32 firstSide;
    int32 reserved0;
    int32 noDeckEditing;
    int32 playerDeck;
    int32 playerOrder;
    int32 playerHintMoves;
    int32 opponentDeck;
    int32 opponentProfile;
    int32 replayDeck;
    int32 replayProfile;
    int32 opponentOrder;
    int32 opponentMoves;
    int32 turnLimit;
    uint32 gemCount;
    int32 m_gemStartPos[kCardStartListSize];
    uint32 rockCount;
    int32 m_rockStartPos[kCardStartListSize];
    int32 rocksAvoidGems;
    int32 pitCount;
    int32 m_pitStartPos[kCardStartListSize];
    int32 randomSeed;
    int32 reserved1;
    int32 coinBit;
    int32 coins;
    int32 winMoney;
    int32 winExchange;
    int32 lossExchange;
    uint32 afterMatchDialogues[3];
    int32 locationKind;

    const char* GetName() const;
    const CardBoardRecord& GetBoard() const;
    /// Null when side 0 plays the slot's own deck.
    const CardDeckRecord* GetPlayerDeck() const;
    /// The replay deck and profile once the slot has finished the game, where the battle has them.
    const CardDeckRecord& GetOpponentDeck() const;
    const CardAIRecord& GetOpponentAI() const;
};

/// The table shapes and the checks a file passes before it is used.
class CardDataFormat {
public:
    static constexpr uint32 kHeaderSize = 148;
    static constexpr uint32 kRecordSizes[kCardTableCount] = {1, 148, 264, 68, 128, 252, 20, 12, 236};
    static constexpr const char* kPath = "cards/carddata.crd";
    /// The file's mark lies in the table descriptors' reserved words, which nothing else
    /// reads: "TBCD" and the version in the first, a check over the tables in the second.
    static constexpr tbFileMark kMark = {4, 8, 20, kHeaderSize, 0x44434254u /* "TBCD" */, 1};

    /// False, with one log line naming `source`, when the file lacks its mark or no longer
    /// matches its check, a table lies outside the file or a string field points outside the
    /// string table.
    static bool Validate(const uint8* data, uint32 size, const char* source);
};

static_assert(sizeof(CardDataHeader) == CardDataFormat::kHeaderSize, "header layout");
static_assert(sizeof(CardRecord) == 148, "card record layout");
static_assert(sizeof(CardDeckRecord) == 264, "deck record layout");
static_assert(sizeof(CardOrderRecord) == 68, "card order layout");
static_assert(sizeof(CardBoardRecord) == 128, "board record layout");
static_assert(sizeof(CardAIRecord) == 252, "AI record layout");
static_assert(sizeof(CardMovesList) == 12, "move list layout");
static_assert(sizeof(CardMovesListItem) == 20, "move item layout");
static_assert(sizeof(CardBattleRecord) == 236, "battle record layout");
