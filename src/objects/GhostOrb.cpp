#include "objects/GhostOrb.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "objects/LightWave.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kGhostOrbSpriteDepth = 0.7f;
constexpr f32 kGhostOrbHalfSize = 0.5f;
constexpr uint32 kGhostOrbPriority = 5;
constexpr uint32 kGhostOrbBodyMask = kPhysMask_Solid;
constexpr f32 kGhostOrbThrownUp = 18.0f;
constexpr f32 kGhostOrbShake = 3.5f, kGhostOrbShakeTime = 0.4f;
constexpr f32 kAhead = 0.4f;

struct Knock {
    f32 x, y;
};
constexpr Knock kThrustPop = {4.0f, 14.0f};
constexpr Knock kThrustSlam = {4.0f, -14.0f};
constexpr Knock kChargeKnock = {20.0f, 32.2f};
constexpr Knock kSwingKnock = {8.0f, 28.0f};

bool IsSwingType(int32 type) { return type == 5 || type == 19 || type == 20 || type == 26 || type == 27; }
bool IsChargeType(int32 type) { return type == 34 || type == 35; }
bool IsThrustType(int32 type) { return type == 4 || type == 40; }

f32 GhostOrbSign(f32 x) { return x < 0.0f ? -1.0f : (x > 0.0f ? 1.0f : 0.0f); }

}  // namespace

GhostOrb::GhostOrb(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction)
    : tbActor(env, spawnPoint) {
    if (direction.x < 0.0f) FaceLeft();
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kGhostOrbSpriteDepth));
    m_pAnim->PlaySequence("Default", -1, 1.0f, false);
    m_pPhysics = LevelObjectUtil::AttachCharacter(this, position, tbVector3(kGhostOrbHalfSize, kGhostOrbHalfSize, 1.0f),
                                                  kGhostOrbPriority);
    if (m_pPhysics) {
        m_pPhysics->SetUnitMass();
        m_pPhysics->SetCollisionFilter(0, kGhostOrbBodyMask);
        m_pPhysics->m_acceleration.y = kGravity;
    }
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, 1.0f, 0, 0);
    m_combat->SetDefenseMask(kDefenseMask);
    m_combat->SetOwnerEntity(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    SetCullMode(kCull_OnAreaChange);
    SetTypeKey(kTypeKey);
    if (!spawnPoint) {
        SetVelocity(tbVector3(direction.x * 2.0f, kGhostOrbThrownUp, 0.0f));
        m_savedVelocity = GetVelocity();
    }
}

tbVector3 GhostOrb::GetVelocity() const { return m_pPhysics ? m_pPhysics->GetVelocity() : tbVector3(); }

void GhostOrb::SetVelocity(const tbVector3& velocity) {
    if (m_pPhysics) m_pPhysics->SetVelocity(velocity);
}

uint32 GhostOrb::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (IsSwingType(type)) return kAnswer_Knock;
    if (IsChargeType(type)) return kAnswer_Charge;
    if (IsThrustType(type)) return kAnswer_Thrust;
    return 0;
}

void GhostOrb::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void GhostOrb::OnDamaged(const AttackData& attack) {
    m_freezeTime = 0.0f;
    LevelObjectUtil::PlaySound(m_sound, kSound_Hit);
    m_spent = 0;
    const int32 type = attack.GetType();
    const bool knockLeft = attack.GetKnockbackDir().x < 0.0f;
    tbVector3 velocity;
    if (IsThrustType(type)) {
        const tbActor* attacker = attack.GetAttacker();
        const f32 attackerX = attacker ? attacker->GetPosition().x : attack.GetOrigin().x;
        const f32 away = GetPosition().x < attackerX ? -1.0f : 1.0f;
        const bool onGround = m_pPhysics && m_pPhysics->IsOnGround();
        if (onGround || m_bounces > 0) {
            velocity = tbVector3(kThrustPop.x * away, kThrustPop.y, 0.0f);
            m_bounces = 1;
        } else {
            velocity = tbVector3(kThrustSlam.x * away, kThrustSlam.y, 0.0f);
            m_spent = 1;
            m_bounces = 0;
        }
    } else if (IsChargeType(type)) {
        velocity = tbVector3(knockLeft ? -kChargeKnock.x : kChargeKnock.x, kChargeKnock.y, 0.0f);
        m_bounces = 0;
    } else {
        velocity = tbVector3(knockLeft ? -kSwingKnock.x : kSwingKnock.x, kSwingKnock.y, 0.0f);
        m_bounces = 0;
    }
    SetVelocity(velocity);
    m_savedVelocity = velocity;
    m_attackerIndex = attack.GetPlayerIndex();
}

