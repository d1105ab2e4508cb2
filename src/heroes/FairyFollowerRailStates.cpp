// The reaper's and the king's companions ride the grind rails beside their hero (16 to 18), and
// the hero companions take part in the king hero's rope-balloon ride (19 to 23).

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "effects/SpakEffect.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/FairyFollower.h"
#include "player/FairyRopeRide.h"
#include "math/tbRandom.h"
#include "player/Player.h"
#include "world/tbGameCamera.h"
#include "world/tbEnv.h"
#include "math/tbShape.h"
#include "player/GrindRail.h"

namespace {

constexpr uint32 kFairyFollowerRailStatesCurveTurn = 17, kFairyFollowerRailStatesCurveBob = 18;
constexpr f32 kRailReachSq = 655.36f;
constexpr f32 kRideLeaveSq = 829.44f;
constexpr f32 kSkateSpeed = 14.5f;
constexpr f32 kJumpUp = 25.0f, kJumpGravity = -92.0f, kJumpKeep = 0.95f;
constexpr f32 kJumpDropLimit = 4.8f;
constexpr f32 kKickUpPeriod = 0.1333f;
constexpr int32 kFairyFollowerRailStatesHero_Reaper = 2, kFairyFollowerRailStatesHero_King = 3;
constexpr int32 kPlayerState_ReaperGrind = 115;
constexpr int32 kPlayerState_KingGrind = 131, kPlayerState_KingGrindJump = 132;
constexpr uint8 kMove_HorizontalLocked = 8;

gkEnv* FairyFollowerRailStatesGameplayScreen(tbEnv* env) {
    return (env && g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == env) ? g_currentEnv : nullptr;
}

bool IsKingGrinding(const Player& owner) {
    const int32 state = owner.GetPlayerState();
    return state == kPlayerState_KingGrind || state == kPlayerState_KingGrindJump;
}

tbVector3 FairyFollowerRailStatesBlend(const tbVector3& a, const tbVector3& b, f32 t) { return a + (b - a) * t; }

}  // namespace

// --- The rail check -------------------------------------------------------------------------------

void FairyFollower::CheckRailMount() {
    gkEnv* screen = FairyFollowerRailStatesGameplayScreen(GetEnv());
    if (screen && screen->IsRoomTransitionRunning()) return;
    Player* owner = GetOwner();
    if (!owner || (m_kind != kKind_Devedid && m_kind != kKind_Zova)) return;
    const bool near = DistanceSqToOwnerPoint() < kRailReachSq;
    const int32 hero = owner->GetCharacterType();
    bool mount =
        near && hero == kFairyFollowerRailStatesHero_Reaper && owner->GetPlayerState() == kPlayerState_ReaperGrind;
    if (m_kind == kKind_Devedid) {
        RailListener& rail = owner->GetRailListener();
        mount = mount || (near && hero == kFairyFollowerRailStatesHero_King && rail.IsRiding() && rail.IsEnabled() &&
                          IsKingGrinding(*owner));
    } else {
        mount = mount || (near && hero == kFairyFollowerRailStatesHero_King && IsKingGrinding(*owner));
        mount = mount || (owner->GetMoveFlags() & kMove_HorizontalLocked) != 0;
    }
    if (mount) m_stateMachine.SetState(kFairyState_RailMount);
}

bool FairyFollower::IsOwnerOffRail() const {
    const Player* owner = GetOwner();
    if (!owner) return false;
    const int32 hero = owner->GetCharacterType();
    if (hero == kFairyFollowerRailStatesHero_Reaper) return owner->GetPlayerState() != kPlayerState_ReaperGrind;
    if (hero == kFairyFollowerRailStatesHero_King) return !IsKingGrinding(*owner);
    return false;
}

bool FairyFollower::RoomChangeEndsRide() const {
    const gkEnv* screen = FairyFollowerRailStatesGameplayScreen(GetEnv());
    return screen && screen->IsRoomTransitionRunning();
}

void FairyFollower::LeaveRail() {
    m_railListener.Detach();
    m_railListener.SetEnabled(false);
}

void FairyFollower::EnterRail(int32 state) {
    switch (state) {
        case kFairyState_RailMount:
            m_moveFrom = GetPosition();
            m_turnTween.Start(kFairyFollowerRailStatesCurveBob, 0.6f);
            break;
        case kFairyState_RailGrind:
            m_stateTimer = tbRandom::Range(1.0f, 2.0f);
            m_effectTimer = 0.0f;
            m_skateTurnTimer = 0.0f;
            break;
        case kFairyState_RailJump:
            PlayLoop(m_kind == kKind_Zova ? "spinAttack" : "railGrindTrick");
            m_moveFrom = GetPosition();
            break;
        default: break;
    }
}

