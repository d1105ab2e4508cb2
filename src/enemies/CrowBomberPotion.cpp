#include "enemies/CrowBomberPotion.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/Explosion.h"
#include "effects/WaterCascadeExplosion.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbShapeQuery.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef CrowBomberPotion::kPotionAttack = {0.0f,    0.0f, {0.0f, 0.0f, 0.0f}, 0, 0, 0.0f, 1.0f, 0x20,
                                                   nullptr, 0.0f};

namespace {

constexpr tbVector3 kCrowBomberPotionHalfSize(0.8f, 0.8f, 1.0f);
constexpr tbVector3 kCrowBomberPotionSpriteOffset(0.0f, -0.4f, -0.4f);
constexpr uint32 kCrowBomberPotionPriority = 5;
constexpr uint32 kCrowBomberPotionMask = kPhysMask_Solid;
constexpr f32 kCrowBomberPotionWindFactor = 0.8f;
constexpr uint32 kCrowBomberPotionDefenseMask = 4, kCrowBomberPotionAttackMask = 1, kCrowBomberPotionEnemyAttackBit = 2,
                 kCrowBomberPotionHeroAttackBit = 1;
constexpr int32 kCrowBomberPotionLaunchedCullMode = tbActor::kCull_OutsideActive;
constexpr f32 kCrowBomberPotionOnScreenMargin = 1.0f;
constexpr f32 kAboveViewRise = 1.6f;
constexpr uint32 kCrowBomberPotionLevelMask = kPhysCategory_Level;
/// The belt probe under the bottle, and the ground probe beside it on the stop side.
constexpr f32 kBeltProbeX = 0.3f, kBeltProbeY = 2.0f;
constexpr tbVector3 kCrowBomberPotionGroundProbe(0.6f, 0.6f, 0.4f);
constexpr f32 kCrowBomberPotionGroundProbeSide = 1.6f, kCrowBomberPotionGroundProbeDrop = 0.4f;
constexpr f32 kCascadeVolume = 0.7f;
/// A cascade keeps to the room of a bottle that does, unless the bottle never culls.
constexpr int32 kRoomCullMode = tbActor::kCull_OnAreaChange, kKeepCullMode = tbActor::kCull_OutsideActiveNoFlush;
enum CrowBomberPotionAttackType : int32 {
    kCrowBomberPotionAttack_Batting = 5,
    kCrowBomberPotionAttack_ReaperBat = 26,
    kCrowBomberPotionAttack_Reaper27 = 27,
    kCrowBomberPotionAttack_Reaper32 = 32,
    kCrowBomberPotionAttack_Ignored46 = 46,
    kCrowBomberPotionAttack_Ignored47 = 47,
};
constexpr uint32 kAnswer_Hurt = 1, kAnswer_Bat = 0x102;
enum CrowBomberPotionSound : int32 {
    kCrowBomberPotionSound_Explode = 128,
    kCrowBomberPotionSound_CascadeRise = 143,
    kCrowBomberPotionSound_Throw = 197
};

}  // namespace

CrowBomberPotion::CrowBomberPotion(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                   const tbVector3& scale)
    : EnemyShot(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetCullMode(tbActor::kCull_Never);
    SetPosition(position);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, kCrowBomberPotionSpriteOffset);
    m_pAnim->PlaySequence("potion", -1, 1.0f);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterBody(world, this,
                                                      tbCharacterBodyDef(position, kCrowBomberPotionHalfSize)
                                                          .Gravity(1.0f)
                                                          .Priority(kCrowBomberPotionPriority)
                                                          .PlaceBody());
    }
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetCollisionFilter(0, kCrowBomberPotionMask);
        m_pBody->m_acceleration.y = 0.0f;
        AttachPhysicsComponent(m_pBody, true);
    } else {
        tbLog("CrowBomberPotion: no physics world; the bottle hangs where it is\n");
    }
    AddSound();
    const uint32 hero = g_saveSlot.uPlayerType;
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if ((hero == kPlayerType_Devedid || hero == kPlayerType_Zova) && spawnPoint && camera &&
        camera->IsPointOnScreen(position.x, position.y, position.z, kCrowBomberPotionOnScreenMargin, false)) {
        PickupUtil::PlaySound(m_sound, kCrowBomberPotionSound_Throw);
    }
    m_wind.SetTarget(m_pBody, kCrowBomberPotionWindFactor, kCrowBomberPotionWindFactor, 1.0f);
    m_wind.SetActive(false);
    AddComponent(&m_wind, false);
    SetUpCombat(env, kCrowBomberPotionDefenseMask, kCrowBomberPotionAttackMask, &kPotionAttack);
    m_juggleMode = tbGameFlow::GetState() == kJuggleState;
    m_fuse = 0.0f;
    if (scale.x < 0.0f) FaceLeft();
}

