// The level companions' states (roaming their region, standing by a player, flying out of the
// view and back, the king campaign's line-up and launch) and the credits flight.

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/SparkleEffect.h"
#include "framework/DialogueManager.h"
#include "framework/FairyObjectLists.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/FairyFollower.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbPlatform.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kFairyFollowerLevelStatesCurveInOut = 2, kFairyFollowerLevelStatesCurveBob = 18,
                 kFairyFollowerLevelStatesCurveOut = 1;
/// Actors of this entity type may carry the king campaign's NPC behaviour.
constexpr int32 kBehaviourCharacterType = 128;
constexpr uint32 kStandGroundMask = kPhysMask_Solid;
constexpr f32 kFairyFollowerLevelStatesViewMargin = 7.0f;
constexpr f32 kAdoptAfter = 0.4f;
constexpr f32 kRestBeforeRoam = 4.0f;
constexpr f32 kSwingX = 15.0f, kSwingY = 3.5f, kSwoopEnd = 3.5f;

/// Moved away, it vanishes in a slowed poof this long after the move, this far above it.
constexpr int32 kFairyLevelPoofEffect = 0;
constexpr f32 kFairyLevelPoofDelay = 0.05f, kFairyLevelPoofTimeScale = 0.1f;
const tbVector3 kFairyLevelPoofLift(0.0f, 0.8f, 0.0f);
/// Released, it jitters: every random while its fall speeds up by this much and it turns
/// about, a little scattered, until after this long it flies home.
constexpr f32 kFairyLevelReleasedDrop = 4.5f, kFairyLevelReleasedTime = 1.0f;
constexpr f32 kFairyLevelReleasedStepMin = 0.1f, kFairyLevelReleasedStepMax = 0.4f;
constexpr f32 kFairyLevelReleasedScatterMin = 0.8f, kFairyLevelReleasedScatterMax = 1.2f;
/// The regroup's wait, shorter after a flit that already waited out of view.
constexpr f32 kFairyLevelRegroupAfterFlit = 0.2f, kFairyLevelRegroupWait = 0.4f;
/// Hovering in place it bobs this far, each swing lasting between these.
const tbVector3 kFairyLevelHoverReach(0.5f, 0.5f, 0.0f);
constexpr f32 kFairyLevelHoverMin = 2.0f, kFairyLevelHoverMax = 4.5f;
/// The credits' companion waits this long once shown before it swoops.
constexpr f32 kFairyLevelCreditsWait = 0.5f;

/// How far the credits' last pass is lowered for the languages whose lines run taller.
struct LanguageDrop {
    int32 language;
    f32 drop;
};
constexpr LanguageDrop kLanguageDrops[] = {{9, 1.2f}, {5, 0.8f}, {10, 2.0f}, {11, 1.8f}};

bool FairyFollowerLevelStatesRandomBool() { return (tbRandom::Next() & 1u) == 0; }
uint32 RandomCurve() {
    return FairyFollowerLevelStatesRandomBool() ? kFairyFollowerLevelStatesCurveOut : kFairyFollowerLevelStatesCurveBob;
}
f32 FairyFollowerLevelStatesLength(const tbVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

tbActor* PlayerZero() {
    gkEnvPlayer* player = PlayerUtil::GetPlayer(0);
    return player ? player->GetActor() : nullptr;
}

void FairyFollowerLevelStatesStartTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

}  // namespace

// --- Shared pieces ----------------------------------------------------------------------------

bool FairyFollower::IsPlayerZeroInRegion() const {
    if (!m_bHasRegion) return false;
    const tbActor* player = PlayerZero();
    return player && m_region.Contains(player->GetPosition());
}

tbVector3 FairyFollower::HomePosition() const {
    const tbSpawnPoint* point = GetSpawnPoint();
    return point ? point->GetPosition() : m_homePoint;
}

tbShape FairyFollower::CameraBounds() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return tbShape(GetPosition(), 0.0f, 0.0f, 0.0f);
    if (camera->IsUsingBoundsOverride()) return camera->GetBoundsOverride();
    // A camera held to no bounds shows its view: that is where the companion hides beyond.
    tbShape view;
    camera->GetViewBounds(view);
    return view;
}

