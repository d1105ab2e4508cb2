#include "fighters/btPlayer.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "effects/AnimTrailComponent.h"
#include "framework/ControllerLight.h"
#include "framework/ObjectUtil.h"
#include "math/tbRandom.h"
#include "world/tbGameCamera.h"
#include "combat/CombatCore.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BonusBubbleItem.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "scene/tbStateComponent.h"

namespace {

constexpr uint32 kFairyInPermissions = 0x10400080u, kFairyOutPermissions = 0x10401080u;
constexpr uint32 kFairyFlyPermissions = 0x400000u, kBubblePermissions = 0x10000080u;
constexpr f32 kFairyTransformTime = 0.75f;
constexpr f32 kFairyTransformFall = -34.0f;
constexpr f32 kFairyTransformInvulnerability = 2.0f, kFairyOutInvulnerability = 0.4f;
constexpr int32 kFairyTransformPalette = 961;
constexpr int32 kFairyOutSounds[2] = {111, 106};
constexpr f32 kFairyFormTime = 10.0f;
// Flight: the steering acceleration, a little less right after a dash, the top speed and the
// decay toward rest with nothing held.
constexpr f32 kFairyAccel = 27.75f, kFairyAccelAfterDash = 25.0f, kFairyAfterDashTime = 0.2f;
constexpr f32 kFairyTopSpeed = 8.5f, kFairyDecay = 16.0f;
/// Off the view's top or bottom edge the fairy turns back, losing a quarter of its speed.
constexpr f32 kFairyBounce = -0.75f;
// The dash: a burst along the held direction that slows to rest over its tween.
constexpr f32 kFairyDashSpeed = 34.75f, kFairyDashTime = 0.5f, kFairyDashHurtTime = 1.0f / 3.0f;
constexpr f32 kFairyDashTweenDelay = 0.1333333f, kFairyDashLockTime = 0.4666667f;
constexpr uint32 kFairyDashMaskBits = 0xEu;
constexpr int32 kFairyDashSound = 243;
constexpr f32 kFairyDashBox = 0.55f, kFairyBodyBox = 0.9f;
// Knock-back in the small form and the burst.
constexpr f32 kFairyHurtDecay = 25.0f;
constexpr int32 kFairyHurtSound = 306;
constexpr f32 kFairyRecoverTime = 1.0f / 15.0f;
constexpr f32 kFairyOutRise = 30.0f;
constexpr f32 kFairyBubbleDepth = -4.45f, kFairyBubbleLeaveDepth = 1.0f;
// The transformations: the sprite shakes about its resting height, sparkles spring up around
// the fighter and the small form appears and leaves in a grid of poofs.
constexpr f32 kFairyRestingY = -0.8f, kFairyShake = 0.4f;
constexpr const char* kFairyRodSparkles = "battle/pickupFairyRod.anb";
constexpr f32 kFairySparkleStep = 1.0f / 12.0f, kFairySparkleSpreadIn = 2.0f, kFairySparkleSpreadOut = 1.0f;
constexpr f32 kFairySparkleDepth = -11.0f;
constexpr f32 kFairyPaletteBlendRate = 0.75f;
constexpr int32 kFairyLightPriority = 5;
constexpr f32 kFairyShakeMagnitude = 12.0f, kFairyShakeTime = 1.0f / 3.0f;
constexpr int32 kFairyPoofKind = 26, kFairyPoofSide = 6;
constexpr f32 kFairyPoofSpacing = 1.28f, kFairyPoofJitter = 0.5f, kFairyPoofDelay = 0.05f;
// A wall or the view's edge turns the fairy back over a short fade.
constexpr f32 kFairyFadeSpeed = 15.0f, kFairyFadeTime = 0.3f;
constexpr f32 kFairyBottomMargin = -1.0f;
/// The platform flag of a flying fairy's body.
constexpr uint32 kFairyPassThroughFlag = 0x1000000u;
constexpr f32 kFairyTakeOffSpeed = 6.0f;
constexpr f32 kFairyDashVolumeMin = 0.7f, kFairyDashVolumeMax = 0.85f;
constexpr uint32 kFairyRecoverFlash = 0xFFFFFFFFu, kFairyFlashOff = 0xFF000000u;
constexpr const char* kFairyRecoverBundle = "effects/battleRecoverCircle.anb";

/// The dash's hit: the body's, with the dash's own attack type.
AttackDef MakeFairyDashAttack() {
    AttackDef def = btPlayer::GetFairyAttack();
    def.m_type = 47;
    return def;
}

f32 FairyDecay(f32 v, f32 amount) {
    if (v > 0.0f) return std::fmax(0.0f, v - amount);
    return std::fmin(0.0f, v + amount);
}

f32 FairyClamp(f32 v) { return std::fmax(-kFairyTopSpeed, std::fmin(kFairyTopSpeed, v)); }

/// After a burst the fighter continues into its stored state, unless that is no state to resume.
bool IsNoResumeState(int32 state) {
    return state == -1 || state == 45 || state == 46 || state == 27 || state == 28 || state == 29;
}

}  // namespace

