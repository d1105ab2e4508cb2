#include "cards/CardGameAI.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "core/tbRandomStream.h"
#include "math/tbRandom.h"

namespace {

using Model = CardBoardModel;

constexpr int32 kAIDirX[4] = {0, -1, 0, 1};
constexpr int32 kAIDirY[4] = {-1, 0, 1, 0};
constexpr const char* kAICodeChars = " ^>*123|=%";
constexpr const char* kAIPressNames[4] = {"UP", "LEFT", "DOWN", "RIGHT"};
constexpr int32 kAISideNone = 4;
/// A cursor path's search state is a cell and the side the cursor holds there (one of four or none).
constexpr int32 kAIPathSides = 5;
int32 AIPathState(int32 x, int32 y, int32 side) { return (x + kCardBoardSize * y) * kAIPathSides + side; }
/// A node's mobility is kept in a byte.
constexpr int32 kAIMaxMobility = 255;
/// The deepest level whose wins earn the profile's early-win bonus.
constexpr int32 kAIWinBonusLastDepth = 5;
/// How many answers a node keeps at the second level of the search and below it.
constexpr int32 kAIKeptAtSecondLevel = 4, kAIKeptDeeper = 2;

int32 Opposite(int32 direction) { return (direction + 2) & 3; }

bool Present(uint32 word) { return (word & Model::kWord_Present) != 0; }
bool IsOther(uint32 word) { return (word & Model::kWord_Other) != 0; }
bool GraveWalker(uint32 word) { return (word & Model::kWord_GraveWalker) != 0; }
bool BombOrProbe(uint32 code) { return code == Model::kCode_Bomb || code == Model::kCode_Probe; }
bool NoArrowOrBlocker(uint32 code) { return code == Model::kCode_None || code == Model::kCode_Blocker; }
bool CanPushWith(uint32 code) { return code != Model::kCode_None && code != Model::kCode_Blocker; }

uint32 SwapCodes(uint32 word, int32 a, int32 b) {
    const uint32 ca = CardGameAI::Code(word, a), cb = CardGameAI::Code(word, b);
    word &= ~((0xFu << (4 * a)) | (0xFu << (4 * b)));
    return word | (cb << (4 * a)) | (ca << (4 * b));
}

CardAIRecord MakeDefaultProfile() {
    CardAIRecord p = {};
    p.searchPasses = 6;
    const f32 blend[5] = {0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
    std::memcpy(p.blendWeights, blend, sizeof blend);
    const f32 w[56] = {0.0f,    0.0f,  0.0f,   0.25f,  10.0f,  0.0f,  0.0f,  0.0f,  -2.0f, -8.0f, 1.0f,    2.0f,
                       4.0f,    16.0f, 32.0f,  1.0f,   1.25f,  1.5f,  4.5f,  -5.0f, 0.0f,  -0.5f, 0.5f,    -0.75f,
                       -0.5f,   0.1f,  0.1f,   0.5f,   0.0f,   -0.2f, 0.0f,  10.0f, -1.0f, 16.0f, 8.0f,    0.0f,
                       0.0f,    0.1f,  -0.05f, -0.05f, 0.025f, 0.25f, -0.2f, 0.15f, -0.1f, 0.1f,  -0.125f, 0.15f,
                       -0.125f, 0.17f, 0.1f,   -0.15f, 0.05f,  0.0f,  0.0f,  0.0f};
    std::memcpy(p.evalWeights, w, sizeof w);
    const uint32 threshold = 4;
    std::memcpy(&p.evalWeights[CardGameAI::kWeight_MobilityThreshold], &threshold, sizeof threshold);
    return p;
}

}  // namespace

// ---- words and codes ----------------------------------------------------------------------------

const CardAIRecord& CardGameAI::DefaultProfile() {
    static const CardAIRecord s_profile = MakeDefaultProfile();
    return s_profile;
}

uint32 CardGameAI::MobilityThreshold(const CardAIRecord& profile) {
    uint32 value = 0;
    std::memcpy(&value, &profile.evalWeights[kWeight_MobilityThreshold], sizeof value);
    return value;
}

int32 CardGameAI::PushStrength(uint32 code) {
    switch (code) {
        case 1:
        case 3: return 1;
        case 2:
        case 8: return 2;
        case 4:
        case 5:
        case 6:
        case 9: return 3;
        default: return 0;
    }
}

int32 CardGameAI::ResistStrength(uint32 code) { return code == Model::kCode_Blocker ? 4 : PushStrength(code); }

uint32 CardGameAI::MakeCellWord(uint32 up, uint32 left, uint32 down, uint32 right, uint32 flags) {
    constexpr uint32 kFlagBits = Model::kWord_Other | Model::kWord_SwitchH | Model::kWord_SwitchV |
                                 Model::kWord_Slammer | Model::kWord_GraveWalker | Model::kWord_Fan |
                                 Model::kWord_Unique;
    return (up & 0xF) | ((left & 0xF) << 4) | ((down & 0xF) << 8) | ((right & 0xF) << 12) | Model::kWord_Present |
           (flags & kFlagBits);
}

void CardGameAI::DirectionVector(int32 direction, int32* dx, int32* dy) {
    *dx = kAIDirX[direction & 3];
    *dy = kAIDirY[direction & 3];
}

int32 CardGameAI::DirectionOf(int32 dx, int32 dy) {
    if (dy < 0) return 0;
    if (dx < 0) return 1;
    if (dy > 0) return 2;
    return 3;
}

void CardGameAI::BuildStandardLayout(int32 size) {
    for (int32 y = 0; y < kCardBoardSize; ++y) {
        for (int32 x = 0; x < kCardBoardSize; ++x) {
            const bool inX = x >= 1 && x <= size, inY = y >= 1 && y <= size;
            m_model.slotKinds[Model::Cell(x, y)] =
                inX && inY ? Model::kSlot_Place : (inX != inY ? Model::kSlot_Graveyard : Model::kSlot_None);
        }
    }
}

// ---- the model's rules ----------------------------------------------------------------------------

bool CardGameAI::CanMoveOn(int32 x, int32 y, int32 dx, int32 dy, bool graveWalker) const {
    const uint8 kind = Kind(x, y);
    if (kind == Model::kSlot_None || (kind != Model::kSlot_Place && !graveWalker)) return false;
    return InBounds(x + dx, y + dy) && Kind(x + dx, y + dy) != Model::kSlot_None;
}

bool CardGameAI::OnRing(int32 x, int32 y) const {
    return x == m_model.minX || y == m_model.minY || x == m_model.maxX - 1 || y == m_model.maxY - 1;
}

bool CardGameAI::StrictlyInside(int32 x, int32 y) const {
    return x > m_model.minX && y > m_model.minY && x < m_model.maxX - 1 && y < m_model.maxY - 1;
}

bool CardGameAI::CanPush(uint32 cardWord, int32 x, int32 y, int32 dx, int32 dy, bool firstCell) const {
    if (!InBounds(x, y)) return false;
    const int32 d = DirectionOf(dx, dy);
    const int32 back = Opposite(d);
    int32 strength = PushStrength(Code(cardWord, d));
    if (!CanMoveOn(x, y, dx, dy, GraveWalker(cardWord) || GraveWalker(At(x, y)))) return false;
    uint32 pusher = cardWord;
    bool first = true;
    for (;;) {
        if (!InBounds(x, y) || Kind(x, y) == Model::kSlot_None) return false;
        const uint32 o = At(x, y);
        if (HasRock(x, y)) {
            if (first && firstCell) return false;
            return BombOrProbe(Code(pusher, d));
        }
        if (!Present(o)) return true;
        const uint32 facing = Code(o, back);
        if (!(first && firstCell) && BombOrProbe(Code(pusher, d)) && facing == Model::kCode_None) return true;
        if (facing != Model::kCode_None) {
            if (facing == Model::kCode_Blocker || ResistStrength(facing) >= strength) return false;
            if (!CanMoveOn(x, y, dx, dy, GraveWalker(o))) return false;
        }
        strength = std::max(strength, PushStrength(Code(o, d)));
        pusher = o;
        x += dx;
        y += dy;
        first = false;
    }
}

bool CardGameAI::ApplyPush(uint32 cardWord, int32 x, int32 y, int32 dx, int32 dy, int32* trackX, int32* trackY,
                           bool turnOver) {
    (void)cardWord;
    const int32 d = DirectionOf(dx, dy);
    uint32 w = At(x, y);
    if (!Present(w)) return false;
    bool moved = false;
    int32 cx = x, cy = y;
    m_model.cells[Model::Cell(cx, cy)] = 0;
    for (;;) {
        if (!CanMoveOn(cx, cy, dx, dy, GraveWalker(w))) {
            m_model.cells[Model::Cell(cx, cy)] = w;
            return moved;
        }
        const int32 nx = cx + dx, ny = cy + dy;
        if (w & Model::kWord_SwitchH) w = SwapCodes(w, 1, 3);
        if (w & Model::kWord_SwitchV) w = SwapCodes(w, 0, 2);
        if (turnOver) w ^= Model::kWord_Other;
        const bool tracked = trackX && trackY && *trackX == cx && *trackY == cy;
        if (m_model.pitMask & Model::Bit(nx, ny)) {
            m_model.pitMask &= ~Model::Bit(nx, ny);
            if (tracked) *trackX = *trackY = -1;
            return true;
        }
        const uint32 former = At(nx, ny);
        const bool rock = HasRock(nx, ny);
        const bool bomb = Code(w, d) == Model::kCode_Bomb;
        if (rock && !bomb) {
            m_model.cells[Model::Cell(cx, cy)] = w;
            return moved;
        }
        m_model.cells[Model::Cell(nx, ny)] = w;
        moved = true;
        if (tracked) {
            *trackX = nx;
            *trackY = ny;
        }
        if (bomb && (rock || Present(former))) {
            m_model.rockMask &= ~Model::Bit(nx, ny);
            return true;
        }
        if (!Present(former) || OnRing(nx, ny)) return true;
        w = former;
        cx = nx;
        cy = ny;
    }
}

void CardGameAI::ApplyMove(uint32 moveWord, uint32 cardWord) {
    const int32 x = int32(moveWord & 7), y = int32((moveWord >> 3) & 31), type = int32((moveWord >> 8) & 7);
    const bool moverOther = IsOther(cardWord);
    int32 trackX = x, trackY = y;
    if (type < kType_Place) {
        int32 dx, dy;
        DirectionVector(type, &dx, &dy);
        const bool moved = ApplyPush(cardWord, x, y, dx, dy, nullptr, nullptr, (cardWord & Model::kWord_Fan) != 0);
        if (moved && (cardWord & Model::kWord_Slammer)) {
            for (int32 e = 0; e < 4; ++e) {
                int32 ex, ey;
                DirectionVector(e, &ex, &ey);
                if (!CanPushWith(Code(cardWord, e)) || !CanPush(cardWord, x + ex, y + ey, ex, ey, false)) continue;
                ApplyPush(cardWord, x + ex, y + ey, ex, ey, nullptr, nullptr, false);
            }
        }
    }
    m_model.cells[Model::Cell(x, y)] = cardWord;

    // The mover's conveyors run, right, left, up and down in turn.
    constexpr int32 kConveyorOrder[4] = {3, 1, 0, 2};
    for (int32 d : kConveyorOrder) {
        int32 dx, dy;
        DirectionVector(d, &dx, &dy);
        for (int32 cy = m_model.minY; cy < m_model.maxY; ++cy) {
            for (int32 cx = m_model.minX; cx < m_model.maxX; ++cx) {
                if (Kind(cx, cy) != Model::kSlot_Place || (cx == trackX && cy == trackY)) continue;
                const uint32 w = At(cx, cy);
                if (!Present(w) || IsOther(w) != moverOther || Code(w, d) != Model::kCode_Conveyor) continue;
                if (!CanPush(w, cx, cy, dx, dy, false)) continue;
                ApplyPush(w, cx, cy, dx, dy, &trackX, &trackY, false);
            }
        }
    }

    // The other side's countdowns tick.
    for (uint32& w : m_model.cells) {
        if (!Present(w) || IsOther(w) == moverOther) continue;
        for (int32 side = 0; side < 4; ++side) {
            const uint32 code = Code(w, side);
            if (code < Model::kCode_Countdown1 || code > Model::kCode_Countdown3) continue;
            const uint32 next = code == Model::kCode_Countdown1 ? 0 : code - 1;
            w = (w & ~(0xFu << (4 * side))) | (next << (4 * side));
        }
    }

    // Cards standing on open pits fall in and cover them.
    for (int32 cy = 0; cy < kCardBoardSize; ++cy) {
        for (int32 cx = 0; cx < kCardBoardSize; ++cx) {
            if (!(m_model.pitMask & Model::Bit(cx, cy)) || !Present(At(cx, cy))) continue;
            m_model.cells[Model::Cell(cx, cy)] = 0;
            m_model.pitMask &= ~Model::Bit(cx, cy);
        }
    }
}

bool CardGameAI::HasAnyMove(const uint32 hand[3]) const {
    for (int32 y = m_model.minY; y < m_model.maxY; ++y) {
        for (int32 x = m_model.minX; x < m_model.maxX; ++x) {
            const uint8 kind = Kind(x, y);
            if (kind == Model::kSlot_None) continue;
            const bool occupied = Present(At(x, y)) || HasRock(x, y);
            if (!occupied && IsGem(x, y)) continue;
            for (int32 slot = 0; slot < 3; ++slot) {
                const uint32 card = hand[slot];
                if (!Present(card)) continue;
                if (!occupied) {
                    if (kind == Model::kSlot_Place || GraveWalker(card)) return true;
                    continue;
                }
                for (int32 d = 0; d < 4; ++d) {
                    int32 dx, dy;
                    DirectionVector(d, &dx, &dy);
                    if (CanPushWith(Code(card, d)) && CanPush(card, x, y, dx, dy, true)) return true;
                }
            }
        }
    }
    return false;
}

int32 CardGameAI::CountMoves(const uint32 hand[3]) const {
    bool anyRoom = false;
    int32 count = 0;
    for (int32 y = m_model.minY; y < m_model.maxY; ++y) {
        for (int32 x = m_model.minX; x < m_model.maxX; ++x) {
            const uint8 kind = Kind(x, y);
            if (kind == Model::kSlot_None) continue;
            const bool occupied = Present(At(x, y)) || HasRock(x, y);
            if (!occupied && kind == Model::kSlot_Place) anyRoom = true;
            if (!occupied && IsGem(x, y)) continue;
            for (int32 slot = 0; slot < 3; ++slot) {
                const uint32 card = hand[slot];
                if (!Present(card)) continue;
                if (!occupied) {
                    if (kind == Model::kSlot_Place || GraveWalker(card)) ++count;
                    continue;
                }
                for (int32 d = 0; d < 4; ++d) {
                    int32 dx, dy;
                    DirectionVector(d, &dx, &dy);
                    if (CanPushWith(Code(card, d)) && CanPush(card, x, y, dx, dy, true)) ++count;
                }
            }
        }
    }
    return anyRoom ? count : 0;
}

bool CardGameAI::IsBoardFull() const {
    for (int32 y = m_model.minY; y < m_model.maxY; ++y) {
        for (int32 x = m_model.minX; x < m_model.maxX; ++x) {
            if (Kind(x, y) == Model::kSlot_Place && !Present(At(x, y)) && !HasRock(x, y)) return false;
        }
    }
    return true;
}

int32 CardGameAI::LeadingSide() const {
    int32 own = 0, other = 0;
    for (int32 y = m_model.minY; y < m_model.maxY; ++y) {
        for (int32 x = m_model.minX; x < m_model.maxX; ++x) {
            if (!StrictlyInside(x, y) || !IsGem(x, y) || !Present(At(x, y))) continue;
            ++(IsOther(At(x, y)) ? other : own);
        }
    }
    if (own == other) return -1;
    return other > own ? 1 : 0;
}

bool CardGameAI::CanReach(uint32 cardWord, int32 x, int32 y, int32 dx, int32 dy) const {
    const int32 d = DirectionOf(dx, dy);
    uint32 pusher = cardWord;
    for (;;) {
        if (!CanMoveOn(x, y, dx, dy, GraveWalker(pusher))) return false;
        x += dx;
        y += dy;
        const uint32 o = At(x, y);
        const bool rock = HasRock(x, y);
        if (!rock && !Present(o)) return true;
        if (BombOrProbe(Code(pusher, d)) && (rock || Code(o, Opposite(d)) == Model::kCode_None)) return true;
        if (rock) return false;
        int32 ax, ay, bx, by;
        DirectionVector(d + 1, &ax, &ay);
        DirectionVector(d + 3, &bx, &by);
        if (!CanPush(pusher, x, y, ax, ay, true) && !CanPush(pusher, x, y, bx, by, true)) return false;
        pusher = o;
    }
}

int32 CardGameAI::CountLockedSides(int32 x, int32 y) const {
    int32 locked = 0;
    for (int32 d = 0; d < 4; ++d) {
        int32 dx, dy;
        DirectionVector(d, &dx, &dy);
        if (!CanPush(kProbeUniversal, x, y, dx, dy, false) && !CanReach(kProbeUniversal, x, y, -dx, -dy)) ++locked;
    }
    return locked;
}

bool CardGameAI::IsOpen() const {
    int32 gems = 0, locked = 0, lockedEmpty = 0, lockedOwn = 0, lockedOther = 0;
    for (int32 y = m_model.minY; y < m_model.maxY; ++y) {
        for (int32 x = m_model.minX; x < m_model.maxX; ++x) {
            if (!IsGem(x, y)) continue;
            ++gems;
            const uint32 w = At(x, y);
            bool isLocked = true;
            if (Present(w)) {
                for (int32 d = 0; d < 4 && isLocked; ++d) {
                    int32 dx, dy;
                    DirectionVector(d, &dx, &dy);
                    if (CanPush(kProbeUniversal, x, y, dx, dy, false)) isLocked = false;
                }
            } else {
                for (int32 d = 0; d < 4 && isLocked; ++d) {
                    int32 dx, dy;
                    DirectionVector(d, &dx, &dy);
                    const int32 nx = x + dx, ny = y + dy;
                    if (!InBounds(nx, ny)) continue;
                    const bool empty = !Present(At(nx, ny)) && !HasRock(nx, ny);
                    if ((empty && Kind(nx, ny) == Model::kSlot_Place) ||
                        (!empty && CanPush(kProbeUniversal, nx, ny, -dx, -dy, false)))
                        isLocked = false;
                }
            }
            if (!isLocked) continue;
            ++locked;
            if (!Present(w)) {
                ++lockedEmpty;
            } else {
                ++(IsOther(w) ? lockedOther : lockedOwn);
            }
        }
    }
    const int32 open = gems - lockedEmpty;
    return locked < gems && lockedEmpty < gems && open >= 2 * lockedOwn && open >= 2 * lockedOther;
}

// ---- evaluation ---------------------------------------------------------------------------------

namespace {

/// Sums below the smallest normal float are not worth a log line.
constexpr f32 kSmallestLoggedSum = 1.175494e-38f;

/// How far a position short of moves leans on the cramped weights: 0 at or above the profile's
/// mobility threshold, up to 1 with no moves at all before it.
f32 CrampedShare(int32 parentMobility, const CardAIRecord& profile) {
    const uint32 threshold = CardGameAI::MobilityThreshold(profile);
    return threshold > 0 && uint32(std::max(parentMobility, 0)) < threshold
               ? f32(int32(threshold) - parentMobility) / f32(threshold)
               : 0.0f;
}

}  // namespace

CardGameAI::EvalResult CardGameAI::Evaluate(const EvalNode& node, const CardAIRecord& profile, int32 debugLevel) const {
    EvalPass pass;
    pass.W = profile.evalWeights;
    pass.t = CrampedShare(node.parentMobility, profile);
    pass.otherHand = node.otherHand;
    const bool log = debugLevel >= 2;
    if (log) {
        char text[32];
        HandText(node.card, text, sizeof text);
        tbLog("Depth: %d, place at %d, %d [%s]\n", node.depth, node.x, node.y, text);
    }
    pass.o = ScoreMoveItself(node, pass.W, log);
    ScoreBoard(pass);
    pass.o += pass.uniqueBoard;
    if (log && pass.uniqueBoard >= kSmallestLoggedSum)
        tbLog(" * unique own cards on board: %f\n ", double(pass.uniqueBoard));
    const bool full = pass.emptyRoom == 0;
    if (full) pass.mobility = 0;
    if (pass.ownGems == pass.otherGems && (full || !HasAnyMove(node.otherHand)))
        pass.r += pass.W[kWeight_EvenGemsAtEnd];
    return Conclude(pass);
}

// The mover's hand, and what the move's own cell says about it.
f32 CardGameAI::ScoreMoveItself(const EvalNode& node, const f32* W, bool log) const {
    f32 o = 0.0f, uniqueHand = 0.0f;
    for (int32 slot = 0; slot < 3; ++slot) {
        const uint32 card = node.moverHand[slot];
        if (Present(card) && (card & Model::kWord_Fan)) {
            o += W[kWeight_FanInHand];
            if (log) tbLog(" * has cascade card: %f\n", double(W[kWeight_FanInHand]));
        }
        if (card & Model::kWord_Unique) uniqueHand += W[kWeight_UniqueCard];
    }
    o += uniqueHand;
    if (log && uniqueHand >= kSmallestLoggedSum) tbLog(" * unique cards on hand: %f\n ", double(uniqueHand));
    if (node.x == m_model.lastX && node.y == m_model.lastY) {
        o += W[kWeight_PushesLastPlaced];
        if (log) tbLog(" * pushes last placed card: %f\n", double(W[kWeight_PushesLastPlaced]));
    }
    if (IsGem(node.x, node.y)) {
        o += W[kWeight_MoveOnGem];
        if (log) tbLog(" * interacts directly with gem slot: %f\n", double(W[kWeight_MoveOnGem]));
    }
    return o;
}

// Every cell of the board in turn: the graveyard's cards, the place cells' cards, rocks and room.
void CardGameAI::ScoreBoard(EvalPass& pass) const {
    const f32* W = pass.W;
    for (int32 y = m_model.minY; y < m_model.maxY; ++y) {
        for (int32 x = m_model.minX; x < m_model.maxX; ++x) {
            const uint8 kind = Kind(x, y);
            const uint32 w = At(x, y);
            if (kind == Model::kSlot_Graveyard) {
                if (Present(w)) pass.o += !IsOther(w) ? W[kWeight_OwnCardInGraveyard] : W[kWeight_OtherCardInGraveyard];
                continue;
            }
            if (kind != Model::kSlot_Place) continue;
            ++pass.places;
            if (Present(w)) {
                ScorePlacedCard(x, y, w, pass);
            } else if (HasRock(x, y)) {
                ++pass.filled;
                pass.r -= W[kWeight_Rock];
            } else {
                ++pass.mobility;
                ++pass.emptyRoom;
                if (!IsGem(x, y)) continue;
                ++pass.gems;
                if (!ScoreEmptyGem(x, y, W, pass.r)) ++pass.unreachableGems;
            }
        }
    }
}

// A card on a place cell: itself, its hold on a gem under or beside it, its bombs, and the ways
// the other hand could push it.
void CardGameAI::ScorePlacedCard(int32 x, int32 y, uint32 w, EvalPass& pass) const {
    const f32* W = pass.W;
    const bool own = !IsOther(w);
    ++pass.filled;
    pass.o += own ? W[kWeight_OwnCardOnBoard] : W[kWeight_OtherCardOnBoard];
    if (own && (w & Model::kWord_Unique)) pass.uniqueBoard += W[kWeight_UniqueCard];
    if (IsGem(x, y)) {
        ScoreGemCard(x, y, own, pass);
    } else {
        ScoreGemNeighbours(x, y, w, own, W, pass.r);
    }
    ScoreBombs(x, y, w, own, W, pass.r);
    pass.mobility += CountHandPushes(x, y, pass.otherHand);
}

// A card on a gem cell, by the sides from which it could not be pushed away.
void CardGameAI::ScoreGemCard(int32 x, int32 y, bool own, EvalPass& pass) const {
    const f32* W = pass.W;
    const f32 t = pass.t;
    ++pass.gems;
    int32 closed = 0;
    for (int32 d = 0; d < 4; ++d) {
        int32 dx, dy;
        DirectionVector(d, &dx, &dy);
        if (!CanPush(kProbeSingle, x, y, dx, dy, false)) ++closed;
    }
    if (own) {
        ++pass.ownGems;
        pass.r += W[kWeight_OwnGemClosed0 + closed] * (1.0f - t) + t * W[kWeight_CrampedGemClosed0 + closed];
        if (CountLockedSides(x, y) == 4) ++pass.lockedOwnGems;
    } else {
        ++pass.otherGems;
        pass.r += W[kWeight_OtherGemClosed0 + closed] * (1.0f - t) - t * W[kWeight_CrampedGemClosed0 + closed];
    }
}

// Won when too few gems are left open to outweigh the mover's locked ones, or when the board is
// over with the mover ahead; lost when it is over with the mover behind.
CardGameAI::EvalResult CardGameAI::Conclude(const EvalPass& pass) {
    EvalResult result;
    result.mobility = pass.mobility;
    const bool over = pass.filled == pass.places || pass.mobility == 0;
    if (pass.gems - pass.unreachableGems < 2 * pass.lockedOwnGems || (over && pass.otherGems < pass.ownGems)) {
        result.verdict = 1;
    } else if (over && pass.ownGems < pass.otherGems) {
        result.verdict = -1;
    }
    result.score = pass.r + pass.o;
    return result;
}

// A card beside a gem cell: what it can do to the gem, given what stands there.
void CardGameAI::ScoreGemNeighbours(int32 x, int32 y, uint32 w, bool own, const f32* W, f32& r) const {
    for (int32 e = 0; e < 4; ++e) {
        int32 ex, ey;
        DirectionVector(e, &ex, &ey);
        const int32 gx = x + ex, gy = y + ey;
        if (!IsGem(gx, gy)) continue;
        const uint32 a = Code(w, Opposite(e));
        const uint32 gemCard = At(gx, gy);
        const bool gemEmpty = !Present(gemCard) && !HasRock(gx, gy);
        if (a != 0 && gemEmpty) {
            r += own ? W[kWeight_OwnBackArrowByEmptyGem] : W[kWeight_OtherBackArrowByEmptyGem];
        } else if (a != 0 && Present(gemCard) && IsOther(gemCard) && Code(w, e) != 0) {
            r += W[kWeight_ArrowsAtOtherGemCard];
        } else if (a != 0 && Present(gemCard) && !IsOther(gemCard) && Code(gemCard, e) == 0 && Code(w, e) != 0) {
            int32 ax, ay, bx, by;
            DirectionVector(e + 1, &ax, &ay);
            DirectionVector(e + 3, &bx, &by);
            const bool either = CanPush(w, gx, gy, ax, ay, false) || CanPush(w, gx, gy, bx, by, false);
            r += either ? W[kWeight_OwnGemCardSlides] : W[kWeight_OwnGemCardPinned];
        } else if (a == 0 && CanPush(w, gx, gy, ex, ey, false)) {
            r += own ? W[kWeight_OwnPushesGemCard] : W[kWeight_OtherPushesGemCard];
            CardGameAI copy(m_model);
            copy.ApplyMove(MoveWord(gx, gy, e), w);
            bool pushable = false;
            for (int32 d = 0; d < 4 && !pushable; ++d) {
                int32 dx, dy;
                DirectionVector(d, &dx, &dy);
                pushable = copy.CanPush(kProbeSingle, gx, gy, dx, dy, false);
            }
            if (!pushable) r += own ? W[kWeight_OwnPushLocksGem] : W[kWeight_OtherPushLocksGem];
        }
    }
}

// A card's bombs: against a gem's rock or card beside it, and the gems its blast reaches.
void CardGameAI::ScoreBombs(int32 x, int32 y, uint32 w, bool own, const f32* W, f32& r) const {
    for (int32 e = 0; e < 4; ++e) {
        int32 ex, ey;
        DirectionVector(e, &ex, &ey);
        const int32 nx = x + ex, ny = y + ey;
        if (!InBounds(nx, ny) || Kind(nx, ny) == Model::kSlot_None) continue;
        const uint32 c = Code(w, e);
        const uint32 nw = At(nx, ny);
        if (!own && IsGem(x, y) && c == Model::kCode_Bomb && NoArrowOrBlocker(Code(nw, Opposite(e))))
            r += W[kWeight_OtherGemCardBombs];
        if (IsGem(nx, ny) && HasRock(nx, ny) && c != Model::kCode_Blocker &&
            !(c >= Model::kCode_Countdown1 && c <= Model::kCode_Countdown3))
            r += own ? W[kWeight_OwnArrowAtGemRock] : W[kWeight_OtherArrowAtGemRock];
        if (c == Model::kCode_Bomb && !IsGem(nx, ny) && NoArrowOrBlocker(Code(w, Opposite(e)))) {
            for (int32 f = 0; f < 4; ++f) {
                int32 fx, fy;
                DirectionVector(f, &fx, &fy);
                const int32 gx = nx + fx, gy = ny + fy;
                if ((gx == x && gy == y) || !IsGem(gx, gy)) continue;
                if (NoArrowOrBlocker(Code(w, Opposite(f)))) {
                    r += own ? W[kWeight_OwnBlastReachesGem] : W[kWeight_OtherBlastReachesGem];
                } else if (Present(At(gx, gy))) {
                    r += IsOther(At(gx, gy)) ? W[kWeight_BlastByOtherGemCard] : W[kWeight_BlastByOwnGemCard];
                }
            }
        }
        if (c == Model::kCode_Bomb) {
            if (HasRock(nx, ny)) {
                r += W[kWeight_BombAtRock];
            } else if (Present(nw)) {
                r += IsOther(nw) ? W[kWeight_BombAtOtherCard] : W[kWeight_BombAtOwnCard];
            }
        }
    }
}

// The directions in which a card of the other hand could push the card at (x, y).
int32 CardGameAI::CountHandPushes(int32 x, int32 y, const uint32 otherHand[3]) const {
    int32 pushes = 0;
    for (int32 d = 0; d < 4; ++d) {
        int32 dx, dy;
        DirectionVector(d, &dx, &dy);
        for (int32 slot = 0; slot < 3; ++slot) {
            const uint32 card = Present(otherHand[slot]) ? otherHand[slot] : 0x1Fu;
            if (Code(card, d) != 0 && CanPush(card, x, y, dx, dy, true)) {
                ++pushes;
                break;
            }
        }
    }
    return pushes;
}

// An empty gem cell, by the pushers and blocks around it; false when no card can reach it.
bool CardGameAI::ScoreEmptyGem(int32 x, int32 y, const f32* W, f32& r) const {
    int32 ownPushers = 0, otherPushers = 0, blocked = 0;
    bool reachable = false;
    for (int32 e = 0; e < 4; ++e) {
        int32 ex, ey;
        DirectionVector(e, &ex, &ey);
        const int32 nx = x + ex, ny = y + ey;
        if (!StrictlyInside(nx, ny)) continue;
        const uint32 nw = At(nx, ny);
        if (Present(nw) || HasRock(nx, ny)) {
            if (Present(nw) && PushStrength(Code(nw, Opposite(e))) > 0) {
                ++(IsOther(nw) ? otherPushers : ownPushers);
                reachable = true;
            } else {
                ++blocked;
            }
        } else if (!IsGem(nx, ny)) {
            reachable = true;
        }
    }
    if (blocked == 4) {
        r += W[kWeight_EmptyGemBlocked];
    } else if (blocked + otherPushers == 4) {
        r += W[kWeight_EmptyGemShut];
    } else if (ownPushers > 0) {
        r += W[kWeight_EmptyGemHeld1 + std::min(ownPushers + blocked, 4) - 1];
    }
    return reachable;
}

// ---- search -------------------------------------------------------------------------------------

uint16 CardGameAI::Alloc() {
    if (m_free == kNoNode) return kNoNode;
    const uint16 node = m_free;
    m_free = m_nodes[node].next;
    m_nodes[node] = Node();
    return node;
}

void CardGameAI::FreeSubtree(uint16 node) {
    uint16 child = m_nodes[node].firstChild;
    while (child != kNoNode) {
        const uint16 next = m_nodes[child].next;
        FreeSubtree(child);
        child = next;
    }
    m_nodes[node].firstChild = kNoNode;
    m_nodes[node].next = m_free;
    m_free = node;
}

void CardGameAI::InsertChild(uint16 parent, uint16 child) {
    Node& c = m_nodes[child];
    c.parent = parent;
    const bool win = (c.flags & kNode_Win) != 0;
    // Wins go before every other child; each group stays in descending score, a newcomer after
    // the children of equal score.
    const auto before = [&](const Node& other) {
        const bool otherWin = (other.flags & kNode_Win) != 0;
        if (win != otherWin) return win;
        return c.score > other.score;
    };
    uint16* link = &m_nodes[parent].firstChild;
    while (*link != kNoNode && !before(m_nodes[*link])) link = &m_nodes[*link].next;
    c.next = *link;
    *link = child;
}

CardBoardModel CardGameAI::Replay(uint16 node, uint32 hands[2][3]) const {
    uint16 path[64];
    int32 length = 0;
    for (uint16 at = node; at != kNoNode && m_nodes[at].parent != kNoNode && length < 64; at = m_nodes[at].parent)
        path[length++] = at;
    CardGameAI copy(m_model);
    std::memcpy(hands, m_model.hands, sizeof m_model.hands);
    for (int32 p = length - 1; p >= 0; --p) {
        const Node& step = m_nodes[path[p]];
        copy.ApplyMove(MoveWord(step.cell & 7, step.cell >> 3, step.flags & kNode_TypeMask), step.card);
        uint32* hand = hands[IsOther(step.card) ? 1 : 0];
        for (int32 slot = 0; slot < 3; ++slot) {
            if (hand[slot] == step.card) {
                hand[slot] = 0;
                break;
            }
        }
    }
    return copy.m_model;
}

void CardGameAI::FlipSides() {
    for (uint32& w : m_model.cells) {
        if (Present(w)) w ^= Model::kWord_Other;
    }
    for (auto& hand : m_model.hands) {
        for (uint32& w : hand) {
            if (Present(w)) w ^= Model::kWord_Other;
        }
    }
}

void CardGameAI::ExpandNode(uint16 node, int32 side, int32 depth) {
    uint32 hands[2][3];
    const CardBoardModel position = Replay(node, hands);
    if (m_debugLevel >= 1) {
        const Node& n = m_nodes[node];
        tbLog("%*.sd:%d s:%d p:%d (%d, %d, %d)\n", depth, "", depth, int32(node), int32(n.parent), n.cell & 7,
              n.cell >> 3, n.flags & kNode_TypeMask);
    }
    CardGameAI board(position);
    const Expansion at = {node, &position, hands, side, depth, m_nodes[node].mobility};
    bool poolEmpty = false;
    for (int32 y = board.m_model.minY; y < board.m_model.maxY && !poolEmpty; ++y) {
        for (int32 x = board.m_model.minX; x < board.m_model.maxX && !poolEmpty; ++x) {
            const uint8 kind = board.Kind(x, y);
            if (kind == Model::kSlot_None) continue;
            const bool occupied = Present(board.At(x, y)) || board.HasRock(x, y);
            if (!occupied && board.IsGem(x, y)) continue;
            for (int32 slot = 0; slot < 3 && !poolEmpty; ++slot) {
                const uint32 card = hands[side][slot];
                if (!Present(card)) continue;
                for (int32 type = 0; type <= kType_Place && !poolEmpty; ++type) {
                    if (!board.AllowsMove(card, x, y, type, kind, occupied)) continue;
                    if (!AddChild(at, slot, x, y, type)) {
                        poolEmpty = true;
                        break;
                    }
                }
            }
        }
    }
    PruneChildren(node, depth);
}

bool CardGameAI::AllowsMove(uint32 card, int32 x, int32 y, int32 type, uint8 kind, bool occupied) const {
    // A card is placed on a free cell and pushes from an occupied one.
    if (occupied == (type == kType_Place)) return false;
    if (type < kType_Place) {
        int32 dx = 0, dy = 0;
        DirectionVector(type, &dx, &dy);
        return CanPushWith(Code(card, type)) && CanPush(card, x, y, dx, dy, true);
    }
    return kind == Model::kSlot_Place || GraveWalker(card);
}

bool CardGameAI::AddChild(const Expansion& at, int32 slot, int32 x, int32 y, int32 type) {
    const int32 side = at.side, depth = at.depth;
    const uint32 card = at.hands[side][slot];
    CardGameAI after(*at.position);
    after.ApplyMove(MoveWord(x, y, type), card);
    uint32 moverHand[3], otherHand[3];
    std::memcpy(moverHand, at.hands[side], sizeof moverHand);
    std::memcpy(otherHand, at.hands[1 - side], sizeof otherHand);
    if (type == kType_Place) moverHand[slot] = 0;
    uint32 seenCard = card;
    // The evaluation always sees the board from the mover's side.
    if (side == 1) {
        after.FlipSides();
        for (uint32& w : moverHand) w = Present(w) ? w ^ Model::kWord_Other : w;
        for (uint32& w : otherHand) w = Present(w) ? w ^ Model::kWord_Other : w;
        seenCard ^= Model::kWord_Other;
    }
    EvalNode scored;
    scored.parentMobility = at.parentMobility;
    scored.depth = depth;
    scored.moverHand = moverHand;
    scored.otherHand = otherHand;
    scored.card = seenCard;
    scored.x = x;
    scored.y = y;
    const EvalResult result = after.Evaluate(scored, *m_profile, m_debugLevel);
    f32 score = result.score;
    const uint16 child = Alloc();
    if (child == kNoNode) return false;
    Node& c = m_nodes[child];
    c.card = card;
    c.cell = uint8(x | (y << 3));
    c.flags = uint8(type);
    c.mobility = uint8(std::min(result.mobility, kAIMaxMobility));
    if (result.verdict > 0) {
        c.flags |= kNode_Win;
        // A win on an odd level, early enough, earns the profile's bonus for its depth.
        const f32 bonus = m_profile->evalWeights[kWeight_WinDepth1 + depth / 2];
        if ((depth & 1) && depth <= kAIWinBonusLastDepth && bonus >= 0.0f) score += bonus;
    } else if (result.verdict < 0) {
        c.flags |= kNode_Loss;
    }
    c.score = score;
    InsertChild(at.node, child);
    return true;
}

void CardGameAI::PruneChildren(uint16 node, int32 depth) {
    // Deeper levels keep only their strongest answers.
    const int32 keep = depth == 2 ? kAIKeptAtSecondLevel : (depth > 2 ? kAIKeptDeeper : 0);
    if (keep <= 0) return;
    uint16* link = &m_nodes[node].firstChild;
    for (int32 count = 0; *link != kNoNode && count < keep; ++count) link = &m_nodes[*link].next;
    uint16 rest = *link;
    *link = kNoNode;
    while (rest != kNoNode) {
        const uint16 next = m_nodes[rest].next;
        FreeSubtree(rest);
        rest = next;
    }
}

void CardGameAI::ExpandLevel(uint16 first, int32 side, int32 depth) {
    if (first == kNoNode) return;
    uint16 last = first;
    bool single = true;
    for (uint16 at = m_nodes[first].next; at != kNoNode; at = m_nodes[at].next) {
        last = at;
        single = false;
    }
    const f32 g = m_nodes[first].score;
    const f32 f = single ? 0.0f : m_nodes[last].score;
    const f32 threshold = depth == 1 ? f - 1.0f : (g + f - 0.1f) * 0.5f;
    int32 above = 0;
    for (uint16 at = first; at != kNoNode && m_free != kNoNode; at = m_nodes[at].next) {
        Node& node = m_nodes[at];
        if (node.score <= threshold) {
            node.flags |= kNode_Pruned;
            continue;
        }
        if (node.firstChild == kNoNode) {
            if ((depth < 2 || above < 3) && !(node.flags & kNode_Win) && node.mobility > 0)
                ExpandNode(at, side, depth + 1);
        } else {
            const Node& child = m_nodes[node.firstChild];
            if (!(child.flags & kNode_Win) && child.mobility > 0) ExpandLevel(node.firstChild, 1 - side, depth + 1);
        }
        ++above;
    }
}

void CardGameAI::Backup(uint16 node) {
    for (uint16 child = m_nodes[node].firstChild; child != kNoNode; child = m_nodes[child].next) Backup(child);
    const uint16 first = m_nodes[node].firstChild;
    if (first == kNoNode) return;
    const f32* B = m_profile->blendWeights;
    const uint8 firstWin = m_nodes[first].flags & kNode_Win;
    uint16 best = kNoNode, bestPrev = kNoNode, prev = kNoNode;
    f32 bestValue = -1e35f;
    for (uint16 child = first; child != kNoNode; prev = child, child = m_nodes[child].next) {
        const Node& c = m_nodes[child];
        if ((c.flags & kNode_Pruned) || (c.flags & kNode_Win) != firstWin) break;
        f32 h = c.score, s = -1.0f;
        uint16 chain = c.firstChild;
        for (int32 level = 0; level < 5 && chain != kNoNode; ++level, chain = m_nodes[chain].firstChild) {
            h = s * m_nodes[chain].score * (1.0f - B[level]) + B[level] * h;
            s = -s;
        }
        if (h > bestValue) {
            bestValue = h;
            best = child;
            bestPrev = prev;
        }
    }
    if (best == kNoNode || best == first) return;
    m_nodes[bestPrev].next = m_nodes[best].next;
    m_nodes[best].next = first;
    m_nodes[node].firstChild = best;
}

CardAIMove CardGameAI::ChooseMove(const CardAIRecord& profile, tbRandomStream* random, int32 debugLevel) {
    m_profile = &profile;
    m_debugLevel = debugLevel;
    m_nodes.assign(kNodePool, Node());
    for (int32 i = 0; i < kNodePool; ++i) m_nodes[size_t(i)].next = i + 1 < kNodePool ? uint16(i + 1) : kNoNode;
    m_free = 0;
    const uint16 root = Alloc();
    m_nodes[root].score = 1.0f;
    m_nodes[root].mobility = uint8(std::min(CountMoves(m_model.hands[0]), 255));
    if (debugLevel >= 1) {
        LogBoard("Board before Move");
        LogHands();
    }

    const int32 passes = std::min(std::max(profile.searchPasses, 0), kMaxPasses);
    for (int32 pass = 0; pass < passes; ++pass) ExpandLevel(root, 0, 0);
    Backup(root);

    Candidate list[kMaxCandidates];
    int32 listSize = 0;
    uint16 best = RankMoves(root, list, &listSize);
    if (listSize > 1) best = PickAmongCandidates(list, listSize, best, random);
    const CardAIMove move = MoveOfNode(best, debugLevel);
    m_nodes.clear();
    m_profile = nullptr;
    return move;
}

uint16 CardGameAI::RankMoves(uint16 root, Candidate* list, int32* listSizeOut) const {
    const f32* B = m_profile->blendWeights;
    const f32* W = m_profile->evalWeights;
    int32& listSize = *listSizeOut;
    uint16 best = kNoNode;
    f32 S = -1000.0f;
    int32 bStar = 0, iStar = -1, jStar = -1;
    for (uint16 c = m_nodes[root].firstChild; c != kNoNode; c = m_nodes[c].next) {
        f32 N = m_nodes[c].score;
        int32 b = 1, I = -1, J = -1;
        if (m_nodes[c].flags & kNode_Win) I = 1;
        if (m_nodes[c].flags & kNode_Loss) J = 1;
        uint16 at = c;
        while (!(m_nodes[at].flags & kNode_Win) && m_nodes[at].firstChild != kNoNode && b < 6) {
            at = m_nodes[at].firstChild;
            ++b;
            const f32 s = m_nodes[at].score;
            switch (b) {
                case 2: N = B[0] * N - (1.0f - B[0]) * s; break;
                case 3: N = (1.0f - B[1]) * s + B[1] * N; break;
                case 4: N = B[2] * N - (1.0f - B[2]) * s; break;
                case 5: N = (1.0f - B[3]) * s + B[3] * N; break;
                default: N = B[4] * N - (1.0f - B[4]) * s; break;
            }
            if (m_nodes[at].flags & kNode_Win) {
                if ((b & 1) && I < 0) I = b;
                if (!(b & 1) && J < 0) J = b;
            }
        }
        const bool bestLoses = best != kNoNode && jStar >= 0;
        if (J >= 0 && best != kNoNode && !(bestLoses && (J > jStar || (J == jStar && N > S)))) continue;
        const bool forced = I >= 0 && (iStar < 0 || I < iStar) && W[kWeight_WinDepth1 + I / 2] < 0.0f;
        if (forced || (bestLoses && (J < 0 || J > jStar))) listSize = 0;
        int32 at2 = listSize;
        while (at2 > 0 && list[at2 - 1].value < N) --at2;
        if (at2 < kMaxCandidates) {
            const int32 end = std::min(listSize, kMaxCandidates - 1);
            for (int32 q = end; q > at2; --q) list[q] = list[q - 1];
            list[at2] = {N, c};
            listSize = std::min(listSize + 1, kMaxCandidates);
        }
        const bool becomesBest = best == kNoNode || (I >= 0 && (iStar < 0 || I <= iStar) && N > S) || forced ||
                                 (J >= 0 && jStar >= 0 && J > jStar) || (J < 0 && jStar >= 0) ||
                                 (iStar < 0 && b >= bStar && N > S);
        if (becomesBest) {
            best = c;
            S = N;
            bStar = b;
            iStar = I;
            jStar = J;
        }
    }
    return best;
}

uint16 CardGameAI::PickAmongCandidates(const Candidate* list, int32 listSize, uint16 best,
                                       tbRandomStream* random) const {
    const f32* W = m_profile->evalWeights;
    f32 e[kMaxCandidates] = {};
    for (int32 q = 0; q < listSize; ++q) e[q] = list[q].value;
    const f32 F = e[listSize - 1];
    f32 spread = 0.0f;
    for (int32 q = listSize - 2; q >= 0; --q) {
        spread += list[q].value - F;
        e[q] = list[q].value + spread;
    }
    if (random) {
        random->Next();
    } else {
        tbRandom::Next();
    }
    const uint32 r = tbRandom::Next() % 271u;
    const f32 M = e[0] - f32(r) * W[kWeight_Randomness] * (e[0] - F) / 271.0f;
    int32 pick = listSize - 1;
    for (int32 q = 0; q + 1 < listSize; ++q) {
        if (e[q + 1] <= M) {
            pick = q;
            break;
        }
    }
    const uint16 chosen = list[pick].node;
    const bool bestWins = best != kNoNode && (m_nodes[best].flags & kNode_Win);
    return bestWins && !(m_nodes[chosen].flags & kNode_Win) ? best : chosen;
}

CardAIMove CardGameAI::MoveOfNode(uint16 best, int32 debugLevel) const {
    CardAIMove move = {0, 0, 0, kType_None, false};
    if (best != kNoNode) {
        const Node& n = m_nodes[best];
        move.handSlot = 0;
        for (int32 slot = 0; slot < 3; ++slot) {
            if ((m_model.hands[0][slot] & 0x8CFFFFu) == (n.card & 0x8CFFFFu)) {
                move.handSlot = slot;
                break;
            }
        }
        move.x = n.cell & 7;
        move.y = n.cell >> 3;
        move.type = n.flags & kNode_TypeMask;
        move.winning = (n.flags & kNode_Win) != 0;
        if (debugLevel >= 1) {
            CardGameAI after(m_model);
            after.ApplyMove(MoveWord(move.x, move.y, move.type), n.card);
            after.LogBoard("Board after Move");
        }
    }
    return move;
}

// ---- the cursor path ----------------------------------------------------------------------------

int32 CardGameAI::FindHintPath(int32 slot, int32 targetX, int32 targetY, int32 type, int32 startX, int32 startY,
                               uint8* steps, int32 maxSteps, int32 debugLevel) const {
    if (debugLevel > 0) tbLog("Path from %d, %d to %d, %d (%d)\n", startX, startY, targetX, targetY, type);
    const uint32 hand = slot >= 0 && slot < 3 ? m_model.hands[0][slot] : 0;
    const int32 start = AIPathState(startX, startY, kAISideNone);
    const int32 target = AIPathState(targetX, targetY, type >= 0 && type < kType_Place ? Opposite(type) : kAISideNone);
    constexpr int32 kStates = kCardBoardCells * kAIPathSides;
    int16 previous[kStates];
    int8 press[kStates];
    bool seen[kStates] = {};
    int32 level[kPathLevelSize + 1], next[kPathLevelSize];
    int32 levelSize = 1;
    level[0] = start;
    seen[start] = true;
    previous[start] = -1;
    press[start] = -1;
    // A breadth-first search over cells and the side the cursor holds: the first path found is a shortest.
    for (int32 depth = 0; depth <= maxSteps && levelSize > 0; ++depth) {
        int32 nextSize = 0;
        for (int32 q = 0; q < levelSize; ++q) {
            const int32 state = level[q];
            if (state == target) return WritePath(state, previous, press, steps, maxSteps, debugLevel);
            if (depth == maxSteps) continue;
            // With no side held the presses go up, down, left, right; holding a side, that side
            // first, then its opposite, then the two across it.
            const int32 s = state % kAIPathSides;
            int32 order[4] = {0, 2, 1, 3};
            if (s != kAISideNone) {
                order[0] = s;
                order[1] = (s + 2) & 3;
                order[2] = s ^ 1;
                order[3] = s ^ 3;
            }
            for (int32 p : order) {
                const int32 reached = PathStep(state, p, hand);
                if (reached < 0 || seen[reached]) continue;
                if (nextSize >= kPathLevelSize) {
                    static bool s_told = false;
                    tbLogOnce(s_told,
                              "CardGameAI: a cursor path level gathers more than %d states; the path is "
                              "not followed\n",
                              kPathLevelSize);
                    return 0;
                }
                seen[reached] = true;
                previous[reached] = int16(state);
                press[reached] = int8(p);
                next[nextSize++] = reached;
            }
        }
        std::memcpy(level, next, sizeof(int32) * size_t(nextSize));
        levelSize = nextSize;
    }
    return 0;
}

bool CardGameAI::PathOccupied(int32 x, int32 y) const { return Present(At(x, y)) || HasRock(x, y); }

bool CardGameAI::PathSelectable(int32 x, int32 y, uint32 hand) const {
    const uint8 kind = Kind(x, y);
    if (kind == Model::kSlot_None) return false;
    return kind != Model::kSlot_Graveyard || GraveWalker(hand) || GraveWalker(At(x, y));
}

int32 CardGameAI::PathStep(int32 state, int32 p, uint32 hand) const {
    const int32 cell = state / kAIPathSides, s = state % kAIPathSides;
    const int32 x = cell % kCardBoardSize, y = cell / kCardBoardSize;
    const auto selectable = [&](int32 cx, int32 cy) { return PathSelectable(cx, cy, hand); };
    // On a card with no side held yet, a press picks that side.
    if (s == kAISideNone && PathOccupied(x, y) && selectable(x, y)) return AIPathState(x, y, p);
    if (p == s || s == kAISideNone) {
        int32 dx, dy;
        DirectionVector(p, &dx, &dy);
        for (int32 nx = x + dx, ny = y + dy; InBounds(nx, ny); nx += dx, ny += dy) {
            if (!selectable(nx, ny)) continue;
            return AIPathState(nx, ny, PathOccupied(nx, ny) ? Opposite(p) : kAISideNone);
        }
        int32 ax, ay;
        if (StepAside({x, y, dx, dy, m_model.minX, m_model.minY, m_model.maxX, m_model.maxY}, selectable, &ax, &ay))
            return AIPathState(ax, ay, PathOccupied(ax, ay) ? Opposite(p) : kAISideNone);
        return -1;
    }
    // The opposite press lets the side go; a press across turns to it.
    if (p == ((s + 2) & 3)) return AIPathState(x, y, kAISideNone);
    return AIPathState(x, y, p);
}

int32 CardGameAI::WritePath(int32 state, const int16* previous, const int8* press, uint8* steps, int32 maxSteps,
                            int32 debugLevel) {
    int32 count = 0;
    for (int32 at = state; previous[at] >= 0; at = previous[at]) ++count;
    int32 k = count;
    for (int32 at = state; previous[at] >= 0; at = previous[at], --k) {
        if (k <= maxSteps) steps[k - 1] = uint8(press[at]);
        if (debugLevel > 0) {
            const int32 cell = at / kAIPathSides;
            tbLog(" * %2d: x:%d y:%d s:%d PUSHED %s\n", k, cell % kCardBoardSize, cell / kCardBoardSize,
                  at % kAIPathSides, kAIPressNames[press[at]]);
        }
    }
    return count;
}

// ---- debug texts --------------------------------------------------------------------------------

void CardGameAI::CellText(uint32 word, char* out, int32 size) {
    char text[16];
    int32 n = 0;
    text[n++] = IsOther(word) ? 'O' : ' ';
    for (int32 d = 0; d < 4; ++d) {
        const uint32 code = Code(word, d);
        text[n++] = code <= 9 ? kAICodeChars[code] : '?';
    }
    text[n++] = (word & Model::kWord_SwitchH) ? '-' : ' ';
    text[n++] = (word & Model::kWord_SwitchV) ? '|' : ' ';
    text[n++] = (word & Model::kWord_Fan) ? '@' : ' ';
    text[n++] = (word & Model::kWord_GraveWalker) ? '+' : ' ';
    text[n++] = (word & Model::kWord_Slammer) ? '*' : ' ';
    text[n] = 0;
    std::snprintf(out, size_t(size), "%s", text);
}

void CardGameAI::HandText(uint32 word, char* out, int32 size) {
    if (!Present(word)) {
        std::snprintf(out, size_t(size), "0");
        return;
    }
    char text[48];
    int32 n = 0;
    if (IsOther(word)) text[n++] = 'O';
    for (int32 d = 0; d < 4; ++d) {
        const uint32 code = Code(word, d);
        if (code == 0) continue;
        if (code == Model::kCode_Blocker) {
            text[n++] = "uldr"[d];
            text[n++] = '#';
            continue;
        }
        text[n++] = "ULDR"[d];
        if (code == Model::kCode_Double) text[n++] = '>';
        if (code == Model::kCode_Bomb) text[n++] = '*';
        if (code >= Model::kCode_Countdown1 && code <= Model::kCode_Countdown3)
            text[n++] = char('1' + (code - Model::kCode_Countdown1));
    }
    if (word & Model::kWord_SwitchH) text[n++] = '-';
    if (word & Model::kWord_SwitchV) text[n++] = '|';
    text[n] = 0;
    std::snprintf(out, size_t(size), "%s", text);
}

void CardGameAI::LogBoard(const char* title) const {
    tbLog("%s\n", title);
    for (int32 y = 0; y < kCardBoardSize; ++y) {
        char line[256];
        int32 n = std::snprintf(line, sizeof line, "{ ");
        for (int32 x = 0; x < kCardBoardSize; ++x) {
            char cell[16];
            CellText(At(x, y), cell, sizeof cell);
            n += std::snprintf(line + n, sizeof line - size_t(n), "[%s] ", cell);
        }
        n += std::snprintf(line + n, sizeof line - size_t(n), "}");
        while (n < 60) line[n++] = ' ';
        for (int32 x = 0; x < kCardBoardSize; ++x) {
            char mark = ' ';
            const uint8 kind = m_model.slotKinds[Model::Cell(x, y)];
            if (kind == Model::kSlot_Graveyard) mark = '=';
            if (kind == Model::kSlot_None) mark = 'X';
            if (m_model.pitMask & Model::Bit(x, y)) mark = 'P';
            if (HasRock(x, y)) mark = 'R';
            if (m_model.gemMask & Model::Bit(x, y)) mark = 'G';
            line[n++] = mark;
        }
        line[n] = 0;
        tbLog("%s\n", line);
    }
}

void CardGameAI::LogHands() const {
    const char* names[2] = {" current", "opponent"};
    for (int32 side = 0; side < 2; ++side) {
        char text[160];
        int32 n = 0;
        text[0] = 0;
        for (int32 slot = 0; slot < 3; ++slot) {
            char card[48];
            HandText(m_model.hands[side][slot], card, sizeof card);
            n += std::snprintf(text + n, sizeof text - size_t(n), "%s%s", slot ? ", " : "", card);
        }
        int32 count = 0;
        for (uint32 w : m_model.hands[side]) count += Present(w) ? 1 : 0;
        tbLog("%s = { %s } (%d)\n", names[side], text, count);
    }
}
