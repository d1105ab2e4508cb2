#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/BattleItemObject.h"

/// The griffin (kind 0) or fairy (kind 1) companion a battle item gives a fighter.
class btAttackerFairy : public BattleItemObject {
public:
    static constexpr int32 kEndState = 6;

    btAttackerFairy(tbEnv* env, tbActor* owner, const tbVector3& position, int32 kind, f32 facing);
    int32 GetKind() const { return m_kind; }
    f32 GetFacing() const { return m_facing; }

private:
    static bool s_told;
    int32 m_kind;
    f32 m_facing;
};
