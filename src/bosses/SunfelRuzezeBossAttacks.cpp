// The sunfel boss's attacks: the slide with its sparks, the passes and wall runs, the block
// drop with its waves and punches, the dive among the dig piles and the lava attack.
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/SunfelRuzezeBoss.h"
#include "bosses/SunfelRuzezeBossSounds.h"
#include "bosses/SunfelRuzezeDigPile.h"
#include "bosses/SunfelRuzezeLavaProjectile.h"
#include "bosses/SunfelRuzezeLavaStream.h"
#include "bosses/SunfelRuzezeSpark.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "minigames/EndlessSpawner.h"
#include "objects/BlockObject.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/KnockbackComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

using SunfelBoss = SunfelRuzezeBoss;
using namespace SunfelRuzezeBossSounds;

namespace {

constexpr f32 kSunfelHalfPi = 1.57079633f;
constexpr uint32 kSunfelSlideCategory = 16;
/// A pass runs from this far outside the view's side; a wall run keeps this far inside it.
constexpr f32 kSunfelPassMargin = 3.0f;
/// A pass flies this high over his home plus a draw of up to the spread; a rising set adds a
/// step a pass, and past its first passes draws from the lowest value up.
constexpr f32 kSunfelPassLift = 0.5f, kSunfelPassSpread = 3.0f, kSunfelRaisePerPass = 1.25f, kSunfelRaiseLowest = 1.0f;
constexpr int32 kSunfelRaiseSteadyPasses = 2;
/// A wall-run set has this many passes, the wall runs being its second to fourth; each waits
/// this long and takes this share of a pass's time.
constexpr int32 kSunfelWallRunPasses = 4, kSunfelWallRunLastPass = 3;
constexpr f32 kSunfelWallRunDelay = 0.15f, kSunfelWallRunShare = 0.9f;
/// An armed pass hurts the heroes as well as what the harmless one strikes.
constexpr uint32 kSunfelPassArmedMask = 5, kSunfelPassHarmlessMask = 4;
constexpr f32 kSunfelPassDamage = 1.0f;
/// How long and how fast the king's push carries the boss aside as it rises from its pile.
constexpr f32 kSunfelRevealPushTime = 0.18266666f, kSunfelRevealPushLimit = 15.0f;

f32 SunfelCameraX(const tbEnv* env, f32 fallback) {
    const tbGameCamera* camera = env ? const_cast<tbEnv*>(env)->GetGameCamera() : nullptr;
    return camera ? camera->GetPosition().x : fallback;
}

}  // namespace

// --- Wall dirt -----------------------------------------------------------------------------------

void SunfelRuzezeBoss::UpdateWallDirt(bool reverse, bool anticipate) {
    if (!m_dirtAnim) return;
    const tbShape box = ViewBox();
    const tbVector3 lo = box.GetMin(), hi = box.GetMax();
    const tbVector3 p = GetPosition();
    const f32 speed = reverse ? -1.0f : 1.0f;
    const f32 rotation = GetBodyRotation();
    auto impact = [&]() {
        Shake(3.0f, 0.15f);
        Sound(kSound_WallHit);
    };
    if (rotation == 0.0f && p.y > lo.y + 4.0f && p.y < hi.y - 4.0f) {
        f32 x, scale;
        if (IsFacingRight() && p.x > hi.x - 4.0f) {
            x = hi.x - 1.6f;
            scale = -1.0f;
        } else if (IsFacingLeft() && p.x < lo.x + 4.0f) {
            x = lo.x + 1.6f;
            scale = 1.0f;
        } else {
            return;
        }
        m_dirtAnim->SetPosition(tbVector3(x, p.y + 0.75f, p.z + 1.9f));
        m_dirtAnim->SetScale(tbVector3(scale, 1.0f, 1.0f));
        m_dirtAnim->SetAngle(0.0f);
        m_dirtAnim->SetVisible(true);
        m_slidePlaced = true;
        m_dirtAnim->PlaySequence("wall", 1, speed, true);
        impact();
        return;
    }
    const f32 x = p.x + (rotation < 0.0f ? 0.8f : -0.8f);
    bool placed = false;
    if (p.y > hi.y - 6.4f) {
        m_dirtAnim->SetPosition(tbVector3(x, hi.y - 3.2f, p.z + 1.9f));
        m_dirtAnim->SetAngle(-kSunfelHalfPi);
        placed = true;
    } else if (p.y < lo.y + 8.0f) {
        m_dirtAnim->SetPosition(tbVector3(x, lo.y + 4.8f, p.z + 1.9f));
        m_dirtAnim->SetAngle(kSunfelHalfPi);
        placed = true;
    }
    if (placed) {
        m_dirtAnim->SetVisible(true);
        m_slidePlaced = true;
        m_dirtAnim->PlaySequence("wall", 1, speed, true);
        m_dirtAnim->SetScale(tbVector3(1.0f, 1.0f, 1.0f));
    }
    if (!anticipate) {
        if (placed) impact();
        return;
    }
    m_slidePlaced = false;
    m_dirtAnim->PlaySequence("wallAntic", -1, speed, false);
}

// --- Dispatch ------------------------------------------------------------------------------------

