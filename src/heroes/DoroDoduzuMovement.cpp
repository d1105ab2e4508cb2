#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbHash.h"
#include "effects/DebrisEffect.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "framework/SessionManager.h"
#include "heroes/DoroDoduzu.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderObject.h"
#include "world/tbEnv.h"

namespace {

constexpr uint32 kRailCatchClearedFlags = 0x80000c7fu;
constexpr f32 kKingBashDecel = 45.0f;
constexpr f32 kKingRollDecel = 170.0f;
constexpr f32 kKingChargedBashSpeed = 40.0f;
constexpr f32 kKingEaseStart = 0.21666667f;
constexpr f32 kKingMomentumEnd = 0.33333334f;
constexpr f32 kKingGlideRamp = 0.083333336f;
constexpr f32 kKingGlideHover = 0.8f;
constexpr f32 kKingGlideSteerCap = 11.0f;
constexpr f32 kKingSlideBrake = 200.0f;
constexpr f32 kKingFastSlide = 14.5f;
constexpr f32 kKingRiseCap = 22.5f;
constexpr uint32 kKingCond_Resume = 0x10000;
constexpr uint32 kKingCond_Idle = 0x1;

f32 KingSign(f32 x) { return x < 0.0f ? -1.0f : 1.0f; }

}  // namespace

// --- Small tests --------------------------------------------------------------------------------------

bool DoroDoduzu::HasBashMomentum() const { return !m_bashEase.IsDone() || m_bashSpeed != 0.0f; }

void DoroDoduzu::ResetBashMomentum() {
    m_bashSpeed = m_bashTarget = m_bashClock = 0.0f;
    m_bashEase.m_progress = 1.0f;
    m_bashEase.m_value = 1.0f;
    m_bashSteer = false;
}

void DoroDoduzu::StartBashMomentum(f32 speed) {
    m_bashSpeed = m_bashTarget = speed;
    m_bashClock = 0.0f;
    m_bashEase.m_begin = 0.0f;
    m_bashEase.m_change = 1.0f;
    m_bashEase.Start(kTweenCurve_Linear, kKingMomentumEnd - kKingEaseStart);
}

void DoroDoduzu::StartGlide(f32 launchSpeed, f32 steerDelay) {
    m_glideTimer = 0.0f;
    m_glideLaunch = launchSpeed;
    m_glideHover = 0.0f;
    m_glideSteer = 0.0f;
    m_glideSpeed = 0.0f;
    m_glideSteerDelay = steerDelay;
}

void DoroDoduzu::ResetSpinValues() {
    m_bounceFresh = 2;
    m_spinTimer = 0.0f;
    m_bounceCooldown = 0.0f;
}

bool DoroDoduzu::IsSlidingFast() const { return m_slideKind == 1 && std::fabs(m_slideSpeed) > kKingFastSlide; }

bool DoroDoduzu::IsSpinAttackPlaying() const {
    if (!m_anim) return false;
    return m_anim->IsPlaying("spinAttack") || m_anim->IsPlaying("spinAttackFancy1") ||
           m_anim->IsPlaying("spinAttackFancy2") || m_anim->IsPlaying("spinAttackFancy3");
}

const char* DoroDoduzu::PickSpinAttackAnim() {
    static constexpr const char* kSpins[4] = {"spinAttack", "spinAttackFancy1", "spinAttackFancy2", "spinAttackFancy3"};
    if (!HasFancyArmor()) return kSpins[0];
    int32 pick = int32(tbRandom::Next() % 4u);
    if (pick == m_lastSpinAnim) pick = (pick + 1) % 4;
    m_lastSpinAnim = pick;
    return kSpins[pick];
}

// --- Momentum, glide, air control and slide ---------------------------------------------------------------

void DoroDoduzu::FinishMove(bool keepSpeed) {
    if (!IsOnGroundNow()) {
        RequestState(kPlayerState_Fall);
        return;
    }
    OnLanded();
    const bool left = IsHoldingLeft();
    const bool right = IsHoldingRight();
    if (m_skate) {
        m_speedX = m_move.maxRunSpeed * Facing();
        RequestState(kPlayerState_Run);
        return;
    }
    if (!left && !right) {
        m_speedX = 0.0f;
        m_flags.SetFlags(kKingCond_Idle);
        RequestState(kPlayerState_Idle);
        return;
    }
    if (keepSpeed) {
        if (left && !IsFacingRight()) m_speedX = -m_move.maxRunSpeed;
        if (right && IsFacingRight()) m_speedX = m_move.maxRunSpeed;
    }
    RequestState(kPlayerState_Run);
}

