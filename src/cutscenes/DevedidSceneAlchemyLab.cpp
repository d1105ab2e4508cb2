#include "cutscenes/DevedidSceneAlchemyLab.h"

#include "anim/tbAnimComponent.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "cutscenes/DevedidSceneCast.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "world/tbGameCamera.h"

namespace {

struct LabWalkerRow {
    const char* name;
    f32 speed;
};
constexpr LabWalkerRow kLabWalkers[] = {{"book", 6.0f}, {"fat", 4.0f}, {"girl", 8.0f}, {"standard", 3.0f}};
static_assert(TB_ARRAY_SIZE(kLabWalkers) == DevedidSceneAlchemyLab::kWalkerCount, "a row per walker");

enum LabState : int32 { kLab_Search = 0, kLab_Release = 1, kLab_Awkward = 2 };

bool s_labToldAlchemist = false;

}  // namespace

DevedidSceneAlchemyLab::DevedidSceneAlchemyLab(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller) {
    m_stateMachine.SetState(kLab_Search);
}

void DevedidSceneAlchemyLab::FindCast() {
    m_devove.Set(DevedidSceneCast::FindNpc(m_env, "devove"));
    if (!m_knight.Get()) {
        m_knight.Set(DevedidSceneCast::FindNpc(m_env, "miniGameRuzeze"));
        if (tbAnimComponent* anim = CinemaCast::AnimOf(m_knight.Get())) anim->SetVisible(true);
    }
    for (int32 i = 0; i < kWalkerCount; ++i) {
        if (!m_walkers[i].Get()) m_walkers[i].Set(DevedidSceneCast::FindNpc(m_env, kLabWalkers[i].name));
    }
}

void DevedidSceneAlchemyLab::MoveWalkers(f32 dt) {
    const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    const f32 cameraX = camera ? camera->GetPosition().x : 0.0f;
    for (int32 i = 0; i < kWalkerCount; ++i) {
        tbActor* walker = m_walkers[i].Get();
        if (!walker) continue;
        const tbVector3 p = walker->GetPosition();
        walker->SetPosition(tbVector3(p.x + walker->ApplyFacing(dt * kLabWalkers[i].speed), p.y, kWalkerZ));
        const f32 x = walker->GetPosition().x;
        if ((walker->IsFacingLeft() && x < cameraX - kBandLeft) ||
            (walker->IsFacingRight() && x > cameraX + kBandRight))
            walker->FlipFacing();
    }
}

void DevedidSceneAlchemyLab::OnEnterState() {
    switch (m_stateMachine.GetState()) {
        case kLab_Release: CinemaCast::Play(m_devove.Get(), "release", 1, 1.0f, true); break;
        case kLab_Awkward: CinemaCast::Play(m_devove.Get(), "awkwardIdle", -1); break;
        default: break;
    }
}

void DevedidSceneAlchemyLab::UpdateState() {
    const f32 dt = m_stateMachine.GetDeltaTime();
    MoveWalkers(dt);
    AdvanceClock(dt);
    if (m_time > kRiseAfter) CinemaCast::Nudge(m_knight.Get(), tbVector3(0.0f, dt * kRiseSpeed, 0.0f));

    switch (m_stateMachine.GetState()) {
        case kLab_Search:
            if (!m_devove.Get()) FindCast();
            if (m_stateMachine.PassedTime(kReleaseAt)) {
                if (!m_devove.Get()) CinemaCast::NoteMissing(s_labToldAlchemist, "DevedidSceneAlchemyLab", "devove");
                m_stateMachine.SetState(kLab_Release);
            }
            break;
        case kLab_Release:
            if (CinemaCast::HasRunOut(m_devove.Get())) m_stateMachine.SetState(kLab_Awkward);
            break;
        default: break;
    }
}
