#pragma once

#include "core/tbTypes.h"

/// An attacker whose hits in some of its phases land through every guard of the player but its
/// own hit test (the player asks it in `GetHitFlags`).
class PhasedAttacker {
public:
    virtual int32 GetAttackPhase() const = 0;

protected:
    ~PhasedAttacker() = default;
};