f32 FairyFollower::OutOfViewY() const {
    const tbShape bounds = CameraBounds();
    const f32 centreY = bounds.GetCenterRef().y;
    return HomePosition().y <= centreY - 1.6f ? bounds.GetMin().y - kFairyFollowerLevelStatesViewMargin
                                              : bounds.GetMax().y + kFairyFollowerLevelStatesViewMargin;
}

bool FairyFollower::RoamTimerRunsOut() {
    m_roamTimer -= GetDeltaTime();
    if (m_roamTimer > 0.0f) return false;
    RedrawRoamTimer();
    return true;
}

void FairyFollower::RedrawRoamTimer() { m_roamTimer = tbRandom::Range(0.3f, 1.2f); }

void FairyFollower::StartEasedFlight(f32 seconds) {
    FairyFollowerLevelStatesStartTween(m_turnTween, RandomCurve(), seconds);
    FairyFollowerLevelStatesStartTween(m_bobTweenY, RandomCurve(), seconds);
}

void FairyFollower::StepEasedFlight(bool faceWhileFar) {
    const f32 step = StateStep();
    m_turnTween.Update(step);
    m_bobTweenY.Update(step);
    const tbVector3 position = GetPosition();
    SetPosition(tbVector3(m_moveFrom.x + (m_moveTo.x - m_moveFrom.x) * m_turnTween.m_value,
                          m_moveFrom.y + (m_moveTo.y - m_moveFrom.y) * m_bobTweenY.m_value, position.z));
    if (faceWhileFar && m_turnTween.m_value < 0.9f) FaceTowardX(m_moveTo.x);
}

void FairyFollower::SpawnSwoopDebris() {
    tbEnv* env = GetEnv();
    if (!env) return;
    DebrisEffect::SpawnRandomPiece(env, GetPosition() + MakeFacingVector(-1.2f, 0.0f), ApplyFacing(-1.0f));
}

// --- The listener's level family --------------------------------------------------------------

void FairyFollower::EnterLevelState(int32 state) {
    switch (state) {
        case kFairyState_RoamRegion: EnterRoamRegion(); break;
        case kFairyState_StandByPlayer: EnterStandByPlayer(); break;
        case kFairyState_MovedAway: {
            DropSparkle();
            SetPosition(m_moveTo);
            const tbVector3 at = GetPosition();
            m_pSparkle =
                new SparkleEffect(GetEnv(), tbVector3(at.x, at.y + 1.4f, at.z), 12, tbVector3(1.4f, 1.4f, 0.0f), -1.0f);
            AddComponent(m_pSparkle, true);
            break;
        }
        case kFairyState_Released: EnterReleased(); break;
        case kFairyState_FlitAround: EnterFlitAround(); break;
        case kFairyState_Regroup: EnterRegroup(); break;
        case kFairyState_ReturnToRegion: EnterReturnToRegion(); break;
        case kFairyState_ScreenAnchor: {
            PlayLoop("idle");
            m_pAnim->SetVisible(true);
            m_focusPoint = m_moveTo;
            const f32 d = FairyFollowerLevelStatesLength(m_moveTo - GetPosition()) / tbRandom::Range(3.0f, 10.0f) +
                          0.2f + tbRandom::Range(0.4f, 1.2f);
            StartEasedFlight(d);
            break;
        }
        case kFairyState_FlyToSpot: EnterFlyToSpot(); break;
        case kFairyState_StandAtSpot: {
            const f32 d = FairyFollowerLevelStatesLength(m_moveTo - m_moveFrom) / tbRandom::Range(5.0f, 13.0f) + 0.2f;
            StartEasedFlight(d);
            m_bLookDown = false;
            m_moveHoldTimer = tbRandom::Range(0.1f, 1.0f);
            PlayLoop("idle");
            m_pAnim->SetVisible(true);
            break;
        }
        case kFairyState_Swoop: EnterSwoop(); break;
        case kFairyState_HoverInPlace:
            PlayLoop("idle");
            if (tbActor* player = PlayerZero()) FaceActor(*player);
            BeginHover();
            break;
        case kFairyState_CreditsWait:
            PlayLoop("idle");
            m_pAnim->SetVisible(false);
            m_velocity = tbVector3();
            break;
        case kFairyState_CreditsTurn: EnterCreditsTurn(); break;
        default: break;
    }
}

