#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "scene/tbTransformComponent.h"

class tbParticleEffectComponent;
class tbParticleEmitter;
class tbRenderPass;

/// One live effect of a particle system: the copies of its emitter descriptors and their
/// particle pools in one block, its transform (taken from its component each update) and
/// its clock.
class tbParticleEffect {
public:
    tbParticleEffect();
    ~tbParticleEffect();
    tbParticleEffect(const tbParticleEffect&) = delete;
    tbParticleEffect& operator=(const tbParticleEffect&) = delete;

    /// Copies the emitter trees into one block; the descriptors are not kept.
    void Build(uint32 count, const tbParticleEmitter* const* emitters);
    /// Emission, motion, kills and draw data for one step.
    void Update(f32 dt);
    /// Ready to be destroyed: detached, not emitting, and empty or told to die when detached.
    bool IsSpent() const;
    /// Each emitter's clean-up, in order; the block is freed by the destructor.
    void Cleanup();

    /// Takes the component's position (plus its effect offset), scale and angle; nothing once detached.
    void CopyTransformFromComponent();
    const tbVector3& GetPosition() const { return m_transform.GetPosition(); }

    tbListNode m_node;
    tbParticleEffectComponent* m_component = nullptr;
    tbTransformComponent m_transform;
    uint32 m_totalLive = 0;
    tbRenderPass* m_passWorldBlend = nullptr;  ///< shape-draw renderers
    tbRenderPass* m_passWorld = nullptr;       ///< anim renderers
    uint32 m_emitterCount = 0;
    tbParticleEmitter** m_emitters = nullptr;
    uint8* m_effectData = nullptr;
    uint8 m_emitting = 0;
    uint8 m_killWhenDetached = 0;
    f32 m_time = 0.0f;

private:
    void Emit(f32 dt);
    void EmitFrom(tbParticleEmitter* emitter, f32 dt);
    void Simulate(tbParticleEmitter* emitter, f32 dt);
    bool m_cleanedUp = false;
};
