// The companion's state machine: the frame's prologue and epilogue, the exit actions, the
// dispatch to the families of states, and the follow and visit states. A state without a step
// says so once and hands the companion back to following, so that a request never leaves it
// stuck.

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "combat/CombatCore.h"
#include "combat/CombatEnv.h"
#include "combat/DefenseShape.h"
#include "effects/AnimEffect.h"
#include "effects/SparkleEffect.h"
#include "framework/DialogueManager.h"
#include "framework/EnemyHitPoint.h"
#include "framework/FairyObjectLists.h"
#include "framework/gkEnv.h"
#include "heroes/FairyFollower.h"
#include "player/FairyRopeRide.h"
#include "math/tbRandom.h"
#include "player/Player.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundManager.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kFairyFollowerStatesAnimDepth = -0.75f;
constexpr uint32 kFairyFollowerStatesCurveTurn = 17, kFairyFollowerStatesCurveBob = 18,
                 kFairyFollowerStatesCurveLinear = 40;
constexpr f32 kOwnerNearSq = 501.76f;
constexpr f32 kEngageRangeSq = 256.0f;
constexpr f32 kFairyFollowerStatesAttentionCooldown = 15.0f;

bool FairyFollowerStatesRandomBool() { return (tbRandom::Next() & 1u) == 0; }
f32 FairyFollowerStatesLengthSq(const tbVector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
f32 FairyFollowerStatesFlatDistSq(const tbVector3& a, const tbVector3& b) {
    const f32 dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

gkEnv* FairyFollowerStatesGameplayScreen(tbEnv* env) {
    return (env && g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == env) ? g_currentEnv : nullptr;
}

bool DialogueRunning() { return !DialogueManager::GetInstance().IsFinished(); }

}  // namespace

// --- Motion patterns --------------------------------------------------------------------------

void FairyFollower::RestartFollow() {
    m_followPoint = GetPosition() + m_wrapOffset;
    m_turnTween.m_change = 1.0f;
    m_bobTweenY.m_change = 1.0f;
    m_bobTweenX.m_change = 1.0f;
    m_moveTo = tbVector3();
    m_moveFrom = tbVector3();
    m_bobOffset = tbVector3();
    m_bBobSignX = FairyFollowerStatesRandomBool();
}

void FairyFollower::BeginHover() {
    m_turnTween.Start(kFairyFollowerStatesCurveBob, 0.01f);
    m_bobTweenY.Start(kFairyFollowerStatesCurveBob, 0.01f);
    m_focusPoint = GetPosition();
    m_moveFrom = m_focusPoint;
    m_moveTo = m_focusPoint;
    m_bBobSignX = FairyFollowerStatesRandomBool();
    m_bBobSignY = FairyFollowerStatesRandomBool();
}

void FairyFollower::HoverBob(const tbVector3& reach, uint32 curve, f32 minSeconds, f32 maxSeconds, f32 minSecondsY,
                             f32 maxSecondsY) {
    const f32 ax = reach.x, ay = reach.y;
    if (minSecondsY < 0.0f) {
        minSecondsY = minSeconds;
        maxSecondsY = maxSeconds;
    }
    const f32 dt = StateStep();
    m_turnTween.Update(dt);
    m_bobTweenY.Update(dt);
    const tbVector3 position = GetPosition();
    if (m_turnTween.IsDone()) {
        m_bBobSignX = !m_bBobSignX;
        m_moveFrom.x = position.x;
        m_moveTo.x = m_focusPoint.x + (m_bBobSignX ? ax : -ax);
        m_turnTween.Start(curve, tbRandom::Range(minSeconds, maxSeconds));
    }
    if (m_bobTweenY.IsDone()) {
        m_bBobSignY = !m_bBobSignY;
        m_moveFrom.y = position.y;
        m_moveTo.y = m_focusPoint.y + (m_bBobSignY ? ay : -ay);
        m_bobTweenY.Start(curve, tbRandom::Range(minSecondsY, maxSecondsY));
    }
    SetPosition(tbVector3(m_moveFrom.x + (m_moveTo.x - m_moveFrom.x) * m_turnTween.m_value,
                          m_moveFrom.y + (m_moveTo.y - m_moveFrom.y) * m_bobTweenY.m_value, position.z));
}

void FairyFollower::ChaseDirect(const tbVector3& target, f32 gain) {
    const tbVector3 position = GetPosition();
    const tbVector3 wanted((target.x - position.x) * gain * 60.0f, (target.y - position.y) * gain * 60.0f,
                           (0.0f - position.z) * gain * 60.0f);
    m_chaseVelocity = wanted;
    MoveByVelocity(wanted);
}

// --- Animation, sound and effect requests -----------------------------------------------------

void FairyFollower::PlayOnce(const char* sequence, f32 speed, bool restart) {
    m_pAnim->PlaySequence(sequence, 1, speed, restart);
}

bool FairyFollower::IsAnimFinished() const {
    // A sequence the bundle lacks leaves no sequence playing: that reads as finished.
    return m_pAnim->GetFrameCount() <= 0 || m_pAnim->GetLoopsRemaining() == 0;
}

bool FairyFollower::FinishedPlaying(const char* sequence) const {
    return m_pAnim->IsPlaying(sequence) && m_pAnim->GetLoopsRemaining() == 0;
}

bool FairyFollower::FrameChangedTo(int32 frame) const {
    return m_pAnim->HasFrameChanged() && m_pAnim->GetFrame() == frame;
}

void FairyFollower::PlaySound(int32 id, f32 volume, f32 pitch) {
    m_lastSound = id;
    ++m_soundCount;
    tbSoundManager& manager = tbSoundManager::GetInstance();
    if (!m_sound || !manager.IsInitialised() || manager.GetSceneCount() <= 0) return;
    tbSoundHandle handle;
    m_sound->Play(handle, id, 0);
    if (!handle.IsEmpty()) {
        handle->SetVolume(volume);
        handle->SetPitch(pitch);
    }
    handle.Release();
}

void FairyFollower::SpawnTypedEffect(int32 type, f32 depthBias) {
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* effect = new AnimEffect(env, type == 0 ? GetEffectPosition() : GetPosition(), type, false);
    if (effect->GetAnim()) effect->GetAnim()->GetRenderObject().m_drawDepth = depthBias;
    env->AddActor(effect);
}

// --- The listener -----------------------------------------------------------------------------

void FairyFollower::OnEnterState() {
    const int32 state = m_stateMachine.GetState();
    switch (state) {
        case kFairyState_Appear:
            SpawnPoof();
            PlayLoop("idle");
            m_pAnim->SetVisible(true);
            break;
        case kFairyState_Dismissed:
            SpawnPoof();
            m_pAnim->SetVisible(false);
            StopSweat();
            SetFlag(kFlag_DestroyPending);
            break;
        case kFairyState_BeeFollow:
            if (Player* owner = GetOwner()) FaceActor(*owner);
            PlayLoop("idle");
            m_returnPoint = GetDirToOwnerPoint();
            m_turnTween.Start(kFairyFollowerStatesCurveTurn, 0.1f);
            m_bBeeClose = false;
            m_bBeeBobY = false;
            break;
        case kFairyState_Follow: EnterFollow(); break;
        case kFairyState_BeeHover:
            PlayLoop("idle");
            BeginHover();
            m_moveHoldTimer = 0.0f;
            m_moveHoldTimer2 = 0.0f;
            break;
        case kFairyState_Placed:
            PlayLoop("idle");
            if (m_bPlaced || m_stateMachine.GetPreviousState() == kFairyState_HiddenWait) m_pAnim->SetVisible(true);
            break;
        case kFairyState_SeekInterest:
        case kFairyState_SeekHoopKid:
        case kFairyState_SeekGrave: m_chaseVelocity = tbVector3(); break;
        case kFairyState_HoverInterest: EnterHoverInterest(); break;
        case kFairyState_HauntGrave:
            PlayLoop("idle");
            m_pAnim->SetVisible(true);
            BeginHover();
            break;
        case kFairyState_Cheer: PlayLoop("celebrate"); break;
        case kFairyState_RailMount:
        case kFairyState_RailGrind:
        case kFairyState_RailJump: EnterRail(state); break;
        case kFairyState_BalloonApproach:
        case kFairyState_BalloonReach:
        case kFairyState_BalloonHang:
        case kFairyState_BalloonWait:
        case kFairyState_RopeWait: EnterBalloon(state); break;
        case kFairyState_Hurt:
        case kFairyState_OwnerDown:
        case kFairyState_HiddenScripted:
        case kFairyState_Entrance:
        case kFairyState_SitBeside:
        case kFairyState_ScriptedMove:
        case kFairyState_Celebrate:
        case kFairyState_Rest:
        case kFairyState_Phase:
        case kFairyState_HiddenWait:
        case kFairyState_OwnerDownDash:
        case kFairyState_DashAtPoint: EnterOwnerReaction(state); break;
        case kFairyState_ApproachEnemy:
        case kFairyState_DigFight:
        case kFairyState_DashSlash:
        case kFairyState_BombFight:
        case kFairyState_BashFight:
        case kFairyState_RideEnemy:
        case kFairyState_DownThrust: EnterFight(state); break;
        case kFairyState_PlayWithToy:
        case kFairyState_LiftObject:
        case kFairyState_BurstRise:
        case kFairyState_Summon:
        case kFairyState_SkullDrop:
        case kFairyState_Walk: EnterToy(state); break;
        default:
            if (state >= kFairyState_RoamRegion && state <= kFairyState_CreditsTurn) EnterLevelState(state);
            if (IsSceneState(state)) EnterSceneState(state);
            break;
    }
}

void FairyFollower::ExitHoverInterest() {
    // The talker danced along while the fairy hovered: it goes back to idling.
    if (tbActor* talker = m_npcRef.Get()) {
        tbAnimComponent* anim = talker->FindComponent<tbAnimComponent>();
        if (anim && anim->IsPlaying("jazzHands")) anim->PlaySequence("idle", -1, 1.0f, false);
    }
    m_npcRef.Set(nullptr);
}

void FairyFollower::ExitRailGrind(const int32 entering) {
    if (entering != kFairyState_RailJump) {
        m_velocity = tbVector3();
        m_acceleration = tbVector3();
        LeaveRail();
    }
}

void FairyFollower::ExitRailJump(const int32 entering) {
    m_velocity = tbVector3();
    m_acceleration = tbVector3();
    m_followPoint = GetPosition();
    if (entering != kFairyState_RailGrind) LeaveRail();
}

void FairyFollower::ExitEntrance() {
    m_pAnim->SetVisible(true);
    m_pAnim->GetRenderObject().m_tint = 0xffffffffu;
    m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kFairyFollowerStatesAnimDepth));
    if (m_pIntroAnim) m_pIntroAnim->SetVisible(false);
}

