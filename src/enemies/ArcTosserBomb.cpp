#include "enemies/ArcTosserBomb.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/Explosion.h"
#include "enemies/ArcTosser.h"
#include "framework/PaletteManager.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

const AttackDef ArcTosserBomb::kBombAttack = {0.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 0, 0, 0.0f, 1.0f, 0x20, nullptr, 0.0f};

namespace {

constexpr tbVector3 kArcTosserBombHalfSize(0.4f, 0.4f, 0.0f);
constexpr f32 kArcTosserBombDepth = 0.75f;
constexpr uint32 kArcTosserBombPriority = 5;
constexpr uint32 kArcTosserBombMask = kPhysMask_Solid;
constexpr f32 kArcTosserBombWindFactor = 0.4f;
constexpr uint32 kArcTosserBombDefenseMask = 4, kArcTosserBombAttackMask = 1;
constexpr f32 kExplosionRise = 0.5f;
enum ArcTosserBombSound : int32 { kArcTosserBombSound_Explode = 128 };

}  // namespace

ArcTosserBomb::ArcTosserBomb(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool flag)
    : tbActor(env, spawnPoint), m_combat(this) {
    (void)flag;
    SetPosition(position);
    m_pAnim = PickupUtil::AddSprite(this, ArcTosser::kBundle, tbVector3(0.0f, 0.0f, kArcTosserBombDepth));
    if (PaletteManager::Exists()) {
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(ArcTosser::kPaletteIndex, true));
    }
    m_pAnim->PlaySequence("bomb", -1, 1.0f);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterBody(world, this,
                                                      tbCharacterBodyDef(position, kArcTosserBombHalfSize)
                                                          .Gravity(1.0f)
                                                          .Priority(kArcTosserBombPriority)
                                                          .PlaceBody());
    }
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetCollisionFilter(0, kArcTosserBombMask);
        m_pBody->m_acceleration.y = kGravity;
        m_pBody->SetTargetTransform(&GetTransform());
        AttachPhysicsComponent(m_pBody, true);
    } else {
        tbLog("ArcTosserBomb: no physics world; the bomb cannot fly\n");
    }
    m_wind.SetTarget(m_pBody, kArcTosserBombWindFactor, kArcTosserBombWindFactor, 1.0f);
    m_wind.SetActive(true);
    AddComponent(&m_wind, false);
    m_combat.Init(env, m_pAnim, 1.0f, kArcTosserBombDefenseMask, kArcTosserBombAttackMask);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kBombAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    AddComponent(&m_combat, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
}

ArcTosserBomb::~ArcTosserBomb() {
    RemoveComponent(&m_combat);
    RemoveComponent(&m_wind);
}

void ArcTosserBomb::SetVelocity(f32 x, f32 y, f32 z) {
    if (m_pBody) m_pBody->SetVelocity(tbVector3(x, y, z));
}

tbVector3 ArcTosserBomb::GetVelocity() const { return m_pBody ? m_pBody->GetVelocity() : tbVector3(); }

void ArcTosserBomb::Update(float dt) {
    tbActor::Update(dt);
    if (m_fuseTime >= 0.0f) {
        m_fuseTime += dt;
        if (m_fuseTime > kFuseTime) SetFlag(kFlag_DestroyPending);
    }
    if (m_pBody && m_pBody->HasContact() && !m_batted && !IsDestroyPending()) Explode(true);
    m_batted = false;
}

void ArcTosserBomb::Explode(bool withAttack) {
    if (IsDestroyPending()) return;
    m_wind.SetActive(false);
    PickupUtil::PlaySound(m_sound, kArcTosserBombSound_Explode);
    if (tbEnv* env = GetEnv()) {
        env->AddActor(
            new Explosion(env, ExplosionDef(GetPosition() + tbVector3(0.0f, kExplosionRise, 0.0f), kExplosionType)
                                   .Attack(withAttack)
                                   .Weak(true)));
    }
    SetFlag(kFlag_DestroyPending);
}

uint32 ArcTosserBomb::GetHitFlags(const AttackData& attack) {
    return attack.GetType() == kBattingType ? kBatAnswer : 0;
}

void ArcTosserBomb::OnInvulnerabilityHit(const AttackData& attack) {
    if (attack.GetType() != kBattingType) return;
    m_combat.GetAttackData().AddFlags(kBattedFlag);
    m_batted = true;
    SetVelocity(attack.GetKnockbackDir().x < 0.0f ? -kBatSpeed : kBatSpeed, kBatSpeed, 0.0f);
}

void ArcTosserBomb::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    Explode(true);
}