bool btPlayer::IsFairyUpHeld() const { return IsFighterInputHeld0() || IsHoldingUp(); }

bool btPlayer::IsFairyDashLocked() const {
    return m_state.GetPreviousState() == kStateFairyDash && m_state.GetTimeInState() < kFairyDashLockTime;
}

void btPlayer::StartFairyTransform(uint32 permissions) {
    m_flags.SetFlagWord(permissions);
    m_savedMaxFallSpeed = m_maxFallSpeed;
    m_maxFallSpeed = kFairyTransformFall;
    if (m_anim) m_anim->PlaySequence("getHit", 1, 1.0f, true);
    m_speedX = 0.0f;
    m_runBoostTime = 0.0f;
    SetCompanionShown(false);
    SetBodyGravity(0.0f);
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
    m_fairyVelocity = tbVector3();
    m_invulnTime = kFairyTransformInvulnerability;
    SetSpritePalette(kFairyTransformPalette);
    m_effectTimer = 0.0f;
    m_fairyShakeTick = 0;
    m_pushHandling = false;
}

void btPlayer::UpdateFairyTransform(bool in, f32 t, f32 dt) {
    // The sprite shakes about its resting height, up and down more often than sideways.
    ++m_fairyShakeTick;
    tbVector3 offset = GetSpriteOffset();
    if (m_fairyShakeTick % 2 == 0) offset.y = kFairyRestingY + tbRandom::Range(-kFairyShake, kFairyShake);
    if (m_fairyShakeTick % 3 == 0) offset.x = tbRandom::Range(-kFairyShake, kFairyShake);
    SetSpriteOffset(offset);
    m_effectTimer -= dt;
    if (m_effectTimer <= 0.0f) {
        m_effectTimer = kFairySparkleStep;
        if (tbEnv* env = GetEnv()) {
            const f32 spread = in ? kFairySparkleSpreadIn : kFairySparkleSpreadOut;
            const tbVector3 at =
                GetPosition() + tbVector3(tbRandom::Range(-spread, spread), tbRandom::Range(-spread, spread), 0.0f);
            auto* sparkle =
                new AnimEffect(env, at, kFairyRodSparkles, "transformEffect", 0, tbRandom::Range(0.0f, 1.0f) < 0.5f);
            sparkle->SetDepth(kFairySparkleDepth);
            // On the way in the sparkles ride along with the fighter; on the way out they stay put.
            if (in) sparkle->FollowTransform(this);
            env->AddActor(sparkle);
        }
    }
    m_paletteBlend = t * kFairyPaletteBlendRate;
    if (m_anim)
        ControllerLight::SetColor(
            m_controller,
            ObjectUtil::GetPaletteColor(m_anim->GetRenderObject().m_palette, 0.0f, m_paletteBlend) | 0xFF000000u,
            kFairyLightPriority);
}

