#include "cutscenes/CinemaEventZovaFlybyTowerHub.h"

#include "anim/tbAnimComponent.h"
#include "bosses/DaveravEruzarEXBoss.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "physics/tbActorComponent.h"

namespace {

constexpr const char* kZthBossMarker = "devedid";
constexpr const char* kZthRun1 = "run_1";
constexpr const char* kZthRun2 = "run_2";
constexpr int32 kZthBossWait = 53, kZthBossReady = 54, kZthBossHop = 32, kZthBossDone = 55;
constexpr f32 kZthReadyFrom = 6.0f, kZthStep0Time = 10.0f;
constexpr f32 kZthBoneAt = 0.8f, kZthBoneFactor = 0.4f;
constexpr tbVector3 kZthBoneWalk(16.0f, 0.0f, 0.0f);
constexpr f32 kZthAppleAt = 1.0f / 30.0f, kZthAppleFactor = 0.35f, kZthAppleShift = 6.4f, kZthAppleDepth = 1.9f;
constexpr f32 kZthStep1Dash = 0.25f, kZthStep1Time = 1.5f;
constexpr f32 kZthShortDash = 1.0f / 30.0f, kZthDash = 0.13333334f;
constexpr f32 kZthStep2Hop = 0.3f, kZthStep2Dash = 0.1f, kZthStep2Time = 1.2333333f;
constexpr f32 kZthStep3Aim = 0.1f, kZthStep3Stop1 = 0.5f, kZthStep3Aim2 = 0.7f, kZthStep3Stop2 = 0.8333f,
              kZthStep3Past = 1.1666666f, kZthStep3Time = 1.3666667f;
constexpr tbVector3 kZthPast(3.2f, 0.0f, 0.0f);

}  // namespace

CinemaEventZovaFlybyTowerHub::CinemaEventZovaFlybyTowerHub(gkEnv* env, CameraController* controller)
    : CinemaEventZova(env, controller) {
    if (!IsKingCampaign() || !env) return;
    auto* boss = new DaveravEruzarEXBoss(env, nullptr, Marker(kZthBossMarker));
    boss->SetCinematic(true);
    boss->SetAnimHidden(true);
    boss->RequestState(kZthBossWait);
    env->AddActor(boss);
    m_boss.Set(boss);
}

DaveravEruzarEXBoss* CinemaEventZovaFlybyTowerHub::GetBoss() const {
    return static_cast<DaveravEruzarEXBoss*>(m_boss.Get());
}

tbVector3 CinemaEventZovaFlybyTowerHub::Marker(const char* name) const { return CinemaCast::GetMarker(m_env, name); }

void CinemaEventZovaFlybyTowerHub::Stop(DaveravEruzarEXBoss* boss) {
    boss->SetVelocityX(0.0f);
    boss->SetTargetPoint(tbVector3());
}

void CinemaEventZovaFlybyTowerHub::Dash(DaveravEruzarEXBoss* boss, f32 seconds) {
    boss->RequestState(DaveravEruzarEXBoss::kState_Dash);
    boss->SetDashCountdown(seconds);
}

void CinemaEventZovaFlybyTowerHub::UpdateResidents() {
    NPCEntity* bone = CinemaCast::AsNpc(m_bone);
    NPCEntity* apple = CinemaCast::AsNpc(m_apple);
    if (bone && m_boneMover && m_boneMover->IsStopped()) CinemaCast::Play(bone, "carryBonesIdle", -1);
    if (apple && m_appleMover && m_appleMover->IsStopped()) CinemaCast::Play(apple, "carryAppleIdle", -1);
    if (PassedTime(kZthBoneAt) && !m_bone.Get()) {
        bone = CinemaCast::FindNpc(m_env, "bone");
        if (bone) {
            m_bone.Set(bone);
            m_boneMover = CinemaCast::AddMover(bone);
            m_boneMover->SetVelocityScale(kZthBoneFactor);
            const tbVector3 to = bone->GetPosition() + kZthBoneWalk;
            m_boneMover->MoveTo(to.x, to.y, to.z);
            CinemaCast::Play(bone, "carryBones", -1);
        }
    }
    if (PassedTime(kZthAppleAt) && !m_apple.Get()) {
        apple = CinemaCast::FindNpc(m_env, "apple");
        if (apple) {
            m_apple.Set(apple);
            m_appleMover = CinemaCast::AddMover(apple);
            m_appleMover->SetVelocityScale(kZthAppleFactor);
            const tbVector3 home = apple->GetPosition();
            apple->SetPosition(home + tbVector3(kZthAppleShift, 0.0f, 0.0f));
            m_appleMover->MoveTo(home.x, home.y, home.z);
            if (tbAnimComponent* anim = CinemaCast::AnimOf(apple)) {
                const tbVector3 offset = anim->GetOffset();
                anim->SetOffset(tbVector3(offset.x, offset.y, kZthAppleDepth));
            }
        }
    }
}

void CinemaEventZovaFlybyTowerHub::UpdateKing(f32 dt) {
    (void)dt;
    DaveravEruzarEXBoss* boss = GetBoss();
    switch (m_step) {
        case 0:
            UpdateResidents();
            if (boss && m_time > kZthReadyFrom && m_time <= kZthStep0Time && boss->GetRequestedState() == kZthBossWait)
                boss->RequestState(kZthBossReady);
            if (m_time > kZthStep0Time) NextStep(1);
            break;
        case 1:
            if (!boss) break;
            if (PassedTime(kZthStep1Dash)) {
                Dash(boss, kZthShortDash);
            } else {
                boss->FaceRight();
                boss->SetTargetPoint(Marker(kZthRun1));
            }
            if (m_time > kZthStep1Time) {
                NextStep(2);
                Stop(boss);
            }
            break;
        case 2:
            if (!boss) break;
            if (PassedTime(kZthStep2Hop)) boss->RequestState(kZthBossHop);
            if (PassedTime(kZthStep2Dash)) Dash(boss, kZthDash);
            if (m_time >= kZthStep2Time) {
                NextStep(3);
                Stop(boss);
            }
            break;
        case 3:
            if (!boss) break;
            if (m_time < kZthStep3Aim) boss->SetTargetPoint(Marker(kZthRun2));
            if (PassedTime(kZthStep3Aim)) Dash(boss, kZthDash);
            if (PassedTime(kZthStep3Stop1)) Stop(boss);
            if (PassedTime(kZthStep3Aim2)) boss->SetTargetPoint(Marker(kZthRun2));
            if (PassedTime(kZthStep3Stop2)) Stop(boss);
            if (PassedTime(kZthStep3Past)) boss->SetTargetPoint(Marker(kZthRun2) + kZthPast);
            if (m_time >= kZthStep3Time) {
                NextStep(4);
                Stop(boss);
                boss->RequestState(kZthBossDone);
            }
            break;
        default: break;
    }
}
