// The dark acolyte's fight: idle, run, slash, the jump cycle with its throw, dive kick, kick
// rebound and wall grab, and the teleport with its slash dash.

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/DarkRirirBoomerang.h"
#include "bosses/DarkRirirBoss.h"
#include "effects/AnimEffect.h"
#include "framework/BodySwap.h"
#include "framework/PlayerUtil.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kDarkRirirFightSound_Slash = 109, kDarkRirirFightSound_Throw = 371, kDarkRirirFightSound_Grab = 370;
constexpr int32 kDarkRirirFightSound_KickLand = 199, kDarkRirirFightSound_Vanish = 794;
constexpr int32 kDarkRirirFightSound_Flame = 108, kDarkRirirFightSound_Appear = 211;
constexpr f32 kDarkRirirRunTurnTime = 0.1333f;
constexpr uint32 kDarkRirirRunTurnCurve = 16;
constexpr f32 kDarkRirirFallSpeed = -2.0f;
constexpr f32 kDarkRirirSlashReach = 7.2f;
constexpr f32 kDarkRirirTeleportSide = 12.8f, kDarkRirirTargetSide = 7.2f, kDarkRirirEdgeNear = 9.6f;

f32 DarkRirirFightSign(f32 v) { return v < 0.0f ? -1.0f : 1.0f; }

}  // namespace

void DarkRirirBoss::ChooseNextJump() {
    m_jumpKind = JumpKindFor(m_jumpCycle);
    m_jumpDelay = JumpDelayFor(m_jumpKind, m_throwMode, HealthFraction());
    m_jumpCycle = uint8((m_jumpCycle + 1) & 3);
}

bool DarkRirirBoss::TryDiveKick() {
    const f32 below = GetCameraPosition().y - GetPosition().y;
    if (below > 3.2f || GetVelocity().y > 2.0f) return false;
    m_state.SetState(kState_DiveKick);
    return true;
}

void DarkRirirBoss::Teleport() {
    m_state.SetState(kState_Teleport);
    m_attackTimer = kAttackTime;
    ChooseNextJump();
}

void DarkRirirBoss::PushAlongLerp(f32 dt) {
    m_moveTween.Update(dt);
    const tbVector3 goal = RirirBossPlan::Lerp(m_lerpStart, m_lerpEnd, m_moveTween.m_value);
    if (dt > 0.0f) {
        SetVelocity((goal - GetPosition()) * (1.0f / dt));
    } else {
        SetPosition(goal);
    }
}

void DarkRirirBoss::ThrowBoomerang() {
    tbEnv* env = GetEnv();
    if (!env || !m_pAnim) return;
    const tbVector3 at = GetPosition() + m_pAnim->GetNodePosition("throw");
    tbVector3 direction(ApplyFacing(1.0f), -1.0f, 0.0f);
    int32 mode = DarkRirirBoomerang::kMode_Grind;
    if (m_throwMode == 1) {
        mode = DarkRirirBoomerang::kMode_Stick;
        tbVector3 to = GetTargetPosition() - at;
        to.z = 0.0f;
        const f32 length = to.Length();
        direction = length > 0.0f ? to * (1.0f / length) : tbVector3(ApplyFacing(1.0f), 0.0f, 0.0f);
        // Aimed up, it would leave the arena: it flies level toward the hero instead.
        if (direction.y > 0.0f) direction = tbVector3(DarkRirirFightSign(to.x), 0.0f, 0.0f);
    }
    auto* boomerang = new (std::nothrow) DarkRirirBoomerang(env, this, at, direction, mode);
    if (!boomerang) return;
    env->AddActor(boomerang, true);
    boomerang->Update(0.0f);
    PlaySound(kDarkRirirFightSound_Throw);
    m_throwPending = false;
}