void FairyFollower::EnterRoamRegion() {
    PlayLoop("idle");
    m_pAnim->SetVisible(true);
    const f32 d = tbRandom::Range(0.5f, 1.0f);
    FairyFollowerLevelStatesStartTween(m_turnTween, kFairyFollowerLevelStatesCurveBob, d);
    FairyFollowerLevelStatesStartTween(m_bobTweenY, kFairyFollowerLevelStatesCurveBob, d);
    m_focusPoint = GetPosition();
    if (tbActor* treasure = m_rirozudoRef.Get()) m_focusPoint = treasure->GetPosition();
    if (tbActor* talker = m_npcRef.Get()) m_focusPoint = talker->GetPosition();
    m_moveFrom = tbVector3();
    m_bBobSignX = FairyFollowerLevelStatesRandomBool();
    m_bBobSignY = FairyFollowerLevelStatesRandomBool();
    m_moveTo = tbVector3(m_bBobSignX ? 1.0f : -1.0f, m_bBobSignY ? 1.0f : -1.0f, 0.0f);
    m_repelSpare = tbVector3();
    m_statePointA = tbVector3();
    m_repelTween.m_change = 1.0f;
}

void FairyFollower::EnterStandByPlayer() {
    Player* owner = GetOwner();
    if (owner) FaceActor(*owner);
    PlayLoop("idle");
    m_pAnim->SetVisible(true);
    m_facingSign = ApplyFacing(-1.0f);
    RestartFollow();
    m_bBobSignY = FairyFollowerLevelStatesRandomBool();
    m_moveHoldTimer = 0.0f;
    m_moveHoldTimer2 = 0.0f;
    if (owner) m_repelOwnerPoint = owner->GetPosition() + m_followOffset;
    m_restTime = 0.0f;
    m_roamTimer = tbRandom::Range(0.2f, 1.5f);
}

void FairyFollower::EnterReleased() {
    PlayLoop("idle");
    m_velocity = tbVector3(FairyFollowerLevelStatesRandomBool() ? 4.0f : -4.0f, 15.0f, 0.0f);
    FaceTowardX(GetPosition().x + m_velocity.x);
    m_stateTimer = tbRandom::Range(0.1f, 0.3f);
    // Set free, it is nobody's favourite any more.
    SaveManager::GetSaveSlot().uFavoriteFairy = 0;
    g_sessionManager.SetCompanionCampaign(0);
}

void FairyFollower::EnterFlitAround() {
    PlayLoop("idle");
    m_pAnim->SetVisible(true);
    m_moveFrom = GetPosition();
    m_moveTo = GetPosition();
    m_moveTo.y = OutOfViewY();
    m_moveTo.x = HomePosition().x + tbRandom::Range(-10.0f, 10.0f);
    FaceTowardX(m_moveTo.x);
    const f32 d = FairyFollowerLevelStatesLength(m_moveTo - m_moveFrom) / tbRandom::Range(3.0f, 10.0f) + 0.2f + 0.4f;
    StartEasedFlight(d);
}

void FairyFollower::EnterRegroup() {
    PlayLoop("idle");
    m_pAnim->SetVisible(true);
    const tbVector3 home = HomePosition();
    tbVector3 at = GetPosition();
    at.y = OutOfViewY();
    at.x = home.x + (m_kind == kKind_Sowop ? 5.0f : tbRandom::Range(-10.0f, 10.0f));
    SetPosition(at);
    FaceTowardX(home.x);
}

