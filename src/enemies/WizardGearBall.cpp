#include "enemies/WizardGearBall.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbMathUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"

namespace {

constexpr const char* kWizardGearBallBundle = "objects/gearBall.anb";
constexpr const char* kWizardGearBallBattleBundle = "battle/gearBall.anb";
constexpr uint32 kWizardGearBallRollMask = 0x8287;
constexpr uint32 kWizardGearBallAnswer_Bounce = 321, kWizardGearBallAnswer_Clang = 65,
                 kWizardGearBallAnswer_Pass = 0x40001, kWizardGearBallAnswer_Break = 6;
enum WizardGearBallAttack : int32 {
    kWizardGearBallAttack_Bat = 5,
    kWizardGearBallAttack_Magic = 6,
    kWizardGearBallAttack_Disc = 26,
    kWizardGearBallAttack_Crush = 27,
    kWizardGearBallAttack_Reaper = 28,
    kWizardGearBallAttack_Shove = 33,
    kWizardGearBallAttack_King1 = 34,
    kWizardGearBallAttack_King2 = 35,
};

}  // namespace

WizardGearBall::WizardGearBall(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind)
    : MagicProjectile(screen, position, velocity, kind), m_rollSpeed(velocity.x) {
    Launch(PickupUtil::IsBattleScreen(screen) ? kWizardGearBallBattleBundle : kWizardGearBallBundle, true, kHalfSize);
    Arm(kind == kKind_VersusCharged ? kVersusAttack : kGearAttack);
}

tbPhysicsCharacterBox2D* WizardGearBall::Character() const {
    return tbPhysicsCharacterBox2D::IsCharacter(m_pBody) ? static_cast<tbPhysicsCharacterBox2D*>(m_pBody) : nullptr;
}

bool WizardGearBall::IsAirborne() const {
    const tbPhysicsCharacterBox2D* body = Character();
    return !body || !body->IsOnGround();
}

uint32 WizardGearBall::GetHitFlags(const AttackData& attack) {
    const int32 state = m_state.GetState();
    const bool spinning = state == kState_Spun || state == kState_Dropping;
    switch (attack.GetType()) {
        case kWizardGearBallAttack_Bat:
        case kWizardGearBallAttack_Shove: return kWizardGearBallAnswer_Bounce;
        case kWizardGearBallAttack_Disc:
            return m_hits < kMaxSpins ? kWizardGearBallAnswer_Bounce : kWizardGearBallAnswer_Clang;
        case kWizardGearBallAttack_Reaper:
            return spinning || (state == kState_Flying && IsAirborne()) ? kWizardGearBallAnswer_Pass : 0;
        case kWizardGearBallAttack_Crush:
            if (spinning) return kWizardGearBallAnswer_Pass;
            if (state != kState_Flying) return kWizardGearBallAnswer_Break;
            return IsAirborne() ? kWizardGearBallAnswer_Pass : kWizardGearBallAnswer_Break;
        case kWizardGearBallAttack_King1:
        case kWizardGearBallAttack_King2: return 0;
        default: return kWizardGearBallAnswer_Clang;
    }
}

void WizardGearBall::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void WizardGearBall::OnKilled(const AttackData& attack) { OnDamaged(attack); }

void WizardGearBall::OnDamaged(const AttackData& attack) {
    m_combat.SetDead(false);
    m_combat.SetHealth(1.0f);
    switch (attack.GetType()) {
        case kWizardGearBallAttack_Magic:
        case kWizardGearBallAttack_Crush: m_state.SetState(kState_Ending); return;
        case kWizardGearBallAttack_Disc:
            m_state.SetState(m_hits > kMaxSpins - 1 ? int32(kState_Ending) : int32(kState_Spun), true);
            return;
        default: break;
    }
    PickupUtil::PlaySound(m_sound, kSound_GearBounce);
    if (attack.GetType() != kWizardGearBallAttack_Bat) return;
    if (m_kind == kKind_VersusCharged) {
        FaceLeft();
        m_rollSpeed = -m_rollSpeed;
    }
    if (tbPhysicsCharacterBox2D* body = Character()) {
        tbVector3 v = body->GetVelocity();
        v.y = kKnockRise;
        body->SetVelocity(v);
    }
    m_state.SetState(kState_Knocked, true);
}

void WizardGearBall::Reverse() {
    m_rollSpeed = -m_rollSpeed;
    tbVector3 v = Character() ? Character()->GetVelocity() : m_velocity;
    v.x = m_rollSpeed;
    OnHit(v);
    FaceDirection(m_rollSpeed);
}

