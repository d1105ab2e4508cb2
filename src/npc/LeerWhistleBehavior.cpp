#include "npc/LeerWhistleBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "player/Player.h"

LeerWhistleBehavior::LeerWhistleBehavior(const Context& context) : MusicianBehavior(context) {
    m_willLeer = (tbRandom::Next() % uint32(kLeerChance)) == 0 ? 1 : 0;
}

Player* LeerWhistleBehavior::ChoosePlayer() {
    Player* nearest = nullptr;
    f32 best = 0.0f;
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    for (int32 i = 0; i < count; ++i) {
        Player* p = dynamic_cast<Player*>(PlayerUtil::GetPlayerActive(i));
        if (!p || p->GetCharacterType() != 0 || !p->IsInputEnabled()) continue;
        const f32 d = std::fabs(p->GetPosition().x - m_origin.x);
        if (p->GetPlayerIndex() == m_targetPlayer && d < kKeepTargetRange) return p;
        if (!nearest || d < best) {
            nearest = p;
            best = d;
        }
    }
    return nearest;
}

void LeerWhistleBehavior::Update(float dt) {
    NPCEntity* npc = GetNPC();
    const tbAnimComponent* anim = npc->GetAnim();
    if (!anim || npc->IsDestroyPending()) return;
    CountNoteCooldown(dt);
    m_whistleCooldown -= dt;
    if (npc->IsPlaying("whistle")) {
        UpdateNotes(0, kNoteGap);
        if (IsSfxFrame()) PlaySound(kWhistleSound);
    }
    if (Player* p = ChoosePlayer()) {
        m_targetPlayer = p->GetPlayerIndex();
        npc->FaceTowardX(p->GetPosition().x);
        const f32 d = std::fabs(m_origin.x - p->GetPosition().x);
        const bool faced = p->IsFacingActor(*npc);
        const bool noLoops = anim->GetLoopsRemaining() == 0;
        if (npc->IsPlaying("leer")) {
            m_leerTime += dt;
            if ((faced && m_leerTime > kFacedLeerEnd) || m_leerTime >= kLongestLeer) {
                m_targetPlayer = -1;
                m_leerTime = 0.0f;
                npc->PlaySequence("idle", -1);
                m_willLeer = 0;
            }
        } else if (p->IsWhistling()) {
            m_leerTime = 0.0f;
            m_whistleCooldown = kWhistleCooldown;
            npc->PlaySequence("whistle", 1, 1.0f, true);
        } else if (d >= kNearest && d <= kFarthest && DialogueManager::GetInstance().IsFinished() && m_willLeer) {
            m_leerTime += dt;
            if (m_leerTime > kLeerCheck) {
                m_leerTime = 0.0f;
                if (faced) {
                    if (noLoops || npc->IsPlaying("leer")) {
                        npc->PlaySequence("idle", -1);
                        m_willLeer = 0;
                    }
                } else if (m_whistleCooldown <= 0.0f) {
                    m_whistleCooldown = kWhistleCooldown;
                    npc->PlaySequence("whistle", 1, 1.0f, true);
                } else if (noLoops || npc->IsPlaying("idle")) {
                    npc->PlaySequence("leer", -1);
                }
            }
        } else {
            m_leerTime = 0.0f;
        }
    }
    if (npc->IsPlaying("whistle") && anim->GetLoopsRemaining() == 0) npc->PlaySequence("leer", -1);
}
