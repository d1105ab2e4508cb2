// The player's movement and physics: the run speed operations, gravity and the fall cap, landing,
// the collision reactions to water, ice, ladders, bounce pads, springs and hazards, launches and
// pushes, the ladder carry and the probes other code uses to look around the player.
#include "player/Player.h"

#include <cmath>
#include <string>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/NoRespawnZone.h"
#include "framework/gkEnv.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/CrushDetector.h"
#include "player/JoltSource.h"
#include "player/OxygenBubbleComponent.h"
#include "player/PlayerRules.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"

namespace {

constexpr f32 kCoyoteTime = 1.0f / 30.0f;
constexpr f32 kWaterFallCap = -10.0f;
constexpr f32 kAirborneGrace = 0.5f;
constexpr f32 kPlayerPhysicsBounceSpeed = 52.0f;
constexpr f32 kBlockBounceSpeed = 45.0f;
constexpr f32 kBounceDownFactor = 48.0f;
constexpr f32 kImpulseSpeed = 32.0f;
constexpr f32 kImpulseTime = 0.4333f;
constexpr f32 kPlayerPhysicsStandNormal = 0.5f;
constexpr f32 kPlayerPhysicsSideNormal = 0.1f;
constexpr f32 kLadderPushDelay = 0.2f;
/// A contact pushes a climber off only with a sound normal and a body moving into him.
constexpr f32 kLadderPushNormal = 0.5f;
constexpr f32 kLadderPushSpeed = 0.0001f;
/// A hazard's collision flags: the sides it hurts from sideways, from above and below, and a
/// death zone's four sides.
constexpr uint64 kHazardFlags_Sideways = 0x1800u;
constexpr uint64 kHazardFlags_Upright = 0x6000u;
constexpr uint64 kDeathZoneSideFlags = 0x7800u;
constexpr f32 kWaterInVolume = 0.5f;
constexpr f32 kFastIceWall = 1.5f;
constexpr f32 kSlideBrake = 5.0f;

// Entity types the reactions single out.
constexpr int32 kEntity_BounceBlockA = 262;
constexpr int32 kEntity_BounceBlockB = 263;
constexpr int32 kEntity_Spring = 268;

// Probes.
constexpr f32 kPlayerPhysicsGroundProbeDrop = 0.01f;
constexpr f32 kClearProbeInset = 0.2f;
constexpr f32 kClearProbeStart = 1.0f;
constexpr f32 kClearProbeExtra = 2.9f;
constexpr f32 kPlayerPhysicsViewEdgeMargin = 1.0f;
constexpr f32 kProbeDepth = 10.0f;

// Effects.
constexpr int32 kPlayerPhysicsEffect_Splash = 1;
constexpr int32 kEffect_SplashVersus = 43;
/// The versus splash throws a burst of its own above the surface.
constexpr int32 kEffect_SplashBurst = 3;

// Sound events.
constexpr int32 kSound_Jolt = 325;
constexpr int32 kSound_WaterIn = 437;
constexpr int32 kSound_WaterOut = 438;

// Session flags.
constexpr int32 kFlag_IceSlow = 161;
constexpr int32 kFlag_IceSlower = 162;
constexpr int32 kFlag_LongSlide = 179;

tbActor* OwnerActor(const tbPhysicsComponentBox2D* body) {
    return body ? dynamic_cast<tbActor*>(body->GetOwner()) : nullptr;
}

}  // namespace

// --- Movement and physics ------------------------------------------------------------------------

void Player::SetBodyGravity(f32 gravity) {
    if (tbPhysicsCharacterBox2D::IsCharacter(m_body))
        static_cast<tbPhysicsCharacterBox2D*>(m_body)->m_acceleration.y = gravity;
}

void Player::StopBody() {
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
    if (m_body) m_body->ClearMovement();
}

void Player::StopBodyX() {
    tbVector3 v = tbPhysicsUtils::GetBodyVelocity(m_body);
    v.x = 0.0f;
    tbPhysicsUtils::SetBodyVelocity(m_body, v);
    if (m_body) m_body->SetMovement(tbVector3(0.0f, m_body->GetMovement().y, 0.0f));
}

