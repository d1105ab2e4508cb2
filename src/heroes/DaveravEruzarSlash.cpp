#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/DebrisEffect.h"
#include "effects/PaletteFlashComponent.h"
#include "enemies/Projectile.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "effects/ShadowRuzezeComponent.h"
#include "heroes/DaveravEruzar.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/PlayerRules.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kSlashFlag_NoHoldWait = 234;
constexpr int32 kSlashFlag_WallFlip = 245;
constexpr int32 kSlashFlag_GrindOnControl = 244;
constexpr int32 kSlashSound_Swing = 809;
constexpr int32 kSlashSound_WaveSwing = 815;
constexpr int32 kSlashSound_Heavy = 781;
constexpr int32 kSlashSound_ChargeHum = 780;
constexpr int32 kSlashSound_FullCharge = 278;
constexpr int32 kSlashSound_Jump = 806;
constexpr int32 kSlashFlash_Charging = 13;
constexpr int32 kSlashFlash_Charged = 14;
constexpr int32 kSlashFlash_Regen = 12;
constexpr int32 kSlashSustainedCurio = 18;
constexpr int32 kSlashSustainedStat = 19;
constexpr f32 kSlashHoldWait = 0.4f;
constexpr f32 kSlashWaveTime = 0.11666667f;
constexpr f32 kSlashRestartWindow = 0.06666667f;
constexpr f32 kSlashWaveSpeed = 16.0f;
constexpr f32 kSlashWaveLife = 0.3f;
constexpr uint32 kSlashWaveFlags = 12;
constexpr uint32 kSlashWaveHitFlags = 0x2000c00u;
constexpr uint32 kSlashRegenHitFlags = 0x2000400u;
constexpr uint32 kSlashWord_Ground = 0x2c00080u;
constexpr uint32 kSlashWord_Air = 0x1c90080u;
constexpr uint32 kSlashWord_Ladder = 0x500080u;
constexpr uint32 kSlashCond_LadderContact = 0x100000u;
constexpr uint32 kSlashMask_Attack = 0x10u;

bool SlashFlag(int32 flag) { return g_sessionManager.IsFlagSet(flag); }

}  // namespace

// --- Attack start and charge release ---------------------------------------------------------------------

void DaveravEruzar::StartAttack() {
    if (IsHoldingFlame()) {
        ThrowLanternFlame();
        m_attackBuffer = 0;
        return;
    }
    // A long hold waits for the release, which decides between a slash and a charged one.
    if (m_hasControl && m_attackHeldTimePrev >= kSlashHoldWait && IsAttackHeld(false) &&
        !SlashFlag(kSlashFlag_NoHoldWait)) {
        return;
    }
    int32 next = kState_Slash;
    if (!IsOnGroundNow()) {
        if (m_flags.HasAnyFlag(kSlashCond_LadderContact)) {
            next = kState_LadderSlash;
        } else if (HasTarget()) {
            m_flags.SetFlags(kPlayerCond_NoTurn);
            StartDashSlash(false);
            return;
        } else {
            next = kState_AirSlash;
        }
    }
    RequestState(next, true);
}

bool DaveravEruzar::ReleaseCharge(f32 time) {
    if (m_armor != kArmour_Charge || time < kChargeTime || m_chargeDisabled) return false;
    const bool full = time >= kFullChargeTime;
    int32 next;
    if (m_flags.HasAnyFlag(kSlashCond_LadderContact)) {
        next = full ? kState_ChargedLadderSlash : kState_LadderSlash;
    } else if (!HasTarget() || IsOnGroundNow()) {
        next = full ? kState_ChargedSlash : kState_Slash;
    } else {
        next = full ? kState_ChargedDashSlash : kState_DashSlash;
    }
    RequestState(next, true);
    m_attackBuffer = 0;
    return true;
}

// --- Charge glow -----------------------------------------------------------------------------------------

