#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/AnimTrailComponent.h"
#include "effects/DebrisEffect.h"
#include "effects/PaletteFlashComponent.h"
#include "effects/SpakEffect.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzu.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

// The shoulder bash: a short charge that strikes what it meets and bounces the king off it; the
// charged bash of the charge armour is faster and can be aimed up or down.

const AttackDef DoroDoduzu::kShoulderBashAttack = {1.0f, 35.0f, {1.0f, 1.0f, 0.0f}, 0,
                                                   34,   0.05f, 1.0f / 3.0f,        0x20000u};
const AttackDef DoroDoduzu::kChargedBashAttack = {1.0f,         50.0f, {1.0f, 1.0f, 0.0f},          0, 34,
                                                  2.0f / 15.0f, 0.3f,  (uint64(4) << 32) | 0x20400u};
const f32 DoroDoduzu::kBashSpeed[2] = {25.0f, 40.0f};

namespace {

constexpr uint32 kBashFlags_Start = 0xC00080u;
constexpr uint32 kBashFlags_Run = 0xC00480u;
constexpr uint32 kBashFlags_Aimed = 0xC004E0u;
constexpr uint32 kBashFlags_Stop = 0xC004C0u;
constexpr uint32 kBashCond_Attack = 0x10u;
constexpr uint32 kBashCond_Jump = 0x40u;
constexpr uint32 kBashCond_Special = 0x8u;
constexpr uint32 kBashCond_Ground = 0x800u;
constexpr uint32 kBashCond_Idle = 0x1u;
constexpr int32 kBashSound_Start = 728;
constexpr int32 kBashSound_Charged = 243;
constexpr int32 kBashSound_ChargedWhoosh = 692;
constexpr int32 kBashSound_Aimed = 248;
constexpr int32 kBashSound_Rebound = 729;
constexpr int32 kBashSound_KnockBounce = 730;
constexpr int32 kBashFlash_Charge = 17;
constexpr int32 kBashFlash_Trail = 19;
constexpr int32 kBashStat_Bashes = 9;
constexpr uint32 kBashEaseCurve = 16;
constexpr f32 kBashWallDelay = 1.0f / 30.0f;
constexpr f32 kBashStopSlide = 12.0f;
constexpr f32 kBashReboundSpeed = 30.0f;
/// The knock off a plain wall jolts the view.
constexpr f32 kKnockBounceShake = 2.0f;
constexpr f32 kKnockBounceShakeTime = 0.1f;
constexpr uint32 kBashMudGround = kPhysCategory_Mud;
constexpr f32 kBashDustStep = 0.05f;
constexpr f32 kBashStopDustStep = 1.0f;
constexpr f32 kBashSpeckLife = 0.4f;
constexpr f32 kBashTrailFade = 0.18333333f;
constexpr uint8 kBashTrailCopies = 2;
constexpr const char* kBashSparkBundle = "playerZova/slideSpark.anb";
constexpr f32 kBashSparkX = 0.8f;
constexpr f32 kBashSparkDepth = 0.98f;
constexpr f32 kBashPushWindow = 0.23333333f;
constexpr f32 kBashProbeMargin = 0.1f;
constexpr uint32 kBashProbeMask = kPhysCategory_Enemy | kPhysCategory_Block | kPhysCategory_Spring;
constexpr f32 kRatKnockbackTime = 1.0f / 6.0f;
constexpr f32 kRatKnockbackDecel = 100.0f;

}  // namespace

bool DoroDoduzu::IsBashStateId(int32 state) { return state >= kState_Bash && state <= kState_BashKnockBounce; }

void DoroDoduzu::ZeroBodyMotion(bool horizontal) {
    if (!m_body) return;
    if (horizontal) SetVelocityX(0.0f);
    SetVelocityY(0.0f);
    SetBodyGravity(0.0f);
}

// A bash carries him sideways with gravity off, so the body's ground contact lapses while he still
// stands on the floor: the family asks for the floor below as well.
bool DoroDoduzu::IsBashGrounded() const { return IsOnGroundNow() || IsGroundBelow(); }

