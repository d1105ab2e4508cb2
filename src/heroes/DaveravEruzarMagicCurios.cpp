#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/AnimTrailComponent.h"
#include "effects/DebrisEffect.h"
#include "effects/ShadowRuzezeComponent.h"
#include "effects/ScreenFreezeEffect.h"
#include "framework/BodySwap.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DaveravEruzar.h"
#include "heroes/DevedidSkeletonSummon.h"
#include "heroes/FairyFollower.h"
#include "objects/CoinFlip.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

// The curios that move him or the world rather than throw: the shadow copy, the hover, the
// blink slash, the time slow and the skeleton's summoning and dismissal.

namespace {

constexpr int32 kMagicCurio_Shadow = 18, kMagicCurio_Hover = 20, kMagicCurio_Blink = 21, kMagicCurio_TimeSlow = 22,
                kMagicCurio_Summon = 23;
constexpr f32 kMagicHeavyStep = 14.0f;

constexpr int32 kShadowSound_Renew = 212, kShadowSound_New = 778;
constexpr f32 kShadowRenewFade = 0.3f, kShadowPoseTime = 0.3f;
constexpr int32 kShadowPalette = 361;
constexpr int32 kShadowPair[2] = {439, 440}, kShadowPairUpgraded[2] = {441, 442};
constexpr f32 kShadowDuration = 4.8f, kShadowDurationUpgraded = 6.4f;

constexpr uint32 kFloatWord = 0x400080u;
constexpr uint32 kFloatTweenCurve = 16;
constexpr f32 kFloatTweenTime = 0.33333334f;
constexpr int32 kHoverSound = 779;
constexpr int32 kHoverSession_Fast = 183;
constexpr f32 kHoverSpeedX = 5.75f, kHoverSpeedY = 10.0f, kHoverFastX = 11.5f, kHoverFastY = 20.0f;
constexpr f32 kHoverLift = 2.0f, kHoverLength = 1.3f, kHoverEndRise = 12.0f, kHoverLateJump = 10.0f;
constexpr f32 kHoverUpgradedBlink = 0.4f;
constexpr uint32 kHoverFlag_Pushed = 0x10u, kHoverFlag_Ended = 0x80000000u;

constexpr int32 kBlinkSession_Fast = 184;
constexpr uint32 kBlinkWord = 0x2400000u, kBlinkFlag_Upgraded = 0x1000u, kBlinkFlag_Move = 0x3000u;
constexpr const char* kBlinkBundle = "playerDevedid/blinkSlash.anb";
constexpr const char* kBlinkCostumeBundle = "playerDevedid/blinkSlashJS.anb";
constexpr int32 kBlinkTrailPalette = 441;
constexpr int32 kBlinkSound_Move = 394;
constexpr uint32 kBlinkSlideCurve = 4, kBlinkArcCurve = 18;
constexpr f32 kBlinkSlideTime = 0.4f, kBlinkArcTime = 0.5f, kBlinkFastSlideTime = 0.2f, kBlinkFastArcTime = 0.3f;
constexpr f32 kBlinkNearX = 3.2f;
constexpr f32 kBlinkTopSpeed = 45.0f, kBlinkFastTopSpeed = 90.0f, kBlinkBackSpeed = 15.0f;
constexpr f32 kBlinkSlashSpeed = 20.0f, kBlinkSlashHeight = 0.8f, kBlinkSlashReach = 6.4f;
constexpr f32 kBlinkEdgeMargin = 2.0f, kBlinkEdgeDash = 0.5f, kBlinkArcDone = 0.9f;

constexpr uint32 kSlowWord = 0x2400080u;
constexpr f32 kSlowTossTime = 0.13333334f, kSlowStartTime = 0.4f;
const tbVector3 kSlowTossOffset(2.0f, 1.7f, 0.0f);
constexpr f32 kSlowTossSpeed = 15.0f;
const tbVector3 kSlowBurstOffset(1.9f, 4.6f, 0.0f);
constexpr int32 kSlowSound_Toss = 286, kSlowSound_Start = 133;
constexpr f32 kSlowDuration = 4.0f, kSlowDurationUpgraded = 8.0f, kSlowScale = 0.5f, kSlowDeepScale = 0.1f;
constexpr int32 kSlowSession_Deep = 177;

constexpr f32 kSummonTime = 0.16666667f, kDismissRate = 1.5f;
constexpr int32 kSummonSound = 315;
const tbVector3 kSummonOffset(2.2f, 1.6f, 0.0f), kSummonFallback(0.0f, 0.2f, 0.0f);
const tbVector3 kSummonRoom(0.6f, 0.8f, 0.6f);
constexpr uint32 kSummonRoomMask = 0x8287u;
constexpr f32 kSummonThrowX = -8.0f, kSummonThrowY = 26.0f;
constexpr uint32 kSummonCancelFlags = 0x410u, kSummonCancelGroundFlags = 9u;

const tbTexture* MagicPalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

FairyFollower* MagicFairy(Player* hero) { return dynamic_cast<FairyFollower*>(hero->GetFairy()); }

}  // namespace

