#include "npc/ShipVevavuzuGuyBehavior.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "towns/AirshipHubScene.h"

namespace {

constexpr int32 kVevavuzuGuyWinchSound = 166;
constexpr int32 kVevavuzuGuyWinchSoundFrame = 2;
constexpr f32 kVevavuzuGuyWinchSoundSeconds = 8.0f;
constexpr f32 kVevavuzuGuyRunAnimSpeed = 2.0f;

}  // namespace

bool ShipVevavuzuGuyBehavior::WinchScenePending() {
    const bool arrived = (g_saveSlot.uProgressFlags & kProgress_SkiffArrived) != 0;
    const bool done = (g_saveSlot.uDialogueFlags & kDialogue_WinchDone) != 0;
    return (arrived && !done) || g_debugSceneOverride == kSceneOverride_Winch;
}

ShipVevavuzuGuyBehavior::ShipVevavuzuGuyBehavior(const Context& context) : ShipCrewBehavior(context) {
    if (tbGameFlow::GetState() == kGameState_EndingFlyBy) {
        m_state.SetState(kState_FlyByRun);
    } else if (WinchScenePending()) {
        m_state.SetState(kState_Winch);
    } else if (g_saveSlot.uDialogueFlags & kDialogue_WinchDone) {
        m_state.SetState(kState_Stand);
    } else {
        m_state.SetState(kState_Absent);
    }
}

ShipVevavuzuGuyBehavior::~ShipVevavuzuGuyBehavior() = default;

void ShipVevavuzuGuyBehavior::Update(float dt) {
    m_state.Update(dt);
    m_sound.Update(dt);
}

void ShipVevavuzuGuyBehavior::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Absent:
            if (m_anim) m_anim->SetVisible(false);
            if (m_npcComponent) m_npcComponent->m_interactEnabled = false;
            break;
        case kState_Winch:
            if (m_anim) m_anim->PlaySequence("winchTurn", -1, 1.0f, true);
            break;
        case kState_FlyByRun:
            if (m_anim) m_anim->PlaySequence("walk", -1, kVevavuzuGuyRunAnimSpeed, true);
            m_panicTimer = 0.0f;
            if (m_npc) m_home = m_npc->GetPosition();
            break;
        default: break;
    }
}

void ShipVevavuzuGuyBehavior::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Absent:
            // Something else may show him again; he stays away all visit.
            if (m_anim) m_anim->SetVisible(false);
            if (m_npcComponent) m_npcComponent->m_interactEnabled = false;
            break;
        case kState_Winch: {
            if (!m_anim) break;
            if (m_anim->HasFrameChanged() && m_anim->GetFrame() == kVevavuzuGuyWinchSoundFrame &&
                m_state.GetTimeInState() < kVevavuzuGuyWinchSoundSeconds)
                PlaySound(kVevavuzuGuyWinchSound);
            const AirshipHubScene* hub = AirshipHubScene::s_instance;
            if (hub) m_anim->SetSpeed(hub->m_winchSpeed);
            if (hub && hub->m_winchDone) {
                m_anim->PlaySequence("idle", -1, 1.0f, true);
                m_state.SetState(kState_Stand);
            }
            break;
        }
        case kState_FlyByRun: {
            if (!m_npc) break;
            if (m_faceRightOnly) {
                const f32 dt = m_state.GetDeltaTime();
                m_npc->FaceRight();
                m_npc->Translate(tbVector3(m_npc->ApplyFacing(GetPanicRun(kPanic_VevavuzuGuy).speed * dt), 0.0f, 0.0f));
            } else {
                StepPanic(kPanic_VevavuzuGuy, m_state.GetDeltaTime());
            }
            break;
        }
        default: break;
    }
}
