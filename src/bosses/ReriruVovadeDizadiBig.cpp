#include "bosses/ReriruVovadeDizadiBig.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/ReriruVovadeBoss.h"
#include "combat/AttackData.h"
#include "math/tbShape.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef ReriruVovadeDizadiBig::kBigDizadiAttack = {2.0f,    10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.0f, 0,
                                                           nullptr, 0.0f};

namespace {

constexpr f32 kReriruVovadeDizadiBigDepth = -2.75f;
constexpr f32 kOutBrake = 0.8f, kReturnBrake = 3.0f;
constexpr f32 kStopSpeedSq = 10.0f;
constexpr f32 kOutTime = 0.9f;
constexpr f32 kBottomMargin = 2.4f;
constexpr f32 kRampRate = 100.0f;
constexpr f32 kBendDepth = 8.0f, kBendReach = 12.8f;
constexpr f32 kCatchDistSq = 1.0f;
constexpr f32 kRemoveDelay = 0.02f;
constexpr f32 kArcTimeX = 1.0f, kArcTimeY = 0.5f;
constexpr uint32 kReriruVovadeDizadiBigCurveLinear = 0, kReriruVovadeDizadiBigCurveOut = 1,
                 kReriruVovadeDizadiBigCurveArcRise = 9;
constexpr uint32 kReriruVovadeDizadiBigNoHit = 0, kReriruVovadeDizadiBigAbsorbed = 2;
enum ReriruVovadeDizadiBigSound : int32 {
    kReriruVovadeDizadiBigSound_Catch = 412,
    kReriruVovadeDizadiBigSound_Clank = 380
};

}  // namespace

ReriruVovadeDizadiBig::ReriruVovadeDizadiBig(tbEnv* env, const tbVector3& position, const tbVector3& velocity,
                                             int32 mode)
    : tbActor(env, nullptr), m_state(this), m_combat(this) {
    SetPosition(position);
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_pAnim =
        PickupUtil::AddSprite(this, ReriruVovadeBoss::kBundle, tbVector3(0.0f, 0.0f, kReriruVovadeDizadiBigDepth));
    m_pAnim->PlaySequence("bigDizadi", -1, 1.0f, true);
    m_combat.Init(env, m_pAnim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    m_combat.SetFollowFacing(false);
    AddComponent(&m_combat, false);
    m_mode = mode;
    m_speed = velocity.Length();
    m_direction = m_speed > 0.0f ? velocity * (1.0f / m_speed) : tbVector3();
    m_velocity = velocity;
    m_state.SetState(kState_Armed);
}

ReriruVovadeDizadiBig::~ReriruVovadeDizadiBig() {
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void ReriruVovadeDizadiBig::FlyArcTo(const tbVector3& point, f32 dip) {
    m_tweenX.Start(kReriruVovadeDizadiBigCurveOut, kArcTimeX);
    m_tweenY.Start(kReriruVovadeDizadiBigCurveArcRise, kArcTimeY);
    m_mode = kMode_ArcOut;
    m_arcTarget = m_to = point;
    m_dip = dip;
    m_from = GetPosition();
    m_yFirstHalf = true;
    m_to.y = m_from.y + (point.y - m_from.y) * 0.5f + dip;
}

uint32 ReriruVovadeDizadiBig::GetHitFlags(const AttackData& attack) {
    return attack.GetType() == kPassThroughAttackType ? kReriruVovadeDizadiBigNoHit : kReriruVovadeDizadiBigAbsorbed;
}

void ReriruVovadeDizadiBig::OnInvulnerabilityHit(const AttackData& attack) {
    (void)attack;
    PickupUtil::PlaySound(m_sound, kReriruVovadeDizadiBigSound_Clank);
}

void ReriruVovadeDizadiBig::OnEnterState() {
    if (m_state.GetState() == kState_Armed) {
        m_combat.SetAttackMask(1);
        m_combat.SetDefenseMask(4);
        AttackDef attack = kBigDizadiAttack;
        attack.m_pAttacker = this;
        m_combat.SetAttack(attack);
    } else {
        m_pAnim->SetVisible(false);
        m_combat.SetAttackMask(0);
        m_combat.SetDefenseMask(0);
    }
}

void ReriruVovadeDizadiBig::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    m_modeTime += dt;
    tbVector3 p = GetPosition();
    m_velocity += m_acceleration * (dt * 0.5f);
    p += m_velocity * dt;
    m_velocity += m_acceleration * (dt * 0.5f);
    if (m_mode == kMode_ArcOut || m_mode == kMode_ArcBack) {
        m_tweenX.Update(dt);
        m_tweenY.Update(dt);
        p.x = m_from.x + (m_to.x - m_from.x) * m_tweenX.m_value;
        p.y = m_from.y + (m_to.y - m_from.y) * m_tweenY.m_value;
    }
    SetPosition(p);
    if (m_state.GetState() == kState_Caught) {
        if (m_state.GetTimeInState() > kRemoveDelay) SetFlag(kFlag_DestroyPending);
        return;
    }
    switch (m_mode) {
        case kMode_Out: UpdateOut(dt); break;
        case kMode_Pause:
            m_velocity = m_acceleration = tbVector3();
            if (m_modeTime > m_pauseTime) {
                m_rampRate = kRampRate;
                m_rampMax = m_speed;
                m_speed = 0.0f;
                m_mode = kMode_Home;
            }
            break;
        case kMode_Home: UpdateHome(dt); break;
        case kMode_ArcOut: UpdateArcOut(); break;
        case kMode_ArcBack: UpdateArcBack(); break;
        default: break;
    }
}

void ReriruVovadeDizadiBig::UpdateOut(f32 dt) {
    (void)dt;
    const tbVector3 p = GetPosition();
    m_acceleration = m_direction * (-m_speed * kOutBrake);
    if (m_returnX != 0.0f) {
        const bool passed = (m_velocity.x < 0.0f && p.x < m_returnX) || (m_velocity.x > 0.0f && p.x > m_returnX);
        bool outOfView = false;
        if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
            tbShape view;
            camera->GetViewBounds(view);
            outOfView = p.y < view.GetMin().y + kBottomMargin || p.x > view.GetMax().x || p.x < view.GetMin().x;
        }
        m_acceleration = (passed || outOfView) ? m_direction * (-m_speed * kReturnBrake) : tbVector3();
        if (m_velocity.LengthSquared() < kStopSpeedSq) {
            m_velocity = m_acceleration = tbVector3();
            m_mode = kMode_Pause;
            m_modeTime = 0.0f;
        }
    } else if (m_modeTime > kOutTime) {
        m_mode = kMode_Pause;
        m_modeTime = 0.0f;
    }
}

