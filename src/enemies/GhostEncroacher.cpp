#include "enemies/GhostEncroacher.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/DebrisEffect.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "pickups/RirozudoPickup.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kGhostEncroacherTile = 1.6f;
constexpr f32 kGhostEncroacherSpriteZ = -0.5f, kGhostEncroacherSpawnRaise = 2.2f;
constexpr uint32 kGhostEncroacherFlags = EnemyEntity::kEnemyFlag_NoCrush | EnemyEntity::kEnemyFlag_HazardProof;
constexpr int32 kGhostEncroacherPathTurnsAround = 2;
constexpr int32 kKingCampaign = 3, kAlchemistCampaign = 1;
constexpr uint32 kAlchemistGhostRooms = 0x1FF;
constexpr uint64 kGhostEncroacherFirstFiveProgressBits = 0x1F;
/// The spawn point's kept value that says its ghost was beaten in the hall.
constexpr uint32 kKeptDefeated = 0;

// Hit flags and attack types the ghost tests.
constexpr uint32 kGhostEncroacherAttack_Lethal = 0x200, kGhostEncroacherAttack_Ghostly = 0x8000,
                 kGhostEncroacherAttack_Special = 0x20;
constexpr int32 kAttack_Quiet = 42;
constexpr f32 kKingFadeWindow = 1.0f / 12.0f;

constexpr f32 kGhostEncroacherDriftSpeedX = 2.4f, kGhostEncroacherDriftSpeedY = 2.5f, kGhostEncroacherDriftRamp = 2.0f;
constexpr f32 kFaceMin = 0.001f;
constexpr f32 kGhostEncroacherBlinkFast = 1.0f / 60.0f, kGhostEncroacherBlinkSlow = 1.0f / 30.0f,
              kGhostEncroacherBlinkSwarm = 0.05f;
constexpr f32 kPhaseInDelay = 0.2f;
constexpr f32 kGhostEncroacherFadeOutTime = 0.4f, kGhostEncroacherFadeBackTime = 0.3f, kGhostEncroacherPushTime = 0.25f;
constexpr f32 kFadeDepth = -5.0f, kFadeOffset = -6.0f;
constexpr f32 kFlyInTime = 1.0f;
constexpr f32 kCircleRadius = 1.5f, kCircleRamp = 0.01f, kCircleSpeed = 8.0f, kCircleSpeedUp = 0.01f;
constexpr f32 kStreamShake = 5.0f, kStreamShakeTime = 0.1f;
constexpr f32 kSwarmRadius = 4.5f, kSwarmWideRadius = 15.5f, kSwarmRamp = 0.01f, kSwarmSpeed = 2.5f;
constexpr f32 kSwarmBlinkTime = 1.0f, kSwarmReturnTime = 2.1f, kPulsePeriod = 3.0f;
constexpr f32 kPulseGrowth = 16.0f, kPulseTurnBack = 0.65f;
constexpr f32 kDismissTime = 1.0f;
constexpr f32 kGhostEncroacherDeathTime = 0.6f, kGhostEncroacherShiver = 0.2f;

void SetDrawDepth(tbAnimComponent* anim, f32 depth) {
    if (anim) anim->GetRenderObject().m_drawDepth = depth;
}

}  // namespace

const EightWayDrift::Rules GhostEncroacher::kDriftRules = {0.0f, true, 0.5f, true, 0.4f, 0.8f};

GhostEncroacher::GhostEncroacher(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 kind)
    : EnemyEntity(env, spawnPoint, position), m_kind(kind) {
    SetTypeKey(kTypeKey);
    if (kind != 0) {
        static bool s_logged = false;
        tbLogOnce(s_logged, "GhostEncroacher: kind %d has no behaviour of its own; it acts as kind 0\n", kind);
    }
    if (tbGameFlow::GetState() == GAMESTATE_HALL_OF_LAURELS && IsAbsentFromHall(spawnPoint)) {
        SetFlag(kFlag_DestroyPending);
    }
    SetCullModeFromSpawn();
    if (spawnPoint) {
        m_tileRange = spawnPoint->GetPropertyFloat("tileRange", 0.0f) * kGhostEncroacherTile;
        m_tileRangeY = spawnPoint->GetPropertyFloat("tileRangeY", 0.0f) * kGhostEncroacherTile;
        m_onExitRange = spawnPoint->GetPropertyBool("onExitRange");
        m_stationary = spawnPoint->HasProperty("stationary");
        m_state.SetState(m_tileRange > 0.0f ? kGhostState_Wait : kGhostState_Drift);
        if (spawnPoint->GetPropertyBool("PHASE_IN")) m_state.SetState(kGhostState_PhaseIn);
    } else {
        m_state.SetState(kGhostState_PhaseIn);
    }
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, 0.0f, kGhostEncroacherSpriteZ));
    anim->PlaySequence("idle", -1, 1.0f);
    m_combat.Init(env, anim, 1.0f, 2, 1);
    SetTouchAttack(true);
    SetPosition(position + tbVector3(0.0f, kGhostEncroacherSpawnRaise, 0.0f));
    if (m_stationary) {
        if (spawnPoint->GetCreationVector().x < 0.0f) FaceLeft();
    } else {
        FaceTarget(0.0f);
    }
    AddEnemyFlags(kGhostEncroacherFlags);
    InitPhysics();
    if (spawnPoint) {
        EntitySplineParams params;
        params.m_loopMode = kGhostEncroacherPathTurnsAround;
        m_path = new (std::nothrow) EntitySplineComponent(this, params);
        if (m_path) AddComponent(m_path, true);
    }
    m_lastPosition = GetPosition();
}

