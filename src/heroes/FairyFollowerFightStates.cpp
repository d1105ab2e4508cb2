// The hero companions' fights: the first hero's fairy squares up and down-thrusts (35, 41), the
// reaper's slashes and dashes (36, 37), the alchemist's throws bombs (38), the king's bashes and
// spins (39) and rides on enemies (40). The fairies deal no damage of their own.

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "enemies/BlobBase.h"
#include "enemies/HermitCrabEnemy.h"
#include "framework/FairyObjectLists.h"
#include "heroes/FairyDevoveBomb.h"
#include "heroes/FairyFollower.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kFairyFollowerFightStatesAnimDepth = -0.75f;
constexpr uint32 kFairyFollowerFightStatesCurveTurn = 17;
constexpr f32 kOwnerReachSq = 655.36f;
constexpr f32 kRoundRangeSq = 23.04f;
constexpr f32 kNearSq = 256.0f;
constexpr f32 kCooldownEnemy = 10.0f, kCooldownOther = 8.0f;
constexpr f32 kGravitySpin = -92.0f, kGravityThrust = -64.0f;
constexpr int32 kPlayerType = 1;
constexpr int32 kProbeAttackType = 34;
constexpr tbVector3 kProbeHalfExtents{0.1f, 0.1f, 0.1f};
constexpr f32 kRideSpeedCap = 26.0f;
constexpr f32 kRideDepthOnSecond = -0.65f;
constexpr f32 kSeatReach = 0.4f;

/// The enemies at whose last slash the reaper's fairy hands over to its summon.
constexpr int32 kSummonEnemyTypes[] = {28, 79, 123, 49, 124, 122, 109, 129};
/// The enemies the king's fairy may ride instead of bashing.
constexpr int32 kRideTypes[] = {37, 58, 8, 119, 95, 116, 84, 147, 375, 35, 33, 142};
constexpr int32 kRideType_ModeGated = 57, kRideType_Gated = 108;
/// The ride mode of a type-57 enemy that refuses a rider.
constexpr int32 kRideMode_Refused = BlobBase::kBlobType_Flame;

/// How the king's fairy sits on an enemy of one type (x shifts follow the enemy's facing).
struct RideSeat {
    int32 type;
    f32 dx, dy;
    const char* anim;
    f32 depth;
    enum Rule : int32 { kRule_Offset, kRule_AboveOrigin, kRule_Origin, kRule_MoveHeight, kRule_Gated } rule;
};
constexpr RideSeat kDefaultSeat = {0, 0.0f, 0.0f, "rideEnemy", -0.2f, RideSeat::kRule_Offset};
constexpr RideSeat kRideSeats[] = {
    {33, -0.8f, -2.5f, "love", 0.1f, RideSeat::kRule_Offset},
    {35, 0.4f, -0.1f, "rideEnemy", -0.2f, RideSeat::kRule_Offset},
    {57, 0.0f, 0.0f, "rideEnemy", -0.2f, RideSeat::kRule_Gated},
    {58, -0.3f, -0.5f, "rideEnemySit", -0.2f, RideSeat::kRule_Offset},
    {95, 0.0f, -0.2f, "rideEnemy", -0.2f, RideSeat::kRule_Offset},
    {108, 0.0f, 0.0f, "rideEnemy", -0.2f, RideSeat::kRule_Gated},
    {116, 0.2f, -0.8f, "rideEnemySit", -0.2f, RideSeat::kRule_MoveHeight},
    {119, 0.1f, -0.8f, "rideEnemySit", 0.1f, RideSeat::kRule_Offset},
    {142, 0.2f, -0.3f, "rideEnemySit", -0.2f, RideSeat::kRule_Offset},
    {147, -0.2f, 0.5f, "rideEnemy", 0.1f, RideSeat::kRule_AboveOrigin},
    {337, 0.0f, 0.0f, "rideGriffon", -0.2f, RideSeat::kRule_Origin},
};

template <size_t N>
bool InList(const int32 (&list)[N], int32 type) {
    for (int32 t : list) {
        if (t == type) return true;
    }
    return false;
}

