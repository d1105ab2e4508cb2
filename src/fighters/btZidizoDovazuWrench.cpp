#include "fighters/btZidizoDovazuWrench.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "effects/Explosion.h"
#include "fighters/btBoltOrb.h"
#include "fighters/btPlayer.h"
#include "framework/ObjectUtil.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef btZidizoDovazuWrench::kAttack = {1.0f,         8.0f, {1.0f, 2.75f, 0.0f}, 13, 2,
                                                 0.083333336f, 0.8f, 0x20002000u};

namespace {

constexpr f32 kWrenchSpin = 3.0f;
constexpr f32 kWrenchDepth = -0.75f;
constexpr f32 kWrenchEdgeMargin = 0.4f;
constexpr f32 kWrenchOnScreenMargin = 11.2f;
constexpr f32 kWrenchKnockSpeed = 16.0f, kWrenchKnockGravity = -80.0f;
constexpr f32 kWrenchBlinkStep = 0.033333335f, kWrenchKnockTime = 0.5f;
constexpr f32 kWrenchRainArm = 0.05f, kWrenchTossArm = 0.033333335f;
constexpr uint32 kWrenchMaskBit = 0x10;
constexpr uint32 kWrenchArmingFlag = 0x20000000u;
constexpr uint32 kWrenchIgnoredHigh = 0x20;
constexpr uint32 kWrenchHitAnswer = 0x41;
constexpr uint32 kWrenchBreakFlag = 0x80000, kWrenchSolidFlag = 0x80, kWrenchKnockFlags = 0x4002;
constexpr int32 kWrenchSoundArrive = 412, kWrenchSoundKnock = 782;

bool WrenchTypeIn(int32 type, std::initializer_list<int32> list) {
    for (int32 t : list) {
        if (t == type) return true;
    }
    return false;
}

}  // namespace

btZidizoDovazuWrench::btZidizoDovazuWrench(tbEnv* env, tbActor* owner, const tbVector3& position,
                                           const tbVector3& velocity, int32 kind)
    : tbActor(env, nullptr), m_owner(owner), m_kind(kind), m_state(this), m_core(this), m_flash(this) {
    m_state.SetState(kWrenchFlying, true);
    AddComponent(&m_state, false);
    m_anim = btBoltOrb::SetUpBall(*this, kTypeKey, 1.0f, kBundle, "wrench", -1);
    m_anim->SetSpeed(kWrenchSpin);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kWrenchDepth));
    const auto* fighter = dynamic_cast<const btPlayer*>(owner);
    if (fighter && fighter->GetAnim()) m_anim->SetOverridePalette(fighter->GetAnim()->GetRenderObject().m_palette);
    m_core.Init(env, m_anim, 1.0f, 0, 0);
    m_core.SetMasks(0, 0);
    m_core.SetOwnerEntity(this);
    AddComponent(&m_core, false);
    SetPosition(position);
    m_core.SetFollowFacing(false);
    m_flash.SetTargets(this, m_anim);
    AddComponent(&m_flash, false);
    m_speed = velocity.Length();
    if (kind == kKind_Rain) m_acceleration = tbVector3(0.0f, kRainGravity, 0.0f);
    if (kind == kKind_Toss) m_acceleration = tbVector3(0.0f, kTossGravity, 0.0f);
    m_velocity = velocity;
    m_startPosition = position;
    AddComponent(&m_sound, false);
}

btZidizoDovazuWrench::~btZidizoDovazuWrench() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_flash);
    RemoveComponent(&m_core);
    RemoveComponent(&m_state);
}

void btZidizoDovazuWrench::SetReturnTarget(f32 x, f32 y, f32 z) {
    m_returnTarget = tbVector3(x, y, z);
    m_hasReturnTarget = true;
}

void btZidizoDovazuWrench::OffsetStoredPositions(const tbVector3& offset) {
    if (m_hasReturnTarget) m_returnTarget += offset;
    m_returnPoint += offset;
}

