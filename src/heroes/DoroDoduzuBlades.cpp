#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/PaletteFlashComponent.h"
#include "effects/SpakEffect.h"
#include "enemies/Projectile.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/ScreenWrapArea.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DizadiOverlay.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/FairyFollower.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbShapeQuery.h"
#include "objects/LanternFlameManager.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/PlayerCompanion.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef DoroDoduzu::kSamuraiSlashAttack = {3.0f, 20.0f, {1.0f, 1.0f, 0.0f}, 10, 39, 0.0f, 0.5f, 0x202400u};
const AttackDef DoroDoduzu::kSpinSlashAttack = {1.0f, 35.0f, {1.0f, 1.0f, 0.0f}, 0, 1, 0.05f, 0.23333333f, 0x22100400u};
const AttackDef DoroDoduzu::kSpinShockAttack = {1.0f, 32.0f, {1.0f, 1.0f, 0.0f}, 0, 7, 0.0f, 0.25f, 0x2C00u};
const AttackDef DoroDoduzu::kSuperSpinAttack = {1.0f, 48.0f,        {0.0f, -1.0f, 0.0f}, 4,
                                                40,   0.033333335f, 0.33333334f,         0x20002082u};

namespace {

bool BladeFlag(int32 flag) { return g_sessionManager.IsFlagSet(flag); }

/// True on the update a clock passes `at`.
bool BladeCrossed(f32 t, f32 dt, f32 at) { return t >= at && t - dt < at; }

constexpr int32 kBladeFlag_SamuraiFast = 180;
constexpr int32 kBladeFlag_SpinSlashFast = 179;
constexpr int32 kBladeFlag_CapeLong = 181;
constexpr int32 kBladeFlag_SuperSpinFast = 184;
constexpr int32 kBladeFlag_SuperSpinEndless = 260;

// The samurai slash.
constexpr f32 kSamuraiCharge = 0.5f;
constexpr f32 kSamuraiTurnWindow = 0.23333333f;
constexpr f32 kSamuraiRiseCap = 20.0f;
constexpr f32 kSamuraiProbe = 0.8f, kSamuraiProbeMargin = 0.3f;
constexpr uint32 kSamuraiProbeMask = 0x82C7u;
constexpr f32 kSamuraiWaterRay = 1.6f;
constexpr uint32 kSamuraiWaterMask = 256u;
constexpr uint32 kSamuraiHopMask = 0x8205u;
constexpr uint32 kSamuraiPassLow = 0x21000000u, kSamuraiPassHigh = 8u;
constexpr f32 kSamuraiShake = 2.5f, kSamuraiShakeTime = 0.25f;
constexpr int32 kSamuraiSound_Intro = 247, kSamuraiSound_Dash = 248;
constexpr int32 kSamuraiSplashEffect = 1;
struct SamuraiTuning {
    f32 airLimit, longestDash, outroTime, dashSpeed;
};
constexpr SamuraiTuning kSamuraiTuning[2] = {{2.0f, 0.6666667f, 0.71666664f, 60.0f}, {6.0f, 2.0f, 2.15f, 90.0f}};

// The spin slash.
constexpr const char* kSpinSlashBundle = "playerZova/spinSlashVFX.anb";
constexpr uint32 kSpinSlashFlags = 0x6C90080u;
constexpr f32 kSpinSlashCooldown = 1.0833334f;
constexpr f32 kSpinSlashRise = 0.46666667f, kSpinSlashFastDive = 0.7f;
constexpr f32 kSpinSlashLandAfter = 0.75f, kSpinSlashLimit = 2.5f;
constexpr f32 kSpinSlashRenewAt = 0.33333334f;
constexpr int32 kSpinSlashSound_Spin = 689, kSpinSlashSound_Loop = 455, kSpinSlashSound_Slam = 199;
constexpr f32 kSpinSlashShake = 4.0f, kSpinSlashShakeTime = 0.4f;
constexpr f32 kSpinShockSpacing = 3.2f, kSpinShockAhead = 0.6f, kSpinShockBelow = -2.8f;
constexpr int32 kSpinShockCount = 3;

// The super spin.
constexpr const char* kTopsyEffectBundle = "playerZova/topsyTurvyEffect.anb";
constexpr const char* kTopsyWhirlBundle = "playerZova/topsyTurvyVFX.anb";
constexpr f32 kSuperSpinTime = 3.5f, kSuperSpinRenewWindow = 2.5f;
constexpr f32 kSuperSpinHop = 0.06666667f, kSuperSpinHopSpeed = 22.0f, kSuperSpinHoldSpeed = 24.0f;
constexpr f32 kSuperSpinGravity = -70.0f;
constexpr int32 kSuperSpinSound_Wall = 310, kSuperSpinSound_Jump = 304, kSuperSpinSound_Low = 319;
constexpr int32 kSuperSpinSound_A = 682, kSuperSpinSound_B = 684;
struct SuperSpinSpeeds {
    f32 top, accel;
};
constexpr SuperSpinSpeeds kSuperSpinSpeeds[2] = {{19.5f, 150.0f}, {29.25f, 225.0f}};
constexpr f32 kSuperSpinStart = 19.0f, kSuperSpinBrake = 30.0f;

// The cape counter.
constexpr const char* kCapeDizadiBundle = "effects/capeCounterDizadi.anb";
constexpr int32 kCapeSound_Raise = 685, kCapeSound_Unfurl = 682, kCapeSound_Parry = 311, kCapeSound_Roll = 736;
constexpr int32 kCapeSound_Third = 775;
constexpr f32 kCapeCatchBehind = 2.4f;
constexpr f32 kCapeReleaseAfter = 0.4f;
constexpr f32 kCapeShakeTime = 0.2f, kCapeShakeReach = 0.2f;
constexpr f32 kCapeSideReach = 1.6f;
constexpr f32 kCapePushSpeed = -20.0f, kCapePushTime = 0.16666667f, kCapePushDecel = -200.0f;
constexpr int32 kCapeNoPushType = 252;

// The fairy catch.
constexpr int32 kFairySound_Release = 735, kFairySound_Intro = 732, kFairySound_CatchA = 231, kFairySound_CatchB = 370;
constexpr f32 kFairyReleaseAhead = 2.2f, kFairyCatchBelow = 0.8f;

const tbTexture* BladePalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

}  // namespace

// --- Tables the moves share ----------------------------------------------------------------------------

bool DoroDoduzu::CanRenewSuperSpin(f32 spinTimer, bool spinAtNormalSpeed, bool dizzy, bool freeFlag) {
    if (freeFlag) return true;
    return spinTimer <= kSuperSpinRenewWindow && (spinAtNormalSpeed || dizzy);
}

int32 DoroDoduzu::SuperSpinPalette(f32 spinTimer, f32* rate) {
    if (spinTimer > 2.5f) {
        *rate = 0.5f;
        return 542;
    }
    if (spinTimer > 1.0f) {
        *rate = 0.25f;
        return 35;
    }
    *rate = 0.2f;
    return 459;
}

DoroDoduzu::ParryLook DoroDoduzu::ParryLookFor(int32 count) {
    if (count >= 3) return {1, true, true};
    return {count == 2 ? 6 : 3, false, false};
}

