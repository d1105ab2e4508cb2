#include "effects/ParticlePresetEffect.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

ParticlePresetEffect::ParticlePresetEffect(int32 preset) : m_preset(preset) {
    static bool s_told = false;
    tbLogOnce(s_told, "ParticlePresetEffect: numbered effects (the bomb's bubble) are kept but not drawn yet\n");
}

void ParticlePresetEffect::SetFollow(const tbTransformComponent* target, uint32 flags) {
    m_target = target;
    m_followFlags = flags;
}