void FairyFollower::ExitRideEnemy() {
    RestartFollowKeepSign();
    m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kFairyFollowerStatesAnimDepth));
    m_bSummonOnAttach = true;
    m_zovaInterestRef.Set(nullptr);
}

void FairyFollower::ExitBubble() {
    m_velocity = tbVector3();
    m_acceleration = tbVector3();
    m_wind.SetActive(false);
    DropIntroAnim();
}

void FairyFollower::ExitSceneState(const int32 left, const int32 entering) {
    if (left >= kFairyState_ScenePark && left <= kFairyState_MachineHover) DropIntroAnim();
    if (left >= kFairyState_ScenePark && left <= kFairyState_MachineHover && entering != kFairyState_MachineHover) {
        tbVector3 position = GetPosition();
        position.z = 0.0f;
        SetPosition(position);
        m_pAnim->SetVisible(true);
        m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kFairyFollowerStatesAnimDepth));
    }
}

void FairyFollower::OnExitState() {
    const int32 left = m_stateMachine.GetPreviousState();
    const int32 entering = m_stateMachine.GetState();
    switch (left) {
        case kFairyState_HoverInterest: ExitHoverInterest(); break;
        case kFairyState_HoopKid:
            m_bHoopActive = false;
            m_npcRef.Set(nullptr);
            break;
        case kFairyState_TeleportOut:
            if (entering != m_teleportNextState) m_pAnim->SetVisible(true);
            break;
        case kFairyState_TeleportIn: m_pAnim->SetVisible(true); break;
        case kFairyState_RailMount:
            if (entering != kFairyState_RailGrind) LeaveRail();
            break;
        case kFairyState_RailGrind: ExitRailGrind(entering); break;
        case kFairyState_RailJump: ExitRailJump(entering); break;
        case kFairyState_BalloonHang:
        case kFairyState_BalloonWait:
        case kFairyState_RopeWait:
        case kFairyState_Rest: m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kFairyFollowerStatesAnimDepth)); break;
        case kFairyState_OwnerDown:
            if (entering != kFairyState_OwnerDown) {
                m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kFairyFollowerStatesAnimDepth));
                StopSweat();
            }
            break;
        case kFairyState_HiddenScripted:
            if (entering != kFairyState_Entrance) m_pAnim->SetVisible(true);
            break;
        case kFairyState_Entrance: ExitEntrance(); break;
        case kFairyState_PlayWithToy:
            m_velocity = tbVector3();
            m_acceleration = tbVector3();
            m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kFairyFollowerStatesAnimDepth));
            break;
        case kFairyState_BashFight:
        case kFairyState_DownThrust:
        case kFairyState_BurstRise:
        case kFairyState_SkullDrop:
        case kFairyState_Walk:
        case kFairyState_Strut:
        case kFairyState_RoamRegion:
            m_velocity = tbVector3();
            m_acceleration = tbVector3();
            break;
        case kFairyState_RideEnemy: ExitRideEnemy(); break;
        case kFairyState_Bubble: ExitBubble(); break;
        case kFairyState_PortraitPose: {
            tbVector3 offset = m_pAnim->GetOffset();
            offset.z = kFairyFollowerStatesAnimDepth;
            m_pAnim->SetOffset(offset);
            break;
        }
        case kFairyState_OwnerDownDash:
            if (entering != kFairyState_OwnerDownDash) StopSweat();
            break;
        case kFairyState_StandByPlayer:
            if (entering != kFairyState_ScreenAnchor) m_ownerRef.Set(nullptr);
            m_velocity = tbVector3();
            m_acceleration = tbVector3();
            break;
        case kFairyState_MovedAway:
            PlayLoop("idle");
            m_pAnim->SetVisible(true);
            break;
        default: ExitSceneState(left, entering); break;
    }
}

