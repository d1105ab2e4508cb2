#include "npc/FishJumpBehavior.h"

#include "npc/NPCEntity.h"

void FishJumpBehavior::Update(float dt) {
    m_clock += dt;
    if (m_clock <= kWait) return;
    m_velocity.y -= kGravity * dt;
    NPCEntity* npc = GetNPC();
    npc->SetPosition(npc->GetPosition() + m_velocity * dt);
}
