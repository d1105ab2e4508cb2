#include "enemies/BubbleEnemy.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/PlayerUtil.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "minigames/EndlessSpawner.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kBubbleEnemyHalf = 0.8f;
/// A level bubble stops this far above its spawn point (placed by its feet unless flagged).
constexpr f32 kTopAbovePoint = 1.4f, kPointFeet = 0.8f;
/// A bubble built by code has no ceiling to speak of.
constexpr f32 kNoTop = 1000.0f;
constexpr f32 kBubbleEnemyHealth = 1.0f, kBubbleEnemyCoopHealth = 2.0f;
constexpr uint32 kBubbleEnemyDefenseMask = 2, kBubbleEnemyAttackMask = 1;
constexpr uint32 kBubbleEnemyFlags = 0xCC;
constexpr f32 kBubbleEnemySwayRate = 1.5f, kBubbleEnemySwayReach = 0.4f;
constexpr f32 kHurtAnimSpeed = 4.0f, kRegainRate = 12.0f, kPushDown = -4.0f;
constexpr f32 kLaunchTime = 0.5f;
constexpr int32 kBubbleEnemyAttack_Reaper = 27;
constexpr uint32 kBubbleEnemyHitReaper = 0x40001, kBubbleEnemyHitDefault = 65;

}  // namespace

BubbleEnemy::BubbleEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 variant)
    // Linked to its spawn point like any placed actor: the point remembers what it spawned, and
    // only the actor's link clears that memory when the bubble goes.
    : EnemyEntity(env, spawnPoint, position) {
    m_held = variant != 0;
    SetCullMode(kCull_OnAreaChange);
    m_homeX = position.x;
    m_topLimit = position.y + kNoTop;
    SetTypeKey(kTypeKey);
    f32 health = kBubbleEnemyHealth;
    if (spawnPoint) {
        if (!spawnPoint->HasProperty("NOLIMIT")) {
            m_topLimit = spawnPoint->GetPosition().y - (spawnPoint->GetFlag() ? 0.0f : kPointFeet) + kTopAbovePoint;
            if (PlayerUtil::IsCoop()) health = kBubbleEnemyCoopHealth;
        }
        const f32 speed = spawnPoint->GetPropertyFloat("SPEED", 0.0f);
        if (speed > 0.0f) m_riseSpeed = std::min(speed, kMaxRiseSpeed);
    }
    m_state.SetState(m_held ? kBubbleState_Held : kBubbleState_Rise);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, -kBubbleEnemyHalf, -0.5f));
    anim->PlaySequence("largeIdle", -1, 1.0f);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        // It touches nothing of the level: it floats through.
        m_pBody = tbPhysicsUtils::CreateBoxBody(
            world, this, tbBoxBodyDef(position, tbVector3(kBubbleEnemyHalf, kBubbleEnemyHalf, 1.0f)).Gravity(1.0f));
        if (m_pBody) {
            m_pBody->SetUnitMass();
            m_pBody->SetGravityScale(0.0f);
            AttachPhysicsComponent(m_pBody, true);
        }
    }
    m_combat.Init(env, anim, health, kBubbleEnemyDefenseMask, kBubbleEnemyAttackMask);
    m_combat.SetRoundUpDamage(true);
    SetTouchAttack(true);
    AddEnemyFlags(kBubbleEnemyFlags);
    InitPhysics();
    m_swayPhase = tbRandom::UnitF() * kPi;
}

BubbleEnemy::~BubbleEnemy() {
    if (auto* spawner = static_cast<EndlessSpawner*>(m_spawner.Get())) spawner->ReleaseOne();
    m_spawner.Set(nullptr);
}

void BubbleEnemy::SetSpawner(EndlessSpawner* spawner) { m_spawner.Set(spawner); }

void BubbleEnemy::SetBodyVelocity(const tbVector3& velocity) {
    if (m_pBody) m_pBody->SetLinearVelocity(velocity);
}

tbVector3 BubbleEnemy::GetBodyVelocity() const { return m_pBody ? m_pBody->GetLinearVelocity() : tbVector3(); }

void BubbleEnemy::Launch(const tbVector3& velocity) {
    SetBodyVelocity(velocity);
    m_state.SetState(kBubbleState_Launched);
}

uint32 BubbleEnemy::GetHitFlags(const AttackData& attack) {
    if (EnemyEntity::GetHitFlags(attack) == 0) return 0;
    return attack.GetType() == kBubbleEnemyAttack_Reaper ? kBubbleEnemyHitReaper : kBubbleEnemyHitDefault;
}

void BubbleEnemy::OnDamaged(const AttackData& attack) {
    tbVector3 v = GetBodyVelocity();
    v.y = kPushDown;
    SetBodyVelocity(v);
    EnemyEntity::OnDamaged(attack);
}

void BubbleEnemy::OnAttackLanded(CombatCore* target, uint32 flags) {
    EnemyEntity::OnAttackLanded(target, flags);
    // Touching a hero pops it.
    m_state.SetState(kState_Death);
}

void BubbleEnemy::OnEnterState() {
    switch (m_state.GetState()) {
        case kBubbleState_Rise:
            m_pAnim->PlaySequence("largeIdle", -1, 1.0f);
            SetBodyVelocity(tbVector3(0.0f, m_riseSpeed, 0.0f));
            break;
        case kBubbleState_Launched:
        case kBubbleState_Held: m_pAnim->PlaySequence("largeIdle", -1, 1.0f); break;
        case kState_Death:
            // A pop, not a defeat: no death sound, effect or drops.
            m_pAnim->PlaySequence("largePop", -1, 1.0f);
            SetBodyVelocity(tbVector3());
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void BubbleEnemy::UpdateRise() {
    tbVector3 p = m_pBody ? m_pBody->GetPosition() : GetPosition();
    const f32 angle = (m_state.GetTimeInState() + m_swayPhase) * kBubbleEnemySwayRate;
    p.x = m_homeX + std::sin(angle) * kBubbleEnemySwayReach;
    tbVector3 v = GetBodyVelocity();
    if (p.y > m_topLimit) {
        v.y = 0.0f;
        p.y = m_topLimit;
    }
    SetPosition(p);
    if (m_combat.GetHealthFraction() < 1.0f) {
        m_pAnim->SetSpeed(kHurtAnimSpeed);
        if (p.y < m_topLimit && v.y < m_riseSpeed)
            v.y = std::min(v.y + kRegainRate * m_state.GetDeltaTime(), m_riseSpeed);
    }
    SetBodyVelocity(v);
}

void BubbleEnemy::RemoveAboveView() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera && camera->IsAboveView(GetPosition().y, 0.0f, 1.0f, false)) SetFlag(kFlag_DestroyPending);
}

void BubbleEnemy::UpdateState() {
    switch (m_state.GetState()) {
        case kBubbleState_Rise:
            UpdateRise();
            RemoveAboveView();
            break;
        case kBubbleState_Launched:
            if (m_state.GetTimeInState() > kLaunchTime) {
                m_homeX = GetPosition().x;
                m_state.SetState(kBubbleState_Rise);
            }
            break;
        case kBubbleState_Held: RemoveAboveView(); break;
        default: EnemyEntity::UpdateState(); break;
    }
}