void DarkRirirBoss::TeleportArrive() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 centre = GetCameraPosition();
    tbShape bounds(centre, 20.0f, 12.0f, 0.0f);
    if (camera) camera->GetBoundsAtPoint(bounds, GetPosition(), false);
    const tbVector3 target = GetTargetPosition();
    tbVector3 at = GetPosition();
    PlaySound(kDarkRirirFightSound_Appear);
    if (m_jumpKind == kJump_Throw || m_jumpKind == kJump_FallBack) {
        at.x = GetPosition().x >= centre.x ? centre.x - kDarkRirirTeleportSide : centre.x + kDarkRirirTeleportSide;
        at.y = (m_jumpKind == kJump_Throw && m_throwMode != 1) ? centre.y - 1.6f : centre.y + 3.2f;
        SetPosition(at);
        FaceTarget(0.0f);
        m_state.SetState(kState_Jump);
        return;
    }
    f32 side;
    if (target.x >= bounds.GetMax().x - kDarkRirirEdgeNear) {
        side = -1.0f;
    } else if (target.x <= bounds.GetMin().x + kDarkRirirEdgeNear) {
        side = 1.0f;
    } else {
        side = GetPosition().x > centre.x ? 1.0f : -1.0f;
    }
    at.x = target.x + side * kDarkRirirTargetSide;
    const f32 base = m_jumpKind == kJump_Dive ? bounds.GetCenterRef().y : bounds.GetMin().y;
    at.y = base + 3.2f + 0.00075f;
    SetPosition(at);
    if (m_jumpKind == kJump_Dive) {
        FaceTarget(0.0f);
        m_state.SetState(kState_Jump);
        return;
    }
    if (side <= 0.0f) {
        FaceRight();
    } else {
        FaceLeft();
    }
    m_state.SetState(kState_SlashDash);
}

bool DarkRirirBoss::EnterFight(int32 state) {
    const int32 from = m_state.GetPreviousState();
    switch (state) {
        case kState_Idle:
            if (from == kState_Run) FaceTarget(0.0f);
            Play("idle", -1);
            SetGravity(RirirBossPlan::kGravity);
            SetVelocityX(0.0f);
            SetAttack(RirirBossPlan::kTouchAttack);
            return true;
        case kState_Run:
            Play("run", -1);
            m_moveTween.m_progress = 1.0f;
            m_moveTween.m_value = 1.0f;
            return true;
        case kState_Slash:
            if (from == kState_Run) {
                Play("slash", 1, true);
                PlaySound(kDarkRirirFightSound_Slash);
                SetAttack(kSlashAttack);
            } else {
                Play("slashIntro", 1, true);
            }
            SetGravity(0.0f);
            SetVelocityY(0.0f);
            m_attackTimer -= kSlashTimerCut;
            return true;
        case kState_Jump: EnterJump(from); return true;
        case kState_Fall: Play("jumpFall", 1, true); return true;
        case kState_Throw: EnterThrow(); return true;
        case kState_DiveKick: EnterDiveKick(from); return true;
        case kState_KickRebound:
            Play("kickRebound", -1);
            RirirBossPlan::StartTween(m_moveTween, 25, 1.0f);
            m_lerpStart = GetPosition();
            m_lerpEnd = GetPosition() + tbVector3(ApplyFacing(6.4f), 10.4f, 0.0f);
            SetGravity(0.0f);
            SetVelocity(tbVector3());
            return true;
        case kState_WallGrab:
            Play("wallGrab", 1, true);
            SetGravity(0.0f);
            SetVelocity(tbVector3());
            ChooseNextJump();
            PlaySound(kDarkRirirFightSound_Grab);
            return true;
        case kState_Teleport:
            Play("teleport", -1);
            m_teleportFade = 1.0f;
            m_teleportFadeTime = 0.0f;
            m_combat.SetAttackEnabled(false);
            SetGravity(0.0f);
            SetVelocity(tbVector3());
            PlaySound(kDarkRirirFightSound_Vanish);
            FaceTarget(0.0f);
            return true;
        case kState_SlashDash: EnterSlashDash(); return true;
        default: return false;
    }
}