// --- Dispatch --------------------------------------------------------------------------------------------

void DoroDoduzu::EnterBladeState(int32 s, int32 prev) {
    switch (s) {
        case kState_FairyCatch: EnterFairyCatch(); break;
        case kState_SamuraiSlash: EnterSamuraiSlash(); break;
        case kState_SpinSlash: EnterSpinSlash(prev); break;
        case kState_SuperSpin: EnterSuperSpin(prev); break;
        case kState_CapeCounter: EnterCapeCounter(); break;
        default: break;
    }
}

void DoroDoduzu::UpdateBladeState(int32 s, f32 dt) {
    switch (s) {
        case kState_FairyCatch: UpdateFairyCatch(dt); break;
        case kState_SamuraiSlash: UpdateSamuraiSlash(dt); break;
        case kState_SpinSlash: UpdateSpinSlash(dt); break;
        case kState_SuperSpin: UpdateSuperSpin(dt); break;
        case kState_CapeCounter: UpdateCapeCounter(dt); break;
        default: break;
    }
    UpdateAppearance();
}

void DoroDoduzu::ExitBladeState(int32 left, int32 next) {
    ShowEffect(false);
    switch (left) {
        case kState_SamuraiSlash:
            ApplyGravity();
            if (m_body) m_body->ClearCollisionFlags(kSamuraiPassLow, kSamuraiPassHigh);
            m_dashMarker = false;
            if (m_screen) {
                if (tbGameCamera* camera = m_screen->GetGameCamera()) camera->StartHorizontalEase(1.0f);
            }
            break;
        case kState_SpinSlash:
            if (!(m_anim && m_anim->IsPlaying("spinSlashLand"))) StopSound(kSpinSlashSound_Spin, true);
            ApplyGravity();
            break;
        case kState_SuperSpin:
            if (m_secondEffect) m_secondEffect->SetVisible(false);
            if (m_effectAnim)
                m_effectAnim->SetOffset(tbVector3(m_effectAnim->GetOffset().x, m_effectAnim->GetOffset().y, 0.99f));
            m_slideKind = 0;
            if ((m_spinDirection > 0.0f) != IsFacingRight()) FlipFacing();
            ApplyGravity();
            StopSound(kSuperSpinSound_B, true);
            m_combat.SetAttackShapeCount(2);
            if (next < kState_SpinBounce || next > kState_SpinOut) {
                m_spinTimer = -1.0f;
                m_launchSpeed = 0.0f;
            }
            break;
        case kState_CapeCounter:
            m_capeFlags = false;
            if (m_lanternFlames) m_lanternFlames->Release(true);
            AlignSpriteToBody();
            if (m_paletteFlash) m_paletteFlash->StopFlash(3, true);
            if (m_secondEffect) {
                m_secondEffect->SetVisible(false);
                const tbVector3 main = m_anim ? m_anim->GetOffset() : tbVector3();
                m_secondEffect->SetOffset(tbVector3(main.x, main.y, 0.99f));
                m_secondEffect->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position |
                                                                     tbTransformFollowerComponent::kFollow_Scale);
            }
            if (m_anim) m_anim->GetRenderObject().m_paletteCyclePhase = 0.0f;
            if (m_body) {
                m_body->SetTimeScale(1.0f);
                m_body->ClearCollisionFlags(kSamuraiPassLow, kSamuraiPassHigh);
            }
            StopSound(kCapeSound_Raise, true);
            RemoveShieldOverlay();
            break;
        default: break;
    }
}

// --- Samurai slash (119) ---------------------------------------------------------------------------------

f32 DoroDoduzu::SamuraiStep(f32 dt) const { return BladeFlag(kBladeFlag_SamuraiFast) ? dt * 3.0f : dt; }

bool DoroDoduzu::RayHitsWater() const {
    if (!m_body || !m_body->GetPhysicsWorld()) return false;
    const tbVector3 from = GetPosition();
    return m_body->GetPhysicsWorld()->RayCastHit(from, from - tbVector3(0.0f, kSamuraiWaterRay, 0.0f),
                                                 kSamuraiWaterMask);
}

void DoroDoduzu::EnterSamuraiSlash() {
    BeginSubWeaponMove();
    m_flags.ClearFlags(0x80800u);
    PlayAnim("samuraiSlashIntro", 1, 1.0f, 0);
    PlaySound(kSamuraiSound_Intro);
    m_chargeTimer = m_slashTime = 0.0f;
    m_hitPending = m_wrapped = m_waterStand = m_dashMarker = m_hopFlagSet = false;
    m_splashTrail = true;
    if (m_body && GetBodyVelocity().y > kSamuraiRiseCap) SetVelocityY(kSamuraiRiseCap);
    ApplyGravity();
    ++m_slashCount;
}

