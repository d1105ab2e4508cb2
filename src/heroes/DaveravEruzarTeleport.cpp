#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "effects/DebrisEffect.h"
#include "framework/PlayerUtilHooks.h"
#include "framework/SessionManager.h"
#include "framework/gkEnvAutoScroll.h"
#include "heroes/DaveravEruzar.h"
#include "math/tbRandom.h"
#include "objects/MovingRoom.h"
#include "objects/TeleportPlatform.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/PlayerRules.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

/// The pad's sequence in the hero's own bundle.
constexpr const char* kPlatformSequence = "teleportPlatform";
constexpr uint32 kTeleportWord_Hurt = 0x3000u;
constexpr uint32 kTeleportWord_In = 0x1080u;
constexpr uint32 kTeleportWord_PowerUp = 0x480880u;
constexpr uint32 kTeleportWord_Leap = 0x1080u;
constexpr uint32 kTeleportMaskOff = 0x10006u;
constexpr uint32 kTeleportCond_NoHit = 0x1000u;
constexpr uint32 kTeleportCond_Jump = 0x8u;
constexpr uint32 kTeleportCond_RunStart = 0x1u;
constexpr f32 kTeleportTicks[4] = {0.4f, 0.5f, 0.6f, 0.7f};
constexpr f32 kTeleportOutTime = 0.9f;
constexpr f32 kTeleportInTime = 1.7f;
constexpr f32 kTeleportTweenTime = 0.8f;
constexpr uint32 kTeleportCurve = 18;
constexpr f32 kTeleportPushTime = 0.5f;
constexpr f32 kTeleportPush = 14.0f;
constexpr f32 kTeleportPushFound = 36.0f;
constexpr f32 kTeleportShake = 0.2f;
constexpr f32 kTeleportDeathBlink = 0.2f;
constexpr f32 kTeleportHold = 10.0f;
constexpr f32 kTeleportShowTime = 0.1f;
constexpr f32 kTeleportInvulnerable = 0.5f;
constexpr int32 kTeleportSound_Hit = 306;
constexpr int32 kTeleportSound_Hurt = 406;
constexpr int32 kTeleportSound_Out = 402;
constexpr int32 kTeleportSound_In = 399;
constexpr int32 kPowerUpSound = 247;
constexpr int32 kLeapSound = 313;
constexpr int32 kLeapFrame = 8;
constexpr int32 kLeapFlag_Fast = 161;
constexpr int32 kLeapFlag_Faster = 162;

}  // namespace

// --- The safe point ----------------------------------------------------------------------------------------

void DaveravEruzar::FindHurtTeleportTarget(bool fromPit) {
    // A boss fight without ground (the sky fight) places him itself, wherever he fell from.
    tbVector3 respawn;
    const PlayerUtilHooks& hooks = PlayerUtilHooks::Get();
    if (!fromPit && hooks.findBossRespawnPoint && hooks.findBossRespawnPoint(&respawn)) {
        m_teleportTarget = respawn;
        return;
    }
    if (!fromPit && m_cameraAnchored) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera) m_cameraOffset = GetPosition() - camera->GetPosition();
        if (m_anim) m_anim->GetRenderObject().m_drawDepth = -0.75f;
        return;
    }
    const bool fromSpikes = fromPit || m_state.GetPreviousState() == kPlayerState_SpikeHit;
    ClearAirMomentum();
    if (!fromSpikes) return;
    // A moving room offers its safe point before the auto-scroll its marker.
    const tbVector3 p = GetPosition();
    const MovingRoom* room = MovingRoom::Find(GetEnv());
    if (room || g_autoScroll) {
        // A point equal to where he is leaves the target as it was.
        const tbVector3 safe = room ? room->FindSafePoint(p) : g_autoScroll->GetSafePosition(p.x, p.y, p.z);
        if (safe.x != p.x || safe.y != p.y || safe.z != p.z) {
            if (fromPit) {
                m_rescuePoint = safe;
                m_rescueFound = true;
            } else {
                m_teleportTarget = safe;
                m_rescueFound = false;
            }
        }
    }
}

// --- States 117 to 120 -------------------------------------------------------------------------------------