bool btZidizoDovazuWrench::IsFinished() const {
    const int32 s = GetPendingState();
    return s == kWrenchDone || s == kWrenchPoof || m_state.GetState() == kWrenchDone ||
           m_state.GetState() == kWrenchPoof;
}

f32 btZidizoDovazuWrench::GetThreatTime() const {
    if (m_kind == kKind_Return && m_speed > 0.0f) {
        // Flying home it strikes only until it is caught, short of the thrower's middle.
        const tbVector3 d = m_returnPoint - GetPosition();
        const f32 left = (std::sqrt(d.x * d.x + d.y * d.y) - std::sqrt(kCatchDistanceSq)) / m_speed;
        return left < 0.05f ? 0.05f : left;
    }
    if (m_kind != kKind_Straight) return 0.25f;
    const f32 left = kOutTime - GetClock();
    return left < 0.05f ? 0.05f : left;
}

uint32 btZidizoDovazuWrench::GetHitFlags(const AttackData& attack) {
    if (WrenchTypeIn(attack.GetType(), {11, 46, 47, 57})) return 0;
    if (attack.HasFlags(0, kWrenchIgnoredHigh)) return 0;
    return kWrenchHitAnswer;
}

void btZidizoDovazuWrench::OnDamaged(const AttackData& attack) { OnKilled(attack); }

void btZidizoDovazuWrench::OnKilled(const AttackData&) {
    if (m_state.GetState() != kWrenchKnocked) RequestState(kWrenchKnocked);
}

void btZidizoDovazuWrench::OnAttackLanded(CombatCore* target, uint32 flags) {
    const tbActor* other = target ? target->GetOwnerEntity() : nullptr;
    const int32 type = other ? other->GetTypeKey() : -1;
    if (type == 425 || type == 351) {
        m_core.ClearInvulnerable();
        if (flags & kWrenchBreakFlag) RequestState(kWrenchKnocked);
        return;
    }
    if (flags & kWrenchSolidFlag) {
        m_core.ClearInvulnerable();
        RequestState(kWrenchKnocked);
        return;
    }
    const int32 theirs = target ? target->GetAttackData().GetType() : -1;
    if (theirs == 2 || theirs == 19) {
        m_core.ClearInvulnerable();
        return;
    }
    if (flags & kWrenchKnockFlags) {
        if (m_state.GetState() != kWrenchKnocked) RequestState(kWrenchKnocked);
        return;
    }
    m_core.StartHitStop(m_anim, m_core.GetInvulnerableTime(), 1);
}

void btZidizoDovazuWrench::OnBattleOver() {
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    if (!screen || !screen->IsModeBattle()) return;
    RequestState(kWrenchPoof);
    SetFlag(kFlag_UnscaledTime);
}

void btZidizoDovazuWrench::OnEnterState() {
    switch (m_state.GetState()) {
        case kWrenchFlying:
            m_core.AddAttackMask(kWrenchMaskBit);
            m_core.SetAttack(kAttack);
            m_airTime = 0.0f;
            break;
        case kWrenchKnocked:
            m_velocity = tbVector3(0.0f, kWrenchKnockSpeed, m_velocity.z);
            m_acceleration.y = kWrenchKnockGravity;
            m_core.SetAttackEnabled(false);
            m_core.SetDefenseMask(0);
            Explosion::PlayEvent(m_sound, kWrenchSoundKnock);
            break;
        case kWrenchPoof:
            if (tbEnv* env = GetEnv()) {
                auto* poof = new AnimEffect(env, GetPosition(), 0, false);
                if (HasFlag(kFlag_UnscaledTime)) poof->SetFlag(kFlag_UnscaledTime);
                SetActorScreenWrapRecursive(poof, false);
                env->AddActor(poof);
            }
            m_anim->SetVisible(false);
            m_core.SetMasks(0, 0);
            break;
        case kWrenchDone: m_core.SetMasks(0, 0); break;
        default: break;
    }
}

