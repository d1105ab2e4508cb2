#include "npc/GhostScatterBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/SparkleEffect.h"
#include "framework/PaletteManager.h"
#include "math/tbMathUtil.h"
#include "npc/GhostMover.h"
#include "npc/NPCEntity.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kGhostScatterMoveSeconds = 1.5f;
constexpr f32 kGhostScatterPauseSeconds = 1.6666666f;
constexpr f32 kGhostScatterDeathSeconds = 1.0f;
constexpr int32 kGhostScatterDeathPalette = 9;
constexpr f32 kGhostScatterCyclePerSecond = 0.75f;
constexpr f32 kGhostScatterTrembleMagnitude = 40.0f, kGhostScatterTrembleSeconds = 0.6f;
constexpr f32 kGhostScatterTrembleScale = 0.08f;
constexpr f32 kGhostScatterRaiseSeconds = 3.5f, kGhostScatterRaiseStep = 0.2f;
constexpr f32 kGhostScatterGhostsSeconds = 2.7f;
constexpr f32 kGhostScatterSendStart = 0.1f, kGhostScatterSendStep = 0.3f;
constexpr f32 kGhostScatterOffX = 35.2f;
constexpr f32 kGhostScatterRingRadius = 1.6f, kGhostScatterRingStart = 0.75f, kGhostScatterRingEnd = 7.0f;
constexpr f32 kGhostScatterGhostDepth = -0.5f;

}  // namespace

GhostScatterBehavior::GhostScatterBehavior(tbActor* actor, tbAnimComponent* anim, tbEnv* env)
    : m_actor(actor), m_anim(anim), m_env(env), m_state(this) {
    m_state.SetState(kState_Wait);
}

GhostScatterBehavior::~GhostScatterBehavior() = default;

void GhostScatterBehavior::MoveTo(const tbVector3& point, f32 duration, bool ease) {
    m_state.SetState(kState_Move);
    m_from = m_actor ? m_actor->GetPosition() : point;
    m_to = point;
    m_tween.Start(ease ? GhostMover::kCurve_Eased : GhostMover::kCurve_Plain, duration);
    m_moving = true;
}

void GhostScatterBehavior::Update(float dt) { m_state.Update(dt); }

int32 GhostScatterBehavior::SpawnValue() const {
    // A figure made by code has no spawn point: its ghosts take value 0.
    if (!m_actor || !m_actor->GetSpawnPoint()) return 0;
    const auto* npc = dynamic_cast<const NPCEntity*>(m_actor);
    return npc ? npc->GetSpawnValue() : 0;
}

void GhostScatterBehavior::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Move:
            if (m_anim) m_anim->SetVisible(true);
            break;
        case kState_Death:
            if (m_anim) {
                m_anim->PlaySequence("death", 1, 1.0f, true);
                if (PaletteManager::Exists())
                    m_anim->SetOverridePalette(
                        PaletteManager::GetInstance()->GetPalette(kGhostScatterDeathPalette, false));
                m_baseOffset = m_anim->GetOffset();
            }
            m_tremble.SetMagnitude(kGhostScatterTrembleMagnitude);
            m_tremble.SetDuration(kGhostScatterTrembleSeconds);
            m_tremble.m_shakeX = m_tremble.m_shakeY = 1;
            break;
        case kState_Ghosts: RaiseGhosts(); break;
        case kState_SendOff:
            m_nextGhost = m_ghostCount - 1;
            m_sendTimer = kGhostScatterSendStart;
            break;
        default: break;
    }
}

void GhostScatterBehavior::RaiseGhosts() {
    if (!m_actor) return;
    const tbVector3 at = m_actor->GetPosition();
    if (m_env) m_actor->AddComponent(SparkleEffect::MakeShortGlitter(m_env, at), true);
    if (m_anim) m_anim->SetVisible(false);
    const int32 spawnValue = SpawnValue();
    for (int32 i = 0; i < kGhostCount && m_env; ++i) {
        const f32 a = 1.6f + f32(i) * kPi / 16.0f;
        const tbVector3 ring(std::sin(a) * kGhostScatterRingRadius, std::cos(a) * kGhostScatterRingRadius, 0.0f);
        const tbVector3 start = at + ring * kGhostScatterRingStart +
                                tbVector3(0.8f * 1.5f * f32(i % 2), 0.8f * 0.5f * f32(i % 3) - 1.6f, 0.0f);
        const tbVector3 target = at + ring * kGhostScatterRingEnd;
        auto* ghost = new NPCEntity(m_env, nullptr, start, tbVector3(1.0f, 1.0f, 1.0f), spawnValue, kGhostBundle);
        auto* mover = new GhostMover(ghost);
        ghost->AddComponent(mover, true);
        mover->Start(ghost->GetPosition(), target, GhostMover::kCurve_Eased, 1.0f);
        ghost->FaceLeft();
        ghost->SetPosition(start);
        if (tbAnimComponent* anim = ghost->GetAnim()) {
            anim->PlaySequence("idle", -1, 1.0f, true);
            tbVector3 offset = anim->GetOffset();
            offset.z = kGhostScatterGhostDepth;
            anim->SetOffset(offset);
        }
        m_env->AddActor(ghost);
        m_ghosts[m_ghostCount] = ghost;
        m_movers[m_ghostCount] = mover;
        ++m_ghostCount;
        ++m_nextGhost;
    }
}

void GhostScatterBehavior::SendGhost(int32 i) {
    if (i < 0 || i >= m_ghostCount || !m_actor) return;
    const tbVector3 off = m_actor->GetPosition() + tbVector3(kGhostScatterOffX, -8.0f - 0.8f * f32(i % 2), 0.0f);
    m_movers[i]->MoveTo(off, 0.75f + 0.2f * f32(i), false);
    m_ghosts[i]->FaceRight();
}

void GhostScatterBehavior::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Move:
            if (m_moving) {
                m_tween.Update(dt);
                if (m_actor) m_actor->SetPosition(m_from + (m_to - m_from) * m_tween.m_value);
                m_moving = !m_tween.IsDone();
            }
            if (t > kGhostScatterMoveSeconds) m_state.SetState(kState_Pause);
            break;
        case kState_Pause:
            if (t > kGhostScatterPauseSeconds) m_state.SetState(kState_Death);
            break;
        case kState_Death:
            if (m_anim) {
                m_anim->GetRenderObject().m_paletteCyclePhase = kGhostScatterCyclePerSecond * t;
                m_tremble.Update(dt);
                const tbVector3& shake = m_tremble.GetOffset();
                m_anim->SetOffset(m_baseOffset + tbVector3(shake.x, shake.y, 0.0f) * kGhostScatterTrembleScale);
            }
            if (t > kGhostScatterDeathSeconds) m_state.SetState(kState_Ghosts);
            break;
        case kState_Ghosts:
            m_sendTimer -= dt;
            if (m_sendTimer <= 0.0f && t < kGhostScatterRaiseSeconds) {
                m_sendTimer = kGhostScatterRaiseStep;
                ++m_nextGhost;
            }
            if (t > kGhostScatterGhostsSeconds) m_state.SetState(kState_SendOff);
            break;
        case kState_SendOff:
            m_sendTimer -= dt;
            if (m_sendTimer <= 0.0f && m_nextGhost >= 0) {
                const int32 i = m_nextGhost;
                SendGhost(i);
                --m_nextGhost;
                // The first two leave together.
                if (i == 1) {
                    SendGhost(0);
                    --m_nextGhost;
                }
                m_sendTimer = kGhostScatterSendStep;
            }
            break;
        default: break;
    }
}
