#include "npc/WarpWupenkBehavior.h"

#include "anim/tbAnimComponent.h"
#include "framework/PlayerUtil.h"
#include "heroes/DoroDoduzu.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "objects/TornadoWarp.h"
#include "player/Player.h"

namespace {

constexpr int32 kWupenkSoundHorn = 334;
constexpr f32 kWupenkShake = 8.0f;
constexpr f32 kWupenkShakeSeconds = 0.6f;

}  // namespace

WarpWupenkBehavior::WarpWupenkBehavior(const Context& context) : KingBehavior(context) {
    if (m_npc && GetBehaviorValue() == 1.0f) {
        // He was playing when the king warped away from here.
        m_state.SetState(kState_Horn);
        const Player* first = FirstHero();
        if (first && first->GetState().GetState() == DoroDoduzu::kState_TornadoArrive)
            m_warpOutPending = kArrivalPending;
    } else {
        m_state.SetState(kState_Idle);
    }
    m_state.Update(0.0f);
}

WarpWupenkBehavior::~WarpWupenkBehavior() = default;

void WarpWupenkBehavior::Update(float dt) {
    RegisterListener();
    m_state.Update(dt);
    m_sound.Update(dt);
}

void WarpWupenkBehavior::ActivateWarp() {
    if (!m_warp && m_npc) {
        // Searched until found: the whirlwind may be spawned after the musician.
        m_warp = TornadoWarp::FindNearest(m_env, m_npc->GetPosition(), kWarpSearch);
    }
    if (!m_warp) return;
    m_warp->Activate();
    if (m_state.GetPreviousState() == kState_Idle) m_warp->PlayIntro();
}

void WarpWupenkBehavior::HornBlast() {
    PlaySound(kWupenkSoundHorn);
    Shake(kWupenkShake, kWupenkShakeSeconds);
}

void WarpWupenkBehavior::OnEnterState() {
    if (!m_npc) return;
    switch (m_state.GetState()) {
        case kState_Idle:
            m_npcComponent->m_locked = false;
            Play("idle");
            break;
        case kState_Horn:
            m_npcComponent->m_locked = true;
            SetBehaviorValue(1.0f);
            if (m_state.GetPreviousState() == kState_Idle) {
                Play("hornWarpIntro", 1);
            } else {
                ActivateWarp();
                Play("hornWarpLoop");
            }
            break;
        default: break;
    }
}

void WarpWupenkBehavior::UpdateState() {
    if (!m_npc) return;
    switch (m_state.GetState()) {
        case kState_Idle: {
            const Player* first = FirstHero();
            if (first && first->IsPerforming()) m_state.SetState(kState_Horn);
            break;
        }
        case kState_Horn:
            if (m_warpOutPending == 0.0f && m_warp && m_warp->IsPlayingIn() && !IsPlaying("hornWarpIn"))
                Play("hornWarpIn");
            if (IsPlaying("hornWarpIntro") && AnimFinished()) {
                HornBlast();
                ActivateWarp();
                Play("hornWarpLoop");
            } else if (IsPlaying("hornWarpOut") && AnimFinished()) {
                if (m_warpOutPending == kLeavingPending) {
                    m_warpOutPending = 0.0f;
                    Play("hornWarpOut", 2);
                    if (m_warp) m_warp->PlayOutro();
                } else {
                    m_state.SetState(kState_Idle);
                    break;
                }
            }
            // Only the arrival starts the play-out: once leaving, the whirlwind's out sequence
            // must not restart the horn every frame.
            if (m_warpOutPending > kLeavingPending) {
                if (!m_warp) ActivateWarp();
                if (m_warp && m_warp->IsPlayingOut()) {
                    Play("hornWarpOut", 2);
                    SetBehaviorValue(0.0f);
                    HornBlast();
                    m_warpOutPending = kLeavingPending;
                }
            }
            break;
        default: break;
    }
}
