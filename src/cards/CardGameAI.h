#pragma once

#include <vector>

#include "cards/CardBoardModel.h"
#include "cards/CardDataFormat.h"
#include "core/tbTypes.h"

class tbRandomStream;

/// The computer opponent of a card match. It searches a small game tree of placements and
/// pushes on its own copy of the board (a simplified mirror of the rules), scores positions
/// with the weights of an opponent profile and picks among the best moves with the profile's
/// share of randomness. It also finds the cursor presses that walk to the chosen move.
class CardGameAI {
public:
    static constexpr int32 kNodePool = 512;
    static constexpr int32 kMaxPasses = 6;
    static constexpr int32 kMaxCandidates = 16;
    static constexpr int32 kPathLevelSize = 25;
    static constexpr int32 kMaxPathSteps = 24;
    /// A card with a single arrow on every side, used to test whether a card can be pushed away.
    static constexpr uint32 kProbeSingle = 0x11111;
    /// A card with the universal arrow on every side and both switches.
    static constexpr uint32 kProbeUniversal = 0xD9999;
    // Move types.
    static constexpr int32 kType_Place = 4;
    static constexpr int32 kType_None = 5;
    // Rows of a profile's evaluation weights. "Own" rows count for the side that just moved,
    // "other" rows for its opponent. A row ending in 0 or 1 starts a run indexed by a count.
    /// A card on a gem cell, by the sides (0 to 4) from which no single arrow could push it away.
    static constexpr int32 kWeight_OwnGemClosed0 = 0;
    static constexpr int32 kWeight_OtherGemClosed0 = 5;
    /// Blended into both runs above as the position runs short of moves.
    static constexpr int32 kWeight_CrampedGemClosed0 = 10;
    /// An empty gem cell that own pushers reach, by its sides (1 to 4) held by them or blocked.
    static constexpr int32 kWeight_EmptyGemHeld1 = 15;
    /// An empty gem cell walled in by blocks and the opponent's pushers only.
    static constexpr int32 kWeight_EmptyGemShut = 19;
    /// A card beside a gem that can push the gem's card on along the same line...
    static constexpr int32 kWeight_OwnPushesGemCard = 20;
    static constexpr int32 kWeight_OtherPushesGemCard = 21;
    /// ... after which no single arrow could push that card off the gem.
    static constexpr int32 kWeight_OwnPushLocksGem = 22;
    static constexpr int32 kWeight_OtherPushLocksGem = 23;
    /// An empty gem cell blocked on all four sides.
    static constexpr int32 kWeight_EmptyGemBlocked = 24;
    /// A card beside an empty gem cell with an arrow on its side away from the gem.
    static constexpr int32 kWeight_OwnBackArrowByEmptyGem = 25;
    static constexpr int32 kWeight_OtherBackArrowByEmptyGem = 26;
    /// Arrows on both sides of a card beside a gem that holds an own card with a bare far side:
    /// the gem's card can be pushed to neither side (pinned) or to one of them (slides).
    static constexpr int32 kWeight_OwnGemCardPinned = 27;
    static constexpr int32 kWeight_OwnGemCardSlides = 28;
    /// Arrows on both sides of a card beside a gem that holds the opponent's card.
    static constexpr int32 kWeight_ArrowsAtOtherGemCard = 29;
    // Weights of a profile that have a role of their own.
    static constexpr int32 kWeight_MobilityThreshold = 30;
    static constexpr int32 kWeight_Randomness = 31;
    static constexpr int32 kWeight_WinDepth1 = 32;
    /// The move's cell is a gem cell.
    static constexpr int32 kWeight_MoveOnGem = 35;
    /// The move's cell is where the last card was placed.
    static constexpr int32 kWeight_PushesLastPlaced = 36;
    static constexpr int32 kWeight_OwnCardOnBoard = 37;
    static constexpr int32 kWeight_OtherCardOnBoard = 38;
    static constexpr int32 kWeight_OwnCardInGraveyard = 39;
    static constexpr int32 kWeight_OtherCardInGraveyard = 40;
    /// A card's arrow (no block, no countdown) at a rock on a gem cell.
    static constexpr int32 kWeight_OwnArrowAtGemRock = 41;
    static constexpr int32 kWeight_OtherArrowAtGemRock = 42;
    /// A card's bomb at a rock, or at a card.
    static constexpr int32 kWeight_BombAtRock = 43;
    static constexpr int32 kWeight_BombAtOwnCard = 44;
    static constexpr int32 kWeight_BombAtOtherCard = 45;
    /// A bomb aimed at a plain cell beside a gem that holds a card, with an arrow on the side
    /// facing that gem...
    static constexpr int32 kWeight_BlastByOtherGemCard = 46;
    static constexpr int32 kWeight_BlastByOwnGemCard = 47;
    /// ... or with that side bare, so the blast's push reaches the gem.
    static constexpr int32 kWeight_OtherBlastReachesGem = 48;
    static constexpr int32 kWeight_OwnBlastReachesGem = 49;
    /// The opponent's card on a gem bombs a neighbour that does not face it with an arrow.
    static constexpr int32 kWeight_OtherGemCardBombs = 50;
    /// A card of the mover's hand that blows (a fan).
    static constexpr int32 kWeight_FanInHand = 52;
    /// A rock on a place cell.
    static constexpr int32 kWeight_Rock = 53;
    /// Both sides hold as many gems as the board fills or the opponent runs out of moves.
    static constexpr int32 kWeight_EvenGemsAtEnd = 54;
    /// A unique card, on the mover's hand or its side of the board.
    static constexpr int32 kWeight_UniqueCard = 55;

