#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/DoroDoduzuHawfel.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

// The states in which something carries the king: the bird ride, the rat saver out of a pit,
// the skate on rails and ice, and the crash out of a skate.

namespace {

constexpr uint32 kRideClearedFlags = 0x80000c7fu;
constexpr uint32 kBirdRideFlags = 0x400088u;
constexpr f32 kBirdFlightSpeed = 8.0f;
constexpr f32 kBirdBounceSteerLock = 0.2f;
constexpr f32 kBirdSteerLock = 0.1f;
constexpr f32 kBirdBounceLock = 0.083333336f;
constexpr f32 kBirdFeatherInterval = 0.05f;
constexpr f32 kBirdShakeTime = 0.15f;
constexpr f32 kBirdHeadroom = 2.0f;
constexpr f32 kBirdFootroom = 1.6f;
constexpr int32 kBirdFlapSound = 253;

constexpr uint32 kRatRescueFlags = 0x401080u;
constexpr uint32 kRatHoverFlags = 0xC000B0u;
constexpr f32 kRatLiftTime = 0.75f;
constexpr f32 kRatHoverTime = 2.5f;
constexpr f32 kRatSteerDelay = 0.36666667f;
constexpr int32 kRatSound_Lift = 306;
constexpr int32 kRatSound_Rat = 813;

constexpr uint32 kSkateFlags = 0x400090u;
constexpr f32 kKingSkateSpeed = 14.5f;
constexpr f32 kSkateTurnTime = 0.18333334f;
constexpr f32 kSkateSprayInterval = 0.13333334f;
constexpr f32 kSkateHoldTime = 1.0f / 60.0f;
constexpr f32 kSkateHoldFall = -5.0f;
constexpr f32 kSkateMomentumDecay = 18.0f;
constexpr f32 kSkateContactGrace = 0.033333335f;
constexpr int32 kSkateSound_Start = 743;
constexpr int32 kSkateSound_Loop = 742;
constexpr int32 kSkateSound_Stop = 738;

constexpr uint32 kSkateCrashFlags = 0x22C808C0u;
constexpr f32 kSkateCrashPush = 9.0f;
constexpr int32 kSkateCrashSound = 785;

}  // namespace

bool DoroDoduzu::IsRideStateId(int32 s) { return s >= kState_BirdRide && s <= kState_SkateCrash; }

bool DoroDoduzu::RatSaveRefused(int32 armour, f32 health, bool completedSlot, int32 state) {
    const f32 need = completedSlot ? 4.0f : 8.0f;
    return armour != kArmour_RatSave || health <= need || state == kState_RatSave || state == kState_RatCarry;
}

bool DoroDoduzu::CanMountHawfel() const {
    const int32 s = m_state.GetState();
    return IsInputEnabled() && !IsDeadSettled() && !IsInDeathState() && s != 89 && !(s >= 133 && s <= 143) &&
           !(s >= 156 && s <= 166);
}

bool DoroDoduzu::IsRidingHawfel() const {
    return m_state.GetState() == kState_BirdRide ||
           (m_state.IsStatePending() && m_state.GetPendingState() == kState_BirdRide);
}

void DoroDoduzu::MountHawfel(tbActor* bird) {
    m_birdMount.Set(bird);
    m_flags.ClearFlags(kRideClearedFlags);
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
    GetVelocityFade().Reset();
    RequestState(kState_BirdRide, true);
}

void DoroDoduzu::EnterRide(int32 s, int32 prev) {
    switch (s) {
        case kState_BirdRide: EnterBirdRide(); return;
        case kState_RatSave: EnterRatRescue(prev); return;
        case kState_RatCarry: EnterRatHover(); return;
        case kState_Skate: EnterSkate(prev); return;
        case kState_SkateCrash: EnterSkateCrash(); return;
        default: return;
    }
}

void DoroDoduzu::UpdateRide(int32 s, f32 dt) {
    switch (s) {
        case kState_BirdRide: UpdateBirdRide(dt); break;
        case kState_RatSave: UpdateRatRescue(dt); break;
        case kState_RatCarry: UpdateRatHover(dt); break;
        case kState_Skate: UpdateSkate(dt); break;
        case kState_SkateCrash: UpdateSkateCrash(); break;
        default: break;
    }
    UpdateAppearance();
}

void DoroDoduzu::ExitRide(int32 left, int32 next) {
    switch (left) {
        case kState_BirdRide:
            if (!IsDeathStateId(next)) tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
            ApplyGravity();
            return;
        case kState_RatSave:
            ReleaseRatGrip();
            ExitRatSave(left, next);
            return;
        case kState_RatCarry: ExitRatSave(left, next); return;
        case kState_Skate: ExitSkate(next); return;
        default: return;
    }
}