bool DoroDoduzu::HitsWallAhead(bool* solid) const {
    if (!m_body) return false;
    const bool left = !IsFacingRight();
    if (!m_body->IsTouchingWall(left)) return false;
    *solid = left ? m_wallLeft : m_wallRight;
    return true;
}

void DoroDoduzu::EnterBashFamily(int32 s, int32 prev) {
    const bool charged = m_chargeByte;
    switch (s) {
        case kState_BashStart:
        case kState_ChargedBash:
        case kState_ChargedBashDown: EnterBashStart(prev, charged); return;
        case kState_Bash: EnterBashRun(charged); return;
        case kState_BashUp:
        case kState_BashDown: EnterAimedBash(s, charged); return;
        case kState_BashSkid: EnterBashSkid(); return;
        case kState_BashRebound:
        case kState_BashKnockBounce: EnterBashRebound(s, prev); return;
        default: return;
    }
}

void DoroDoduzu::EnterBashStart(int32 prev, bool charged) {
    ResetGlideTimer();
    ResetBashMomentum();
    m_pushRemaining = m_pushAmount = 0.0f;
    m_pushing = false;
    m_hitByte = false;
    if ((IsFacingRight() && IsHoldingLeft()) || (!IsFacingRight() && IsHoldingRight())) FlipFacing();
    if (prev == kState_Skate) {
        ZeroBodyMotion(false);
    } else if (!IsBashGrounded()) {
        ZeroBodyMotion(false);
        m_airBash += 1.0f;
    }
    if (prev == kState_SpinBounce && IsBashGrounded() && HasAbility215Pose() && !m_spinShotsFired) {
        SpawnSpinProjectiles();
        m_spinShotsFired = true;
    }
    if (m_body && !m_skate) SetVelocityX(0.0f);
    if (m_body) SetVelocityY(0.0f);
    m_attackBuffer = 0;
    m_attackHeldTime = 0.0f;
    m_flags.SetFlagWord(kBashFlags_Start);
    PlayAnim("shoulderBashStart", 1, 1.0f, 1);
    PlaySound(kBashSound_Start);
    if (charged && m_paletteFlash) m_paletteFlash->StopFlash(kBashFlash_Charge, false);
}

void DoroDoduzu::EnterBashRun(bool charged) {
    m_flags.SetFlagWord(kBashFlags_Run);
    m_turnAfterStop = false;
    m_combat.SetAttackMask(30);
    PlayAnim("shoulderBash", -1, m_speedFactor, 1);
    SetupCombatCore(kShoulderBashAttack, false);
    if (charged) {
        SetupCombatCore(kChargedBashAttack, false);
        PlaySound(kBashSound_Charged);
        PlaySound(kBashSound_ChargedWhoosh);
    }
    m_dustTimer = 0.0f;
    m_pushing = false;
    m_speedX = 0.0f;
    ZeroBodyMotion(true);
    m_wallLeft = m_wallRight = false;
    StartBashMomentum(kBashSpeed[charged ? 1 : 0] * Facing());
    m_bashEase.Start(kBashEaseCurve, charged ? 1.0f / 15.0f : 0.1f);
    if (m_hasControl) ++g_saveSlot.rStats[kBashStat_Bashes];
    if (m_upgradeFlags & kUpgrade_SlideSpark) PlaySecondEffect(kBashSparkBundle, "idle", 2.0f, false);
}