void btZidizoDovazuWrench::UpdateFlight(f32 dt) {
    auto* owner = dynamic_cast<btPlayer*>(m_owner.Get());
    const f32 t = m_state.GetTimeInState();
    if ((m_kind == kKind_Rain && m_state.PassedTime(kWrenchRainArm)) ||
        (m_kind == kKind_Toss && m_state.PassedTime(kWrenchTossArm)))
        m_core.GetAttackData().RemoveFlags(kWrenchArmingFlag);
    if (m_core.IsInvulnerable()) return;
    m_airTime += dt;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition();
    switch (m_kind) {
        case kKind_Return:
            if (!owner) break;
            {
                const tbVector3 d = m_returnPoint - at;
                const f32 angle = std::atan2(d.y, d.x);
                m_velocity = tbVector3(m_speed * std::cos(angle), m_speed * std::sin(angle), m_velocity.z);
                if (d.x * d.x + d.y * d.y <= kCatchDistanceSq) {
                    if (m_hasReturnTarget) Explosion::PlayEvent(m_sound, kWrenchSoundArrive);
                    RequestState(kWrenchDone);
                }
            }
            if (owner->IsInDeathState()) RequestState(kWrenchPoof);
            break;
        case kKind_Straight:
            if (owner && owner->IsInDeathState()) {
                RequestState(kWrenchPoof);
            } else if (m_airTime > kOutTime) {
                m_kind = kKind_Return;
            } else if (camera) {
                tbShape view;
                camera->GetViewBounds(view);
                if (view.GetMax().x < at.x + kWrenchEdgeMargin || view.GetMin().x > at.x - kWrenchEdgeMargin) {
                    m_kind = kKind_Halted;
                    m_velocity = tbVector3();
                    m_airTime = 0.0f;
                }
            }
            break;
        case kKind_Halted:
            if (m_airTime > kHaltTime) m_kind = kKind_Return;
            break;
        case kKind_Rain:
        case kKind_Toss:
            if (t > kArcTime || at.y <= m_startPosition.y - kArcDrop) RequestState(kWrenchPoof);
            if (camera && !camera->IsPointOnScreen(at.x, at.y, at.z, kWrenchOnScreenMargin, false))
                RequestState(kWrenchDone);
            break;
        default: break;
    }
    // The victim is knocked the way the wrench flies.
    m_core.GetAttackData().SetKnockbackDirX(kAttack.m_knockbackDir.x * (m_velocity.x < 0.0f ? -1.0f : 1.0f));
}

void btZidizoDovazuWrench::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_core.IsInvulnerable()) {
        m_anim->SetSpeed(0.0f);
    } else {
        m_anim->SetSpeed(kWrenchSpin);
        m_velocity += m_acceleration * (dt * 0.5f);
        SetPosition(GetPosition() + m_velocity * dt);
        m_velocity += m_acceleration * (dt * 0.5f);
    }
    const int32 player = m_core.GetAttackData().GetPlayerIndex();
    if (player >= 0 && BattleSettings::IsPlayerActive(player))
        m_anim->GetRenderObject().m_tint = BattleSettings::GetPlayerColor2(player);
    const auto* owner = dynamic_cast<const btPlayer*>(m_owner.Get());
    if (owner) {
        if (owner->HasActorFlag1())
            SetFlag(kFlag_UnscaledTime);
        else
            ClearFlag(kFlag_UnscaledTime);
    }
    if (m_hasReturnTarget)
        m_returnPoint = m_returnTarget;
    else if (owner)
        m_returnPoint = owner->GetPosition() + tbVector3(0.0f, kReturnRaise, 0.0f);
    switch (m_state.GetState()) {
        case kWrenchFlying: UpdateFlight(dt); break;
        case kWrenchKnocked:
            m_blinkTime -= dt;
            if (m_blinkTime <= 0.0f) {
                m_blinkTime = kWrenchBlinkStep;
                m_anim->ToggleVisible();
            }
            if (m_state.GetTimeInState() >= kWrenchKnockTime) RequestState(kWrenchDone);
            break;
        case kWrenchDone:
        case kWrenchPoof: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}
