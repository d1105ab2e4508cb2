#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

class tbParticleEffect;
class tbParticleEffectComponent;
class tbParticleEmitter;

/// A screen's particle effects: made from emitter descriptors, updated once per frame, and
/// destroyed once their component is gone and their particles have died.
class tbParticleSystem {
public:
    tbParticleSystem() = default;
    /// Destroys every effect; the components left hold none.
    ~tbParticleSystem();
    tbParticleSystem(const tbParticleSystem&) = delete;
    tbParticleSystem& operator=(const tbParticleSystem&) = delete;

    /// A new effect (not emitting) from copies of the descriptors; the caller owns the
    /// returned component, normally by attaching it to an actor.
    tbParticleEffectComponent* CreateEffect(uint32 count, const tbParticleEmitter* const* emitters);
    /// Steps every effect and destroys the spent ones (component gone, particles dead).
    void Update(f32 dt);
    /// Destroys the component's effect at once; the component stays, without an effect.
    void RemoveEffect(tbParticleEffectComponent* component);
    /// Destroys every effect at once, live particles and all; their components stay, empty.
    void DestroyAll();

    int32 GetEffectCount() const { return m_effects.GetSize(); }

private:
    void Destroy(tbParticleEffect* effect);
    tbList m_effects;
};