void FairyFollower::EnterReturnToRegion() {
    PlayLoop("idle");
    m_pAnim->SetVisible(true);
    m_moveFrom = GetPosition();
    m_moveTo = HomePosition();
    m_focusPoint = m_moveTo;
    const f32 d = FairyFollowerLevelStatesLength(m_moveTo - m_moveFrom) / tbRandom::Range(3.0f, 10.0f) + 0.2f +
                  tbRandom::Range(0.4f, 1.2f);
    StartEasedFlight(d);
    m_acceleration = tbVector3();
    m_velocity = tbVector3();
}

void FairyFollower::EnterFlyToSpot() {
    PlayLoop("idle");
    m_pAnim->SetVisible(true);
    m_moveFrom = GetPosition();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbVector3 toCentre = (camera ? camera->GetPosition() : GetPosition()) - GetPosition();
    toCentre.z = 0.0f;
    const f32 length = FairyFollowerLevelStatesLength(toCentre);
    m_moveTo = length > 0.0f ? GetPosition() + toCentre * (20.0f / length) : GetPosition();
    m_focusPoint = m_moveTo;
    const f32 d = tbRandom::Range(0.5f, 1.0f);
    FairyFollowerLevelStatesStartTween(m_turnTween, RandomCurve(), d + tbRandom::Range(0.0f, 0.6f));
    FairyFollowerLevelStatesStartTween(m_bobTweenY, RandomCurve(), d + tbRandom::Range(0.0f, 0.6f));
    m_acceleration = tbVector3();
    m_velocity = tbVector3();
}

void FairyFollower::UpdateLevelState(int32 state) {
    switch (state) {
        case kFairyState_RoamRegion: UpdateRoamRegion(); break;
        case kFairyState_StandByPlayer: UpdateStandByPlayer(); break;
        case kFairyState_MovedAway: UpdateMovedAway(); break;
        case kFairyState_Released: UpdateReleased(); break;
        case kFairyState_FlitAround: UpdateFlitAround(); break;
        case kFairyState_Regroup: UpdateRegroup(); break;
        case kFairyState_ReturnToRegion: UpdateReturnToRegion(); break;
        case kFairyState_ScreenAnchor: UpdateScreenAnchor(); break;
        case kFairyState_FlyToSpot:
            StepEasedFlight(true);
            if (m_turnTween.IsDone()) m_stateMachine.SetState(kFairyState_Regroup);
            break;
        case kFairyState_StandAtSpot: UpdateStandAtSpot(); break;
        case kFairyState_Swoop: StepSwoop(); break;
        case kFairyState_HoverInPlace:
            HoverBob(kFairyLevelHoverReach, kFairyFollowerLevelStatesCurveInOut, kFairyLevelHoverMin,
                     kFairyLevelHoverMax);
            break;
        case kFairyState_CreditsWait:
            if (m_pAnim->IsVisible() && m_stateMachine.GetTimeInState() > kFairyLevelCreditsWait) StepSwoop();
            break;
        case kFairyState_CreditsTurn: UpdateCreditsTurn(); break;
        default: break;
    }
}

void FairyFollower::UpdateMovedAway() {
    const f32 t = m_stateMachine.GetTimeInState();
    if (t <= kFairyLevelPoofDelay || t - StateStep() > kFairyLevelPoofDelay) return;
    if (tbEnv* env = GetEnv()) {
        auto* poof = new AnimEffect(env, GetPosition() + kFairyLevelPoofLift, kFairyLevelPoofEffect, false);
        poof->SetTimeScale(kFairyLevelPoofTimeScale);
        env->AddActor(poof);
    }
    m_pAnim->SetVisible(false);
}

void FairyFollower::UpdateReleased() {
    m_stateTimer -= GetDeltaTime();
    if (m_stateTimer > 0.0f) return;
    m_velocity.y -= kFairyLevelReleasedDrop;
    m_stateTimer = tbRandom::Range(kFairyLevelReleasedStepMin, kFairyLevelReleasedStepMax);
    if (m_stateMachine.GetTimeInState() > kFairyLevelReleasedTime) {
        m_velocity = tbVector3();
        m_stateMachine.SetState(kFairyState_ReturnToRegion);
    }
    FaceTowardX(GetPosition().x - ApplyFacing(1.0f));
    m_velocity.x = -m_velocity.x * tbRandom::Range(kFairyLevelReleasedScatterMin, kFairyLevelReleasedScatterMax);
}