void SunfelRuzezeBoss::EnterAttack(int32 state) {
    switch (state) {
        case kState_Slide: EnterSlide(); break;
        case kState_Pass: EnterPass(); break;
        case kState_PassHold:
        case kState_PassIn: SetFilter(kSunfelSlideCategory, 0); break;
        case kState_DiveRise:
        case kState_DiveFall:
        case kState_DiveLand:
        case kState_DiveWiggle:
        case kState_Buried: EnterDive(state); break;
        case kState_DigPiles:
            SetGooMode(false);
            m_digRevealed = false;
            SpawnDigPiles();
            SetAttackFlags(0);
            SetDefenseFlags(0);
            Sound(kSound_DigPiles);
            break;
        case kState_Reveal:
            Play("floorRevealIntro", -1);
            PlaceAt(m_revealPosition);
            m_passStart = m_revealPosition;
            m_passEnd = m_revealPosition + tbVector3(0.0f, 3.4f, 0.0f);
            StartPassTween(0.25f, kTweenCurve_OutQuad);
            Sound(kSound_JumpOut);
            if (IsAltCampaign()) SetBodyAttack(kBodyAttack.m_damage);
            break;
        case kState_RevealLand:
            Play("floorRevealLand", -1);
            SetFilter(kSunfelSlideCategory, 0x82C5);
            SetGravity(kGravity);
            if (IsAltCampaign()) SetBodyAttack(kBodyAttack.m_damage);
            break;
        case kState_LavaIntro:
            Play("lavaShotIntro", 1);
            SetGravity(kGravity);
            m_passSetsSinceLava = 0;
            break;
        case kState_Lava: EnterLava(); break;
        case kState_BlockJump:
            Play("blockDrop", -1);
            SetVelocityY(m_hardVariant ? 13.0f : 20.0f);
            m_blockWaveCount = m_punchCount = m_hitsDuringBlocks = m_waveLimit = 0;
            m_blockWaveTimer = 0.0f;
            FaceScreenCenter();
            Sound(kSound_Jump);
            if (IsAltCampaign()) SetHeavyAttack();
            break;
        case kState_BlockDrop: EnterBlockDrop(); break;
        case kState_BlockPunch:
            Play(IsAltCampaign() ? "blockPunchEX" : "blockPunch", 1, 1.0f, true);
            Sound(kSound_Headbutt);
            if (IsAltCampaign()) SetHeavyAttack();
            m_blocksLaunched = false;
            break;
        case kState_BlockRest: Play("idle", -1); break;
        default: break;
    }
}

// The dive: it rises, falls into the ground throwing up dirt, wiggles down and is buried.
void SunfelRuzezeBoss::EnterDive(int32 state) {
    switch (state) {
        case kState_DiveRise:
            SetFilter(kSunfelSlideCategory, 0);
            Play(IsReaper() ? "diveRiseEX" : "diveRise", -1);
            Sound(kSound_Jump);
            SetVelocity(tbVector3());
            SetGravity(0.0f);
            m_passStart = GetPosition();
            m_passEnd = m_passStart + tbVector3(0.0f, 3.0f, 0.0f);
            StartPassTween(m_hardVariant ? 0.5f : 0.7f, kTweenCurve_OutCubic);
            if (IsReaper()) SetHeavyAttack();
            break;
        case kState_DiveFall:
            Play("diveFall", -1);
            m_passStart = GetPosition();
            m_passEnd = m_passStart - tbVector3(0.0f, 3.5f, 0.0f);
            StartPassTween(0.2f, kTweenCurve_OutCubic);
            if (IsAltCampaign()) SetHeavyAttack();
            break;
        case kState_DiveLand: {
            Play("diveLand", 1);
            const tbVector3 at = GetPosition() - tbVector3(0.0f, 1.35f, 0.0f);
            if (m_dirtAnim) {
                m_dirtAnim->SetPosition(at);
                m_dirtAnim->SetAngle(0.0f);
                m_dirtAnim->SetScale(tbVector3(1.0f, 1.0f, 1.0f));
                m_dirtAnim->SetVisible(true);
                m_dirtAnim->PlaySequence("floor", 1, 1.0f, true);
            }
            if (m_rubbleAnim) {
                m_rubbleAnim->SetPosition(at);
                m_rubbleAnim->SetVisible(true);
                m_rubbleAnim->PlaySequence("idle", 1, 1.0f, true);
            }
            Sound(kSound_GroundDig);
            if (IsAltCampaign()) SetHeavyAttack();
            break;
        }
        case kState_DiveWiggle:
            Play("diveWiggle", -1);
            m_passStart = GetPosition();
            m_passEnd = m_passStart - tbVector3(0.0f, 2.5f, 0.0f);
            StartPassTween(IsReaper() ? 0.5f : 0.7f, kTweenCurve_InQuad);
            if (m_rubbleAnim) m_rubbleAnim->PlaySequence("idle", -1, 1.0f, false);
            break;
        case kState_Buried:
            if (m_rubbleAnim) {
                m_rubbleAnim->SetPosition(GetPosition() + tbVector3(0.0f, 1.1f, 0.0f));
                m_rubbleAnim->SetVisible(true);
                m_rubbleAnim->PlaySequence("outro", 1, 1.0f, true);
            }
            break;
        default: break;
    }
}