void DaveravEruzar::EnterShowState(int32 s) {
    switch (s) {
        case kState_HurtTeleport:
            m_flags.SetFlagWord(kTeleportWord_Hurt);
            PlayAnim("getHit", 1, 1.0f, 1);
            if (m_body) m_body->RemoveMaskBits(kTeleportMaskOff);
            SetVelocity(tbVector3());
            SetBodyGravity(0.0f);
            m_speedX = 0.0f;
            m_hurtBlink = 0.0f;
            EndInvulnerability();
            m_invulnTime = 1.0f;
            m_knockback.Start(0.0f, 0.0f, 0.0f);
            PlaySound(kTeleportSound_Hit);
            PlaySound(kTeleportSound_Hurt);
            DropCompanion();
            m_storedAnimOffset = m_anim ? m_anim->GetOffset() : tbVector3();
            // A pit rescue has found its point already.
            m_teleportTarget = m_rescueFound ? m_rescuePoint : m_lastSafeGroundPos;
            FindHurtTeleportTarget(false);
            break;
        case kState_TeleportIn: {
            m_flags.SetFlagWord(kTeleportWord_In);
            PlayAnim("teleportIn", 1, 1.0f, 1);
            m_speedX = 0.0f;
            m_knockback.Start(0.0f, 0.0f, 0.0f);
            SetPosition(m_teleportTarget, false);
            if (m_body) m_body->SetPosition(m_teleportTarget);
            SetBodyGravity(0.0f);
            SetVelocity(tbVector3());
            if (m_anim) m_anim->SetVisible(false);
            if (tbEnv* env = GetEnv()) {
                const tbVector3 at = m_anim ? m_anim->GetPosition() : GetPosition();
                auto* platform = new (std::nothrow) TeleportPlatform(env, at, tbVector3(Facing(), 1.0f, 1.0f), this,
                                                                     GetBundlePath(m_playerIndex), kPlatformSequence);
                if (platform) {
                    if (m_anim) platform->SetPalette(m_anim->GetRenderObject().m_palette);
                    if (m_cameraAnchored) platform->SetTimeScale(0.0f);
                    env->AddActor(platform);
                    m_platform.Set(platform);
                }
            }
            if (m_heavyThrow) SetAirMomentum(kHeavyTeleportCarry, 1);
            break;
        }
        case kState_PowerUp:
            m_flags.SetFlagWord(kTeleportWord_PowerUp);
            m_hurtBlink = 0.0f;
            m_storedAnimOffset = m_anim ? m_anim->GetOffset() : tbVector3();
            PlayAnim("transformIntro", -1, 1.0f, 1);
            SetBodyGravity(0.0f);
            SetVelocity(tbVector3());
            ClearAirMomentum();
            break;
        case kState_LedgeLeap: {
            m_flags.SetFlagWord(kTeleportWord_Leap);
            PlayAnim("wallClimb", 1, 1.0f, 1);
            if (m_anim) m_anim->SetFrame(kLeapFrame);
            SetVelocity(tbVector3(GetBodyVelocity().x, 18.0f, 0.0f));
            f32 run = m_move.maxRunSpeed;
            if (g_sessionManager.IsFlagSet(kLeapFlag_Faster)) {
                run /= 3.0f;
            } else if (g_sessionManager.IsFlagSet(kLeapFlag_Fast)) {
                run /= 1.5f;
            }
            m_speedX = run * Facing();
            PlaySound(kLeapSound);
            break;
        }
        default: break;
    }
}

void DaveravEruzar::UpdateHurtTeleport(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    for (f32 tick : kTeleportTicks) {
        if (!m_state.PassedTime(tick)) continue;
        m_combat.ReduceHealth(kHurtTickHealth, true);
        SpendMagic(kHurtTickDarkness);
        if (m_combat.GetHealth() <= 0.0f) m_hurtBlink = kTeleportDeathBlink;
    }
    if (m_hurtBlink <= 0.0f) {
        AlignSpriteToBody();
    } else if (m_anim) {
        m_hurtBlink -= dt;
        m_anim->SetOffset(m_storedAnimOffset + tbVector3(tbRandom::Range(-kTeleportShake, kTeleportShake),
                                                         tbRandom::Range(-kTeleportShake, kTeleportShake), 0.0f));
    }
    if (m_cameraAnchored && GetEnv() && GetEnv()->GetGameCamera()) {
        tbVector3 at = GetPosition();
        at.x = GetEnv()->GetGameCamera()->GetPosition().x + m_cameraOffset.x;
        SetPosition(at, false);
        if (m_body) m_body->SetPosition(at);
    }
    if (m_state.PassedTime(kTeleportOutTime)) {
        if (m_combat.GetHealth() <= 0.0f) {
            ApplyGravity();
            SetVelocity(tbVector3(-4.0f * Facing(), 15.0f, 0.0f));
            RequestState(kPlayerState_DeathFall, true);
            return;
        }
        PlayAnim("teleportOut", 1, 1.0f, 1);
        m_teleportStart = GetPosition();
        m_teleportTween.m_begin = 0.0f;
        m_teleportTween.m_change = 1.0f;
        m_teleportTween.Start(kTeleportCurve, kTeleportTweenTime);
        if (m_anim) m_anim->SetFlashValue(0.0f);
        PlaySound(kTeleportSound_Out);
    }
    if (t > kTeleportOutTime) {
        if (m_anim && m_anim->HasFinished("teleportOut")) {
            m_anim->SetVisible(false);
            m_teleportTween.Update(dt);
            const tbVector3 at = m_teleportStart + (m_teleportTarget - m_teleportStart) * m_teleportTween.m_value;
            SetPosition(at, false);
            if (m_body) m_body->SetPosition(at);
        }
    } else if (m_body) {
        const f32 push = (m_rescueFound || m_cameraAnchored) ? kTeleportPushFound : kTeleportPush;
        const f32 progress = std::fmin(t / kTeleportPushTime, 1.0f);
        m_body->AddMovementX((1.0f - progress) * push * -Facing());
        if (m_anim) m_anim->SetFlashValue(m_combat.GetHealth() <= 0.0f ? 0.0f : t * 0.8f);
    }
    if (t >= kTeleportInTime && m_teleportTween.IsDone()) RequestState(kState_TeleportIn);
}