void FairyFollower::UpdateFlitAround() {
    StepEasedFlight(true);
    if (m_stateMachine.GetTimeInState() > kAdoptAfter) AdoptNearestPlayer();
    // Out of the view it waits there for its player (the regroup's short wait follows this state).
    if (m_turnTween.IsDone() && m_bobTweenY.IsDone()) m_stateMachine.SetState(kFairyState_Regroup);
    if ((IsPlayerZeroInRegion() || FairyObjectLists::IsAttentionRaised()) && RoamTimerRunsOut()) {
        m_stateMachine.SetState(kFairyState_ReturnToRegion);
    }
}

void FairyFollower::UpdateRegroup() {
    const f32 wait = m_stateMachine.GetPreviousState() == kFairyState_FlitAround ? kFairyLevelRegroupAfterFlit
                                                                                 : kFairyLevelRegroupWait;
    const bool attention = FairyObjectLists::IsAttentionRaised();
    if (IsPlayerZeroInRegion() || attention) m_roamTimer -= GetDeltaTime();
    if (m_stateMachine.GetTimeInState() <= wait || m_roamTimer > 0.0f) return;
    RedrawRoamTimer();
    if (m_kind == kKind_Sowop) {
        if (m_bRegionFlag) m_stateMachine.SetState(kFairyState_ReturnToRegion);
    } else {
        m_stateMachine.SetState(attention ? kFairyState_ScreenAnchor : kFairyState_ReturnToRegion);
    }
}

void FairyFollower::UpdateReturnToRegion() {
    StepEasedFlight(true);
    if (m_stateMachine.GetTimeInState() > kAdoptAfter) AdoptNearestPlayer();
    if (m_turnTween.IsDone() && m_bobTweenY.IsDone()) m_stateMachine.SetState(kFairyState_RoamRegion);
    if (m_bHasRegion && !IsPlayerZeroInRegion() && !FairyObjectLists::IsAttentionRaised() && RoamTimerRunsOut()) {
        m_stateMachine.SetState(kFairyState_FlitAround);
    }
}

void FairyFollower::UpdateScreenAnchor() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    m_moveTo.x = m_launchArc.x + (camera ? camera->GetPosition().x : 0.0f);
    StepEasedFlight(false);
    FaceTowardX(m_moveTo.x);
    if (m_turnTween.IsDone()) {
        m_bRegionScene = true;
        m_stateMachine.SetState(kFairyState_RoamRegion);
    }
    if (!FairyObjectLists::IsAttentionRaised()) {
        m_bRegionScene = false;
        m_stateMachine.SetState(m_bLaunched ? kFairyState_StandByPlayer : kFairyState_FlyToSpot);
    }
}

void FairyFollower::UpdateCreditsTurn() {
    StepEasedFlight(false);
    if (!m_turnTween.IsDone()) {
        SpawnSwoopDebris();
    } else if (!m_pAnim->IsPlaying("turn") || m_pAnim->GetSpeed() == 0.0f) {
        m_pAnim->PlaySequence("turn", -1, 1.0f, true);
    }
}

// --- The roam and the stand-by ----------------------------------------------------------------

