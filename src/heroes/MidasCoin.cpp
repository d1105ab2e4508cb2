#include "heroes/MidasCoin.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "heroes/HeroObjectCombat.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kMidasCoinHalf(0.6f, 0.6f, 1.0f);
const tbVector3 kMidasCoinRenderOffset(0.0f, -0.6f, 3.0f);
constexpr f32 kMidasCoinDrop = 0.6f;
constexpr f32 kMidasCoinGravity = 2.0f;
constexpr uint32 kMidasCoinPriority = 5;
constexpr uint32 kMidasCoinBodyMask = kPhysCategory_Level | kPhysCategory_Soft | kPhysCategory_Platform |
                                      kPhysCategory_Ladder | kPhysCategory_Hazard | kPhysCategory_Goo |
                                      kPhysCategory_Block;
constexpr uint32 kMidasCoinPlacementMask = kPhysCategory_Level | kPhysCategory_Soft | kPhysCategory_Platform |
                                           kPhysCategory_Hazard | kPhysCategory_Goo | kPhysCategory_Block;
constexpr uint32 kMidasCoinCollisionFlags = 0x10000000u;
constexpr int32 kMidasCoinFollowFlags = 5;
constexpr uint32 kMidasCoinOwnAttack = 6u, kMidasCoinDefence = 4u;
constexpr f32 kMidasCoinPuffDepth = -1.0f;
constexpr int32 kMidasCoinSound_Puff = 324, kMidasCoinSound_Bat = 337, kMidasCoinSound_Bounce = 311;
constexpr uint32 kMidasCoinLanded_Kill = 0x200u, kMidasCoinLanded_Struck = 2u;
constexpr int32 kMidasCoinKillBit = 5;

const AttackDef kMidasCoinAttack = {2.0f, 30.0f, {0.5f, 0.5f, 0.0f}, 0, 10, 0.0f, 0.8f, 0};

}  // namespace

MidasCoin::MidasCoin(tbEnv* screen, const tbVector3& point, f32 directionX, uint32 attackFlags, int32 playerIndex)
    : tbActor(screen, nullptr), m_state(this), m_combat(this), m_right(directionX > 0.0f) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    const tbVector3 at = point - tbVector3(0.0f, kMidasCoinDrop, 0.0f);

    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    m_anim->SetOffset(kMidasCoinRenderOffset);
    m_anim->SetFollowTarget(&GetTransform(), kMidasCoinFollowFlags);
    AddComponent(m_anim, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(screen);
    if (world) {
        m_body = tbPhysicsUtils::CreateCharacterBody(
            world, this,
            tbCharacterBodyDef(at, kMidasCoinHalf).Gravity(kMidasCoinGravity).Priority(kMidasCoinPriority));
        if (m_body) {
            m_body->SetCollisionFilter(0, kMidasCoinBodyMask);
            m_body->SetCollisionFlags(kMidasCoinCollisionFlags, 0);
            AttachPhysicsComponent(m_body, true);
        }
    }

    m_combat.Init(screen, m_anim, 1.0f, 0, 0);
    m_combat.SetDefenseMask(kMidasCoinDefence);
    m_combat.SetAttackMask(attackFlags | kMidasCoinOwnAttack);
    m_combat.SetFollowFacing(false);
    HeroObjectCombat::Arm(this, m_combat, m_lightning, m_anim, kMidasCoinAttack, playerIndex);

    SetPosition(at);
    SetCullMode(kCull_OutsideView);
    const bool blocked = world && world->QueryShape(tbShape(at, kMidasCoinHalf.x, kMidasCoinHalf.y, kMidasCoinHalf.z),
                                                    kMidasCoinPlacementMask, 0, false, 0);
    // A coin thrown into a wall never rolls: it puffs where it appeared.
    m_state.SetState(blocked ? kState_Puff : kState_Roll);
}

MidasCoin::~MidasCoin() {
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void MidasCoin::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Roll: {
            const bool japanese = g_sessionManager.IsJapanese();
            m_anim->PlaySequence(japanese ? "spinJPN" : "spin", -1, 1.0f, true);
            if (!m_right) {
                AttackData& attack = m_combat.GetAttackData();
                attack.SetKnockbackDirX(-attack.GetKnockbackDir().x);
            }
            break;
        }
        case kState_Puff: {
            m_anim->PlaySequence("poof", 1, 1.0f, true);
            tbVector3 offset = m_anim->GetOffset();
            offset.z = kMidasCoinPuffDepth;
            m_anim->SetOffset(offset);
            PickupUtil::PlaySound(m_sound, kMidasCoinSound_Puff);
            m_combat.SetAttackMask(0);
            m_combat.SetAttackEnabled(false);
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->SetCollisionFilter(0, 0);
            }
            break;
        }
        default: break;
    }
}

void MidasCoin::UpdateState() {
    if (m_state.GetState() == kState_Puff) {
        if (m_anim->HasFinished("poof") && !IsDestroyPending()) SetFlag(kFlag_DestroyPending);
        return;
    }
    if (!m_body) return;
    const f32 speed = (m_bounces > 0 ? kBouncedRollSpeed : kRollSpeed) * (m_right ? 1.0f : -1.0f);
    tbVector3 v = m_body->GetVelocity();
    v.x = speed;
    m_body->SetVelocity(v);
    if (m_state.GetTimeInState() >= kWallGrace && m_body->IsBlockedHorizontally(speed)) {
        m_state.SetState(kState_Puff);
    }
}

uint32 MidasCoin::GetHitFlags(const AttackData& attack) {
    if (attack.GetType() == kAttack_Bat || (m_body && m_body->IsOnGround())) return kHitFlags_Bounce;
    return kHitFlags_Plain;
}

void MidasCoin::Hop() {
    if (!m_body) return;
    tbVector3 v = m_body->GetVelocity();
    v.y = kHopSpeed;
    m_body->SetVelocity(v);
}

void MidasCoin::OnDamaged(const AttackData& attack) {
    if (m_state.GetState() == kState_Puff) return;
    switch (attack.GetType()) {
        case kAttack_Break: m_state.SetState(kState_Puff); break;
        case kAttack_Bat: {
            if (++m_batted == kBatAchievementHits && tbAchievements::Exists()) {
                tbAchievements::GetInstance()->Unlock(kBatAchievement, 0.0f, false);
            }
            PickupUtil::PlaySound(m_sound, kMidasCoinSound_Bat);
            const f32 knock = attack.GetKnockbackDir().x;
            if ((m_right && knock < 0.0f) || (!m_right && knock > 0.0f)) m_right = !m_right;
            Hop();
            break;
        }
        default: break;
    }
}

void MidasCoin::OnAttackLanded(CombatCore*, uint32 flags) {
    if (flags & kMidasCoinLanded_Kill) {
        SubWeaponUtil::MarkSubWeaponKill(kMidasCoinKillBit);
        if (!(flags & kMidasCoinLanded_Struck)) return;
    }
    PickupUtil::PlaySound(m_sound, kMidasCoinSound_Bounce);
    m_right = !m_right;
    Hop();
    ++m_bounces;
}