    /// A position to score: the move that made it (its card, seen from the mover's side, and
    /// its cell), its depth in the search, the mobility of the position before it, and both
    /// hands (three cards each) after it.
    struct EvalNode {
        int32 parentMobility = 0;
        int32 depth = 0;
        const uint32* moverHand = nullptr;
        const uint32* otherHand = nullptr;
        uint32 card = 0;
        int32 x = 0;
        int32 y = 0;
    };
    /// A position's score, whether it is won (1), lost (-1) or open (0), and its mobility.
    struct EvalResult {
        f32 score = 0.0f;
        int32 verdict = 0;
        int32 mobility = 0;
    };
    /// A cursor press from cell (x, y) in direction (dx, dy) on a board whose cells run from
    /// (minX, minY) up to, not including, (maxX, maxY).
    struct CursorPress {
        int32 x, y;
        int32 dx, dy;
        int32 minX, minY, maxX, maxY;
    };

    explicit CardGameAI(const CardBoardModel& model) : m_model(model) {}

    /// The built-in profile, used when a match names none or names one past the data.
    static const CardAIRecord& DefaultProfile();
    /// The mobility threshold weight, which the profile stores as an unsigned integer.
    static uint32 MobilityThreshold(const CardAIRecord& profile);
    static uint32 Code(uint32 word, int32 direction) { return (word >> (4 * direction)) & 0xFu; }
    static int32 PushStrength(uint32 code);
    static int32 ResistStrength(uint32 code);
    /// A present card with the push codes of its four sides and `flags`, CardBoardModel's
    /// kWord_ bits (the other side's, the switches, slammer, grave walker, fan, unique).
    static uint32 MakeCellWord(uint32 up, uint32 left, uint32 down, uint32 right, uint32 flags = 0);
    static uint32 MoveWord(int32 x, int32 y, int32 type) { return uint32(x) | (uint32(y) << 3) | (uint32(type) << 8); }
    static void DirectionVector(int32 direction, int32* dx, int32* dy);
    static int32 DirectionOf(int32 dx, int32 dy);

    CardAIMove ChooseMove(const CardAIRecord& profile, tbRandomStream* random, int32 debugLevel);