GhostEncroacher::~GhostEncroacher() = default;

bool GhostEncroacher::IsAbsentFromHall(const tbSpawnPoint* spawnPoint) const {
    const SaveData& slot = SaveManager::GetSaveSlot();
    const bool complete =
        slot.uPlayerType == kAlchemistCampaign
            ? (slot.uGhostRoomsCleared & kAlchemistGhostRooms) == kAlchemistGhostRooms
            : (slot.uProgressFlags & kGhostEncroacherFirstFiveProgressBits) == kGhostEncroacherFirstFiveProgressBits;
    return complete || (spawnPoint && spawnPoint->GetKeptValue(kKeptDefeated) == 1.0f);
}

bool GhostEncroacher::HasPath() const { return m_path && m_path->GetSpline(); }

void GhostEncroacher::Appear() {
    if (m_state.GetState() == kGhostState_Wait) m_state.SetState(kGhostState_PhaseIn);
}

uint32 GhostEncroacher::GetHitFlags(const AttackData& attack) {
    if (m_flyIn) return 0;
    if (attack.HasFlags(kGhostEncroacherAttack_Lethal)) return 1;
    const int32 state = m_state.GetState();
    if (state == kGhostState_PhaseIn || state == kGhostState_PhaseOut) {
        const bool kingWindow = SaveManager::GetSaveSlot().uPlayerType == kKingCampaign &&
                                attack.HasFlags(kGhostEncroacherAttack_Ghostly) &&
                                m_state.GetTimeInState() < kKingFadeWindow;
        return kingWindow ? 1 : 0;
    }
    if (attack.HasFlags(kGhostEncroacherAttack_Ghostly)) return 1;
    if (attack.HasFlags(kGhostEncroacherAttack_Special)) {
        OnSpecialHit(attack);
        return kAnswer_Fade;
    }
    // The combat core reports the blow through OnSpecialHit.
    return kAnswer_Fade;
}

void GhostEncroacher::OnSpecialHit(const AttackData& attack) {
    const tbVector3 away = GetPosition() - attack.GetOrigin();
    m_knock = tbVector3(away.x, away.y, 0.0f);
    FaceTowardX(attack.GetOrigin().x);
    m_state.SetState(kGhostState_PhaseOut);
    m_knock = m_knock * f32(3 + int32(tbRandom::Next() % 2));
}

void GhostEncroacher::OnKilled(const AttackData& attack) {
    if (attack.IsFromPlayer()) m_iLastAttacker = attack.GetPlayerIndex();
    if (attack.GetType() == kAttack_Quiet) m_killedQuietly = true;
    m_state.SetState(kState_Death);
}

void GhostEncroacher::Blink(f32 period) {
    m_blinkTimer -= m_state.GetDeltaTime();
    if (m_blinkTimer <= 0.0f) {
        m_blinkTimer = period;
        m_pAnim->ToggleVisible();
    }
}

void GhostEncroacher::FaceByMovement(f32 minimum) {
    const f32 dx = GetPosition().x - m_lastPosition.x;
    if (std::fabs(dx) <= minimum) return;
    if (dx > 0.0f) {
        FaceRight();
    } else {
        FaceLeft();
    }
}

void GhostEncroacher::PulseSwarm(f32 dt) {
    if (m_streamFlag) {
        m_orbitTime -= kPulseTurnBack * dt;
        m_orbitRadius = std::min(m_orbitRadius + kPulseGrowth * dt, kSwarmWideRadius);
    } else {
        m_orbitRadius = std::max(m_orbitRadius - kPulseGrowth * dt, kSwarmRadius);
        if (m_orbitRadius > kSwarmRadius) m_orbitTime -= kPulseTurnBack * dt;
    }
    m_pulseTimer -= dt;
    if (m_pulseTimer <= 0.0f) {
        m_pulseTimer = kPulsePeriod;
        m_streamFlag = !m_streamFlag;
    }
}

