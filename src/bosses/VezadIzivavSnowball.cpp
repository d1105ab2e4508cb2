#include "bosses/VezadIzivavSnowball.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/VezadIzivavBoss.h"
#include "bosses/VezadIzivavPillar.h"
#include "combat/AttackData.h"
#include "effects/SpakEffect.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef VezadIzivavSnowball::kSnowballAttack = {1.0f,    10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.0f, 0,
                                                        nullptr, 0.0f};

namespace {

constexpr f32 kSnowballDepth = -0.75f;
// The burst's flakes draw in front of what shares the snowball's depth.
constexpr f32 kSnowballBurstDrawDepth = -2.0f;
constexpr f32 kSnowballGravity = -64.0f;
constexpr uint32 kSnowballArmedAttack = 1, kSnowballArmedDefense = 4;
constexpr f32 kSnowballMargin = 3.0f, kSnowballEdge = 1.6f, kKelbunBallPillarReach = 1.6f;
constexpr f32 kKelbunBallHeldReach = 4.4f;
constexpr f32 kKelbunBallBatGuard = 0.1f;
constexpr f32 kKelbunBallBattedSpeed = 30.0f, kKelbunBallBattedRise = 30.0f, kKelbunBallBattedRiseExtra = 10.0f;
constexpr f32 kKelbunBallBattedFloor = 4.8f;
constexpr f32 kKelbunBallBurstBelow = 1.6f;
constexpr f32 kKelbunBallSlashReturn = -1.1f;
constexpr uint64 kKelbunBallAttackFlagOriginSide = 2, kKelbunBallAttackFlagBreaks = 1024;

enum SnowballSound : int32 {
    kSnowballSound_Bounce = 343,  // "EFFECT_VEZADIZIVAV_SNOWBALL_BOUNCE"
    kSnowballSound_Break = 344,   // "EFFECT_VEZADIZIVAV_SNOWBALL_BREAK"
};

bool SnowballAlchemist() { return g_saveSlot.uPlayerType == kPlayerType_Devove; }

}  // namespace

VezadIzivavSnowball::VezadIzivavSnowball(tbEnv* env, const tbVector3& position, const tbVector3& velocity, f32 floorY)
    : EnemyShot(env, nullptr), m_state(this), m_velocity(velocity), m_floorY(floorY) {
    m_state.SetState(kState_Moving);
    AddComponent(&m_state, false);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kSnowballDepth));
    if (m_pAnim) m_pAnim->PlaySequence("roll", -1, 1.0f, true);
    SetUpCombat(env, 0, 0, nullptr);
    m_combat.SetMasks(0, 0);
    SetPosition(position);
    SetCullMode(kCull_Never);
    AddSound();
    m_start = position;
    if (floorY != 0.0f) {
        m_start.y = floorY;
        m_acceleration.y = kSnowballGravity;
    }
    SetTypeKey(kTypeKey);
}

VezadIzivavSnowball::~VezadIzivavSnowball() { RemoveComponent(&m_state); }

uint32 VezadIzivavSnowball::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kState_Burst) return 0;
    const int32 type = attack.GetType();
    if (type == 4 || type == 40 || (SnowballAlchemist() && (type == 19 || type == 20))) return 6;
    return 1;
}

void VezadIzivavSnowball::OnAttackLanded(CombatCore* target, uint32) {
    if (SnowballAlchemist()) {
        const tbActor* struck = target ? target->GetOwnerEntity() : nullptr;
        if (!struck || struck->GetTypeKey() != VezadIzivavBoss::kTypeKey) return;
    }
    m_state.SetState(kState_Burst);
}