void Player::SetVelocityX(f32 x) {
    tbVector3 v = tbPhysicsUtils::GetBodyVelocity(m_body);
    v.x = x;
    tbPhysicsUtils::SetBodyVelocity(m_body, v);
}

void Player::SetVelocityY(f32 y) {
    tbVector3 v = tbPhysicsUtils::GetBodyVelocity(m_body);
    v.y = y;
    tbPhysicsUtils::SetBodyVelocity(m_body, v);
}

f32 Player::BodyVY() const { return tbPhysicsUtils::GetBodyVelocity(m_body).y; }

tbPhysicsComponentBox2D* Player::LiveLadder() {
    // A ladder owned by an entity is valid only while that entity lives.
    if (m_ladder && m_ladderHasEntity && !m_ladderEntity) {
        SetLadder(nullptr);
        m_ladderHasEntity = false;
        m_touchingLadder = false;
    }
    return m_ladder;
}

void Player::DecelerateX(f32 amount) {
    if (m_speedX > 0.0f) {
        m_speedX = m_speedX > amount ? m_speedX - amount : 0.0f;
    } else if (m_speedX < 0.0f) {
        m_speedX = m_speedX < -amount ? m_speedX + amount : 0.0f;
    }
}

void Player::ApplyFriction(f32 amount) {
    if (m_moveFlags & kMove_OnIce) return;
    DecelerateX(amount);
    if (m_body) m_body->AddMovementX(m_speedX);
}

void Player::SlowDown(f32 decelX, f32 brakeY) {
    const f32 dt = m_state.GetDeltaTime();
    if (decelX != 0.0f) DecelerateX(decelX * dt);
    if (brakeY == 0.0f || !m_body) return;
    tbVector3 v = tbPhysicsUtils::GetBodyVelocity(m_body);
    const f32 before = v.y;
    SetBodyGravity(v.y > 0.0f ? -brakeY : brakeY);
    const f32 next = v.y + (v.y > 0.0f ? -brakeY : brakeY) * dt;
    if (std::fabs(next) < 1.0f || (next > 0.0f) != (before > 0.0f)) {
        SetBodyGravity(0.0f);
        v.y = 0.0f;
        tbPhysicsUtils::SetBodyVelocity(m_body, v);
    }
}

void Player::AccelerateX(f32 accel, f32 maxSpeed, bool horizontal) {
    if (horizontal) {
        m_speedX = ClampF(m_speedX + accel * m_state.GetDeltaTime(), -maxSpeed, maxSpeed);
        return;
    }
    SetBodyGravity(accel);
    tbVector3 v = tbPhysicsUtils::GetBodyVelocity(m_body);
    v.y = ClampF(v.y, -maxSpeed, maxSpeed);
    tbPhysicsUtils::SetBodyVelocity(m_body, v);
}

void Player::TryTurnAround() {
    const bool left = m_scriptedInput[kScripted_LeftHeld] || (m_controller && ActionHeldOrPressed(LeftActionName()));
    const bool right = m_scriptedInput[kScripted_RightHeld] || (m_controller && ActionHeldOrPressed(RightActionName()));
    if (left && IsFacingRight()) {
        FlipFacing();
    } else if (right && !IsFacingRight()) {
        FlipFacing();
    }
}

tbVector3 Player::GetThrowVelocity(bool strong) const {
    const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    return strong ? tbVector3(1.7f * facing, 0.8f, 0.0f) : tbVector3(1.4f * facing, 1.8f, 0.0f);
}

void Player::ApplyGravity() { SetBodyGravity(m_gravity); }

void Player::ResetGravity() {
    m_gravity = kGravity;
    SetBodyGravity(m_gravity);
}

void Player::RestoreFeetSensorFilter() {
    if (m_feetSensor) m_feetSensor->SetCollisionFilter(0, kFeetSensorMask);
}