void DaveravEruzar::UpdateTeleportIn(f32 dt) {
    (void)dt;
    const f32 t = m_state.GetTimeInState();
    if (m_cameraAnchored && GetEnv() && GetEnv()->GetGameCamera()) {
        const tbVector3 offset = m_heavyThrow ? tbVector3(-6.4f, 4.0f, 0.0f) : tbVector3(3.2f, -1.6f, 0.0f);
        m_teleportTarget = GetEnv()->GetGameCamera()->GetPosition() + offset;
        SetPosition(m_teleportTarget, false);
        if (m_body) m_body->SetPosition(m_teleportTarget);
        if (tbActor* platform = m_platform.Get()) platform->SetPosition(m_anim ? m_anim->GetPosition() : GetPosition());
    }
    if (m_state.PassedTime(kTeleportShowTime)) {
        if (m_anim) m_anim->SetVisible(true);
        PlaySound(kTeleportSound_In);
    }
    if (m_anim && m_anim->HasFinished("teleportIn")) {
        m_flags.ClearFlags(kTeleportCond_NoHit);
        m_flags.SetFlags(kTeleportCond_Jump);
        PlayAnim("idle", -1, 1.0f, 0);
    }
    if (m_anim && m_anim->IsPlaying("idle")) m_invulnTime = kTeleportInvulnerable;
    const bool ground = IsGroundBelow();
    if (t >= kTeleportOutTime) {
        if (ground) {
            m_flags.SetFlags(kTeleportCond_RunStart);
        } else {
            m_flags.ClearFlags(kTeleportCond_RunStart);
        }
    }
    if (t >= kTeleportHold) RequestState(ground ? kPlayerState_Idle : kPlayerState_Jump);
}

void DaveravEruzar::UpdatePowerUp(f32 dt) {
    (void)dt;
    const f32 t = m_state.GetTimeInState();
    tbEnv* env = GetEnv();
    if (m_state.PassedTime(0.2f) && env) DebrisEffect::SpawnRingBurst(env, GetPosition() + tbVector3(0.0f, 0.8f, 0.0f));
    AlignSpriteToBody();
    if (m_anim && m_anim->IsPlaying("transformIntro")) {
        const tbVector3 offset = m_anim->GetOffset();
        m_anim->SetOffset(tbVector3(offset.x, offset.y + 0.4f * std::sin(t * 6.2831855f), offset.z));
    }
    if (m_state.PassedTime(1.0f)) {
        PlayAnim("riskPowerup", 1, 1.0f, 1);
        if (env) DebrisEffect::SpawnBurst(env, GetPosition());
        PlaySound(kPowerUpSound);
    }
    if (m_anim && m_anim->HasFinished("riskPowerup")) RequestState(kPlayerState_Fall);
}

void DaveravEruzar::UpdateLedgeLeap(f32 dt) {
    if (IsOnGroundNow() && m_state.GetTimeInState() > 0.033333335f) {
        if (m_anim && m_anim->IsPlaying("dashSlashLand")) {
            ApplyFriction(m_move.maxRunSpeed / 9.0f * 60.0f * dt);
            if (m_anim->GetSequenceTime() >= 0.16666667f) RequestState(kPlayerState_Idle);
        } else {
            PlayAnim("dashSlashLand", 1, 1.0f, 1);
            PlaySound(m_landSound);
        }
        return;
    }
    if (m_body) m_body->AddMovementX(m_speedX);
}

void DaveravEruzar::ExitShowState(int32 left, int32 next) {
    switch (left) {
        case kState_HurtTeleport:
            if (m_anim) m_anim->SetFlashValue(0.0f);
            RestoreCollisionFilter();
            AlignSpriteToBody();
            ApplyGravity();
            if (m_cameraAnchored && m_anim) m_anim->GetRenderObject().m_drawDepth = 1.0f;
            if (next != kState_TeleportIn && m_anim) m_anim->SetVisible(true);
            break;
        case kState_TeleportIn:
            if (m_anim) m_anim->SetVisible(true);
            if (auto* platform = static_cast<TeleportPlatform*>(m_platform.Get())) platform->Close();
            m_platform.Set(nullptr);
            ApplyGravity();
            break;
        case kState_PowerUp:
            ApplyGravity();
            AlignSpriteToBody();
            break;
        default: break;
    }
}