void DoroDoduzu::UpdateSamuraiSlash(f32 dt) {
    const f32 s = SamuraiStep(dt);
    const SamuraiTuning& tune = kSamuraiTuning[BladeFlag(kBladeFlag_SamuraiFast) ? 1 : 0];
    const f32 t = m_state.GetTimeInState();
    ++m_landingFrames;
    if (m_chargeTimer <= kSamuraiCharge) {
        if (t > tune.airLimit) {
            // A charge that never found ground gives up; nothing was paid. (The airborne charge
            // waits at exactly its full time, so the give-up cannot ask for less than that.)
            RequestState(kPlayerState_Fall);
        } else if (IsOnGroundNow() || m_waterStand) {
            if (t < kSamuraiTurnWindow) TryTurnAround();
            if (!m_waterStand) {
                bool blocked = false;
                if (m_body && m_body->GetPhysicsWorld() && m_speedX != 0.0f) {
                    const f32 sign = m_speedX > 0.0f ? 1.0f : -1.0f;
                    const tbVector3 from = GetPosition() + m_collisionOffset;
                    const f32 ahead = (m_body->GetHalfExtents().x + kSamuraiProbe + kSamuraiProbeMargin) * sign;
                    blocked = m_body->GetPhysicsWorld()->RayCastHit(from, from + tbVector3(ahead, 0.0f, 0.0f),
                                                                    kSamuraiProbeMask);
                }
                if (blocked) {
                    m_speedX = 0.0f;
                } else {
                    ApplyFriction(s * 60.0f);
                }
            }
            m_flags.ClearFlags(0x30008u);
            m_flags.SetFlags(0x2000000u);
            ResetMoveTimers();
            OnLanded();
            m_chargeTimer += s;
        } else if (!IsInWater() && m_body && GetBodyVelocity().y <= 0.0f && RayHitsWater()) {
            SetVelocityY(0.0f);
            ApplyGravity();
            m_chargeTimer += s;
            m_flags.ClearFlags(0x30008u);
            ResetMoveTimers();
            OnLanded();
            m_waterStand = true;
            ApplyFriction(s * 60.0f);
        } else {
            if (t < kSamuraiTurnWindow) TryTurnAround();
            if (!m_momentumKept) m_speedX = 0.0f;
            // The dash never starts in the air: the charge waits at its full time.
            m_chargeTimer = m_chargeTimer + s > kSamuraiCharge ? kSamuraiCharge : m_chargeTimer + s;
            LandFromBash(s, false, false);
        }
    } else if (m_anim && m_anim->IsPlaying("samuraiSlashIntro")) {
        m_chargeTimer += s;
        SpendMagicForRelic(31);
        PlayAnim("samuraiSlash", -1, 1.0f, 0);
        SetupCombatCore(kSamuraiSlashAttack, false);
        m_combat.SetAttackMask(14);
        if (m_body) {
            SetVelocity(tbVector3());
            m_body->AddCollisionFlags(kSamuraiPassLow, kSamuraiPassHigh);
        }
        PlaySound(kSamuraiSound_Dash);
        SetBodyGravity(0.0f);
        m_dashMarker = true;
        if (m_screen) {
            if (tbGameCamera* camera = m_screen->GetGameCamera()) camera->StopHorizontalEase();
        }
    } else if (m_anim && (m_anim->IsPlaying("samuraiSlash") || m_anim->IsPlaying("samuraiSlashHit") ||
                          m_anim->IsPlaying("samuraiSlashEnd"))) {
        UpdateSamuraiDash(s);
    } else if (m_anim && m_anim->IsPlaying("samuraiSlashHop")) {
        DecelerateX(s * 40.0f);
        if (m_body) m_body->AddMovementX(m_speedX);
        if (!m_hopFlagSet && m_anim->GetPlayTime() >= 0.05f) {
            m_flags.SetFlags(128u);
            m_hopFlagSet = true;
        }
        if (m_anim->GetPlayTime() >= 0.3f) FinishMove(false);
    } else if (m_anim && m_anim->IsPlaying("samuraiSlashOutro")) {
        if (m_body) m_body->AddMovementX(m_speedX);
        const bool landed = IsOnGroundNow() && m_body && GetBodyVelocity().y <= 0.0f;
        if (m_anim->GetLoopsRemaining() == 0 || landed) FinishMove(false);
    } else if (m_anim && m_anim->GetLoopsRemaining() == 0 && !m_anim->IsPlaying("shoulderBash")) {
        FinishMove(false);
    }
    if (m_waterStand) {
        HoldOnWater(s);
    } else {
        SetBodyGravity(m_anim && m_anim->IsPlaying("samuraiSlashIntro") ? m_gravity : 0.0f);
        if (m_anim && (m_anim->IsPlaying("samuraiSlashHop") || m_anim->IsPlaying("samuraiSlashOutro") ||
                       m_anim->IsPlaying("shoulderBash"))) {
            ApplyGravity();
        }
    }
}

void DoroDoduzu::UpdateSamuraiDash(f32 s) {
    const SamuraiTuning& tune = kSamuraiTuning[BladeFlag(kBladeFlag_SamuraiFast) ? 1 : 0];
    bool hop = false, rebound = false, outro = false;
    if (!m_hitPending) m_slashTime += s;
    m_speedX = tune.dashSpeed * Facing();
    const f32 half = m_body ? m_body->GetHalfExtents().x : 0.5f;
    const tbVector3 probe = GetPosition() + tbVector3((half + 0.4f) * Facing(), 0.0f, 0.0f);
    if (!m_wrapped && ScreenWrapArea::WrapPoint(probe).x != probe.x) m_wrapped = true;
    const tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr;
    bool pastEdge = false;
    if (camera) {
        const f32 shake = camera->GetShakeOffset().x;
        pastEdge = m_speedX > 0.0f ? camera->IsRightOfView(probe.x - shake, 0.0f, 1.0f, true)
                                   : camera->IsLeftOfView(probe.x - shake, 0.0f, 1.0f, true);
    }
    if (m_slashTime > tune.longestDash) {
        m_speedX = 0.0f;
        if (m_anim && !m_anim->IsPlaying("samuraiSlashEnd")) PlayAnim("samuraiSlashEnd", -1, 1.0f, 0);
    } else if (m_hitPending) {
        m_hitPending = false;
        PlayAnim("samuraiSlashHit", 1, 1.0f, 1);
        if (m_anim) m_anim->Update(0.0f);
    } else if (!m_wrapped && pastEdge) {
        hop = outro = true;
    } else if (m_body) {
        m_body->AddMovementX(m_speedX);
    }
    const bool left = !IsFacingRight();
    if (m_body && m_body->IsTouchingWall(left) && m_slashTime > 1.0f / 60.0f) {
        LevelObjectUtil::ShakeCamera(m_screen, kSamuraiShake, kSamuraiShakeTime);
        rebound = outro = true;
        f32 x = 0.0f;
        bool solid = false, bounce = false;
        ProbeWallAhead(&x, &solid, &bounce);
        RequestState(bounce ? kState_BashRebound : kState_BashKnockBounce);
    } else if (hop && m_body && m_body->GetPhysicsWorld()) {
        const tbVector3 bodyHalf = m_body->GetHalfExtents();
        const tbVector3 centre = GetPosition() + tbVector3(0.8f * Facing(), bodyHalf.y * 0.5f, 0.0f);
        const tbShape box(centre, bodyHalf.x, bodyHalf.y, 10.0f);
        if (m_body->GetPhysicsWorld()->QueryShape(box, kSamuraiHopMask, 0u, false, 0u)) {
            hop = outro = false;
            m_body->AddMovementX(m_speedX);
        } else {
            m_flags.ClearFlags(128u);
        }
    }
    if (m_slashTime > tune.outroTime) outro = true;
    if (m_splashTrail && m_landingFrames % 4 == 0 && m_screen && RayHitsWater()) {
        const tbVector3 at = GetPosition() + tbVector3(0.0f, -1.8f, 0.0f);
        if (auto* splash = new (std::nothrow)
                AnimEffect(m_screen, tbVector3(at.x, at.y, 0.0f), kSamuraiSplashEffect, !IsFacingRight())) {
            // The splash plays backward out of the water line.
            if (splash->GetAnim()) splash->GetAnim()->SetSpeed(-1.0f);
            m_screen->AddActor(splash);
        }
    }
    if (hop) {
        m_speedX = -10.0f * Facing();
        if (m_body) {
            m_body->ClearMovement();
            SetVelocityY(14.0f);
            m_body->ClearCollisionFlags(kSamuraiPassLow, kSamuraiPassHigh);
        }
        ApplyGravity();
        PlayAnim("samuraiSlashHop", 1, 1.0f, 1);
        m_waterStand = false;
        ExtendInvulnerability(0.2f);
    } else if (rebound) {
        m_speedX = 0.0f;
        PlayAnim("shoulderBash", 1, 1.0f, 1);
        ExtendInvulnerability(0.2f);
        if (m_waterStand) {
            SetBodyGravity(0.0f);
            if (m_body) SetVelocityY(0.0f);
            m_waterStand = false;
        }
    } else if (outro) {
        m_speedX = 0.0f;
        PlayAnim("samuraiSlashOutro", 1, 1.0f, 1);
        m_waterStand = false;
        ExtendInvulnerability(0.18333334f);
        ApplyGravity();
        if (m_body) {
            SetVelocityY(20.0f);
            m_body->ClearCollisionFlags(kSamuraiPassLow, kSamuraiPassHigh);
        }
        RearmAttackBuffer();
        RearmRelicBuffer();
        m_flags.SetFlags(0x10000u);
    }
}

