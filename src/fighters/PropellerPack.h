#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/BattleItemObject.h"

/// The propeller pack a fighter wears: it counts as held, so the fighter's jump limits apply.
class PropellerPack : public BattleItemObject {
public:
    static constexpr int32 kEndState = 1;

    PropellerPack(tbEnv* env, tbActor* owner, const tbVector3& position);
    /// The fighter holds the pack while it lives.
    bool IsHeld() const { return !IsDestroyPending(); }

private:
    static bool s_told;
};