// --- The bird ride ------------------------------------------------------------------------------------------

void DoroDoduzu::EnterBirdRide() {
    m_flags.SetFlagWord(kBirdRideFlags);
    SetBodyGravity(0.0f);
    m_flightVelocity = tbVector3(kBirdFlightSpeed * Facing(), kBirdFlightSpeed, 0.0f);
    PlayAnim("hawfelSit", -1, 1.0f, 0);
    if (m_anim) m_anim->Update(0.0f);
    m_steerCooldown = m_rideBounceCooldown = m_rideShake = 0.0f;
    m_featherTimer = kBirdFeatherInterval;
    OnLanded();
}

void DoroDoduzu::UpdateBirdRide(f32 dt) {
    auto* bird = dynamic_cast<DoroDoduzuHawfel*>(m_birdMount.Get());
    if (!bird || bird->GetState() == DoroDoduzuHawfel::kState_Vanish || m_celebratePending) {
        RequestState(kPlayerState_Fall);
        return;
    }
    if (bird->GetState() == DoroDoduzuHawfel::kState_Expire) {
        tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
        AlignSpriteToBody();
        return;
    }
    const f32 frame = dt;
    m_rideBounceCooldown = m_rideBounceCooldown > frame ? m_rideBounceCooldown - frame : 0.0f;
    m_steerCooldown = m_steerCooldown > dt ? m_steerCooldown - dt : 0.0f;
    bool flipped = false;
    bool bounced = false;
    bool steered = false;
    // Sideways: a wall bounces him back; a held direction against the flight turns him.
    if (m_body && m_body->IsBlockedHorizontally(m_flightVelocity.x) && m_rideBounceCooldown <= 0.0f) {
        m_flightVelocity.x = -m_flightVelocity.x;
        m_steerCooldown = kBirdBounceSteerLock;
        bounced = flipped = true;
    } else if (m_steerCooldown <= 0.0f &&
               ((IsHoldingLeft() && m_flightVelocity.x > 0.0f) || (IsHoldingRight() && m_flightVelocity.x < 0.0f))) {
        m_flightVelocity.x = -m_flightVelocity.x;
        m_steerCooldown = kBirdSteerLock;
        steered = flipped = true;
    }
    // Up and down: the view's top and bottom turn him as walls do; so do held directions.
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition();
    const bool rising = m_flightVelocity.y > 0.0f;
    const bool ready = m_steerCooldown <= 0.0f;
    bool turnY = false;
    if (rising) {
        turnY = (camera && camera->IsAboveView(at.y + kBirdHeadroom, -1.0f, 1.0f, false)) || (ready && IsHoldingDown());
    } else {
        turnY = (camera && camera->IsBelowView(at.y - kBirdFootroom, -1.0f, 1.0f, false)) || (ready && IsHoldingUp());
    }
    if (turnY) {
        m_flightVelocity.y = -m_flightVelocity.y;
        m_steerCooldown = kBirdSteerLock;
        steered = flipped = true;
    } else if (m_body && m_body->IsBlockedVertically(m_flightVelocity.y)) {
        m_flightVelocity.y = -m_flightVelocity.y;
        m_steerCooldown = kBirdBounceSteerLock;
        flipped = true;
    }
    if (flipped) PlaySound(kBirdFlapSound, tbRandom::Range(0.5f, 0.7f));
    tbPhysicsUtils::SetBodyVelocity(m_body, m_flightVelocity);
    if (steered || m_rideBounceCooldown <= 0.0f) FaceDirection(m_flightVelocity.x);
    if (bounced) m_rideBounceCooldown = kBirdBounceLock;
    if (IsAttackPressed() || IsRelicPressed()) m_rideShake = kBirdShakeTime;
    m_featherTimer -= frame;
    if (m_featherTimer <= 0.0f) {
        m_featherTimer += kBirdFeatherInterval;
        if (m_screen) {
            DebrisEffect::SpawnRandomPiece(m_screen, GetPosition() + tbVector3(-0.2f * Facing(), 0.0f, 0.0f),
                                           -0.1f * Facing());
        }
    }
    if (m_rideShake > 0.0f) {
        m_rideShake = m_rideShake > frame ? m_rideShake - frame : 0.0f;
        ShiftSprite(tbVector3(tbRandom::Range(-0.2f, 0.2f), tbRandom::Range(-0.2f, 0.2f), 0.0f));
    } else {
        AlignSpriteToBody();
    }
    if (m_anim) m_anim->Update(0.0f);
}