void DaveravEruzar::UpdateChargeGlow(f32 dt) {
    if (!m_paletteFlash) return;
    if (m_armor == kArmour_Regen) {
        if ((m_armourBits & kArmourBit_Regenerate) != 0) {
            if (!m_paletteFlash->IsPlaying(kSlashFlash_Regen))
                m_paletteFlash->PlayPreset(kSlashFlash_Regen, true, -1.0f);
        } else if (m_paletteFlash->IsPlaying(kSlashFlash_Regen)) {
            m_paletteFlash->StopFlash(kSlashFlash_Regen, true);
        }
    }
    const auto stopHum = [this]() {
        if (m_chargeSoundOn) StopSound(kSlashSound_ChargeHum, true);
        m_chargeSoundOn = false;
    };
    if (m_armor != kArmour_Charge) {
        m_paletteFlash->StopFlash(kSlashFlash_Charging, true);
        m_paletteFlash->StopFlash(kSlashFlash_Charged, true);
        stopHum();
        return;
    }
    // The button's time this frame, or the stored one when it has just been released.
    const f32 held = m_attackHeldTime > 0.0f ? m_attackHeldTime + dt : m_attackHeldTimePrev;
    if (held >= kFullChargeTime && !m_chargeDisabled) {
        if (!m_paletteFlash->IsPlaying(kSlashFlash_Charged)) {
            if (tbEnv* env = GetEnv())
                DebrisEffect::SpawnBurst(env, GetPosition() + tbVector3(0.2f * Facing(), 0.0f, 0.0f));
            PlaySound(kSlashSound_FullCharge);
            stopHum();
            m_paletteFlash->PlayPreset(kSlashFlash_Charged, true, -1.0f);
        }
    } else if (held >= kChargeTime && !m_chargeDisabled) {
        if (!m_paletteFlash->IsPlaying(kSlashFlash_Charging)) {
            m_paletteFlash->PlayPreset(kSlashFlash_Charging, true, -1.0f);
            PlaySound(kSlashSound_ChargeHum, 0.5f);
            m_chargeSoundOn = true;
        }
    } else {
        // Below the charge time nothing glows: a released or interrupted charge lets go of both.
        m_paletteFlash->StopFlash(kSlashFlash_Charging, true);
        m_paletteFlash->StopFlash(kSlashFlash_Charged, true);
        stopHum();
    }
}

// --- The scythe wave -------------------------------------------------------------------------------------

Projectile* DaveravEruzar::SpawnOwnProjectile(const ProjectileParams& params, const tbVector3& at,
                                              const tbVector3& velocity, const tbVector3* scale) {
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    auto* projectile = new (std::nothrow) Projectile(env, at, velocity, params);
    if (!projectile) return nullptr;
    projectile->GetCombat().GetAttackData().SetPlayerIndex(m_playerIndex);
    // The scale first: facing left flips its sign.
    if (scale) projectile->GetTransform().SetScale(*scale);
    if (!IsFacingRight()) projectile->FaceLeft();
    env->AddActor(projectile);
    return projectile;
}

void DaveravEruzar::SpawnSlashProjectile(bool fromRail) {
    ProjectileParams params;
    params.anbPath = kSlashProjectileBundle;
    params.animName = "projectile";
    params.flags = kSlashWaveFlags;
    params.lifetime = kSlashWaveLife;
    params.size = tbVector3(0.4f, 1.2f, 0.5f);
    params.attack = kSlashAttack;
    params.attack.m_flags |= kSlashWaveHitFlags;
    f32 vx = kSlashWaveSpeed * Facing();
    if (fromRail) {
        vx += m_rail.GetRailSpeed();
    } else if (m_launchKind == 1 || m_launchKind == 2) {
        vx += m_carriedSpeed;
    }
    const tbVector3 at =
        GetPosition() + (m_anim ? m_anim->GetOffset() : tbVector3()) + tbVector3(2.9f * Facing(), -1.0f, 0.0f);
    Projectile* wave = SpawnOwnProjectile(params, at, tbVector3(vx, 0.0f, 0.0f));
    if (!wave) return;
    wave->GetCombat().GetAttackData().SetAttacker(this);
    ++m_slashWaves;
}

// --- States 90 to 94 -------------------------------------------------------------------------------------

void DaveravEruzar::ChargeSustainedCurio() {
    // A shadow busy with a sequence of its own does not strike with him, so it costs nothing.
    if (!m_companion || !m_companion->IsEnabled() || m_companion->IsPlayingOwn()) return;
    SpendMagicForRelic(kSlashSustainedCurio);
    g_saveSlot.rStats[kSlashSustainedStat] += uint32(GetCurioCost(kSlashSustainedCurio));
}