void FairyFollower::RestartFollowKeepSign() {
    m_followPoint = GetPosition() + m_wrapOffset;
    m_turnTween.m_change = 1.0f;
    m_bobTweenY.m_change = 1.0f;
    m_bobTweenX.m_change = 1.0f;
    m_moveTo = tbVector3();
    m_moveFrom = tbVector3();
    m_bobOffset = tbVector3();
}

void FairyFollower::UpdateState() {
    RunPrologue();
    if (m_bHeld) {
        StepHold();
        return;
    }
    const int32 state = m_stateMachine.GetState();
    switch (state) {
        case kFairyState_Appear: ReturnToFollow(); break;
        case kFairyState_Dismissed:
        case kFairyState_ScenePark: break;
        case kFairyState_BeeFollow: UpdateBeeFollow(); break;
        case kFairyState_Follow: UpdateFollow(); break;
        case kFairyState_BeeHover: UpdateBeeHover(); break;
        case kFairyState_Placed:
            if (m_stateMachine.GetTimeInState() > 0.1f) ReturnToFollow();
            break;
        case kFairyState_SeekInterest: UpdateSeekInterest(); break;
        case kFairyState_HoverInterest: UpdateHoverInterest(); break;
        case kFairyState_SeekHoopKid: UpdateSeekHoopKid(); break;
        case kFairyState_HoopKid: UpdateHoopKid(); break;
        case kFairyState_SeekGrave: UpdateSeekGrave(); break;
        case kFairyState_HauntGrave: UpdateHauntGrave(); break;
        case kFairyState_Cheer:
            if (m_ownerValue > 0.0f) m_ownerValue -= StateStep();
            if (m_ownerValue <= 0.0f) {
                m_ownerValue = 0.0f;
                ReturnToFollow();
            }
            break;
        case kFairyState_Linger:
            if (m_stateMachine.GetTimeInState() > 1.0f) ReturnToFollow();
            break;
        case kFairyState_RailMount: UpdateRailMount(); break;
        case kFairyState_RailGrind: UpdateRailGrind(); break;
        case kFairyState_RailJump: UpdateRailJump(); break;
        case kFairyState_BalloonApproach:
        case kFairyState_BalloonReach:
        case kFairyState_BalloonHang:
        case kFairyState_BalloonWait:
        case kFairyState_RopeWait: UpdateBalloon(state); break;
        case kFairyState_Hurt:
        case kFairyState_OwnerDown:
        case kFairyState_HiddenScripted:
        case kFairyState_Entrance:
        case kFairyState_SitBeside:
        case kFairyState_ScriptedMove:
        case kFairyState_Celebrate:
        case kFairyState_Rest:
        case kFairyState_Phase:
        case kFairyState_HiddenWait:
        case kFairyState_OwnerDownDash:
        case kFairyState_DashAtPoint: UpdateOwnerReaction(state); break;
        case kFairyState_ApproachEnemy:
        case kFairyState_DigFight:
        case kFairyState_DashSlash:
        case kFairyState_BombFight:
        case kFairyState_BashFight:
        case kFairyState_RideEnemy:
        case kFairyState_DownThrust: UpdateFight(state); break;
        case kFairyState_PlayWithToy:
        case kFairyState_LiftObject:
        case kFairyState_BurstRise:
        case kFairyState_Summon:
        case kFairyState_SkullDrop:
        case kFairyState_Walk: UpdateToy(state); break;
        default:
            if (state >= kFairyState_RoamRegion && state <= kFairyState_CreditsTurn) {
                UpdateLevelState(state);
                break;
            }
            if (IsSceneState(state)) {
                UpdateSceneState(state);
                break;
            }
            LogMissingState(state);
            if (m_mode == kMode_Level) {
                m_stateMachine.SetState(GetOwner() ? kFairyState_StandByPlayer : kFairyState_RoamRegion);
            } else {
                ReturnToFollow();
            }
            break;
    }
    RunEpilogue();
}