// The lava stream starts where it stands, shaking the ground; in the alternate campaigns the goo
// comes on, its two sets in turn.
void SunfelRuzezeBoss::EnterLava() {
    if (IsAltCampaign()) {
        SetGooMode(true);
        m_gooSet ^= 1;
    }
    Play("lavaShotIdle", -1);
    SetGravity(kGravity);
    Shake(2.0f, 8.0f);
    Shake(5.0f, 0.5f);
    m_lavaTimer = 0.5f;
    m_lavaColumn = 0;
    if (SunfelRuzezeLavaStream* stream = GetLavaStream()) {
        stream->SetPosition(GetPosition());
        stream->SetActive(true);
    }
    m_spawnerTimer = 11.0f;
    m_lavaShots = 0;
    Sound(kSound_FireColumn);
    Sound(kSound_MeteorBreak);
}

void SunfelRuzezeBoss::UpdatePassTween(const int32 state, const f32 t, const f32 dt) {
    m_passTween.Update(dt);
    tbVector3 p = PassPoint();
    if (state == kState_Reveal) {
        p.x = GetPosition().x;
        // The king's blow that broke its pile pushes it aside a little as it comes up,
        // never the full push: it must rise inside the arena.
        if (IsKing() && m_knockback && m_knockback->IsRunning()) {
            const f32 speed = m_knockback->GetSpeed();
            const f32 limited = std::fmin(std::fmax(speed, -kSunfelRevealPushLimit), kSunfelRevealPushLimit);
            if (t >= kSunfelRevealPushTime) {
                m_knockback->SetSpeed(0.0f);
            } else if (limited != speed) {
                m_knockback->SetSpeed(limited);
            }
        }
    }
    PlaceAt(p);
    if (!m_passTween.IsDone()) return;
    if (state == kState_DiveRise) m_state.SetState(kState_DiveFall);
    if (state == kState_DiveFall) m_state.SetState(kState_DiveLand);
    if (state == kState_DiveWiggle) m_state.SetState(kState_Buried);
    if (state == kState_Reveal) m_state.SetState(kState_RevealLand);
}

void SunfelRuzezeBoss::UpdateBuried(const f32 t, const bool modeDive) {
    if (m_state.PassedTime(0.05f)) {
        // The buried boss can neither hit nor be hit.
        SetAttackFlags(0);
        SetDefenseFlags(0);
    }
    if (t > 0.7f && (!m_rubbleAnim || m_rubbleAnim->GetLoopsRemaining() == 0)) {
        if (m_rubbleAnim) m_rubbleAnim->SetVisible(false);
        m_state.SetState(modeDive ? kState_PassIn : kState_DigPiles);
    }
}

void SunfelRuzezeBoss::UpdateDigPiles(const f32 t) {
    if (m_digRevealed) {
        if (IsKing() && m_digPush != 0.0f && m_knockback) {
            const f32 sign = m_digPush < 0.0f ? -1.0f : 1.0f;
            m_knockback->Start(50.0f * sign, 0.3f, 100.0f * sign);
        }
        m_state.SetState(kState_Reveal);
    } else if (t > 2.5f) {
        m_state.SetState(kState_Reveal);
    }
}

void SunfelRuzezeBoss::UpdateLava(const f32 t, const f32 dt) {
    m_lavaTimer -= dt;
    if (m_lavaTimer <= 0.0f) {
        if (m_lavaColumn < (IsAltCampaign() ? 3 : 4)) {
            tbShape bounds;
            GetCameraBounds(&bounds);
            const f32 left = bounds.GetMin().x + 1.6f + 3.0f, right = bounds.GetMax().x - 1.6f - 3.0f;
            const f32 step = f32(m_lavaColumn) / (IsAltCampaign() ? 2.0f : 3.0f);
            if (EndlessSpawner* spawner = GetSpawner(m_lavaColumn)) {
                spawner->SetPosition(tbVector3(left + step * (right - left) + tbRandom::Range(-3.0f, 3.0f),
                                               bounds.GetMax().y - 1.6f, GetPosition().z));
                spawner->SetActive(true);
                spawner->SetEntityType(m_gooMode ? kGooDripType : kDripType);
            }
            ++m_lavaColumn;
        }
        FireLavaVolley();
        m_lavaTimer = IsAltCampaign() ? 0.9f : 0.6f;
    }
    if (t > (IsAltCampaign() ? 4.0f : 5.0f)) m_state.SetState(kState_Idle);
}