    bool CanPush(uint32 cardWord, int32 x, int32 y, int32 dx, int32 dy, bool firstCell) const;
    bool ApplyPush(uint32 cardWord, int32 x, int32 y, int32 dx, int32 dy, int32* trackX, int32* trackY, bool turnOver);
    void ApplyMove(uint32 moveWord, uint32 cardWord);
    /// The score of the position for the side that just moved (its cards without kWord_Other).
    EvalResult Evaluate(const EvalNode& node, const CardAIRecord& profile, int32 debugLevel) const;
    /// One evaluation's running state: the weights, the share of the cramped ones, the other
    /// hand, the sums `o` and `r` the steps add to in turn, and what the board pass counts:
    /// place cells, filled ones (a card or rock), gem cells and whose cards hold them, own gem
    /// cards locked on every side, empty gem cells no card can reach, the moves left (empty
    /// cells and the other hand's pushes) and the empty room.
    struct EvalPass {
        const f32* W = nullptr;
        f32 t = 0.0f;
        const uint32* otherHand = nullptr;
        f32 o = 0.0f, r = 0.0f, uniqueBoard = 0.0f;
        int32 places = 0, filled = 0, gems = 0, ownGems = 0, otherGems = 0, lockedOwnGems = 0;
        int32 unreachableGems = 0, mobility = 0, emptyRoom = 0;
    };
    /// The evaluation's steps, in the order they add to the running sums.
    f32 ScoreMoveItself(const EvalNode& node, const f32* W, bool log) const;
    void ScoreBoard(EvalPass& pass) const;
    void ScorePlacedCard(int32 x, int32 y, uint32 w, EvalPass& pass) const;
    void ScoreGemCard(int32 x, int32 y, bool own, EvalPass& pass) const;
    static EvalResult Conclude(const EvalPass& pass);
    /// The evaluation's parts for one cell, each adding to the running score `r` in turn.
    void ScoreGemNeighbours(int32 x, int32 y, uint32 w, bool own, const f32* W, f32& r) const;
    void ScoreBombs(int32 x, int32 y, uint32 w, bool own, const f32* W, f32& r) const;
    int32 CountHandPushes(int32 x, int32 y, const uint32 otherHand[3]) const;
    bool ScoreEmptyGem(int32 x, int32 y, const f32* W, f32& r) const;
    bool HasAnyMove(const uint32 hand[3]) const;
    int32 CountMoves(const uint32 hand[3]) const;
    int32 LeadingSide() const;
    bool IsOpen() const;
    bool IsBoardFull() const;
    bool CanReach(uint32 cardWord, int32 x, int32 y, int32 dx, int32 dy) const;
    int32 CountLockedSides(int32 x, int32 y) const;
    /// The cursor presses (0 up, 1 left, 2 down, 3 right) from the start cell with no side to
    /// the move; 0 when the start is the move or no path was found.
    int32 FindHintPath(int32 slot, int32 targetX, int32 targetY, int32 type, int32 startX, int32 startY, uint8* steps,
                       int32 maxSteps, int32 debugLevel) const;
    /// Where a cursor press goes when its own line holds no cell `canStand` accepts: the nearest
    /// such cell of the first line beyond that has one (the lower or left one of two at the same
    /// distance). False when no line beyond has any.
    template <typename CanStand>
    static bool StepAside(const CursorPress& press, CanStand canStand, int32* outX, int32* outY) {
        const int32 x = press.x, y = press.y, dx = press.dx, dy = press.dy;
        const int32 minX = press.minX, minY = press.minY, maxX = press.maxX, maxY = press.maxY;
        const auto inside = [&](int32 cx, int32 cy) { return cx >= minX && cx < maxX && cy >= minY && cy < maxY; };
        const int32 sideX = dy, sideY = dx;  // across the press
        for (int32 lx = x + dx, ly = y + dy; dx ? (lx >= minX && lx < maxX) : (ly >= minY && ly < maxY);
             lx += dx, ly += dy) {
            for (int32 d = 1; d < kCardBoardSize; ++d) {
                for (int32 sign = -1; sign <= 1; sign += 2) {
                    const int32 cx = lx + sign * d * sideX, cy = ly + sign * d * sideY;
                    if (!inside(cx, cy) || !canStand(cx, cy)) continue;
                    *outX = cx;
                    *outY = cy;
                    return true;
                }
            }
        }
        return false;
    }
    void BuildStandardLayout(int32 size);
    void LogBoard(const char* title) const;
    void LogHands() const;

    CardBoardModel& Model() { return m_model; }
    const CardBoardModel& Model() const { return m_model; }