bool DaveravEruzar::IsMagicCurioState(int32 state) {
    return state == kCurioState_Shadow || (state >= kCurioState_Hover && state <= kState_SkeletonDismiss);
}

tbVector3 DaveravEruzar::SummonSpawnPoint(tbEnv* env, const tbVector3& position, f32 facing) {
    const tbVector3 wanted = position + tbVector3(kSummonOffset.x * facing, kSummonOffset.y, 0.0f);
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
    const tbShape room(wanted, kSummonRoom.x, kSummonRoom.y, kSummonRoom.z);
    // A skeleton that would rise inside a wall rises at his feet instead.
    if (world && world->QueryShape(room, kSummonRoomMask, 0, false, 0)) return position + kSummonFallback;
    return wanted;
}

void DaveravEruzar::EnterMagicCurio(int32 state) {
    const bool ground = IsOnGroundNow();
    switch (state) {
        case kCurioState_Shadow: EnterShadowCopy(); break;
        case kCurioState_Hover:
        case kState_BlinkSlash:
            if (state == kCurioState_Hover) {
                if (!m_heavyThrow) TurnToHeld();
                PlayAnim("flyIntro", 1, 1.0f, 1);
                PlaySound(kHoverSound);
            } else {
                f32 rate = CurioUpgrade(kMagicCurio_Blink) ? 2.0f : 1.0f;
                if (g_sessionManager.IsFlagSet(kBlinkSession_Fast)) rate = 4.0f;
                PlayAnim("blinkSlashIntro", 1, rate, 1);
                if (m_anim) m_anim->Update(0.0f);
            }
            if (!m_heavyThrow) ClearAirMomentum();
            ResetAttackMask();
            m_flags.SetFlagWord(state == kCurioState_Hover ? kFloatWord : kBlinkWord);
            SetVelocity(tbVector3());
            if (m_body) m_body->ClearMovement();
            SetBodyGravity(0.0f);
            m_pushTween.Start(kFloatTweenCurve, kFloatTweenTime);
            m_ordinaryState = false;
            m_rail.SetEnabled(false);
            g_saveSlot.rStats[CurioOfState(state) + 1] += GetCurioUseCost(CurioOfState(state));
            if (state == kCurioState_Hover) {
                SpendMagicForRelic(kMagicCurio_Hover);
                break;
            }
            m_blinkStart = m_blinkTarget = GetPosition();
            if (CurioUpgrade(kMagicCurio_Blink)) {
                m_flags.SetFlags(kBlinkFlag_Upgraded);
                if (m_curioAnim) {
                    const bool costume = BodySwap::GetVariantSetting(kBodySwapCharacter, m_playerIndex) == 2;
                    m_curioAnim->SetAnimResource(costume ? kBlinkCostumeBundle : kBlinkBundle);
                    m_curioAnim->PlaySequence("introGlow", -1, 1.0f, true);
                    m_curioAnim->SetVisible(true);
                }
            }
            // A quarter of the price is paid as he gathers; the rest only when he flies off.
            SpendMagic(GetCurioUseCost(kMagicCurio_Blink) / 4);
            if (m_blinkTrail) m_blinkTrail->SetPalette(MagicPalette(kBlinkTrailPalette));
            break;
        case kCurioState_TimeSlow:
            if (!m_heavyThrow) ClearAirMomentum();
            m_flags.SetFlagWord(kSlowWord);
            m_ordinaryState = false;
            PlayAnim(ground ? "summon" : "summonAir", 1, 1.0f, 1);
            SetVelocity(tbVector3());
            m_speedX = 0.0f;
            g_saveSlot.rStats[kMagicCurio_TimeSlow + 1] += GetCurioUseCost(kMagicCurio_TimeSlow);
            if (!ground) SetBodyGravity(0.0f);
            break;
        case kCurioState_Summon:
        case kState_SkeletonDismiss:
            if (state == kCurioState_Summon) {
                g_saveSlot.rStats[kMagicCurio_Summon + 1] += GetCurioUseCost(kMagicCurio_Summon);
            }
            SetFreeMoveFlags();
            PlayAnim(ground ? "summon" : "summonAir", 1, state == kCurioState_Summon ? 1.0f : kDismissRate, 1);
            break;
        default: break;
    }
}

