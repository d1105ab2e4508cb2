#include "bosses/PotionMasterBottle.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/Explosion.h"
#include "effects/WaterCascadeExplosion.h"
#include "enemies/EnemyEntity.h"
#include "framework/PaletteManager.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"

const AttackDef PotionMasterBottle::kAttack = {0.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 0, 0, 0.0f, 1.0f, 0x20, nullptr, 0.0f};

namespace {

constexpr tbVector3 kPotionBottleHalfSize(0.4f, 0.4f, 1.0f);
constexpr tbVector3 kPotionBottleSpriteOffset(0.0f, 0.0f, 0.75f);
constexpr uint32 kPotionBottlePriority = 5;
constexpr f32 kPotionBottleWindFactor = 0.4f;
constexpr uint32 kPotionBottleDefenseMask = 4, kPotionBottleAttackMask = 1, kPotionBottleEnemyAttackBit = 2;
constexpr uint32 kPotionBottleBattedFlag = 0x80000;
constexpr tbVector3 kPotionBottleBlastRaise(0.0f, 0.4f, 0.0f), kPotionBottleCascadeRaise(0.0f, 0.2f, 0.0f);
enum PotionBottleAttackType : int32 {
    kPotionBottleAttack_Bat = 5,
    kPotionBottleAttack_ReaperSlash = 26,
    kPotionBottleAttack_ReaperDash = 27,
    kPotionBottleAttack_ReaperBlink = 28,
    kPotionBottleAttack_Fire = 32,
};
constexpr uint32 kPotionBottleAnswer_Hurt = 0x1, kPotionBottleAnswer_Bat = 0x102, kPotionBottleAnswer_Fuse = 0x2;
constexpr int32 kPotionBottleSound_Shatter = 172;

}  // namespace

PotionMasterBottle::PotionMasterBottle(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool lit)
    : EnemyShot(env, spawnPoint), m_lit(lit) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    const bool ending = tbGameFlow::GetState() == kEndingFlybyState;
    m_pAnim = PickupUtil::AddSprite(this, ending ? kEndingBundle : kBundle, kPotionBottleSpriteOffset);
    if (PaletteManager::Exists()) {
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(lit ? kLitPalette : kPalette, true));
    }
    m_pAnim->PlaySequence(kSequence, -1, 1.0f);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterBody(
            world, this,
            tbCharacterBodyDef(position, kPotionBottleHalfSize).Gravity(1.0f).Priority(kPotionBottlePriority));
    }
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetCollisionFilter(0, kPhysMask_Solid);
        m_pBody->m_acceleration.y = kGravity;
        AttachPhysicsComponent(m_pBody, true);
    } else {
        tbLog("PotionMasterBottle: no physics world; the bottle hangs where it is\n");
    }
    m_wind.SetTarget(m_pBody, kPotionBottleWindFactor, kPotionBottleWindFactor, 1.0f);
    m_wind.SetActive(true);
    AddComponent(&m_wind, false);
    SetUpCombat(env, kPotionBottleDefenseMask, kPotionBottleAttackMask, &kAttack);
    AddSound();
}

PotionMasterBottle::~PotionMasterBottle() { RemoveComponent(&m_wind); }

tbVector3 PotionMasterBottle::GetVelocity() const { return m_pBody ? m_pBody->GetVelocity() : tbVector3(); }

void PotionMasterBottle::SetVelocity(f32 x, f32 y, f32 z) {
    if (m_pBody) m_pBody->SetVelocity(tbVector3(x, y, z));
}

int32 PotionMasterBottle::ExplosionType(bool lit, bool altCampaign) {
    return lit != altCampaign ? kExplosion_Small : kExplosion_Poison;
}

uint32 PotionMasterBottle::GetHitFlags(const AttackData& attack) {
    switch (attack.GetType()) {
        case kPotionBottleAttack_Bat:
        case kPotionBottleAttack_ReaperSlash: return kPotionBottleAnswer_Bat;
        case kPotionBottleAttack_ReaperDash: return kPotionBottleAnswer_Hurt;
        case kPotionBottleAttack_Fire: return kPotionBottleAnswer_Fuse;
        case kPotionBottleAttack_ReaperBlink:
        default: return 0;
    }
}

void PotionMasterBottle::OnInvulnerabilityHit(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == kPotionBottleAttack_Bat) {
        AttackData& own = m_combat.GetAttackData();
        if (attack.GetPlayerIndex() >= 0) own.SetPlayerIndex(attack.GetPlayerIndex());
        own.AddFlags(kPotionBottleBattedFlag);
        m_struck = true;
        if (m_lit) {
            // Batted back, a lit bottle turns on its thrower's side.
            m_combat.SetAttackMask(kPotionBottleEnemyAttackBit);
            const tbVector3 v = GetVelocity();
            SetVelocity(-v.x, kLitBatSpeedY, v.z);
        } else {
            SetVelocity(0.0f, kUnlitBatSpeedY, 0.0f);
        }
    } else if (type == kPotionBottleAttack_Fire || type == kPotionBottleAttack_ReaperSlash) {
        m_fuse = type == kPotionBottleAttack_Fire ? kFireFuse : kSlashFuse;
        m_combat.AddAttackMask(kPotionBottleEnemyAttackBit);
        SetVelocity(0.0f, kFuseSpeedY, 0.0f);
    }
}

void PotionMasterBottle::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    Shatter(true, false);
}

void PotionMasterBottle::Update(float dt) {
    // A lit bottle's flash palette runs on.
    if (m_lit && m_pAnim) m_pAnim->GetRenderObject().m_paletteCyclePhase += dt;
    tbActor::Update(dt);
    if (m_pBody && m_pBody->HasContact() && !m_struck) {
        Shatter(true, false);
    } else if (m_fuse > 0.0f) {
        m_fuse -= dt;
        if (m_fuse <= 0.0f) Shatter(true, false);
    }
    m_struck = false;
}

void PotionMasterBottle::Shatter(bool attacks, bool allowCascade) {
    if (IsDestroyPending()) return;
    m_wind.SetActive(false);
    PickupUtil::PlaySound(m_sound, kPotionBottleSound_Shatter);
    tbEnv* env = GetEnv();
    const bool alt = EnemyEntity::IsAltCampaignSlot();
    if (env) {
        auto* blast = new (std::nothrow) Explosion(
            env, ExplosionDef(GetPosition() + kPotionBottleBlastRaise, ExplosionType(m_lit, alt)).Attack(attacks));
        if (blast) {
            // A batted bottle's blast counts as its batter's.
            blast->SetPlayerIndex(m_combat.GetAttackData().GetPlayerIndex());
            env->AddActor(blast);
        }
        if (alt && m_lit && allowCascade) {
            for (const f32 side : {1.0f, -1.0f}) {
                auto* cascade = new (std::nothrow)
                    WaterCascadeExplosion(env, GetPosition() + kPotionBottleCascadeRaise, tbVector3(side, 0.0f, 0.0f));
                if (!cascade) continue;
                cascade->m_needsConveyor = false;
                env->AddActor(cascade);
            }
        }
    }
    SetFlag(kFlag_DestroyPending);
}