/// Runs the embedded rail listener for this frame with the companion as its rider.
void FairyFollower::StepRailListener(f32 dt) {
    if (!m_railBound) return;
    m_railListener.m_entity = this;
    m_railListener.SetEnabled(true);
    m_railListener.Update(dt);
}

// --- 16: onto the rail ------------------------------------------------------------------------------

void FairyFollower::UpdateRailMount() {
    Player* owner = GetOwner();
    if (!owner) {
        ReturnToFollow();
        return;
    }
    const f32 dt = StateStep();
    // The fairy turns and glides to her place behind the hero on the rail.
    PlayLoop("idle");
    m_turnTween.Update(dt);
    m_moveTo = owner->GetPosition() + m_followOffset + tbVector3(owner->ApplyFacing(-3.0f), -1.5f, 0.0f);
    SetPosition(FairyFollowerRailStatesBlend(m_moveFrom, m_moveTo, m_turnTween.m_value));
    const bool close = m_turnTween.m_value > 0.95f;
    if (close) StepRailListener(dt);
    if (!m_turnTween.IsDone()) {
        FaceTowardX(m_moveTo.x);
    } else {
        FaceActor(*owner);
    }
    if (close) {
        m_bRailFlag = SnapToGround();
        if (m_railListener.IsRiding() || m_bRailFlag) {
            if (m_bRailFlag) FaceActor(*owner);
            m_stateMachine.SetState(kFairyState_RailGrind);
        }
    }
    if (RoomChangeEndsRide() || IsOwnerOffRail()) ReturnToFollow();
}

// --- 17: grinding -------------------------------------------------------------------------------------

f32 FairyFollower::RailCourseExtraSpeed(bool course, f32 x, f32 viewLeft, bool* fallsBack) {
    constexpr f32 kNearEdge = 1.6f, kExtra = 4.0f;
    if (fallsBack) *fallsBack = course && x <= viewLeft - kNearEdge;
    return (course && x <= viewLeft + kNearEdge) ? kExtra : 0.0f;
}

f32 FairyFollower::ViewLeft() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return GetPosition().x;
    tbShape view;
    camera->GetViewBounds(view);
    return view.GetMin().x;
}

// Steps a turn of the skate; true while the turn plays.
bool FairyFollower::UpdateSkateTurn(const Player* owner, f32 x, f32 dt, f32 t) {
    if (m_skateTurnTimer > 0.0f) m_skateTurnTimer -= dt;
    if (m_pAnim->IsPlaying("skateTurn")) {
        if (!IsAnimFinished()) return true;
        PlayLoop(m_pAnim->HasSequence("skate") ? "skate" : "railGrind");
        FlipFacing();
        m_skateTurnTimer = tbRandom::Range(0.2f, 1.2f);
        return false;
    }
    const bool facesOwner = owner && (owner->GetPosition().x >= x) == IsFacingRight();
    if (facesOwner || m_skateTurnTimer > 0.0f || t <= 0.1f) return false;
    if (m_pAnim->HasSequence("skateTurn")) {
        PlayOnce("skateTurn");
        return true;
    }
    FlipFacing();
    m_skateTurnTimer = tbRandom::Range(0.2f, 1.2f);
    return false;
}

// Up a rising rail she climbs fast, down a falling one she sinks; on a level one she presses
// down onto it until she is snapped to it.
f32 FairyFollower::RailClimbSpeed(f32 slopeY, bool snapped) {
    if (slopeY > 0.0f) return 18.0f;
    if (slopeY < 0.0f) return -5.0f;
    return snapped ? 0.0f : 5.0f;
}

// Sparks from the rail while she rides it, kicked-up dust while she skates the ground.
void FairyFollower::ShowRailEffects(const tbVector3& p, f32 slopeY, bool attached, f32 t, f32 dt) {
    tbEnv* env = GetEnv();
    const f32 tilt = slopeY > 0.0f ? 0.4f : (slopeY < 0.0f ? -0.4f : 0.0f);
    if (env && attached && t > 0.25f && m_stateMachine.GetUpdateCount() % 8 == 0) {
        tbVector3 at = p + m_pAnim->GetOffset() + MakeFacingVector(m_kind == kKind_Zova ? 0.8f : 1.6f, tilt);
        at.z = m_railListener.GetRailPriority() + 0.2f;
        env->AddActor(new SpakEffect(env, at, IsFacingRight() ? -1.0f : 1.0f, 0, 0.0f));
    }
    if (env && !attached) {
        m_effectTimer -= dt;
        if (m_effectTimer <= 0.0f) {
            m_effectTimer = kKickUpPeriod;
            f32 d = ApplyFacing(1.0f);
            if (m_pAnim->IsPlaying("skateTurn")) d = -d;
            DebrisEffect::SpawnSpread(
                env, DebrisSpreadDef(p + tbVector3(d * 0.2f, -1.4f, 0.0f), 1).Toward(-d).Rise(18.0f, 22.0f));
        }
    }
}