void ReriruVovadeDizadiBig::UpdateHome(f32 dt) {
    ReriruVovadeBoss* boss = g_activeReriruVovadeBoss;
    if (!boss) return;
    const tbVector3 p = GetPosition();
    tbVector3 aim = boss->GetPosition();
    if (m_curvedReturn) {
        const f32 q = std::min(std::max(std::fabs(aim.x - p.x) / kBendReach, 0.0f), 1.0f);
        aim.y += (m_direction.y < 0.0f ? 1.0f : -1.0f) * kBendDepth * q;
    }
    if (m_rampRate != 0.0f) {
        m_speed += m_rampRate * dt;
        if (m_speed >= m_rampMax) {
            m_speed = m_rampMax;
            m_rampRate = 0.0f;
        }
    }
    const f32 a = std::atan2(aim.y - p.y, aim.x - p.x);
    m_velocity.x = std::cos(a) * m_speed;
    m_velocity.y = std::sin(a) * m_speed;
    m_acceleration = tbVector3();
    if ((aim - p).LengthSquared() < kCatchDistSq) {
        PickupUtil::PlaySound(m_sound, kReriruVovadeDizadiBigSound_Catch);
        m_state.SetState(kState_Caught);
    }
}

void ReriruVovadeDizadiBig::UpdateArcOut() {
    m_velocity = m_acceleration = tbVector3();
    if (m_tweenY.IsDone() && m_yFirstHalf) {
        m_tweenY.Start(kReriruVovadeDizadiBigCurveLinear, kArcTimeY);
        m_yFirstHalf = false;
        m_from.y = m_to.y;
        m_to.y = m_arcTarget.y;
    }
    if (m_tweenX.IsDone()) {
        m_mode = kMode_ArcBack;
        m_tweenX.Start(kReriruVovadeDizadiBigCurveLinear, kArcTimeX);
        m_tweenY.Start(kReriruVovadeDizadiBigCurveOut, kArcTimeY);
        m_from = m_to;
        const tbVector3 boss = g_activeReriruVovadeBoss ? g_activeReriruVovadeBoss->GetPosition() : m_from;
        m_to = boss;
        m_yFirstHalf = true;
        m_to.y = m_from.y + (boss.y - m_from.y) * 0.5f - m_dip;
    }
}

void ReriruVovadeDizadiBig::UpdateArcBack() {
    if (m_tweenY.IsDone()) {
        m_from.y = m_to.y;
        m_tweenY.Start(kReriruVovadeDizadiBigCurveLinear, kArcTimeY);
        m_yFirstHalf = !m_yFirstHalf;
    }
    if (!g_activeReriruVovadeBoss) return;
    const tbVector3 boss = g_activeReriruVovadeBoss->GetPosition();
    m_to = boss;
    if (m_yFirstHalf) m_to.y = m_from.y + (boss.y - m_from.y) * 0.5f - m_dip;
}