void Player::LandOrFall() {
    PlaySound(kPlayerSound_Land);
    if (IsOnGround()) {
        ResetAirActions();
        RequestState(kPlayerState_Idle);
    } else {
        RequestState(kPlayerState_Fall);
    }
}

void Player::AlignSpriteToBody() {
    if (!m_anim) return;
    const tbVector3 offset = m_anim->GetOffset();
    m_anim->SetOffset(tbVector3(0.0f, m_alignedSpriteY, offset.z));
}

void Player::Jolt(f32 speedY, f32 seconds) {
    m_velocityFade.SetY(speedY, seconds);
    m_fadeStartY = speedY;
    tbVector3 v = tbPhysicsUtils::GetBodyVelocity(m_body);
    v.y = 0.0f;
    tbPhysicsUtils::SetBodyVelocity(m_body, v);
    if (m_lastSound != kSound_Jolt) PlaySound(kSound_Jolt, 0.7f);
    if (m_iconMode || m_flags.HasAnyFlag(kPlayerCond_NoJolt)) return;
    if (speedY < 0.0f) {
        RequestState(kPlayerState_Fall);
    } else if (speedY > 0.0f) {
        RequestState(kPlayerState_SpringJump);
    }
}

void Player::ApplyImpulse(f32 x, f32 y, f32) {
    if (y != 0.0f) {
        m_velocityFade.SetY(kImpulseSpeed, kImpulseTime);
        m_fadeStartY = kImpulseSpeed;
    }
    if (x != 0.0f) {
        m_velocityFade.SetX(x * kImpulseSpeed, kImpulseTime);
        m_fadeStartX = x * kImpulseSpeed;
    }
    PlaySound(kSound_Jolt);
}

void Player::StopKnockback() {
    m_knockback.Start(0.0f, 0.0f, 0.0f);
    m_velocityFade.Reset();
    m_fadeStartX = m_fadeStartY = 0.0f;
}

void Player::UpdateMovementPhysics(f32 dt) {
    if (!m_body) return;
    tbVector3 v = tbPhysicsUtils::GetBodyVelocity(m_body);
    if (m_body->IsTouchingCeiling()) {
        if (v.y > m_move.maxRiseSpeed) v.y = m_move.maxRiseSpeed;
        if (m_fadeStartY > 0.0f) {
            m_velocityFade.ClearY();
            m_fadeStartY = 0.0f;
        }
    }
    if (m_body->IsOnGround() && m_fadeStartY < 0.0f) {
        m_velocityFade.ClearY();
        m_fadeStartY = 0.0f;
    }
    if (m_fadeStartX != 0.0f && m_body->IsTouchingWall(m_fadeStartX < 0.0f)) {
        m_velocityFade.ClearX();
        m_fadeStartX = 0.0f;
        v.x = 0.0f;
    }
    if (m_coyoteTime > 0.0f) {
        m_coyoteTime -= dt;
    } else if (m_body->IsOnGround()) {
        m_lastGroundContact = int32(m_body->GetGroundCategories());
    }
    UpdateGroundRecord();
    if (m_flags.HasAnyFlag(kPlayerCond_Airborne) && !m_body->IsOnGround()) {
        if (m_aliveTime > kAirborneGrace) {
            if (m_wasOnGround) m_coyoteTime = kCoyoteTime;
            RequestState(kPlayerState_Fall);
        } else if ((m_state.GetUpdateCount() & 1) == 0) {
            RequestState(kPlayerState_Fall);
        }
        if (v.y > 0.0f) v.y = 0.0f;
    }
    if ((m_moveFlags & kMove_OnIce) && m_flags.HasAnyFlag(kPlayerCond_Running) && m_hasControl) {
        m_speedX = ClampF(m_speedX, -m_move.maxRunSpeed, m_move.maxRunSpeed);
        m_body->AddMovementX(m_speedX);
        if (m_conveyorSpeed != 0.0f && (m_conveyorSpeed > 0.0f) != (m_speedX > 0.0f)) m_speedX = 0.0f;
        f32 brake = m_move.maxRunSpeed * 0.5f;
        if (g_sessionManager.IsFlagSet(kFlag_IceSlow)) brake = m_move.maxRunSpeed * 0.25f;
        if (g_sessionManager.IsFlagSet(kFlag_IceSlower)) brake = m_move.maxRunSpeed * 0.1f;
        DecelerateX(brake * dt);
        if (std::fabs(m_speedX) >= kFastIceWall && m_body->IsTouchingWall(m_speedX < 0.0f)) m_speedX = 0.0f;
    }
    const f32 cap = (m_moveFlags & kMove_InWater) ? kWaterFallCap : m_maxFallSpeed;
    if (!m_flags.HasAnyFlag(kPlayerCond_NoFallCap) && v.y < cap) v.y = cap;
    tbPhysicsUtils::SetBodyVelocity(m_body, v);
    if (!m_flags.HasAnyFlag(kPlayerCond_NoCrush) && m_crushDetector && m_crushDetector->IsCrushed() && m_crushable &&
        !m_combat.IsDead()) {
        m_flags.ClearFlags(kPlayerCond_HurtClear);
        RequestState(kPlayerState_DeathCrush);
    }
    UpdateIceSlide(dt);
    m_wasOnGround = m_body->IsOnGround();
}