const RideSeat& SeatFor(int32 type) {
    for (const RideSeat& seat : kRideSeats) {
        if (seat.type == type) return seat;
    }
    return kDefaultSeat;
}

/// Enemy types 57 and 108 say themselves whether they may be ridden: a blob refuses while it is a
/// flame blob (its type word 2), a hermit crab while its sprite is turned off the upright (it
/// walks a wall or a ceiling). Another class behind either type key is never ridden.
bool IsRideGateOpen(const tbActor* enemy) {
    switch (enemy->GetTypeKey()) {
        case kRideType_ModeGated:
            if (const auto* blob = dynamic_cast<const BlobBase*>(enemy))
                return blob->GetBlobType() != kRideMode_Refused;
            return false;
        case kRideType_Gated:
            if (const auto* crab = dynamic_cast<const HermitCrabEnemy*>(enemy)) return crab->GetAngle() == 0.0f;
            return false;
        default: return false;
    }
}

/// The bosses that put themselves in slot 3.
constexpr int32 kFairySlot3AlchemistType = 123, kFairySlot3ScientistType = 400;

f32 FairyFollowerFightStatesFlatDistSq(const tbVector3& a, const tbVector3& b) {
    const f32 dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

tbAnimComponent* FairyFollowerFightStatesAnimOf(tbActor* actor) {
    return actor ? static_cast<tbAnimComponent*>(actor->FindComponent(tbAnimComponent::GetStaticTypeId())) : nullptr;
}

}  // namespace

// --- Shared by the fights ---------------------------------------------------------------------

bool FairyFollower::IsEnemyValid(bool playersWaived, bool slot3Waived) const {
    tbActor* enemy = m_attentionRef.Get();
    if (!enemy) return false;
    if (playersWaived && enemy->GetTypeKey() == kPlayerType) return true;
    // The slot-3 character is fought whatever its health, except the two bosses that hold the
    // slot: the scientist (type 400) and the alchemist (type 123) are fought only while alive.
    if (slot3Waived && enemy == FairyObjectLists::Get(3) && enemy->GetTypeKey() != kFairySlot3AlchemistType &&
        enemy->GetTypeKey() != kFairySlot3ScientistType) {
        return true;
    }
    const CombatCore* core = FindCombatCore(enemy);
    return core && core->GetHealth() > 0.0f;
}

tbActor* FairyFollower::FightTarget() const {
    if (tbActor* enemy = m_attentionRef.Get()) return enemy;
    return m_zovaInterestRef.Get();
}

void FairyFollower::EndFight() {
    const bool enemy = m_attentionRef.Get() != nullptr;
    EndFightWith(enemy ? kCooldownEnemy : kCooldownOther);
}

void FairyFollower::EndFightWith(f32 cooldown) {
    m_attentionRef.Set(nullptr);
    m_zovaInterestRef.Set(nullptr);
    m_attentionCooldown = cooldown;
    ReturnToFollow();
}

bool FairyFollower::IsBeyondOwnerReach() const { return GetOwner() && DistanceSqToOwnerPoint() > kOwnerReachSq; }

int32 FairyFollower::RoundCheck(const tbActor* target) {
    if (m_reactionTimer > 0.0f ||
        FairyFollowerFightStatesFlatDistSq(target->GetPosition(), GetPosition()) >= kRoundRangeSq)
        return kRound_Waiting;
    --m_attentionCount;
    if (m_attentionCount < 0) {
        EndFight();
        return kRound_Ended;
    }
    return kRound_Next;
}

void FairyFollower::PrepareFight(tbActor* target) {
    if (target) FaceTowardX(target->GetPosition().x);
    RestartFollow();
    m_reactionTimer = tbRandom::Range(5.0f, 10.0f);
}

/// The target a fight goes on against this frame: the enemy while valid, else the second target;
/// null ends the fight.
tbActor* FairyFollower::ValidFightTarget(bool playersWaived, bool slot3Waived) const {
    if (IsEnemyValid(playersWaived, slot3Waived)) return m_attentionRef.Get();
    return m_zovaInterestRef.Get();
}

