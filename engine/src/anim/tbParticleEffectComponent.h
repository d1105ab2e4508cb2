#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbTransformFollowerComponent.h"

class tbParticleEffect;
class tbParticleRecord;

/// The handle game code holds on a particle effect: a transform the effect takes its
/// position from, and the switch for its emission. Destroying it lets the effect drain.
class tbParticleEffectComponent : public tbTransformFollowerComponent {
public:
    /// The handle of effect, which the particle system owns (tbParticleSystem::CreateEffect makes both).
    explicit tbParticleEffectComponent(tbParticleEffect* effect);
    /// Stops the emission and leaves the effect at its last place to drain (or die, with kill-when-detached).
    ~tbParticleEffectComponent() override;

    /// Starts or stops the emission from the component's place now; nothing without an effect.
    void SetEmitting(bool emitting);
    bool IsEmitting() const;
    /// Whether the effect would be destroyed now (never while this component is attached).
    bool IsDead() const;
    /// The effect has stopped emitting and its last particle has died (or it is gone).
    bool IsFinished() const;
    /// The first property of the type in emitter `emitterIndex`, or null.
    tbParticleRecord* FindProperty(uint32 emitterIndex, uint32 type) const;
    /// Draws new velocities for every live particle of emitters with a velocity range.
    void RerandomiseVelocities();
    /// With kill-when-detached, the particles go with this component instead of draining.
    void SetKillWhenDetached(bool kill);

    /// Added to this transform's position when the effect takes it.
    void SetEffectOffset(const tbVector3& offset) { m_effectOffset = offset; }
    const tbVector3& GetEffectOffset() const { return m_effectOffset; }

    /// The effect; null once the system destroyed it.
    tbParticleEffect* GetEffect() const { return m_effect; }
    /// The system calls this when it destroys the effect first.
    void DetachEffect() { m_effect = nullptr; }

private:
    tbParticleEffect* m_effect;
    tbVector3 m_effectOffset;
};