void DaveravEruzar::UpdateMagicCurio(int32 state, f32 dt) {
    switch (state) {
        case kCurioState_Shadow: {
            const bool finished = m_state.GetTimeInState() >= kShadowPoseTime;
            if (finished) m_airCurio = true;
            UpdateItemUseMotion(dt, finished);
            break;
        }
        case kCurioState_Hover: UpdateHover(dt); break;
        case kState_BlinkSlash: UpdateBlinkSlash(dt); break;
        case kCurioState_TimeSlow: UpdateTimeSlow(); break;
        case kCurioState_Summon:
        case kState_SkeletonDismiss: UpdateSummonPose(state, dt); break;
        default: break;
    }
}

void DaveravEruzar::ExitMagicCurio(int32 left, int32 next) {
    ApplyGravity();
    if (left == kCurioState_Summon || left == kState_SkeletonDismiss) return;
    m_ordinaryState = true;
    if (left == kCurioState_Shadow) {
        if (m_companion && !m_companion->IsArmed()) DropCompanion();
        return;
    }
    if (left == kCurioState_Hover || left == kState_BlinkSlash) m_rail.SetEnabled(true);
    if (left != kState_BlinkSlash) return;
    RestoreCollisionFilter();
    m_blinkTrailOn = false;
    if (next != kState_DashSlash) {
        if (m_blinkTrail) m_blinkTrail->SetEnabled(false);
    }
}

// --- The shadow copy -------------------------------------------------------------------------------------

void DaveravEruzar::EnterShadowCopy() {
    SetFreeMoveFlags();
    PlayAnim(IsOnGroundNow() ? "useItem" : "useItemAir", 1, 1.0f, 1);
    if (m_companion && !m_companion->IsArmed()) DropCompanion();
    if (m_companion) {
        PlaySound(kShadowSound_Renew);
        m_companion->SetMode(ShadowRuzezeComponent::kMode_GoingBack);
        m_companion->StartOffTimer(kShadowRenewFade);
        return;
    }
    PlaySound(kShadowSound_New);
    SpendMagicForRelic(kMagicCurio_Shadow);
    auto* shadow = new ShadowRuzezeComponent(m_anim, GetBundlePath(m_playerIndex), static_cast<gkEnvPlayer*>(this),
                                             &m_combat, m_body, GetEnv());
    shadow->SetPalette(MagicPalette(kShadowPalette));
    const bool upgraded = CurioUpgrade(kMagicCurio_Shadow) != 0;
    const int32* pair = upgraded ? kShadowPairUpgraded : kShadowPair;
    shadow->SetFlickerPalettes(pair[0], pair[1]);
    shadow->SetDuration(upgraded ? kShadowDurationUpgraded : kShadowDuration);
    shadow->SetUpgraded(upgraded);
    shadow->SetEnabled(true);
    AddComponent(shadow, true);
    m_companion = shadow;
}