void Player::UpdateGroundRecord() {
    bool record = false;
    if (m_groundRecordMode == 0) record = m_body->IsOnGround();
    if (m_groundRecordMode == 2) record = m_hasControl;
    if (!record) return;
    if (!IsInScriptedState()) {
        const int32 type = m_contactEntity ? m_contactType : 0;
        const bool plainGround = type == 0 || type == 255 || type == 113;
        const bool safeGround = (m_body->GetGroundCategories() & uint32(m_unsafeGroundMask)) == 0;
        const tbPhysicsComponentBox2D* body = m_extraBody ? m_extraBody : m_body;
        const bool deathZone = (body->GetContactFlags() & kPlayerFixture_DeathZone) != 0;
        const tbVector3 half = m_body->GetHalfExtents();
        const bool barred = NoRespawnZone::Overlaps(tbShape(GetPosition(), half.x, half.y, half.z));
        if (plainGround && safeGround && !deathZone && !barred) m_lastSafeGroundPos = GetPosition();
    }
    m_lastGroundPos = GetPosition();
    m_hasGroundRecord = true;
}

void Player::UpdateIceSlide(f32 dt) {
    if (m_slideAllowed && !m_sliding) {
        if (m_slideTime > 0.0f && m_state.GetState() != kPlayerState_Run) {
            if (!m_flags.HasAnyFlag(kPlayerCond_RunControl | kPlayerCond_AirControl)) m_slideTime = 0.0f;
            m_slideTime = m_slideTime - 0.25f * dt > 0.0f ? m_slideTime - 0.25f * dt : 0.0f;
        }
        return;
    }
    if (!m_sliding) return;
    if (!m_hasControl || !m_flags.HasAnyFlag(kPlayerCond_AirControl | kPlayerCond_RunControl | kPlayerCond_Slide)) {
        m_sliding = false;
        m_slideTime = 0.0f;
        return;
    }
    if (m_body->IsTouchingWall(!IsFacingRight())) {
        if (GetEnv() && GetEnv()->GetGameCamera()) GetEnv()->GetGameCamera()->AddShake(10.0f, 0.4f);
        m_sliding = false;
        if (!(m_state.IsStatePending() && m_state.GetPendingState() == kPlayerState_DeathLaunched)) {
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3((IsFacingRight() ? 1.0f : -1.0f) * -4.0f, 15.0f, 0.0f));
            m_flags.ClearFlags(kPlayerCond_HurtClear);
            RequestState(kPlayerState_Stagger);
        }
        return;
    }
    if (m_flags.HasAnyFlag(kPlayerCond_AirControl)) {
        m_slideTime = g_sessionManager.IsFlagSet(kFlag_LongSlide) ? 2.0f : 1.0f;
        return;
    }
    const bool against = IsFacingRight() ? IsHoldingLeft() : IsHoldingRight();
    if (against || m_slideTime < 1.0f) {
        m_slideTime -= kSlideBrake * dt;
        if (m_slideTime <= 0.0f) {
            m_slideTime = 0.0f;
            m_sliding = false;
            RequestState(kPlayerState_Skid);
        }
    }
}