void DoroDoduzu::EnterAimedBash(int32 s, bool charged) {
    m_combat.SetAttackMask(14);
    m_flags.SetFlagWord(kBashFlags_Aimed);
    PlayAnim(s == kState_BashUp ? "shoulderBashUp" : "shoulderBashDown", -1, 1.0f, 1);
    AttackDef def = charged ? kChargedBashAttack : kShoulderBashAttack;
    def.m_knockbackDir = tbVector3(0.5f, s == kState_BashUp ? 1.0f : -1.0f, 0.0f);
    SetupCombatCore(def, false);
    if (charged) {
        PlaySound(kBashSound_Charged);
        PlaySound(kBashSound_ChargedWhoosh);
        if (s == kState_BashUp && m_trail) {
            m_trail->SetCopyCount(kBashTrailCopies);
            m_trail->SetEnabled(true);
        }
    } else {
        PlaySound(kBashSound_Aimed);
    }
    m_speedX = 0.0f;
    if (m_body) SetVelocity(tbVector3());
    m_bashSpeed = m_bashTarget = m_bashClock = 0.0f;
    ApplyGravity();
    if (s == kState_BashUp) {
        m_rail.SetEnabled(false);
    } else {
        m_maxFallSpeed = -40.0f;
    }
    m_airBash += 1.0f;
    ++g_saveSlot.rStats[kBashStat_Bashes];
}

void DoroDoduzu::EnterBashSkid() {
    m_flags.SetFlagWord(kBashFlags_Stop);
    if (IsOnSpecialGround()) {
        m_flags.SetFlags(kBashCond_Special);
        ClearComboValues();
    } else {
        m_airBash = 1.0f;
    }
    m_chargeByte = false;
    if (m_turnAfterStop) {
        PlayAnim("shoulderBashSkid", 1, 1.0f, 1);
    } else {
        PlayAnim(IsBashGrounded() ? "shoulderBashStop" : "shoulderBashStopAir", 1, 1.0f, 1);
    }
    m_flags.ClearFlags(kBashCond_Attack);
    m_speedX = m_bashSpeed;
    if (m_body) SetVelocityY(0.0f);
    SetBodyGravity(0.0f);
    m_dustTimer = 0.0f;
    ResetBashMomentum();
    m_pushRemaining = m_pushAmount = 0.0f;
    m_pushing = false;
    if (m_skate) m_flags.SetFlags(0x2000000u);
}

void DoroDoduzu::EnterBashRebound(int32 s, int32 prev) {
    m_flags.SetFlagWord(kBashFlags_Start);
    if (m_body) SetVelocity(tbVector3());
    SetBodyGravity(0.0f);
    ResetMoveTimers();
    if (m_screen) {
        tbVector3 at = GetPosition() + tbVector3((0.8f + std::fabs(m_pushRemaining)) * Facing(), 0.3f, 0.0f);
        f32 turn = 0.0f;
        if (prev == kState_BashUp) {
            at = GetPosition() + tbVector3(0.0f, 1.4f, 0.0f);
            turn = kPi;
        } else if (prev == kState_BashDown) {
            at = GetPosition() + tbVector3(0.0f, -1.4f, 0.0f);
            turn = -kPi;
        }
        if (auto* spark = new (std::nothrow) SpakEffect(m_screen, at, -Facing(), 7, 0.0f)) {
            spark->SetUpsideDown(turn != 0.0f);
            m_screen->AddActor(spark);
        }
    }
    m_pushAmount = m_pushRemaining;
    PlaySound(s == kState_BashRebound ? kBashSound_Rebound : kBashSound_KnockBounce);
    ResetBashMomentum();
    if (prev == kState_BashDown && HasAbility215Pose()) {
        SpawnSpinProjectiles();
        m_spinShotsFired = true;
    }
    m_reboundFrom = prev;
    m_shakeFrames = 0;
    if (s == kState_BashKnockBounce) {
        PlayAnim("shoulderBash", -1, 1.0f, 0);
    } else if (prev == kState_Skate) {
        PlayAnim("samuraiSlashOutro", 1, 1.0f, 1);
    } else if (prev == kState_BashDown && IsBashGrounded()) {
        PlayAnim("shoulderBashDownLand", 1, 1.0f, 1);
    }
}

