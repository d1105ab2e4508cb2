#pragma once

#include "npc/NPCBehavior.h"

/// A patron of the tower's bar ("patron"): scenery that cannot be talked to, drawn beneath the
/// HUD at the depth "d" gives, and present only once its stage ("appearOn") is cleared.
class PatronBehavior : public NPCBehavior {
public:
    static constexpr f32 kDefaultDepth = 1.8f;

    explicit PatronBehavior(const Context& context);
};
