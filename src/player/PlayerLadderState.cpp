// The player's climbing state: onto the ladder, up and down it, up over its top, off its bottom
// and off by a jump, and what leaving it gives back.
#include "anim/tbAnimComponent.h"
#include "framework/gkLevelHooks.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"

namespace {

/// The collision mask bit that a climbing player drops (and gets back when it leaves).
constexpr uint32 kClimbMaskBit = kPhysCategory_Soft;
constexpr uint32 kLadderMaskBit = kPhysCategory_Ladder;
constexpr uint32 kCondition_LadderUp = 0x100u;
/// Where the get-up pose stands above the ladder's top, where it leaves the pose when it ends
/// going up, and where a get-up turned back down puts the player.
constexpr f32 kGetUpHeight = 1.1f;
constexpr f32 kGetUpDoneHeight = 1.4f;
constexpr f32 kGetUpBackHeight = 0.4f;
/// The moving ladder's entity type.
constexpr int32 kLadderEntityMoving = 324;
/// At a locked top the body's top stays this much above the ladder's.
constexpr f32 kLockedTopClearance = 0.1f;
/// Near the top: the top raised by this much.
constexpr f32 kNearTopMargin = 0.4f;
constexpr f32 kRegrabDelay = 0.2f;
constexpr const char* kClimb = "ladderClimb";
constexpr const char* kGetUp = "ladderClimbGetUp";

}  // namespace

bool Player::IsNearLadderTop() const {
    if (!m_ladder) return false;
    return m_ladder->GetPosition().y + m_ladder->GetHalfExtents().y + kNearTopMargin <= GetPosition().y;
}

void Player::PlaceAtHeight(f32 y) {
    const tbVector3 at(GetPosition().x, y, GetPosition().z);
    SetPosition(at, false);
    if (m_body) m_body->SetPosition(at);
}

void Player::EnterLadderState() {
    m_cameraLag = GetPosition();
    if (m_body) {
        m_body->ClearMovement();
        m_body->RemoveMaskBits(kClimbMaskBit);
    }
    SetVelocity(tbVector3());
    SetBodyGravity(0.0f);
    m_speedX = 0.0f;
    ResetAirActions();
    m_rail.SetEnabled(false);
    m_velocityFade.Reset();
    m_displacer.SetMode(ProximityDisplacerListener::kMode_Stand);
    if (m_ladderEnterFlag != 0.0f) m_flags.ClearFlags(kCondition_LadderUp);
    tbPhysicsComponentBox2D* ladder = LiveLadder();
    if (ladder) {
        const tbVector3 lp = ladder->GetPosition();
        const f32 half = ladder->GetHalfExtents().y;
        const f32 top = lp.y + half, bottom = lp.y - half;
        tbVector3 at(lp.x, GetPosition().y, GetPosition().z);
        if (!IsAtLadderTop()) {
            PlayAnim(kClimb, -1, 1.0f, 1);
        } else if (!IsNotOnLockedPlatform()) {
            if (at.y > top) at.y = top;
            PlayAnim(kClimb, -1, 1.0f, 1);
        } else {
            PlayAnim(kGetUp, 1, 1.0f, 1);
            if (at.y > top + kGetUpHeight) at.y = top + kGetUpHeight;
        }
        if (at.y < bottom) at.y = bottom;
        SetPosition(at, false);
        if (m_body) m_body->SetPosition(at);
    }
    if (m_body) m_body->RemoveMaskBits(kLadderMaskBit);
    // A moving ladder starts when grabbed and updates before its climbers from now on.
    tbActor* ladderEntity = m_ladderHasEntity ? m_ladderEntity.Get() : nullptr;
    if (ladderEntity && ladderEntity->GetTypeKey() == kLadderEntityMoving && gkLevelHooks::Get().grabMovingLadder)
        gkLevelHooks::Get().grabMovingLadder(ladderEntity);
}

void Player::UpdateLadderState() {
    if (m_autoMove) {
        if (!(m_anim && m_anim->IsPlaying(kClimb))) PlayAnim(kClimb, -1, 1.0f, 1);
        if (m_anim) m_anim->SetSpeed(1.0f);
        return;
    }
    tbPhysicsComponentBox2D* ladder = LiveLadder();
    if (!ladder) {
        m_displacer.SetMode(ProximityDisplacerListener::kMode_Push);
        RequestState(kPlayerState_Fall);
        return;
    }
    const f32 top = ladder->GetPosition().y + ladder->GetHalfExtents().y;
    const bool getUp = m_anim && m_anim->IsPlaying(kGetUp);
    const bool up = IsHoldingUp(), down = IsHoldingDown();
    f32 v = up ? m_ladderSpeed : (down ? -m_ladderSpeed : 0.0f);
    const f32 m = m_ladderCarry.y + v;
    if (getUp) {
        if (m < 0.0f) {
            v = StepGetUpBack(top, v);
        } else {
            if (StepGetUp(top, &v)) return;
        }
    } else if (m < 0.0f) {
        v = StepLadderDown(v);
    } else if (m > 0.0f) {
        v = StepLadderUp(top, v);
    }
    ApplyLadderSpeed(up, down, v);
    if (IsHoldingRight()) {
        FaceRight();
    } else if (IsHoldingLeft()) {
        FaceLeft();
    }
    if (IsJumpPressed() && !up) {
        m_jumpBuffer = 0;
        m_displacer.SetMode(ProximityDisplacerListener::kMode_Push);
        RequestState(kPlayerState_Fall);
        m_ladderRegrabDelay = kRegrabDelay;
    }
}