// --- The hover -------------------------------------------------------------------------------------------

void DaveravEruzar::UpdateHover(f32 dt) {
    if (m_anim && m_anim->HasFinished("flyIntro")) PlayAnim("fly", -1, 1.0f, 1);
    if (m_pushTween.IsDone()) m_flags.SetFlags(kHoverFlag_Pushed);
    const bool fast = g_sessionManager.IsFlagSet(kHoverSession_Fast);
    const f32 speedX = fast ? kHoverFastX : kHoverSpeedX;
    const f32 speedY = fast ? kHoverFastY : kHoverSpeedY;
    const f32 factor = fast ? 1.0f : 1.0f - m_pushTween.m_value;
    f32 vy = speedY * factor + kHoverLift;
    if (fast && IsHoldingDown()) vy = -vy;
    const bool pushing = !m_pushTween.IsDone();
    m_pushTween.Update(dt);
    f32 moveX = IsHoldingRight() ? speedX : (IsHoldingLeft() ? -speedX : 0.0f);
    if (m_heavyThrow) moveX += kMagicHeavyStep;
    if (CurioUpgrade(kMagicCurio_Hover)) m_invulnBlinkTime = kHoverUpgradedBlink;
    if (pushing && vy <= 0.0f) vy = 0.0f;
    if (m_body) {
        SetVelocityY(vy);
        m_body->SetMovement(tbVector3(moveX, 0.0f, 0.0f));
    }
    if (m_state.GetTimeInState() >= kHoverLength && !m_state.IsStatePending()) {
        m_lateJumpTimer = kHoverLateJump;
        if (m_body) SetVelocityY(kHoverEndRise);
        RequestState(kPlayerState_Fall);
        m_flags.SetFlags(kHoverFlag_Ended);
    }
}

// --- The blink slash -------------------------------------------------------------------------------------

void DaveravEruzar::EndBlinkWithoutTarget() { RequestState(IsOnGroundNow() ? kPlayerState_Idle : kPlayerState_Fall); }