void DoroDoduzu::HoldOnWater(f32 s) {
    if (!m_body || !m_body->GetPhysicsWorld() || !RayHitsWater() || s == 0.0f) return;
    tbShapeQuery query(kSamuraiWaterMask);
    const tbShape around(GetPosition(), 1.0f, 1.8f, 0.5f);
    m_body->GetPhysicsWorld()->QueryShapeInto(query, around, kSamuraiWaterMask, false, false, 0u);
    const tbPhysicsComponentBox2D* water = query.m_lastFound;
    if (!water) return;
    const f32 top = water->GetPosition().y + water->GetHalfExtents().y;
    const f32 feet = GetPosition().y - 1.2f;
    if (top - 0.6f <= feet && top + 0.1f >= feet) {
        SetBodyGravity(0.0f);
        SetVelocityY(0.0f);
        m_body->AddMovementY((top - feet) / s);
    }
}

// --- Spin slash (120) ------------------------------------------------------------------------------------

void DoroDoduzu::EnterSpinSlash(int32 prev) {
    m_flags.SetFlagWord(kSpinSlashFlags);
    PlayAnim("spinSlashIntro", 1, 1.0f, 0);
    PlayEffect(kSpinSlashBundle, "spinSlashIntro", 1, 1.0f, true);
    PlaySound(kSpinSlashSound_Spin);
    ShowEffect(true);
    SpendMagicForRelic(32);
    m_relicBuffer = 0;
    if (m_body) SetVelocity(tbVector3());
    m_shockCount = 0;
    TryTurnAround();
    m_spinCarry = false;
    if (HasBashMomentum()) {
        m_spinCarry = true;
        m_spinCarrySpeed = m_bashSpeed;
        m_speedX = m_bashSpeed;
        ResetBashMomentum();
    } else if (prev == kState_BashSkid) {
        m_speedX = 0.0f;
    }
    if (m_spinCarry) m_flags.ClearFlags(0x10000u);
    if (m_glideSpeed != 0.0f) m_speedX += m_glideSpeed;
    ResetGlideTimer();
    ResetMoveTimers();
    m_diveBounce = false;
    ApplyGravity();
    m_riseTween.Start(0, kSpinSlashRise);
    SetupCombatCore(kSpinSlashAttack, false);
    m_combat.GetAttackData().SetAttacker(this);
    ResetAttackMask();
    m_spinSlashCooldown = kSpinSlashCooldown;
    m_slamOrigin = GetPosition();
    ExtendInvulnerability(0.15f);
}

void DoroDoduzu::UpdateSpinSlash(f32 dt) {
    const bool fast = BladeFlag(kBladeFlag_SpinSlashFast);
    const f32 t = m_state.GetTimeInState();
    if (!m_anim) return;
    if (m_anim->IsPlaying("spinSlashLand")) {
        const int32 frame = int32(m_anim->GetSequenceTime() * 60.0f);
        if (m_shockCount < kSpinShockCount && frame % 2 == 0) SpawnSpinShock();
        if (m_anim->GetSequenceTime() > 0.13333334f) {
            ApplyGravity();
            m_flags.SetFlags(4u);
        }
        if (m_anim->GetLoopsRemaining() == 0) ReturnToIdle(false);
        return;
    }
    const f32 diveAt = fast ? kSpinSlashFastDive : kSpinSlashRise;
    if (m_anim->IsPlaying("spinSlashIntro") && m_spinCarry) {
        MoveByVelocity(tbVector3(m_spinCarrySpeed, 0.0f, 0.0f));
    }
    if (m_anim->IsPlaying("spinSlashIntro") && m_anim->GetPlayTime() > 0.083333336f && t < kSpinSlashRise &&
        m_anim->GetLoopsRemaining() != -1) {
        const f32 rate = fast ? 1.5f : 1.0f;
        PlayAnim("spinSlash", -1, rate, 1);
        if (m_anim->GetFrameCount() > 1) m_anim->SetFrame(1);
        PlayEffect(nullptr, "spinSlash", -1, rate, true);
        if (m_effectAnim && m_effectAnim->GetFrameCount() > 1) m_effectAnim->SetFrame(1);
        PlaySound(kSpinSlashSound_Loop);
    }
    if (t >= 0.26666668f) m_flags.SetFlags(64u);
    if (t < kSpinSlashRise) {
        m_riseTween.Update(dt);
        if (m_body) SetVelocityY((1.0f - m_riseTween.m_value) * 15.0f);
    }
    if (!m_flags.HasAnyFlag(0x10000u)) {
        const f32 top = m_spinCarry ? 13.0f : 6.5f;
        if (m_spinCarry) {
            m_speedX = top * Facing();
        } else if (IsHoldingRight()) {
            m_speedX += dt * 100.0f;
        } else if (IsHoldingLeft()) {
            m_speedX -= dt * 100.0f;
        } else {
            const f32 step = dt * 50.0f;
            m_speedX = std::fabs(m_speedX) <= step ? 0.0f : m_speedX - step * (m_speedX > 0.0f ? 1.0f : -1.0f);
        }
        m_speedX = m_speedX > top ? top : (m_speedX < -top ? -top : m_speedX);
        if (m_body) m_body->AddMovementX(m_speedX);
    }
    if (BladeCrossed(t, dt, diveAt)) {
        ApplyGravity();
        SetBodyGravity(m_gravity * 1.75f * (fast ? 2.0f : 1.0f));
        if (m_body) SetVelocityY(fast ? 46.0f : 24.0f);
        m_spinCarry = false;
        PlayAnim("spinSlashIntro", -1, 1.0f, 1);
        PlayEffect(nullptr, "spinSlashIntro", -1, 1.0f, true);
        ExtendInvulnerability(0.15f);
    }
    const f32 vy = m_body ? GetBodyVelocity().y : 0.0f;
    if (!m_anim->IsPlaying("spinSlashFall")) {
        if (!fast && t > kSpinSlashRise && vy <= -8.0f) {
            PlayAnim("spinSlashFall", -1, 1.0f, 1);
            PlayEffect(nullptr, "spinSlashFall", -1, 1.0f, true);
        } else if (fast && t > kSpinSlashFastDive && vy <= -4.0f) {
            SetBodyGravity(m_gravity * 1.75f);
            PlayAnim("spinSlashFall", -1, 1.0f, 1);
            PlayEffect(nullptr, "spinSlashFall", -1, 1.0f, true);
        }
    }
    if (m_body) {
        const f32 floor = IsInWater() ? -15.0f : m_maxFallSpeed;
        if (GetBodyVelocity().y < floor) SetVelocityY(floor);
    }
    if (BladeCrossed(t, dt, kSpinSlashRenewAt)) m_combat.GetAttackData().RenewId();
    if (t <= kSpinSlashLandAfter) return;
    if (t > kSpinSlashLimit) {
        FinishMove(false);
        return;
    }
    if (!IsOnGroundNow() && !m_diveBounce) return;
    m_slamOrigin = GetPosition();
    PlaySound(kSpinSlashSound_Slam);
    m_speedX = 0.0f;
    LevelObjectUtil::ShakeCamera(m_screen, kSpinSlashShake, kSpinSlashShakeTime);
    if (m_screen) DebrisEffect::SpawnLandingBurst(m_screen, GetPosition() + tbVector3(0.0f, -1.2f, 0.0f));
    const f32 landRate = fast ? 1.5f : 1.0f;
    PlayAnim("spinSlashLand", 1, landRate, 1);
    PlayEffect(nullptr, "spinSlashLand", 1, landRate, true);
    if (m_invulnTime < 0.13333334f) m_invulnTime = 0.13333334f;
    m_flags.ClearFlags(0x10000u);
    OnLanded();
    m_combat.GetAttackData().RenewId();
}

