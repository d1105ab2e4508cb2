#include "npc/PlainsHelperBehavior.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

PlainsHelperBehavior::PlainsHelperBehavior(const Context& context) : NPCBehavior(context) {
    if (context.anim) context.anim->SetVisible(false);
    if (context.component) context.component->m_interactEnabled = false;
    m_neverShow =
        (tbGameFlow::GetPreviousState() == kDeathTallyState || (g_saveSlot.uProgressFlags & kProgress_FirstStage) != 0)
            ? 1
            : 0;
}

void PlainsHelperBehavior::Update(float dt) {
    (void)dt;
    tbAnimComponent* sprite = m_context.anim;
    if (m_neverShow || !sprite || sprite->IsVisible()) return;
    const tbGameCamera* camera = m_context.env ? m_context.env->GetGameCamera() : nullptr;
    const tbVector3& at = GetNPC()->GetPosition();
    if (!camera || camera->IsPointOnScreen(at.x, at.y, at.z, kOutOfViewMargin, false)) return;
    sprite->SetVisible(true);
    GetNPCComponent()->m_interactEnabled = true;
}
