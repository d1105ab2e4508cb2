#include "npc/VevavuzuExplorerBehavior.h"

#include "app/tbGameFlow.h"
#include "framework/PlayerUtil.h"
#include "npc/NPCEntity.h"
#include "npc/NPCHitBehavior.h"

void VevavuzuExplorerBehavior::Update(float dt) {
    (void)dt;
    if (!m_safeShown) {
        if (tbGameFlow::GetPreviousState() != kDeathTallyState) return;
        PlayerUtil::SetInputEnabledAllActive(false);
        ShowDialogue(kSafeDialogue);
        m_safeShown = 1;
        if (auto* hit = GetNPC() ? GetNPC()->FindComponent<NPCHitBehavior>() : nullptr) hit->SetNeedsTalk(false);
        return;
    }
    if (IsDialogueFinished()) PlayerUtil::SetInputEnabledAllActive(true);
}