void FairyFollower::RunPrologue() {
    const f32 dt = GetDeltaTime();
    if (FairyObjectLists::IsAttentionRaised()) m_bRegionFlag = true;
    // Without the alchemist boss nothing keeps the companion blackened.
    if (m_bBlackened) {
        m_pAnim->GetRenderObject().m_tint = 0xffffffffu;
        m_bBlackened = false;
    }
    if (m_summonTimer > 0.0f) {
        m_summonTimer -= dt;
        if (m_summonTimer <= 0.0f) {
            for (tbActorRef& ref : m_summonRefs) {
                if (tbActor* skeleton = ref.Get()) {
                    static_cast<FairyFollower*>(skeleton)->GetStateMachine().SetState(kFairyState_OwnerDown);
                }
            }
        }
    }
    if (m_bSummoned && !m_summonerRef.Get()) m_stateMachine.SetState(kFairyState_OwnerDown);
    if (m_scanCooldown > 0.0f) m_scanCooldown -= dt;
    if (m_attentionCooldown > 0.0f) m_attentionCooldown -= dt;
    if (m_hideTimer > 0.0f) m_hideTimer -= dt;
    if (m_pSparkle && m_pSparkle->IsDone()) DropSparkle();
    // The balloon target is the one set for the king hero's rope balloon.
    Player* owner = GetOwner();
    const FairyRopeRide* balloon = (owner && IsHeroCompanion()) ? GetBalloonTarget() : nullptr;
    const int32 state = m_stateMachine.GetState();
    const bool shielded =
        state == kFairyState_HiddenWait || (state >= kFairyState_ScenePark && state <= kFairyState_MachineHover) ||
        state == kFairyState_BalloonWait || state == kFairyState_RopeWait || state == kFairyState_SitBeside;
    if (!shielded && owner) {
        const bool hero = IsHeroCompanion();
        const bool dead = owner->IsDead();
        const f32 distSq = DistanceSqToOwnerPoint();
        if (m_bHideInCutscenes && owner->IsInScriptedState() && hero && state != kFairyState_HiddenScripted) {
            m_stateMachine.SetState(kFairyState_HiddenScripted);
        }
        if (owner->IsDeadOrCelebrating() && !dead && hero && state != kFairyState_Celebrate && distSq < kOwnerNearSq) {
            m_stateMachine.SetState(kFairyState_Celebrate);
        }
        if (owner->GetPlayerState() == Player::kPlayerState_CampfireSleep && !dead && hero &&
            state != kFairyState_Rest && distSq < kOwnerNearSq) {
            m_stateMachine.SetState(kFairyState_Rest);
        }
        if (!dead && hero && state != kFairyState_Cheer && m_ownerValue > 0.0f)
            m_stateMachine.SetState(kFairyState_Cheer);
    }
    if (!shielded && balloon &&
        (balloon->IsCallingFairy() || balloon->GetRideState() == FairyRopeRide::kState_CallFairies) &&
        state != kFairyState_BalloonApproach && state != kFairyState_BalloonReach && state != kFairyState_BalloonHang) {
        m_stateMachine.SetState(kFairyState_BalloonApproach);
    }
    if (owner) {
        const bool down = owner->IsInDeathState() || owner->IsPlayingDead();
        if (!down && !m_bKeepHidden && m_hideTimer <= 0.0f) return;
        if ((m_kind == kKind_Friendly || (IsHeroCompanion() && m_mode == kMode_Owned)) &&
            state != kFairyState_HiddenWait && !m_bKeepHidden && m_hideTimer <= 0.0f) {
            // The bursts are counted from the request: drawing the count anew every frame
            // would keep the dash going for as long as the owner is down.
            const int32 reaction = IsHeroCompanion() ? kFairyState_OwnerDown : kFairyState_OwnerDownDash;
            if (state != reaction) {
                m_stateMachine.SetState(reaction);
                m_attentionCooldown = kFairyFollowerStatesAttentionCooldown;
                m_attentionCount = int32(tbRandom::Next() % 5u) + 7;
            }
        } else {
            m_stateMachine.SetState(kFairyState_HiddenWait);
        }
    }
}

