#include "objects/DigMoney.h"

#include "math/tbRandom.h"

int32 g_digMoneyUnit = 10;
int32 g_digPileFinalMoney = 110;
int32 g_digClodMoney = 45;

namespace DigMoney {

namespace {
constexpr int32 kPortionBase = 5;
constexpr int32 kPortionSpanLess = 3;
constexpr f32 kTopUpUnits = 4.0f;
constexpr int32 kTopUpMax = 100;
}  // namespace

uint32 RollPortion() {
    const int32 span = g_digMoneyUnit - kPortionSpanLess;
    return uint32(kPortionBase + (span > 0 ? int32(tbRandom::Next() % uint32(span)) : 0));
}

uint32 TopUp(uint32 paid) {
    // Compared as a float first: a count far beyond a pile's must not overflow the cut.
    const f32 t = f32(g_digMoneyUnit) * kTopUpUnits - f32(paid);
    return (t > -1.0f && t < f32(kTopUpMax + 1)) ? uint32(int32(t)) : 0u;
}

uint32 FinalPayout(uint32 paid) { return uint32(g_digPileFinalMoney) + TopUp(paid); }

}  // namespace DigMoney
