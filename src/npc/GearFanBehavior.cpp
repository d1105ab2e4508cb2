#include "npc/GearFanBehavior.h"

#include "heroes/TrundleCog.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "world/tbEnv.h"

void GearFanBehavior::Cheer(const tbActor& cog, const char* sequence, f32 afterglow) {
    NPCEntity* npc = GetNPC();
    if (!GetNPCComponent()->IsTalking()) npc->FaceTowardX(cog.GetPosition().x);
    npc->PlaySequence(sequence, -1, 1.0f, false);
    m_cheerTimer = afterglow;
}

void GearFanBehavior::Update(float dt) {
    tbActor* found[kMaxCogs] = {};
    const uint32 count = m_context.env ? m_context.env->FindActorsByType(kMaxCogs, found, kCogTypeKey) : 0;
    const auto* cog = count > 0 ? dynamic_cast<const TrundleCog*>(found[0]) : nullptr;
    if (cog) {
        SetKey(kCogKey);
        const int32 state = cog->GetState();
        if (state >= 3 && state <= 6) {
            Cheer(*cog, "clap", kClapAfterglow);
        } else if (state == 1 || state == 2) {
            Cheer(*cog, "hey", kHeyAfterglow);
        }
        return;
    }
    if (GetNPCComponent()->IsTalking() || m_cheerTimer <= 0.0f) return;
    NPCEntity* npc = GetNPC();
    npc->PlaySequence("hey", -1, 1.0f, false);
    m_cheerTimer -= dt;
    if (m_cheerTimer > 0.0f) return;
    SetKey(nullptr);
    npc->PlaySequence("idle", -1, 1.0f, false);
}