void DaveravEruzar::UpdateBlinkSlash(f32 dt) {
    const f32 step = m_state.GetDeltaTime();
    if (m_anim && m_anim->IsPlaying("blinkSlashIntro")) {
        if (m_heavyThrow) SetPosition(GetPosition() + tbVector3(kMagicHeavyStep, 0.0f, 0.0f));
        if (!m_anim->HasFinished("blinkSlashIntro")) return;
        m_blinkStart = GetPosition();
        tbVector3 target = GetPosition();
        if (!FindBlinkSlashDestination(&target) || target == GetPosition()) {
            EndBlinkWithoutTarget();
            return;
        }
        m_blinkTarget = target;
        if (m_curioAnim) {
            m_curioAnim->SetSpeed(0.0f);
            m_curioAnim->SetVisible(false);
        }
        PlayAnim("blinkSlashMove", -1, 1.0f, 1);
        m_flags.SetFlags(kBlinkFlag_Move);
        FaceDirection(m_blinkTarget.x - GetPosition().x);
        if (m_body) m_body->SetCollisionFilter(0, 0);
        PlaySound(kBlinkSound_Move);
        const bool fast = g_sessionManager.IsFlagSet(kBlinkSession_Fast);
        m_blinkTween.Start(kBlinkSlideCurve, fast ? kBlinkFastSlideTime : kBlinkSlideTime);
        m_blinkArcTween.Start(kBlinkArcCurve, fast ? kBlinkFastArcTime : kBlinkArcTime);
        if (std::fabs(m_blinkTarget.x - GetPosition().x) < kBlinkNearX) {
            m_blinkTween.SetDuration(fast ? kBlinkFastArcTime : kBlinkArcTime);
        }
        if (m_blinkTrail) m_blinkTrail->SetEnabled(true);
        m_blinkTrailOn = true;
        const int32 cost = GetCurioUseCost(kMagicCurio_Blink);
        SpendMagic(cost * 3 / 4);
        return;
    }
    if (!m_anim || !(m_anim->IsPlaying("blinkSlashMove") || m_anim->IsPlaying("dashSlashStart"))) return;
    const tbVector3 d = m_blinkTarget;
    const f32 f = Facing();
    PlaceTargetMarker(false, true, d - m_blinkOffset, d.x >= m_blinkStart.x ? -1.0f : 1.0f, m_targetHalfExtents);
    const f32 travel = d.x >= m_blinkStart.x ? 1.0f : -1.0f;
    const f32 top = g_sessionManager.IsFlagSet(kBlinkSession_Fast) ? kBlinkFastTopSpeed : kBlinkTopSpeed;
    const f32 speed = (top + kBlinkBackSpeed) * m_blinkTween.m_value - kBlinkBackSpeed;
    f32 vx = speed * f;
    m_blinkTween.Update(step);
    m_blinkArcTween.Update(step);
    tbVector3 at = GetPosition();
    at.y = m_blinkStart.y + (d.y - m_blinkStart.y) * m_blinkArcTween.m_value;
    const auto reached = [&](f32 x) { return travel > 0.0f ? x >= d.x : x <= d.x; };
    const bool alongFacing = vx == 0.0f || (vx > 0.0f) == (f > 0.0f);
    if (alongFacing && reached(at.x)) vx = 0.0f;
    bool edgeDash = false;
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (m_cameraAnchored && camera) {
        tbShape view;
        camera->GetViewBounds(view);
        const f32 right = view.GetCenterRef().x + view.GetHalfExtentsRef().x;
        const f32 left = view.GetCenterRef().x - view.GetHalfExtentsRef().x;
        const f32 ahead = at.x + vx * step;
        if (ahead > right + kBlinkEdgeMargin || ahead < left - kBlinkEdgeMargin) {
            at.x = ahead > right + kBlinkEdgeMargin ? right - kBlinkEdgeMargin : left + kBlinkEdgeMargin;
            vx = 0.0f;
            edgeDash = m_blinkTween.m_value >= kBlinkEdgeDash;
        }
    }
    if (m_heavyThrow) vx += kMagicHeavyStep;
    at.x += vx * step;
    SetPosition(at);
    if (m_body) m_body->SetPosition(at);
    if (std::fabs(speed) >= kBlinkSlashSpeed && std::fabs(at.y - d.y) <= kBlinkSlashHeight &&
        (at - d).Length() <= kBlinkSlashReach && !m_anim->IsPlaying("dashSlashStart")) {
        PlayAnim("dashSlashStart", -1, 1.0f, 1);
    }
    const bool facingWay = vx == 0.0f || (vx > 0.0f) == (f > 0.0f);
    const bool against = vx != 0.0f && (vx > 0.0f) != (travel > 0.0f);
    const bool arrived = m_blinkArcTween.m_value > kBlinkArcDone && facingWay && (reached(at.x) || against);
    if (edgeDash || arrived) {
        if (!edgeDash) {
            SetPosition(d);
            if (m_body) m_body->SetPosition(d);
        }
        m_targetAim = f;
        m_dashDirection = tbVector3(f, 1.0f, 0.0f);
        RequestState(kState_DashSlash);
    }
    SetVelocity(tbVector3());
    (void)dt;
}

// --- The time slow ---------------------------------------------------------------------------------------