void FairyFollower::RunEpilogue() {
    const f32 dt = GetDeltaTime();
    const bool facingLeft = IsFacingLeft();
    if (facingLeft == m_bFacingLeft) {
        const bool forwardDone = m_pAnim->GetSpeed() > 0.0f && m_pAnim->HasFinished("turn");
        const bool backwardDone = m_pAnim->GetSpeed() < 0.0f && m_pAnim->GetFrame() <= 1;
        if (m_pAnim->IsPlaying("turn") && (forwardDone || backwardDone)) m_pAnim->PlaySequence("idle", -1, 1.0f, true);
    } else if (!m_pAnim->IsPlaying("turn") && m_pAnim->IsPlaying("idle") && m_pAnim->HasSequence("turn")) {
        m_pAnim->PlaySequence("turn", 1, -1.0f, true);
        m_pAnim->SetFrame(m_pAnim->GetFrameCount() - 1);
    } else if (m_pAnim->IsPlaying("turn")) {
        m_pAnim->SetSpeed(m_pAnim->GetSpeed() <= 0.0f ? 1.0f : -1.0f);
    }
    m_bFacingLeft = facingLeft;
    if (!IsZeroMotion()) {
        m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
        SetPosition(GetPosition() + m_velocity * dt);
        m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
    }
    m_statePointB = g_lastEnemyHitPoint;
    // No screen-wrap area is ever active yet, so the front depth is never taken.
    if (m_bFrontDepth) {
        m_pAnim->SetOffset(tbVector3(m_pAnim->GetOffset().x, m_pAnim->GetOffset().y, kFairyFollowerStatesAnimDepth));
        m_bFrontDepth = false;
    }
}

// --- Follow and visit states ------------------------------------------------------------------

void FairyFollower::EnterFollow() {
    if (Player* owner = GetOwner()) FaceActor(*owner);
    PlayLoop("idle");
    m_facingSign = ApplyFacing(-1.0f);
    RestartFollow();
    m_bBobSignY = FairyFollowerStatesRandomBool();
    m_moveHoldTimer = 0.0f;
    m_moveHoldTimer2 = 0.0f;
    m_drinkTimer = 0.0f;
    m_loveTimer = 0.0f;
    m_bLoveOn = false;
    m_bCapSpeed = m_stateMachine.GetPreviousState() != kFairyState_Follow;
}