void btPlayer::ThrowFairyPoofGrid() {
    if (tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr)
        camera->AddShake(kFairyShakeMagnitude, kFairyShakeTime);
    for (int32 i = 0; i < kFairyPoofSide; ++i) {
        for (int32 j = 0; j < kFairyPoofSide; ++j) {
            const f32 x =
                f32(i - kFairyPoofSide / 2) * kFairyPoofSpacing + tbRandom::Range(-kFairyPoofJitter, kFairyPoofJitter);
            const f32 y =
                f32(j - kFairyPoofSide / 2) * kFairyPoofSpacing + tbRandom::Range(-kFairyPoofJitter, kFairyPoofJitter);
            ThrowPoof(GetPosition() + tbVector3(x, y, 0.0f), kFairyPoofKind, tbRandom::Range(0.0f, kFairyPoofDelay),
                      true);
        }
    }
}

bool btPlayer::IsFairyAtTop() const {
    return (m_body && m_body->IsTouchingCeiling()) || GetPosition().y > GetViewTopLimit();
}

bool btPlayer::IsFairyAtBottom() const {
    const tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr;
    return camera && camera->IsBelowView(GetPosition().y, kFairyBottomMargin, 1.0f, false);
}

bool btPlayer::EnterFairyState(int32 state) {
    switch (state) {
        case kStateFairyTransformIn:
            StartFairyTransform(kFairyInPermissions);
            if (tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr)
                camera->AddShake(kFairyShakeMagnitude, kFairyShakeTime);
            return true;
        case kStateFairyTransformOut:
            StartFairyTransform(kFairyOutPermissions);
            PlaySound(kFairyOutSounds[0]);
            PlaySound(kFairyOutSounds[1]);
            return true;
        case kStateFairyFly:
            m_flags.SetFlagWord(kFairyFlyPermissions);
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, false);
            SetBodyGravity(0.0f);
            if (m_state.GetPreviousState() != kStateFairyDash) m_fairyVelocity = tbVector3();
            return true;
        case kStateFairyDash: EnterFairyDash(); return true;
        case kStateFairyRecover:
            if (tbEnv* env = GetEnv())
                env->AddActor(new AnimEffect(env, GetPosition(), kFairyRecoverBundle, "circle", 0, false));
            EndInvulnerability();
            if (IsFighterInputHeld3())
                FaceRight();
            else if (IsFighterInputHeld2())
                FaceLeft();
            return true;
        case kStateFairyHurt:
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, false);
            PlaySound(kFairyHurtSound);
            m_fairyVelocity = tbPhysicsUtils::GetBodyVelocity(m_body);
            SetBodyGravity(0.0f);
            return true;
        case kStateBubbleTrapped: EnterBubbleTrapped(); return true;
        default: return false;
    }
}

void btPlayer::EnterFairyDash() {
    m_flags.SetFlagWord(kFairyFlyPermissions);
    if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, false);
    SetBodyGravity(0.0f);
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
    m_fairyVelocity = tbVector3();
    m_fairyDashStart = GetPosition();
    tbVector3 dir(0.0f, 0.0f, 0.0f);
    if (IsFairyUpHeld()) dir.y = 1.0f;
    if (IsFighterInputHeld1()) dir.y = -1.0f;
    if (IsFighterInputHeld2()) {
        dir.x = -1.0f;
        FaceLeft();
    } else if (IsFighterInputHeld3()) {
        dir.x = 1.0f;
        FaceRight();
    }
    const f32 length = dir.Length();
    m_fairyDashEnd = length > 0.0f ? dir * (1.0f / length) : tbVector3(IsFacingLeft() ? -1.0f : 1.0f, 0.0f, 0.0f);
    m_combat.SetAttackEnabled(true);
    static const AttackDef s_dashAttack = MakeFairyDashAttack();
    m_combat.SetAttack(s_dashAttack);
    m_combat.SetAttackMask(m_combat.GetAttackMask() | kFairyDashMaskBits);
    m_fairyDashHold = 0.0f;
    PlaySound(kFairyDashSound, tbRandom::Range(kFairyDashVolumeMin, kFairyDashVolumeMax));
    DropHeldBomb();
    if (m_anim && !m_dashTrail) {
        m_dashTrail = new AnimTrailComponent(m_anim, BattleManager::GetFairyBundle(m_playerIndex), "idle");
        m_dashTrail->SetCopyCount(2);
        m_dashTrail->SetEnabled(true);
        AddComponent(m_dashTrail, true);
    }
    m_bodyHitBox.SetHalfExtents(tbVector3(kFairyDashBox, kFairyDashBox, m_bodyHitBox.GetSize().z * 0.5f));
}

