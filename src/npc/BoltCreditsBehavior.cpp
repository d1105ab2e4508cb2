#include "npc/BoltCreditsBehavior.h"

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "npc/NPCEntity.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kBoltRobeBack = -1.2f, kBoltRobeHeight = 1.8f;

}  // namespace

void BoltCreditsBehavior::Update(float dt) {
    NPCEntity* npc = GetNPC();
    const tbAnimComponent* anim = npc->GetAnim();
    if (!anim) return;
    m_clock += dt;
    if (m_clock < kStart) return;
    if (!m_started) {
        m_started = 1;
        npc->PlaySequence("idleRobedToCombat", 1);
        return;
    }
    if (!npc->IsPlaying("idleRobedToCombat")) return;
    if (anim->GetLoopsRemaining() == 0) {
        npc->PlaySequence("idleCombat", -1);
        return;
    }
    if (anim->HasFrameChanged() && anim->GetBoolNode("robe_off", false)) {
        const f32 facing = npc->IsFacingLeft() ? -1.0f : 1.0f;
        DebrisEffect::SpawnSidePiece(m_context.env,
                                     npc->GetPosition() + tbVector3(kBoltRobeBack * facing, kBoltRobeHeight, 0.0f),
                                     kRobePiece, -facing, false, nullptr);
        ++m_robePieces;
    }
}