// Out of a teleport or off a wall the jump is fixed; any other holds long or short as planned,
// turning to the view's centre when far from it.
void DarkRirirBoss::EnterJump(int32 from) {
    Play("jumpRise", 1, true);
    PlaySound(RirirBossPlan::kSound_Jump);
    SetGravity(RirirBossPlan::kGravity);
    if (from == kState_Teleport) {
        m_jumpTime = 0.0f;
        if (m_pAnim) m_pAnim->SetVisible(true);
        SetAnimPalette(kTeleportPaletteFirst);
        return;
    }
    if (from == kState_WallGrab) {
        FaceScreenCenter();
        m_jumpTime = 0.1f;
        SetVelocity(tbVector3(0.0f, 12.0f, 0.0f));
        return;
    }
    if (std::fabs(GetPosition().x - CameraCentreX()) <= 12.0f) {
        if (m_jumpKind == kJump_Dive) FaceTarget(0.0f);
    } else {
        FaceScreenCenter();
    }
    m_jumpTime = m_jumpKind == kJump_Throw ? RirirBossPlan::kShortJumpHold : RirirBossPlan::kLongJumpHold;
    if (IsTargetMovingVertically() && std::fabs(GetTargetPosition().x - GetPosition().x) <= 7.2f) {
        // A hero jumping at him close by: he leaps away.
        FaceTarget(0.0f);
        TurnToward(GetPosition().x - GetTargetPosition().x);
    }
    SetVelocity(tbVector3(0.0f, RirirBossPlan::kJumpSpeed, 0.0f));
}

// Throws alternate between straight ahead and at the target; near the view's edge he turns to its
// centre.
void DarkRirirBoss::EnterThrow() {
    Play(IsOnGround() ? "throw" : "throwAir", 1, true);
    SetGravity(0.0f);
    SetVelocityY(0.0f);
    m_throwPending = true;
    m_throwFrame = -1;
    m_throwMode = m_throwMode == 1 ? 0 : 1;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbShape bounds(GetCameraPosition(), 20.0f, 12.0f, 0.0f);
    if (camera) camera->GetBoundsAtPoint(bounds, GetPosition(), false);
    const f32 x = GetPosition().x;
    if (x <= bounds.GetMin().x + 8.0f || x >= bounds.GetMax().x - 8.0f) {
        FaceScreenCenter();
    } else if (m_throwMode == 1) {
        FaceTarget(0.0f);
    }
    StartWobble(3.0f, 1.0f / 3.0f);
}

// The dive kick first winds up back and up along a tween.
void DarkRirirBoss::EnterDiveKick(int32 from) {
    Play("diveKick", 1, true);
    SetGravity(0.0f);
    SetVelocity(tbVector3());
    SetAttack(RirirBossPlan::kDiveKickAttack);
    if (from != kState_WallGrab) FaceTarget(0.0f);
    PlaySound(kDarkRirirFightSound_Slash);
    RirirBossPlan::StartTween(m_moveTween, RirirBossPlan::kDiveCurve, RirirBossPlan::kDiveWindUpTime);
    m_lerpStart = GetPosition();
    m_lerpEnd = GetPosition() + tbVector3(ApplyFacing(RirirBossPlan::kDiveWindUpX), RirirBossPlan::kDiveWindUpY, 0.0f);
}

// Back from the teleport he dashes at the target with his slash, flashing.
void DarkRirirBoss::EnterSlashDash() {
    Play("slashIntro", 1, true);
    RirirBossPlan::StartTween(m_moveTween, 8, 0.75f);
    if (m_pAnim) m_pAnim->SetVisible(true);
    m_combat.SetAttackEnabled(true);
    FaceTarget(0.0f);
    SetGravity(0.0f);
    SetVelocity(tbVector3());
    SetAttack(kDashAttack);
    m_dashLanded = false;
    m_dashFlashTime = 1.0f / 12.0f;
    m_teleportFadeTime = 0.0f;
    SetAnimPalette(kTeleportPaletteFirst);
}