void Player::OnLand() {
    // A spring or bounce pad underfoot launches again instead.
    if (m_body && (m_body->GetGroundCategories() & (kPlayerFixture_Spring | kPlayerFixture_Bounce))) return;
    ResetAirActions();
    PlaySound(m_landSound, m_landVolume < 1.0f ? m_landVolume : 1.0f);
    const bool left = IsHoldingLeft();
    const bool right = IsHoldingRight();
    const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    // A slide carries on at its own speed; no direction held stops the run.
    if (m_sliding) {
        m_speedX = facing * m_slideTime * m_move.slideSpeedScale;
        RequestState(kPlayerState_Run);
    } else if (!left && !right) {
        RequestState(kPlayerState_Idle);
    } else {
        f32 speed = m_move.maxRunSpeed;
        if (GetHeroRow().Has(kHeroTrait_SlideRun) && m_slideTime > 0.0f) {
            speed = m_move.slideSpeedScale * m_slideTime;
        } else if (m_keepMomentum && m_move.slideSpeedScale > 0.0f && std::fabs(m_speedX) > m_move.maxRunSpeed) {
            speed = m_move.slideSpeedScale * m_slideTime;
        }
        m_speedX = left ? -speed : speed;
        RequestState(kPlayerState_Run);
    }
    m_animRefreshState = m_state.GetPendingState();
}

void Player::OnCollision(const tbCollisionContact& contact) {
    const uint32 category = contact.otherShape.GetCategoryBits();
    tbActor* entity = OwnerActor(contact.other);
    const int32 type = PlayerSpawnType(entity);
    const bool fromFeet = contact.self != nullptr && contact.self == m_feetSensor;
    const bool standing = !fromFeet && contact.normal.y > kPlayerPhysicsStandNormal;
    // The stand contact.
    if (standing && m_body && (category & m_body->GetMaskBits()) != 0) {
        m_contactReleased = false;
        m_contactEntity.Set(entity);
        m_contactType = type;
    }
    if (!fromFeet && (category & kPlayerFixture_Hazard)) NoteHazardContact(contact);
    if (category & kPlayerFixture_DeathZone)
        m_sideContactFlags |= int32((contact.other ? contact.other->GetCollisionFlags() : 0) & kDeathZoneSideFlags);
    // Ladders.
    if (fromFeet && (category & kPlayerFixture_Ladder) && m_state.GetState() != kPlayerState_WaitHidden) {
        m_touchingLadder = true;
        SetLadder(contact.other);
        m_ladderEntity.Set(entity);
        m_ladderHasEntity = entity != nullptr;
    }
    if (fromFeet && (category & kPlayerFixture_Water) && m_state.GetState() != -1) TouchWaterContact(contact);
    if (fromFeet) return;
    // Ice and deep ground.
    if (standing && (category & kPlayerFixture_Ice)) m_moveFlags |= kMove_OnIce;
    if (standing && (category & kPlayerFixture_DeepGround)) m_moveFlags |= kMove_DeepGround;
    if (!m_flags.HasAnyFlag(kPlayerCond_NoBounce) && (category & kPlayerFixture_Bounce) &&
        contact.normal.y > kPlayerPhysicsStandNormal) {
        BounceOffPad(contact, type);
    }
    if (m_state.GetState() == kPlayerState_Ladder && contact.other) PushOffLadderByBody(contact);
    // Springs.
    if (standing && (category & kPlayerFixture_Spring) && type == kEntity_Spring &&
        !m_flags.HasAnyFlag(kPlayerCond_NoBounce)) {
        if (const JoltSource* spring = dynamic_cast<const JoltSource*>(entity))
            Jolt(spring->GetJoltSpeed(), spring->GetJoltTime());
    }
}

