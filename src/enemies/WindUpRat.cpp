#include "enemies/WindUpRat.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "enemies/WalkerTurnRule.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kWindUpRatSpriteOffset(0.0f, -0.75f, 2.0f);
const tbVector3 kWindUpRatHalf(0.7f, 0.75f, 1.0f);
constexpr uint32 kWindUpRatPriority = 5;
constexpr uint32 kWindUpRatCategory = 16;
constexpr uint32 kWindUpRatOwnFlags = 0x8400;
constexpr f32 kWindUpRatHealth = 2.0f;
constexpr f32 kRampTime = 0.2f, kNearY = 3.0f;
/// The walkers' shared turn (the drop probe and the wall ahead); the rat keeps to no room
/// bounds and spaces its turns by distance and time instead of a cooldown.
constexpr WalkerTurnRule kWindUpRatTurn = {0.3f, 0.0f, 0.0f, 0.0f};
constexpr f32 kTurnSpacing = 0.2f, kTurnWait = 0.8f;
constexpr f32 kLungeDelay = 1.0f, kLungeReachX = 6.0f, kLungeReachY = 3.0f;
constexpr f32 kLungeFactor = 1.8f, kBraking = 14.0f;
constexpr f32 kKnockX = 9.0f, kKnockY = 16.0f, kSoftKnock = 0.75f;
constexpr int32 kStrongType = 5;
constexpr uint32 kAnswerStrong = 257, kAnswerLethal = 1, kAnswerOther = 65;
enum WindUpRatSound : int32 {
    kWindUpRatSound_Zap = 447,    // "EFFECT_WINDUP_RAT_ZAP"
    kWindUpRatSound_Break = 448,  // "EFFECT_WINDUP_RAT_BREAK"
};

}  // namespace

WindUpRat::Phase WindUpRat::PhaseAt(f32 clock, f32 timeOn, f32 timeOff, f32 timeOffset) {
    const f32 cycle = timeOn + timeOff;
    // A cycle of no length has no phase: the rat just runs.
    if (!(cycle > 0.0f)) return Phase{false, 0.0f};
    f32 t = std::fmod(clock + timeOffset, cycle);
    if (t < 0.0f) t += cycle;
    if (t >= cycle) t = 0.0f;
    if (t > timeOn) return Phase{true, t - timeOn};
    return Phase{false, 0.0f};
}

uint32 WindUpRat::HitAnswer(int32 type, bool lethal) {
    if (type == kStrongType) return lethal ? kAnswerLethal : kAnswerStrong;
    return kAnswerOther;
}

WindUpRat::WindUpRat(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    SetPalette(kPalette);
    tbAnimComponent* anim = MakeSprite(kBundle, kWindUpRatSpriteOffset);
    anim->PlaySequence("move", -1, 1.0f);
    if (PaletteManager::Exists()) anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPalette, true));
    MakeCharacter(position, &kWindUpRatHalf, 1.0f, kWindUpRatPriority, kWindUpRatCategory);
    m_combat.Init(env, anim, kWindUpRatHealth, 2, 1);
    m_combat.SetRoundUpDamage(true);
    SetTouchAttack(false);
    m_combat.GetAttackData().SetAttacker(this);
    AddEnemyFlags(kWindUpRatOwnFlags);
    if (scale.x < 0.0f) FaceLeft();
    f32 timeOffset = 0.0f;
    if (spawnPoint) {
        m_timeOn = spawnPoint->GetPropertyFloat("TIMEON", m_timeOn);
        m_timeOff = spawnPoint->GetPropertyFloat("TIMEOFF", m_timeOff);
        timeOffset = spawnPoint->GetPropertyFloat("TIMEOFFSET", 0.0f);
        m_speed = spawnPoint->GetPropertyFloat("VEL_X", m_speed);
    }
    InitPhysics();
    SetVelocity(tbVector3());
    const gkEnv* screen = GetScreen();
    const Phase phase = PhaseAt(screen ? screen->GetTime() : 0.0f, m_timeOn, m_timeOff, timeOffset);
    if (phase.down) m_offset = phase.downOffset;
    m_state.SetState(phase.down ? kWindUpRatState_Down : kWindUpRatState_Run);
    m_lastTurnX = position.x;
}

WindUpRat::~WindUpRat() = default;

uint32 WindUpRat::GetHitFlags(const AttackData& attack) {
    if (GetState() == kState_Death) return EnemyEntity::GetHitFlags(attack);
    return HitAnswer(attack.GetType(), m_combat.IsLethalHit(attack));
}