void VezadIzivavSnowball::OnKilled(const AttackData& attack) {
    const int32 type = attack.GetType();
    const int32 state = m_state.GetState();
    if ((type == 5 || type == 33) && state != kState_Burst && m_state.GetTimeInState() > kKelbunBallBatGuard) {
        if (tbEnv* env = GetEnv()) {
            const f32 facing = (m_pAnim && m_pAnim->GetScale().x < 0.0f) ? -1.0f : 1.0f;
            env->AddActor(new SpakEffect(env, GetPosition(), facing, 0, 0.0f));
        }
        const f32 speed = std::fabs(m_velocity.x);
        m_velocity.x = attack.GetKnockbackDir().x < 0.0f ? -speed : speed;
        m_state.SetState(kState_Moving, true);
        return;
    }
    if (type == 34) {
        const bool originSide = (attack.GetFlags() & kKelbunBallAttackFlagOriginSide) != 0;
        const bool left = originSide ? attack.GetOrigin().x > GetPosition().x : attack.GetKnockbackDir().x < 0.0f;
        m_velocity.x = left ? -kKelbunBallBattedSpeed : kKelbunBallBattedSpeed;
        m_velocity.y = kKelbunBallBattedRise + tbRandom::Range(0.0f, kKelbunBallBattedRiseExtra);
        // Without a live boss the floor comes from the view the ball is in.
        f32 floor = 0.0f;
        if (const VezadIzivavBoss* boss = g_vezadIzivavBoss) {
            floor = boss->GetArena().GetMin().y;
        } else if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
            tbShape bounds;
            camera->GetBoundsAtPoint(bounds, GetPosition(), false);
            floor = bounds.GetMin().y;
        }
        m_floorY = floor + kKelbunBallBattedFloor;
        m_acceleration.y = kSnowballGravity;
        m_state.SetState(kState_Moving, true);
        return;
    }
    if ((attack.GetFlags() & kKelbunBallAttackFlagBreaks) || type == 26 || type == 35 || type == 27) {
        m_state.SetState(kState_Burst);
        return;
    }
    tbActor* attacker = attack.GetAttacker();
    if (m_holdTimer > 0.0f || !attacker || attacker->GetTypeKey() != VezadIzivavBoss::kTypeKey) return;
    if (m_floorY != 0.0f) return;
    auto* boss = static_cast<VezadIzivavBoss*>(attacker);
    const bool faces = boss->IsFacingX(GetPosition().x);
    if (faces && boss->GetState() == VezadIzivavBoss::kState_ScoopCharge) {
        m_holder.Set(boss);
        m_floorY = boss->GetArena().GetMin().y + kKelbunBallBattedFloor;
        m_state.SetState(kState_Held);
    } else if (faces && boss->GetState() == VezadIzivavBoss::kState_DigSlash) {
        m_velocity.x *= kKelbunBallSlashReturn;
        m_state.SetState(kState_Moving, true);
    } else {
        m_state.SetState(kState_Burst);
    }
}

void VezadIzivavSnowball::Update(float dt) {
    m_holdTimer = std::fmax(0.0f, m_holdTimer - dt);
    const tbVector3 half = m_acceleration * (dt * 0.5f);
    m_velocity = m_velocity + half;
    SetPosition(GetPosition() + m_velocity * dt);
    m_velocity = m_velocity + half;
    m_bounceCooldown -= dt;
    EnemyShot::Update(dt);
}

void VezadIzivavSnowball::FaceMotion() {
    if (m_velocity.x < 0.0f) {
        FaceLeft();
    } else if (m_velocity.x > 0.0f) {
        FaceRight();
    }
}

void VezadIzivavSnowball::Bounce(f32 dt) {
    m_velocity.x = -m_velocity.x;
    SetPosition(GetPosition() + m_velocity * dt);
    PickupUtil::PlaySound(m_sound, kSnowballSound_Bounce);
}