// --- The rat saver ------------------------------------------------------------------------------------------

void DoroDoduzu::EnterRatRescue(int32 prev) {
    m_speedX = 0.0f;
    m_flags.SetFlagWord(kRatRescueFlags);
    PlayAnim("jumpLift", -1, 1.0f, 0);
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
    SetBodyGravity(0.0f);
    PlayEffect("playerZova/ratSaver.anb", "jumpLift", -1, 1.0f, true);
    if (m_effectAnim) m_effectAnim->SetOffset(tbVector3(0.0f, 0.0f, -0.2f));
    ShowEffect(true);
    m_ratGrip = true;
    TryStandUp();
    m_riseEase.m_begin = 0.0f;
    m_riseEase.m_change = 1.0f;
    m_riseEase.Start(1, kRatLiftTime);
    m_bobPhase = 0.0f;
    GetVelocityFade().Reset();
    PlaySound(kRatSound_Lift);
    PlaySound(kRatSound_Rat);
    ++m_rescueCount;
    // A rescue straight out of a spike hit has already paid for itself.
    if (prev != kPlayerState_SpikeHit) m_combat.ReduceHealth(IsCompletedSlot() ? 4.0f : 8.0f, true);
    m_invulnTime = 2.5f;
    SetInvulnerableBlink(0.033333335f);
    ClearComboValues();
    if (m_screen) DebrisEffect::SpawnDigBurst(m_screen, GetPosition() + tbVector3(0.0f, 1.6f, 0.0f));
}

void DoroDoduzu::ReleaseRatGrip() {
    if (!m_ratGrip) return;
    m_ratGrip = false;
}

void DoroDoduzu::UpdateRatLift(f32 dt, bool holdWhenDone) {
    if (m_body && !m_body->IsTouchingCeiling() && !m_riseEase.IsDone()) m_riseEase.Update(dt);
    if (holdWhenDone && m_riseEase.IsDone()) {
        tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
        SetBodyGravity(0.0f);
    } else if (m_body) {
        SetVelocityY((1.0f - m_riseEase.m_value) * 40.0f + 10.0f);
    }
    if (m_riseEase.IsDone()) {
        const f32 bob = 0.3f * std::sin(m_bobPhase * 6.2831855f) - m_collisionOffset.y;
        m_bobPhase += dt;
        ShiftSprite(tbVector3(m_spriteShift.x, bob, 0.0f));
        if (m_effectAnim) m_effectAnim->SetOffset(tbVector3(m_spriteShift.x, bob, -0.2f));
    }
}

void DoroDoduzu::UpdateRatRescue(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    TryStandUp();
    if (m_ratGrip && (t > 0.7f || (t > 0.2f && m_body && GetBodyVelocity().y < 0.0f))) ReleaseRatGrip();
    UpdateRatLift(dt, false);
    if (t > kRatSteerDelay) UpdateAirControl(dt, 5.0f, 7.0f);
    if (t > kRatLiftTime) RequestState(IsJumpPressed() ? int32(kPlayerState_Jump) : int32(kState_RatCarry), true);
}

void DoroDoduzu::EnterRatHover() {
    m_flags.SetFlagWord(kRatHoverFlags);
    PlayAnim("jumpLift", -1, 1.0f, 0);
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
    SetBodyGravity(0.0f);
    GetVelocityFade().Reset();
    ShowEffect(true);
    if (m_effectAnim) m_effectAnim->SetOffset(tbVector3(0.0f, 0.0f, -0.2f));
}

void DoroDoduzu::UpdateRatHover(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    TryStandUp();
    // The sprite drifts back over the body before the rat lets go.
    if (t > 2.0f && (m_state.GetUpdateCount() & 1) == 0 && m_spriteShift.x != 0.0f) {
        const f32 step = m_spriteShift.x > 0.0f ? -0.1f : 0.1f;
        const f32 x = std::fabs(m_spriteShift.x) <= 0.1f ? 0.0f : m_spriteShift.x + step;
        ShiftSprite(tbVector3(x, m_spriteShift.y, 0.0f));
    }
    UpdateRatLift(dt, true);
    UpdateAirControl(dt, 30.0f, 7.0f);
    if (t > kRatHoverTime || IsJumpPressed()) RequestState(kPlayerState_Jump, true);
}

// --- Skating ------------------------------------------------------------------------------------------------