bool FairyFollower::ThrowBomb(f32 speedX, f32 speedY) {
    const tbVector3 node = m_pAnim->GetNodePosition("throw");
    if (node.x == 0.0f && node.y == 0.0f && node.z == 0.0f) return false;
    tbEnv* env = GetEnv();
    if (!env) return false;
    auto* bomb = new FairyDevoveBomb(env, nullptr, GetPosition() + m_pAnim->GetOffset() + node,
                                     MakeFacingVector(speedX, speedY));
    env->AddActor(bomb);
    ++m_bombsThrown;
    return true;
}

void FairyFollower::EnterFight(int32 state) {
    tbActor* enemy = m_attentionRef.Get();
    tbActor* target = FightTarget();
    switch (state) {
        case kFairyState_ApproachEnemy:
            PlayLoop("idleStandingFootwork");
            PrepareFight(enemy);
            break;
        case kFairyState_DownThrust:
            PlayLoop("idle");
            PlayLoop("downThrust");
            if (target) FaceTowardX(target->GetPosition().x);
            m_velocity = tbVector3(ApplyFacing(3.4f), 20.0f, 0.0f);
            m_bStepDone = false;
            m_acceleration.y = kGravityThrust;
            break;
        case kFairyState_DigFight:
            m_pAnim->PlaySequence("idle", -1, 2.0f, false);
            m_pAnim->SetSpeed(2.0f);
            if (target) PrepareFight(target);
            m_stateTimer = 1.0f;
            if (m_zovaInterestRef.Get()) m_reactionTimer = tbRandom::Range(0.5f, 1.5f);
            break;
        case kFairyState_DashSlash:
            if (!target) break;
            PlayOnce("dashSlashStart");
            m_bobTweenX.Start(kFairyFollowerFightStatesCurveTurn, 1.0f / 3.0f);
            FaceTowardX(target->GetPosition().x);
            m_dashSlashDir = MakeFacingVector(1.0f, 0.75f);
            if (GetPosition().y > target->GetPosition().y) m_dashSlashDir.y = -m_dashSlashDir.y;
            break;
        case kFairyState_BombFight:
        case kFairyState_BashFight:
            PlayLoop(state == kFairyState_BombFight ? "idle" : "angry");
            if (!enemy) {
                m_pAnim->SetSpeed(1.0f);
                ReturnToFollow();
                break;
            }
            if (state == kFairyState_BashFight && RandomRideAllowed(enemy))
                m_stateMachine.SetState(kFairyState_RideEnemy);
            PrepareFight(enemy);
            m_throwBurst = 0;
            m_stateTimer = 1.0f;
            break;
        case kFairyState_RideEnemy:
            PlayLoop("idle");
            m_bRideEnded = false;
            // Updated after the enemy it rides: to the back of the screen's actors.
            if (tbEnv* env = GetEnv()) {
                env->RemoveActor(this);
                env->AddActor(this);
                m_bReordered = true;
                m_reorderFrame = env->GetFrameCounter();
            }
            break;
        default: break;
    }
}

bool FairyFollower::RandomRideAllowed(tbActor* enemy) {
    const bool coin = (tbRandom::Next() & 1u) == 0;
    if (!coin) return false;
    const int32 type = enemy->GetTypeKey();
    if (InList(kRideTypes, type)) return true;
    if (type == kRideType_Gated || type == kRideType_ModeGated) return IsRideGateOpen(enemy);
    return false;
}

void FairyFollower::UpdateFight(int32 state) {
    switch (state) {
        case kFairyState_ApproachEnemy: UpdateApproachEnemy(); break;
        case kFairyState_DownThrust: UpdateDownThrust(); break;
        case kFairyState_DigFight: UpdateDigFight(); break;
        case kFairyState_DashSlash: UpdateDashSlash(); break;
        case kFairyState_BombFight: UpdateBombFight(); break;
        case kFairyState_BashFight: UpdateBashFight(); break;
        case kFairyState_RideEnemy: UpdateRideEnemy(); break;
        default: break;
    }
}

// --- 35, 41: the first hero's fairy -------------------------------------------------------------

