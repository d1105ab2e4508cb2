#include "enemies/WizardSnow.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "world/tbEnv.h"

namespace {

constexpr const char* kWizardSnowBundle = "objects/iceBall.anb";
constexpr uint32 kWizardSnowHitsHeroes = 9, kWizardSnowHitsEnemies = 30;
constexpr uint32 kWizardSnowStruckByHeroes = 4, kWizardSnowStruckAlternate = 1;
constexpr f32 kWizardSnowAlternateDepth = 0.95f;
constexpr f32 kWizardSnowAlternateDamage = 1.0f;
constexpr uint32 kWizardSnowAlternateHitFlag = 8192;
constexpr uint32 kWizardSnowAnswer_Hit = 1, kWizardSnowAnswer_Batted = 257;

bool WizardSnowAlwaysHits(int32 type) { return type == 6 || type == 2 || type == 18 || type == 31 || type == 39; }
bool WizardSnowNeverInFlight(int32 type) { return type == 34 || type == 35 || type == 4 || type == 40; }

}  // namespace

WizardSnow::WizardSnow(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind, f32 dropDelay)
    : MagicProjectile(screen, position, velocity, kind), m_dropCountdown(dropDelay) {
    Launch(kWizardSnowBundle, false, kHalfSize);
    if (m_pAnim) m_baseDepth = m_pAnim->GetOffset().z;
    // A thrown ball is armed at once, so that what its thrower adds to the hit stays on it.
    if (kind != kKind_Wizard) Arm(kSnowAttack);
    if (kind == kKind_Thrown) m_state.SetState(kState_Flying);
}

uint32 WizardSnow::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == 28) return 0;
    if (WizardSnowAlwaysHits(type)) return kWizardSnowAnswer_Hit;
    if (m_state.GetState() == kState_Flying && !WizardSnowNeverInFlight(type)) {
        return type == 5 ? kWizardSnowAnswer_Batted : kWizardSnowAnswer_Hit;
    }
    return 0;
}

void WizardSnow::OnKilled(const AttackData& attack) {
    const int32 state = m_state.GetState();
    if (state == kState_Ending) return;
    if (attack.GetType() == 5 && state != kState_Reflected) {
        FaceDirection(attack.GetKnockbackDir().x);
        if (m_kind == kKind_Wizard) {
            m_state.SetState(kState_Reflected, true);
            m_combat.SetDead(false);
            m_combat.SetHealth(1.0f);
            return;
        }
    }
    m_state.SetState(kState_Ending);
}

void WizardSnow::OnEnterState() {
    const int32 state = m_state.GetState();
    if (state == kState_Reflected) {
        EnterReflection(kReflectMask, kSnowAttack, 0);
        return;
    }
    EnterBaseState(state);
    if (state != kState_Flying) return;
    m_combat.SetAttackMask(m_alternate ? kWizardSnowHitsEnemies : kWizardSnowHitsHeroes);
    if (m_alternate && m_pAnim) {
        const tbVector3 offset = m_pAnim->GetOffset();
        m_pAnim->SetOffset(tbVector3(offset.x, offset.y, kWizardSnowAlternateDepth + (offset.z - m_baseDepth)));
    }
    if (m_kind == kKind_Wizard) {
        Arm(kSnowAttack);
    } else {
        if (m_pAnim) m_pAnim->PlaySequence("snowflake", -1, 1.0f, true);
        m_combat.SetDefenseMask(m_alternate ? kWizardSnowStruckAlternate : kWizardSnowStruckByHeroes);
    }
    if (m_alternate) {
        m_combat.GetAttackData().SetDamage(kWizardSnowAlternateDamage);
        m_combat.GetAttackData().AddFlags(kWizardSnowAlternateHitFlag);
    }
    OnHit(m_velocity);
}

void WizardSnow::UpdateState() {
    const int32 state = m_state.GetState();
    if (state == kState_Reflected) {
        if (ReflectionEnds()) m_state.SetState(kState_Ending);
        return;
    }
    if (state == kState_Flying && m_kind == kKind_Wizard) {
        m_dropCountdown -= m_state.GetDeltaTime();
        if (m_dropCountdown <= 0.0f) {
            if (tbEnv* env = GetEnv()) {
                env->AddActor(new WizardSnow(env, GetPosition(), kDropVelocity, kKind_Thrown, kDropDelay));
            }
            const bool straight = m_velocity.x == 0.0f || m_velocity.y == 0.0f;
            m_dropCountdown = straight ? kStraightDropGap : kSlantDropGap;
        }
    }
    UpdateBaseState();
}