void SunfelRuzezeBoss::UpdateAttack(int32 state) {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    const bool modeDive = m_blockMode == 3 || m_blockMode == 4;
    switch (state) {
        case kState_Slide: UpdateSlide(); break;
        case kState_Pass: UpdatePass(); break;
        case kState_PassHold: UpdatePassHold(); break;
        case kState_PassIn: UpdatePassIn(); break;
        case kState_DiveRise:
        case kState_DiveFall:
        case kState_DiveWiggle:
        case kState_Reveal: UpdatePassTween(state, t, dt); break;
        case kState_DiveLand:
            if (t > 0.5f) m_state.SetState(kState_DiveWiggle);
            break;
        case kState_Buried: UpdateBuried(t, modeDive); break;
        case kState_DigPiles: UpdateDigPiles(t); break;
        case kState_RevealLand:
            if (t > 0.35f && IsOnGround()) m_state.SetState(kState_Idle);
            break;
        case kState_LavaIntro:
            if (AnimEnded()) m_state.SetState(kState_Lava);
            break;
        case kState_Lava: UpdateLava(t, dt); break;
        case kState_BlockJump:
            if (t > 0.1f && IsOnGround()) m_state.SetState(kState_BlockDrop);
            break;
        case kState_BlockDrop:
            if (modeDive && m_state.PassedTime(0.4f)) {
                Sound(kSound_PlayfieldRelease);
                Sound(kSound_ExplodeLarge);
            }
            if (t > 0.9f) m_state.SetState(modeDive ? kState_DiveRise : kState_BlockPunch);
            break;
        case kState_BlockPunch:
            if (!m_blocksLaunched && m_pAnim && m_pAnim->GetFrame() >= 1) {
                m_blocksLaunched = true;
                LaunchBlocks();
            }
            if (AnimEnded()) m_state.SetState(kState_BlockRest);
            break;
        case kState_BlockRest: UpdateBlockRest(); break;
        default: break;
    }
}

// --- Slide ---------------------------------------------------------------------------------------

void SunfelRuzezeBoss::EnterSlide() {
    SetDefenseFlags(2);
    if (m_sparkAnim) m_sparkAnim->PlaySequence("slide", -1, 1.0f, false);
    Play("slide", -1);
    FaceScreenCenter();
    SetVelocityY(12.0f);
    m_slideSpeed = SlideSpeed(m_enraged, m_hardVariant, IsAltCampaign(), GetCampaign());
    SetVelocityX(ApplyFacing(m_slideSpeed));
    m_sparkTimer = m_hopTimer = m_stopTimer = 0.0f;
    m_wallBounced = m_waitLanding = false;
    m_wallTouches = 0;
    m_wasTouchingWall = false;
    m_slideSolid = false;
    SetBodyAttack(1.0f);
    if (IsAltCampaign()) SetAttackFlags(5);
    // It passes through everything at first, so that it leaves a wall it stands against.
    SetFilter(kSunfelSlideCategory, 0);
    Sound(kSound_Slide);
    Sound(kSound_Dive);
    if (IsAltCampaign() && m_state.GetPreviousState() != kState_PassIn) BreakChildBlocks(false);
}

void SunfelRuzezeBoss::ThrowSpark(f32 dx, f32 vx, f32 vy) {
    if (!GetEnv()) return;
    const tbVector3 at = GetPosition() + tbVector3(ApplyFacing(dx), -1.5f, 0.0f);
    auto* spark = new (std::nothrow) SunfelRuzezeSpark(GetEnv(), at, tbVector3(ApplyFacing(vx), vy, 0.0f));
    if (spark) GetEnv()->AddActor(spark);
}

void SunfelRuzezeBoss::UpdateSlide() {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    // It turns solid after 0.2 s, but never while it still overlaps an arena wall it came
    // through: made solid inside the wall, it would be pushed out of the arena.
    if (!m_slideSolid && t >= 0.2f) {
        const f32 x = GetPosition().x, w = HalfWidth();
        const bool inside = x - w >= m_arena.GetMin().x + 1.6f && x + w <= m_arena.GetMax().x - 1.6f;
        if (inside || t >= 2.0f) {
            m_slideSolid = true;
            SetFilter(kSunfelSlideCategory, IsAltCampaign() ? 1 : 0x82C7);
        }
    }
    const bool grounded = IsOnGround();
    if (!grounded) {
        m_sparkTimer = m_hopTimer > 0.0f ? 0.4f : 0.0f;
    } else if (!m_gooMode && !IsOverActiveGooFloor()) {
        m_hopTimer = 0.0f;
        if (m_sparkAnim) m_sparkAnim->SetVisible(true);
        if (m_sparkTimer > 0.0f) m_sparkTimer -= dt;
        if (m_sparkTimer <= 0.0f) {
            ThrowSpark(3.0f, -15.0f, 20.0f);
            m_sparkTimer = 0.4f;
            Sound(kSound_Spark);
        }
    } else {
        m_sparkTimer = 0.4f;
        if (m_hopTimer > 0.0f || m_stopTimer > 0.0f) {
            if (m_sparkAnim) m_sparkAnim->SetVisible(true);
            m_hopTimer -= dt;
        } else {
            if (m_sparkAnim) m_sparkAnim->SetVisible(false);
            SetVelocityY(tbRandom::Range(23.0f, 32.0f));
            Sound(kSound_SlimeBounce);
            ThrowSpark(2.0f, -15.0f, 32.0f);
            ThrowSpark(1.0f, -15.0f, 21.0f);
            m_hopTimer = 0.032f;
            Sound(kSound_Spark);
        }
    }
    // The slide keeps its speed against the floor's friction until it stops.
    if (m_stopTimer <= 0.0f || m_slideSpeed != 0.0f) SetVelocityX(ApplyFacing(m_slideSpeed));
    const bool touching = IsTouchingWallAhead() || IsLeavingCameraBounds(ApplyFacing(1.0f));
    if (m_slideSolid && t > 0.5f && touching && !m_wasTouchingWall) {
        const bool firstOnly = m_wallTouches == 0 && !(IsAltCampaign() && m_state.GetPreviousState() == kState_PassIn);
        ++m_wallTouches;
        if (!firstOnly) {
            m_stopTimer = 0.1f;
            if (m_gooMode) m_slideSpeed *= 0.5f;
        }
        FlipFacing();
        SetVelocityX(ApplyFacing(m_slideSpeed));
        Sound(kSound_Slide);
        m_wallBounced = true;
        m_wasTouchingWall = true;
    } else if (!touching) {
        m_wasTouchingWall = false;
    }
    if (m_stopTimer > 0.0f) {
        m_stopTimer -= dt;
        if (m_stopTimer <= 0.0f) {
            m_stopTimer = 0.0f;
            m_slideSpeed = 0.0f;
            SetVelocityX(0.0f);
            if (IsAltCampaign()) {
                m_waitLanding = true;
            } else {
                m_state.SetState(kState_Idle);
            }
        }
    }
    if (m_waitLanding && grounded) m_state.SetState(kState_Idle);
}

