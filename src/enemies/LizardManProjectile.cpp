#include "enemies/LizardManProjectile.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "framework/PaletteManager.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

const AttackDef LizardManProjectile::kLizardBallAttack = {1.0f,    0.0f, {0.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 1.0f, 0,
                                                          nullptr, 0.0f};

namespace {

constexpr tbVector3 kLizardManProjectileHalfSize(0.5f, 0.5f, 1.0f);
constexpr tbVector3 kLizardManProjectileSpriteOffset(0.0f, -0.25f, -0.4f);
constexpr uint32 kLizardManProjectilePriority = 5;
constexpr f32 kLizardManProjectileWindFactor = 0.5f;
constexpr uint32 kLizardManProjectileDefenseMask = 4, kLizardManProjectileAttackMask = 1;
constexpr int32 kLizardManProjectileLaunchedCullMode = 4;
constexpr f32 kLizardManProjectileQuarterTurn = 1.5707964f;
constexpr f32 kFloorBurstY = -0.5f, kWallBurstX = 0.4f;
enum LizardManProjectileSound : int32 { kLizardManProjectileSound_Explode = 128 };

}  // namespace

LizardManProjectile::LizardManProjectile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                         const tbVector3& direction, int32 paletteIndex)
    : EnemyShot(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetCullMode(tbActor::kCull_Never);
    SetPosition(position);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, kLizardManProjectileSpriteOffset);
    if (paletteIndex >= 0 && PaletteManager::Exists()) {
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(uint16(paletteIndex), true));
    }
    m_pAnim->PlaySequence("idle", -1, 1.0f);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterBody(world, this,
                                                      tbCharacterBodyDef(position, kLizardManProjectileHalfSize)
                                                          .Gravity(1.0f)
                                                          .Priority(kLizardManProjectilePriority)
                                                          .PlaceBody());
    }
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetCollisionFilter(0, 0);
        m_pBody->m_acceleration.y = 0.0f;
        AttachPhysicsComponent(m_pBody, true);
    } else {
        tbLog("LizardManProjectile: no physics world; the ball cannot fly\n");
    }
    m_wind.SetTarget(m_pBody, kLizardManProjectileWindFactor, kLizardManProjectileWindFactor, 1.0f);
    m_wind.SetActive(false);
    AddComponent(&m_wind, false);
    SetUpCombat(env, kLizardManProjectileDefenseMask, kLizardManProjectileAttackMask, &kLizardBallAttack);
    AddSound();
    if (direction.x < 0.0f) FaceLeft();
}

LizardManProjectile::~LizardManProjectile() { RemoveComponent(&m_wind); }

uint32 LizardManProjectile::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return 0;
}

tbVector3 LizardManProjectile::GetVelocity() const { return m_pBody ? m_pBody->GetVelocity() : tbVector3(); }

void LizardManProjectile::Launch(f32 vx, f32 vy, f32 vz) {
    if (m_pBody) {
        m_pBody->SetVelocity(tbVector3(vx, vy, vz));
        m_pBody->m_acceleration.y = kGravity;
    }
    SetCullMode(kLizardManProjectileLaunchedCullMode);
    m_wind.SetActive(true);
}

void LizardManProjectile::Burst(const tbVector3& direction) {
    if (IsDestroyPending()) return;
    m_bursting = true;
    m_combat.GetAttackData().AddFlags(kBurstFlag);
    PickupUtil::PlaySound(m_sound, kLizardManProjectileSound_Explode);
    m_pAnim->PlaySequence("burst", 1, 1.0f);
    tbVector3 offset = m_pAnim->GetOffset();
    if (direction.y != 0.0f) offset.y = kFloorBurstY;
    if (direction.x < 0.0f) {
        m_pAnim->SetAngle(kLizardManProjectileQuarterTurn);
        offset.x = kWallBurstX;
        offset.y = 0.0f;
    } else if (direction.x > 0.0f) {
        m_pAnim->SetAngle(-kLizardManProjectileQuarterTurn);
        offset.x = -kWallBurstX;
        offset.y = 0.0f;
    }
    m_pAnim->SetOffset(offset);
    if (m_pBody) {
        m_pBody->SetVelocity(tbVector3());
        m_pBody->m_acceleration = tbVector3();
    }
    m_wind.SetActive(false);
}

void LizardManProjectile::Update(float dt) {
    tbActor::Update(dt);
    if (!m_pBody) return;
    if (m_pBody->GetMaskBits() == 0) {
        tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
        const tbVector3 half = m_pBody->GetHalfExtents();
        if (world &&
            !world->QueryShape(tbShape(GetPosition(), half.x, half.y, half.z), kClearCategories, 0, false, 0)) {
            m_pBody->SetCollisionFilter(0, kSolidMask);
        }
    }
    if (m_bursting) {
        if (PickupUtil::IsSequenceDone(m_pAnim, "burst")) SetFlag(kFlag_DestroyPending);
        return;
    }
    if (m_pBody->IsOnGround() && m_pBody->GetVelocity().y <= 0.0f) {
        Burst(tbVector3(0.0f, 1.0f, 0.0f));
    } else if (m_pBody->IsTouchingWallRight()) {
        Burst(tbVector3(-1.0f, 0.0f, 0.0f));
    } else if (m_pBody->IsTouchingWallLeft()) {
        Burst(tbVector3(1.0f, 0.0f, 0.0f));
    }
}