void FairyFollower::UpdateRoamRegion() {
    const f32 dt = GetDeltaTime();
    const bool attention = FairyObjectLists::IsAttentionRaised();
    if (m_bHasRegion && !IsPlayerZeroInRegion() && !attention && !m_bRegionScene) {
        if (RoamTimerRunsOut()) m_stateMachine.SetState(kFairyState_FlitAround);
    } else if (!m_bRegionScene) {
        UpdateRepelTimer();
    }
    // A hover of one unit each way about the focus point, kept as offsets.
    const f32 step = StateStep();
    m_turnTween.Update(step);
    m_bobTweenY.Update(step);
    if (m_turnTween.IsDone()) {
        m_bBobSignX = !m_bBobSignX;
        m_moveFrom.x = m_moveTo.x;
        m_moveTo.x = m_bBobSignX ? 1.0f : -1.0f;
        FairyFollowerLevelStatesStartTween(m_turnTween, kFairyFollowerLevelStatesCurveInOut,
                                           tbRandom::Range(2.0f, 4.5f));
    }
    if (m_bobTweenY.IsDone()) {
        m_bBobSignY = !m_bBobSignY;
        m_moveFrom.y = m_moveTo.y;
        m_moveTo.y = m_bBobSignY ? 1.0f : -1.0f;
        FairyFollowerLevelStatesStartTween(m_bobTweenY, kFairyFollowerLevelStatesCurveInOut,
                                           tbRandom::Range(2.0f, 4.5f));
    }
    tbVector3 at(m_focusPoint.x + m_moveFrom.x + (m_moveTo.x - m_moveFrom.x) * m_turnTween.m_value,
                 m_focusPoint.y + m_moveFrom.y + (m_moveTo.y - m_moveFrom.y) * m_bobTweenY.m_value, m_focusPoint.z);
    // The repel push, faded out over a second once it has run.
    if (m_repelTimer > 0.0f) {
        m_repelSpare = m_repelSpare + m_velocity * dt;
        at = at + m_repelSpare;
        FairyFollowerLevelStatesStartTween(m_repelTween, kFairyFollowerLevelStatesCurveInOut, 1.0f);
    } else if (!m_repelTween.IsDone()) {
        m_repelTween.Update(dt);
        at = at + m_repelSpare * (1.0f - m_repelTween.m_value);
    }
    SetPosition(at);
    if (!m_bRegionScene) {
        if (m_stateMachine.GetTimeInState() > kAdoptAfter) AdoptNearestPlayer();
    } else if (!attention) {
        m_bRegionScene = false;
        m_stateMachine.SetState(m_bLaunched ? kFairyState_StandByPlayer : kFairyState_FlyToSpot);
    }
}

void FairyFollower::UpdateStandByPlayer() {
    const f32 dt = GetDeltaTime();
    UpdateRepelTimer();
    Player* owner = GetOwner();
    tbActor* master = m_focusRef.Get();
    tbActor* watched = master ? master : static_cast<tbActor*>(owner);
    if (!watched) {
        // The player it stood by has gone: back to its region.
        m_stateMachine.SetState(kFairyState_ReturnToRegion);
        return;
    }
    m_restTime += dt;
    const bool ownerDown = owner && owner->GetDownPoseTime() > 0.0f;
    const tbVector3 w = watched->GetPosition();
    if (!DialogueManager::GetInstance().IsFinished() || ownerDown || std::fabs(w.x - m_repelOwnerPoint.x) > 0.3f ||
        std::fabs(w.y - m_repelOwnerPoint.y) > 0.2f) {
        m_repelOwnerPoint = w;
        m_restTime = 0.0f;
    }
    m_adoptDelay = 1.0f;
    if (m_restTime > kRestBeforeRoam && RoamTimerRunsOut()) m_stateMachine.SetState(kFairyState_ReturnToRegion);
    if (master) {
        m_moveHoldTimer = 0.0f;
        m_moveHoldTimer2 = 0.0f;
    } else if (owner && ownerDown && m_pAnim->IsVisible() && owner->GetPlayerState() == Player::kPlayerState_Idle &&
               m_moveHoldTimer <= 0.0f) {
        m_randomDelay -= dt;
        if (m_randomDelay <= 0.0f) StartStandStep(*owner);
    }
    if (m_moveHoldTimer <= 0.0f) {
        m_moveHoldTimer = 0.0f;
        m_pAnim->PlaySequence("idle", -1, 1.0f, false);
        m_pAnim->SetSpeed(1.0f);
        FollowTargetWander(watched, tbVector3());
        if (std::fabs(w.x - GetPosition().x) > 0.4f) FaceTowardX(w.x);
        return;
    }
    m_turnTween.Update(dt);
    SetPosition(m_moveFrom + (m_moveTo - m_moveFrom) * m_turnTween.m_value);
    m_moveHoldTimer -= dt;
    if (m_turnTween.m_value < 0.95f) {
        m_pAnim->PlaySequence("idle", -1, 2.0f, false);
        m_pAnim->SetSpeed(2.0f);
    } else if (ownerDown) {
        m_pAnim->PlaySequence("idleStandingDown", -1, 1.0f, false);
        m_moveHoldTimer = tbRandom::Range(0.4f, 2.0f);
    } else {
        m_pAnim->PlaySequence("idleStanding", -1, 1.0f, false);
    }
    if (m_moveHoldTimer <= 0.0f) {
        m_turnTimer = 0.0f;
        RestartFollow();
    }
}