void FairyFollower::UpdateRailGrind() {
    Player* owner = GetOwner();
    const f32 dt = StateStep();
    const f32 t = m_stateMachine.GetTimeInState();
    // On a scrolling rail course she is pushed on near the view's left edge, and one that
    // drops behind it goes back to following.
    const bool course = GrindRail::IsCourseLive();
    const f32 viewLeft = ViewLeft();
    if (course) m_railListener.SetHalfExtents(1.5f, 0.4f, 0.0f);
    bool fallsBack = false;
    const f32 extra = RailCourseExtraSpeed(course, GetPosition().x, viewLeft, &fallsBack);
    if (fallsBack) {
        ReturnToFollow();
        return;
    }
    m_railListener.SetTouchTolerance(0.0f, -0.2f, 0.0f);
    StepRailListener(dt);
    tbVector3 p = GetPosition();
    const bool attached = m_railListener.IsRiding() && m_railListener.GetRailSpeed() != 0.0f;
    const bool snapped = SnapToGround();
    if (snapped) p = GetPosition();
    if (attached) {
        if (m_railListener.IsRailReversed()) {
            FaceLeft();
        } else {
            FaceRight();
        }
    }
    const tbVector3 slope =
        attached ? m_railListener.GetDirection() : m_railListener.GetDirectionAhead(ApplyFacing(0.1f));
    // Skate turns toward the owner.
    const bool turning = (m_bRailFlag || snapped || !attached) && UpdateSkateTurn(owner, p.x, dt, t);
    f32 speedX = m_railListener.GetPublishedSpeed() + extra;
    if (!attached || snapped) speedX = ApplyFacing(kSkateSpeed);
    const f32 speedY = attached ? RailClimbSpeed(slope.y, snapped) : 0.0f;
    p = p + tbVector3(speedX * dt, speedY * dt, 0.0f);
    SetPosition(p);
    if (!turning) {
        if (m_kind == kKind_Zova) {
            PlayLoop("skate");
        } else {
            PlayLoop(slope.y > 0.0f ? "railGrindUp" : (slope.y < 0.0f ? "railGrindDown" : "railGrind"));
        }
    }
    ShowRailEffects(p, slope.y, attached, t, dt);
    if (!snapped && IsOwnerOffRail()) {
        if (m_stateTimer > 0.0f) m_stateTimer -= dt;
        if (m_stateTimer <= 0.0f) {
            ReturnToFollow();
            return;
        }
    }
    if (DistanceSqToOwnerPoint() > kRideLeaveSq) {
        ReturnToFollow();
        return;
    }
    if (!snapped && (m_bRailFlag || !m_railListener.IsRiding() ||
                     (m_railListener.IsAtRailEnd() && m_railListener.GetTimeOnRail() > 1.0f / 30.0f))) {
        m_velocity = tbVector3(speedX * kJumpKeep, kJumpUp, m_velocity.z);
        m_acceleration = tbVector3(0.0f, kJumpGravity, 0.0f);
        m_stateMachine.SetState(kFairyState_RailJump);
    }
    m_bRailFlag = snapped;
    if (RoomChangeEndsRide()) ReturnToFollow();
}

// --- 18: off the rail -----------------------------------------------------------------------------------

void FairyFollower::UpdateRailJump() {
    const f32 dt = StateStep();
    m_railListener.SetTouchTolerance(0.0f, -0.2f, 0.0f);
    StepRailListener(dt);
    const bool snapped = SnapToGround();
    if (m_railListener.IsRiding() || snapped) {
        m_velocity = tbVector3();
        m_acceleration = tbVector3();
        m_stateMachine.SetState(kFairyState_RailGrind);
        return;
    }
    if (GetPosition().y < m_moveFrom.y - kJumpDropLimit || RoomChangeEndsRide()) ReturnToFollow();
}

// --- 19 to 23: the rope balloon ----------------------------------------------------------------------------

