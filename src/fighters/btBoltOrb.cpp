#include "fighters/btBoltOrb.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "framework/ObjectUtil.h"
#include "framework/gkEnv.h"
#include "render/tbRenderPass.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef btBoltOrb::kAttack = {1.0f, 20.0f, {0.5f, 1.4f, 0.0f}, 16, 2, 0.53333336f, 1.0f, 2};

namespace {

constexpr const char* kBoltOrbLoop = "lightningBall";
constexpr const char* kBoltOrbDissipate = "lightningBallDissipate";
constexpr f32 kBoltOrbDepth = -5.0f;
constexpr uint32 kBoltOrbTravelCurve = 17;
constexpr uint32 kBoltOrbHoverCurve = 40;
/// Attacks that pass through the ball: the shields' and the mirror's, and those flagged so.
constexpr int32 kBoltOrbIgnoredTypes[] = {46, 47, 57};
constexpr uint32 kBoltOrbIgnoredHighFlag = 0x20;
/// The battle target object, which the ball passes unless the hit breaks targets.
constexpr int32 kBoltOrbTargetType = 425;
constexpr int32 kBoltOrbPassType = 362;
constexpr uint32 kBoltOrbTargetBreakFlag = 0x80000;
constexpr uint32 kBoltOrbUntinted = 0xFFFFFFFFu;

}  // namespace

btBoltOrb::btBoltOrb(tbEnv* env, const tbVector3& position, const tbVector3& velocity)
    : tbActor(env, nullptr), m_state(this), m_core(this) {
    AddComponent(&m_state, false);
    m_anim = SetUpBall(*this, kTypeKey, velocity.x, kBundle, kBoltOrbLoop, -1);
    SetPosition(position);
    m_velocity = velocity;
    m_core.Init(env, m_anim, 1.0f, 0, 0);
    m_core.SetOwnerEntity(this);
    AddComponent(&m_core, false);
    AddComponent(&m_sound, false);
    SetActorScreenWrapRecursive(this, false);
    m_state.SetState(kState_Travel);
}

btBoltOrb::~btBoltOrb() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_core);
    RemoveComponent(&m_state);
}

uint32 btBoltOrb::GetHitFlags(const AttackData& attack) {
    for (int32 type : kBoltOrbIgnoredTypes) {
        if (attack.GetType() == type) return 0;
    }
    return attack.HasFlags(0, kBoltOrbIgnoredHighFlag) ? 0 : 1;
}

void btBoltOrb::OnDamaged(const AttackData& attack) { OnKilled(attack); }

void btBoltOrb::OnKilled(const AttackData&) { RequestState(kState_Dissipate); }

void btBoltOrb::OnAttackLanded(CombatCore* target, uint32 flags) {
    const tbActor* owner = target ? target->GetOwnerEntity() : nullptr;
    if (owner && owner->GetTypeKey() == kBoltOrbPassType) return;
    if (owner && owner->GetTypeKey() == kBoltOrbTargetType && (flags & kBoltOrbTargetBreakFlag) == 0) return;
    RequestState(kState_Struck);
}

bool btBoltOrb::CanBeHit(const AttackData&) { return true; }

void btBoltOrb::OnBattleOver() {
    auto* screen = static_cast<gkEnv*>(GetEnv());
    if (!screen || !screen->IsModeBattle()) return;
    auto* poof = new AnimEffect(screen, GetPosition(), 0, false);
    poof->SetFlag(kFlag_UnscaledTime);
    screen->AddActor(poof);
    SetFlag(kFlag_DestroyPending);
}