void WizardGearBall::TurnAtWalls(f32 dt) {
    if (m_wallCooldown > 0.0f) m_wallCooldown -= dt;
    const tbPhysicsCharacterBox2D* body = Character();
    if (!body) return;
    const bool blocked = m_rollSpeed < 0.0f ? body->IsTouchingWallLeft() : body->IsTouchingWallRight();
    if (!blocked) return;
    if (m_wallCooldown <= 0.0f || m_stuck > kMaxStuck) {
        Reverse();
        if (++m_reversals > kMaxReversals) m_state.SetState(kState_Ending);
        m_stuck = 0;
        m_wallCooldown = kWallCooldown;
    } else if (m_wallCooldown >= kStuckCooldown) {
        m_wallCooldown = kWallCooldown;
        ++m_stuck;
    }
}

void WizardGearBall::OnEnterState() {
    const int32 state = m_state.GetState();
    tbPhysicsCharacterBox2D* body = Character();
    switch (state) {
        case kState_Charging:
            EnterBaseState(state);
            if (m_kind == kKind_VersusCharged && m_pAnim) m_pAnim->SetSpeed(1.0f);
            break;
        case kState_Flying: {
            const uint32 hero = g_saveSlot.uPlayerType;
            if (hero == kPlayerType_Devedid || hero == kPlayerType_Zova) {
                m_rollSpeed = m_rollSpeed < 0.0f ? -kAltRollSpeed : kAltRollSpeed;
            }
            m_velocity.y *= 4.0f;
            m_wallCooldown = 0.0f;
            m_stuck = 0;
            if (m_state.GetPreviousState() == kState_Charging || m_state.GetPreviousState() < 0) {
                EnterBaseState(state);
                if (body) body->m_acceleration.y = kGravity;
                if (m_pBody) m_pBody->SetCollisionFilter(0, kWizardGearBallRollMask);
            }
            break;
        }
        case kState_Spun:
            PickupUtil::PlaySound(m_sound, kSound_DiscBounce);
            if (m_pAnim) m_pAnim->PlaySequence("spin", -1, 1.0f, true);
            if (body) {
                body->m_acceleration.y = 0.0f;
                body->SetVelocity(tbVector3(0.0f, body->GetVelocity().y, 0.0f));
            }
            if (m_pBody) m_pBody->SetCollisionFilter(0, kWizardGearBallRollMask);
            ++m_hits;
            break;
        case kState_Dropping:
            if (body) {
                body->m_acceleration.y = kGravity;
                body->SetVelocity(tbVector3(body->GetVelocity().x, kDropRise, 0.0f));
            }
            if (m_pAnim) m_pAnim->PlaySequence("spin", 2, 1.5f, true);
            break;
        default: EnterBaseState(state); break;
    }
}

void WizardGearBall::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    tbPhysicsCharacterBox2D* body = Character();
    switch (m_state.GetState()) {
        case kState_Flying: {
            if (!body) break;
            tbVector3 v = body->GetVelocity();
            if (m_kind == kKind_VersusCharged) {
                if (v.y < kVersusFallCap) v.y = kVersusFallCap;
                m_lifetime -= dt;
                if (m_lifetime <= 0.0f) m_state.SetState(kState_Ending);
            }
            const bool grounded = body->IsOnGround();
            if (grounded && !body->WasOnGround()) m_wallCooldown = 0.0f;
            v.x = grounded || m_velocity.y != 0.0f ? m_rollSpeed : 0.0f;
            body->SetVelocity(v);
            TurnAtWalls(dt);
            break;
        }
        case kState_Knocked:
            if (body && body->IsOnGround() && body->GetVelocity().y <= 0.0f) {
                m_state.SetState(kState_Flying);
                break;
            }
            if (body) body->SetVelocity(tbVector3(m_rollSpeed, body->GetVelocity().y, 0.0f));
            TurnAtWalls(dt);
            break;
        case kState_Spun: {
            if (!body) break;
            const f32 p = std::fmin(t / kSpinEase, 1.0f);
            const f32 eased = 1.0f - std::cos(p * kPi * 0.5f);
            f32 vy = (1.0f - eased) * kSpinRise;
            if (t > kSpinWobble) vy = std::sin(t * 4.0f * -kPi);
            body->SetVelocity(tbVector3(0.0f, vy, 0.0f));
            if (t >= kSpinTime) m_state.SetState(kState_Dropping);
            break;
        }
        case kState_Dropping:
            if (m_pAnim && PickupUtil::IsSequenceDone(m_pAnim, "spin") && !m_pAnim->IsPlaying("magicActive")) {
                m_pAnim->PlaySequence("magicActive", -1, 1.0f, true);
            }
            if (body && body->IsOnGround()) m_state.SetState(kState_Flying);
            break;
        default: UpdateBaseState(); break;
    }
}