f32 Player::StepLadderDown(f32 v) {
    if (IsOnGround() && !IsNearLadderTop()) {
        RequestState(kPlayerState_Idle);
        m_displacer.SetMode(ProximityDisplacerListener::kMode_Push);
        m_ladderCarry = tbVector3();
    } else if (!IsBelowLadderBottom(0.0f)) {
        if (m_displacer.IsOverOther()) {
            if (m_anim) m_anim->SetSpeed(1.0f);
            SetVelocity(tbVector3());
            v = 0.0f;
            if (m_ladderCarry.y < 0.0f) m_ladderCarry.y = 0.0f;
        }
    } else {
        m_displacer.SetMode(ProximityDisplacerListener::kMode_Push);
        RequestState(kPlayerState_Fall);
        m_ladderRegrabDelay = kRegrabDelay;
        v = 0.0f;
        if (m_ladderCarry.y < 0.0f) m_ladderCarry.y = 0.0f;
    }
    return v;
}

f32 Player::StepLadderUp(f32 top, f32 v) {
    if (IsNearLadderTop() && IsNotOnLockedPlatform()) {
        PlaceAtHeight(top + kGetUpHeight);
        PlayAnim(kGetUp, 1, 1.0f, 1);
        v = 0.0f;
        if (m_ladderCarry.y > 0.0f) m_ladderCarry.y = 0.0f;
    } else if (IsAtLadderTop() && !IsNotOnLockedPlatform()) {
        PlaceAtHeight(top + kLockedTopClearance - 2.0f * (m_body ? m_body->GetHalfExtents().y : 0.0f));
        PlayAnim(kClimb, -1, 1.0f, 1);
        v = 0.0f;
        if (m_ladderCarry.y > 0.0f) m_ladderCarry.y = 0.0f;
    } else if (m_displacer.IsUnderOther()) {
        if (m_anim) m_anim->SetSpeed(1.0f);
        v = 0.0f;
        if (m_ladderCarry.y > 0.0f) m_ladderCarry.y = 0.0f;
    }
    return v;
}

f32 Player::StepGetUpBack(f32 top, f32 v) {
    if (v < 0.0f) v = 0.0f;
    if (m_anim && m_anim->HasFinished(kGetUp)) {
        PlayAnim(kClimb, -1, 1.0f, 1);
        PlaceAtHeight(top + kGetUpBackHeight);
    }
    return v;
}

bool Player::StepGetUp(f32 top, f32* v) {
    // While getting up, climbing on is ignored; once the pose ends the player stands above.
    if (*v > 0.0f) *v = 0.0f;
    if (m_anim) m_anim->SetSpeed(1.0f);
    if (!(m_anim && m_anim->HasFinished(kGetUp))) return false;
    PlaceAtHeight(top + kGetUpDoneHeight);
    RequestState(kPlayerState_Idle);
    m_ladderCarry = tbVector3();
    return true;
}

void Player::ApplyLadderSpeed(bool up, bool down, f32 v) {
    if (up) {
        if (m_ladderEnterFlag != 0.0f) {
            m_flags.SetFlags(kCondition_LadderUp);
            m_ladderEnterFlag = 0.0f;
        }
        if (v > 0.0f && m_anim) m_anim->SetSpeed(1.0f);
        SetVelocity(tbVector3(0.0f, v > 0.0f ? m_ladderSpeed : 0.0f, 0.0f));
    } else if (down) {
        if (v < 0.0f && m_anim) m_anim->SetSpeed(1.0f);
        SetVelocity(tbVector3(0.0f, v < 0.0f ? -m_ladderSpeed : 0.0f, 0.0f));
    } else if (m_anim && m_anim->IsPlaying(kClimb)) {
        SetVelocity(tbVector3());
        m_anim->SetSpeed(0.0f);
    }
}

void Player::ExitLadderState(int32 next) {
    m_railAllowed = true;
    m_rail.SetEnabled(true);
    if (next != kPlayerState_Hurt && next != kPlayerState_DeathFall && next != kPlayerState_FloatUp) StopBody();
    const f32 step = m_state.GetDeltaTime();
    if (!m_touchingLadder && m_keepMomentum && step != 0.0f) m_speedX = m_ladderDelta.x / step;
    ApplyGravity();
    if (m_ladderRegrabDelay <= 0.0f && !m_touchingLadder) {
        m_displacer.SetMode(ProximityDisplacerListener::kMode_Push);
        if (m_body) m_body->AddMaskBits(kLadderMaskBit);
    }
    if (m_body) m_body->AddMaskBits(kClimbMaskBit);
}