bool DarkRirirBoss::UpdateFight(int32 state, f32 t, f32 dt) {
    const f32 dx = std::fabs(GetTargetPosition().x - GetPosition().x);
    switch (state) {
        case kState_Idle: return UpdateIdle(t, dt, dx);
        case kState_Run: return UpdateRun(t, dt, dx);
        case kState_Slash: return UpdateSlash();
        case kState_Jump: return UpdateJump(t);
        case kState_Fall: return UpdateFall();
        case kState_Throw: return UpdateThrow(t);
        case kState_DiveKick: return UpdateDiveKick(dt);
        case kState_KickRebound: return UpdateKickRebound(dt);
        case kState_WallGrab:
            if (m_state.PassedTime(0.2f)) {
                SetGravity(RirirBossPlan::kGravity);
                m_state.SetState(kState_Jump);
                TurnToward(-ApplyFacing(1.0f));
            }
            return true;
        case kState_Teleport: return UpdateTeleport(t);
        case kState_SlashDash: return UpdateSlashDash(t, dt);
        default: return false;
    }
}

bool DarkRirirBoss::UpdateIdle(f32 t, f32 dt, const f32 dx) {
    m_jumpDelay -= dt;
    m_attackTimer -= dt;
    if (m_attackTimer > 0.0f) {
        if (m_jumpDelay <= 0.0f) {
            ChooseNextJump();
            m_state.SetState(kState_Jump);
        }
    } else if ((GetNextJumpKind() != kJump_Teleport && dx <= 6.4f) || t > 2.5f) {
        Teleport();
    }
    return true;
}

bool DarkRirirBoss::UpdateRun(f32 t, f32 dt, const f32 dx) {
    const bool turning = !m_moveTween.IsDone();
    if (turning) m_moveTween.Update(dt);
    SetVelocityX(ApplyFacing(turning ? RirirBossPlan::kRunSpeed * m_moveTween.m_value : RirirBossPlan::kRunSpeed));
    if (IsTouchingWallAhead() || IsPastScreenEdge(ApplyFacing(1.0f), 3.2f)) {
        TurnToward(-ApplyFacing(1.0f));
        RirirBossPlan::StartTween(m_moveTween, kDarkRirirRunTurnCurve, kDarkRirirRunTurnTime);
    }
    m_jumpDelay -= dt;
    m_attackTimer -= dt;
    const bool teleportNext = GetNextJumpKind() == kJump_Teleport;
    if (t > 0.25f && m_attackTimer <= 2.5f && !teleportNext && dx >= 8.0f && dx <= 16.0f) {
        m_state.SetState(kState_Idle);
        return true;
    }
    if (m_attackTimer <= 0.0f && !teleportNext) {
        Teleport();
        return true;
    }
    if (t >= 0.5f) {
        if (m_jumpDelay <= 0.0f) {
            ChooseNextJump();
            m_state.SetState(kState_Jump);
        } else if (IsFacingTarget() && dx < kDarkRirirSlashReach) {
            m_state.SetState(kState_Slash);
        }
    }
    return true;
}

bool DarkRirirBoss::UpdateSlash() {
    if (!AnimEnded()) return true;
    if (Playing("slashIntro")) {
        PlaySound(kDarkRirirFightSound_Slash);
        Play("slash", 1, true);
        SetAttack(kSlashAttack);
        return true;
    }
    if (m_attackTimer <= 0.0f && GetNextJumpKind() != kJump_Teleport) {
        Teleport();
        return true;
    }
    switch (tbRandom::Next() % 3u) {
        case 1:
            TurnToward(-ApplyFacing(1.0f));
            m_state.SetState(kState_Run);
            break;
        case 2:
            FaceTarget(0.0f);
            m_jumpKind = kJump_Dive;
            m_state.SetState(kState_Jump);
            break;
        default: m_state.SetState(kState_Run); break;
    }
    return true;
}