void DoroDoduzu::UpdateHorizontalMomentum(f32 dt, bool keep, bool wallStop) {
    const int32 s = m_state.GetState();
    m_bashClock += dt * m_speedFactor;
    if (!m_bashEase.IsDone()) {
        if (m_bashClock > kKingEaseStart) m_bashEase.Update(m_state.GetDeltaTime());
        if (m_bashTarget != 0.0f) {
            const f32 speed = m_chargeByte ? kKingChargedBashSpeed : 12.0f + (1.0f - m_bashEase.m_value) * 13.0f;
            m_bashSpeed = m_bashTarget = speed * Facing();
        }
        if (m_bashEase.IsDone()) ApplyGravity();
    }
    f32 decel = kKingBashDecel;
    if (s == kState_Roll && ((IsFacingRight() && IsHoldingLeft()) || (!IsFacingRight() && IsHoldingRight()))) {
        decel = kKingRollDecel;
    }
    if (m_state.GetPreviousState() == kState_CannonballCharge &&
        g_sessionManager.IsFlagSet(kSessionFlag_CannonballSkid)) {
        decel = decel == kKingRollDecel ? 150.0f : 30.0f;
    }
    if (m_bashClock > kKingMomentumEnd && m_bashSpeed != 0.0f) {
        m_bashTarget = 0.0f;
        const f32 cap = m_move.maxRunSpeed;
        if (std::fabs(m_bashSpeed) > cap) {
            const f32 sign = KingSign(m_bashSpeed);
            f32 magnitude = std::fabs(m_bashSpeed) - decel * dt;
            if (magnitude <= cap) {
                magnitude = cap;
                m_bashSpeed = cap * Facing();
                if (m_body) SetVelocityX(0.0f);
            } else {
                m_bashSpeed = magnitude * sign;
            }
        }
    }
    if (wallStop && m_body && m_bashSpeed != 0.0f && IsAtWall(m_bashSpeed < 0.0f)) {
        m_bashSpeed = m_bashTarget = 0.0f;
        if (keep) m_flags.SetFlags(kKingCond_Resume);
    }
    if (m_bashSpeed == 0.0f || !m_body) return;
    if (m_bashEase.IsDone()) {
        if (keep && std::fabs(m_bashSpeed) <= m_move.maxRunSpeed) {
            m_body->AddMovementX(m_bashSpeed * m_speedFactor);
            m_flags.SetFlags(kKingCond_Resume);
            if (s == kPlayerState_SpringJump) {
                m_speedX += m_bashSpeed;
            } else if ((IsFacingRight() && IsHoldingRight()) || (!IsFacingRight() && IsHoldingLeft())) {
                m_speedX = m_bashSpeed;
            }
            m_bashSpeed = 0.0f;
            return;
        }
        if (keep) m_flags.ClearFlags(kKingCond_Resume);
    }
    m_body->AddMovementX(m_bashSpeed * m_speedFactor);
}

void DoroDoduzu::UpdateGlide(f32 dt) {
    if (m_glideTimer < 0.0f || !m_body) return;
    m_glideTimer += dt;
    if (m_glideTimer < 0.1f) {
        SetVelocityY(m_glideLaunch + (1.0f - m_glideTimer / kKingGlideRamp) * m_glideLaunch);
    }
    if (GetBodyVelocity().y <= 0.0f) {
        if (m_glideHover <= kKingGlideRamp) {
            m_glideHover += dt;
            SetVelocityY(kKingGlideHover);
        } else {
            m_glideHover = 4.0f;
        }
    }
    if (m_body->IsTouchingCeiling() && GetBodyVelocity().y > 7.0f) SetVelocityY(7.0f);
    if (m_slideKind == 1 || m_slideKind == 2) return;
    if (m_glideTimer >= 0.2f) m_bashSteer = true;
    if (m_flags.HasAnyFlag(kKingCond_Resume)) return;
    const f32 rate = 100.0f;
    if ((m_glideSteer < 0.0f && m_body->IsTouchingWallLeft()) ||
        (m_glideSteer > 0.0f && m_body->IsTouchingWallRight())) {
        m_glideSteer = 0.0f;
        m_bashSteer = true;
    }
    if (m_glideTimer >= m_glideSteerDelay) {
        if (IsHoldingLeft()) {
            m_glideDirection = -1.0f;
            m_glideSteer = m_glideSteer - rate * dt < -1.0f ? -1.0f : m_glideSteer - rate * dt;
        } else if (IsHoldingRight()) {
            m_glideDirection = 1.0f;
            m_glideSteer = m_glideSteer + rate * dt > 1.0f ? 1.0f : m_glideSteer + rate * dt;
        } else if (m_bashSteer) {
            const f32 step = rate * dt;
            m_glideSteer = std::fabs(m_glideSteer) <= step ? 0.0f : m_glideSteer - step * KingSign(m_glideSteer);
        }
    }
    const f32 cap = ScaleRunSpeed(kKingGlideSteerCap);
    f32 steer = m_glideSteer < -1.0f ? -1.0f : (m_glideSteer > 1.0f ? 1.0f : m_glideSteer);
    m_glideSpeed = steer * cap;
    m_body->AddMovementX(m_glideSpeed);
    if (m_glideTimer > 0.26666668f && std::fabs(m_glideSpeed) < 1.0f) {
        m_body->AddMovementX(m_glideSpeed);
        m_glideSpeed = 0.0f;
    }
}