void btPlayer::EnterBubbleTrapped() {
    m_flags.SetFlagWord(kBubblePermissions);
    m_savedMaxFallSpeed = m_maxFallSpeed;
    m_maxFallSpeed = kFairyTransformFall;
    SetCompanionShown(false);
    m_speedX = 0.0f;
    m_outOfPlay = true;
    SetBodyGravity(0.0f);
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
    m_invulnTime = kFairyTransformInvulnerability;
    SetActorScreenWrapRecursive(this, false);
    SetDisplacerEnabled(false);
    if (!m_fairyForm) EnterFairyForm(true);
    // Knocked out into a small shape that floats off: the bubble that holds it is named
    // over it, so that nobody takes the shape for a fighter gone wrong.
    ShowItemCallout(BonusBubbleItem::kBubbleItemId);
    if (m_anim) {
        SetSpriteDepth(kFairyBubbleDepth);
        m_anim->PlaySequence("turn", 1, 0.0f, false);
        m_anim->SetVisible(true);
    }
    ControllerLight::SetColor(m_controller, BattleSettings::GetPlayerColor(m_playerIndex), kFairyLightPriority);
}

bool btPlayer::UpdateFairyState(int32 state) {
    const f32 dt = GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kStateFairyTransformIn:
            UpdateFairyTransform(true, t, dt);
            if (t >= kFairyTransformTime) {
                ThrowFairyPoofGrid();
                if (!m_fairyForm) EnterFairyForm(true);
                m_fairyTime = kFairyFormTime;
                RequestState(kStateFairyFly);
            }
            return true;
        case kStateFairyTransformOut:
            UpdateFairyTransform(false, t, dt);
            if (t >= kFairyTransformTime) RequestState(kStateJumpRise);
            return true;
        case kStateFairyFly: UpdateFairyFlight(dt); return true;
        case kStateFairyDash: {
            // The dash may hit again each frame while it hurts.
            if (t > kFairyDashHurtTime) m_combat.SetAttackMask(0);
            if (m_frozen) {
                RequestState(kStateFairyFly);
                return true;
            }
            // Off the view's edges and the walls the dash turns back, unless a hit it bounced
            // off holds its direction for a moment.
            if (m_fairyDashHold <= 0.0f) {
                tbVector3& dir = m_fairyDashEnd;
                if ((dir.y > 0.0f && IsFairyAtTop()) || (dir.y < 0.0f && IsFairyAtBottom())) dir.y = -dir.y;
                if (m_body && ((dir.x < 0.0f && m_body->IsTouchingWallLeft()) ||
                               (dir.x > 0.0f && m_body->IsTouchingWallRight()))) {
                    dir.x = -dir.x;
                    if (dir.x < 0.0f)
                        FaceLeft();
                    else
                        FaceRight();
                }
            } else {
                m_fairyDashHold -= dt;
            }
            {
                tbVector3 knock;
                GetFairyDashDirection(&knock);
                m_combat.GetAttackData().SetKnockbackDir(knock);
            }
            const f32 progress = std::fmax(0.0f, t - kFairyDashTweenDelay) / (kFairyDashTime - kFairyDashTweenDelay);
            const f32 speed = (1.0f - std::fmin(progress, 1.0f)) * kFairyDashSpeed;
            tbPhysicsUtils::SetBodyVelocity(m_body, m_fairyDashEnd * speed);
            if (t >= kFairyDashTime) RequestState(kStateFairyFly);
            return true;
        }
        case kStateFairyRecover:
            SetFlashColour(kFairyRecoverFlash);
            if (t > kFairyRecoverTime) {
                if (IsNoResumeState(m_stateAfterRecover)) m_stateAfterRecover = 0;
                RequestState(m_stateAfterRecover);
            }
            return true;
        case kStateFairyHurt:
            if (m_body) {
                if ((m_body->IsTouchingCeiling() && m_fairyVelocity.y > 0.0f) ||
                    (m_body->IsOnGround() && m_fairyVelocity.y < 0.0f))
                    m_fairyVelocity.y = -m_fairyVelocity.y;
                if ((m_body->IsTouchingWallLeft() && m_fairyVelocity.x < 0.0f) ||
                    (m_body->IsTouchingWallRight() && m_fairyVelocity.x > 0.0f))
                    m_fairyVelocity.x = -m_fairyVelocity.x;
            }
            m_fairyVelocity.x = FairyDecay(m_fairyVelocity.x, kFairyHurtDecay * dt);
            m_fairyVelocity.y = FairyDecay(m_fairyVelocity.y, kFairyHurtDecay * dt);
            tbPhysicsUtils::SetBodyVelocity(m_body, m_fairyVelocity);
            if (m_recoveryWindow > 0.0f) m_recoveryWindow = 1.5f;
            // A fairy always flies on after its knock-back, never stands or falls.
            if (t > m_hitStunTime) RequestState(kStateFairyFly);
            return true;
        case kStateBubbleTrapped: SetSpriteDepth(kFairyBubbleDepth); return true;
        default: return false;
    }
}

