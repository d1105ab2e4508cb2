// The rules of the pumbis knight's chase: its stages, the scroll speed's legs and the sizes of
// the ground blocks the machine lays out ahead of the players.
#include <algorithm>

#include "bosses/ZidizoDovazuBoss.h"
#include "core/tbTypes.h"
#include "math/tbRandom.h"

namespace {

/// A uniform integer in 0 .. n - 1.
int32 ZidizoDovazuChaseDraw(int32 n) { return int32(tbRandom::Next() % uint32(n)); }

/// 2 or 3, or 3 or 4: one of two values, the first on an even draw.
int32 ZidizoDovazuChaseEither(int32 a, int32 b) { return ZidizoDovazuChaseDraw(2) == 0 ? a : b; }

}  // namespace

int32 ZidizoDovazuBoss::ChaseStageFor(f32 health) {
    if (health < 0.3f) return 4;
    if (health < 0.5f) return 3;
    if (health < 0.7f) return 2;
    if (health < 0.9f) return 1;
    return 0;
}

f32 ZidizoDovazuBoss::ChaseCruiseSpeed(int32 stage, bool king) {
    static const f32 kReaper[5] = {-5.5f, -6.0f, -6.5f, -6.5f, -7.0f};
    static const f32 kKing[5] = {-4.75f, -5.0f, -5.25f, -5.5f, -6.0f};
    const int32 at = std::clamp(stage, 0, 4);
    return king ? kKing[at] : kReaper[at];
}

bool ZidizoDovazuBoss::NextScrollLeg(int32 stage, f32 reached, bool king, ScrollLeg* out) {
    // A leg cruising in a later stage holds until the next stage change eases it down.
    if (!(stage == 0 || reached > -3.0f || reached <= -10.0f)) return false;
    if (reached > -3.0f) {
        *out = ScrollLeg{-10.0f, 1.0f, 0};
    } else {
        *out = ScrollLeg{ChaseCruiseSpeed(stage, king), 3.0f, 40};
    }
    return true;
}

ZidizoDovazuBoss::ChaseBlock ZidizoDovazuBoss::DrawChaseBlock(int32 stage, bool king, int32 count) {
    ChaseBlock b{2 + ZidizoDovazuChaseDraw(3), 2 + ZidizoDovazuChaseDraw(5), 5};
    switch (std::clamp(stage, 0, 4)) {
        case 0:
            b.rows = 2 + ZidizoDovazuChaseDraw(3);
            b.columns = 3 + ZidizoDovazuChaseDraw(2);
            b.gap = (king ? 1 : 2) + ZidizoDovazuChaseDraw(2);
            if (count % 8 == 3 || count % 8 == 5) b.gap = 0;
            if (count % 4 == 3) b.rows = 5;
            break;
        case 1:
            b.rows = 2 + ZidizoDovazuChaseDraw(3);
            if (king) {
                b.columns = 6 + ZidizoDovazuChaseDraw(2);
                b.gap = 2 + ZidizoDovazuChaseDraw(2);
            } else {
                b.columns = 3 + ZidizoDovazuChaseDraw(2);
                b.gap = 2 + ZidizoDovazuChaseDraw(3);
            }
            if (count % 5 == 4) b.rows = 4;
            break;
        case 2:
            b.rows = 2 + ZidizoDovazuChaseDraw(3);
            b.columns = king ? 4 + ZidizoDovazuChaseDraw(4) : 2 + ZidizoDovazuChaseDraw(4);
            b.gap = king ? ZidizoDovazuChaseEither(3, 2) : ZidizoDovazuChaseEither(2, 3);
            if (king ? count % 5 == 4 : count % 6 == 5) b.rows = 4;
            break;
        case 3:
            b.rows = 2 + ZidizoDovazuChaseDraw(2);
            b.columns = king ? 4 + ZidizoDovazuChaseDraw(3) : 3 + ZidizoDovazuChaseDraw(3);
            b.gap = king ? ZidizoDovazuChaseEither(3, 2) : ZidizoDovazuChaseEither(3, 4);
            break;
        default:
            b.rows = 2;
            b.columns = king ? 7 + ZidizoDovazuChaseDraw(4) : 6 + ZidizoDovazuChaseDraw(4);
            b.gap = 2 + ZidizoDovazuChaseDraw(king ? 2 : 3);
            break;
    }
    if (count == 0) b.rows = 2;
    return b;
}

bool ZidizoDovazuBoss::ArenaBodyFor(int32 side, f32 left, f32 right, f32 bottom, f32 top, f32 xOffset, f32 reach,
                                    f32 thickness, bool king, ArenaBody* out) {
    const f32 x = xOffset * 1.6f;
    const f32 w = thickness + 1.6f;
    switch (side) {
        case 4:
            *out = ArenaBody{left + x - w, bottom - reach, left + x, top + reach, king ? 0x81001u : 0x11001u};
            return true;
        case 8:
            *out = ArenaBody{right + x, bottom - reach, right + x + w, top + reach, king ? 0x81004u : 0x11004u};
            return true;
        case 1:
            // The floor lies well below the view: it only catches what falls through the gaps.
            *out = ArenaBody{left + x - 1000.0f, bottom - w - reach - 6.4f, right + x + 1000.0f, bottom + reach - 6.4f,
                             32u};
            return true;
        default: return false;
    }
}

bool ZidizoDovazuBoss::SlidePlatter(f32* x, f32* vx, f32 stopX, f32 dt) {
    if (*vx <= 0.0f || *x >= stopX) {
        *vx = 0.0f;
        return true;
    }
    *x += *vx * dt;
    *vx += -42.0f * dt;
    if (*x >= stopX) *x = stopX;
    // In a wide room its speed runs out first: there it stays rather than sliding back.
    if (*x >= stopX || *vx <= 0.0f) {
        *vx = 0.0f;
        return true;
    }
    return false;
}
