#include "enemies/WizardDarkBall.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/DebrisEffect.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"

namespace {

constexpr const char* kWizardDarkBallBundle = "objects/darkBall.anb";
constexpr const char* kWizardDarkBallLanternBundle = "objects/darkLantern.anb";
constexpr f32 kWizardDarkBallDepth = -5.0f;
constexpr f32 kWizardDarkBallBreakMargin = 2.0f;
constexpr uint32 kWizardDarkBallHitsEnemies = 2, kWizardDarkBallDropped = 12;
constexpr uint32 kWizardDarkBallAnswer_Hit = 1, kWizardDarkBallAnswer_Batted = 257, kWizardDarkBallAnswer_Broken = 65;
constexpr uint32 kWizardDarkBallHitFlag_Slashable = 0x100000;

bool WizardDarkBallIsKingBlow(int32 type) { return type == 34 || type == 35; }
bool WizardDarkBallIsThrust(int32 type) { return type == 4 || type == 40; }

}  // namespace

WizardDarkBall::WizardDarkBall(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind,
                               bool lantern)
    : MagicProjectile(screen, position, velocity, kind), m_lantern(lantern) {
    Launch(lantern ? kWizardDarkBallLanternBundle : kWizardDarkBallBundle, lantern, kHalfSize);
    if (m_pAnim) {
        m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kWizardDarkBallDepth));
        if (lantern) m_pAnim->SetEffectValue(kLanternGlow);
    }
    if (kind == kKind_Hero || kind == kKind_VersusCharged) {
        Arm(kind == kKind_Hero ? kHeroAttack : kVersusAttack);
        m_combat.SetAttackMask(kWizardDarkBallHitsEnemies);
    }
}

void WizardDarkBall::Update(float dt) {
    m_glowClock += dt;
    if (m_pAnim) m_pAnim->SetEffectTime(GetGlowTime());
    MagicProjectile::Update(dt);
}

uint32 WizardDarkBall::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (WizardDarkBallIsKingBlow(type)) return m_lantern ? kWizardDarkBallAnswer_Hit : 0;
    if (m_lantern && WizardDarkBallIsThrust(type)) return kWizardDarkBallAnswer_Broken;
    if (IsSameWaySpell(attack)) return 0;
    if (type == 1) return (attack.GetFlags() & kWizardDarkBallHitFlag_Slashable) ? kWizardDarkBallAnswer_Hit : 0;
    if (type == 6 || type == 2) return kWizardDarkBallAnswer_Hit;
    if (m_state.GetState() == kState_Flying && !WizardDarkBallIsThrust(type)) {
        return type == 5 ? kWizardDarkBallAnswer_Batted : kWizardDarkBallAnswer_Hit;
    }
    return 0;
}

void WizardDarkBall::PrepareHit(AttackData& attack) {
    if (WizardDarkBallIsKingBlow(attack.GetType())) attack.SetDamage(0.0f);
}

void WizardDarkBall::OnKilled(const AttackData& attack) {
    (void)attack;
    if (m_state.GetState() != kState_Ending) m_state.SetState(kState_Ending);
}

void WizardDarkBall::OnAttackLanded(CombatCore* target, uint32 flags) {
    CreditKill(flags);
    MagicProjectile::OnAttackLanded(target, flags);
}

void WizardDarkBall::OnEnterState() {
    const int32 state = m_state.GetState();
    switch (state) {
        case kState_Flying:
            EnterBaseState(state);
            m_collisionDelay = kFlightCollisionDelay;
            if (m_kind == kKind_Wizard) {
                Arm(kWizardAttack);
                m_combat.RemoveAttackMask(kWizardDarkBallDropped);
                OnHit(m_velocity);
            }
            if (m_velocity.x < 0.0f) m_combat.GetAttackData().FlipKnockbackX();
            break;
        case kState_Ending:
            EnterBurst();
            if (m_lantern) {
                if (tbEnv* env = GetEnv()) DebrisEffect::SpawnBurst(env, GetPosition());
                if (IsOnScreen(kWizardDarkBallBreakMargin)) PickupUtil::PlaySound(m_sound, kSound_GlassBreak);
            }
            break;
        default: EnterBaseState(state); break;
    }
}

void WizardDarkBall::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Ending: UpdateBurst(); break;
        case kState_Flying: {
            const f32 dt = m_state.GetDeltaTime();
            if (IsVersusKind()) {
                m_lifetime -= dt;
                if (m_lifetime <= 0.0f) {
                    m_state.SetState(kState_Ending);
                    break;
                }
            }
            if (!m_lantern) break;  // a plain ball flies on until it strikes or leaves the view
            if (m_collisionDelay > 0.0f) {
                m_collisionDelay -= dt;
                if (m_collisionDelay <= 0.0f && m_pBody) m_pBody->SetCollisionFilter(0, kFlightMask);
            }
            if (m_pBody && m_pBody->HasContact()) m_state.SetState(kState_Ending);
            break;
        }
        default: UpdateBaseState(); break;
    }
}