void DoroDoduzu::UpdateAirControl(f32 dt, f32 acceleration, f32 cap) {
    if (IsHoldingRight()) {
        FaceRight();
        m_speedX += acceleration * dt;
    } else if (IsHoldingLeft()) {
        FaceLeft();
        m_speedX -= acceleration * dt;
    } else {
        const f32 step = acceleration * 0.5f * dt;
        m_speedX = std::fabs(m_speedX) <= step ? 0.0f : m_speedX - step * KingSign(m_speedX);
    }
    m_speedX = m_speedX < -cap ? -cap : (m_speedX > cap ? cap : m_speedX);
    if (m_body) m_body->AddMovementX(m_speedX);
}

void DoroDoduzu::StartSlide(f32 speed, int32 kind) {
    m_slideStart = m_slideSpeed = speed;
    m_slideKind = kind;
    m_slideElapsed = 0.0f;
}

void DoroDoduzu::ResetMoveTimers() {
    m_slideStart = m_slideSpeed = m_slideElapsed = 0.0f;
    m_slideKind = 0;
}

void DoroDoduzu::UpdateSlide(f32 dt) {
    if (m_slideKind == 0) {
        ResetMoveTimers();
        return;
    }
    if (m_slideSpeed == 0.0f || m_slideKind != 1) {
        m_flags.SetFlags(kKingCond_Resume);
        return;
    }
    m_slideElapsed += dt;
    if (IsSlidingFast()) {
        if (IsLeftPressed()) m_slideSpeed = -std::fabs(m_slideSpeed);
        if (IsRightPressed()) m_slideSpeed = std::fabs(m_slideSpeed);
        if (m_body) m_body->AddMovementX(m_slideSpeed);
        return;
    }
    if ((m_slideSpeed > 0.0f && IsHoldingLeft()) || (m_slideSpeed < 0.0f && IsHoldingRight())) {
        const f32 step = kKingSlideBrake * dt;
        m_slideSpeed = std::fabs(m_slideSpeed) <= step ? 0.0f : m_slideSpeed - step * KingSign(m_slideSpeed);
    }
    if (m_body && m_body->IsTouchingWall(m_slideSpeed < 0.0f) && GetBodyVelocity().y <= -10.0f) {
        m_slideSpeed = 0.0f;
    }
    if (std::fabs(m_slideSpeed) > m_move.maxRunSpeed || m_slideElapsed == 0.0f) {
        if (m_body) m_body->AddMovementX(m_slideSpeed);
        return;
    }
    if (m_body && m_slideSpeed != 0.0f) m_body->AddMovementX(m_move.maxRunSpeed * KingSign(m_slideSpeed));
    m_slideSpeed = 0.0f;
    m_flags.SetFlags(kKingCond_Resume);
}

void DoroDoduzu::ApplyPushDecay(f32 divisor) {
    if (divisor == 0.0f) return;
    const f32 step = 0.35f * m_pushAmount;
    MoveByVelocity(tbVector3(step / divisor, 0.0f, 0.0f));
    m_pushRemaining -= step;
    if (m_pushRemaining == 0.0f || (m_pushRemaining < 0.0f) != (m_pushAmount < 0.0f)) {
        m_pushRemaining = m_pushAmount = 0.0f;
    }
}