void DoroDoduzu::UpdateBashFamily(int32 s, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    const bool charged = m_chargeByte;
    switch (s) {
        case kState_BashStart:
            if (m_body && !m_skate) SetVelocityX(0.0f);
            if (t >= (charged ? 0.05f : 0.1f)) RequestState(kState_Bash);
            break;
        case kState_ChargedBash:
        case kState_ChargedBashDown:
            if (!m_anim || m_anim->HasFinished("shoulderBashStart") || !m_anim->IsPlaying("shoulderBashStart")) {
                RequestState(s == kState_ChargedBash ? kState_BashUp : kState_BashDown);
            }
            break;
        case kState_Bash: UpdateBash(dt, t); break;
        case kState_BashUp:
        case kState_BashDown: UpdateAimedBash(s, t); break;
        case kState_BashSkid: UpdateBashStop(t); break;
        case kState_BashRebound: UpdateBashRebound(dt, t); break;
        case kState_BashKnockBounce: UpdateKnockBounce(dt, t); break;
        default: break;
    }
    UpdateAppearance();
}

void DoroDoduzu::SpawnBashSpecks(f32 xMin, f32 xMax, f32 yMin, f32 yMax) {
    if (!m_screen) return;
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(kTrailPalette, true) : nullptr;
    const tbVector3 at =
        GetPosition() + tbVector3(tbRandom::Range(xMin, xMax) * Facing(), tbRandom::Range(yMin, yMax), 0.0f);
    DebrisEffect::SpawnTintedSpeck(m_screen, at, palette, kBashSpeckLife);
}

void DoroDoduzu::SpawnBashDust(f32 ahead) {
    if (!m_screen || !m_body) return;
    const tbVector3 feet = GetPosition() + tbVector3(ahead * Facing(), -m_body->GetHalfExtents().y, 0.0f);
    DebrisEffect::SpawnSplashPieces(m_screen, feet, Facing());
}

void DoroDoduzu::PlaySecondEffect(const char* bundle, const char* sequence, f32 rate, bool visible) {
    if (!m_secondEffect) return;
    m_secondEffect->SetAnimResource(bundle);
    m_secondEffect->PlaySequence(sequence, 1, rate, true);
    const tbVector3 main = m_anim ? m_anim->GetOffset() : tbVector3();
    m_secondEffect->SetOffset(tbVector3(kBashSparkX * Facing(), main.y, kBashSparkDepth));
    m_secondEffect->SetVisible(visible);
}

bool DoroDoduzu::ProbeWallAhead(f32* outX, bool* outSolid, bool* outBounce) const {
    if (!m_body || !m_body->GetPhysicsWorld()) return false;
    const f32 dt = m_state.GetDeltaTime();
    const tbVector3 centre = m_body->GetPosition();
    const f32 front = centre.x + m_body->GetHalfExtents().x * Facing();
    // The ray runs from the body's centre, so that an obstacle the push has already closed on
    // is still found; the distance is counted from the body's front.
    const f32 reach = std::fabs(m_bashSpeed) * m_speedFactor * dt + kBashProbeMargin;
    const tbVector3 to(front + reach * Facing(), centre.y, centre.z);
    const tbRayCastResult hit = m_body->GetPhysicsWorld()->RayCast(centre, to, kBashProbeMask);
    if (!hit.m_hit) return false;
    const uint32 category = hit.m_hitComponent ? hit.m_hitComponent->GetCategoryBits() : 0u;
    *outX = hit.m_point.x - front;
    *outSolid = (category & kPhysCategory_Block) != 0;
    *outBounce = (category & kPhysCategory_Spring) != 0;
    return true;
}