void DaveravEruzar::BeginSlash(int32 s) {
    m_attackState = true;
    // The press that starts a swing is spent on it; one made during the swing chains the next.
    m_attackBuffer = 0;
    if (s != kState_ChargedSlash) ++g_sessionManager.GetPlayerRecord(m_playerIndex).m_moveCount;
    if (s == kState_AirSlash && m_afterWallClimb && SlashFlag(kSlashFlag_WallFlip)) {
        FlipFacing();
    } else if (!(s == kState_AirSlash && (m_heavyThrow || m_afterWallClimb))) {
        TurnToHeld();
    }
    const bool heavy = s == kState_ChargedLadderSlash || s == kState_ChargedSlash;
    SetupCombatCore(heavy ? kHeavySlashAttack : kSlashAttack, false);
    ResetAttackMask();
    m_combat.GetAttackData().SetAttacker(this);
    m_combat.AddAttackMask(kSlashMask_Attack);
    if (heavy) {
        PlaySound(kSlashSound_Heavy);
    } else if ((m_armourBits & kArmourBit_Regenerate) != 0) {
        PlaySound(kSlashSound_WaveSwing);
        m_combat.GetAttackData().AddFlags(kSlashRegenHitFlags);
    } else {
        PlaySound(kSlashSound_Swing);
    }
    ChargeSustainedCurio();
    if (IsHoldingFlame()) ThrowLanternFlame();
}

void DaveravEruzar::EnterSlashState(int32 s, int32 prev) {
    const bool fromGrind = prev == kState_RailGrind || prev == kState_GroundGrind;
    const f32 rate = m_speedFactor;
    const auto playSlash = [&](const char* name) {
        if (fromGrind && m_anim && m_anim->IsPlaying("slashRail")) {
            m_onceMissing = false;
            return;
        }
        PlayOnce(name, rate);
    };
    m_slashProjectile = false;
    m_airSlashDash = false;
    switch (s) {
        case kState_Slash:
            BeginSlash(s);
            m_flags.SetFlagWord(kSlashWord_Ground);
            if (!m_wasOnGround && IsOnGroundNow()) OnTouchGround();
            playSlash("slashStanding");
            if (m_body) {
                SetVelocityX(0.0f);
                if ((m_moveFlags & kMove_OnIce) == 0) m_body->ClearMovement();
            }
            break;
        case kState_AirSlash:
            BeginSlash(s);
            if (m_afterWallClimb && m_body && GetBodyVelocity().y > 0.0f) SetVelocityY(0.0f);
            m_flags.SetFlagWord(kSlashWord_Air);
            if (m_jumpHoldTime > 0.0f && m_carriedSpeed == 0.0f) m_flags.SetFlags(kPlayerCond_RiseControl);
            if (m_carriedSpeed != 0.0f) m_flags.ClearFlags(kPlayerCond_AirControl);
            playSlash("slashStanding");
            if (m_body) SetVelocityX(0.0f);
            m_attackBuffer = 0;
            break;
        case kState_LadderSlash:
        case kState_ChargedLadderSlash:
            m_flags.SetFlagWord(kSlashWord_Ladder);
            if (m_body) {
                SetVelocity(tbVector3());
                SetBodyGravity(0.0f);
            }
            m_speedX = 0.0f;
            BeginSlash(s);
            PlayOnce("ladderSlash", rate);
            break;
        case kState_ChargedSlash:
            m_attackState = true;
            if (IsHoldingFlame()) ThrowLanternFlame();
            if (prev == kState_RailGrind) {
                ResetAttackMask();
                m_combat.AddAttackMask(kSlashMask_Attack);
            } else {
                BeginSlash(s);
                PlayOnce("chargeSlashStanding", rate);
                if (m_carriedSpeed == 0.0f && m_body) SetVelocityX(0.0f);
            }
            if (IsOnGroundNow()) {
                m_flags.SetFlagWord(kSlashWord_Ground);
                if (m_body && (m_moveFlags & kMove_OnIce) == 0) m_body->ClearMovement();
            } else {
                m_flags.SetFlagWord(kSlashWord_Air);
            }
            break;
        default: break;
    }
}

void DaveravEruzar::RestartSlashAsJump() {
    if (m_anim) m_anim->SetFrame(1);
    m_jumpBuffer = 0;
    m_jumpHoldTime = 0.0f;
    m_coyoteTime = 0.0f;
    m_leftGround = true;
    m_flags.SetFlags(kPlayerCond_NoTurn | kPlayerCond_RiseControl);
    PlaySound(kSlashSound_Jump);
    if (m_body) SetVelocity(tbVector3(GetBodyVelocity().x, 0.0f, 0.0f));
    if (IsInWater()) m_moveFlags |= kMove_WaterJump;
    SpawnImpactSpark();
}