void DoroDoduzu::LandFromBash(f32 dt, bool go, bool sub) {
    (void)dt;
    const f32 stepDt = m_state.GetDeltaTime();
    f32 rate = m_move.maxRunSpeed / 22.0f * 60.0f;
    if (m_chargeByte) rate = 25.0f * 0.0625f * 60.0f;
    const bool onIce = (m_moveFlags & kMove_OnIce) != 0;
    if (!IsOnGroundNow() && !m_chargeByte && !onIce) {
        m_flags.ClearFlags(0x2000008u);
        UpdateSlide(stepDt);
        if (m_body) m_speedX = m_body->GetMovement().x;
        if (go) RequestState(kPlayerState_Fall);
        if (m_jumpBuffer > 0 && m_anim && m_anim->GetBoolNode("buffer", false)) RearmJumpBuffer();
        return;
    }
    ApplyFriction(rate * stepDt);
    m_flags.ClearFlags(0x30000u);
    m_flags.SetFlags(0x2000000u);
    ResetMoveTimers();
    if (IsOnGroundNow() || onIce) OnLanded();
    if (!m_skate && go) {
        if (!IsOnGroundNow() && m_chargeByte) {
            RequestState(kPlayerState_Fall);
        } else {
            m_flags.SetFlags(kKingCond_Idle);
            RequestState(kPlayerState_Idle);
        }
    } else if (m_skate && (go || sub)) {
        RequestState(kState_Skate);
    }
}

bool DoroDoduzu::TryStandUp() {
    if (m_stoodUp || !m_body || !m_body->GetPhysicsWorld()) return false;
    const tbVector3 half = m_body->GetHalfExtents();
    const tbVector3 at = GetPosition() + m_collisionOffset;
    const f32 top = at.y + half.y + 0.62f;
    const f32 height = 2.0f * half.y;
    for (int32 reach = 1; reach <= 2; ++reach) {
        for (int32 i = -1; i <= 1; ++i) {
            const tbVector3 from(at.x + f32(i) * half.x, top, at.z);
            const tbVector3 to(from.x, top + height * f32(reach), from.z);
            if (m_body->GetPhysicsWorld()->RayCastHit(from, to, 0x9AC7u)) return false;
        }
    }
    m_body->SetBoxSize(tbVector3(m_fullBodySize.x - 0.002f, m_fullBodySize.y + 0.6f - 0.002f, m_fullBodySize.z));
    m_stoodUp = true;
    MoveByVelocity(tbVector3(0.0f, 0.6f, 0.0f));
    return true;
}

void DoroDoduzu::BeginSubWeaponMove() {
    const int32 previous = m_state.GetPreviousState();
    bool skip = false;
    if (!HasBashMomentum()) {
        skip = previous == kState_BashSkid;
    } else {
        m_bashSteer = false;
        m_speedX = m_bashSpeed;
        m_bashSpeed = m_bashTarget = m_bashClock = 0.0f;
        m_bashEase.m_progress = 1.0f;
        skip = true;
    }
    (void)skip;
    if (previous == kState_SpinBounce && m_body && GetBodyVelocity().y > kKingRiseCap) {
        SetVelocityY(kKingRiseCap);
    }
    if (IsFacingRight() && IsHoldingLeft()) {
        FaceLeft();
    } else if (!IsFacingRight() && IsHoldingRight()) {
        FaceRight();
    }
    if (IsOnGroundNow()) {
        if (!m_skate && m_body) SetVelocity(tbVector3());
        m_flags.SetFlagWord(0x22480888u);
    } else {
        uint32 word = 0x20480880u;
        if (m_slideKind == 0) word |= kKingCond_Resume;
        if (previous == kPlayerState_Jump) word |= 0x20000u;
        m_flags.SetFlagWord(word);
    }
}

// --- Landing and wall hooks --------------------------------------------------------------------------------

void DoroDoduzu::OnLand() {
    ResetMoveTimers();
    Player::OnLand();
    OnLanded();
    if (m_skate) RequestState(kState_Skate);
}

void DoroDoduzu::OnLanded() {
    if (m_state.GetState() != kPlayerState_SpringJump) ClearComboValues();
    if (m_state.GetState() != kState_SamuraiSlash) m_slashCount = 0;
    ResetGlideTimer();
}

void DoroDoduzu::UpdateWallGrab(f32 dt) {
    (void)dt;
    if (m_landingCounter > 0) --m_landingCounter;
    m_skate = IsOnSkatingSurface();
    // A rail caught under his feet in his plain moves turns them into a skate.
    const int32 s = m_state.GetState();
    const bool plain = s == kPlayerState_Idle || s == kPlayerState_Run || s == kPlayerState_Skid ||
                       s == kPlayerState_Fall || s == kPlayerState_Jump;
    if (plain && IsRidingRail() && !m_state.IsStatePending()) {
        tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
        if (m_body) m_body->ClearMovement();
        m_flags.ClearFlags(kRailCatchClearedFlags);
        RequestState(kState_Skate);
    }
}