void DoroDoduzu::UpdateBashPush(f32 dt, f32 t) {
    const bool ledge = m_knockback.IsLedgeAhead(KnockbackComponent::kLedgeDrop, 0.0f, !IsFacingRight());
    f32 distance = 0.0f;
    bool solid = false, bounce = false;
    if (t >= kBashPushWindow && ledge) return;
    if (m_pushing) {
        ApplyPushDecay(dt);
        if (ProbeWallAhead(&distance, &solid, &bounce)) {
            m_pushing = false;
            m_probeBounce = bounce;
            m_flags.ClearFlags(kBashCond_Attack);
            RequestState(solid ? kState_BashRebound : kState_BashKnockBounce);
            return;
        }
        if (m_pushRemaining == 0.0f) m_pushing = false;
        return;
    }
    if (!m_bashEase.IsDone() || dt <= 0.0f || !ProbeWallAhead(&distance, &solid, &bounce)) return;
    // Something stands within this step's reach: close in on it, so that the blow lands there.
    m_pushing = true;
    m_pushRemaining = m_pushAmount = distance;
    m_probeBounce = bounce;
    ApplyPushDecay(dt);
}

void DoroDoduzu::UpdateBash(f32 dt, f32 t) {
    const bool charged = m_chargeByte;
    const f32 window = m_speedFactor / 12.0f;
    if (m_body && (m_body->GetGroundCategories() & kBashMudGround)) {
        m_dustTimer -= dt;
        if (m_dustTimer <= 0.0f) {
            m_dustTimer = kBashDustStep;
            SpawnBashDust(0.0f);
        }
    }
    if (charged) {
        m_attackHeldTime = 0.0f;
        if (m_state.GetUpdateCount() <= 1 && m_trail) {
            m_trail->SetCopyCount(kBashTrailCopies);
            m_trail->SetEnabled(true);
            m_trail->PlayAnim("shoulderBash");
        }
        SpawnBashSpecks(-0.6f, -0.2f, -0.4f, 2.4f);
    } else {
        RearmAttackBuffer();
    }
    if (m_combat.IsInvulnerable()) {
        m_flags.ClearFlags(kBashCond_Special | kBashCond_Attack);
    } else {
        if (t >= window) {
            if (!charged) m_flags.SetFlags(kBashCond_Attack);
            m_flags.SetFlags(kBashCond_Jump);
            const bool reversed = (IsFacingRight() && IsHoldingLeft()) || (!IsFacingRight() && IsHoldingRight());
            if (!charged && reversed) {
                m_turnAfterStop = true;
                RequestState(m_skate || IsRidingRail() ? int32(kState_Skate) : int32(kState_BashSkid));
                return;
            }
        }
        if (IsOnSpecialGround()) {
            m_flags.SetFlags(kBashCond_Special);
        } else {
            m_flags.ClearFlags(kBashCond_Special);
        }
        UpdateHorizontalMomentum(dt, false, false);
    }
    if (IsBashGrounded()) m_flags.SetFlags(kBashCond_Ground);
    if (t >= 0.2f * m_speedFactor) RearmJumpBuffer();
    if (m_secondEffect && (m_upgradeFlags & kUpgrade_SlideSpark)) {
        const bool spark = !charged && IsInSpinWindow();
        if (spark && !m_secondEffect->IsVisible()) PlaySecondEffect(kBashSparkBundle, "idle", 2.0f, true);
        if (!spark) m_secondEffect->SetVisible(false);
    }
    bool solid = false;
    if (t > kBashWallDelay && HitsWallAhead(&solid)) {
        m_flags.ClearFlags(kBashCond_Attack);
        RequestState(solid ? kState_BashRebound : kState_BashKnockBounce);
        return;
    }
    UpdateBashPush(dt, t);
    if (m_state.IsStatePending() || !m_bashEase.IsDone() || t <= 0.0f) return;
    if (std::fabs(m_bashSpeed) > m_move.maxRunSpeed) return;  // still braking toward the run speed
    const bool ground = IsBashGrounded() || IsRidingRail();
    m_speedX = m_move.maxRunSpeed * Facing();
    if (!ground) {
        RequestState(kState_BashSkid);
        return;
    }
    OnLanded();
    m_jumpHoldTime = 0.0f;
    if (m_skate || IsRidingRail()) {
        RequestState(kState_Skate);
    } else {
        RequestState(kState_BashSkid);
    }
}