void GhostEncroacher::EnterDrift() {
    m_pAnim->PlaySequence("idle", -1, 1.0f);
    m_drift.Reset();
    m_drift.SetDirection(GetTarget() ? EightWayDrift::DirectionTo(GetPosition(), GetTargetPosition()) : tbVector3());
}

void GhostEncroacher::EnterPhaseIn() {
    m_pAnim->PlaySequence("phaseIdle", -1, 1.0f);
    m_combat.SetAttackEnabled(false);
    m_velocity = tbVector3();
    m_blinkTimer = 0.0f;
    PlaySound(kSound_Appear);
}

void GhostEncroacher::EnterPhaseOut() {
    m_pAnim->PlaySequence("phaseIntro", 1, 1.0f);
    m_combat.SetAttackEnabled(false);
    m_velocity = tbVector3();
    m_blinkTimer = 0.0f;
    PlaySound(kSound_Disappear);
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kTweenCurve_OutQuad, kGhostEncroacherFadeOutTime);
    m_fadingOut = true;
}

void GhostEncroacher::EnterFlyIn() {
    m_pAnim->PlaySequence("idle", -1, 1.0f);
    m_pAnim->SetVisible(true);
    m_motionMode = kMotion_Flight;
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kTweenCurve_InOutQuad, kFlyInTime);
}

void GhostEncroacher::EnterCircle() {
    m_pAnim->PlaySequence("idle", -1, 1.0f);
    m_blinkTimer = 3.0f;
    m_motionMode = kMotion_Circle;
    m_orbitRadius = kCircleRadius;
    m_orbitRamp = kCircleRamp;
    m_orbitSpeed = kCircleSpeed;
    const tbVector3 d = GetPosition() - m_homePoint;
    m_orbitTime = std::atan2(d.x, d.y) / kCircleSpeed;
    if (m_streamFlag) {
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
            camera->AddShake(kStreamShake, kStreamShakeTime);
        }
        SetFlag(kFlag_DestroyPending);
    }
}

void GhostEncroacher::EnterSwarm() {
    m_pAnim->PlaySequence("idle", -1, 1.0f);
    m_blinkTimer = 3.0f;
    if (m_state.GetPreviousState() == kGhostState_PhaseOut) {
        m_state.SetTimeInState(kSwarmReturnTime);
        m_combat.SetAttackEnabled(true);
        return;
    }
    m_orbitTime = m_startDelay;
    m_motionMode = kMotion_Circle;
    m_orbitRadius = kSwarmRadius;
    m_orbitRamp = kSwarmRamp;
    m_orbitSpeed = kSwarmSpeed;
    m_streamFlag = false;
    m_pulseTimer = 0.0f;
    m_blinkTimer = 0.0f;
    m_combat.SetAttackEnabled(false);
}

void GhostEncroacher::EnterBurst() {
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kTweenCurve_InQuad, tbRandom::Range(0.7f, 1.0f));
    m_pAnim->PlaySequence("idle", -1, 1.0f);
    m_pAnim->SetVisible(true);
}

void GhostEncroacher::EnterDeath() {
    m_combat.SetAttackEnabled(false);
    m_pAnim->PlaySequence("death", -1, 1.0f);
    m_pAnim->SetVisible(true);
    m_velocity = tbVector3();
    m_blinkTimer = 0.0f;
    PlaySound(kSound_Disappear);
    tbSpawnPoint* point = GetSpawnPoint();
    if (point && tbGameFlow::GetState() == GAMESTATE_HALL_OF_LAURELS) point->SetKeptValue(kKeptDefeated, 1.0f);
    if (m_path) m_path->SetFrozen(true);
    m_motionMode = kMotion_Velocity;
}

