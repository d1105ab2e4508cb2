#include "anim/tbParticleSystem.h"

#include "anim/tbParticleEffect.h"
#include "anim/tbParticleEffectComponent.h"
#include "render/tbRenderPass.h"

tbParticleSystem::~tbParticleSystem() { DestroyAll(); }

tbParticleEffectComponent* tbParticleSystem::CreateEffect(uint32 count, const tbParticleEmitter* const* emitters) {
    tbParticleEffect* effect = new tbParticleEffect();
    m_effects.PushBack(&effect->m_node);
    effect->m_passWorldBlend = &passWorldBlend;
    effect->m_passWorld = &passWorld;
    tbParticleEffectComponent* component = new tbParticleEffectComponent(effect);
    effect->m_component = component;
    effect->Build(count, emitters);
    return component;
}

void tbParticleSystem::Update(f32 dt) {
    m_effects.ForEach<tbParticleEffect>([&](tbParticleEffect* effect) {
        effect->Update(dt);
        if (effect->IsSpent()) Destroy(effect);
    });
}

void tbParticleSystem::RemoveEffect(tbParticleEffectComponent* component) {
    if (!component || !component->GetEffect()) return;
    Destroy(component->GetEffect());
}

void tbParticleSystem::DestroyAll() {
    m_effects.ForEach<tbParticleEffect>([&](tbParticleEffect* effect) { Destroy(effect); });
}

void tbParticleSystem::Destroy(tbParticleEffect* effect) {
    if (effect->m_component) effect->m_component->DetachEffect();
    effect->m_component = nullptr;
    delete effect;
}