void WindUpRat::OnDamaged(const AttackData& attack) {
    if (GetState() != kState_Death) {
        m_hit = true;
        m_state.SetState(kWindUpRatState_Down, true);
        tbVector3 v(kKnockX, kKnockY, 0.0f);
        if (attack.GetOrigin().x > GetPosition().x) v.x = -v.x;
        if (attack.GetType() != kStrongType) v.y *= kSoftKnock;
        SetVelocity(v);
    }
    EnemyEntity::OnDamaged(attack);
}

void WindUpRat::SetBraking(f32 accelerationX) {
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration.x = accelerationX;
}

void WindUpRat::Brake() {
    const tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!body) return;
    const f32 v = GetVelocity().x, a = body->m_acceleration.x;
    if ((v == 0.0f && a == 0.0f) || (v * a > 0.0f)) {
        SetVelocityX(0.0f);
        SetBraking(0.0f);
    }
}

bool WindUpRat::IsTargetInLungeReach() {
    if (!GetTarget()) return false;
    const tbVector3 d = GetTargetPosition() - GetPosition();
    return IsFacingTarget() && std::fabs(d.x) <= kLungeReachX && std::fabs(d.y) <= kLungeReachY;
}

void WindUpRat::OnEnterState() {
    switch (m_state.GetState()) {
        case kWindUpRatState_Run:
            m_ramp = 0.0f;
            m_pAnim->PlaySequence("move", -1, 1.0f);
            break;
        case kWindUpRatState_Lunge:
            m_pAnim->PlaySequence("revive", 1, -1.0f, true);
            SetVelocityX(ApplyFacing(kLungeFactor * m_speed));
            SetBraking(-ApplyFacing(kBraking));
            PlaySound(kWindUpRatSound_Break);
            break;
        case kWindUpRatState_WindUp:
            PlaySound(kWindUpRatSound_Zap);
            m_pAnim->PlaySequence("revive", 1, 1.0f, true);
            SetBraking(0.0f);
            break;
        case kWindUpRatState_Down: m_pAnim->PlaySequence("dead", -1, 1.0f, true); break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void WindUpRat::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    if (GetState() != kState_Death && IsBelowCameraBounds()) {
        m_state.SetState(kState_Death);
        return;
    }
    switch (m_state.GetState()) {
        case kWindUpRatState_Run: {
            f32 speed = m_speed;
            if (PlayerUtil::FindActivePlayerNearY(GetPosition(), kNearY)) {
                m_ramp = std::fmin(m_ramp + dt, kRampTime);
                speed *= 1.0f + m_ramp / kRampTime;
            } else {
                m_ramp = std::fmax(m_ramp - dt, 0.0f);
            }
            SetVelocityX(ApplyFacing(speed));
            m_turnTimer += dt;
            if (IsOnGround() && IsWalkTurnDue(kWindUpRatTurn, false)) {
                const f32 x = GetPosition().x;
                if (std::fabs(x - m_lastTurnX) >= kTurnSpacing || m_turnTimer >= kTurnWait) {
                    FlipFacing();
                    m_lastTurnX = x;
                    m_turnTimer = 0.0f;
                    SetVelocityX(ApplyFacing(speed));
                } else {
                    SetVelocityX(0.0f);
                }
            }
            if (t > kLungeDelay && IsTargetInLungeReach()) {
                m_offset = 0.0f;
                m_state.SetState(kWindUpRatState_Lunge);
            }
            break;
        }
        case kWindUpRatState_Lunge:
            Brake();
            if (m_pAnim->HasFinished("revive")) m_state.SetState(kWindUpRatState_Down);
            break;
        case kWindUpRatState_WindUp:
            SetVelocityX(0.0f);
            if (m_pAnim->HasFinished("revive")) m_state.SetState(kWindUpRatState_Run);
            break;
        case kWindUpRatState_Down:
            if (!m_hit) {
                Brake();
            } else {
                SetBraking(0.0f);
                if (IsOnGround() && GetVelocity().y <= 0.0f) SetVelocityX(0.0f);
            }
            if (t > m_timeOff + m_offset && IsOnGround()) {
                m_offset = 0.0f;
                m_hit = false;
                m_state.SetState(kWindUpRatState_WindUp);
            }
            break;
        case kWindUpRatState_Land:
            if (IsOnGround()) m_state.SetState(kWindUpRatState_Run);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