void Player::NoteHazardContact(const tbCollisionContact& contact) {
    // A hazard without side flags hurts from every side.
    const uint64 flags = contact.other ? contact.other->GetCollisionFlags() : 0;
    const bool horizontal = (flags & kHazardFlags_Sideways) != 0 || flags == 0;
    const bool vertical = (flags & kHazardFlags_Upright) != 0 || flags == 0;
    if (contact.normal.x > kPlayerPhysicsSideNormal && horizontal) m_hazardSides |= kPlayerSide_Right;
    if (contact.normal.x < -kPlayerPhysicsSideNormal && horizontal) m_hazardSides |= kPlayerSide_Left;
    if (contact.normal.y > kPlayerPhysicsSideNormal && vertical) m_hazardSides |= kPlayerSide_Down;
    if (contact.normal.y < -kPlayerPhysicsSideNormal && vertical) m_hazardSides |= kPlayerSide_Up;
}

void Player::TouchWaterContact(const tbCollisionContact& contact) {
    if (m_waterContacts == 0 && !m_iconMode) {
        const bool versus = m_battleMode != 0;
        if (m_oxygen && !versus) m_oxygen->SetEnabled(true);
        const int32 state = m_state.GetState();
        if (BodyVY() < 0.0f) {
            if (state != kPlayerState_Spawn && state != kPlayerState_EnterOffscreen)
                PlaySound(kSound_WaterIn, kWaterInVolume);
            SpawnSplash(contact.other);
        }
    }
    if (m_battleMode == 0) m_moveFlags |= kMove_InWater;
    ++m_waterContacts;
}

void Player::BounceOffPad(const tbCollisionContact& contact, int32 type) {
    f32 speed = kPlayerPhysicsBounceSpeed;
    if (type == kEntity_BounceBlockA || type == kEntity_BounceBlockB) speed = kBlockBounceSpeed;
    const bool nudged = GetHeroRow().Has(kHeroTrait_BounceNudges);
    if (nudged && !m_iconMode) ApplyImpulse(0.0f, 1.0f, 0.0f);
    const f32 start = contact.normal.y < 0.0f ? contact.normal.y * kBounceDownFactor : contact.normal.y * speed;
    m_velocityFade.SetY(start, kImpulseTime);
    m_fadeStartY = start;
    tbVector3 v = tbPhysicsUtils::GetBodyVelocity(m_body);
    const bool rising = v.y > 0.0f;
    v.y = 0.0f;
    tbPhysicsUtils::SetBodyVelocity(m_body, v);
    PlaySound(kSound_Jolt);
    if (!nudged && !m_iconMode && !m_flags.HasAnyFlag(kPlayerCond_NoJolt)) {
        if (start > 0.0f) {
            RequestState(kPlayerState_SpringJump);
        } else if (!rising) {
            RequestState(kPlayerState_Fall);
        }
    }
}

void Player::PushOffLadderByBody(const tbCollisionContact& contact) {
    // A body moving into a climbing player pushes it off the ladder.
    const tbVector3 ov = tbPhysicsUtils::GetBodyVelocity(contact.other);
    if (contact.normal.Length() >= kLadderPushNormal &&
        (ov.x * contact.normal.x + ov.y * contact.normal.y) > kLadderPushSpeed) {
        m_ladderRegrabDelay = kLadderPushDelay;
        RequestState(kPlayerState_Fall);
    }
}

void Player::OnCollisionEnd(const tbCollisionContact& contact) {
    if (contact.self == nullptr || contact.self != m_feetSensor) return;
    const uint32 category = contact.otherShape.GetCategoryBits();
    if (category & kPlayerFixture_Ladder) m_touchingLadder = false;
    if (category & kPlayerFixture_Water) {
        m_waterContacts = m_waterContacts > 0 ? m_waterContacts - 1 : 0;
        if (m_waterContacts == 0 && !m_iconMode) {
            if (BodyVY() > 0.0f) {
                PlaySound(kSound_WaterOut, 0.5f);
                SpawnSplash(contact.other);
                SpawnSplashBurst(contact.other);
            }
            LeaveWater();
        }
    }
}

