// Between fights the hero companions play: at a dig pile they dig, bomb or bounce on it (32),
// the first hero's and the alchemist's fairies lift a treasure (33), a restless fairy bursts
// upward (42). The reaper's fairy summons skeleton fairies (43), which drop out of it (44) and
// may walk along the ground (45).

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "framework/gkEnv.h"
#include "heroes/FairyFollower.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kFairyFollowerToyStatesAnimDepth = -0.75f;
constexpr f32 kToyOwnerReachSq = 309.76f;
constexpr f32 kToyMaxSeconds = 12.0f;
constexpr f32 kFairyFollowerToyStatesGravity = -92.0f;
constexpr f32 kBounceHeight = 0.5f;
constexpr f32 kBounceMinUpSpeed = 24.0f;
constexpr int32 kBurstRingType = 28;
constexpr f32 kBurstRingRadius = 0.96f;
constexpr int32 kWalkTargetType = 124;
constexpr f32 kSkullFallCap = -34.0f;
constexpr uint32 kFairyFollowerToyStatesGroundMask = kPhysCategory_Level | kPhysCategory_Ice | kPhysCategory_Carrier;

gkEnv* FairyFollowerToyStatesGameplayScreen(tbEnv* env) {
    return (env && g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == env) ? g_currentEnv : nullptr;
}

tbAnimComponent* FairyFollowerToyStatesAnimOf(tbActor* actor) {
    return actor ? static_cast<tbAnimComponent*>(actor->FindComponent(tbAnimComponent::GetStaticTypeId())) : nullptr;
}

void PlayDigRound(tbAnimComponent* anim) {
    const int32 loops = int32(tbRandom::Next() % 5u) + 5;
    anim->PlaySequence("digSlash", loops, tbRandom::Range(0.7f, 1.0f), true);
}

}  // namespace

void FairyFollower::EnterToy(int32 state) {
    switch (state) {
        case kFairyState_PlayWithToy: {
            tbActor* pile = m_digPileRef.Get();
            if (m_kind == kKind_Devove) {
                PlayLoop("idle");
                m_stateTimer = tbRandom::Range(1.0f, 4.0f);
                RestartFollow();
                m_bSummonOnAttach = false;
            } else if (m_kind == kKind_Zova) {
                PlayLoop("spinAttack");
                m_acceleration.y = kFairyFollowerToyStatesGravity;
                m_bStepDone = false;
                if (pile) {
                    m_velocity = tbPhysicsUtils::ComputeLaunchVelocity(
                        GetPosition(), pile->GetPosition() + tbVector3(0.0f, kBounceHeight, 0.0f),
                        kFairyFollowerToyStatesGravity, kBounceMinUpSpeed, true);
                }
                m_stateTimer = 3.0f;
                if (std::fabs(m_velocity.x) > 0.04f) FaceTowardX(GetPosition().x + m_velocity.x);
            } else {
                PlayDigRound(m_pAnim);
            }
            m_chaseVelocity = tbVector3();
            break;
        }
        case kFairyState_LiftObject:
            m_stateTimer = tbRandom::Range(2.0f, 9.0f);
            m_liftTimer = tbRandom::Range(0.8f, 1.2f);
            PlayLoop("idle");
            break;
        case kFairyState_BurstRise:
            PlayLoop("burstRise");
            if (tbEnv* env = GetEnv()) Explosion::SpawnRing(env, GetPosition(), kBurstRingType, kBurstRingRadius, -1);
            m_moveFrom = GetPosition();
            m_velocity = tbVector3();
            m_acceleration = tbVector3();
            break;
        case kFairyState_Summon:
            PlayOnce("summon");
            m_bBeeClose = false;
            break;
        case kFairyState_SkullDrop: {
            tbActor* target = m_summonTargetRef.Get();
            if (target && target->GetTypeKey() != kTypeKey) {
                PlayLoop("skeletonSkull");
                m_acceleration.y = kFairyFollowerToyStatesGravity;
                m_velocity = MakeFacingVector(-2.0f, 18.0f);
            } else {
                PlayOnce("intro");
            }
            break;
        }
        case kFairyState_Walk: PlayLoop("walk"); break;
        default: break;
    }
}

