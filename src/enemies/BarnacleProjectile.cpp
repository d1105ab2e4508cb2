#include "enemies/BarnacleProjectile.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "enemies/Barnacle.h"
#include "framework/PaletteManager.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef BarnacleProjectile::kShotAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.0f, 0, nullptr, 0.0f};

namespace {

constexpr f32 kBarnacleProjectileDepth = -0.6f;
constexpr int32 kBarnacleProjectileCullMode = tbActor::kCull_OnAreaChange;
constexpr uint32 kBarnacleProjectileWaterCategory = kPhysCategory_Water;
constexpr f32 kBarnacleProjectileWaterProbe = 0.15f;
constexpr f32 kEntrySlow = 0.5f, kEntrySinkSpeed = -2.0f;
constexpr f32 kBarnacleProjectileWobbleRate = 6.0f, kBarnacleProjectileWobbleSize = 0.2f;
constexpr f32 kWaterRiseDrag = 45.0f, kWaterSink = 10.0f, kWaterDrag = 0.6f;
constexpr f32 kAirGravity = 50.0f;
constexpr f32 kBarnacleProjectileBelowViewMargin = 3.0f;
constexpr f32 kReflectSpeedY = 20.0f;
constexpr f32 kLaunchScaleX = 4.0f, kLaunchSpeedYWater = 31.0f, kLaunchSpeedY = 28.0f;
constexpr uint32 kBatFlag = 0x80000;
enum BarnacleProjectileAttackType : int32 {
    kBarnacleProjectileType_Deflect = 5,
    kBarnacleProjectileType_Launch = 26,
    kBarnacleProjectileType_Clear = 27
};
enum BarnacleProjectileSound : int32 { kBarnacleProjectileSound_Bounce = 310 };

}  // namespace

BarnacleProjectile::BarnacleProjectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity, bool inWater)
    : EnemyShot(env, nullptr), m_startVelocity(velocity), m_state(this) {
    AddComponent(&m_state, false);
    m_state.SetState(kBarnacleShot_Fly);
    m_pAnim = PickupUtil::AddSprite(this, Barnacle::kBundle, tbVector3(0.0f, 0.0f, kBarnacleProjectileDepth));
    if (PaletteManager::Exists()) {
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(Barnacle::kPaletteIndex, true));
    }
    m_pAnim->PlaySequence("bullet", -1, 1.0f, true);
    m_combat.Init(env, m_pAnim, 1.0f, 4, 1);
    m_combat.SetAttackMask(1);
    m_combat.SetDefenseMask(4);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
    AddSound();
    SetPosition(position);
    SetCullMode(kBarnacleProjectileCullMode);
    m_combat.SetFollowFacing(false);
    m_velocity = velocity;
    m_inWater = inWater;
}

BarnacleProjectile::~BarnacleProjectile() { RemoveComponent(&m_state); }

uint32 BarnacleProjectile::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kBarnacleShot_Gone) return 0;
    switch (attack.GetType()) {
        case 4:
        case 34:
        case 35:
        case 40: return 0;
        case kBarnacleProjectileType_Clear: return 1;
        default: return 0x101;
    }
}

void BarnacleProjectile::OnKilled(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == kBarnacleProjectileType_Clear) {
        m_state.SetState(kBarnacleShot_Gone);
        return;
    }
    if ((type != kBarnacleProjectileType_Deflect && type != kBarnacleProjectileType_Launch) ||
        m_state.GetTimeInState() <= kBatDelay)
        return;
    if (type == kBarnacleProjectileType_Launch) {
        m_velocity.x = attack.GetKnockbackDir().x < 0.0f ? -1.0f : 1.0f;
        m_state.SetState(kBarnacleShot_Launched);
    } else {
        m_state.SetState(kBarnacleShot_Reflected);
    }
    m_combat.GetAttackData().AddFlags(kBatFlag);
    m_combat.SetHealth(1.0f);
    PickupUtil::PlaySound(m_sound, kBarnacleProjectileSound_Bounce);
}

void BarnacleProjectile::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    if (flags & 0x3) m_state.SetState(kBarnacleShot_Gone);
}

void BarnacleProjectile::OnEnterState() {
    switch (m_state.GetState()) {
        case kBarnacleShot_Fly: {
            ArmAttack(kShotAttack);
            break;
        }
        case kBarnacleShot_Gone: SetFlag(kFlag_DestroyPending); break;
        case kBarnacleShot_Reflected:
            m_velocity.x = -m_velocity.x * (m_inWater ? 2.0f : 1.0f);
            m_velocity.y = m_startVelocity.y < 0.0f ? kReflectSpeedY : m_startVelocity.y;
            m_combat.SetAttackMask(3);
            m_combat.SetDefenseMask(4);
            break;
        case kBarnacleShot_Launched:
            m_velocity.x *= kLaunchScaleX;
            m_velocity.y = m_inWater ? kLaunchSpeedYWater : kLaunchSpeedY;
            m_combat.SetAttackMask(3);
            m_combat.SetDefenseMask(4);
            break;
        default: break;
    }
}

bool BarnacleProjectile::QueryWater() const {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    return world && world->QueryShape(tbShape(GetPosition(), kBarnacleProjectileWaterProbe,
                                              kBarnacleProjectileWaterProbe, kBarnacleProjectileWaterProbe),
                                      kBarnacleProjectileWaterCategory, 0, false, 0);
}

void BarnacleProjectile::UpdateState() {
    const f32 dt = GetDeltaTime();
    tbVector3 at = GetPosition();
    at.x -= m_wobble;
    SetPosition(at);
    const bool inWater = QueryWater();
    if (inWater && !m_inWater) {
        m_velocity.x *= kEntrySlow;
        m_velocity.y = kEntrySinkSpeed;
    }
    m_inWater = inWater;
    if (m_inWater) {
        m_wobble = std::sin(m_wobblePhase * kBarnacleProjectileWobbleRate) * kBarnacleProjectileWobbleSize;
        m_velocity.y -= (m_velocity.y > 0.0f ? kWaterRiseDrag : kWaterSink) * dt;
        m_velocity.x -= kWaterDrag * m_velocity.x * dt;
        if (m_velocity.y <= 0.0f) m_wobblePhase += dt;
    } else {
        m_velocity.y -= kAirGravity * dt;
    }
    SetPosition(at + m_velocity * dt + tbVector3(m_wobble, 0.0f, 0.0f));
    if (m_state.GetState() == kBarnacleShot_Fly) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera && camera->IsBelowView(GetPosition().y, kBarnacleProjectileBelowViewMargin, 1.0f, false))
            SetFlag(kFlag_DestroyPending);
    } else if (m_state.GetTimeInState() > kBattedLife) {
        SetFlag(kFlag_DestroyPending);
    }
}