void Player::SpawnSplash(const tbPhysicsComponentBox2D* water) {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbVector3 at = GetPosition();
    if (water) at.y = water->GetPosition().y + water->GetHalfExtents().y;
    env->AddActor(
        new AnimEffect(env, at, m_battleMode != 0 ? kEffect_SplashVersus : kPlayerPhysicsEffect_Splash, false));
}

void Player::SpawnSplashBurst(const tbPhysicsComponentBox2D* water) {
    tbEnv* env = GetEnv();
    if (!env || m_battleMode == 0) return;
    tbVector3 at = GetPosition();
    if (water) at.y = water->GetPosition().y + water->GetHalfExtents().y;
    env->AddActor(new AnimEffect(env, at, kEffect_SplashBurst, false));
}

void Player::LeaveWater() {
    if (m_oxygen) m_oxygen->SetEnabled(false);
    if (!(m_moveFlags & kMove_InWater)) return;
    const bool waterJump = (m_moveFlags & kMove_WaterJump) != 0;
    m_moveFlags &= uint8(kMove_WaterJump);
    if (waterJump) {
        m_moveFlags &= uint8(~kMove_WaterJump);
        m_jumpHoldTime *= 0.5f;
    }
}

void Player::UpdateLadderCarry() {
    tbPhysicsComponentBox2D* ladder = m_state.GetState() == kPlayerState_Ladder ? LiveLadder() : nullptr;
    if (!ladder) {
        if (m_body) m_body->GetCollisionFlagsRef() &= ~uint64(0x40000000u);
        m_ladderCarry = tbVector3();
        m_carriedLadder = nullptr;
        return;
    }
    if (ladder != m_carriedLadder) {
        m_carriedLadder = ladder;
        m_ladderLastPos = ladder->GetPosition();
        m_ladderDelta = tbVector3();
    }
    const tbVector3 now = ladder->GetPosition();
    const tbVector3 delta(now.x - m_ladderLastPos.x, now.y - m_ladderLastPos.y, 0.0f);
    if (delta.x != 0.0f || delta.y != 0.0f) tbActor::SetPosition(GetPosition() + delta);
    m_ladderDelta = delta;
    m_ladderLastPos = now;
    if (m_body) m_body->GetCollisionFlagsRef() |= uint64(0x40000000u);
}

bool Player::ApplyConveyor(tbActor*, f32 speed) {
    if (!m_body) return false;
    f32 push = speed;
    // A player on its own clock still rides the belt at the screen's pace.
    if (HasActorFlag1() && m_screen) push *= m_screen->GetTimeScale();
    m_conveyorSpeed = push;
    m_body->AddMovementX(push);
    m_conveyorFrames = 2;
    return true;
}

bool Player::IsAtLadderTop() const {
    if (!m_ladder) return false;
    const tbVector3 half = m_ladder->GetHalfExtents();
    return m_ladder->GetPosition().y + half.y <= GetPosition().y;
}

bool Player::IsBelowLadderBottom(f32 margin) const {
    if (!m_ladder) return false;
    const tbVector3 half = m_ladder->GetHalfExtents();
    return m_ladder->GetPosition().y - half.y >= GetPosition().y + margin;
}

bool Player::IsGroundBelow() const {
    if (!m_body || !m_body->GetPhysicsWorld()) return false;
    const tbVector3 half = m_body->GetHalfExtents();
    const tbShape box(m_body->GetPosition() - tbVector3(0.0f, kPlayerPhysicsGroundProbeDrop, 0.0f), half.x, half.y,
                      half.z);
    return m_body->GetPhysicsWorld()->QueryShape(box, m_body->GetMaskBits(), 0, false, 0);
}