CrowBomberPotion::~CrowBomberPotion() { RemoveComponent(&m_wind); }

tbVector3 CrowBomberPotion::GetVelocity() const { return m_pBody ? m_pBody->GetVelocity() : tbVector3(); }

void CrowBomberPotion::SetVelocity(const tbVector3& velocity) {
    if (m_pBody) m_pBody->SetVelocity(velocity);
}

void CrowBomberPotion::Launch(f32 vx, f32 vy, f32 vz) {
    m_launched = true;
    SetVelocity(tbVector3(vx, vy, vz));
    SetCullMode(kCrowBomberPotionLaunchedCullMode);
    if (m_pBody) m_pBody->m_acceleration.y = kGravity;
    m_wind.SetActive(true);
}

uint32 CrowBomberPotion::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == kCrowBomberPotionAttack_Ignored46 || type == kCrowBomberPotionAttack_Ignored47) return 0;
    if (m_juggleMode) return kAnswer_Hurt;
    if (type == kCrowBomberPotionAttack_Batting || type == kCrowBomberPotionAttack_ReaperBat) return kAnswer_Bat;
    if (type == kCrowBomberPotionAttack_Reaper27 || type == kCrowBomberPotionAttack_Reaper32) return kAnswer_Hurt;
    return 0;
}

void CrowBomberPotion::OnInvulnerabilityHit(const AttackData& attack) {
    if (attack.GetType() == kCrowBomberPotionAttack_Batting) {
        m_combat.AddAttackMask(kCrowBomberPotionEnemyAttackBit);
        SetVelocity(tbVector3(0.0f, kBatSpeed, 0.0f));
        m_age = 0.0f;
    } else if (attack.GetType() == kCrowBomberPotionAttack_ReaperBat) {
        m_fuse = kFuseBatTime;
        m_combat.AddAttackMask(kCrowBomberPotionEnemyAttackBit);
        SetVelocity(tbVector3(0.0f, kFuseBatSpeed, 0.0f));
        m_age = 0.0f;
    }
}

void CrowBomberPotion::OnKilled(const AttackData& attack) {
    (void)attack;
    Burst(false);
}

void CrowBomberPotion::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    Explode();
}

void CrowBomberPotion::AddExplosion(int32 type, bool harmful) {
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* explosion = new Explosion(env, ExplosionDef(GetPosition(), type));
    if (!harmful) explosion->GetRequest().attackMaskRemove |= kCrowBomberPotionHeroAttackBit;
    env->AddActor(explosion);
}

void CrowBomberPotion::Burst(bool harmful) {
    if (IsDestroyPending()) return;
    m_combat.GetAttackData().AddFlags(kBattedFlag);
    PickupUtil::PlaySound(m_sound, kCrowBomberPotionSound_Explode);
    AddExplosion(kExplosionType, harmful);
    m_wind.SetActive(false);
    m_pAnim->SetVisible(false);
    m_combat.SetAttackEnabled(false);
    m_combat.SetDefenseMask(0);
    SetFlag(kFlag_DestroyPending);
}

void CrowBomberPotion::Explode() {
    m_wind.SetActive(false);
    PickupUtil::PlaySound(m_sound, kCrowBomberPotionSound_Explode);
    AddExplosion(m_juggleMode ? kJuggleExplosionType : kExplosionType, true);
    SetFlag(kFlag_DestroyPending);
}