void GhostEncroacher::OnEnterState() {
    SetDrawDepth(m_pAnim, 0.0f);
    const int32 state = m_state.GetState();
    if (state == kState_Death && m_killedQuietly) {
        EnemyEntity::OnEnterState();
        return;
    }
    switch (state) {
        case kGhostState_Drift: EnterDrift(); break;
        case kGhostState_PhaseIn: EnterPhaseIn(); break;
        case kGhostState_PhaseOut: EnterPhaseOut(); break;
        case kGhostState_Wait:
            m_pAnim->SetVisible(false);
            m_combat.SetAttackEnabled(false);
            break;
        case kGhostState_WaitExit: break;
        case kGhostState_Gather:
            m_pAnim->PlaySequence("idle", -1, 1.0f);
            m_combat.SetAttackEnabled(false);
            m_combat.SetDefenseMask(0);
            break;
        case kGhostState_FlyIn: EnterFlyIn(); break;
        case kGhostState_Circle: EnterCircle(); break;
        case kGhostState_Swarm: EnterSwarm(); break;
        case kGhostState_Dismiss:
            m_pAnim->PlaySequence("phaseIdle", -1, 1.0f);
            m_blinkTimer = 0.0f;
            m_combat.SetAttackEnabled(false);
            m_motionMode = kMotion_Velocity;
            break;
        case kGhostState_Burst: EnterBurst(); break;
        case kState_Death: EnterDeath(); break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void GhostEncroacher::UpdateFade(f32 dt) {
    m_tween.Update(dt);
    const f32 v = m_fadingOut ? m_tween.m_value : 1.0f - m_tween.m_value;
    SetDrawDepth(m_pAnim, kFadeDepth * v);
    tbVector3 offset = m_pAnim->GetOffset();
    offset.z = kGhostEncroacherSpriteZ + kFadeOffset * v;
    m_pAnim->SetOffset(offset);
}

void GhostEncroacher::UpdateDeath() {
    tbVector3 offset = m_pAnim->GetOffset();
    offset.x = tbRandom::Range(-kGhostEncroacherShiver, kGhostEncroacherShiver);
    m_pAnim->SetOffset(offset);
    if (m_state.GetTimeInState() <= kGhostEncroacherDeathTime || IsDestroyPending()) return;
    RecordKill();
    DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
    SpawnDeathEffect();
    if (m_dropsOnDeath && !(m_uEnemyFlags & kEnemyFlag_NoDrops)) {
        // In the king's campaign each point's ghost pays once: its flag is spent with the drop.
        tbSpawnPoint* point = GetSpawnPoint();
        const bool king = SaveManager::GetSaveSlot().uPlayerType == kKingCampaign;
        if (!king || (point && point->GetFlag())) {
            RirozudoPickup::DropMoney(GetEnv(), GemDropDef(GetPosition(), kMoney));
        }
        if (king && point) point->SetFlag(false);
    }
    SetFlag(kFlag_DestroyPending);
}

void GhostEncroacher::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const int32 state = m_state.GetState();
    StepMotion(dt);

    if (state == kState_Death && m_killedQuietly) {
        EnemyEntity::UpdateState();
        m_lastPosition = GetPosition();
        return;
    }
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kGhostState_Drift: UpdateDrift(dt); break;
        case kGhostState_PhaseIn:
            Blink(kGhostEncroacherBlinkFast);
            if (m_pAnim->HasFinished("phaseOutro")) {
                m_state.SetState(kGhostState_Drift);
                m_pAnim->SetVisible(true);
            }
            if (t > kPhaseInDelay) m_pAnim->PlaySequence("phaseOutro", 1, 1.0f);
            break;
        case kGhostState_PhaseOut: UpdatePhaseOut(t, dt); break;
        case kGhostState_Wait: UpdateWait(); break;
        case kGhostState_WaitExit:
            if (PlayerUtil::GetDistanceToNearestPlayer(GetPosition()) > m_tileRange &&
                !PlayerUtil::IsAnyActivePlayerInScriptedState() &&
                (m_tileRangeY == 0.0f || !IsTargetInRangeY(m_tileRangeY))) {
                SetTarget(nullptr);
                m_state.SetState(kGhostState_PhaseIn);
            }
            break;
        case kGhostState_Gather:
            if (t > m_startDelay) m_state.SetState(kGhostState_FlyIn);
            break;
        case kGhostState_FlyIn:
            if (m_tween.IsDone()) m_state.SetState(kGhostState_Circle);
            break;
        case kGhostState_Circle:
            FaceTarget(0.0f);
            Blink(kGhostEncroacherBlinkSlow);
            m_orbitSpeed += kCircleSpeedUp * dt;
            break;
        case kGhostState_Swarm:
            if (t < kSwarmBlinkTime) {
                Blink(kGhostEncroacherBlinkSwarm);
            } else {
                PulseSwarm(dt);
                m_pAnim->SetVisible(true);
                m_combat.SetAttackEnabled(true);
            }
            FaceTarget(0.0f);
            break;
        case kGhostState_Dismiss:
            Blink(kGhostEncroacherBlinkSlow);
            if (t > kDismissTime) SetFlag(kFlag_DestroyPending);
            break;
        case kGhostState_Burst:
            m_tween.Update(dt);
            SetPosition(m_flyStart + (m_flyTarget - m_flyStart) * m_tween.m_value);
            FaceByMovement(0.0f);
            break;
        case kState_Death: UpdateDeath(); break;
        default: EnemyEntity::UpdateState(); break;
    }
    m_lastPosition = GetPosition();
}