void btPlayer::UpdateFairyFlight(f32 dt) {
    const bool afterDash =
        m_state.GetPreviousState() == kStateFairyDash && m_state.GetTimeInState() < kFairyAfterDashTime;
    const f32 accel = afterDash ? kFairyAccelAfterDash : kFairyAccel;
    tbVector3& v = m_fairyVelocity;
    if (m_frozen) return;
    // Sunk to the ground with down held, the fairy stands until a direction lifts it off.
    bool standing = false;
    if (m_anim && m_body && m_body->IsOnGround() &&
        (IsFighterInputHeld1() || m_anim->IsPlaying("idleStanding") || m_anim->IsPlaying("idleStandingDown"))) {
        if (!IsFighterInputHeld2() && !IsFairyUpHeld() && !IsFighterInputHeld3()) {
            m_velocityFade.Reset();
            v = tbVector3();
            standing = true;
            const char* pose = IsFighterInputHeld1() ? "idleStandingDown" : "idleStanding";
            if (!m_anim->IsPlaying(pose)) m_anim->PlaySequence(pose, -1, 1.0f, false);
        } else {
            m_anim->PlaySequence("idle", -1, 1.0f, false);
            v.y = kFairyTakeOffSpeed;
        }
    } else if (m_anim && !m_anim->IsPlaying("idle")) {
        m_anim->PlaySequence("idle", -1, 1.0f, false);
    }
    if (!standing) {
        if (IsFairyUpHeld())
            v.y = FairyClamp(v.y + accel * dt);
        else if (IsFighterInputHeld1())
            v.y = FairyClamp(v.y - accel * dt);
        else
            v.y = FairyDecay(v.y, kFairyDecay * dt);
        if (IsFighterInputHeld2()) {
            v.x = FairyClamp(v.x - accel * dt);
            FaceLeft();
        } else if (IsFighterInputHeld3()) {
            v.x = FairyClamp(v.x + accel * dt);
            FaceRight();
        } else {
            v.x = FairyDecay(v.x, kFairyDecay * dt);
        }
    }
    // The view's top and bottom and the walls send the fairy back, with a short push away.
    const bool top = IsFairyAtTop(), bottom = IsFairyAtBottom();
    if ((top && v.y > 0.0f) || (bottom && v.y < 0.0f)) {
        v.y *= kFairyBounce;
        m_velocityFade.SetY(bottom ? kFairyFadeSpeed : -kFairyFadeSpeed, kFairyFadeTime);
    }
    if (m_body) {
        const bool leftWall = m_body->IsTouchingWallLeft(), rightWall = m_body->IsTouchingWallRight();
        if ((leftWall && v.x < 0.0f) || (rightWall && v.x > 0.0f)) {
            v.x *= kFairyBounce;
            m_velocityFade.SetX(leftWall ? kFairyFadeSpeed : -kFairyFadeSpeed, kFairyFadeTime);
        }
        // The platform flag is off while the fairy rises and on while it rests or sinks.
        if (v.y > 0.0f)
            m_body->ClearCollisionFlags(kFairyPassThroughFlag, 0);
        else
            m_body->AddCollisionFlags(kFairyPassThroughFlag, 0);
    }
    tbPhysicsUtils::SetBodyVelocity(m_body, v);
    if (IsFighterAttackPressed() && !IsFairyDashLocked()) {
        if (m_recoveryWindow > 0.0f) {
            m_stateAfterRecover = kStateFairyDash;
            RequestState(kStateFairyRecover);
        } else {
            RequestState(kStateFairyDash);
        }
    }
}