void FairyFollower::UpdateApproachEnemy() {
    tbActor* target = ValidFightTarget(false, false);
    if (!target || IsBeyondOwnerReach()) {
        EndFightWith(kCooldownOther);
        return;
    }
    const f32 d = FairyFollowerFightStatesFlatDistSq(target->GetPosition(), GetPosition());
    if (d >= kNearSq) {
        PlayLoop("idle");
    } else {
        PlayLoop("idleStandingFootwork");
        m_reactionTimer -= StateStep();
    }
    // The round check: each round ends in a down thrust until the rounds run out.
    const int32 round = RoundCheck(target);
    if (round == kRound_Ended) return;
    if (round == kRound_Next) {
        m_stateMachine.SetState(kFairyState_DownThrust);
        return;
    }
    FollowTarget(target, tbVector3());
    FaceActor(*target);
}

void FairyFollower::UpdateDownThrust() {
    tbActor* enemy = m_attentionRef.Get();
    if (!enemy || IsBeyondOwnerReach()) {
        EndFightWith(kCooldownOther);
        return;
    }
    const tbVector3 t = enemy->GetPosition();
    const tbVector3 p = GetPosition();
    if (!m_bStepDone) {
        if (std::fabs(t.x - p.x) >= 0.8f) {
            FaceTowardX(t.x);
            m_velocity.x = ApplyFacing(4.5f);
        } else {
            m_velocity.x = 0.0f;
        }
        // Once past the enemy's height the thrust goes through it.
        if (p.y < t.y) {
            m_velocity = tbVector3(ApplyFacing(2.0f), 0.0f, 0.0f);
            m_bStepDone = true;
        }
    }
    if (m_bStepDone && m_velocity.y < -5.0f) m_stateMachine.SetState(kFairyState_ApproachEnemy);
}

// --- 36, 37: the reaper's fairy ------------------------------------------------------------------

void FairyFollower::UpdateDigFight() {
    tbActor* target = ValidFightTarget(true, false);
    if (!target || IsBeyondOwnerReach()) {
        EndFightWith(kCooldownOther);
        return;
    }
    const f32 dt = StateStep();
    const tbVector3 t = target->GetPosition();
    if (FinishedPlaying("digSlash")) PlayLoop("idle");
    if (!m_pAnim->IsPlaying("digSlash")) {
        if (FairyFollowerFightStatesFlatDistSq(t, GetPosition()) >= kNearSq) {
            m_pAnim->PlaySequence("idle", -1, 1.0f, false);
            m_pAnim->SetSpeed(1.0f);
        } else {
            if (m_zovaInterestRef.Get()) {
                m_pAnim->PlaySequence("idle", -1, 2.0f, false);
                m_pAnim->SetSpeed(2.0f);
            } else {
                PlayLoop("angry");
            }
            m_reactionTimer -= dt;
        }
    }
    m_stateTimer -= dt;
    if (m_stateTimer <= 0.0f && std::fabs(GetPosition().y - t.y) <= 1.6f) {
        m_stateTimer = 4.0f;
        --m_attentionCount;
        PlayOnce("digSlash");
    }
    // The bosses of the summon list (the reriru vovade, hesmalin and the rest) get the summon after the last slash.
    tbActor* enemy = m_attentionRef.Get();
    if (m_attentionCount == 0 && enemy && InList(kSummonEnemyTypes, enemy->GetTypeKey())) {
        m_attentionRef.Set(nullptr);
        m_zovaInterestRef.Set(nullptr);
        m_attentionCooldown = kCooldownEnemy;
        AttachToBoss(true, nullptr);
        return;
    }
    const int32 round = RoundCheck(target);
    if (round == kRound_Ended) return;
    if (round == kRound_Next) {
        m_stateMachine.SetState(kFairyState_DashSlash);
        return;
    }
    FollowTarget(target, tbVector3());
    FaceActor(*target);
}

void FairyFollower::UpdateDashSlash() {
    if (!FightTarget()) {
        EndFightWith(kCooldownOther);
        return;
    }
    const f32 t = m_stateMachine.GetTimeInState();
    const f32 dt = StateStep();
    if (t > 0.2f) m_bobTweenX.Update(dt);
    const f32 v = m_bobTweenX.m_value;
    f32 speed = 0.0f;
    if (t >= 2.0f / 15.0f) {
        speed = (1.0f - v) * 12.0f + 4.0f;
        PlayLoop(m_dashSlashDir.y >= 0.0f ? "dashSlashUp" : "dashSlashDown");
    }
    const tbVector3 p = GetPosition();
    SetPosition(tbVector3(p.x + m_dashSlashDir.x * speed * dt, p.y + m_dashSlashDir.y * speed * dt, p.z));
    if (m_bobTweenX.IsDone()) m_stateMachine.SetState(kFairyState_DigFight);
}

