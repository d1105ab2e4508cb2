#pragma once

#include <vector>

#include "cards/CardDataFormat.h"
#include "cards/CardMatchParams.h"
#include "core/tbTypes.h"

class CardGameCard;
class CardGameManager;
class tbAnimComponent;
struct CardBattleRecord;
struct CardMultiplayerSettings;
struct CardPiece;
struct DialogueSpeaker;

/// Turns the params of a match into a ready board: the table and its painting, the gems, rocks
/// and pits, both decks with the cards the opponent won and the slots the player took, the
/// side furniture, the opening texts and who moves first. Its working lists live only while
/// it runs.
class CardMatchSetup {
public:
    /// The gem cells of the placement rules -2 to -8, drawn from the match stream.
    static constexpr int32 kFirstGemRule = -2;
    static constexpr int32 kLastGemRule = -8;
    static constexpr int32 kTwoPlayerBoards = 14;

    CardMatchSetup(CardGameManager& manager, const CardMatchParams& params);
    void Run();

    /// The cells rule `rule` picks, as many as it holds (at most 3); `stream` draws in order.
    template <typename Stream>
    static int32 GemRuleCells(int32 rule, Stream&& stream, int32 out[3]);
    static int32 TwoPlayerGemCount(int32 board);
    static int32 TwoPlayerObstacleLimit(int32 board);
    static const char* TablePath(int32 table);

private:
    void Reset();
    void ResetBossAndEffects();
    void ResetBoardCounts();
    void ResetMatchKind();
    void ResetMoves();
    void ResetPrizeAndEnd();
    void BaseLayout();
    void LoadTable(int32 table);
    void SetUpBattle(int32 battle);
    void SetUpPlain();
    void SetUpTwoPlayer();
    /// Lays out `board` of the card data; one the data lacks is named in the log and the match
    /// plays the standard board.
    void SetUpDataBoard(int32 board);
    void TwoPlayerPortraits(const CardMultiplayerSettings& settings);
    /// The theme the session chose if the slot has opened it, else one of the opened at random.
    int32 ChooseTwoPlayerTheme(int32 chosen, int32 board);
    void DrawTwoPlayerGems(int32 board);
    /// The theme's table and, now and then, its obstacles: the citadel's rocks, the hawfel's pits.
    void DrawTwoPlayerTable(int32 theme, int32 board);
    void PlaceListedGems(const CardBattleRecord& r);
    void PlaceListedRocks(const CardBattleRecord& r);
    void PlaceListedPits(const CardBattleRecord& r);
    void BattlePortraits(const CardBattleRecord& r);
    void MakePortrait(int32 side, const char* bundle, int32 palette, f32 paletteMix);
    void TrimAndOffset();
    void PaintTable();
    struct TablePaint;
    void ClearTableCell(const TablePaint& paint, int32 cx, int32 cy, bool clearBg, bool clearLight, bool clearDark);
    void ScatterTableStars();
    tbAnimComponent* MakeFramePiece(int32 x, int32 y, const char* bundle, const char* sequence, f32 z, int32 palette);
    void PaintTableCell(const TablePaint& paint, int32 x, int32 y, bool cardia);
    static const char* GraveyardPiece(bool right, bool left, bool up, bool down);
    void AddPegsAndStrips(const TablePaint& paint, int32 x, int32 y);
    void BuildDecks();
    void BuildDeck(int32 side);
    void LoadBattleDeck(int32 side, CardPiece* built, int32& count);
    void LoadSavedDeck(int32 side, CardPiece* built, int32& count);
    void DealCheatCards();
    void LoadRecordDeck(const CardDeckRecord& deck, int32 side, CardPiece* built, int32& count);
    int32 ReturnWonCard(int32 side, CardPiece* built);
    void OrderDeck(int32 side, CardPiece* built, bool* early, bool* won, int32 count);
    void ShuffleDeck(CardPiece* built, bool* early, bool* won, int32 count);
    void BuildFurniture();
    void BuildGemDisplay();
    void PlaceAtRandom();
    /// The board's empty cells, and its edge cells too when `edges`.
    std::vector<int32> FreeCells(bool edges) const;
    bool IsGemCell(int32 cell) const;
    void PlaceRandomGems();
    /// Rocks on free cells, away from the gems if asked; the first may lie on the first gem.
    void PlaceRandomRocks();
    void PlaceRandomPits();
    void BuildCursorAndMarkers();
    void BuildBanner();
    void BuildGemSweep();
    void ChooseFirstPlayer();
    /// A position list entry or -1 (logged) when it names no cell.
    int32 CheckedCell(const char* list, int32 value) const;
    int32 PickCandidate(std::vector<int32>& candidates);
    const DialogueSpeaker* PlayerSpeaker() const;

    CardGameManager& m;
    const CardMatchParams& m_params;
    const CardBattleRecord* m_battle = nullptr;
    std::vector<CardGameCard*> m_preplaced[2];
    std::vector<int32> m_listA;
    std::vector<int32> m_listB;
    bool m_randomGems = false;
    bool m_randomRocks = false;
    bool m_randomPits = false;
    bool m_rocksAvoidGems = false;
    bool m_gemsOnEdges = false;
    bool m_rockOnFirstGem = false;
    bool m_wamsel = false;
    int32 m_randomRockCount = 0;
    int32 m_randomPitCount = 0;
};

template <typename Stream>
int32 CardMatchSetup::GemRuleCells(int32 rule, Stream&& stream, int32 out[3]) {
    switch (rule) {
        case -2: {
            static constexpr int32 kSets[4][3] = {{6, 13, 17}, {7, 11, 18}, {7, 13, 16}, {8, 11, 16}};
            const uint32 pick = stream() % 4u;
            for (int32 i = 0; i < 3; ++i) out[i] = kSets[pick][i];
            return 3;
        }
        case -3: {
            static constexpr int32 kList[2] = {8, 13};
            const int32 first = int32(stream() % 2u);
            for (int32 i = first; i < 2; ++i) out[i - first] = kList[i];
            return 2 - first;
        }
        case -4:
            out[0] = 12;
            out[1] = stream() % 2u == 0 ? 11 : 13;
            out[2] = stream() % 2u == 0 ? 7 : 17;
            return 3;
        case -5:
            out[0] = stream() % 2u == 0 ? 6 : 7;
            out[1] = stream() % 2u == 0 ? (out[0] == 6 ? 7 : 6) : 8;
            out[2] = 16 + int32(stream() % 3u);
            return 3;
        case -6:
            out[0] = 17;
            out[1] = 18;
            out[2] = 6 + int32(stream() % 3u);
            return 3;
        case -7: {
            static constexpr int32 kSets[4][3] = {{6, 7, 11}, {7, 8, 13}, {11, 16, 17}, {17, 18, 13}};
            const uint32 pick = stream() % 4u;
            for (int32 i = 0; i < 3; ++i) out[i] = kSets[pick][i];
            return 3;
        }
        case -8:
            out[0] = stream() % 2u == 0 ? 6 : 7;
            out[1] = stream() % 2u == 0 ? 11 : 12;
            out[2] = out[0] == 6 ? 17 : 16;
            return 3;
        default: return 0;
    }
}