void FairyFollower::StartStandStep(const Player& owner) {
    m_moveHoldTimer = tbRandom::Range(0.4f, 2.0f);
    m_randomDelay = tbRandom::Range(0.1f, 2.0f);
    FairyFollowerLevelStatesStartTween(m_turnTween, kFairyFollowerLevelStatesCurveBob, tbRandom::Range(0.5f, 2.0f));
    m_moveFrom = GetPosition();
    f32 x = owner.ApplyFacing(2.5f) + tbRandom::Range(-1.0f, 1.0f);
    if (m_followSlot != 0) x += f32(m_followSlot / 2) * 2.0f + m_wanderTo.x * 0.5f;
    if (FairyFollowerLevelStatesRandomBool()) x = -x;
    m_moveTo = owner.GetPosition() + m_followOffset + tbVector3(x, -OwnerHalfHeight(), 0.0f);
    gkEnv* screen =
        (GetEnv() && g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == GetEnv()) ? g_currentEnv : nullptr;
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    if (!world) return;
    const tbRayCastResult hit = world->RayCast(m_moveTo, m_moveTo + tbVector3(0.0f, -100.0f, 0.0f), kStandGroundMask);
    if (hit.m_hit) m_moveTo.y = m_moveTo.y - 100.0f * hit.m_fraction;
}

void FairyFollower::UpdateStandAtSpot() {
    if (!m_turnTween.IsDone()) {
        StepEasedFlight(true);
        if (m_turnTween.IsDone()) m_pAnim->PlaySequence("idleStanding", -1, 1.0f, true);
        return;
    }
    if (gkEnvPlayer* nearest = PlayerUtil::GetNearestActivePlayer(GetPosition())) {
        if (tbActor* player = nearest->GetActor()) FaceActor(*player);
    }
    m_moveHoldTimer -= GetDeltaTime();
    if (m_moveHoldTimer > 0.0f) return;
    m_bLookDown = !m_bLookDown;
    m_moveHoldTimer = tbRandom::Range(0.03f, 1.0f);
    m_pAnim->PlaySequence(m_bLookDown ? "idleStandingDown" : "idleStanding", -1, 1.0f, true);
}

// --- The swoop and the credits flight ---------------------------------------------------------

void FairyFollower::EnterSwoop() {
    PlayLoop("idle");
    m_pAnim->SetVisible(true);
    m_acceleration = tbVector3();
    m_velocity = tbVector3();
    const tbVector3 offset = m_pAnim->GetOffset();
    m_pAnim->SetOffset(tbVector3(offset.x, offset.y, -2.0f));
    // The characters that carry the king campaign's NPC behaviour would be the centre; that
    // behaviour is not among this game's components yet, so the search finds none.
    if (tbEnv* env = GetEnv()) {
        tbActor* found[32];
        const uint32 count = env->FindActorsByType(32, found, kBehaviourCharacterType);
        if (count > 0) LogSwoopSearchOnce();
    }
    if (tbActor* player = PlayerZero()) SetPosition(player->GetPosition());
    m_moveFrom = GetPosition();
    // Without a character found (or set before), the swoop centres on where it starts.
    const tbActor* centre = m_focusRef.Get();
    m_focusPoint = (centre ? centre->GetPosition() : GetPosition()) + tbVector3(0.0f, 5.0f, 0.0f);
    m_moveTo = m_focusPoint + tbVector3(0.0f, 7.2f, 0.0f);
    FairyFollowerLevelStatesStartTween(m_turnTween, kFairyFollowerLevelStatesCurveInOut, 1.0f);
    FairyFollowerLevelStatesStartTween(m_bobTweenY, kFairyFollowerLevelStatesCurveBob, 1.0f);
    PlaySound(773, 1.0f, 1.0f);
    PlaySound(244, 1.0f, 1.0f);
}

