#include "enemies/HorseHopper.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "enemies/HopperHitRules.h"
#include "framework/PaletteManager.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kHorseHopperPriority = 5;
constexpr f32 kHorseHopperBounceSpeed = 6.0f;
constexpr f32 kHorseHopperHopAcceleration = -40.0f;
constexpr f32 kHorseHopperSeenMargin = -2.0f;
constexpr f32 kHorseHopperBoundsProbe = 2.0f, kHorseHopperLedgeDepth = 2.0f, kHorseHopperLedgeAhead = 1.5f;
constexpr f32 kHorseHopperSquashShake = 20.0f, kHorseHopperSquashTime = 0.1f, kHorseHopperShakeScale = 0.05f;
constexpr f32 kIceTouchDamage = 2.0f;

}  // namespace

HorseHopper::HorseHopper(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position) {
    m_spriteShake.m_shakeX = m_spriteShake.m_shakeY = 1;
    m_spriteShake.SetDuration(-1.0f);
    m_state.SetState(kHopperState_Hop);
    SetPalette(kPaletteIndex);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, 0.0f, 2.0f));
    // The frames are chosen by hand, one a bounce.
    anim->PlaySequence("hop", 1, 0.0f, false);
    MakeCharacter(position, nullptr, 1.0f, kHorseHopperPriority);
    m_combat.Init(env, anim, 1.0f, 0x22, 0x21);
    SetTouchAttack(false);
    m_combat.GetAttackData().SetAttacker(this);
    SetEnemyFlags(kEnemyFlag_DoublePuff);
    InitPhysics();
    SetTypeKey(kTypeKey);
    if (scale.x < 0.0f) FaceLeft();
    if (spawnPoint && spawnPoint->GetProperty("ICE")) {
        m_ice = true;
        if (PaletteManager::Exists())
            anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kIcePaletteIndex, true));
        m_combat.GetAttackData().SetDamage(kIceTouchDamage);
    }
    m_spriteOffset = anim->GetOffset();
}

uint32 HorseHopper::GetHitFlags(const AttackData& attack) {
    const HopperHitAnswer answer =
        HopperHitRules::Answer(*this, attack, EnemyEntity::GetHitFlags(attack), m_bumpCooldown);
    if (answer.bump) {
        m_bumpCooldown = HopperHitRules::kBumpCooldown;
        FlipFacing();
    }
    if (answer.squash) m_state.SetState(kHopperState_Squashed);
    if (answer.frontBlow) {
        FlipFacing();
        if (m_state.GetState() == kHopperState_Turn && m_state.GetTimeInState() < kTurnTime) {
            SetVelocityX(ApplyFacing(kHopSpeed));
            m_state.SetState(kHopperState_Hop);
        }
    }
    return answer.flags;
}

void HorseHopper::Bounce() {
    SetVelocityY(kHorseHopperBounceSpeed);
    m_hopFrame ^= 1;
    m_pAnim->SetFrame(m_hopFrame);
}

void HorseHopper::OnEnterState() {
    switch (m_state.GetState()) {
        case kHopperState_Hop:
            if (tbPhysicsCharacterBox2D* body = GetCharacter()) {
                body->m_acceleration =
                    tbVector3(kHorseHopperHopAcceleration, kHorseHopperHopAcceleration, kHorseHopperHopAcceleration);
            }
            m_pAnim->PlaySequence("hop", 1, 0.0f, true);
            break;
        case kHopperState_Turn: SetVelocityX(0.0f); break;
        case kHopperState_Squashed:
            m_spriteShake.SetMagnitude(kHorseHopperSquashShake);
            SetVelocityX(0.0f);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void HorseHopper::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    m_bumpCooldown = m_bumpCooldown <= 0.0f ? 0.0f : m_bumpCooldown - dt;
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kHopperState_Hop: {
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            const tbVector3 p = GetPosition();
            if (!m_seenOnScreen) {
                m_seenOnScreen = camera && camera->IsPointOnScreen(p.x, p.y, p.z, kHorseHopperSeenMargin, false);
            } else if (IsLeavingCameraBounds(ApplyFacing(kHorseHopperBoundsProbe))) {
                m_state.SetState(kHopperState_Turn);
            }
            if (m_ice && TestCollisionAhead(kHorseHopperLedgeDepth, kHorseHopperLedgeAhead))
                m_state.SetState(kHopperState_Turn);
            if (IsBelowCameraBounds()) {
                m_state.SetState(kState_Death);
            } else if (IsOnGround()) {
                Bounce();
            }
            SetVelocityX(ApplyFacing(kHopSpeed));
            if (IsTouchingWallAhead()) m_state.SetState(kHopperState_Turn);
            break;
        }
        case kHopperState_Turn:
            if (IsOnGround()) Bounce();
            if (m_state.PassedTime(kTurnTime)) FlipFacing();
            SetVelocityX(t <= kTurnTime ? 0.0f : ApplyFacing((t - kTurnTime) / kTurnTime * kHopSpeed));
            if (t > 2.0f * kTurnTime) m_state.SetState(kHopperState_Hop);
            break;
        case kHopperState_Squashed: {
            SetVelocityX(0.0f);
            m_spriteShake.Update(dt);
            const tbVector3& shake = m_spriteShake.GetOffset();
            m_pAnim->SetOffset(m_spriteOffset + tbVector3(shake.x, shake.y, 0.0f) * kHorseHopperShakeScale);
            if (t > kHorseHopperSquashTime) m_state.SetState(kHopperState_Hop);
            break;
        }
        default: EnemyEntity::UpdateState(); break;
    }
}

void HorseHopper::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    if (left == kHopperState_Squashed) {
        m_pAnim->SetOffset(m_spriteOffset);
    } else if (left != kHopperState_Hop && left != kHopperState_Turn) {
        EnemyEntity::OnExitState();
    }
}
