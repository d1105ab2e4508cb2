#include "objects/SfxEmitterComponent.h"

SfxEmitterComponent::SfxEmitterComponent(tbActor* owner, tbAnimComponent* anim) : m_owner(owner), m_anim(anim) {}

SfxEmitterComponent::~SfxEmitterComponent() = default;

void SfxEmitterComponent::Update(float dt) { m_sound.Update(dt); }
