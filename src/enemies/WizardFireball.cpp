#include "enemies/WizardFireball.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/gkEnvPlayer.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/PickupUtil.h"

namespace {

constexpr const char* kWizardFireballBundle = "objects/fireBall.anb";
constexpr const char* kWizardFireballVersusBundle = "battle/btMagicFireBall.anb";
constexpr f32 kWizardFireballVersusDelay = 1.0f / 60.0f;
constexpr f32 kWizardFireballWallMargin = 0.2f;
constexpr uint32 kWizardFireballBodyMaskBit = 0x4;
enum WizardFireballAttack : int32 {
    kWizardFireballAttack_Slash = 1,
    kWizardFireballAttack_Fire = 2,
    kWizardFireballAttack_Thrust = 4,
    kWizardFireballAttack_Bat = 5,
    kWizardFireballAttack_Magic = 6,
    kWizardFireballAttack_Reaper = 28,
    kWizardFireballAttack_King1 = 34,
    kWizardFireballAttack_King2 = 35,
    kWizardFireballAttack_KingDown = 40,
    kWizardFireballAttack_Ignored1 = 46,
    kWizardFireballAttack_Ignored2 = 47,
    kWizardFireballAttack_Ignored3 = 57,
};
constexpr uint32 kWizardFireballAnswer_Hit = 1, kWizardFireballAnswer_Batted = 257;
constexpr uint32 kWizardFireballHitFlag_Slashable = 0x100000, kWizardFireballHitFlag_Reflected = 0x80000,
                 kWizardFireballHitFlag_NoVersusHigh = 0x20;
constexpr uint32 kWizardFireballTeamBits = 0x7bc0;
constexpr int32 kWizardFireballGuardType = 425;

}  // namespace

WizardFireball::WizardFireball(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind)
    : MagicProjectile(screen, position, velocity, kind) {
    const bool versus = IsVersusKind();
    if (kind == kKind_Versus) {
        m_collisionDelay = kWizardFireballVersusDelay;
        const tbVector3 wide(kHalfSize.x + kWizardFireballWallMargin, kHalfSize.y + kWizardFireballWallMargin,
                             kHalfSize.z);
        if (OverlapsSolid(wide)) {
            // Cast with the hand inside a wall: the ball bursts there instead of flying out of it.
            Launch(kWizardFireballVersusBundle, false, kHalfSize);
            m_state.SetState(kState_Ending);
            return;
        }
    }
    Launch(versus ? kWizardFireballVersusBundle : kWizardFireballBundle, false, kHalfSize);
    if (kind == kKind_Hero) {
        Arm(kHeroAttack);
        m_combat.SetAttackMask(kHitsEnemies);
    } else if (versus) {
        Arm(kVersusAttack);
        m_combat.SetAttackMask(kHitsEnemies);
    }
}

uint32 WizardFireball::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    const int32 state = m_state.GetState();
    if (((type == kWizardFireballAttack_King1 || type == kWizardFireballAttack_King2) && m_kind != kKind_Versus) ||
        type == kWizardFireballAttack_Ignored1 || type == kWizardFireballAttack_Ignored2 ||
        type == kWizardFireballAttack_Ignored3 || type == kWizardFireballAttack_Reaper) {
        return 0;
    }
    if (IsSameWaySpell(attack)) return 0;
    if (m_kind == kKind_Versus) {
        if ((attack.GetFlags() >> 32) & kWizardFireballHitFlag_NoVersusHigh) return 0;
        const tbActor* attacker = attack.GetAttacker();
        if (attacker == this) return 0;
        const auto* shot = dynamic_cast<const EnemyShot*>(attacker);
        if (shot &&
            (const_cast<EnemyShot*>(shot)->GetCombat().GetAttackMask() & kWizardFireballTeamBits) ==
                (m_combat.GetAttackMask() & kWizardFireballTeamBits) &&
            (m_combat.GetAttackMask() & kWizardFireballTeamBits) != 0) {
            return 0;
        }
    }
    if (type == kWizardFireballAttack_Slash) {
        if ((attack.GetFlags() & kWizardFireballHitFlag_Slashable) || IsVersusKind()) return kWizardFireballAnswer_Hit;
        return 0;
    }
    if (type == kWizardFireballAttack_Magic || type == kWizardFireballAttack_Fire) return kWizardFireballAnswer_Hit;
    if (state == kState_Flying && type != kWizardFireballAttack_Thrust && type != kWizardFireballAttack_KingDown) {
        return type == kWizardFireballAttack_Bat ? kWizardFireballAnswer_Batted : kWizardFireballAnswer_Hit;
    }
    return 0;
}

void WizardFireball::OnKilled(const AttackData& attack) {
    if (m_state.GetState() == kState_Ending) return;
    if (attack.GetType() != kWizardFireballAttack_Bat) {
        m_state.SetState(kState_Ending);
        return;
    }
    FaceDirection(attack.GetKnockbackDir().x);
    // A batted ball now strikes the side it was cast at.
    const uint32 mask = m_combat.GetAttackMask();
    const uint32 sides = mask & 3u;
    if (sides == 1u || sides == 2u) m_combat.SetAttackMask((mask & ~3u) | (sides ^ 3u));
    int32 index = -1;
    if (gkEnvPlayer* player = PickupUtil::FindPlayerOf(attack.GetAttacker())) index = player->GetPlayerIndex();
    m_combat.SetAttackPlayerIndex(index);
    m_state.SetState(kState_Reflected, true);
    m_combat.SetDead(false);
    m_combat.SetHealth(1.0f);
}

void WizardFireball::OnAttackLanded(CombatCore* target, uint32 flags) {
    if (m_kind == kKind_Versus && target && target->GetOwnerEntity() &&
        target->GetOwnerEntity()->GetTypeKey() == kWizardFireballGuardType &&
        !(m_combat.GetAttackData().GetFlags() & kWizardFireballHitFlag_Reflected)) {
        return;
    }
    CreditKill(flags);
    MagicProjectile::OnAttackLanded(target, flags);
}

void WizardFireball::OnEnterState() {
    const int32 state = m_state.GetState();
    switch (state) {
        case kState_Flying:
            EnterBaseState(state);
            if (m_kind == kKind_Wizard) {
                Arm(kWizardAttack);
                OnHit(m_velocity);
            }
            if (m_kind == kKind_Versus && m_pBody) {
                m_pBody->SetCollisionFilter(m_pBody->GetCategoryBits(),
                                            m_pBody->GetMaskBits() & ~kWizardFireballBodyMaskBit);
            }
            if (m_velocity.x < 0.0f) m_combat.GetAttackData().FlipKnockbackX();
            break;
        case kState_Ending: EnterBurst(); break;
        case kState_Reflected: EnterReflection(kReflectMask, kWizardAttack, kWizardFireballHitFlag_Reflected); break;
        default: EnterBaseState(state); break;
    }
}

void WizardFireball::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Ending: UpdateBurst(); break;
        case kState_Reflected:
            if (ReflectionEnds()) m_state.SetState(kState_Ending);
            break;
        default: UpdateBaseState(); break;
    }
}