void FairyFollower::UpdateFollow() {
    Player* owner = GetOwner();
    tbActor* master = m_focusRef.Get();
    tbActor* target = master ? master : owner;
    if (!target) {
        // An ownerless companion (a level companion whose player left) roams again.
        if (m_mode == kMode_Level) m_stateMachine.SetState(kFairyState_RoamRegion);
        return;
    }
    bool noReaction = true;
    // The reactions read owner poses and NPCs that exist only for some heroes; the
    // alchemist's drink is the one the alchemist's own animation can start.
    if (m_kind == kKind_Devove && owner && owner->GetAnim()) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const tbVector3 p = owner->GetPosition();
        const bool onScreen = camera && camera->IsPointOnScreen(p.x, p.y, p.z, 0.0f, false);
        if (onScreen && owner->GetCharacterType() == 1 &&
            (owner->GetAnim()->IsPlaying("drinkLoop") || m_drinkTimer > 0.0f)) {
            if (!m_pAnim->IsPlaying("drink")) m_drinkTimer = 1.0f;
            m_drinkTimer -= StateStep();
            PlayLoop("drink");
            noReaction = false;
        }
    }
    ScanForInterests();
    if (m_kind == kKind_Friendly) {
        ScanForHoopKid();
        const tbVector3 hit = g_lastEnemyHitPoint;
        const bool newHit = hit.x != m_statePointB.x || hit.y != m_statePointB.y || hit.z != m_statePointB.z;
        if (newHit && m_attentionCooldown <= 0.0f && FairyFollowerStatesFlatDistSq(hit, GetPosition()) < 125.44f) {
            m_attentionCooldown = kFairyFollowerStatesAttentionCooldown;
            m_attentionCount = int32(tbRandom::Next() % 5u) + 3;
            m_stateMachine.SetState(kFairyState_DashAtPoint);
        }
    } else if (m_kind == kKind_Ghost) {
        ScanForGraves();
    }
    if (IsHeroCompanion()) {
        LookAround();
        if (master) {
            m_moveHoldTimer = 0.0f;
            m_moveHoldTimer2 = 0.0f;
        }
    }
    // The resting-owner reactions need the owner's down pose, which no hero sets yet.
    if (noReaction && !m_pAnim->IsPlaying("turn")) PlayLoop("idle");
    m_pAnim->SetSpeed(m_pAnim->IsPlaying("turn") ? m_pAnim->GetSpeed() : 1.0f);
    // The rail check first, then the engage check.
    if (IsHeroCompanion() && (m_kind == kKind_Devedid || m_kind == kKind_Zova)) CheckRailMount();
    if (!m_attentionRef.Get() && !master && IsHeroCompanion()) EngageCheck();
    FollowTarget(target, tbVector3());
    FaceActor(*target);
}

void FairyFollower::EngageCheck() {
    if (m_attentionCooldown > 0.0f) return;
    gkEnv* screen = FairyFollowerStatesGameplayScreen(GetEnv());
    if (!screen) return;
    const tbVector3 position = GetPosition();
    if (m_kind == kKind_Gorvin) {
        tbActor* torch = m_torchRef.Get();
        if (m_bHasTorch && torch) {
            const CombatCore* core = FindCombatCore(torch);
            if (core && !core->IsDead() &&
                FairyFollowerStatesFlatDistSq(torch->GetPosition(), position) < kEngageRangeSq) {
                StartAttention(torch, kFairyState_ApproachEnemy, 3);
            }
        }
        return;
    }
    int32 state = -1;
    if (m_kind == kKind_Devove) state = kFairyState_BombFight;
    if (m_kind == kKind_Devedid) state = kFairyState_DigFight;
    if (m_kind == kKind_Zova) state = kFairyState_BashFight;
    if (state < 0) return;
    CombatEnv* registry = static_cast<CombatEnv*>(screen->GetCombatEnv());
    if (!registry) return;
    tbActor* taken = nullptr;
    bool bubble = false;
    tbListIterator it(registry->GetDefenseList());
    while (DefenseShape* shape = it.NextItem<DefenseShape>()) {
        CombatCore* core = shape->GetOwner();
        tbActor* actor = core ? core->GetOwnerEntity() : nullptr;
        if (!actor || actor == this || actor == GetOwner() || actor->GetTypeKey() == 1 ||
            actor->GetTypeKey() == kTypeKey)
            continue;
        const tbAnimComponent* anim = core->GetAnimation();
        if (!anim || !anim->IsVisible() || core->GetHealth() <= 0.0f) continue;
        const f32 d = FairyFollowerStatesFlatDistSq(actor->GetPosition(), position);
        if (d >= kEngageRangeSq) continue;
        if (m_kind == kKind_Zova && actor->GetTypeKey() == 23) {
            if (d < 40.96f) bubble = true;
            continue;
        }
        taken = actor;
    }
    if (bubble) {
        m_attentionCooldown = kFairyFollowerStatesAttentionCooldown;
        m_stateMachine.SetState(kFairyState_Bubble);
    }
    if (taken) StartAttention(taken, state, 3);
}