void DoroDoduzu::SpawnSpinShock() {
    if (!m_screen) return;
    ProjectileParams params;
    params.anbPath = kSpinSlashBundle;
    params.animName = "projectile";
    params.attackMask = 22;
    params.size = tbVector3(1.0f, 1.0f, 0.0f);
    params.lifetime = 0.26666668f;
    params.flags = 12;
    params.attack = kSpinShockAttack;
    const tbVector3 at = m_slamOrigin + tbVector3((f32(m_shockCount) * kSpinShockSpacing + kSpinShockAhead) * Facing(),
                                                  kSpinShockBelow, 0.0f);
    ++m_shockCount;
    auto* shock = new (std::nothrow) Projectile(m_screen, at, tbVector3(), params);
    if (!shock) return;
    CombatCore& core = shock->GetCombat();
    core.SetFollowFacing(false);
    core.GetAttackData().SetId(m_combat.GetAttackData().GetId());
    core.SetAttackPlayerIndex(m_playerIndex);
    shock->SetRotation(-1.5707964f);
    if (!IsFacingRight()) core.GetAttackData().SetKnockbackDirX(-core.GetAttackData().GetKnockbackDir().x);
    m_screen->AddActor(shock);
}

// --- Super spin (121) ------------------------------------------------------------------------------------

void DoroDoduzu::StartSuperSpinWhirl() {
    PlayEffect(kTopsyEffectBundle, "Default", 1, 1.0f, true);
    if (m_effectAnim) {
        const tbVector3 o = m_effectAnim->GetOffset();
        m_effectAnim->SetOffset(tbVector3(o.x, o.y, 0.97f));
    }
    if (m_secondEffect) {
        const tbVector3 main = m_anim ? m_anim->GetOffset() : tbVector3();
        m_secondEffect->SetOffset(tbVector3(main.x, main.y, 0.98f));
        m_secondEffect->SetAnimResource(kTopsyWhirlBundle);
        m_secondEffect->PlaySequence("topsyTurvyVFX", -1, 1.0f, true);
        m_secondEffect->SetVisible(true);
    }
    ShowEffect(true);
}

void DoroDoduzu::EnterSuperSpin(int32 prev) {
    BeginSubWeaponMove();
    m_flags.ClearFlags(8u | 0x2000000u);
    m_hopTimer = 0.0f;
    if (prev != kState_SuperSpin) {
        PlayAnim("superSpinIntro", 1, 1.0f, 1);
        m_superSpinTimer = kSuperSpinTime;
        m_turnLock = m_steerLock = 0.0f;
        m_wallCooldown = 0.0f;
        m_reboundSpeed = 0.0f;
    } else {
        if (m_anim && m_anim->IsPlaying("superSpinIntro")) {
            SpendMagicForRelic(33);
            PlayEffect(kTopsyEffectBundle, "Default", 1, 1.0f, true);
        }
        PlayAnim("superSpin", -1, 1.0f, 0);
        StartSuperSpinWhirl();
        m_turnLock = 0.1f;
        SetupCombatCore(kSuperSpinAttack, false);
        m_combat.SetAttackMask(30);
        m_flags.ClearFlags(0x30000u);
        m_flags.SetFlags(0x450u);
        ApplyGravity();
        m_hopTimer = kSuperSpinHop;
        if (m_body) SetVelocityY(kSuperSpinHopSpeed);
    }
    m_bashSpeed = 0.0f;
    SetBodyGravity(kSuperSpinGravity);
    m_spinDirection = Facing();
    m_slideKind = 2;
    m_moveTween.Start(17, 0.5f);
    m_spinGrounded = IsOnGroundNow();
}

void DoroDoduzu::RenewSuperSpin() {
    m_superSpinTimer = kSuperSpinTime;
    SpendMagicForRelic(33);
    PlaySound(kSuperSpinSound_B);
    PlaySound(kSuperSpinSound_A);
    PlayAnim("superSpin", 3, 2.0f, 1);
    if (m_secondEffect) {
        m_secondEffect->SetAnimResource(kTopsyWhirlBundle);
        m_secondEffect->PlaySequence("topsyTurvyVFX", 3, 2.0f, true);
    }
    PlayEffect(kTopsyEffectBundle, "Default", 1, 1.0f, true);
    ShowEffect(true);
    m_spinRenewed = true;
    m_hopTimer = kSuperSpinHop;
    if (m_body) SetVelocityY(kSuperSpinHopSpeed);
    if ((m_spinDirection > 0.0f) != IsFacingRight()) FlipFacing();
    m_jumpHoldTime = 10.0f;
    m_relicBuffer = 0;
}

void DoroDoduzu::UpdateSuperSpin(f32 dt) {
    const bool fast = BladeFlag(kBladeFlag_SuperSpinFast);
    const f32 s = fast ? dt * 2.0f : dt;
    if (m_celebratePending) {
        FinishMove(false);
        return;
    }
    const uint8 shapes = IsOnGroundNow() ? 2 : 3;
    if (m_combat.GetAttackShapeCount() != shapes) m_combat.SetAttackShapeCount(shapes);
    if (!m_anim) return;
    if (m_anim->IsPlaying("superSpinIntro")) {
        if (m_anim->GetLoopsRemaining() != 0) {
            LandFromBash(s, false, false);
            return;
        }
        PlayAnim("superSpin", -1, 1.0f, 1);
        StartSuperSpinWhirl();
        TryTurnAround();
        m_turnLock = 0.1f;
        m_speedX = kSuperSpinStart * Facing();
        m_spinDirection = m_travelSign = Facing();
        SetupCombatCore(kSuperSpinAttack, false);
        m_combat.SetAttackMask(30);
        ResetSpinValues();
        m_glideTimer = -1.0f;
        PlaySound(kSuperSpinSound_A);
        PlaySound(kSuperSpinSound_B);
        m_flags.ClearFlags(0x2030000u);
        m_flags.SetFlags(0x450u);
        SpendMagicForRelic(33);
        ApplyGravity();
        SetBodyGravity(kSuperSpinGravity);
        if (!IsOnGroundNow()) {
            m_hopTimer = kSuperSpinHop;
            if (m_body) SetVelocityY(kSuperSpinHopSpeed);
        }
        return;
    }
    UpdateSuperSpinTop(s);
    if (!IsInputEnabled()) FinishMove(false);
}