bool DarkRirirBoss::UpdateJump(f32 t) {
    if (m_state.GetPreviousState() == kState_Teleport) {
        UpdateTeleportPalette();
        if (t < 0.4f) {
            SetVelocityY(0.0f);
            return true;
        }
    }
    const f32 vy = GetVelocity().y;
    switch (m_jumpKind) {
        case kJump_Throw:
            if (vy <= kDarkRirirFallSpeed) {
                m_state.SetState(kState_Throw);
                return true;
            }
            MoveX(6.0f);
            break;
        case kJump_Dive:
            if (TryDiveKick()) return true;
            MoveX(15.0f);
            break;
        default:
            if (vy > kDarkRirirFallSpeed) {
                MoveX(RirirBossPlan::kRunSpeed);
            } else {
                if (m_jumpKind == kJump_FallBack) {
                    m_state.SetState(kState_Fall);
                } else {
                    Teleport();
                }
                return true;
            }
            break;
    }
    if (t <= m_jumpTime) {
        SetVelocityY(RirirBossPlan::kJumpSpeed);
    } else if (GetVelocity().y <= 0.0f && IsOnGround()) {
        m_state.SetState(kState_Run);
    }
    return true;
}

bool DarkRirirBoss::UpdateFall() {
    const int32 from = m_state.GetPreviousState();
    if (m_jumpKind == kJump_Dive) {
        if (from == kState_KickRebound && IsTouchingWallAhead()) {
            SetVelocity(tbVector3());
            m_state.SetState(kState_WallGrab);
            return true;
        }
        if (TryDiveKick()) return true;
        MoveX(15.0f);
    } else if (m_jumpKind == kJump_FallBack) {
        if (IsTouchingWallAhead()) {
            SetVelocity(tbVector3());
            m_state.SetState(kState_WallGrab);
            return true;
        }
        MoveX(8.0f);
    } else if (from == kState_Jump || from == kState_SlashDash) {
        MoveX(RirirBossPlan::kRunSpeed);
    }
    if (IsOnGround() && GetVelocity().y <= 0.0f) {
        if (std::fabs(GetPosition().x - CameraCentreX()) >= RirirBossPlan::kFarFromCentre) FaceScreenCenter();
        PlaySound(RirirBossPlan::kSound_Land);
        m_state.SetState(kState_Run);
    }
    return true;
}

bool DarkRirirBoss::UpdateThrow(f32 t) {
    if (m_throwMode == 0) {
        if (m_wobble.GetTimeLeft() > 0.0f && m_pAnim) {
            const tbPhysicsCharacterBox2D* body = GetCharacter();
            const f32 half = body ? body->GetHalfExtents().y : 0.0f;
            const tbVector3& o = m_wobble.GetOffset();
            m_pAnim->SetOffset(tbVector3(o.x, o.y - half, m_pAnim->GetOffset().z));
        } else {
            ResetAnimOffset();
        }
    } else if (m_state.PassedTime(1.9f)) {
        m_state.SetState(kState_Fall);
        return true;
    }
    if (t < 2.0f) {
        const int32 frame = m_pAnim ? m_pAnim->GetFrame() : -1;
        if (frame != m_throwFrame) {
            m_throwFrame = frame;
            if (m_throwPending && m_pAnim && m_pAnim->HasNode("throw")) ThrowBoomerang();
        }
        return true;
    }
    if (!Playing("catchAir") && CatchBoomerang()) Play("catchAir", 1, true);
    if ((Playing("catchAir") && AnimEnded()) || t > kThrowGiveUp) m_state.SetState(kState_Fall);
    return true;
}