void GhostEncroacher::StepMotion(f32 dt) {
    if (HasPath() && !m_path->IsFrozen()) {
        m_velocity = tbVector3();
        m_acceleration = tbVector3();
    }
    if (m_motionMode == kMotion_Circle) {
        const f32 f = std::clamp(m_orbitTime / m_orbitRamp, 0.0f, 1.0f);
        const f32 r = f * m_orbitRadius;
        const f32 angle = m_orbitSpeed * (1.0f + 0.5f * f) * m_orbitTime;
        SetPosition(m_homePoint + tbVector3(r * std::sin(angle), r * std::cos(angle), 0.0f));
        m_orbitTime += dt;
    } else if (m_motionMode == kMotion_Flight) {
        m_tween.Update(dt);
        SetPosition(m_flyStart + (m_flyTarget - m_flyStart) * m_tween.m_value);
    } else {
        m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
        SetPosition(GetPosition() + m_velocity * dt);
        m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
    }
    if (m_motionMode != kMotion_Velocity) FaceByMovement(0.0f);
}

void GhostEncroacher::UpdateDrift(f32 dt) {
    m_combat.SetAttackEnabled(true);
    if (m_stationary) return;
    if (HasPath()) {
        FaceByMovement(kFaceMin);
        return;
    }
    m_drift.Step(GetTarget() ? EightWayDrift::DirectionTo(GetPosition(), GetTargetPosition()) : tbVector3(), dt,
                 kDriftRules);
    {
        const tbVector3& d = m_drift.GetDirection();
        const f32 ramp = m_state.GetProgress(kGhostEncroacherDriftRamp, 0.0f);
        m_velocity =
            tbVector3(kGhostEncroacherDriftSpeedX * d.x * ramp, kGhostEncroacherDriftSpeedY * d.y * ramp, 0.0f);
        if (m_velocity.x < 0.0f) {
            FaceLeft();
        } else if (m_velocity.x > 0.0f) {
            FaceRight();
        }
    }
}

void GhostEncroacher::UpdatePhaseOut(f32 t, f32 dt) {
    UpdateFade(dt);
    const bool fromSwarm = m_state.GetPreviousState() == kGhostState_Swarm;
    if (HasPath()) {
        FaceByMovement(kFaceMin);
    } else if (fromSwarm) {
        PulseSwarm(dt);
    } else if (t < kGhostEncroacherPushTime) {
        // The push fades from the full knock to nothing; it never moves the ghost in depth.
        const f32 keep = 1.0f - m_state.GetProgress(kGhostEncroacherPushTime, 0.0f);
        m_velocity = tbVector3(m_knock.x * keep, m_knock.y * keep, 0.0f);
    } else {
        m_velocity = tbVector3();
    }
    Blink(kGhostEncroacherBlinkFast);
    if (m_pAnim->HasFinished("phaseIntro")) {
        m_pAnim->PlaySequence("phaseIdle", -1, 1.0f);
    } else if (m_pAnim->HasFinished("phaseOutro")) {
        m_state.SetState(fromSwarm ? kGhostState_Swarm : kGhostState_Drift);
        m_pAnim->SetVisible(true);
    }
    if (t > kFadedTime) {
        m_pAnim->PlaySequence("phaseOutro", 1, 1.0f);
        if (m_fadingOut) {
            PlaySound(kSound_Appear);
            m_fadingOut = false;
            m_tween.m_begin = 0.0f;
            m_tween.m_change = 1.0f;
            m_tween.Start(kTweenCurve_OutQuad, kGhostEncroacherFadeBackTime);
        }
    }
}

void GhostEncroacher::UpdateWait() {
    const bool near = PlayerUtil::GetDistanceToNearestPlayer(GetPosition()) <= m_tileRange;
    const bool inY = m_tileRangeY == 0.0f || IsTargetInRangeY(m_tileRangeY);
    if (near && !PlayerUtil::IsAnyActivePlayerInScriptedState() && inY && !m_stationary) {
        SetTarget(nullptr);
        m_state.SetState(m_onExitRange ? kGhostState_WaitExit : kGhostState_PhaseIn);
    }
}

void GhostEncroacher::OnExitState() {}