void FairyFollower::UpdateToy(int32 state) {
    switch (state) {
        case kFairyState_PlayWithToy: UpdatePlayWithToy(); break;
        case kFairyState_LiftObject: UpdateLiftObject(); break;
        case kFairyState_BurstRise: UpdateBurstRise(); break;
        case kFairyState_Summon:
            if (!m_bBeeClose && FrameChangedTo(1)) {
                m_bBeeClose = true;
                SummonSkeleton();
            }
            if (IsAnimFinished()) ReturnToFollow();
            break;
        case kFairyState_SkullDrop: UpdateSkullDrop(); break;
        case kFairyState_Walk: UpdateWalk(); break;
        default: break;
    }
}

void FairyFollower::EndToyPlay() {
    m_digPileRef.Set(nullptr);
    ReturnToFollow();
    m_scanCooldown = 8.0f;
}

// --- 32: playing at a dig pile ------------------------------------------------------------------

void FairyFollower::UpdatePlayWithToy() {
    tbActor* pile = m_digPileRef.Get();
    if (!pile || m_stateMachine.GetTimeInState() > kToyMaxSeconds || DistanceSqToOwnerPoint() > kToyOwnerReachSq) {
        EndToyPlay();
        return;
    }
    const f32 dt = StateStep();
    const tbVector3 d = pile->GetPosition();
    tbEnv* env = GetEnv();
    if (m_kind == kKind_Devove) {
        FollowTarget(pile, tbVector3());
        FaceActor(*pile);
        if (IsAnimFinished()) PlayLoop("idle");
        m_stateTimer -= dt;
        if (m_stateTimer <= 0.0f) {
            PlayOnce("throw");
            m_stateTimer = tbRandom::Range(1.0f, 4.0f);
            m_bSummonOnAttach = false;
        }
        if (m_pAnim->IsPlaying("throw") && !m_bSummonOnAttach && ThrowBomb(14.2f, -14.0f)) m_bSummonOnAttach = true;
        return;
    }
    if (m_kind == kKind_Zova) {
        // Drawn a little behind the pile while it bounces on it.
        tbVector3 offset = m_pAnim->GetOffset();
        offset.z = kFairyFollowerToyStatesAnimDepth + 0.2f;
        m_pAnim->SetOffset(offset);
        if (m_stateTimer > 0.0f) {
            if (GetPosition().y > d.y + kBounceHeight + 1e-4f || m_velocity.y > 0.0f) {
                if (m_stateMachine.GetTimeInState() > 2.0f) EndToyPlay();
                return;
            }
            RestartFollow();
            m_bBobSignY = (tbRandom::Next() & 1u) == 0;
            m_stateTimer -= dt;
            SetPosition(tbVector3(GetPosition().x, d.y + kBounceHeight, GetPosition().z));
            m_velocity = tbVector3();
            m_acceleration = tbVector3();
            if (env && FrameChangedTo(1)) {
                DebrisEffect::SpawnSpread(
                    env,
                    DebrisSpreadDef(GetPosition(), 1).Toward((tbRandom::Next() & 1u) ? 1.0f : -1.0f).Rise(8.0f, 14.0f));
            }
            return;
        }
        PlayLoop("idle");
        FollowTarget(pile, tbVector3());
        FaceActor(*pile);
        m_stateTimer -= dt;
        if (m_stateTimer < -2.0f) EndToyPlay();
        return;
    }
    // Digging.
    if (IsAnimFinished()) {
        m_stateTimer = 0.0f;
        if (m_kind == kKind_Gorvin) {
            m_pAnim->PlaySequence("lift", -1, 0.5f, false);
        } else {
            PlayLoop("idle");
        }
    }
    if (!m_pAnim->IsPlaying("digSlash")) {
        m_stateTimer += dt;
        MoveByVelocity(tbVector3(0.0f, std::sin(4.0f * GetClock()), 0.0f));
        if (m_stateTimer > 4.0f) PlayDigRound(m_pAnim);
        return;
    }
    if (env && FrameChangedTo(2))
        DebrisEffect::SpawnSpread(env, DebrisSpreadDef(GetPosition(), 1).Toward(ApplyFacing(1.0f)).Rise(8.0f, 14.0f));
    const tbVector3 p = GetPosition();
    if (p.y < d.y || std::fabs(p.y - d.y) > 0.1f) MoveByVelocity(tbVector3(0.0f, (d.y - p.y) * 0.03f * 60.0f, 0.0f));
}

// --- 33: lifting a treasure ------------------------------------------------------------------------

