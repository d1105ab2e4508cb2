#include "npc/TowerMinionBehavior.h"

#include <cstring>

#include "anim/tbAnimComponent.h"
#include "framework/DialogueManager.h"
#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/TowerFlags.h"
#include "scene/tbSpawnPoint.h"

TowerMinionBehavior::TowerMinionBehavior(const Context& context) : NPCBehavior(context) {
    const char* appearOn = Property("appearOn");
    if (context.spawnPoint && context.spawnPoint->HasProperty("noReward")) m_giveReward = false;
    if (const TowerFlags::StageRow* row = TowerFlags::FindStage(appearOn)) {
        if (row->minionBit == kRaisedMinionBit && context.anim) {
            tbVector3 offset = context.anim->GetOffset();
            offset.y = kRaisedOffsetY;
            context.anim->SetOffset(offset);
        }
        if (TowerFlags::IsCleared(*row)) {
            m_dialogueBit = row->minionBit;
        } else if (context.npc) {
            context.npc->SetFlag(tbActor::kFlag_DestroyPending);
        }
    }
    // A minion already heard says its later line from the start of the visit.
    const bool heard = m_dialogueBit != 0 && TowerFlags::Has(m_dialogueBit);
    SetKey(Property(heard ? "dialog" : "dialogInitial"));
    NPCComponent* component = context.component;
    if (!component || m_dialogueBit == 0 || !m_giveReward) return;
    if (!TowerFlags::Has(m_dialogueBit)) {
        component->m_tipAmount = kFirstTalkTip;
    } else {
        const char* dialog = Property("dialog");
        if (dialog && std::strcmp(dialog, kPlainsDialog) == 0) component->m_tipAmount = kPlainsTip;
    }
}

const char* TowerMinionBehavior::Property(const char* name) const {
    return m_context.spawnPoint ? m_context.spawnPoint->GetProperty(name) : nullptr;
}

void TowerMinionBehavior::Update(float dt) {
    (void)dt;
    NPCComponent* component = m_context.component;
    if (!component) return;
    if (component->m_talking) {
        m_wasTalking = true;
        return;
    }
    if (!m_wasTalking || !IsDialogueFinished()) return;
    m_wasTalking = false;
    if (m_dialogueBit == 0) return;
    SetKey(Property("dialog"));
    component->m_tipAmount = 0;
    TowerFlags::SetAndSave(m_dialogueBit);
    TowerFlags::RunAchievementTest();
}