void DaveravEruzar::UpdateTimeSlow() {
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    const bool slowing = screen && screen->GetSlowMotionTimer() > 0.0f;
    if (m_heavyThrow && !slowing) SetPosition(GetPosition() + tbVector3(kMagicHeavyStep, 0.0f, 0.0f));
    const f32 f = Facing();
    if (m_state.PassedTime(kSlowTossTime) && GetEnv()) {
        const tbVector3 at = GetPosition() + tbVector3(kSlowTossOffset.x * f, kSlowTossOffset.y, 0.0f);
        const tbVector3 velocity(m_heavyThrow ? kMagicHeavyStep : 0.0f, kSlowTossSpeed, 0.0f);
        auto* prop = new CoinFlip(GetEnv(), at, velocity, CoinFlip::kKind_HeroCoin);
        prop->SetCullMode(kCull_OutsideActive);
        GetEnv()->AddActor(prop);
        PlaySound(kSlowSound_Toss);
    }
    if (m_state.PassedTime(kSlowStartTime) && !m_heavyThrow) {
        PlaySound(kSlowSound_Start);
        if (screen) {
            // A slow-down already running keeps its frost and takes the new length and scale.
            if (!slowing) screen->AddActor(new ScreenFreezeEffect(screen));
            DebrisEffect::SpawnBurst(screen,
                                     GetPosition() + tbVector3(kSlowBurstOffset.x * f, kSlowBurstOffset.y, 0.0f));
            screen->SetSlowMotionTimer(CurioUpgrade(kMagicCurio_TimeSlow) ? kSlowDurationUpgraded : kSlowDuration);
            screen->SetTimeScale(g_sessionManager.IsFlagSet(kSlowSession_Deep) ? kSlowDeepScale : kSlowScale);
        }
        SetFlag(kFlag_UnscaledTime);
        SpendMagicForRelic(kMagicCurio_TimeSlow);
    }
    if (m_anim && (m_anim->HasFinished("summon") || m_anim->HasFinished("summonAir"))) {
        RequestState(IsOnGroundNow() ? kPlayerState_Idle : kPlayerState_Fall);
    }
}

// --- The skeleton's summoning and dismissal --------------------------------------------------------------

void DaveravEruzar::UpdateSummonPose(int32 state, f32 dt) {
    tbEnv* env = GetEnv();
    const f32 f = Facing();
    if (m_state.PassedTime(kSummonTime)) {
        FairyFollower* fairy = MagicFairy(this);
        if (state == kState_SkeletonDismiss) {
            m_fighter.Dismiss([](tbActor* summon) { static_cast<DevedidSkeletonSummon*>(summon)->Dismiss(); });
            if (fairy) fairy->SetSummonTarget(nullptr);
        } else if (env) {
            PlaySound(kSummonSound);
            SpendMagicForRelic(kMagicCurio_Summon);
            const tbVector3 at = SummonSpawnPoint(env, GetPosition(), f);
            tbVector3 velocity(kSummonThrowX * f, kSummonThrowY, 0.0f);
            if (m_heavyThrow) velocity.x += kMagicHeavyStep * f;
            auto* skeleton = new DevedidSkeletonSummon(env, at, velocity, this, CurioUpgrade(kMagicCurio_Summon) != 0);
            env->AddActor(skeleton);
            m_fighter.Register(FighterData::kGroup_Summon, skeleton);
            if (fairy) fairy->SetSummonTarget(skeleton);
        }
    }
    bool finished = m_anim && (m_anim->HasFinished("summon") || m_anim->HasFinished("summonAir"));
    if (m_anim && m_anim->GetBoolNode("cancel", false)) {
        m_flags.SetFlags(kSummonCancelFlags);
        if (IsOnGroundNow()) {
            m_flags.SetFlags(kSummonCancelGroundFlags);
        } else {
            finished = true;
        }
    }
    UpdateItemUseMotion(dt, finished);
}
