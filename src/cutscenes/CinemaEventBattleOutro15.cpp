#include "cutscenes/CinemaEventBattleOutro15.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "anim/tbSplineComponent.h"
#include "cutscenes/CinemaCast.h"
#include "effects/AnimEffect.h"
#include "effects/LightningArea.h"
#include "effects/ParticlePresets.h"
#include "framework/gkEnv.h"
#include "player/Player.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr tbVector3 kOutro15LeavesAt = {16.0f, 1.6f, 0.0f};
constexpr tbVector3 kOutro15LeavesOffset = {0.0f, 0.0f, -1.1f};
constexpr tbVector3 kOutro15LeavesVelocity = {-25.0f, -3.0f, 0.0f};
constexpr f32 kOutro15Rise = 18.4f;
constexpr f32 kOutro15RiseTime = 6.0f;
constexpr uint32 kOutro15RiseCurve = 40;
constexpr int32 kOutro15MostAreas = 32;
constexpr int32 kOutro15Strike = 1;
constexpr int32 kOutro15Off = 3;

}  // namespace

CinemaEventBattleOutro15::CinemaEventBattleOutro15(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro15::~CinemaEventBattleOutro15() = default;

void CinemaEventBattleOutro15::SetAllLayersPaletteSwap(uint32 swap) const {
    // A layer drawn without that swap keeps its own palette.
    CinemaCast::SetAllLayersPaletteSwap(m_env, swap);
}

int32 CinemaEventBattleOutro15::AskLightning(int32 state) const {
    if (!m_env) return 0;
    tbActor* found[kOutro15MostAreas];
    const uint32 n = m_env->FindActorsByType(kOutro15MostAreas, found, LightningArea::kEntityType);
    for (uint32 i = 0; i < n; ++i) {
        if (auto* area = dynamic_cast<LightningArea*>(found[i])) area->GetStateComponent().SetState(state);
    }
    return int32(n);
}

void CinemaEventBattleOutro15::OnEnterState() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    switch (State()) {
        case 0:
            SetAllLayersPaletteSwap(kRobedSwap);
            EnterPoseState(fighter);
            if (anim) anim->PlaySequence("robedWalk", kEndless);
            m_rise.Start(kOutro15RiseCurve, kOutro15RiseTime);
            m_riseStart = m_riseEnd = tbVector3();
            if (fighter && !m_leaves) {
                m_leaves = ParticlePresets::Leaves(m_env, 0.0f, 10.0f, true);
                if (m_leaves) {
                    m_leaves->SetOffset(kOutro15LeavesOffset);
                    m_leaves->SetEmitting(true);
                    fighter->AddComponent(m_leaves, true);
                    ParticlePresets::SetVelocity(m_leaves, kOutro15LeavesVelocity, 3, -42.0f);
                }
            }
            break;
        case 1:
            RequestFighterState(fighter, kFighterIdleState);
            if (anim) anim->PlaySequence("robedWalk", kEndless);
            SetRunSpeed(fighter, 1.5f);
            Press(fighter, kButton_Right, true);
            break;
        case 2:
            m_riseStart = m_riseEnd;
            m_riseEnd.y -= kOutro15Rise;
            m_rise.Start(kOutro15RiseCurve, kOutro15RiseTime);
            if (fighter) fighter->GetState().SetState(kFighterPoseState, true);
            if (anim) anim->PlaySequence("robedBow", kEndless);
            break;
        case 3:
            if (anim) anim->PlaySequence("robedTeleportFlash", kEndless);
            break;
        default: break;
    }
}

void CinemaEventBattleOutro15::RiseCamera() {
    m_rise.Update(Dt());
    tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    if (!camera) return;
    camera->SetFollowTargets(false);
    tbVector3 p = camera->GetPosition();
    p.y = m_riseStart.y + (m_riseEnd.y - m_riseStart.y) * m_rise.m_value;
    camera->SetPosition(p);
}

void CinemaEventBattleOutro15::UpdateWalk(Player* fighter) {
    tbAnimComponent* anim = AnimOf(fighter);
    const f32 t = T();
    if (anim) anim->PlaySequence("robedWalk", kEndless);
    if (fighter && ArriveAt(fighter, "player_end", true)) {
        EnterPoseState(fighter);
        if (anim) anim->PlaySequence("idleRobed", kEndless);
    }
    if (t > 19.0f && t <= 21.0f && m_stateMachine.GetUpdateCount() % kStrikeEvery == 0)
        m_strikes += AskLightning(kOutro15Strike) > 0 ? 1 : 0;
    if (At(22.0f)) AskLightning(kOutro15Off);
    if (IsDollyAtEnd() && t > 12.0f) {
        GetDolly()->SetPaused(true);
        const bool unset = m_riseStart == tbVector3() && m_riseEnd == tbVector3();
        tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
        if (unset && camera) {
            m_riseStart = camera->GetPosition();
            m_riseEnd = m_riseStart + tbVector3(0.0f, kOutro15Rise, 0.0f);
        } else if (!unset && m_rise.IsDone() && t >= 24.0f) {
            Request(2);
        }
        RiseCamera();
    }
}

void CinemaEventBattleOutro15::UpdateState() {
    Player* fighter = GetFighter();
    if (m_leaves) {
        if (tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr)
            m_leaves->SetPosition(camera->GetPosition() + kOutro15LeavesAt);
    }
    switch (State()) {
        case 0: Request(1); break;
        case 1: UpdateWalk(fighter); break;
        case 2:
            RiseCamera();
            if (T() >= 7.0f) Request(3);
            break;
        case 3:
            if (At(1.0f) && fighter) {
                if (m_leaves) m_leaves->SetEmitting(false);
                tbAnimComponent* anim = fighter->GetAnim();
                const tbVector3 at = fighter->GetPosition() + (anim ? anim->GetOffset() : tbVector3());
                auto* blast =
                    new (std::nothrow) AnimEffect(m_env, at, "battle/btBolt.anb", "teleportExplosion", 0, false);
                if (blast && blast->GetAnim() && anim)
                    blast->GetAnim()->GetRenderObject().m_palette = anim->GetRenderObject().m_palette;
                AddEffect(blast);
                if (anim) anim->SetVisible(false);
                Shake(11.0f, 0.5f);
            }
            break;
        default: break;
    }
}
