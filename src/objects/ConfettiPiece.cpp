#include "objects/ConfettiPiece.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kFrameLeft = 0;
constexpr int32 kFrameTurning = 1;
constexpr int32 kFrameRight = 2;

tbVector3 ConfettiPieceLerp(const tbVector3& a, const tbVector3& b, f32 t) { return a + (b - a) * t; }

}  // namespace

ConfettiPiece::ConfettiPiece(tbEnv* env, const Flight& flight, const Tuning& tuning)
    : tbActor(env, nullptr), m_state(this), m_target(flight.target), m_side(flight.side), m_delay(flight.delay),
      m_removeAfterLaunch(flight.removeAfterLaunch), m_tuning(tuning) {
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kSpriteDepth));
    AddComponent(m_anim, true);
    m_color = int32(tbRandom::Next() % 3u);
    m_swingRight = (tbRandom::Next() % 2u) == 0;
    m_combat = new CombatCore(this);
    SetPosition(flight.position);
}

ConfettiPiece::~ConfettiPiece() {
    RemoveComponent(&m_state);
    // The core was added as a component the actor does not own.
    if (m_combat) {
        RemoveComponent(m_combat);
        delete m_combat;
    }
}

void ConfettiPiece::SetLook(const char* bundle, const char* const (&sequences)[3], tbRenderPass* pass) {
    if (pass) m_anim->SetRenderPass(pass);
    m_anim->SetAnimResource(bundle);
    m_anim->PlaySequence(sequences[m_color], 1, 0.0f, true);
    ShowFrame(m_side ? 0 : kFrameRight);
}

void ConfettiPiece::ShowFrame(int32 frame) {
    m_frame = frame;
    if (m_anim->GetFrameCount() > frame) m_anim->SetFrame(frame);
}

void ConfettiPiece::SetUpAttack() {
    // Entering a flutter twice must not add the core twice.
    if (m_combat->GetCombatEnv()) return;
    m_combat->Init(GetEnv(), m_anim, 1.0f, 0, 0);
    m_combat->SetOwnerEntity(this);
    m_combat->SetAttack(m_tuning.attack);
    m_combat->SetMasks(m_tuning.defenseMask, m_tuning.attackMask);
    OnStrikeArmed(*m_combat);
    AddComponent(m_combat, false);
}

f32 ConfettiPiece::ScreenBottom() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return -1.0e9f;
    tbShape view;
    camera->GetViewBounds(view);
    return view.GetCenterRef().y - view.GetHalfExtentsRef().y;
}

void ConfettiPiece::StartSwing(f32 seconds) {
    m_swingTimer = 0.0f;
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kTweenCurve_InOutQuad, seconds);
}

void ConfettiPiece::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Launch:
            m_velocity = tbVector3(m_side ? kLaunchSpeed : -kLaunchSpeed, kLaunchSpeed, 0.0f) +
                         tbVector3(tbRandom::Range(-kLaunchSpread, kLaunchSpread),
                                   tbRandom::Range(-kLaunchSpread, kLaunchSpread), 0.0f);
            break;
        case kState_Flutter: {
            if (AttacksIn(kState_Flutter)) SetUpAttack();
            if (m_tuning.targetFromCamera) {
                const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
                if (camera) m_target = camera->GetPosition() + m_target;
            }
            SetPosition(m_target);
            m_velocity = tbVector3();
            m_from = GetPosition();
            const f32 dx = m_swingRight ? m_tuning.flutterWidth : -m_tuning.flutterWidth;
            m_to = m_from + tbVector3(dx, m_tuning.flutterDrop, 0.0f);
            StartSwing(m_tuning.flutterFirstTime);
            break;
        }
        case kState_FlyToTarget:
            if (AttacksIn(kState_FlyToTarget)) SetUpAttack();
            m_from = GetPosition();
            m_to = m_target;
            m_tween.m_begin = 0.0f;
            m_tween.m_change = 1.0f;
            m_tween.Start(kTweenCurve_OutQuad, kFlyTime);
            break;
        case kState_FlutterNear: {
            m_velocity = tbVector3();
            m_from = GetPosition();
            const f32 dx = m_swingRight ? 4.0f : -4.0f;
            m_to = m_from + tbVector3(dx, -1.9f, 0.0f);
            StartSwing(kFirstSwingTime);
            break;
        }
        default: break;
    }
}

void ConfettiPiece::Swing(f32 dt, f32 drop, f32 seconds) {
    m_swingTimer += dt;
    if (m_swingTimer <= kTurnTime) {
        ShowFrame(kFrameTurning);
    } else {
        ShowFrame(m_to.x < m_from.x ? kFrameLeft : kFrameRight);
    }
    m_tween.Update(dt);
    SetPosition(ConfettiPieceLerp(m_from, m_to, m_tween.m_value));
    if (m_tween.IsDone()) {
        const tbVector3 oldFrom = m_from;
        m_from = m_to;
        m_to = tbVector3(oldFrom.x, m_from.y - drop, m_from.z);
        StartSwing(seconds);
    }
    if (GetPosition().y <= ScreenBottom() - kBelowMargin) SetFlag(kFlag_DestroyPending);
}

void ConfettiPiece::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Launch:
            SetPosition(GetPosition() + m_velocity * dt);
            if (m_state.GetTimeInState() > m_delay + kLaunchTime) {
                if (m_removeAfterLaunch) {
                    SetFlag(kFlag_DestroyPending);
                } else {
                    m_state.SetState(kState_Flutter);
                }
            }
            break;
        case kState_Flutter: Swing(dt, m_tuning.flutterSwingDrop, m_tuning.flutterSwingTime); break;
        case kState_FlyToTarget:
            m_tween.Update(dt);
            SetPosition(ConfettiPieceLerp(m_from, m_to, m_tween.m_value));
            if (m_tween.IsDone()) m_state.SetState(kState_FlutterNear);
            break;
        case kState_FlutterNear: Swing(dt, m_tuning.nearSwingDrop, m_tuning.nearSwingTime); break;
        default: break;
    }
}

uint32 ConfettiPiece::GetHitFlags(const AttackData& attack) {
    return attack.GetType() == kMarkedAttackType ? kMarkedHitFlags : 1u;
}

void ConfettiPiece::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void ConfettiPiece::OnDamaged(const AttackData& /*attack*/) { SetFlag(kFlag_DestroyPending); }
