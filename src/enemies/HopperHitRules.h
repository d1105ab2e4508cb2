#pragma once

#include "core/tbTypes.h"

class AttackData;
class tbActor;

/// What a hopping horse makes of a blow, decided without touching it: the hit flags to answer
/// and what the owner then does (turn round, be squashed, bounce off another hopper). The
/// hopping horse and the disarmed mace knight both answer by these rules.
struct HopperHitAnswer {
    uint32 flags = 0;
    bool squash = false;
    /// A blow from the front: turn round (and, early in a turn, hop off at once).
    bool frontBlow = false;
    /// Another hopper ran into this one: turn round and start the bump cooldown.
    bool bump = false;
};

class HopperHitRules {
public:
    /// The type key hoppers tell each other by.
    static constexpr int32 kTypeKey = 60;
    static constexpr f32 kBumpCooldown = 0.4f;
    /// A type-40 blow squashes only from this far above.
    static constexpr f32 kSquashHeight = 0.4f;

    /// `baseFlags` is the enemy base's answer to the attack.
    static HopperHitAnswer Answer(const tbActor& self, const AttackData& attack, uint32 baseFlags, f32 bumpCooldown);
};
