#include "minigames/HookableComponent.h"

#include "math/tbVector3.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbActor.h"

HookableComponent::HookableComponent(tbEnv* env, tbPhysicsComponentBox2D* body) : m_body(body) {
    (void)env;
    if (m_body) m_body->AddMaskBits(kHookCategory);
}

void HookableComponent::AttachToHook(tbPhysicsComponentBox2D* hookBody, f32 direction) {
    auto* hook = hookBody ? reinterpret_cast<tbActor*>(hookBody->GetUserIndex()) : nullptr;
    if (!hook || hook->GetTypeKey() != kHookTypeKey) return;
    m_hookBody = hookBody;
    m_hook.Set(hook);
    m_hooked = true;
    m_hookFacedLeft = direction < 0.0f ? 1 : 0;
}

void HookableComponent::HoldAt(const tbVector3& position) {
    if (!m_body) return;
    if (tbPhysicsCharacterBox2D::IsCharacter(m_body))
        static_cast<tbPhysicsCharacterBox2D*>(m_body)->SetVelocity(tbVector3());
    m_body->SetLinearVelocity(tbVector3());
    auto* owner = reinterpret_cast<tbActor*>(m_body->GetUserIndex());
    if (owner) {
        owner->SetPosition(position);
    } else {
        m_body->SetPosition(position);
    }
}

void HookableComponent::Update(float dt) {
    (void)dt;
    if (!m_hooked) return;
    // A hook that is gone has let go as surely as one that dropped its category.
    if (!m_hook.Get() || !(m_hookBody->GetCategoryBits() & kHookCategory)) {
        m_hooked = false;
        m_hookBody = nullptr;
        m_hook.Set(nullptr);
        if (m_body) HoldAt(m_body->GetPosition());
        return;
    }
    HoldAt(m_hookBody->GetPosition());
}
