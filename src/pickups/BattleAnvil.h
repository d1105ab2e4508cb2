#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/BattleItemObject.h"

/// The anvil the anvil item releases for the fighter that collected it: it drops from over the
/// view onto the nearest opponent, striking whoever it falls through, and leaves below the view.
class BattleAnvil : public BattleItemObject {
public:
    static constexpr int32 kEndState = kNoEndState;
    static constexpr f32 kDropHeight = 2.0f, kFallSpeed = 28.0f, kRadius = 1.4f, kLifetime = 3.0f;
    static constexpr f32 kDamage = 3.0f, kForce = 30.0f, kLift = 0.2f;

    BattleAnvil(tbEnv* env, tbActor* owner, const tbVector3& position);
    /// How many anvils were made.
    static uint32 GetMadeCount() { return s_made; }

protected:
    void UpdateItem(f32 dt) override;

private:
    bool m_aimed = false;
    static uint32 s_made;
};