// --- 38: the alchemist's fairy throws bombs -------------------------------------------------------

void FairyFollower::UpdateBombFight() {
    tbActor* target = ValidFightTarget(true, true);
    if (!target || IsBeyondOwnerReach()) {
        EndFightWith(kCooldownOther);
        return;
    }
    const f32 dt = StateStep();
    if (IsAnimFinished()) PlayLoop("angry");
    m_reactionTimer -= dt;
    m_stateTimer -= dt;
    // Between throws the timer runs; a burst throws again at once.
    if (!m_pAnim->IsPlaying("throw")) {
        if (m_stateTimer <= 0.0f || m_throwBurst != 0) {
            // A burst is one throw and then the draw's count more, one after another.
            if (m_throwBurst > 0) {
                --m_throwBurst;
            } else {
                m_throwBurst = int32(tbRandom::Next() % 3u);
            }
            PlayOnce("throw");
            m_stateTimer = tbRandom::Range(1.0f, 4.0f);
            m_bSummonOnAttach = false;
        } else {
            FollowTarget(target, tbVector3());
        }
    }
    if (m_pAnim->IsPlaying("throw")) {
        RestartFollow();
        FaceActor(*target);
        if (!m_bSummonOnAttach && ThrowBomb(20.2f, -20.0f)) m_bSummonOnAttach = true;
    }
    RoundCheck(target);
}

// --- 39, 40: the king's fairy ---------------------------------------------------------------------

void FairyFollower::UpdateBashFight() {
    tbActor* target = ValidFightTarget(true, true);
    if (!target || IsBeyondOwnerReach()) {
        EndFightWith(kCooldownOther);
        return;
    }
    const f32 dt = StateStep();
    const tbVector3 t = target->GetPosition();
    if (IsAnimFinished()) PlayLoop("angry");
    m_reactionTimer -= dt;
    m_stateTimer -= dt;
    bool moved = false;
    if (!m_pAnim->IsPlaying("spinAttack")) {
        const f32 seq = m_pAnim->GetSequenceTime();
        if (m_pAnim->IsPlaying("shoulderBashHit")) {
            tbVector3 offset = m_pAnim->GetOffset();
            offset.x = tbRandom::Range(-0.25f, 0.25f);
            m_pAnim->SetOffset(offset);
            if (seq > 1.0f / 6.0f) {
                PlayLoop("spinAttack");
                m_acceleration.y = kGravitySpin;
                FaceTowardX(t.x);
                m_velocity = tbVector3(ApplyFacing(5.0f), 22.0f, m_velocity.z);
                m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kFairyFollowerFightStatesAnimDepth));
                m_focusPoint = GetPosition();
            }
            moved = true;
        } else if (m_pAnim->IsPlaying("shoulderBash")) {
            if (seq > 1.0f / 12.0f) m_velocity.x = ApplyFacing(17.0f);
            if (seq > 0.65f) {
                PlayLoop("angry");
                m_velocity = tbVector3();
                m_acceleration = tbVector3();
            } else if (seq > 0.5f) {
                m_velocity = tbVector3();
                m_acceleration = tbVector3();
            }
            if (seq > 0.2f && seq <= 0.65f && ProbeForHittable(kProbeAttackType, kProbeHalfExtents)) {
                m_pAnim->PlaySequence("shoulderBashHit", -1, 1.0f, true);
                m_velocity = tbVector3();
                m_acceleration = tbVector3();
            }
            moved = true;
        } else if (m_stateTimer > 0.0f) {
            FollowTarget(target, tbVector3());
            FaceActor(*target);
        } else {
            PlayLoop("shoulderBash");
            m_stateTimer = tbRandom::Range(1.0f, 4.0f);
            FaceTowardX(t.x);
        }
    } else {
        const tbVector3 p = GetPosition();
        if (p.y >= m_focusPoint.y - 1.6f) {
            if (m_pAnim->GetSequenceTime() > 0.3f && m_velocity.y < 0.0f &&
                ProbeForHittable(kProbeAttackType, kProbeHalfExtents)) {
                m_pAnim->PlaySequence("spinAttack", -1, 1.0f, true);
                m_acceleration.y = kGravitySpin;
                FaceTowardX(t.x);
                m_velocity = tbVector3(ApplyFacing(5.0f), 22.0f, m_velocity.z);
            }
        } else {
            // Dropped past its start: the spin is over and the fall ends with it.
            PlayLoop("angry");
            FaceTowardX(t.x);
            m_velocity = tbVector3();
            m_acceleration = tbVector3();
        }
        moved = true;
    }
    if (moved) RestartFollow();
    RoundCheck(target);
}