void btBoltOrb::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Travel:
            m_core.SetAttack(kAttack);
            m_core.GetAttackData().SetAttacker(this);
            m_travelStart = GetPosition();
            m_travelEnd = m_travelStart + tbVector3(ApplyFacing(kTravelDistance), 0.0f, 0.0f);
            m_travel.m_begin = 0.0f;
            m_travel.m_change = 1.0f;
            m_travel.Start(kBoltOrbTravelCurve, kTravelTime);
            break;
        case kState_Hover:
            m_velocity = tbVector3();
            m_travel.m_begin = 0.0f;
            m_travel.m_change = 1.0f;
            m_travel.Start(kBoltOrbHoverCurve, 1.0f);
            m_travelStart = GetPosition();
            m_hoverAngle = 0.0f;
            break;
        case kState_Struck:
            m_core.SetAttackMask(0);
            m_core.SetDefenseMask(0);
            m_velocity = tbVector3();
            break;
        case kState_Dissipate:
            if (m_anim->HasSequence(kBoltOrbDissipate)) m_anim->PlaySequence(kBoltOrbDissipate, 1, 1.0f, true);
            break;
        default: break;
    }
}

void btBoltOrb::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    ApplyTint();
    switch (m_state.GetState()) {
        case kState_Travel: {
            if (!IsOnScreen(GetEnv(), GetPosition(), 0.0f)) {
                RequestState(kState_Struck);
                break;
            }
            m_travel.Update(dt);
            tbVector3 p = GetPosition();
            // An axis whose travel has no length keeps the ball's own coordinate, which its
            // owner steers through the vertical speed.
            if (m_travelEnd.x != m_travelStart.x)
                p.x = m_travelStart.x + (m_travelEnd.x - m_travelStart.x) * m_travel.m_value;
            p.y += m_velocity.y * dt;
            SetPosition(p);
            if (m_travel.IsDone()) RequestState(kState_Hover);
            break;
        }
        case kState_Hover: {
            m_travel.Update(dt);
            m_hoverAngle += kHoverTurnRate * dt;
            const f32 reach = m_travel.m_value;
            SetPosition(m_travelStart + tbVector3(std::cos(m_hoverAngle) * ApplyFacing(1.0f) * reach,
                                                  std::sin(m_hoverAngle) * kHoverHeight * reach, 0.0f));
            if (t >= kHoverTime) RequestState(kState_Dissipate);
            break;
        }
        case kState_Struck:
            m_blinkTime -= dt;
            if (m_blinkTime <= 0.0f) {
                m_blinkTime = kBlinkTime;
                m_anim->ToggleVisible();
            }
            if (t >= kStruckTime) {
                m_anim->SetVisible(true);
                RequestState(kState_Dissipate);
            }
            break;
        case kState_Dissipate:
            if (!m_anim->HasSequence(kBoltOrbDissipate) || m_anim->HasFinished(kBoltOrbDissipate))
                SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

f32 btBoltOrb::GetThreatTime() const {
    const f32 t = m_state.GetTimeInState();
    return m_state.GetState() == kState_Hover ? kHoverTime - t : kTravelTime - t;
}

void btBoltOrb::ApplyTint() {
    tbAnimRenderObject& look = m_anim->GetRenderObject();
    look.m_tint = kBoltOrbUntinted;
    if (m_state.GetState() != kState_Struck && m_ownerIndex >= 0 && BattleSettings::IsPlayerActive(m_ownerIndex))
        look.m_tint = BattleSettings::GetPlayerColor(m_ownerIndex);
}

tbAnimComponent* btBoltOrb::SetUpBall(tbActor& ball, int32 typeKey, f32 velocityX, const char* bundle,
                                      const char* first, int32 loops) {
    ball.SetTypeKey(typeKey);
    ball.SetCullMode(kCull_Never);
    if (velocityX < 0.0f) ball.FaceLeft();
    auto* anim = new tbAnimComponent(&passWorld);
    AnimEffect::LoadBundle(anim, bundle);
    anim->SetFollowTarget(&ball.GetTransform(), 5);
    anim->SetOffset(tbVector3(0.0f, 0.0f, kBoltOrbDepth));
    if (anim->HasSequence(first)) anim->PlaySequence(first, loops, 1.0f, true);
    ball.AddComponent(anim, true);
    return anim;
}

bool btBoltOrb::IsOnScreen(tbEnv* env, const tbVector3& point, f32 margin) {
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return true;
    tbShape view;
    camera->GetViewBounds(view);
    const tbVector3 lo = view.GetMin(), hi = view.GetMax();
    return point.x > lo.x + margin && point.x < hi.x - margin && point.y > lo.y + margin && point.y < hi.y - margin;
}