    /// A word as the board log writes it, and a hand card as the hand log does.
    static void CellText(uint32 word, char* out, int32 size);
    static void HandText(uint32 word, char* out, int32 size);

private:
    struct Node {
        f32 score = 0.0f;
        uint16 parent = 0xFFFF;
        uint16 firstChild = 0xFFFF;
        uint16 next = 0xFFFF;
        uint32 card = 0;
        uint8 cell = 0;
        uint8 flags = 0;
        uint8 mobility = 0;
    };
    enum NodeFlag : uint8 { kNode_TypeMask = 0x7, kNode_Win = 0x8, kNode_Pruned = 0x10, kNode_Loss = 0x20 };
    static constexpr uint16 kNoNode = 0xFFFF;

    bool InBounds(int32 x, int32 y) const {
        return x >= m_model.minX && x < m_model.maxX && y >= m_model.minY && y < m_model.maxY;
    }
    uint8 Kind(int32 x, int32 y) const {
        return InBounds(x, y) ? m_model.slotKinds[CardBoardModel::Cell(x, y)] : uint8(CardBoardModel::kSlot_None);
    }
    bool HasRock(int32 x, int32 y) const { return (m_model.rockMask & CardBoardModel::Bit(x, y)) != 0; }
    bool IsGem(int32 x, int32 y) const { return InBounds(x, y) && (m_model.gemMask & CardBoardModel::Bit(x, y)) != 0; }
    uint32 At(int32 x, int32 y) const { return m_model.cells[CardBoardModel::Cell(x, y)]; }
    bool CanMoveOn(int32 x, int32 y, int32 dx, int32 dy, bool graveWalker) const;
    bool OnRing(int32 x, int32 y) const;
    bool StrictlyInside(int32 x, int32 y) const;
    void FlipSides();

    uint16 Alloc();
    void FreeSubtree(uint16 node);
    void InsertChild(uint16 parent, uint16 child);
    void ExpandLevel(uint16 first, int32 side, int32 depth);
    void ExpandNode(uint16 node, int32 side, int32 depth);
    /// What the moves out of one node share: its replayed board and hands, the side to move,
    /// the depth and the node's own mobility.
    struct Expansion {
        uint16 node;
        const CardBoardModel* position;
        const uint32 (*hands)[3];
        int32 side, depth, parentMobility;
    };
    /// Whether `card` may make a move of `type` at (x, y) on this board (`kind` and `occupied` of that cell).
    bool AllowsMove(uint32 card, int32 x, int32 y, int32 type, uint8 kind, bool occupied) const;
    /// Scores the move of the hand card in `slot` and files it under the expanded node; false
    /// when the node pool has run out.
    bool AddChild(const Expansion& at, int32 slot, int32 x, int32 y, int32 type);
    void PruneChildren(uint16 node, int32 depth);
    // The cursor path's steps: whether a cell holds a card or a rock, whether the cursor may stop
    // on it, where a press leads (-1 nowhere), and the presses that reached a state written out,
    // first press first (their count).
    bool PathOccupied(int32 x, int32 y) const;
    bool PathSelectable(int32 x, int32 y, uint32 hand) const;
    int32 PathStep(int32 state, int32 p, uint32 hand) const;
    static int32 WritePath(int32 state, const int16* previous, const int8* press, uint8* steps, int32 maxSteps,
                           int32 debugLevel);
    void Backup(uint16 node);
    struct Candidate {
        f32 value;
        uint16 node;
    };
    /// Scores each move from `root` along its line of best replies (a forced win first, a
    /// loss last) and keeps the best few, highest first, in `list`; the best move's node.
    uint16 RankMoves(uint16 root, Candidate* list, int32* listSize) const;
    /// The profile's randomness picks among the kept candidates, never a non-winning move over
    /// a winning best.
    uint16 PickAmongCandidates(const Candidate* list, int32 listSize, uint16 best, tbRandomStream* random) const;
    /// The hand slot, cell and type of the move at `best` (none for `kNoNode`).
    CardAIMove MoveOfNode(uint16 best, int32 debugLevel) const;
    CardBoardModel Replay(uint16 node, uint32 hands[2][3]) const;

    CardBoardModel m_model;
    // The search's working state, alive for one ChooseMove call.
    std::vector<Node> m_nodes;
    uint16 m_free = kNoNode;
    const CardAIRecord* m_profile = nullptr;
    int32 m_debugLevel = 0;
};