void DoroDoduzu::UpdateSuperSpinTop(f32 s) {
    const SuperSpinSpeeds& speeds = kSuperSpinSpeeds[BladeFlag(kBladeFlag_SuperSpinFast) ? 1 : 0];
    if (m_effectAnim && m_effectVisible && m_effectAnim->GetLoopsRemaining() == 0) ShowEffect(false);
    const f32 turnReset = UpdateSuperSpinWalls(s) ? 0.05f : 0.06666667f;
    SteerSuperSpin(s, turnReset, speeds.top, speeds.accel);
    const bool grounded = UpdateSuperSpinHops(s);
    RunDownSuperSpin(s, grounded);
    RaiseSuperSpinDust(grounded);
}

// Walls: a bouncy wall throws him back, any other climbs him up and turns him around. True when
// he bounced.
bool DoroDoduzu::UpdateSuperSpinWalls(f32 s) {
    bool bounced = false;
    if (m_wallCooldown > 0.0f) m_wallCooldown -= s;
    const bool travelLeft = m_travelSign < 0.0f;
    const tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr;
    const bool roofOff = camera && camera->IsAboveView(GetPosition().y + 3.6f, 0.0f, 1.0f, false);
    if (m_body && m_body->IsTouchingWall(travelLeft) && m_wallCooldown <= 0.0f && !roofOff &&
        m_anim->IsPlaying("superSpin")) {
        PlaySound(kSuperSpinSound_Wall);
        if (m_screen) {
            const tbVector3 at = GetPosition() + tbVector3(0.8f * m_travelSign, 0.3f, 0.0f);
            if (auto* spark = new (std::nothrow) SpakEffect(m_screen, at, m_travelSign, 7, 0.0f)) {
                spark->SetMirrored(travelLeft);
                m_screen->AddActor(spark);
            }
        }
        m_flags.ClearFlags(0x20000u);
        ClearComboValues();
        f32 x = 0.0f;
        bool solid = false, bounce = false;
        ProbeWallAhead(&x, &solid, &bounce);
        if (bounce) {
            bounced = true;
            m_reboundSpeed = -11.0f;
            m_wallCooldown = 0.2f;
            m_glideLaunch = 24.0f;
            m_glideTimer = 0.0f;
            m_spinDirection = m_travelSign;
            ResetSpinValues();
        } else {
            m_steerLock = m_turnLock = 0.33333334f;
            m_wallCooldown = 0.5f;
            SetVelocityY(16.0f);
            m_speedX = -8.0f * m_travelSign;
            m_spinDirection = m_travelSign = m_speedX > 0.0f ? 1.0f : -1.0f;
        }
    }
    return bounced;
}

// The rebound, then steering: the held direction turns him once the turn lock runs out.
void DoroDoduzu::SteerSuperSpin(f32 s, f32 turnReset, f32 top, f32 accel) {
    if (m_speedX != 0.0f) m_travelSign = m_speedX > 0.0f ? 1.0f : -1.0f;
    if (m_glideLaunch > 0.0f && m_glideTimer == 0.0f) m_turnLock = turnReset;
    if (m_reboundSpeed != 0.0f) {
        m_speedX = m_reboundSpeed * m_travelSign;
        m_spinDirection = m_speedX > 0.0f ? 1.0f : -1.0f;
        m_reboundSpeed = 0.0f;
        m_slideKind = 2;
    }
    if (m_steerLock > 0.0f) m_steerLock -= s;
    m_turnLock -= s;
    if (m_turnLock <= 0.0f) {
        if (IsHoldingRight()) m_spinDirection = 1.0f;
        if (IsHoldingLeft()) m_spinDirection = -1.0f;
    }
    if (m_steerLock <= 0.0f) {
        if (!IsHoldingLeft() && !IsHoldingRight()) {
            DecelerateX(s * kSuperSpinBrake);
        } else if (m_speedX > -top && m_spinDirection < 0.0f) {
            m_speedX -= accel * s;
        } else if (m_speedX < top && m_spinDirection > 0.0f) {
            m_speedX += accel * s;
        }
    }
    m_speedX = m_speedX > top ? top : (m_speedX < -top ? -top : m_speedX);
    if (m_body) m_body->AddMovementX(m_speedX);
    if (m_turnLock <= 0.0f && m_speedX != 0.0f) m_travelSign = m_speedX > 0.0f ? 1.0f : -1.0f;
    UpdateGlide(s);
}

// Hops: true when he stands on the ground.
bool DoroDoduzu::UpdateSuperSpinHops(f32 s) {
    const bool grounded = IsOnGroundNow();
    if (m_hopTimer > 0.0f) {
        m_hopTimer -= s;
        if (m_body) SetVelocityY(kSuperSpinHoldSpeed);
    } else if (grounded) {
        m_flags.SetFlags(2048u);
        if (!m_spinGrounded) PlaySound(m_landSound);
        ClearComboValues();
        if (m_jumpBuffer > 0 && m_anim->IsPlaying("superSpin")) {
            ClearJumpBuffer();
            m_jumpHoldTime = 0.0f;
            SuperSpinJump();
        }
    } else {
        m_flags.ClearFlags(2048u);
    }
    m_spinGrounded = grounded;
    return grounded;
}

void DoroDoduzu::SuperSpinJump() {
    m_flags.SetFlags(0x20000u);
    PlaySound(kSuperSpinSound_Jump);
    if (m_body) m_body->ClearCollisionFlags(kSamuraiPassLow, kSamuraiPassHigh);
    ApplyGravity();
    SetBodyGravity(kSuperSpinGravity);
    if (m_body) SetVelocityY(IsInWater() ? m_move.bounceJumpSpeed : m_move.jumpSpeed);
    SpawnBlockBreakBurst();
    if (m_screen) {
        if (auto* spark = new (std::nothrow)
                SpakEffect(m_screen, GetPosition() + tbVector3(0.0f, -1.3f, 0.0f), Facing(), 1, 0.0f)) {
            spark->SetMirrored(!IsFacingRight());
            m_screen->AddActor(spark);
        }
    }
}

