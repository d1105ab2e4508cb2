#pragma once

#include "core/tbTypes.h"

/// The constants of each campaign hero type that the framework reads.
struct HeroTypeDef {
    const char* name;
    /// 1 to 4; 0 for the default row.
    int32 campaign;
    const char* mapMarkerAnim;
    /// Lighting colour, red in the lowest byte.
    uint32 lightColour;
    /// The dialogue's speaker prefix index (0-6).
    int32 speakerPrefix;
};

namespace HeroTypeDefs {
constexpr int32 kHeroTypeCount = 4;
/// The row of a hero type; the default row for 4 and above.
const HeroTypeDef& GetHeroDef(uint32 heroType);
}  // namespace HeroTypeDefs
