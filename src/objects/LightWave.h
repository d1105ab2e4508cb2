#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class CombatCore;
class tbAnimComponent;

/// One wave of light a bursting ghost orb sends out along an axis: it flies straight for its
/// short life and strikes the enemies it reaches for the player who struck the orb. It is
/// the orb's projectile, made the way the generic projectile makes one (bundle, sequence,
/// lifetime, attack, owner), and touches nothing of the level.
class LightWave : public tbActor, public CombatListener {
public:
    static constexpr const char* kBundle = "effects/lightWave.anb";
    static constexpr f32 kLifetime = 0.2f;
    static constexpr uint32 kAttackMask = 2;
    static constexpr uint32 kDescriptionFlags = 12;

    /// `angle` turns the wave (radians); `playerIndex` owns its attack (-1 none).
    LightWave(tbEnv* env, const tbVector3& position, const tbVector3& velocity, f32 angle, int32 playerIndex);

    void Update(float dt) override;

    const tbVector3& GetVelocity() const { return m_velocity; }
    f32 GetLifeLeft() const { return m_lifeLeft; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() const { return *m_combat; }

private:
    tbAnimComponent* m_pAnim = nullptr;
    CombatCore* m_combat = nullptr;
    tbVector3 m_velocity;
    f32 m_lifeLeft = kLifetime;
};