// --- Passes --------------------------------------------------------------------------------------

void SunfelRuzezeBoss::StartPassTween(f32 seconds, uint32 curve) {
    m_passTween.m_begin = 0.0f;
    m_passTween.m_change = 1.0f;
    m_passTween.Start(curve, seconds);
}

tbVector3 SunfelRuzezeBoss::PassPoint() const {
    const f32 k = m_passTween.m_value;
    return m_passStart + (m_passEnd - m_passStart) * k;
}

void SunfelRuzezeBoss::EnterPass() {
    Play("slide", -1);
    SetBodyRotation(0.0f);
    m_bKeepAttackWhenHurt = true;
    SetFilter(kSunfelSlideCategory, 0);
    m_startFacingLeft = IsFacingLeft();
    m_passStart = GetPosition();
    const f32 W = ViewHalfWidth(), H = ViewHalfHeight();
    const f32 cx = m_arenaCentre.x, cy = m_arenaCentre.y;
    const PassBounds bounds = {cx - W - kSunfelPassMargin, cx + W + kSunfelPassMargin, cx - W + kSunfelPassMargin,
                               cx + W - kSunfelPassMargin, cy - H - kSunfelPassMargin, cy + H + kSunfelPassMargin};
    const f32 camX = SunfelCameraX(GetEnv(), cx);
    FaceTowardX(camX);
    const bool onScreen = IsOnScreen(0.0f);
    f32 endX = ((onScreen && IsFacingLeft()) || (!onScreen && IsFacingRight())) ? bounds.outerR : bounds.outerL;
    if (m_passCount == 0) StartPassSet();
    FaceTowardX(endX);
    const f32 factor = PassFactor(m_enraged, m_hardVariant, IsAltCampaign(), GetCampaign(), m_wallRunSet);
    f32 seconds = std::fabs(endX - m_passStart.x) / (bounds.outerR - bounds.outerL) * factor;
    const f32 height = PassHeight();
    m_passStart.y = height;
    m_passEnd = tbVector3(endX, height, m_passStart.z);
    m_passDelay = 0.0f;
    if (m_wallRunSet && m_passCount >= 1 && m_passCount <= kSunfelWallRunLastPass) {
        SetUpWallRunPass(bounds, cx);
        seconds = factor * kSunfelWallRunShare;
    }
    StartPassTween(seconds, kTweenCurve_Linear);
    const bool fromHold = m_state.GetPreviousState() == kState_PassHold;
    m_passArmed = !(IsAltCampaign() && fromHold);
    SetAttackFlags(m_passArmed ? kSunfelPassArmedMask : kSunfelPassHarmlessMask);
    SetBodyAttack(kSunfelPassDamage);
    ++m_passCount;
    m_passFacingLeft = IsFacingLeft();
    PlaceAt(m_passStart);
    if (m_startFacingLeft) {
        FaceLeft();
    } else {
        FaceRight();
    }
    if (m_passDelay > 0.0f) {
        UpdateWallDirt(false, true);
    } else {
        UpdateWallDirt(false, false);
        m_slidePlaced = false;
        if (m_passFacingLeft) {
            FaceLeft();
        } else {
            FaceRight();
        }
    }
}

void SunfelRuzezeBoss::StartPassSet() {
    ++m_passSetCount;
    ++m_passSetsSinceLava;
    if (m_gooMode && m_passSetsSinceLava > 1) SetGooMode(false);
    // In goo mode every second set runs down and up the walls.
    m_wallRunSet = m_gooMode && m_passSetCount % 2 == 0;
    if (m_wallRunSet) m_passTotal = kSunfelWallRunPasses;
}

f32 SunfelRuzezeBoss::PassHeight() {
    // The plain height is drawn even when a rising set draws its own after it.
    f32 height = m_homePosition.y + kSunfelPassLift + tbRandom::Range(0.0f, kSunfelPassSpread);
    if (m_passRaise) {
        const f32 draw = m_passCount > kSunfelRaiseSteadyPasses ? tbRandom::Range(kSunfelRaiseLowest, kSunfelPassSpread)
                                                                : tbRandom::Range(0.0f, kSunfelPassSpread);
        height = m_homePosition.y + kSunfelPassLift + draw + kSunfelRaisePerPass * f32(m_passCount);
    }
    return height;
}

