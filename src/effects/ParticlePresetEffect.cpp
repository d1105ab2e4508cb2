#include "effects/ParticlePresetEffect.h"

ParticlePresetEffect::ParticlePresetEffect(int32 preset) : m_preset(preset) {}

void ParticlePresetEffect::SetFollow(const tbTransformComponent* target, uint32 flags) {
    m_target = target;
    m_followFlags = flags;
}
