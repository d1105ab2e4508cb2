#include "npc/FireBlobBehavior.h"

#include "physics/tbPhysicsCharacterBox2D.h"

#include "anim/tbAnimComponent.h"
#include "framework/PaletteManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "physics/tbPhysicsComponentBox2D.h"

FireBlobBehavior::FireBlobBehavior(const Context& context) : NPCBehavior(context) {
    // Mask 0: the liquids' own masks report the touch, nothing else collides with it. The floor
    // does not hold such a body either, so it keeps no weight: he stays where he stands.
    if (context.npc) m_body = context.npc->AttachShapeBody(kBodyCategory, 0);
    if (m_body) {
        m_body->EnableGravity(false);
        if (auto* character = dynamic_cast<tbPhysicsCharacterBox2D*>(m_body)) character->m_acceleration.y = 0.0f;
    }
}

FireBlobBehavior::~FireBlobBehavior() = default;

void FireBlobBehavior::Update(float dt) {
    (void)dt;
    if (m_doused || !m_body || !(m_body->GetContactFlags() & kLiquidContact)) return;
    m_doused = 1;
    tbAnimComponent* anim = m_context.anim;
    if (anim) {
        if (PaletteManager::Exists())
            anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kDousedPalette, false));
        anim->PlaySequence("idleDoused", -1, 1.0f, true);
    }
    if (NPCComponent* component = m_context.component) {
        component->m_dialogKey = kDousedKey;
        component->m_dialogHeroVariant = true;
    }
}