void SunfelRuzezeBoss::SetUpWallRunPass(const PassBounds& bounds, f32 cx) {
    gkEnvPlayer* target = GetTarget();
    f32 x = target ? GetTargetPosition().x : cx;
    x = std::fmin(std::fmax(x, bounds.innerL), bounds.innerR);
    // Down the wall, up it again, and down once more.
    f32 rotation;
    if (m_passCount == 1) {
        m_passStart = tbVector3(x, bounds.outerT, m_passStart.z);
        m_passEnd = tbVector3(x, bounds.outerB, m_passStart.z);
        rotation = -kSunfelHalfPi;
    } else if (m_passCount == 2) {
        m_passStart = tbVector3(x, GetPosition().y, m_passStart.z);
        m_passEnd = tbVector3(x, bounds.outerT, m_passStart.z);
        rotation = kSunfelHalfPi;
    } else {
        m_passStart = tbVector3(x, bounds.outerT, m_passStart.z);
        m_passEnd = tbVector3(x, bounds.outerB, m_passStart.z);
        rotation = -kSunfelHalfPi;
    }
    m_passEnd.x = std::fmin(std::fmax(m_passEnd.x, bounds.outerL), bounds.outerR);
    m_passDelay = kSunfelWallRunDelay;
    FaceRight();
    if (m_passStart.x < m_passEnd.x) {
        rotation = -rotation;
        FaceLeft();
    }
    // Turned on its side, its boxes turn with it.
    m_combat.SetShapesRotate(true);
    SetBodyRotation(rotation);
}

void SunfelRuzezeBoss::UpdatePass() {
    const f32 dt = m_state.GetDeltaTime();
    auto facePass = [&]() {
        if (m_passFacingLeft) {
            FaceLeft();
        } else {
            FaceRight();
        }
    };
    // How the target moves across the frame, for the aim of a wall run.
    const f32 targetX = GetTarget() ? GetTargetPosition().x : m_targetLastX;
    m_targetStepX = m_state.IsFirstFrameInState() ? 0.0f : targetX - m_targetLastX;
    m_targetLastX = targetX;
    if (m_passDelay > 0.0f) {
        PlaceAt(PassPoint());
        m_passDelay -= dt;
        if (m_passDelay <= 0.0f) {
            m_passDelay = 0.0f;
            const f32 vx = m_targetStepX;
            if (vx > 0.0f) {
                m_passEnd.x -= tbRandom::Range(0.0f, 8.0f);
            } else if (vx < 0.0f) {
                m_passEnd.x += tbRandom::Range(0.0f, 8.0f);
            } else {
                m_passEnd.x += tbRandom::Range(-1.0f, 1.0f);
            }
            UpdateWallDirt(false, false);
            m_slidePlaced = false;
            facePass();
        }
        return;
    }
    m_passTween.Update(dt);
    if (!m_slidePlaced && (GetBodyRotation() == 0.0f || m_passTween.m_progress > 0.5f)) UpdateWallDirt(false, false);
    if (IsAltCampaign() && m_state.GetTimeInState() > 0.15f) m_passArmed = true;
    PlaceAt(PassPoint());
    SetAttackFlags((m_fHurtFlashTime > 0.0f || !m_passArmed) ? 4 : 5);
    if (m_passTween.IsDone()) m_state.SetState(kState_PassHold);
}

void SunfelRuzezeBoss::UpdatePassHold() {
    PlaceAt(m_passEnd);
    if (m_state.GetTimeInState() <= 0.5f) return;
    if (m_passCount < m_passTotal) {
        m_state.SetState(kState_Pass);
        return;
    }
    const f32 W = ViewHalfWidth(), H = ViewHalfHeight();
    const f32 cx = m_arenaCentre.x, cy = m_arenaCentre.y;
    const tbVector3 p = GetPosition();
    if (p.y > cy + H - 4.0f || p.y < cy - H + 4.0f || GetBodyRotation() != 0.0f) {
        SetBodyRotation(0.0f);
        const bool right = p.x > cx;
        if (right) {
            FaceRight();
        } else {
            FaceLeft();
        }
        PlaceAt(tbVector3(right ? cx + W + 3.0f : cx - W - 3.0f, m_homePosition.y + 0.5f + tbRandom::Range(0.0f, 3.0f),
                          p.z));
    }
    UpdateWallDirt(false, false);
    FaceTowardX(SunfelCameraX(GetEnv(), cx));
    m_state.SetState(kState_Slide);
}

void SunfelRuzezeBoss::UpdatePassIn() {
    if (m_state.GetTimeInState() <= (IsAltCampaign() ? 0.4f : 0.15f)) return;
    const f32 W = ViewHalfWidth(), cx = m_arenaCentre.x;
    const f32 camX = SunfelCameraX(GetEnv(), cx);
    const tbVector3 p = GetPosition();
    PlaceAt(tbVector3(p.x < camX ? cx - W - 3.0f : cx + W + 3.0f, m_homePosition.y + 2.0f, p.z));
    FaceTowardX(camX);
    FlipFacing();
    m_passTotal = 4;
    m_passCount = 0;
    m_passRaise = true;
    if (m_blockMode == 4) {
        m_state.SetState(tbRandom::Next() % 2 == 0 ? kState_Pass : kState_Slide);
    } else {
        m_state.SetState(kState_Pass);
    }
}