void DoroDoduzu::UpdateAimedBash(int32 s, f32 t) {
    if (!m_body) return;
    const bool up = s == kState_BashUp;
    if (m_chargeByte) {
        SpawnBashSpecks(-1.6f, 1.6f, -0.8f, -0.4f);
        if (m_state.GetUpdateCount() <= 1 && m_trail) m_trail->PlayAnim(up ? "shoulderBashUp" : "shoulderBashDown");
    }
    if (up) {
        if (t < 2.0f / 15.0f) {
            SetVelocityY(40.0f);
        } else if (t >= 0.15f && t - m_state.GetDeltaTime() < 0.15f) {
            SetVelocityY(m_move.jumpSpeed);
        }
        if (t > kBashWallDelay && m_body->IsTouchingCeiling()) {
            RequestState(kState_BashRebound);
            return;
        }
    } else {
        if (t < 1.0f) {
            SetVelocityY(-40.0f);
        } else if (t < 1.15f) {
            SetVelocityY(1.0f);
        }
        if (t > kBashWallDelay && IsBashGrounded()) {
            RequestState(kState_BashRebound);
            return;
        }
    }
    if (t >= (up ? 0.3f : 7.0f / 6.0f)) {
        m_speedX = IsHoldingLeft() ? -m_move.maxRunSpeed : (IsHoldingRight() ? m_move.maxRunSpeed : 0.0f);
        RequestState(kPlayerState_Fall);
    }
}

void DoroDoduzu::UpdateBashStop(f32 t) {
    const f32 dt = m_state.GetDeltaTime();
    if (m_body && (m_body->GetGroundCategories() & kBashMudGround)) {
        m_dustTimer -= dt;
        if (m_dustTimer <= 0.0f) {
            m_dustTimer = kBashStopDustStep;
            SpawnBashDust(0.3f);
        }
    }
    m_speedX = 0.0f;
    if (m_body) {
        if (GetBodyVelocity().y != 0.0f && !IsBashGrounded()) SetVelocityY(0.0f);
        const f32 progress = Clamp01(t * 15.0f);
        m_body->AddMovementX((1.0f - progress) * kBashStopSlide * Facing() * dt);
    }
    if (IsOnSpecialGround()) {
        m_flags.SetFlags(kBashCond_Special);
        ClearComboValues();
    }
    if (t >= 1.0f / 15.0f) RearmAttackBuffer();
    if (t >= 2.0f / 15.0f) m_flags.SetFlags(kBashCond_Attack);
    if (t < (m_turnAfterStop ? 0.2f : 2.0f / 15.0f)) return;
    if (!IsBashGrounded()) {
        RequestState(kPlayerState_Fall);
        return;
    }
    OnLanded();
    if (m_skate) {
        RequestState(kState_Skate);
    } else if (IsHoldingLeft() || IsHoldingRight()) {
        m_speedX = 0.0f;
        m_turnAfterStop = false;
        RequestState(kPlayerState_Run);
    } else {
        m_flags.SetFlags(kBashCond_Idle);
        RequestState(kPlayerState_Idle);
    }
}

