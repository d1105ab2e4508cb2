#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;

/// A flame a fire worm's head leaves where it has been: it burns heroes while it lies in view,
/// then bursts and goes. Nothing can strike it.
class WormFireball final : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr const char* kBundle = "objects/splineWormFire.anb";
    enum : int32 { kState_Burning = 0, kState_Burst = 1 };
    /// How far beyond the view it still burns.
    static constexpr f32 kViewMargin = 3.0f;

    WormFireball(tbEnv* env, const tbVector3& position, int32 fireCount, f32 lifetime);
    ~WormFireball() override;

    uint32 GetHitFlags(const AttackData&) override { return 0; }
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    f32 GetLifetime() const { return m_lifetime; }
    int32 GetFireCount() const { return m_fireCount; }
    CombatCore& GetCombat() { return m_combat; }

private:
    tbAnimComponent* m_sprite = nullptr;
    CombatCore m_combat;
    tbStateComponent m_state;
    int32 m_fireCount = 0;
    f32 m_lifetime = 0.0f;
};