void FairyFollower::UpdateRideEnemy() {
    tbActor* second = m_zovaInterestRef.Get();
    tbActor* enemy = m_attentionRef.Get();
    const CombatCore* core = FindCombatCore(enemy);
    const bool enemyValid = enemy && core && core->GetHealth() > 0.0f;
    tbActor* ridden = second ? second : (enemyValid ? enemy : nullptr);
    if (!ridden || IsBeyondOwnerReach()) {
        EndFightWith(kCooldownOther);
        return;
    }
    // The seat.
    const tbActor& facingOf = enemy ? *enemy : *ridden;
    const tbVector3 r = ridden->GetPosition();
    tbVector3 seat = r;
    tbAnimComponent* enemyAnim = ridden == enemy ? FairyFollowerFightStatesAnimOf(enemy) : nullptr;
    if (enemyAnim) {
        // The frame's centre and size come in pixels; the offset is already in world units.
        seat.y = r.y + enemyAnim->GetFrameCenter().y * kPixelsToUnits + enemyAnim->GetOffset().y +
                 enemyAnim->GetFrameSize().y * 0.5f * kPixelsToUnits - 0.1f;
    }
    const RideSeat& row = SeatFor(ridden->GetTypeKey());
    switch (row.rule) {
        case RideSeat::kRule_Offset:
            seat.y += row.dy;
            seat.x += facingOf.ApplyFacing(row.dx);
            break;
        case RideSeat::kRule_AboveOrigin:
            seat.y = r.y + row.dy;
            seat.x += facingOf.ApplyFacing(row.dx);
            break;
        case RideSeat::kRule_Origin: seat = r; break;
        case RideSeat::kRule_MoveHeight:
            seat.y += (enemyAnim && enemyAnim->IsPlaying("move")) ? -0.2f : row.dy;
            seat.x += facingOf.ApplyFacing(row.dx);
            break;
        case RideSeat::kRule_Gated:
            if (!IsRideGateOpen(ridden)) m_bRideEnded = true;
            break;
    }
    // Seated once close enough to the seat (on a summon ride, in height too).
    const tbVector3 p = GetPosition();
    const bool seated =
        std::fabs(p.x - seat.x) <= kSeatReach && (!m_bSummonOnAttach || std::fabs(p.y - seat.y) <= kSeatReach);
    if (seated) {
        m_bSummonOnAttach = false;
        const f32 z = ridden == second ? kRideDepthOnSecond : (enemyAnim ? enemyAnim->GetOffset().z : 0.0f) + row.depth;
        m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, z));
        SetPosition(seat);
        PlayLoop(row.anim);
        FaceLeft();
        if (ridden->IsFacingRight()) FaceRight();
    } else {
        const f32 gain = m_stateMachine.GetTimeInState() > 0.6f ? 0.5f : 0.1f;
        tbVector3 v((seat.x - p.x) * gain * 60.0f, (seat.y - p.y) * gain * 60.0f, (0.0f - p.z) * gain * 60.0f);
        v = CapSpeed(v, kRideSpeedCap);
        m_chaseVelocity = v;
        MoveByVelocity(v);
    }
    m_reactionTimer -= StateStep();
    if (m_reactionTimer <= 0.0f || m_bRideEnded) EndFightWith(kCooldownOther);
}