void DaveravEruzar::UpdateSlashOnGround(int32 s, f32 dt) {
    OnTouchGround();
    if ((m_moveFlags & kMove_OnIce) != 0 && m_carriedSpeed != 0.0f) m_speedX = m_carriedSpeed;
    ClearAirMomentum();
    if (m_anim && m_anim->GetBoolNode("buffer", false)) RearmJumpBuffer();
    if (m_anim && m_anim->GetBoolNode("bufferAttack", false)) {
        RearmAttackBuffer();
        RearmRelicBuffer();
    }
    if (m_anim && m_anim->GetBoolNode("cancel", false)) {
        m_flags.SetFlags(kPlayerCond_Jump);
        const bool down = IsHoldingDown() || SlashFlag(kSlashFlag_GrindOnControl);
        if (down && m_armor == kArmour_Grind && s == kState_AirSlash) {
            RequestState(kState_GroundGrind, true);
            return;
        }
    } else {
        m_flags.ClearFlags(kPlayerCond_Jump);
    }
    if (s != kState_ChargedSlash && m_state.GetTimeInState() < kSlashRestartWindow && m_jumpBuffer > 0 &&
        m_airJumpCount == 0) {
        RestartSlashAsJump();
    }
    if (s == kState_ChargedSlash) m_flags.ClearFlags(kPlayerCond_AirControl);
    ApplyFriction(m_move.maxRunSpeed / 18.0f * 60.0f * dt);
    if (s != kState_ChargedSlash) {
        m_flags.SetFlags(kPlayerCond_Running);
        m_flags.ClearFlags(0x80010000u);
    }
}

void DaveravEruzar::UpdateSlashState(int32 s, f32 dt) {
    const bool ended = AnimEnded();
    if (s == kState_LadderSlash || s == kState_ChargedLadderSlash) {
        if (s == kState_LadderSlash && (m_armourBits & kArmourBit_Regenerate) != 0 &&
            m_state.PassedTime(kSlashWaveTime)) {
            SpawnSlashProjectile(false);
            m_slashProjectile = true;
        }
        if (ended) RequestState(m_ladder ? kPlayerState_Ladder : kPlayerState_Fall);
        return;
    }
    if (s != kState_ChargedSlash && (m_armourBits & kArmourBit_Regenerate) != 0 && m_state.PassedTime(kSlashWaveTime)) {
        SpawnSlashProjectile(false);
        m_slashProjectile = true;
    }
    if (IsOnGroundNow()) {
        UpdateSlashOnGround(s, dt);
        if (m_state.IsStatePending()) return;
        if (ended) {
            m_flags.SetFlags(kPlayerCond_RunStart);
            RequestState(kPlayerState_Idle);
        }
        return;
    }
    if (m_anim && m_anim->GetBoolNode("bufferAttack", false)) {
        RearmAttackBuffer();
        RearmRelicBuffer();
    }
    if (s == kState_AirSlash) {
        const bool firstFrame = m_anim && m_anim->GetFrame() == 0;
        if (firstFrame || (m_attackBuffer > 0 && m_hasControl)) {
            m_airSlashDash = true;
            if (HasTarget()) {
                RequestState(kState_DashSlash, true);
                return;
            }
        } else {
            m_airSlashDash = false;
        }
    }
    if (s == kState_ChargedSlash) {
        m_speedX = 0.0f;
    } else if (m_body) {
        m_speedX = GetBodyVelocity().x;
    }
    UpdateAirMomentum(dt);
    if (m_carriedSpeed == 0.0f) m_flags.SetFlags(kPlayerCond_AirControl);
    if (s != kState_ChargedSlash) m_flags.ClearFlags(kPlayerCond_Running | kPlayerCond_Jump);
    if (!ended) return;
    const bool rising = m_leftGround && m_flags.HasAnyFlag(kPlayerCond_RiseControl) &&
                        (s != kState_ChargedSlash || (m_moveFlags & kMove_WaterJump) != 0);
    RequestState(rising ? kPlayerState_Launch : kPlayerState_Fall);
}