void FairyFollower::EnterBalloon(int32 state) {
    FairyRopeRide* balloon = GetBalloonTarget();
    switch (state) {
        case kFairyState_BalloonApproach:
            m_pAnim->PlaySequence("idle", -1, 2.0f, false);
            m_pAnim->SetSpeed(2.0f);
            m_pAnim->SetVisible(true);
            BeginHover();
            break;
        case kFairyState_BalloonReach:
            m_pAnim->SetSpeed(1.0f);
            m_moveTo = GetPosition();
            m_moveFrom = GetPosition();
            if (balloon) m_moveTo = balloon->HangOnFeet(m_pAnim, IsFacingLeft());
            m_turnTween.Start(kFairyFollowerRailStatesCurveBob, 0.7f);
            m_bobTweenY.Start(kFairyFollowerRailStatesCurveTurn, 0.7f);
            break;
        case kFairyState_BalloonHang:
            PlayLoop("hangOn");
            if (balloon) {
                const tbVector3 hold = balloon->HangOnHands(m_pAnim);
                SetPosition(tbVector3(hold.x, hold.y, GetPosition().z));
                tbVector3 offset = m_pAnim->GetOffset();
                offset.z = hold.z;
                m_pAnim->SetOffset(offset);
                const Player* owner = GetOwner();
                g_sessionManager.AddRopeBalloon(GetAnimPath(), m_pAnim->GetFrameSet(),
                                                owner ? owner->GetPlayerIndex() : -1, 0, balloon->GetFlagByte());
            }
            break;
        case kFairyState_BalloonWait:
        case kFairyState_RopeWait:
            m_pAnim->SetVisible(false);
            m_bHideInCutscenes = false;
            break;
        default: break;
    }
}

bool FairyFollower::TakeReadySlot(FairyRopeRide* ride, bool needReady, bool stopAtFirst) {
    const Player* owner = GetOwner();
    const int32 index = owner ? owner->GetPlayerIndex() : -1;
    bool taken = false;
    for (int32 slot = 0; slot < ride->GetSlotCount(); ++slot) {
        const tbAnimComponent* anim = ride->GetSlotAnim(slot);
        tbActor* actor = ride->GetSlotActor(slot);
        if (!actor || !anim || !anim->IsFrameSet(GetAnimPath())) continue;
        if (needReady && ride->GetSlotState(slot) != FairyRopeRide::kSlot_Ready) continue;
        if (ride->GetSlotPlayer(slot) != index) continue;
        ride->SetSlotState(slot, FairyRopeRide::kSlot_Taken);
        ReturnToFollow();
        m_pAnim->SetVisible(true);
        const tbVector3 at = actor->GetPosition();
        SetPosition(tbVector3(at.x, at.y, 0.0f));
        taken = true;
        if (stopAtFirst) break;
    }
    return taken;
}

void FairyFollower::UpdateBalloon(int32 state) {
    FairyRopeRide* balloon = GetBalloonTarget();
    const f32 dt = StateStep();
    switch (state) {
        case kFairyState_BalloonApproach:
            HoverBob(tbVector3(0.5f, 0.5f, 0.0f), kFairyFollowerRailStatesCurveBob, 0.25f, 0.5f);
            if (!balloon) {
                ReturnToFollow();
                break;
            }
            FaceTowardX(m_balloonRef.Get()->GetPosition().x);
            if (m_stateMachine.GetTimeInState() > 0.2f) m_stateMachine.SetState(kFairyState_BalloonReach);
            break;
        case kFairyState_BalloonReach:
            m_turnTween.Update(dt);
            m_bobTweenY.Update(dt);
            if (!balloon) {
                ReturnToFollow();
                break;
            }
            m_moveTo = balloon->HangOnFeet(m_pAnim, IsFacingLeft());
            if (m_turnTween.IsDone()) m_stateMachine.SetState(kFairyState_BalloonHang);
            SetPosition(tbVector3(m_moveFrom.x + (m_moveTo.x - m_moveFrom.x) * m_turnTween.m_value,
                                  m_moveFrom.y + (m_moveTo.y - m_moveFrom.y) * m_bobTweenY.m_value, GetPosition().z));
            break;
        case kFairyState_BalloonHang: {
            if (!balloon) {
                ReturnToFollow();
                break;
            }
            const tbVector3 hold = balloon->HangOnHands(m_pAnim);
            SetPosition(tbVector3(hold.x, hold.y, GetPosition().z));
            tbVector3 offset = m_pAnim->GetOffset();
            offset.z = hold.z;
            m_pAnim->SetOffset(offset);
            m_pAnim->Update(0.0f);
            break;
        }
        case kFairyState_BalloonWait:
            if (balloon) TakeReadySlot(balloon, true, true);
            break;
        case kFairyState_RopeWait: {
            // The ride it grabbed, or the balloon target that stands for it.
            if (balloon) SetRideFromBalloon();
            FairyRopeRide* ride = GetRide();
            if (ride) TakeReadySlot(ride, balloon != nullptr, false);
            break;
        }
        default: break;
    }
}
