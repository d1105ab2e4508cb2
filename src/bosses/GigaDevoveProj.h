#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

/// The giant alchemist's bubble: a free-flying hazard that carries its own velocity and
/// acceleration, hurts players it touches, keeps flying when struck and leaves once it is off
/// screen. The laser segment is the same hazard with a height limit.
class GigaDevoveProj : public EnemyShot, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 168;
    static constexpr const char* kBundle = "enemies/gigaDevoveProj.anb";
    static constexpr f32 kOffScreenMargin = 3.0f;
    enum State : int32 { kState_Fly = 0, kState_Gone = 1 };
    static const AttackDef kAttack;

    GigaDevoveProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity, const tbVector3& acceleration);
    ~GigaDevoveProj() override;

    // CombatListener: a struck hazard keeps flying.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& /*attack*/) override {}
    void OnKilled(const AttackData& /*attack*/) override {}

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    const tbVector3& GetVelocity() const { return m_velocity; }

protected:
    /// The sprite a kind of shot shows.
    struct Look {
        const char* bundle = nullptr;
        const char* sequence = nullptr;
        f32 depth = 0.0f;
    };
    GigaDevoveProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity, const tbVector3& acceleration,
                   const Look& look);
    /// The position after the step: the laser holds its height there.
    virtual tbVector3 Limit(const tbVector3& p) const { return p; }

private:
    tbStateComponent m_state;
    LightningFlashComponent m_lightning;
    tbVector3 m_velocity, m_acceleration;
};