void VezadIzivavSnowball::UpdateMoving(f32 dt) {
    FaceMotion();
    const tbVector3 p = GetPosition();
    const VezadIzivavBoss* boss = g_vezadIzivavBoss;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (boss && boss->IsReworked() && camera) {
        const tbShape& view = camera->GetBoundsOverride();
        for (int32 s = 0; s < VezadIzivavBoss::kPillarSlots; ++s) {
            const VezadIzivavPillar* pillar = boss->GetPillar(s);
            if (!pillar) continue;
            tbShape bounds;
            pillar->GetBounds(bounds);
            bounds.SetHalfExtents(bounds.GetHalfExtentsRef() +
                                  tbVector3(kKelbunBallPillarReach, kKelbunBallPillarReach, 0.0f));
            if (!bounds.ContainsPoint(tbVector3(p.x, p.y, bounds.GetCenterRef().z))) continue;
            if (m_bounceCooldown > 0.0f) {
                m_state.SetState(kState_Burst);
                return;
            }
            Bounce(dt);
            m_bounceCooldown = kBounceCooldown;
            break;
        }
        if (m_floorY == 0.0f && ((m_velocity.x < 0.0f && p.x - kSnowballEdge < view.GetMin().x) ||
                                 (m_velocity.x > 0.0f && p.x + kSnowballEdge > view.GetMax().x))) {
            Bounce(dt);
        }
        tbShape grown = view;
        grown.SetHalfExtents(view.GetHalfExtentsRef() + tbVector3(kSnowballMargin, kSnowballMargin, 0.0f));
        if (!grown.ContainsPoint(tbVector3(p.x, p.y, grown.GetCenterRef().z))) m_state.SetState(kState_Burst);
        return;
    }
    if (!camera) return;
    if (m_floorY == 0.0f && ((m_velocity.x < 0.0f && camera->IsLeftOfView(p.x, -kSnowballEdge, 1.0f, false)) ||
                             (m_velocity.x > 0.0f && camera->IsRightOfView(p.x, -kSnowballEdge, 1.0f, false)))) {
        Bounce(dt);
    }
    if (!camera->IsPointOnScreen(p.x, p.y, p.z, kSnowballMargin, false)) m_state.SetState(kState_Burst);
}

void VezadIzivavSnowball::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Moving:
        case kState_Held:
            m_combat.SetMasks(kSnowballArmedDefense, kSnowballArmedAttack);
            ArmAttack(kSnowballAttack);
            break;
        case kState_Burst:
            if (m_pAnim) {
                m_pAnim->PlaySequence("explode", 1, 1.0f, true);
                m_pAnim->GetRenderObject().m_drawDepth = kSnowballBurstDrawDepth;
            }
            m_velocity = tbVector3(0.0f, 0.0f, m_velocity.z);
            m_acceleration = tbVector3(0.0f, 0.0f, m_acceleration.z);
            m_combat.SetMasks(0, 0);
            m_holder.Set(nullptr);
            PickupUtil::PlaySound(m_sound, kSnowballSound_Break);
            break;
        default: break;
    }
}

void VezadIzivavSnowball::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Moving:
            if (m_floorY != 0.0f && GetPosition().y < m_floorY - kKelbunBallBurstBelow) {
                m_state.SetState(kState_Burst);
                break;
            }
            UpdateMoving(dt);
            break;
        case kState_Held: {
            auto* holder = static_cast<VezadIzivavBoss*>(m_holder.Get());
            if (!holder) {
                // The holder is gone: the ball falls where it is.
                m_acceleration.y = kSnowballGravity;
                m_state.SetState(kState_Moving);
                break;
            }
            m_velocity = tbVector3();
            SetPosition(holder->GetPosition() + tbVector3(holder->ApplyFacing(kKelbunBallHeldReach), 0.0f, 0.0f));
            FaceMotion();
            if (holder->HasThrownSnowball()) {
                m_start.y = m_floorY;
                m_acceleration.y = kSnowballGravity;
                const f32 facing = holder->ApplyFacing(1.0f);
                m_velocity = tbVector3(-(facing * tbRandom::Range(20.0f, 40.0f)), tbRandom::Range(30.0f, 40.0f), 0.0f);
                m_holder.Set(nullptr);
                m_state.SetState(kState_Moving);
            }
            break;
        }
        case kState_Burst:
            if (!m_pAnim || m_pAnim->GetLoopsRemaining() == 0) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}