bool btPlayer::ExitFairyState(int32 left) {
    const int32 next = m_state.GetState();
    switch (left) {
        case kStateFairyTransformIn:
            if (m_brain) m_brain->Reset();
            ControllerLight::SetColor(m_controller, BattleSettings::GetPlayerColor(m_playerIndex), kFairyLightPriority);
            m_paletteBlend = 0.0f;
            SetSpritePalette(m_paletteIndex);
            SetCompanionShown(true);
            m_pushHandling = true;
            return true;
        case kStateFairyTransformOut:
            ThrowFairyPoofGrid();
            m_invulnTime = kFairyOutInvulnerability;
            ApplyGravity();
            if (m_fairyForm) LeaveFairyForm();
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3(0.0f, kFairyOutRise, 0.0f));
            ResetAttackMask();
            SetDisplacerEnabled(true);
            m_paletteBlend = 0.0f;
            SetSpritePalette(m_paletteIndex);
            SetCompanionShown(true);
            m_pushHandling = true;
            if (m_brain) m_brain->Reset();
            ControllerLight::SetColor(m_controller, BattleSettings::GetPlayerColor(m_playerIndex), kFairyLightPriority);
            return true;
        case kStateFairyFly:
            if (m_body) m_body->ClearCollisionFlags(kFairyPassThroughFlag, 0);
            if (next != kStateFairyDash && next != kStateFairyFly && next != kStateFairyHurt &&
                next != kStateFairyRecover && next != kStateBubbleTrapped) {
                tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
            }
            return true;
        case kStateFairyDash:
            m_combat.SetAttackMask(0);
            m_combat.SetAttackEnabled(true);
            m_combat.SetAttack(GetFairyAttack());
            m_bodyHitBox.SetHalfExtents(tbVector3(kFairyBodyBox, kFairyBodyBox, kFairyBodyBox));
            if (m_dashTrail) {
                RemoveComponent(m_dashTrail);
                delete m_dashTrail;
                m_dashTrail = nullptr;
            }
            m_fairyVelocity = tbPhysicsUtils::GetBodyVelocity(m_body) * 0.0f;
            if (!IsSpecialStateId(next)) ResetAttackMask();
            return true;
        case kStateFairyHurt:
            SetCompanionShown(true);
            SetDisplacerEnabled(true);
            m_speedX = 0.0f;
            if (m_anim) m_anim->PlaySequence("icon", -1, 1.0f, false);
            return true;
        case kStateBubbleTrapped:
            SetActorScreenWrapRecursive(this, true);
            m_outOfPlay = false;
            if (m_anim) SetSpriteDepth(kFairyBubbleLeaveDepth);
            return true;
        case kStateFairyRecover: SetFlashColour(kFairyFlashOff); return true;
        default: return false;
    }
}
