#include "enemies/DragonWhelpFireball.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/SpakEffect.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kDragonWhelpFireballDepth = -0.75f;
constexpr int32 kDragonWhelpFireballCullMode = tbActor::kCull_OnAreaChange;
constexpr f32 kDragonWhelpFireballHorizontalY = 0.1f;
constexpr int32 kDragonWhelpFireballAttack_Thrust = 4, kDragonWhelpFireballAttack_Bat = 5,
                kDragonWhelpFireballAttack_Reaper = 28, kDragonWhelpFireballAttack_King1 = 34,
                kDragonWhelpFireballAttack_King2 = 35, kDragonWhelpFireballAttack_KingDown = 40;
constexpr uint32 kHeroes = 1, kEnemies = 2, kHeroAttacks = 4;
constexpr int32 kDragonWhelpFireballSparkRow = 0;

}  // namespace

DragonWhelpFireball::DragonWhelpFireball(tbEnv* env, const tbVector3& position, const tbVector3& velocity)
    : EnemyShot(env, nullptr), m_state(this), m_velocity(velocity) {
    m_horizontal = std::fabs(velocity.y) <= kDragonWhelpFireballHorizontalY;
    AddComponent(&m_state, false);
    m_state.SetState(kState_Flying);
    SetPosition(position);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kDragonWhelpFireballDepth));
    m_pAnim->PlaySequence(m_horizontal ? "horizontal" : "idle", -1, 1.0f, true);
    AddSound();
    m_combat.Init(env, m_pAnim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    m_combat.SetFollowFacing(false);
    ArmAttack(kWhelpFireballAttack);
    AddComponent(&m_combat, false);
    if (!m_horizontal) {
        tbVector3 unit = velocity;
        unit.z = 0.0f;
        const f32 length = unit.Length();
        if (length > 0.0f) unit = unit * (1.0f / length);
        m_pAnim->SetAngle(std::atan2(unit.y, unit.x) + kPi / 4.0f);
    }
    SetCullMode(kDragonWhelpFireballCullMode);
    // A shot that starts inside the level bursts only once it enters geometry from outside.
    m_inSolid = OverlapsSolid();
}

DragonWhelpFireball::~DragonWhelpFireball() { RemoveComponent(&m_state); }

bool DragonWhelpFireball::OverlapsSolid() const {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    return world && world->QueryShape(tbShape(GetPosition(), kHalfSize, kHalfSize, 1.0f), kSolidMask, 0, false, 0);
}

void DragonWhelpFireball::Face() {
    if (m_horizontal) {
        FaceDirection(m_velocity.x);
        return;
    }
    f32 angle;
    if (m_velocity.x > 0.0f) {
        angle = m_velocity.y < 0.0f ? 0.0f : kPi / 2.0f;
    } else {
        angle = m_velocity.y > 0.0f ? -kPi : -kPi / 2.0f;
    }
    m_pAnim->SetAngle(angle);
}

uint32 DragonWhelpFireball::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kState_Burst) return 0;
    switch (attack.GetType()) {
        case kDragonWhelpFireballAttack_Thrust:
        case kDragonWhelpFireballAttack_KingDown:
        case kDragonWhelpFireballAttack_Reaper:
        case kDragonWhelpFireballAttack_King1:
        case kDragonWhelpFireballAttack_King2: return 0;
        default: return 1;
    }
}

void DragonWhelpFireball::OnDamaged(const AttackData& attack) { OnKilled(attack); }

void DragonWhelpFireball::OnKilled(const AttackData& attack) {
    if (attack.GetType() != kDragonWhelpFireballAttack_Bat || m_state.GetState() == kState_Burst) return;
    if (m_state.GetTimeInState() <= kBatDelay) return;
    if (GetEnv()) {
        GetEnv()->AddActor(
            new SpakEffect(GetEnv(), GetPosition(), m_pAnim->GetScale().x, kDragonWhelpFireballSparkRow, 0.0f));
    }
    const f32 knock = attack.GetKnockbackDir().x;
    f32 x = m_velocity.x;
    if ((x >= 0.0f) != (knock >= 0.0f)) x = -x;
    m_velocity = tbVector3(x >= 0.0f ? kBatSpeed : -kBatSpeed, kBatSpeed, 0.0f);
    m_acceleration = tbVector3(0.0f, kBatGravity, 0.0f);
    m_state.SetState(kState_Reflected);
}

void DragonWhelpFireball::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    m_state.SetState(kState_Burst);
}

void DragonWhelpFireball::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Flying: m_combat.SetMasks(kHeroAttacks, kHeroes); break;
        case kState_Burst:
            m_pAnim->PlaySequence("burst", 1, 1.0f, true);
            m_combat.SetMasks(0, 0);
            m_velocity = m_acceleration = tbVector3();
            break;
        case kState_Reflected: m_combat.SetMasks(0, kEnemies); break;
        default: break;
    }
}

void DragonWhelpFireball::UpdateState() {}

void DragonWhelpFireball::Update(float dt) {
    const bool inSolid = OverlapsSolid();
    if (inSolid && !m_inSolid && m_state.GetState() != kState_Burst) m_state.SetState(kState_Burst);
    m_inSolid = inSolid;
    Face();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition();
    if (!m_seenOnScreen && camera) m_seenOnScreen = camera->IsPointOnScreen(at.x, at.y, at.z, kSeenMargin, false);
    m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
    SetPosition(at + m_velocity * dt);
    m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
    if (m_state.GetState() == kState_Burst) {
        if (m_pAnim->HasFinished("burst")) SetFlag(kFlag_DestroyPending);
    } else if (camera) {
        const tbVector3 now = GetPosition();
        const bool offScreen = !camera->IsPointOnScreen(now.x, now.y, now.z, kBurstMargin, false);
        if (offScreen && !(m_cullScreen && !m_seenOnScreen)) m_state.SetState(kState_Burst);
    }
    tbActor::Update(dt);
}