bool Player::IsClearAt(f32 depth, f32 xOffset, bool left) const {
    tbPhysicsWorldComponent* world =
        m_body ? m_body->GetPhysicsWorld() : (m_screen ? m_screen->GetPhysicsWorld() : nullptr);
    if (!world) return true;
    const tbVector3 at = GetPosition();
    const f32 x = at.x + (xOffset != 0.0f ? xOffset : (left ? -1.0f : 1.0f));
    const bool down = depth >= 0.0f;
    const f32 length = std::fabs(depth);
    f32 from = 0.0f, span = length;
    uint32 mask = kBodyMask;
    if (m_body) {
        const f32 centre = m_body->GetPosition().y;
        const f32 half = m_body->GetHalfExtents().y;
        from = down ? centre - half + kClearProbeInset : centre + half - kClearProbeInset;
        mask = m_body->GetMaskBits();
    } else {
        from = down ? at.y - kClearProbeStart : at.y + kClearProbeStart;
        span += kClearProbeExtra;
    }
    const f32 to = down ? from - span : from + span;
    return !world->RayCastHit(tbVector3(x, from, 0.0f), tbVector3(x, to, 0.0f), mask);
}

bool Player::IsBeyondViewEdge(int32 dir, f32 xOffset) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera || dir == 0) return false;
    const f32 x = GetPosition().x + xOffset;
    return dir > 0 ? camera->IsRightOfView(x, -kPlayerPhysicsViewEdgeMargin, 1.0f, false)
                   : camera->IsLeftOfView(x, -kPlayerPhysicsViewEdgeMargin, 1.0f, false);
}

bool Player::IsBeyondViewTopOrBottom(int32 dir) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera || dir == 0) return false;
    const f32 y = GetPosition().y;
    return dir > 0 ? camera->IsAboveView(y, 0.0f, 1.0f, false) : camera->IsBelowView(y, 0.0f, 1.0f, false);
}

tbShape Player::GetBodyShape() const {
    const tbVector3 half = m_body ? m_body->GetHalfExtents() : tbVector3();
    // The player's position is the body's centre (the body is placed a half height above the
    // spawn point, and the sprite hangs the collision offset below it): the box is the body.
    tbVector3 centre = GetPosition();
    if (IsDoubleSize()) {
        // Grown from the feet: the box keeps its bottom.
        centre.y += half.y;
        return tbShape(centre, half.x * 2.0f, half.y * 2.0f, kProbeDepth);
    }
    return tbShape(centre, half.x, half.y, kProbeDepth);
}

tbShape Player::GetCollectBox() const {
    const tbShape body = GetBodyShape();
    const tbVector3& half = body.GetHalfExtentsRef();
    return tbShape(body.GetCenterRef(), half.x + m_collectPadding.x, half.y + m_collectPadding.y,
                   half.z + m_collectPadding.z);
}

tbShape Player::GetFeetBox() const {
    const tbVector3 half = m_body ? m_body->GetHalfExtents() : tbVector3();
    return tbShape(GetPosition(), half.x, half.y, kProbeDepth);
}

void Player::SpawnDust() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const f32 feet = m_body ? m_body->GetHalfExtents().y : 0.0f;
    DebrisEffect::SpawnKickUp(env, GetPosition() - tbVector3(0.0f, feet, 0.0f), ApplyFacing(1.0f));
}

void Player::MakeLayersPassable() {
    const tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    if (!level) return;
    const struct {
        const char* name;
        uint32 category;
    } layers[] = {{"collision_hard2", 1u}, {"collision_hard3", 0u}};
    for (const auto& layer : layers) {
        const int32 index = level->FindLayerIndex(layer.name);
        if (index < 0) continue;
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(index);
        const uint32 count = level->GetLayerBodyCount(index);
        for (uint32 i = 0; bodies && i < count; ++i) {
            if (bodies[i]) bodies[i]->SetCollisionFilter(layer.category, 0u);
        }
    }
}

void Player::StopAtViewEdge() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera || !m_body) return;
    const f32 half = camera->GetViewWidth() * 0.5f;
    const f32 x = GetPosition().x;
    const tbVector3 v = tbPhysicsUtils::GetBodyVelocity(m_body);
    if ((v.x > 0.0f && x >= camera->GetPosition().x + half - 1.0f) ||
        (v.x < 0.0f && x <= camera->GetPosition().x - half + 1.0f)) {
        StopBodyX();
    }
}
