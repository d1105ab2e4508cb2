#include "cutscenes/DevedidSceneVuvavaruv.h"

#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "cutscenes/DevedidSceneCast.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"

namespace {

bool s_vuvToldKing = false;

}  // namespace

DevedidSceneVuvavaruv::DevedidSceneVuvavaruv(gkEnv* env, CameraController* controller) : CinemaEvent(env, controller) {
    m_stateMachine.SetState(0);
}

void DevedidSceneVuvavaruv::UpdateState() {
    if (!m_king.Get()) m_king.Set(DevedidSceneCast::FindNpc(m_env, "zvk"));
    tbActor* king = m_king.Get();
    if (!king) {
        CinemaCast::NoteMissing(s_vuvToldKing, "DevedidSceneVuvavaruv", "zvk");
        return;
    }
    if (m_stateMachine.PassedTime(kProclaimAt)) {
        CinemaCast::Play(king, "proclamationIntro", 1, 1.0f, true);
    } else if (m_stateMachine.GetTimeInState() > kProclaimAt && CinemaCast::HasRunOut(king)) {
        CinemaCast::Play(king, "proclamationIdle", -1);
    }
}