// The spin runs down: its palette cycles faster until he turns dizzy and the move ends.
void DoroDoduzu::RunDownSuperSpin(f32 s, bool grounded) {
    m_superSpinTimer -= s;
    if (m_anim->IsPlaying("superSpinDizzy") && m_superSpinTimer <= 0.0f) {
        if (m_secondEffect) m_secondEffect->SetVisible(false);
        if (m_anim->GetLoopsRemaining() == 0) {
            if ((m_spinDirection > 0.0f) != IsFacingRight()) FlipFacing();
            FinishMove(false);
        }
        if (grounded) {
            m_flags.SetFlags(8u);
        } else {
            m_flags.ClearFlags(8u);
        }
    } else {
        m_flags.ClearFlags(8u);
        if (m_spinRenewed && m_anim->IsPlaying("superSpin") && m_anim->GetLoopsRemaining() == 0) {
            PlayAnim("superSpin", -1, 1.0f, 1);
            m_spinRenewed = false;
        }
        if (m_secondEffect) m_secondEffect->SetVisible(true);
        if (m_anim->IsPlaying("superSpinDizzy")) PlayAnim("superSpin", -1, 1.0f, 1);
        f32 rate = 0.0f;
        const int32 palette = SuperSpinPalette(m_superSpinTimer, &rate);
        if (palette != m_spinPalette) {
            if (palette == 542) StopSound(kSuperSpinSound_Low, true);
            if (palette == 459) PlaySound(kSuperSpinSound_Low);
            m_spinPalette = palette;
            if (m_secondEffect) m_secondEffect->GetRenderObject().m_palette = BladePalette(palette);
        }
        if (m_secondEffect) m_secondEffect->GetRenderObject().m_paletteCyclePhase -= rate * s;
        if (m_superSpinTimer <= 0.0f && !BladeFlag(kBladeFlag_SuperSpinEndless)) {
            PlayAnim("superSpinDizzy", 1, 1.0f, 1);
            if ((m_spinDirection > 0.0f) != IsFacingRight()) FlipFacing();
        }
    }
}

void DoroDoduzu::RaiseSuperSpinDust(bool grounded) {
    ++m_landingFrames;
    if (m_landingFrames % 8 == 0 && grounded && std::fabs(m_speedX) > 1.0f && m_screen) {
        const tbVector3 main = m_anim->GetOffset();
        const tbVector3 at = GetPosition() + tbVector3(main.x + 0.2f * Facing(), main.y, 1.5f);
        if (auto* dust = new (std::nothrow) SpakEffect(m_screen, at, -m_spinDirection, 0, 0.0f)) {
            dust->SetMirrored(m_spinDirection > 0.0f);
            m_screen->AddActor(dust);
        }
    }
}

// --- Cape counter (122) ----------------------------------------------------------------------------------

void DoroDoduzu::RemoveShieldOverlay() {
    if (!m_shieldOverlay) return;
    RemoveComponent(m_shieldOverlay);
    delete m_shieldOverlay;
    m_shieldOverlay = nullptr;
}

void DoroDoduzu::EnterCapeCounter() {
    BeginSubWeaponMove();
    m_flags.ClearFlags(8u);
    PlayAnim("capeCounterIntro", 1, 1.0f, 1);
    PlaySound(kCapeSound_Raise);
    SpendMagicForRelic(30);
    m_relicBuffer = 0;
    ApplyGravity();
    m_parryCount = 0;
    m_capeShake = m_counterTime = 0.0f;
    m_unfurlCount = 0;
    if (m_secondEffect) {
        m_secondEffect->SetAnimResource(kCapeDizadiBundle);
        m_secondEffect->PlaySequence("form", 1, 0.0f, true);
    }
    m_capeFlags = true;
    m_storedFacing = Facing();
    if (m_lanternFlames) {
        m_lanternFlames->SetOffset(tbVector3(-kCapeCatchBehind * Facing(), 0.0f, 0.0f));
        m_lanternFlames->Start(Facing(), 0, 0);
    }
    RemoveShieldOverlay();
    const f32 hold = BladeFlag(kBladeFlag_CapeLong) ? 4.0f : 2.0f;
    m_shieldOverlay = new (std::nothrow) DizadiOverlay(m_playerIndex, this, hold, tbVector3(0.0f, 0.4f, -1.0f));
    if (m_shieldOverlay) AddComponent(m_shieldOverlay, false);
}

void DoroDoduzu::UpdateCapeCounter(f32 dt) {
    const bool longCape = BladeFlag(kBladeFlag_CapeLong);
    const f32 hold = longCape ? 4.0f : 2.0f;
    const f32 t = m_state.GetTimeInState();
    LandFromBash(dt, false, false);
    if (m_capeShake > 0.0f && m_anim) {
        m_capeShake -= dt;
        if (m_capeShake <= 0.0f) {
            m_capeShake = 0.0f;
            AlignSpriteToBody();
        } else {
            const tbVector3 o = m_anim->GetOffset();
            m_anim->SetOffset(tbVector3(tbRandom::Range(-kCapeShakeReach, kCapeShakeReach),
                                        tbRandom::Range(-kCapeShakeReach, kCapeShakeReach) - m_collisionOffset.y, o.z));
        }
    }
    if (!m_anim) return;
    if (m_anim->GetLoopsRemaining() == 0) {
        const bool roll = m_anim->IsPlaying("capeRoll");
        if (roll || m_anim->IsPlaying("capeCounterIntro")) {
            if ((m_storedFacing > 0.0f) != IsFacingRight()) FlipFacing();
            if (roll) {
                if (m_body) {
                    m_body->SetTimeScale(1.0f);
                    m_body->ClearCollisionFlags(kSamuraiPassLow, kSamuraiPassHigh);
                }
                if (m_lanternFlames) {
                    if (IsHoldingLeft()) {
                        FaceLeft();
                        m_lanternFlames->SetOffset(tbVector3(kCapeCatchBehind, 0.0f, 0.0f));
                    } else if (IsHoldingRight()) {
                        FaceRight();
                        m_lanternFlames->SetOffset(tbVector3(-kCapeCatchBehind, 0.0f, 0.0f));
                    }
                }
            }
            PlayAnim("capeCounter", -1, 1.0f, 1);
        } else if (!m_anim->IsPlaying("capeCounter")) {
            FinishMove(false);
            return;
        }
    }
    m_counterTime += dt;
    const bool up =
        m_anim->IsPlaying("capeCounter") || m_anim->IsPlaying("capeCounterIntro") || m_anim->IsPlaying("capeRoll");
    const bool pressLeft = IsLeftPressed(), pressRight = IsRightPressed();
    if (up && m_counterTime <= hold && (pressLeft || pressRight)) {
        m_storedFacing = Facing();
        if (pressLeft) {
            FaceLeft();
        } else {
            FaceRight();
        }
        PlayAnim("capeRoll", 1, 1.0f, 1);
        m_moveTween.Start(40, 0.13333334f);
        m_speedX = 0.0f;
        m_flags.ClearFlags(0x30000u);
        SetBodyGravity(kSuperSpinGravity);
        if (m_state.GetPreviousState() == kPlayerState_Jump && m_body && GetBodyVelocity().y >= m_move.jumpSpeed) {
            SetVelocityY(m_move.airJumpSpeed);
        }
        PlaySound(kCapeSound_Roll);
        if (m_body && GetBodyVelocity().y <= 0.0f) m_body->AddCollisionFlags(kSamuraiPassLow, 0u);
    } else if (m_anim->IsPlaying("capeRoll")) {
        if (m_body && GetBodyVelocity().y <= 0.0f) m_body->AddCollisionFlags(kSamuraiPassLow, 0u);
        m_moveTween.Update(dt);
        const f32 speed = longCape ? 40.0f - 10.0f * m_moveTween.m_value : 25.0f - 5.0f * m_moveTween.m_value;
        MoveByVelocity(tbVector3(speed * Facing(), 0.0f, 0.0f));
    } else if (m_anim->IsPlaying("capeUnfurl")) {
        RearmJumpBuffer();
    }
    if (m_secondEffect && m_secondEffect->IsVisible() && m_secondEffect->GetLoopsRemaining() == 0 &&
        m_secondEffect->IsPlaying("spak")) {
        m_secondEffect->SetVisible(false);
    }
    if (m_parryCount >= 3) m_anim->GetRenderObject().m_paletteCyclePhase = t * 0.6f;
    const bool released = t > kCapeReleaseAfter && !IsRelicHeld();
    if (m_unfurlCount == 0 && m_anim->IsPlaying("capeCounter") && (m_counterTime > hold || released)) {
        RemoveShieldOverlay();
        StopSound(kCapeSound_Raise, true);
        PlaySound(kCapeSound_Unfurl);
        m_unfurlCount = 1;
        PlayAnim("capeUnfurl", 1, 1.0f, 1);
        if (m_invulnTime < 0.36666667f) m_invulnTime = 0.36666667f;
        if (m_lanternFlames) m_lanternFlames->Cast();
    }
}

