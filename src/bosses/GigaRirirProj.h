#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

/// The giant acolyte's lobbed lantern (kind 2) or chest bullet (any other kind). Both fly by
/// their velocity and gravity and hurt the players they touch. A chest bullet struck down
/// bursts in a spark; a lantern struck by a slash or a swing is knocked up and away, harmless.
class GigaRirirProj final : public EnemyShot, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 168;
    static constexpr const char* kBundle = "enemies/gigaRirir.anb";
    enum State : int32 { kState_Fly = 0, kState_Spent = 1, kState_Deflected = 2 };
    static constexpr int32 kKind_Bullet = 0, kKind_Lantern = 2;

    GigaRirirProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 kind);
    ~GigaRirirProj() override;

    void SetGravity(const tbVector3& gravity) { m_gravity = gravity; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    bool IsLantern() const { return m_kind == kKind_Lantern; }
    int32 GetState() const { return m_state.GetState(); }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetGravity() const { return m_gravity; }
    /// The attack both kinds hurt with.
    static AttackDef ShotAttack();
    /// The velocity a lantern falling (or rising) at `velocity` is knocked away with.
    static tbVector3 StruckVelocity(const tbVector3& velocity);

private:
    tbStateComponent m_state;
    /// Lights it and its sprite while the weather flashes.
    LightningFlashComponent m_lightningFlash;
    tbVector3 m_velocity, m_gravity;
    int32 m_kind = kKind_Bullet;
};
