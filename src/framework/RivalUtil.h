#pragma once

#include "core/tbTypes.h"

class tbSpawnPoint;

/// What the objects of the levels are worth.
namespace RivalUtil {
/// The torch values by "VALUE" 0 to 5 and the gem values by "TYPE" 0 to 5.
constexpr int32 kTorchValueCount = 6;
constexpr int32 kGemValueCount = 6;
/// The session flags that multiply every value, in the order they apply.
constexpr int32 kFirstMultiplierFlag = 108;

/// The money an object of entity type `type` is worth (0 for nothing), from its type, the
/// keys on its spawn point (which may be null), the hero of the slot and the session's
/// multipliers. The result stops at the 32-bit limits instead of wrapping.
int32 GetMoneyValue(int32 type, const tbSpawnPoint* spawnPoint);
}  // namespace RivalUtil