bool DarkRirirBoss::UpdateDiveKick(f32 dt) {
    const bool landing = Playing("kickLand");
    if (!landing) {
        if (m_moveTween.IsDone() && IsOnGround()) {
            SetVelocityX(0.0f);
            Play("kickLand", 1, true);
            PlaySound(kDarkRirirFightSound_KickLand);
            LevelObjectUtil::ShakeCamera(GetEnv(), 4.0f, 0.2667f);
        } else if (IsTouchingWallAhead()) {
            SetVelocity(tbVector3());
            m_state.SetState(kState_WallGrab);
            return true;
        }
    }
    if (m_state.PassedTime(0.1333f)) ShowTrail(true, 2);
    if (!landing) {
        if (!m_moveTween.IsDone()) {
            PushAlongLerp(dt);
        } else if (!Playing("kickLand")) {
            SetVelocity(tbVector3(ApplyFacing(kPlan.diveSpeed.x), kPlan.diveSpeed.y, 0.0f));
        }
    }
    if (Playing("kickLand") && AnimEnded()) m_state.SetState(kState_KickRebound);
    return true;
}

bool DarkRirirBoss::UpdateKickRebound(f32 dt) {
    if (!m_moveTween.IsDone()) PushAlongLerp(dt);
    if (IsTouchingWallAhead()) {
        SetVelocity(tbVector3());
        m_state.SetState(kState_WallGrab);
        return true;
    }
    if (m_state.PassedTime(0.5f)) {
        m_jumpKind = kJump_FallBack;
        SetVelocityX(0.0f);
        m_state.SetState(kState_Fall);
        ShowTrail(false, 0);
    }
    return true;
}

bool DarkRirirBoss::UpdateTeleport(f32 t) {
    m_combat.SetAttackEnabled(false);
    SetVelocity(tbVector3());
    if (m_state.PassedTime(0.5f)) {
        PlaySound(kDarkRirirFightSound_Flame);
        if (GetEnv() && m_pAnim) {
            auto* flame = new (std::nothrow)
                AnimEffect(GetEnv(), GetPosition() + m_pAnim->GetOffset(), BodySwap::GetVariantPathByName(kBundle, 0),
                           "teleportFlame", 0, IsFacingLeft());
            if (flame) GetEnv()->AddActor(flame);
        }
        m_teleportFade = 0.0f;
        SetAnimPalette(kPalette);
    }
    if (m_state.PassedTime(0.8f) && m_pAnim) m_pAnim->SetVisible(false);
    if (t <= 1.6f) return true;
    // A slash dash needs a hero on the ground to run at; it waits a while for one.
    if (m_jumpKind == kJump_Teleport && !PlayerUtil::AnyActiveOnGround() && t < kGroundWait) return true;
    TeleportArrive();
    return true;
}

bool DarkRirirBoss::UpdateSlashDash(f32 t, f32 dt) {
    if (t <= 0.3667f) {
        UpdateTeleportPalette();
    } else if (GetHurtFlashTime() <= 0.0f) {
        SetAnimPalette(kPalette);
    }
    if (!m_dashLanded) {
        if (t < 0.8f) {
            if (!Playing("run")) Play("run", -1);
        } else if (!Playing("kickLand")) {
            Play("kickLand", 1, true);
        }
    } else if (!Playing("slashHold")) {
        Play("slashHold", 1, true);
        if (GetEnv()) {
            auto* spark = new (std::nothrow)
                AnimEffect(GetEnv(), GetPosition() + tbVector3(ApplyFacing(1.2f), 0.0f, 0.0f), 9, IsFacingLeft());
            if (spark) {
                spark->SetDepth(-100.0f);
                GetEnv()->AddActor(spark);
            }
        }
    }
    if (m_dashLanded && m_dashFlashTime > 0.0f) {
        QueueViewFlash(0.0f);
        m_dashFlashTime -= dt;
    }
    m_moveTween.Update(dt);
    MoveX(30.0f * (1.0f - m_moveTween.m_value));
    if (t > 1.2f) m_state.SetState(kState_Run);
    return true;
}