void DoroDoduzu::UpdateBashRebound(f32 dt, f32 t) {
    if (t < 0.1f && m_pushRemaining > 0.0f) ApplyPushDecay(dt);
    const bool aimed = m_reboundFrom == kState_BashUp || m_reboundFrom == kState_BashDown;
    if (t < 2.0f / 15.0f) {
        // The sprite shakes with the blow.
        ++m_shakeFrames;
        if (aimed) {
            if (m_shakeFrames % 2 == 0) m_spriteShift.x = m_spriteShift.x > 0.0f ? -0.1f : 0.1f;
        } else {
            m_spriteShift.y = (m_shakeFrames % 2 == 0) ? 0.1f : -0.1f;
        }
        ShiftSprite(m_spriteShift);
        return;
    }
    m_knockbackTimer = 0.0f;
    if (m_ratKnockback != 0.0f) {
        // The sumo rat's shove carries him off the rebound.
        const f32 sign = m_ratKnockback < 0.0f ? -1.0f : 1.0f;
        m_knockback.Start(m_ratKnockback, kRatKnockbackTime, kRatKnockbackDecel * sign);
        m_knockbackTimer = kRatKnockbackTime;
        m_ratKnockback = 0.0f;
    }
    if (aimed) {
        if (m_hitByte) {
            m_bounceKind = m_reboundFrom == kState_BashUp ? kBounceKind_ReboundUp : kBounceKind_Rebound;
            if (m_body) SetVelocityY(kBashReboundSpeed);
            RequestState(kState_SpinBounce);
        } else {
            RequestState(kPlayerState_Fall);
        }
        return;
    }
    m_bounceKind = kBounceKind_Recoil;
    if (m_body) SetVelocityY(kBashReboundSpeed);
    RequestState(kState_SpinBounce);
}

void DoroDoduzu::UpdateKnockBounce(f32 dt, f32 t) {
    if (t < 0.1f && m_pushRemaining > 0.0f) ApplyPushDecay(dt);
    if (t >= 0.28333333f) RearmAttackBuffer();
    if (m_body && IsBashGrounded() && GetBodyVelocity().y <= 0.0f && t > 0.02f) {
        m_speedX = 0.0f;
    }
    const f32 before = t - m_state.GetDeltaTime();
    if (t > 0.01f && before <= 0.01f) {
        if (tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr)
            camera->AddShake(kKnockBounceShake, kKnockBounceShakeTime);
        m_speedX = (m_probeBounce ? 10.0f : -8.0f) * Facing();
        if (m_body) SetVelocityY(16.0f);
        ApplyGravity();
    } else {
        m_speedX -= m_speedX * std::fmin(1.0f, 10.0f * dt);
        if (IsFacingRight() && IsHoldingRight() && m_speedX <= 0.0f) m_speedX += 20.0f * dt;
        if (!IsFacingRight() && IsHoldingLeft() && m_speedX > 0.0f) m_speedX -= 20.0f * dt;
    }
    if (m_body) m_body->AddMovementX(m_speedX);
    if (t >= 0.23333333f && IsBashGrounded()) {
        RequestState(m_skate ? int32(kState_Skate) : int32(kPlayerState_Idle));
    } else if (t >= 0.35f) {
        RequestState(kPlayerState_Fall);
    }
}

void DoroDoduzu::ExitBashFamily(int32 left, int32 next) {
    if (left == kState_Bash) {
        m_pushing = false;
        m_pushRemaining = m_pushAmount = 0.0f;
        if (next != kState_Roll && m_secondEffect) m_secondEffect->SetVisible(false);
    }
    if (left == kState_BashSkid) {
        ApplyGravity();
        if (next != kState_BashRebound && m_turnAfterStop) FlipFacing();
        m_turnAfterStop = false;
        m_bashSpeed = 0.0f;
        return;
    }
    if (left == kState_BashRebound || left == kState_BashKnockBounce) {
        if (left == kState_BashKnockBounce) m_ratKnockback = 0.0f;
        m_pushRemaining = m_pushAmount = 0.0f;
        m_pushing = false;
        ShiftSprite(tbVector3());
        AlignSpriteToBody();
        ApplyGravity();
        m_knockbackTimer = 0.0f;
        return;
    }
    if (left > kState_ChargedBashDown) return;
    RefreshPalette();
    if (m_trail && m_trail->IsEnabled()) m_trail->StartTimer(kBashTrailFade);
    if (left == kState_BashUp) m_rail.SetEnabled(true);
    ResetMaxFallSpeed();
    if (m_paletteFlash) m_paletteFlash->StopFlash(kBashFlash_Trail, false);
    m_combat.ClearInvulnerable();
    if (next == kState_BashSkid || next == kState_BashRebound || next == kState_BashKnockBounce) return;
    ApplyGravity();
}