void FairyFollower::UpdateLiftObject() {
    tbActor* treasure = m_rirozudoRef.Get();
    if (!treasure) {
        ReturnToFollow();
        return;
    }
    const f32 dt = StateStep();
    tbVector3 lift = treasure->GetPosition();
    if (const tbAnimComponent* anim = FairyFollowerToyStatesAnimOf(treasure)) {
        // The frame's centre and size come in pixels; the offset is already in world units.
        lift.y = treasure->GetPosition().y + anim->GetFrameCenter().y * kPixelsToUnits + anim->GetOffset().y +
                 anim->GetFrameSize().y * 0.5f * kPixelsToUnits - 0.1f;
    }
    if (m_kind == kKind_Devove) lift = lift + tbVector3(ApplyFacing(-1.1f), -0.6f, 0.0f);
    const tbVector3 p = GetPosition();
    if (std::fabs(p.y - lift.y) > 0.1f || std::fabs(p.x - lift.x) > 0.15f) {
        ChaseDirect(lift, 0.1f);
    } else if (m_pAnim->IsPlaying("idle")) {
        PlayLoop("lift");
    }
    m_liftTimer -= dt;
    if (m_liftTimer <= 0.0f) {
        m_liftTimer = tbRandom::Range(0.8f, 2.0f);
        PlayLoop(m_pAnim->IsPlaying("lift") ? "lift2" : "lift");
    }
    m_stateTimer -= dt;
    if (m_stateTimer <= 0.0f) {
        m_rirozudoRef.Set(nullptr);
        ReturnToFollow();
        m_scanCooldown = 5.0f;
    }
}

// --- 42: the burst upward ----------------------------------------------------------------------------

void FairyFollower::UpdateBurstRise() {
    const f32 t = m_stateMachine.GetTimeInState();
    if (m_stateMachine.PassedTime(0.1f)) m_velocity = tbVector3(ApplyFacing(15.0f), 20.0f, m_velocity.z);
    if (m_velocity.y > -3.0f && t > 0.1f) {
        f32 k = (t - 0.1f) / 0.15f;
        k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
        m_acceleration.y = k * -128.0f;
    }
    if (GetPosition().y < m_moveFrom.y) ReturnToFollow();
}

// --- 44, 45: the summoned skeleton ---------------------------------------------------------------------

void FairyFollower::UpdateSkullDrop() {
    if (!m_pAnim->IsPlaying("intro")) {
        const f32 dt = StateStep();
        if (m_velocity.y < kSkullFallCap) m_velocity.y = kSkullFallCap;
        tbVector3 step = (m_velocity + m_acceleration * (0.5f * dt)) * dt;
        const tbVector3 p = GetPosition();
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera && (camera->IsLeftOfView(p.x + step.x, -0.8f, 1.0f, false) ||
                       camera->IsRightOfView(p.x + step.x, -0.8f, 1.0f, false))) {
            step.x = 0.0f;
            m_velocity.x = 0.0f;
        }
        gkEnv* screen = FairyFollowerToyStatesGameplayScreen(GetEnv());
        tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
        tbRayCastResult hit;
        if (world && (step.x != 0.0f || step.y != 0.0f))
            hit = world->RayCast(p, p + step, kFairyFollowerToyStatesGroundMask);
        if (!hit.m_hit) {
            if (m_stateMachine.GetTimeInState() > 2.0f) ReturnToFollow();
            return;
        }
        // Landed: the skull stays where it met the ground.
        PlayOnce("intro");
        SetPosition(p + step * hit.m_fraction);
        m_velocity = tbVector3();
        m_acceleration = tbVector3();
        return;
    }
    if (!IsAnimFinished()) return;
    tbActor* target = m_summonTargetRef.Get();
    if (target && target->GetTypeKey() == kWalkTargetType) {
        m_stateMachine.SetState(kFairyState_Walk);
    } else {
        ReturnToFollow();
    }
}

void FairyFollower::UpdateWalk() {
    if (!m_summonTargetRef.Get()) {
        m_stateMachine.SetState(kFairyState_OwnerDown);
        return;
    }
    const tbVector3 ahead = GetPosition() + tbVector3(ApplyFacing(0.4f), 0.4f, 0.0f);
    gkEnv* screen = FairyFollowerToyStatesGameplayScreen(GetEnv());
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    const bool ground =
        world && world->RayCast(ahead, ahead + tbVector3(0.0f, -0.8f, 0.0f), kFairyFollowerToyStatesGroundMask).m_hit;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 aheadFloor = ahead - tbVector3(0.0f, 0.4f, 0.0f);
    const bool leavesBounds =
        camera && camera->IsPointInBoundsOverride(GetPosition()) && !camera->IsPointInBoundsOverride(aheadFloor);
    if (!ground || leavesBounds) FlipFacing();
    m_velocity.x = ApplyFacing(7.0f);
}