void FairyFollower::LogSwoopSearchOnce() {
    static bool s_logged = false;
    tbLogOnce(s_logged,
              "FairyFollower: characters of type %d carry no NPC behaviour yet; the swoop keeps its own centre\n",
              kBehaviourCharacterType);
}

void FairyFollower::StepSwoop() {
    const f32 step = StateStep();
    m_turnTween.Update(step);
    m_bobTweenY.Update(step);
    const tbVector3 position = GetPosition();
    if (m_turnTween.IsDone()) {
        m_bBobSignX = !m_bBobSignX;
        m_moveFrom.x = position.x;
        m_moveTo.x = m_focusPoint.x + (m_bBobSignX ? kSwingX : -kSwingX);
        FaceTowardX(m_moveTo.x);
        FairyFollowerLevelStatesStartTween(m_turnTween, kFairyFollowerLevelStatesCurveInOut,
                                           tbRandom::Range(2.0f, 3.0f));
        PlaySound(148, tbRandom::Range(0.4f, 0.6f), tbRandom::Range(0.025f, 0.3f));
        PlaySound(206, tbRandom::Range(0.25f, 0.4f), tbRandom::Range(0.1f, 0.2f));
    }
    if (m_bobTweenY.IsDone()) {
        m_bBobSignY = !m_bBobSignY;
        m_moveFrom.y = position.y;
        m_moveTo.y = m_focusPoint.y - 1.0f + (m_bBobSignY ? kSwingY : -kSwingY);
        FairyFollowerLevelStatesStartTween(m_bobTweenY, kFairyFollowerLevelStatesCurveInOut,
                                           tbRandom::Range(1.0f, 3.0f));
    }
    const f32 y = m_moveFrom.y + (m_moveTo.y - m_moveFrom.y) * m_bobTweenY.m_value;
    SetPosition(tbVector3(m_moveFrom.x + (m_moveTo.x - m_moveFrom.x) * m_turnTween.m_value, y, position.z));
    SpawnSwoopDebris();
    if (y > kSwoopEnd) m_stateMachine.SetState(kFairyState_CreditsTurn);
}

void FairyFollower::EnterCreditsTurn() {
    m_moveFrom = GetPosition();
    m_moveTo = m_focusPoint + tbVector3(0.0f, -3.25f, 0.0f);
    m_pAnim->PlaySequence("turn", -1, 0.0f, true);
    m_pAnim->Update(0.0f);
    m_moveTo.y -= m_pAnim->GetFrameSize().y * 0.5f * kPixelsToUnits;
    PlayLoop("idle");
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    for (const LanguageDrop& row : kLanguageDrops) {
        if (row.language == language) m_moveTo.y -= row.drop;
    }
    FaceTowardX(m_moveTo.x);
    FairyFollowerLevelStatesStartTween(m_turnTween, kFairyFollowerLevelStatesCurveInOut, 1.0f);
    FairyFollowerLevelStatesStartTween(m_bobTweenY, kFairyFollowerLevelStatesCurveBob, 1.0f);
}

void FairyFollower::DropSparkle() {
    if (!m_pSparkle) return;
    RemoveComponent(m_pSparkle);
    delete m_pSparkle;
    m_pSparkle = nullptr;
}
