#include "npc/ZarePoseBehavior.h"

#include "app/tbGameFlow.h"
#include "framework/SessionManager.h"
#include "npc/NPCComponent.h"

void ZarePoseBehavior::Update(float dt) {
    (void)dt;
    if (!m_checked) {
        m_checked = 1;
        if (tbGameFlow::GetPreviousState() == kPoseState && g_sessionManager.GetPoseSceneReturn()) {
            g_sessionManager.SetPoseSceneReturn(0);
            GatherPlayersBefore(kGatherX, kGatherY, kGatherSpacing);
        }
    }
    if (GetNPCComponent()->IsTalking()) m_waitTalk = 1;
    if (!m_waitTalk || !IsDialogueFinished()) return;
    // One change of state for the talk.
    m_waitTalk = 0;
    g_sessionManager.SetPoseSceneReturn(1);
    tbGameFlow::ChangeState(kPoseState, kFadeOut, kFadeIn, -1.0f, -1.0f);
}
