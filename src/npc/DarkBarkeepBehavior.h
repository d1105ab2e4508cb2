#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// The tower's barkeep ("darkBarkeep"): her line grows with the number of the campaign's stages
/// cleared.
class DarkBarkeepBehavior : public NPCBehavior {
public:
    static constexpr f32 kIdleTimeScale = 2.0f;
    static constexpr f32 kStereoDepth = 7.5f, kDrawDepth = 7.0f;

    explicit DarkBarkeepBehavior(const Context& context);

    /// Her key for `cleared` stages of the campaign.
    static const char* KeyFor(uint32 cleared);
};