void CrowBomberPotion::Update(float dt) {
    tbActor::Update(dt);
    m_age += dt;
    if (m_age >= kLifetime) SetFlag(kFlag_DestroyPending);
    if (m_juggleMode) {
        m_combat.SetAttackEnabled(m_age > kJuggleArmAge);
        m_wind.SetActive(false);
    }
    if (!m_pBody) return;
    if (m_pBody->IsTouchingCeiling() || m_pBody->IsTouchingAnyWall()) {
        Explode();
    } else if (m_pBody->IsOnGround() && m_pBody->GetVelocity().y <= 0.0f) {
        Burst(true);
    } else if (m_fuse > 0.0f) {
        m_fuse -= dt;
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const bool aboveView = camera && camera->IsAboveView(GetPosition().y + kAboveViewRise, 0.0f, 1.0f, false);
        if (m_fuse <= 0.0f || aboveView) {
            m_fuse = 0.0f;
            Burst(true);
        }
    }
}

int32 CrowBomberPotion::BeltDirectionBelow() const {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world) return 0;
    tbShapeQuery query(kCrowBomberPotionLevelMask, 0, true);
    world->QueryShapeInto(query, tbShape(GetPosition(), kBeltProbeX, kBeltProbeY, 0.0f), kCrowBomberPotionLevelMask,
                          true, false, 0);
    for (int32 i = 0; i < query.m_count && i < tbShapeQuery::kMaxFound; ++i) {
        tbActor* owner = PickupUtil::OwnerOf(query.m_found[i]);
        if (!owner || owner->GetTypeKey() != kConveyorTypeKey) continue;
        const f32 speed = s_beltSpeed ? s_beltSpeed(owner) : 1.0f;
        return speed < 0.0f ? -1 : 1;
    }
    return 0;
}

bool CrowBomberPotion::IsGroundAt(const tbVector3& centre) const {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    return world && world->QueryShape(tbShape(centre, kCrowBomberPotionGroundProbe.x, kCrowBomberPotionGroundProbe.y,
                                              kCrowBomberPotionGroundProbe.z),
                                      kCrowBomberPotionLevelMask, 0, false, 0);
}

void CrowBomberPotion::Shatter(int32 stopSide) {
    if (IsDestroyPending()) return;
    m_wind.SetActive(false);
    m_pAnim->SetVisible(false);
    m_combat.SetAttackEnabled(false);
    m_combat.SetDefenseMask(0);
    const tbVector3 at = GetPosition();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera && camera->IsPointOnScreen(at.x, at.y, at.z, kCrowBomberPotionOnScreenMargin, false)) {
        PickupUtil::PlaySound(m_sound, kCrowBomberPotionSound_Explode);
    }
    AddExplosion(m_juggleMode ? kJuggleExplosionType : kExplosionType, true);
    // In the juggling level the water does not run back against the belt it falls on.
    const int32 beltDirection = m_juggleMode ? BeltDirectionBelow() : 0;
    for (const int32 d : {1, -1}) {
        if (beltDirection != 0 && beltDirection == d) continue;
        if (d == stopSide && !IsGroundAt(at + tbVector3(kCrowBomberPotionGroundProbeSide * f32(d),
                                                        -kCrowBomberPotionGroundProbeDrop, 0.0f))) {
            continue;
        }
        if (!m_sound->IsPlaying(kCrowBomberPotionSound_CascadeRise))
            PickupUtil::PlaySound(m_sound, kCrowBomberPotionSound_CascadeRise, kCascadeVolume);
        AddCascade(f32(d));
    }
    SetFlag(kFlag_DestroyPending);
}

void CrowBomberPotion::AddCascade(f32 direction) {
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* cascade = new WaterCascadeExplosion(env, GetPosition(), tbVector3(direction, 0.0f, 0.0f));
    const int32 cull = GetCullMode();
    if (cull >= kRoomCullMode && cull != kKeepCullMode) cascade->SetCullMode(kRoomCullMode);
    env->AddActor(cascade);
}