void GhostOrb::Update(float dt) {
    tbActor::Update(dt);
    if (!m_pPhysics) return;
    tbVector3 velocity = m_pPhysics->GetVelocity();
    const tbVector3 position = GetPosition();

    // Walls, and the edges of the room it is in.
    const f32 heading = GhostOrbSign(m_savedVelocity.x);
    bool turn =
        (heading < 0.0f && m_pPhysics->IsTouchingWallLeft()) || (heading > 0.0f && m_pPhysics->IsTouchingWallRight());
    const tbGameCamera* camera = GetEnv()->GetGameCamera();
    if (!turn && camera && camera->IsUsingBoundsOverride() && heading != 0.0f) {
        const tbShape& room = camera->GetBoundsOverride();
        const f32 ahead = std::fmax(kAhead, m_pPhysics->GetHalfExtents().x);
        const f32 x = position.x + heading * ahead;
        turn = x < room.GetMin().x || x > room.GetMax().x;
    }
    if (turn) {
        velocity.x = -velocity.x;
        m_savedVelocity.x = -m_savedVelocity.x;
    }

    // The floor: it rolls on, bounces up at half its fall speed, and after two bounces lies
    // still.
    if (m_pPhysics->IsOnGround() && velocity.y <= 0.0f) {
        velocity.x = kFloorSpeed * GhostOrbSign(m_savedVelocity.x);
        if (m_bounces >= kMaxBounces) {
            velocity = tbVector3();
        } else {
            velocity.y = -m_savedVelocity.y * 0.5f;
            ++m_bounces;
        }
    }
    if (m_pPhysics->IsTouchingCeiling() && velocity.y > 0.0f) velocity.y = -m_savedVelocity.y;

    if (!m_spent && velocity.y <= 0.0f && !m_pPhysics->IsOnGround()) {
        m_spent = 1;
        m_freezeTime = kBurstFreeze;
        Burst();
    }

    if (m_freezeTime > 0.0f) {
        m_freezeTime -= dt;
        if (m_freezeTime > 0.0f) {
            m_pPhysics->SetVelocity(tbVector3());
            m_pPhysics->m_acceleration.y = 0.0f;
            return;
        }
        m_freezeTime = 0.0f;
        m_pPhysics->m_acceleration.y = kGravity;
        m_pPhysics->SetVelocity(m_savedVelocity);
        return;
    }
    m_pPhysics->SetVelocity(velocity);
    m_savedVelocity = velocity;
}

void GhostOrb::Burst() {
    LevelObjectUtil::ShakeCamera(GetEnv(), kGhostOrbShake, kGhostOrbShakeTime);
    LevelObjectUtil::PlaySound(m_sound, kSound_Burst);
    struct Ray {
        f32 x, y, angle;
    };
    const Ray rays[] = {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, kHalfPi}, {0.0f, -1.0f, -kHalfPi}};
    const tbVector3 centre = GetPosition();
    for (const Ray& ray : rays) {
        const tbVector3 dir(ray.x, ray.y, 0.0f);
        GetEnv()->AddActor(
            new LightWave(GetEnv(), centre + dir * kWaveStart, dir * kWaveSpeed, ray.angle, m_attackerIndex));
    }
}
