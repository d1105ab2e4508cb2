#include "npc/TowerBossBehavior.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "framework/AssetManager.h"
#include "framework/BodySwap.h"
#include "framework/FairyObjectLists.h"
#include "framework/PaletteManager.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/TowerFlags.h"
#include "scene/tbActorRef.h"

namespace {

f32 TowerBossTimeout() { return TowerBossBehavior::kTimeoutMin + TowerBossBehavior::kTimeoutSpread * tbRandom::Unit(); }

}  // namespace

TowerBossBehavior::TowerBossBehavior(const Context& context) : NPCBehavior(context) {
    NPCEntity* npc = context.npc;
    tbAnimComponent* anim = context.anim;
    m_bossIndex = AssetManager::Exists() ? AssetManager::GetInstance()->GetTowerBossIndex() : -1;
    const TowerFlags::BossRow* row = TowerFlags::GetBoss(m_bossIndex);
    if (!row) {
        // An index the table does not hold is no boss at all.
        if (m_bossIndex >= TowerFlags::kBossCount)
            tbLog("TowerBossBehavior: tower boss %d is beyond the table's %d rows; the NPC goes\n", m_bossIndex,
                  TowerFlags::kBossCount);
        m_timeoutTimer = 0.0f;
        if (anim) anim->SetVisible(false);
        if (context.component) context.component->m_interactEnabled = false;
        if (npc) npc->SetFlag(tbActor::kFlag_DestroyPending);
    } else {
        if (m_bossIndex == 0) FairyObjectLists::Set(kFairyList_FirstBoss, npc);
        if (m_bossIndex == 3) FairyObjectLists::Set(kFairyList_BlastworksBoss, npc);
        m_timeoutTimer = TowerBossTimeout();
        if (anim) {
            if (m_bossIndex == TowerFlags::kBoss_Skeleton) {
                FairyObjectLists::s_fairyNpcTarget.Set(npc);
                const tbTexture* palette = PaletteManager::Exists()
                                               ? PaletteManager::GetInstance()->GetPalette(kSkeletonPalette, true)
                                               : nullptr;
                anim->SetAnimResource(kSkeletonBundle, palette);
            } else if (const char* path = BodySwap::GetVariantPath(row->bodySwapRecord, 0)) {
                anim->SetAnimResource(path);
            }
            anim->PlaySequence("idle", -1, 1.0f, true);
        }
        m_dialogueBit = row->towerBit;
        SetKey(row->dialogLine);
    }
    if (npc) npc->SetStereoDepth(kStereoDepth);
    if (anim) {
        tbVector3 offset = anim->GetOffset();
        offset.z = kDrawDepth;
        anim->SetOffset(offset);
    }
}

TowerBossBehavior::~TowerBossBehavior() { FairyObjectLists::s_fairyNpcTarget.Set(nullptr); }

void TowerBossBehavior::Update(float dt) {
    NPCComponent* component = m_context.component;
    tbAnimComponent* anim = m_context.anim;
    if (!component || !anim || m_dialogueBit == 0) return;
    if (component->m_talking) {
        m_wasTalking = true;
        if (!m_reacting) {
            if (anim->HasSequence("react")) anim->PlaySequence("react", 1, 1.0f, true);
            m_reacting = true;
        }
    } else if (m_wasTalking && IsDialogueFinished()) {
        m_wasTalking = false;
        m_reacting = false;
        TowerFlags::SetAndSave(m_dialogueBit);
        TowerFlags::RunAchievementTest();
    }
    if (m_timeoutTimer > 0.0f && anim->IsPlaying("idle")) {
        m_timeoutTimer -= dt;
        if (m_timeoutTimer <= 0.0f) {
            if (anim->HasSequence("timeOut")) anim->PlaySequence("timeOut", 1, 1.0f, true);
            m_timeoutTimer = TowerBossTimeout();
        }
    }
    if (anim->GetLoopsRemaining() == 0) anim->PlaySequence("idle", -1, 1.0f, true);
}