bool DoroDoduzu::IsOnSkatingSurface() const {
    return m_body && m_body->IsOnGround() && (m_body->GetGroundCategories() & kPhysCategory_Ice) != 0;
}

f32 DoroDoduzu::RailDirection() const { return m_rail.IsRailReversed() ? -1.0f : 1.0f; }

void DoroDoduzu::EnterSkate(int32 prev) {
    m_flags.SetFlagWord(kSkateFlags);
    PlayAnim("skate", -1, 1.0f, 0);
    m_sprayTimer = 0.0f;
    PlaySound(kSkateSound_Start);
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
    if (m_body) m_body->ClearMovement();
    ApplyGravity();
    m_railAttached = false;
    if (m_rail.IsRiding() && m_rail.GetRailSpeed() != 0.0f) {
        m_railAttached = true;
        FaceDirection(RailDirection());
    } else if (prev == kState_BashSkid) {
        PlayAnim("skateTurn", 1, 1.0f, 1);
        FaceDirection(-Facing());
    } else {
        TryTurnAround();
    }
    if (m_anim) m_anim->Update(0.0f);
    m_skateSpeed = kKingSkateSpeed * Facing();
    m_storedFacing = Facing();
    OnLanded();
    if (m_railAttached) {
        m_rail.SetRiderSpeed(m_skateSpeed);
        return;
    }
    if (m_screen) {
        const tbVector3 offset = m_anim ? m_anim->GetOffset() : tbVector3();
        DebrisEffect::SpawnSmallBurst(m_screen, GetPosition() + tbVector3(offset.x, 0.2f, 0.0f));
    }
    StartSlide(m_skateSpeed, 1);
    m_speedX = m_skateSpeed;
}

void DoroDoduzu::StartSkateTurn() {
    m_skateTurn.m_begin = 0.0f;
    m_skateTurn.m_change = 1.0f;
    m_skateTurn.Start(17, kSkateTurnTime);
}

void DoroDoduzu::LeaveSkateRail(const f32 dt) {
    UpdateSlide(dt);
    if (IsOnGroundNow()) {
        RequestState(IsOnSkatingSurface() ? int32(kState_Skate) : int32(kPlayerState_Run));
        m_speedX = m_glideLaunch;
        m_glideLaunch = 0.0f;
    } else {
        const tbVector3 ahead = m_rail.GetDirectionAhead(1.0f);
        const f32 rise = ahead.y > 0.01f ? 16.0f : (ahead.y < -0.01f ? kSkateHoldFall : 5.0f);
        if (m_body) SetVelocityY(rise);
        RequestState(kPlayerState_Fall);
    }
}

f32 DoroDoduzu::EndSkateTurn() {
    PlayAnim("skate", -1, 1.0f, 0);
    if (m_railAttached) {
        FaceDirection(RailDirection());
    } else {
        FaceDirection(-Facing());
    }
    m_storedFacing = Facing();
    const f32 direction = Facing();
    m_glideLaunch = direction * kKingSkateSpeed;
    m_skateHold = kSkateHoldTime;
    if (m_body) SetVelocityY(kSkateHoldFall);
    return direction;
}

f32 DoroDoduzu::TurnSkateBack(f32 direction) {
    if (m_railAttached) {
        PlayAnim("skateTurnFull", -1, 1.0f, 0);
        direction = RailDirection();
    } else {
        PlayAnim("skateTurn", 1, 1.0f, 1);
        m_sprayTimer = 0.0f;
        StartSkateTurn();
        m_storedFacing = -Facing();
    }
    return direction;
}

void DoroDoduzu::SkateOnGround(const f32 dt) {
    m_speedX = m_glideLaunch;
    f32 carry = m_glideLaunch;
    if (std::fabs(m_bashSpeed) > kKingSkateSpeed) {
        const f32 decay = kSkateMomentumDecay * dt;
        m_bashSpeed += m_bashSpeed > 0.0f ? -decay : decay;
        carry = m_bashSpeed;
    }
    if (m_body) m_body->AddMovementX(carry);
    const bool stillTurning = m_anim && m_anim->IsPlaying("skateTurn");
    if (!stillTurning && m_body && m_body->IsBlockedHorizontally(Facing())) {
        RequestState(kState_SkateCrash);
        return;
    }
    m_sprayTimer -= dt;
    if (m_sprayTimer <= 0.0f) {
        m_sprayTimer += kSkateSprayInterval;
        const f32 side = stillTurning ? -Facing() : Facing();
        if (m_screen) {
            DebrisEffect::SpawnRandomPiece(m_screen, GetPosition() + tbVector3(0.2f * side, -1.4f, 0.0f), -side);
        }
    }
}

