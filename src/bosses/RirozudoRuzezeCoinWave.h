#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"

/// A wave of coins raised by the rirozudo boss's slams and its anchor's floor strikes: it either
/// splashes up in place (direction 0) or runs along the floor (-1 or +1). Nothing can hit it.
class RirozudoRuzezeCoinWave final : public EnemyShot {
public:
    enum Phase : int32 { kPhase_Splash, kPhase_Intro, kPhase_Run };
    static constexpr const char* kBundle = "objects/coinWave.anb";
    static const AttackDef kWaveAttack;
    static constexpr f32 kRunSpeed = 25.0f;
    static constexpr f32 kRunLife = 2.25f;

    RirozudoRuzezeCoinWave(tbEnv* env, const tbVector3& position, int32 direction);

    void Update(float dt) override;

    // CombatListener: a wave never takes a hit.
    uint32 GetHitFlags(const AttackData& attack) override;

    /// Holds a splash back for `seconds`: hidden, still and harmless until then.
    void SetDelay(f32 seconds);

    Phase GetPhase() const { return m_phase; }
    f32 GetLife() const { return m_life; }

private:
    Phase m_phase = kPhase_Splash;
    f32 m_life = 0.0f;
};
