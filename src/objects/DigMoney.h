#pragma once

#include "core/tbTypes.h"

/// The dig payout tuning the dig piles and the buried camp fire share. Plain integers in
/// writable data so that a tuning pass (or a test) can change them in one place.
extern int32 g_digMoneyUnit;
extern int32 g_digPileFinalMoney;
extern int32 g_digClodMoney;

/// The money rules of every dig: the small portion of each dig, the top-up that brings the
/// portions paid before the end to four units, and the final payout.
namespace DigMoney {

/// A portion of 5 to unit + 1 (5 to 11 with the unit of 10). A unit of 3 or less leaves no
/// range to draw from and pays the bare 5.
uint32 RollPortion();
/// What brings `paid` up to four units, when that lies in 0 to 100; 0 otherwise (the portions
/// paid more, or the count is far beyond a pile's).
uint32 TopUp(uint32 paid);
/// The last dig's payout: the final money plus the top-up.
uint32 FinalPayout(uint32 paid);

}  // namespace DigMoney