void DoroDoduzu::UpdateSkate(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    if (t >= 0.3f && t - dt < 0.3f && !IsSoundPlaying(kSkateSound_Loop)) PlaySound(kSkateSound_Loop);
    const bool onRail = m_rail.IsRiding();
    // The rail gave out under him, or ran out: back to his feet or off into the air.
    if (m_railAttached && (!onRail || (m_rail.IsAtRailEnd() && m_rail.GetTimeOnRail() > kSkateContactGrace))) {
        LeaveSkateRail(dt);
        return;
    }
    const bool skating = m_railAttached || IsOnSkatingSurface() || m_skateHold > 0.0f;
    if (!skating) {
        UpdateSlide(dt);
        if (onRail) {
            m_railAttached = true;
        } else {
            RequestState(IsOnGroundNow() ? kPlayerState_Idle : kPlayerState_Fall);
        }
        return;
    }
    if (m_skateHold > 0.0f) {
        m_skateHold = m_skateHold > dt ? m_skateHold - dt : 0.0f;
        if (m_body) SetVelocityY(kSkateHoldFall);
    }
    m_flags.SetFlags(8u);
    f32 base = kKingSkateSpeed;
    f32 direction = Facing();
    const bool turning = m_anim && (m_anim->IsPlaying("skateTurn") || m_anim->IsPlaying("skateTurnFull"));
    const bool heldBack = (Facing() > 0.0f && IsHoldingLeft()) || (Facing() < 0.0f && IsHoldingRight());
    const bool heldOn = (Facing() > 0.0f && IsHoldingRight()) || (Facing() < 0.0f && IsHoldingLeft());
    if (turning) {
        if (m_railAttached) {
            direction = RailDirection();
        } else {
            if (!m_skateTurn.IsDone()) m_skateTurn.Update(dt);
            base = (1.0f - m_skateTurn.m_value) * 8.0f;
        }
        const bool ended = m_anim->HasFinished("skateTurn") || (m_anim->IsPlaying("skateTurnFull") && heldOn) ||
                           (!m_railAttached && m_skateTurn.IsDone());
        if (ended) direction = EndSkateTurn();
    } else if (heldBack) {
        direction = TurnSkateBack(direction);
        base = 0.0f;
    }
    f32 speed = base;
    if (m_railAttached) {
        FaceDirection(RailDirection());
        direction = RailDirection();
        speed = std::fabs(m_rail.GetRailSpeed());
    }
    m_glideLaunch = direction * speed;
    if (!m_moveTween.IsDone()) {
        m_moveTween.Update(dt);
        m_glideLaunch += 4.5f * (1.0f - m_moveTween.m_value) * direction;
    }
    if (m_railAttached) {
        m_rail.SetRiderSpeed(m_glideLaunch);
        m_speedX = m_glideLaunch;
        return;
    }
    SkateOnGround(dt);
}

void DoroDoduzu::ExitSkate(int32 next) {
    m_rail.Detach();
    m_railAttached = false;
    StopSound(kSkateSound_Start, true);
    StopSound(kSkateSound_Loop, true);
    PlaySound(kSkateSound_Stop);
    if (m_anim && m_anim->IsPlaying("skateTurn") && next != kPlayerState_Hurt && next != kState_SkateCrash &&
        next != 143) {
        FaceDirection(m_storedFacing);
    }
    m_bashSpeed = 0.0f;
}

void DoroDoduzu::EnterSkateCrash() {
    PlayAnim("roll", 1, 1.0f, 1);
    ApplyGravity();
    m_bashSpeed = 0.0f;
    m_speedX = 0.0f;
    m_glideLaunch = 0.0f;
    ResetBashMomentum();
    ResetMoveTimers();
    m_flags.SetFlagWord(kSkateCrashFlags);
    if (m_body) SetVelocityY(16.0f);
    PlaySound(kSkateCrashSound);
}

void DoroDoduzu::UpdateSkateCrash() {
    const f32 t = m_state.GetTimeInState();
    if (m_anim && m_anim->HasFinished("roll")) {
        FinishMove(false);
        return;
    }
    if (t > 0.16666667f) m_flags.SetFlags(0x90000u);
    const bool steering = t > 0.16666667f && (IsHoldingLeft() || IsHoldingRight());
    if (!steering && m_body) m_body->AddMovementX(-kSkateCrashPush * Facing());
}
