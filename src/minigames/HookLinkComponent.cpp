#include "minigames/HookLinkComponent.h"

#include "math/tbVector3.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsShape.h"
#include "scene/tbActor.h"

HookLinkComponent::HookLinkComponent(tbEnv* env, tbPhysicsComponentBox2D* body) : m_body(body) {
    (void)env;
    if (m_body) m_body->AddMaskBits(kHookCategory);
}

HookLinkComponent::~HookLinkComponent() { m_hook.Set(nullptr); }

void HookLinkComponent::Link(tbPhysicsComponentBox2D* hookBody, tbActor* hook, uint8 side) {
    m_hookBody = hookBody;
    m_hook.Set(hook);
    m_side = side;
}

void HookLinkComponent::OnContact(const tbCollisionContact& contact) {
    if (!contact.other || !contact.otherShape.IsValid()) return;
    if (!(contact.otherShape.GetCategoryBits() & kHookCategory)) return;
    // A body without an owner actor is no hook.
    auto* hook = reinterpret_cast<tbActor*>(contact.other->GetUserIndex());
    if (!hook || hook->GetTypeKey() != kHookTypeKey) return;
    Link(contact.other, hook, hook->IsFacingLeft() ? 1 : 0);
}

void HookLinkComponent::AttachToHook(tbPhysicsComponentBox2D* hookBody, f32 side) {
    auto* hook = hookBody ? reinterpret_cast<tbActor*>(hookBody->GetUserIndex()) : nullptr;
    if (!hook || hook->GetTypeKey() != kHookTypeKey) return;
    Link(hookBody, hook, side < 0.0f ? 1 : 0);
}

void HookLinkComponent::HoldAt(const tbVector3& position) {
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

void HookLinkComponent::Update(float dt) {
    (void)dt;
    // A destroyed hook empties the reference: its body is not touched again.
    if (!m_hook.Get() || !m_hookBody) return;
    const tbVector3 hookPosition = m_hookBody->GetPosition();
    if (m_hookBody->GetCategoryBits() & kHookCategory) {
        if (m_collisionOff && m_body) m_body->SetCollisionFilter(0, 0);
        HoldAt(hookPosition);
        return;
    }
    HoldAt(hookPosition);
    m_hookBody = nullptr;
    m_hook.Set(nullptr);
}