void DoroDoduzu::UpdateBlockTrail(f32 dt) {
    if (!DoroDoduzuBlockTrail::s_update) return;
    // The stand contact: what the last physics step found under him (gone a frame after he
    // left it). His body's own ground bits are cleared for the step by the time states run.
    const tbActor* ground = GetContactEntity();
    const bool onBlock = ground && ground->GetTypeKey() == DoroDoduzuBlockTrail::kSpaceBlockType;
    if (!onBlock && !m_blockTrail.trail.Get()) return;
    const tbVector3 feet = GetPosition() - tbVector3(0.0f, GetCollisionOffset().y, 0.0f);
    DoroDoduzuBlockTrail::s_update(GetEnv(), m_blockTrail, onBlock, feet, dt);
}

bool DoroDoduzu::IsBashingToward(f32 x, f32 y) const {
    const int32 s = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    const bool facing = std::fabs(x) > 0.5f && (x > 0.0f) == IsFacingRight();
    if (facing) {
        const bool pendingOk = !m_state.IsStatePending() || m_state.GetPendingState() == kState_BashRebound ||
                               m_state.GetPendingState() == kState_BashKnockBounce;
        if (s == kState_Bash && pendingOk) return true;
        if ((s == kState_BashRebound || s == kState_BashKnockBounce) && t < 0.05f) return true;
        if (s == kState_SamuraiSlash && m_anim && !m_anim->IsPlaying("samuraiSlashIntro") &&
            !m_anim->IsPlaying("samuraiSlashHop") && !m_anim->IsPlaying("samuraiSlashOutro")) {
            return true;
        }
    }
    if (s == kState_SuperSpin && std::fabs(x) > 0.5f && (x > 0.0f) == (m_speedX >= 0.0f)) return true;
    if (s == kState_BashUp && y > 0.5f) return true;
    if (s == kState_BashDown && y < -0.5f) return true;
    return false;
}

// --- Looks --------------------------------------------------------------------------------------------------

void DoroDoduzu::UpdateSpeedRamp(f32 dt) {
    if (m_armor == kArmour_Ramp && m_hasControl && m_movementMode == 2 && (IsHoldingLeft() || IsHoldingRight())) {
        if (m_speedRamp < 0.4f) m_speedRamp = 0.4f;
        m_speedRamp = m_speedRamp + 8.0f * dt > 1.0f ? 1.0f : m_speedRamp + 8.0f * dt;
    } else if (m_state.GetState() != kPlayerState_Skid) {
        m_speedRamp -= 8.0f * dt;
        if (m_speedRamp <= 0.4f) m_speedRamp = 0.0f;
    }
}

void DoroDoduzu::UpdateAppearance() {
    if (HasFancyArmor() && m_anim) {
        static constexpr const char* kSwaps[4][2] = {
            {"runLoop", "runFancy"}, {"inchOut", "inchOutFancy"}, {"idle", "idleFancy"}, {"idleDown", "idleDownFancy"}};
        for (const auto& swap : kSwaps) {
            if (m_anim->IsPlaying(swap[0])) {
                m_anim->SetSequenceByName(swap[1]);
                break;
            }
        }
    }
    const int32 shown = m_shownPalette;
    if (shown != kGoldPalette && shown != kGoldBlinkPalette) {
        m_goldBlinkTimer = 0.0f;
        return;
    }
    if (m_goldBlinkTimer <= 0.0f) return;
    m_goldBlinkTimer -= m_state.GetDeltaTime();
    if (m_goldBlinkTimer <= 0.0f) {
        m_goldBlinkTimer = 0.0f;
        SetPalette(kGoldPalette);
        return;
    }
    const int32 phase = int32(m_goldBlinkTimer * 60.0f) % 6;
    SetPalette(phase < 4 ? kGoldBlinkPalette : kGoldPalette);
}

void DoroDoduzu::EmitSpinSparkles() {
    if (!HasFancyArmor() || !m_screen) return;
    const int32 s = m_state.GetState();
    if (s != 4 && s != 6 && s != 7 && !IsSpinAttackPlaying()) return;
    m_sparkleTimer -= m_state.GetDeltaTime();
    if (m_sparkleTimer > 0.0f) return;
    m_sparkleTimer = 0.05f;
    DebrisEffect::SpawnRandomPiece(m_screen, GetPosition() - tbVector3(0.8f * Facing(), 0.0f, 0.0f), -Facing());
}
