#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// The coin the first hero's coin relic throws. Its flight and what it buys are not built:
/// the coin says so once and removes itself on its first update, so the relic spends, poses
/// and takes its slot for that moment only.
class MidasCoin : public tbActor {
public:
    static constexpr int32 kTypeKey = 184;

    MidasCoin(tbEnv* screen, const tbVector3& position, uint32 attackMask, f32 direction);

    void Update(float dt) override;

    uint32 GetAttackMask() const { return m_attackMask; }
    f32 GetDirection() const { return m_direction; }

private:
    uint32 m_attackMask;
    f32 m_direction;
};
