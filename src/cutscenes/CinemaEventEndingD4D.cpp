#include "cutscenes/CinemaEventEndingD4D.h"

#include "anim/tbAnimComponent.h"
#include "bosses/GorvinRuzezeBoss.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"

namespace {

const tbVector3 kD4dBossStart(-64.0f, 0.0f, 0.0f);
constexpr f32 kD4dDropAt = 2.0f;
constexpr tbVector3 kD4dDropAbove(1.6f, 27.2f, 0.0f);
constexpr f32 kD4dFirstOffset = 2.4f;
constexpr f32 kD4dFirstUntil = 2.7f;
constexpr f32 kD4dThirdFrom = 2.9f, kD4dThirdUntil = 2.95f;
constexpr f32 kD4dThirdOffset = 2.976f;
constexpr f32 kD4dLandedAt = 4.0f;
constexpr f32 kD4dRivalOffset = -3.2f;
constexpr f32 kD4dAtRivalUntil = 4.9f;
constexpr f32 kD4dSlashAt = 6.0f;
constexpr f32 kD4dSlashReach = 9.6f;
constexpr f32 kD4dBackAt = 6.8f;
constexpr f32 kD4dSecondSlashAt = 9.8f;
constexpr f32 kD4dThrowAt = 10.2f;
constexpr f32 kD4dCelebrateAt = 11.2f;
/// The boss's own states this scene asks for.
constexpr int32 kD4dStateHidden = GorvinRuzezeBoss::kBoss_SceneEntrance;
constexpr int32 kD4dStateSlash = GorvinRuzezeBoss::kBoss_DigSlash;
constexpr int32 kD4dStateThrow = 37;

tbVector3 D4dEach(f32 d) { return tbVector3(d, d, d); }

}  // namespace

CinemaEventEndingD4D::CinemaEventEndingD4D(gkEnv* env, CameraController* controller) : CinemaEvent(env, controller) {
    if (g_saveSlot.uPlayerType != kPlayerType_Devove || !env) return;
    auto* boss = new GorvinRuzezeBoss(env, nullptr, kD4dBossStart);
    boss->SetWalkPointMode(true);
    boss->SetSpriteShown(false);
    boss->RequestState(kD4dStateHidden);
    env->AddActor(boss);
    m_boss.Set(boss);
}

GorvinRuzezeBoss* CinemaEventEndingD4D::GetBoss() const { return static_cast<GorvinRuzezeBoss*>(m_boss.Get()); }

void CinemaEventEndingD4D::Target(const tbVector3& point) {
    if (GorvinRuzezeBoss* boss = GetBoss()) boss->SetWalkPoint(point);
}

void CinemaEventEndingD4D::Stop() {
    GorvinRuzezeBoss* boss = GetBoss();
    if (!boss) return;
    boss->HaltRun();
    boss->SetWalkPoint(tbVector3());
}

bool CinemaEventEndingD4D::MarkedTarget(const tbActorRef& spot, f32 d) {
    const tbActor* actor = spot.Get();
    if (actor) Target(actor->GetPosition() + D4dEach(d));
    return actor != nullptr;
}

void CinemaEventEndingD4D::Update(float dt) {
    m_time += dt;
    GorvinRuzezeBoss* boss = GetBoss();
    if (!boss) return;
    const f32 t = m_time;
    switch (m_step) {
        case 0:
            if (t > kD4dDropAt) {
                m_first.Set(CinemaCast::FindBySpawnName(m_env, "first"));
                m_second.Set(CinemaCast::FindBySpawnName(m_env, "second"));
                m_third.Set(CinemaCast::FindBySpawnName(m_env, "third"));
                m_ririr.Set(CinemaCast::FindBySpawnName(m_env, "ririr"));
                static bool s_told = false;
                if (!m_first.Get()) CinemaCast::NoteMissing(s_told, "CinemaEventEndingD4D", "first");
                boss->SetPosition((m_first.Get() ? m_first->GetPosition() : tbVector3()) + kD4dDropAbove);
                m_step = 1;
            }
            break;
        case 1:
            if (t <= kD4dFirstUntil) {
                MarkedTarget(m_first, kD4dFirstOffset);
            } else if (t > kD4dThirdFrom && t <= kD4dThirdUntil) {
                MarkedTarget(m_third, kD4dThirdOffset);
            } else {
                Stop();
                if (t > kD4dLandedAt) m_step = 2;
            }
            break;
        case 2:
            MarkedTarget(m_ririr, kD4dRivalOffset);
            if (t > kD4dAtRivalUntil) {
                Stop();
                m_step = 3;
            }
            break;
        case 3:
            if (t > kD4dSlashAt) {
                m_step = 4;
                boss->FaceLeft();
                boss->RequestState(kD4dStateSlash);
                Target(boss->GetPosition() - tbVector3(kD4dSlashReach, 0.0f, 0.0f));
            }
            break;
        case 4:
            if (t > kD4dBackAt) {
                m_step = 5;
                MarkedTarget(m_ririr, kD4dRivalOffset);
            }
            break;
        case 5:
            if (t > kD4dSecondSlashAt) {
                Stop();
                boss->RequestState(kD4dStateSlash);
                m_step = 6;
            }
            break;
        case 6:
            if (t > kD4dThrowAt) {
                MarkedTarget(m_ririr, kD4dRivalOffset);
                boss->RequestState(kD4dStateThrow);
                m_step = 7;
            }
            break;
        case 7:
            if (t > kD4dCelebrateAt) {
                boss->HaltRun();
                CinemaCast::Play(boss->GetAnim(), "celebrate", -1);
            }
            break;
        default: break;
    }
}
