#include "anim/tbParticleEffectComponent.h"

#include "anim/tbParticleEffect.h"
#include "anim/tbParticleEmitter.h"
#include "math/tbRandom.h"

tbParticleEffectComponent::tbParticleEffectComponent(tbParticleEffect* effect) : m_effect(effect) {}

tbParticleEffectComponent::~tbParticleEffectComponent() {
    if (!m_effect) return;
    m_effect->m_emitting = 0;
    m_effect->CopyTransformFromComponent();
    m_effect->m_component = nullptr;
}

void tbParticleEffectComponent::SetEmitting(bool emitting) {
    if (!m_effect) return;
    m_effect->m_emitting = emitting ? 1 : 0;
    m_effect->CopyTransformFromComponent();
}

bool tbParticleEffectComponent::IsEmitting() const { return m_effect && m_effect->m_emitting; }

bool tbParticleEffectComponent::IsDead() const { return !m_effect || m_effect->IsSpent(); }

bool tbParticleEffectComponent::IsFinished() const {
    return !m_effect || (!m_effect->m_emitting && m_effect->m_totalLive == 0);
}

void tbParticleEffectComponent::SetKillWhenDetached(bool kill) {
    if (m_effect) m_effect->m_killWhenDetached = kill ? 1 : 0;
}

tbParticleRecord* tbParticleEffectComponent::FindProperty(uint32 emitterIndex, uint32 type) const {
    if (!m_effect || emitterIndex >= m_effect->m_emitterCount) return nullptr;
    return m_effect->m_emitters[emitterIndex]->FindProperty(type);
}

void tbParticleEffectComponent::RerandomiseVelocities() {
    if (!m_effect) return;
    const f32 t = m_effect->m_time;
    for (uint32 e = 0; e < m_effect->m_emitterCount; ++e) {
        tbParticleEmitter* emitter = m_effect->m_emitters[e];
        const tbParticleVelocityRange* range =
            static_cast<const tbParticleVelocityRange*>(emitter->FindProperty(kParticleRecord_VelocityRange));
        tbVector3* velocities = emitter->Velocities();
        if (!range || !velocities) continue;
        const tbVector3 base = tbParticleEvaluateVector(range->m_values[tbParticleVelocityRange::kBase], t);
        const tbVector3 spread = tbParticleEvaluateVector(range->m_values[tbParticleVelocityRange::kRange], t);
        for (uint32 i = 0; i < emitter->GetLiveCount(); ++i) {
            const f32 r1 = g_randomStream.Unit(), r2 = g_randomStream.Unit(), r3 = g_randomStream.Unit();
            velocities[emitter->GetLiveIndex(i)] = base + tbVector3(r1 * spread.x, r2 * spread.y, r3 * spread.z);
        }
    }
}