// --- Block drop ----------------------------------------------------------------------------------

tbActor* SunfelRuzezeBoss::MakeBlock(f32 x, f32 y, int32 kind, int32 variant) {
    if (!GetEnv()) return nullptr;
    BlockObject::Def def;
    def.kind = kind;
    def.variant = variant;
    def.dynamicMode = BlockObject::kDynamic_Armed;
    auto* block = new (std::nothrow) BlockObject(GetEnv(), nullptr, tbVector3(x, y, GetPosition().z), def);
    if (!block) return nullptr;
    block->SetCullMode(kCull_Never);
    AddChild(block);
    return block;
}

void SunfelRuzezeBoss::DropBlockPair(f32 x, f32 top) {
    const int32 kind = IsAltCampaign() ? BlockObject::kKind_Goo : BlockObject::kKind_Dirt;
    MakeBlock(x, top + 3.0f, kind, BlockObject::kVariant_Big);
    MakeBlock(x, top + 6.4f, kind, BlockObject::kVariant_Big);
}

void SunfelRuzezeBoss::DropBlockColumn(f32 x, f32 from, int32 count, int32 kind, int32 variant, bool twins) {
    for (int32 i = 0; i < count; ++i) {
        const f32 y = from + 1.8f * f32(i);
        MakeBlock(x, y, kind, variant);
        if (twins) MakeBlock(x + ApplyFacing(1.7f), y, kind, variant);
    }
}

void SunfelRuzezeBoss::DropPyramid(f32 top) {
    const PyramidRows& rows = Pyramid(IsAltCampaign());
    const f32 centre = (GetTarget() ? GetTargetPosition().x : GetPosition().x) - 1.0f;
    const f32 z = GetPosition().z;
    auto row = [&](const std::vector<f32>& offsets, f32 y, bool raised) {
        for (f32 o : offsets) {
            SpawnBlockAt(centre + ApplyFacing(o), y, z, raised);
            if (o != 0.0f) SpawnBlockAt(centre - ApplyFacing(o), y, z, raised);
        }
    };
    row(rows.row1, top + 3.0f, false);
    row(rows.row2, top + 6.6f, false);
    row(rows.row3Raised, top + 10.2f, true);
    row(rows.row3, top + 10.2f, false);
}

void SunfelRuzezeBoss::DropColumns(f32 top) {
    tbShape bounds;
    GetCameraBounds(&bounds);
    const f32 left = bounds.GetMin().x + 4.8f, right = bounds.GetMax().x - 4.8f;
    const f32 width = (right - left) / 4.0f;
    const f32 target = GetTarget() ? GetTargetPosition().x : GetPosition().x;
    int32 empty = -1;
    for (int32 c = 0; c < 4; ++c) {
        if (target >= left + width * f32(c) && target <= left + width * f32(c + 1)) {
            empty = c;
            break;
        }
    }
    for (int32 c = 0; c < 4; ++c) {
        if (c == empty) continue;
        const f32 lo = left + width * f32(c) + 1.6f, hi = left + width * f32(c + 1) - 1.6f;
        f32 x = tbRandom::Range(lo, hi);
        for (int32 tries = 0; tries < 5 && std::fabs(x - target) < 1.6f; ++tries) {
            x = tbRandom::Range(left + width * f32(c), left + width * f32(c + 1));
        }
        DropBlockColumn(x, top + 1.0f, IsKing() ? 5 : 6, BlockObject::kKind_Goo, BlockObject::kVariant_Big, false);
    }
}

void SunfelRuzezeBoss::EnterBlockDrop() {
    Play((IsAltCampaign() && !IsKing()) ? "blockDropEX" : "blockDrop", 1, 1.0f, true);
    SetVelocityY(0.0f);
    if (IsAltCampaign()) {
        SetHeavyAttack();
    } else {
        m_hitsDuringBlocks = 0;
    }
    Sound(kSound_DirtBlocks);
    m_waveLimit = 0;
    if (IsAltCampaign() && m_hitsDuringBlocks > 0) {
        // Struck during the jump: the drop is called off.
        m_state.SetState((m_blockMode == 3 || m_blockMode == 4) ? kState_DiveRise : kState_Idle);
        return;
    }
    tbShape bounds;
    GetCameraBounds(&bounds);
    m_blockTop = bounds.GetMax().y - 1.6f;
    m_blockX = GetPosition().x + ApplyFacing(3.0f);
    const bool alt = IsAltCampaign();
    switch (m_blockMode) {
        case 1:
            Shake(7.0f, 1.0f);
            DropBlockPair(m_blockX, m_blockTop);
            m_blockWaveTimer = 1.0f;
            m_blockWaveCount = 1;
            break;
        case 2:
            Shake(7.0f, 1.0f);
            DropBlockColumn(m_blockX, m_blockTop + 3.0f, IsKing() ? 4 : (alt ? 6 : 7),
                            alt ? BlockObject::kKind_Goo : BlockObject::kKind_Puyo, BlockObject::kVariant_Small, false);
            m_blockWaveCount = 1;
            m_blockWaveTimer = 0.9f;
            break;
        case 3:
            m_pyramidDone = true;
            Shake(12.0f, 3.0f);
            DropPyramid(m_blockTop);
            ++m_blockWaveCount;
            break;
        case 4:
            SetAttackFlags(1);
            Shake(12.0f, 3.0f);
            DropColumns(m_blockTop);
            ++m_blockWaveCount;
            break;
        default: break;
    }
}

