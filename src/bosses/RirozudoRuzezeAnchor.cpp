#include "bosses/RirozudoRuzezeAnchor.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/RirozudoRuzezeCoinWave.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "framework/ScreenWrapArea.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef RirozudoRuzezeAnchor::kAnchorAttack = {2.0f,    30.0f, {0.5f, 0.5f, 0.0f}, 0, 1, 1.0f, 1.0f, 0x1000,
                                                       nullptr, 0.0f};

namespace {

constexpr tbVector3 kAnchorHeadOffset(0.0f, 0.0f, 3.0f);
constexpr f32 kAnchorLinkDepth = 3.1f;
/// The head's box when its bundle carries no "world_collision" node.
constexpr tbVector3 kAnchorFallbackHalf(0.8f, 0.8f, 1.0f);
constexpr uint32 kAnchorDefenseMask = 4, kAnchorAttackMask = 5;
constexpr int32 kAnchorCullMode = 2;
constexpr f32 kAnchorBaseDrop = 0.2f;
constexpr f32 kAnchorKnockAlong = 0.6f;
constexpr f32 kAnchorSandPuffRaise = 0.8f;
constexpr f32 kAnchorShakeMagnitude = 7.0f, kAnchorShakeTime = 0.8f;
enum RirozudoRuzezeAnchorSound : int32 {
    kAnchorSound_BoulderLand = 138,
    kAnchorSound_Dislodge = 322,
    kAnchorSound_Fly = 429,
    kAnchorSound_Retract = 430
};

}  // namespace

RirozudoRuzezeAnchor::RirozudoRuzezeAnchor(tbEnv* env, tbActor* owner, const tbVector3& baseOffset,
                                           const tbVector3& direction, int32 linkCount, const char* bundle)
    : EnemyShot(env, nullptr), m_owner(owner), m_state(this), m_baseOffset(baseOffset), m_direction(direction) {
    const bool ownerLeft = owner && owner->IsFacingLeft();
    m_pAnim = PickupUtil::AddSprite(this, bundle, kAnchorHeadOffset);
    m_pAnim->PlaySequence("anchor", -1, 1.0f);
    const f32 angle = ShotAngle(direction, ownerLeft);
    m_pAnim->SetAngle(angle);
    for (int32 i = 0; i < linkCount; ++i) {
        tbAnimComponent* link = PickupUtil::AddSprite(this, bundle, tbVector3(0.0f, 0.0f, kAnchorLinkDepth));
        link->PlaySequence("chain", -1, 1.0f);
        link->SetVisible(false);
        link->SetAngle(angle);
        const f32 step = kLinkSpacing * f32(i);
        tbVector3 at;
        if (direction.y > 0.0f) {
            at = tbVector3(0.0f, -(kLinkSpacing + step), kAnchorLinkDepth);
        } else if (direction.y < 0.0f) {
            at = tbVector3(0.0f, kLinkSpacing + step, kAnchorLinkDepth);
        } else {
            at = tbVector3(direction.x > 0.0f ? -step : step, 0.0f, kAnchorLinkDepth);
        }
        link->SetOffset(at);
        m_links.push_back(link);
    }
    m_half = m_pAnim->HasNode("world_collision") ? m_pAnim->GetRectNodeSize("world_collision") : kAnchorFallbackHalf;
    if (m_half.x <= 0.0f || m_half.y <= 0.0f) m_half = kAnchorFallbackHalf;
    SetUpCombat(env, kAnchorDefenseMask, kAnchorAttackMask, &kAnchorAttack);
    AddSound();
    SetCullMode(kAnchorCullMode);
    FaceRight();
    m_baseOffset.x = std::fabs(m_baseOffset.x);
    if (ownerLeft) {
        m_baseOffset.x = -m_baseOffset.x;
        FaceLeft();
    }
    if (!IsVertical()) m_baseOffset.x -= ApplyFacing(m_half.x);
    m_baseOffset.y -= 2.0f * m_half.y + kAnchorBaseDrop;
    if (owner) SetPosition(owner->GetPosition() + m_baseOffset);
    UpdateChain();
    AddComponent(&m_state, false);
    m_state.SetState(kState_Flying);
}

RirozudoRuzezeAnchor::~RirozudoRuzezeAnchor() { RemoveComponent(&m_state); }

int32 RirozudoRuzezeAnchor::LinksShown(f32 length, int32 linkCount) {
    const int32 last = int32(std::fabs(length / kLinkSpacing));
    // Never more than the links there are.
    const int32 shown = last + 1;
    return shown < linkCount ? shown : linkCount;
}

f32 RirozudoRuzezeAnchor::ShotAngle(const tbVector3& direction, bool ownerFacesLeft) {
    if (direction.y > 0.0f) return ownerFacesLeft ? -kHalfPi : kHalfPi;
    if (direction.y < 0.0f) return ownerFacesLeft ? kHalfPi : -kHalfPi;
    return 0.0f;
}

bool RirozudoRuzezeAnchor::IsReachHome(const tbVector3& direction, const tbVector3& reach) {
    if (direction.x > 0.0f) return reach.x <= -kHomeMargin;
    if (direction.x < 0.0f) return reach.x >= kHomeMargin;
    if (direction.y > 0.0f) return reach.y <= -kHomeMargin;
    if (direction.y < 0.0f) return reach.y >= kHomeMargin;
    return true;
}

