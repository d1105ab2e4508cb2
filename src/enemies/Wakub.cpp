#include "enemies/Wakub.h"

#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "enemies/WakubGear.h"
#include "framework/PaletteManager.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/KnockbackComponent.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kWakubHalfSize{0.7f, 1.2f, 1.0f};
constexpr f32 kWakubGravityFactor = 2.5f;
constexpr uint32 kWakubPriority = 0;
constexpr f32 kWakubHealth = 4.0f;
constexpr uint32 kWakubDefenseMask = 2, kWakubAttackMask = 1;
constexpr uint32 kWakubFlags = 0x3;
constexpr f32 kFrameLeftOnTurn = 1.0f / 15.0f;
enum WakubSound : int32 { kWakubSound_Fire = 135 };

}  // namespace

Wakub::Wakub(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position), m_home(position) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    m_state.SetState(kWakubState_Run);
    SetPalette(kPaletteIndex);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, -1.2f, 2.0f));
    if (PaletteManager::Exists())
        anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPaletteIndex, true));
    tbPhysicsCharacterBox2D* body = MakeCharacter(position, &kWakubHalfSize, kWakubGravityFactor, kWakubPriority);
    m_combat.Init(env, anim, kWakubHealth, kWakubDefenseMask, kWakubAttackMask);
    SetTouchAttack(false);
    // Placed with a positive x it faces left: it throws back toward where the level starts.
    if (scale.x > 0.0f) FaceLeft();
    SetEnemyFlags(kWakubFlags);
    m_knockback = new KnockbackComponent(body, 0.0f, 0.0f);
    m_knockback->SetTargets(env, body);
    AddComponent(m_knockback, true);
    if (spawnPoint) {
        if (const char* shot = spawnPoint->GetProperty("shot")) {
            if (std::strcmp(shot, "down") == 0) m_shootDown = true;
            if (std::strcmp(shot, "alternate") == 0) m_alternate = true;
        }
        if (spawnPoint->GetPropertyBool("FACING")) {
            m_fixedFacing = true;
            FlipFacing();
        }
        if (spawnPoint->GetPropertyBool("stationary")) {
            m_uEnemyFlags &= ~kEnemyFlag_Knockback;
            m_stationary = true;
        }
    }
    InitPhysics();
}

Wakub::~Wakub() = default;

const char* Wakub::RunSequence() const { return m_shootDown ? "shootDownRun" : "shootUpRun"; }
const char* Wakub::ShootSequence() const { return m_shootDown ? "shootDownRunShoot" : "shootUpRunShoot"; }

void Wakub::SetRunSpeed(f32 speed) {
    if (speed == m_runSpeed) return;
    m_runSpeed = speed;
    // The run plays backwards while it backs off; a change leaves a fifteenth of a second in the frame.
    m_pAnim->SetSpeed(m_runSpeed < 0.0f ? -1.0f : 1.0f);
    m_pAnim->SetFrameTimeLeft(kFrameLeftOnTurn);
}

void Wakub::OnDamaged(const AttackData& attack) {
    EnemyEntity::OnDamaged(attack);
    SetVelocityX(0.0f);
    const f32 pushed = m_knockback ? m_knockback->GetSpeed() : 0.0f;
    if (pushed > 0.0f) SetRunSpeed(kRunSpeed);
    if (pushed < 0.0f) SetRunSpeed(-kRunSpeed);
}

void Wakub::OnEnterState() {
    switch (m_state.GetState()) {
        case kWakubState_Run: {
            m_pAnim->PlaySequence(RunSequence(), -1, 1.0f, true);
            if (m_runSpeed == 0.0f) SetRunSpeed(-kRunSpeed);
            const f32 fromHome = m_home.x - GetPosition().x;
            if (fromHome > kHomeTurnOnEntry) SetRunSpeed(kRunSpeed);
            if (fromHome < -kHomeTurnOnEntry) SetRunSpeed(-kRunSpeed);
            m_pAnim->SetSpeed(m_runSpeed < 0.0f ? -1.0f : 1.0f);
            break;
        }
        case kWakubState_Hop:
            m_pAnim->PlaySequence("jump", -1, 1.0f, true);
            m_pAnim->SetSpeed(1.0f);
            SetVelocityY(kHopSpeed);
            if (m_alternate) m_shootDown = !m_shootDown;
            break;
        case kState_Death:
            if (m_knockback) m_knockback->Start(0.0f, 0.0f, 0.0f);
            EnemyEntity::OnEnterState();
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void Wakub::UpdateRun() {
    const f32 fromHome = m_home.x - GetPosition().x;
    if (fromHome > kHomeTurn) SetRunSpeed(kRunSpeed);
    if (fromHome < -kHomeTurn) SetRunSpeed(-kRunSpeed);
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) {
        const bool wall = m_runSpeed > 0.0f ? body->IsTouchingWallRight() : body->IsTouchingWallLeft();
        if (wall) SetRunSpeed(-m_runSpeed);
    }
    if (IsBelowCameraBounds()) {
        m_state.SetState(kState_Death);
        return;
    }
    if (!m_fixedFacing && !IsTargetInRangeX(kFaceDistance, false)) FaceTarget(0.0f);
    SetVelocityX(IsOnGround() && !m_stationary ? m_runSpeed : 0.0f);
    if (m_state.PassedTime(kThrowTime)) {
        const tbVector3 at = GetPosition() + m_pAnim->GetNodePosition("gun_point");
        auto* gear = new WakubGear(GetEnv(), at, -1);
        gear->Launch(ApplyFacing(1.0f), m_shootDown);
        GetEnv()->AddActor(gear);
        PlaySound(kWakubSound_Fire);
        m_pAnim->SetSequenceByName(ShootSequence());
        m_shootPoseTime = kShootPoseTime;
    } else if (m_state.GetTimeInState() >= kHopTime) {
        m_state.SetState(kWakubState_Hop);
    } else if (m_shootPoseTime > 0.0f) {
        m_shootPoseTime -= m_state.GetDeltaTime();
        if (m_shootPoseTime <= 0.0f) m_pAnim->SetSequenceByName(RunSequence());
    }
}

void Wakub::UpdateState() {
    switch (m_state.GetState()) {
        case kWakubState_Run: UpdateRun(); break;
        case kWakubState_Hop:
            if (IsBelowCameraBounds()) {
                m_state.SetState(kState_Death);
            } else if (IsOnGround() && GetVelocity().y <= 0.0f) {
                m_state.SetState(kWakubState_Run);
            }
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void Wakub::OnExitState() { EnemyEntity::OnExitState(); }