void FairyFollower::UpdateBeeFollow() {
    const f32 dt = StateStep();
    ScanForInterests();
    const tbVector3 d = GetDirToOwnerPoint();
    tbVector3 wanted;
    if (std::fabs(d.x) >= 0.5f) {
        m_bBeeBobY = false;
        wanted.x = d.x > 0.0f ? 1.0f : -1.0f;
    } else {
        if (!m_bBeeBobY) {
            m_bBeeBobY = true;
            m_moveTo.y = 0.0f;
            m_bobTweenY.m_change = 1.0f;
        }
        if (m_bobTweenY.IsDone()) {
            m_bBobSignY = !m_bBobSignY;
            m_moveFrom.y = m_moveTo.y;
            m_moveTo.y += m_bBobSignY ? 0.3f : -0.3f;
            m_bobTweenY.Start(kFairyFollowerStatesCurveBob, tbRandom::Range(0.1f, 0.4f));
        }
        m_bobTweenY.Update(dt);
        wanted.x = m_moveFrom.y + (m_moveTo.y - m_moveFrom.y) * m_bobTweenY.m_value;
    }
    wanted.y = std::fabs(d.y) >= 0.5f ? (d.y > 0.0f ? 1.0f : -1.0f) : 0.0f;
    if (wanted.x == m_returnPoint.x && wanted.y == m_returnPoint.y) {
        if (wanted.x != 0.0f && wanted.y != 0.0f) {
            m_steerTimer += dt;
            if (m_steerTimer >= 0.8f) {
                m_steerTimer = 0.0f;
                m_returnPoint.y = 0.0f;
            }
        }
    } else {
        m_steerTimer += dt;
        const bool wantedZero = wanted.x == 0.0f && wanted.y == 0.0f;
        if (!(m_steerTimer <= 0.2f && !wantedZero)) {
            m_returnPoint = tbVector3(wanted.x, wanted.y, 0.0f);
            m_steerTimer = 0.0f;
        }
    }
    m_turnTween.Update(dt);
    m_bobTweenY.Update(dt);
    f32 speed = m_steerSpeed * m_turnTween.m_value;
    const f32 s = DistanceSqToOwnerPoint();
    if (s > kOwnerNearSq) {
        speed *= 1.75f;
    } else if (s >= 40.96f) {
        if (m_bBeeClose && m_turnTween.IsDone()) {
            m_bBeeClose = false;
            m_turnTween.Start(kFairyFollowerStatesCurveTurn, 0.25f);
        }
    } else {
        m_bBeeBobY = false;
        if (!m_bBeeClose && m_turnTween.IsDone()) {
            m_bBeeClose = true;
            m_turnTween.Start(16, 1.0f);
        }
        speed = ((1.0f - m_turnTween.m_value) * 0.75f + 0.25f) * m_steerSpeed;
    }
    MoveByVelocity(m_returnPoint * speed);
    if (m_returnPoint.x < 0.0f) FaceLeft();
    if (m_returnPoint.x > 0.0f) FaceRight();
    if (s <= 10.24f && std::fabs(GetOffsetToOwnerPoint().y) <= 1.6f) m_stateMachine.SetState(kFairyState_BeeHover);
}

void FairyFollower::UpdateBeeHover() {
    ScanForInterests();
    HoverBob(tbVector3(0.5f, 0.5f, 0.0f), kFairyFollowerStatesCurveBob, 0.5f, 1.0f);
    const f32 s = DistanceSqToOwnerPoint();
    if (s > 2.56f) {
        if (Player* owner = GetOwner()) FaceActor(*owner);
    }
    if (s > 40.96f || std::fabs(GetOffsetToOwnerPoint().y) > 3.2f) ReturnToFollow();
}

void FairyFollower::EnterHoverInterest() {
    const bool excitable = (m_kind == kKind_Gorvin || !IsHeroCompanion()) && m_pAnim->HasSequence("excited");
    f32 seconds = 0.01f;
    if (excitable) {
        PlayLoop("excited");
        seconds = 0.1f;
    } else if (m_kind == kKind_Zova) {
        PlayLoop("love");
        seconds = 0.1f;
    } else {
        PlayLoop("idle");
    }
    m_turnTween.Start(kFairyFollowerStatesCurveBob, seconds);
    m_bobTweenY.Start(kFairyFollowerStatesCurveBob, seconds);
    m_focusPoint = GetPosition();
    if (tbActor* treasure = m_rirozudoRef.Get()) m_focusPoint = treasure->GetPosition();
    if (tbActor* talker = m_npcRef.Get()) m_focusPoint = talker->GetPosition();
    m_moveFrom = GetPosition();
    m_moveTo = GetPosition();
    m_bBobSignX = FairyFollowerStatesRandomBool();
    m_bBobSignY = FairyFollowerStatesRandomBool();
}

void FairyFollower::UpdateSeekInterest() {
    tbActor* treasure = m_rirozudoRef.Get();
    tbActor* talker = m_npcRef.Get();
    tbActor* pile = m_digPileRef.Get();
    if (!treasure && !talker && !pile) {
        ReturnToFollow();
        return;
    }
    tbVector3 target = GetPosition();
    if (treasure) target = treasure->GetPosition();
    if (talker) target = talker->GetPosition() + tbVector3(0.0f, 3.0f, 0.0f);
    if (pile) target = pile->GetPosition() + tbVector3(0.0f, -0.3f, 0.0f);
    FaceTowardX(target.x);
    const f32 factor = pile ? 0.7f : 2.0f;
    ChaseDirect(target, pile ? 0.03f : 0.05f);
    const f32 reach = factor * 1.6f;
    if (FairyFollowerStatesLengthSq(tbVector3(target.x, target.y, 0.0f) -
                                    tbVector3(GetPosition().x, GetPosition().y, 0.0f)) < reach * reach) {
        m_stateMachine.SetState(pile ? kFairyState_PlayWithToy : kFairyState_HoverInterest);
    }
    if (talker && DialogueRunning()) ReturnToFollow();
}

