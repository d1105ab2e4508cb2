#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/BattleItemObject.h"

/// The anvil the anvil item releases for the fighter that collected it.
class BattleAnvil : public BattleItemObject {
public:
    static constexpr int32 kEndState = kNoEndState;

    BattleAnvil(tbEnv* env, tbActor* owner, const tbVector3& position);
    /// How many anvils were made.
    static uint32 GetMadeCount() { return s_made; }

private:
    static uint32 s_made;
};