void SunfelRuzezeBoss::DropWave() {
    if (m_hitsDuringBlocks > (IsAltCampaign() ? 0 : 1)) {
        m_waveLimit = m_blockWaveCount;
        return;
    }
    if (m_blockMode == 1 && m_blockWaveCount == 1) {
        DropBlockPair(m_blockX, m_blockTop);
        ++m_blockWaveCount;
    } else if (m_blockMode == 2 && m_blockWaveCount < 5) {
        const bool alt = IsAltCampaign();
        DropBlockColumn(m_blockX, m_blockTop + 3.0f, IsKing() ? 4 : 6,
                        alt ? BlockObject::kKind_Goo : BlockObject::kKind_Puyo, BlockObject::kVariant_Small,
                        m_blockWaveCount == 4);
        m_blockWaveTimer = 0.9f - f32(m_blockWaveCount) / 5.0f * 0.3f;
        ++m_blockWaveCount;
        if (m_blockWaveCount > 4) m_blockWaveTimer = 0.0f;
    }
}

void SunfelRuzezeBoss::LaunchBlocks() {
    const bool column = m_blockMode == 2;
    const f32 speed = m_hardVariant ? (column ? 32.0f : 26.0f) : (column ? 30.0f : 20.0f);
    for (tbListNode* n = GetChildren().GetHead(); n; n = n->GetNext()) {
        auto* block = dynamic_cast<BlockObject*>(n->Get<tbActor>());
        if (block && block->HasAgedOneSecond()) block->Launch(ApplyFacing(speed), 0.0f, 0.0f);
    }
}

void SunfelRuzezeBoss::UpdateBlockRest() {
    const f32 t = m_state.GetTimeInState();
    const f32 wait = m_hardVariant ? 0.25f : 0.5f;
    if (m_waveLimit == 0 || m_punchCount + 1 < m_waveLimit) {
        if (m_blockMode == 1 && m_punchCount == 0) {
            if (t > 0.5f) {
                ++m_punchCount;
                m_state.SetState(kState_BlockPunch);
            }
        } else if (m_blockMode == 2 && m_punchCount < 4) {
            if (t > 0.4f - f32(m_punchCount) / 5.0f * 0.3f) {
                ++m_punchCount;
                m_state.SetState(kState_BlockPunch);
            }
        } else if (t > wait) {
            m_state.SetState(kState_Idle);
        }
    } else if (t > 0.1f) {
        m_state.SetState(kState_Idle);
    }
}

// --- Dive ----------------------------------------------------------------------------------------

void SunfelRuzezeBoss::SpawnDigPiles() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const f32 W = ViewHalfWidth();
    const f32 left = m_arenaCentre.x - W + 6.0f, right = m_arenaCentre.x + W - 6.0f;
    tbVector3 spots[4];
    for (int32 i = 0; i < 4; ++i) {
        spots[i] = tbVector3(left + f32(i) / 3.0f * (right - left) + tbRandom::Range(-3.0f, 3.0f),
                             GetPosition().y + 1.0f, GetPosition().z);
    }
    const int32 real = int32(tbRandom::Next() % 4u);
    for (int32 i = 0; i < 4; ++i) {
        int32 kind = SunfelRuzezeDigPile::kKind_Real;
        if (i == real) {
            m_revealPosition = spots[i];
        } else {
            kind = SunfelRuzezeDigPile::DecoyKind(tbRandom::Next());
        }
        auto* pile = new (std::nothrow) SunfelRuzezeDigPile(env, nullptr, spots[i], kind);
        if (pile) env->AddActor(pile);
    }
}

// --- Lava ----------------------------------------------------------------------------------------

void SunfelRuzezeBoss::FireLavaVolley() {
    const tbVector3 from = GetPosition() + tbVector3(0.0f, 1.5f, 0.0f);
    gkEnvPlayer* player = PlayerUtil::GetNearestActivePlayer(from);
    tbActor* target = player ? player->GetActor() : nullptr;
    // With no player to aim at the volley is held; the timer runs on.
    if (target && GetEnv()) {
        tbVector3 v = tbPhysicsUtils::ComputeLaunchVelocity(from, target->GetPosition(), kGravity,
                                                            tbRandom::Range(25.0f, 32.0f), true);
        if (IsAltCampaign() && v.y < 10.0f) v.y += 10.0f;
        const bool reflectable = !IsAltCampaign() && m_lavaShots % 2 == 1;
        for (f32 mirror : {1.0f, -1.0f}) {
            auto* rock = new (std::nothrow)
                SunfelRuzezeLavaProjectile(GetEnv(), from, tbVector3(v.x * mirror, v.y, v.z), reflectable);
            if (rock) GetEnv()->AddActor(rock);
        }
        Sound(kSound_Fire);
    }
    ++m_lavaShots;
}