void RirozudoRuzezeAnchor::UpdateChain() {
    tbActor* owner = m_owner.Get();
    if (owner) m_base = ScreenWrapArea::WrapPoint(owner->GetPosition() + m_baseOffset);
    if (m_state.GetState() == kState_Pulling) {
        m_reach = GetPosition() - m_base;
    } else {
        SetPosition(m_base + m_reach);
    }
    f32 length;
    if (IsVertical()) {
        length = GetPosition().y - m_base.y;
    } else {
        length = GetPosition().x - m_base.x;
        if (m_direction.x < 0.0f) length -= kLeftChainShortening;
    }
    const int32 shown = m_state.GetState() == kState_Done ? 0 : LinksShown(length, GetLinkCount());
    for (int32 i = 0; i < GetLinkCount(); ++i) m_links[size_t(i)]->SetVisible(i < shown);
    if (owner && owner->IsFacingLeft() != IsFacingLeft()) {
        m_baseOffset.x = -m_baseOffset.x;
        if (IsFacingLeft()) {
            FaceRight();
        } else {
            FaceLeft();
        }
    }
}

void RirozudoRuzezeAnchor::ReelIn(f32 speed) {
    if (speed > 0.0f) m_reelSpeed = speed;
    m_state.SetState(kState_Reeling);
}

uint32 RirozudoRuzezeAnchor::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    return (type == 28 || type == 34 || type == 35) ? 0 : 1;
}

void RirozudoRuzezeAnchor::Update(float dt) {
    m_frameTime = dt;
    UpdateChain();
    tbActor::Update(dt);
}

bool RirozudoRuzezeAnchor::HitsSolid(const tbVector3& at) const {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    return world && world->QueryShape(tbShape(at, m_half.x, m_half.y, m_half.z), kStickCategories, 0, false, 0);
}

bool RirozudoRuzezeAnchor::IsOutOfView() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return false;
    const f32 x = GetPosition().x, y = GetPosition().y;
    if (camera->IsBelowView(y, kViewMargin, 1.0f, false) || camera->IsAboveView(y, kViewMargin, 1.0f, false))
        return true;
    // A forward shot that meets nothing ends at the view's side as well.
    return !IsVertical() &&
           (camera->IsLeftOfView(x, kViewMargin, 1.0f, false) || camera->IsRightOfView(x, kViewMargin, 1.0f, false));
}

void RirozudoRuzezeAnchor::SetKnockbackAlong(f32 sign) {
    tbVector3 k(sign * kAnchorKnockAlong * m_direction.x, sign * m_direction.y, 0.0f);
    if (k.y == 0.0f) k.y = 1.0f;
    m_combat.GetAttackData().SetKnockbackDir(k);
}

void RirozudoRuzezeAnchor::ImpactEffects() {
    tbEnv* env = GetEnv();
    if (m_direction.y < 0.0f && m_impactEffects && env) {
        if (m_sandPuff) {
            const tbVector3 at = GetPosition() - tbVector3(0.0f, m_half.y - kAnchorSandPuffRaise, 0.0f);
            env->AddActor(new AnimEffect(env, at, "effects/sandPoofAnchor.anb", "idle", 0, false));
        } else {
            auto* wave = new RirozudoRuzezeCoinWave(env, GetPosition() - tbVector3(0.0f, m_half.y, 0.0f), 0);
            if (m_combat.GetAttackMask() == 0) wave->GetCombat().ClearAttackMask();
            env->AddActor(wave);
        }
    }
    PickupUtil::PlaySound(m_sound, kAnchorSound_BoulderLand);
    PickupUtil::PlaySound(m_sound, kAnchorSound_Dislodge);
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (m_impactShake && camera) camera->AddShake(kAnchorShakeMagnitude, kAnchorShakeTime);
}

void RirozudoRuzezeAnchor::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Flying: PickupUtil::PlaySound(m_sound, kAnchorSound_Fly); break;
        case kState_Stuck: ImpactEffects(); break;
        case kState_Pulling:
        case kState_Reeling: PickupUtil::PlaySound(m_sound, kAnchorSound_Retract); break;
        case kState_Done:
            m_pAnim->SetVisible(false);
            for (tbAnimComponent* link : m_links) link->SetVisible(false);
            break;
        default: break;
    }
}

void RirozudoRuzezeAnchor::UpdateState() {
    const f32 dt = m_frameTime;
    switch (m_state.GetState()) {
        case kState_Flying: {
            const tbVector3 next = m_reach + m_direction * (m_flightSpeed * dt);
            if (m_knockbackAlong) SetKnockbackAlong(1.0f);
            // A head that starts inside a solid flies out of it before it can stick.
            if (!HitsSolid(m_base + m_reach) && HitsSolid(m_base + next)) {
                // It stops where it met the surface, not inside it.
                m_state.SetState(kState_Stuck);
                break;
            }
            m_reach = next;
            SetPosition(m_base + m_reach);
            if (m_offScreenStop && IsOutOfView()) m_state.SetState(kState_Stuck);
            break;
        }
        case kState_Reeling:
            m_reach -= m_direction * (m_reelSpeed * dt);
            SetPosition(m_base + m_reach);
            if (m_knockbackAlong) SetKnockbackAlong(-1.0f);
            if (IsReachHome(m_direction, m_reach)) m_state.SetState(kState_Done);
            break;
        case kState_Pulling:
            if (IsReachHome(m_direction, m_reach)) m_state.SetState(kState_Done);
            break;
        default: break;
    }
}
