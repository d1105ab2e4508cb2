#include "npc/GrubbelBehavior.h"

#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "player/Player.h"

void GrubbelBehavior::Update(float dt) {
    (void)dt;
    if (!m_checked) {
        m_checked = 1;
        const int32 result = g_sessionManager.GetEncounterResult();
        if (result > 0) {
            if (result == 1) {
                ShowDialogue("ZaresGrubbel_06");
            } else {
                ShowDialogue("ZaresGrubbel_07");
                m_payPending = 1;
            }
            g_sessionManager.SetEncounterResult(0);
            m_waitTalk = 1;
            PlayerUtil::SetInputEnabledAllActive(false);
            GatherPlayersBefore(kGatherX, kGatherY, kGatherSpacing);
        }
    }
    if (!m_waitTalk || !IsDialogueFinished()) return;
    m_waitTalk = 0;
    PlayerUtil::SetInputEnabledAllActive(true);
    if (!m_payPending) return;
    m_payPending = 0;
    const uint32 count = ++g_saveSlot.uBrakklePayout;
    auto* first = PlayerUtil::GetPlayerCount() > 0 ? dynamic_cast<Player*>(PlayerUtil::GetPlayer(0)) : nullptr;
    if (first) first->AddMoney(PayoutFor(count), true);
    PlaySound(kSound_Paid);
}