void DoroDoduzu::ParryHit(const AttackData& attack) {
    if (m_lanternFlames) m_lanternFlames->AddCharge();
    ++m_parryCount;
    PlaySound(kCapeSound_Parry);
    const ParryLook look = ParryLookFor(m_parryCount);
    if (look.thirdSound) {
        PlaySound(kCapeSound_Third);
        if (m_paletteFlash) m_paletteFlash->PlayPreset(look.flashPreset, true, -1.0f);
        if (look.parryPalette) SetPalette(kParryPalette);
        if (m_screen) DebrisEffect::SpawnBurst(m_screen, GetPosition());
    } else if (m_paletteFlash) {
        m_paletteFlash->PlayPreset(look.flashPreset, true, -1.0f);
    }
    const tbVector3 origin = attack.GetOrigin();
    f32 side = Facing();
    if (std::fabs(origin.x - GetPosition().x) > kCapeSideReach) {
        const bool fromLeft = origin.x < GetPosition().x;
        side = (fromLeft || (!attack.HasFlags(2) && attack.GetKnockbackDir().x > 0.0f)) ? -1.0f : 1.0f;
    }
    m_capeShake = kCapeShakeTime;
    if (m_secondEffect) {
        m_secondEffect->SetAnimResource(kCapeDizadiBundle);
        m_secondEffect->SetOffset(tbVector3(side * 1.9f, 0.4f, -2.0f));
        m_secondEffect->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
        m_secondEffect->SetScale(tbVector3(side, 1.0f, 0.0f));
        m_secondEffect->SetVisible(true);
        m_secondEffect->PlaySequence("spak", 1, 1.0f, true);
    }
    const int32 type = attack.GetType();
    if (type == 1) {
        AttackData::TimeoutEntry entry = attack.GetTimeoutEntry();
        entry.m_seconds = 1.2f;
        m_combat.AddDamageTimeout(entry, 0.0f);
    }
    const tbActor* attacker = attack.GetAttacker();
    const bool pushType = type == 1 || type == 4 || type == 40 || type == 26 || type == 27 || type == 37;
    if (m_knockbackTimer <= 0.0f && pushType && (!attacker || attacker->GetTypeKey() != kCapeNoPushType)) {
        m_knockback.Start(side * kCapePushSpeed, kCapePushTime, side * kCapePushDecel);
    }
}

// --- Fairy catch (114) -----------------------------------------------------------------------------------

void DoroDoduzu::EnterFairyCatch() {
    ApplyGravity();
    ResetAttackMask();
    SetupCombatCore(kSubWeaponAttack, false);
    m_combat.GetAttackData().SetAttacker(this);
    m_comboTimer = 0.4f;
    BeginSubWeaponMove();
    m_flags.SetFlags(0x800000u);
    m_flags.ClearFlags(8u);
    g_saveSlot.uFavoriteFairy = 0;
    g_sessionManager.SetFairyFollowerChoice(0);
    m_fairyRelease = false;
    m_fairyReleaseCount = 0;
    m_fairyCaught = false;
    if (m_body && GetBodyVelocity().y > m_move.maxRiseSpeed) SetVelocityY(m_move.maxRiseSpeed);
    bool busy = false;
    if (gkEnv* screen = m_screen) {
        tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_Fairies));
        while (PlayerCompanion* companion = it.NextItem<PlayerCompanion>()) {
            const auto* fairy = dynamic_cast<const FairyFollower*>(companion);
            if (fairy && fairy->IsBusy()) busy = true;
        }
    }
    if (busy) {
        m_fairyRelease = true;
        PlayAnim("fairyCatchRelease", 1, 1.0f, 1);
        PlaySound(kFairySound_Release);
    } else {
        PlayAnim("fairyCatchIntro", 1, 1.0f, 1);
        PlaySound(kFairySound_Intro);
    }
}

void DoroDoduzu::UpdateFairyCatch(f32 dt) {
    gkEnv* screen = m_screen;
    if (screen && m_anim) {
        tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_Fairies));
        if (m_fairyRelease && m_fairyReleaseCount == 0 && m_anim->IsPlaying("fairyCatchRelease")) {
            const tbVector3 at = GetPosition() + tbVector3(kFairyReleaseAhead * Facing(), 0.0f, 0.0f);
            while (PlayerCompanion* companion = it.NextItem<PlayerCompanion>()) {
                if (auto* fairy = dynamic_cast<FairyFollower*>(companion)) fairy->FinishMoveWithEffect(at);
            }
            m_fairyReleaseCount = 1;
        } else if (!m_fairyRelease && !m_fairyCaught && m_combat.GetAttackShape()) {
            if (const tbShape* attackBox = m_combat.GetAttackShape()->GetBox(0)) {
                const tbShape& box = *attackBox;
                while (PlayerCompanion* companion = it.NextItem<PlayerCompanion>()) {
                    auto* fairy = dynamic_cast<FairyFollower*>(companion);
                    if (!fairy) continue;
                    const tbVector3 centre = box.GetCenterRef();
                    if (!m_fairyCaught && box.Overlaps(fairy->GetTouchShape())) {
                        // Only the first fairy the swipe reaches is caught.
                        fairy->MoveTo(centre.x, centre.y - kFairyCatchBelow, centre.z);
                        PlaySound(kFairySound_CatchA);
                        PlaySound(kFairySound_CatchB);
                        StartHitStop(0.05f);
                        g_saveSlot.uFavoriteFairy = uint32(fairy->GetKind());
                        g_sessionManager.SetFairyFollowerChoice(fairy->GetKind());
                        m_fairyCaught = true;
                    } else if (box.Overlaps(fairy->GetNearShape())) {
                        fairy->RepelFrom(centre.x, centre.y, centre.z);
                    }
                }
            }
        }
    }
    bool done = false;
    if (m_anim && m_anim->GetLoopsRemaining() == 0) {
        if (m_anim->IsPlaying("fairyCatchIntro")) {
            PlayAnim(m_fairyRelease ? "fairyCatchRelease" : "fairyCatchIdle", 1, 1.0f, 1);
        } else {
            done = true;
        }
    }
    LandFromBash(dt, done, true);
}