void FairyFollower::UpdateHoverInterest() {
    tbActor* treasure = m_rirozudoRef.Get();
    tbActor* talker = m_npcRef.Get();
    if (!treasure && !talker) {
        ReturnToFollow();
        return;
    }
    f32 limit = 5.0f, amplitude = 0.4f, factor = 1.0f;
    if (treasure) m_focusPoint = treasure->GetPosition();
    if (talker) {
        m_focusPoint = talker->GetPosition() + tbVector3(0.0f, 3.0f, 0.0f);
        limit = 3.0f;
        if (m_pAnim->IsPlaying("idle") && m_pAnim->HasSequence("jazzHands"))
            m_pAnim->PlaySequence("jazzHands", -1, 1.25f, false);
        amplitude = 0.8f;
    }
    if (IsHeroCompanion()) {
        factor = 2.0f;
        if (m_interestRounds < 2) limit = 1.5f;
    }
    HoverBob(tbVector3(amplitude, amplitude, 0.0f), kFairyFollowerStatesCurveLinear, 0.1f * factor, 0.2f * factor);
    if (m_stateMachine.GetTimeInState() > limit || DistanceSqToOwnerPoint() > 207.36f) {
        bool lift = false;
        if (m_kind == kKind_Gorvin || m_kind == kKind_Devove) {
            --m_interestRounds;
            if (m_interestRounds < 1) {
                m_interestRounds = int32(tbRandom::Next() % 2u) + 1;
                lift = true;
            }
        }
        if (lift) {
            m_stateMachine.SetState(kFairyState_LiftObject);
        } else {
            m_rirozudoRef.Set(nullptr);
            ReturnToFollow();
            m_scanCooldown = 5.0f;
        }
    }
    if (talker && DialogueRunning()) ReturnToFollow();
}

void FairyFollower::UpdateSeekHoopKid() {
    tbActor* kid = m_npcRef.Get();
    if (!kid) {
        ReturnToFollow();
        return;
    }
    const tbVector3 target = kid->GetPosition() + kid->MakeFacingVector(5.0f, 1.0f);
    FaceTowardX(target.x);
    ChaseDirect(target, 0.03f);
    if (FairyFollowerStatesFlatDistSq(target, GetPosition()) < 10.24f) m_stateMachine.SetState(kFairyState_HoopKid);
    if (DialogueRunning()) ReturnToFollow();
}

void FairyFollower::UpdateHoopKid() {
    tbActor* kid = m_npcRef.Get();
    if (!kid) {
        ReturnToFollow();
        return;
    }
    m_bHoopActive = true;
    m_focusPoint = kid->GetPosition() + kid->MakeFacingVector(5.0f, 1.0f);
    if (GetOwnerIndex() > 0) m_focusPoint.x -= kid->ApplyFacing(0.3f);
    FaceTowardX(m_focusPoint.x + kid->ApplyFacing(2.0f));
    const f32 dt = StateStep();
    const tbVector3 before = GetPosition();
    HoverBob(tbVector3(0.1f, 0.1f, 0.0f), kFairyFollowerStatesCurveLinear, 0.3f, 0.5f);
    // The hover point is reached by a capped velocity rather than placed.
    const tbVector3 eased = GetPosition();
    SetPosition(before);
    tbVector3 v = eased - before;
    if (dt > 0.0f) v = v * (1.0f / dt);
    const f32 speed = std::sqrt(FairyFollowerStatesLengthSq(v));
    if (speed > 15.0f) v = v * (15.0f / speed);
    MoveByVelocity(v);
    if (m_stateMachine.GetTimeInState() > 14.0f || DialogueRunning()) {
        ReturnToFollow();
        m_scanCooldown = 10.0f;
    }
}

void FairyFollower::UpdateSeekGrave() {
    tbActor* stone = m_graveRef.Get();
    if (!stone) {
        ReturnToFollow();
        return;
    }
    // The stone's raised look belongs to its ghost scene; a plain stone is visited 4 above.
    const tbVector3 target = stone->GetPosition() + tbVector3(0.0f, 4.0f, 0.0f);
    FaceTowardX(target.x);
    ChaseDirect(target, 0.03f);
    if (FairyFollowerStatesFlatDistSq(target, GetPosition()) < 0.64f) m_stateMachine.SetState(kFairyState_HauntGrave);
}

void FairyFollower::UpdateHauntGrave() {
    HoverBob(tbVector3(0.5f, 0.5f, 0.0f), kFairyFollowerStatesCurveBob, 0.5f, 1.0f);
    if (!m_graveRef.Get()) ReturnToFollow();
}
