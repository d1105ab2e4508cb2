// The fighter's knock-out family: the launch, the ground, the blast off and splat, the air, the
// pinch, the shatter, the swallow and the carry; the wait after them and the respawn drop.
#include "fighters/btPlayer.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "effects/AnimEffectTable.h"
#include "effects/AnimTrailComponent.h"
#include "effects/DebrisEffect.h"
#include "effects/AnimTrailComponent.h"
#include "fighters/BattleAIBrain.h"
#include "framework/ControllerLight.h"
#include "framework/gkEnv.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/SaveRecord.h"
#include "framework/ScreenWrapArea.h"
#include "framework/SessionManager.h"
#include "app/tbGameFlow.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "render/tbRenderObject.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "fighters/GigaMirrorBoss.h"
#include "objects/TeleportPlatform.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

/// The pad a respawning fighter waits on: below his feet, a little behind him.
constexpr const char* kRespawnPlatformBundle = "battle/teleportPlatform.anb";
constexpr const char* kRespawnPlatformSequence = "idle";
constexpr f32 kRespawnPlatformBelowFeet = 0.1f;
constexpr f32 kRespawnPlatformDepth = 0.5f;

constexpr f32 kKoFallSpeed = -34.0f;
constexpr f32 kKoGravity = -96.0f;
constexpr f32 kKoSettleTime = 0.15f;
constexpr f32 kKoHitFlashTime = 1.0f / 30.0f;
constexpr f32 kKoBlendRate = 0.75f;
constexpr f32 kKoFlashSeconds = 2.0f;
constexpr int32 kPalette_KnockOut = 9;
constexpr int32 kPalette_Splat = 35;
constexpr int32 kPalette_Mirror = 1103;
constexpr f32 kFrontDepth = -5.75f;
constexpr f32 kKoRestDepth = 1.0f;
/// The antechamber of the giant mirror: a computer fighter out of lives falls through it.
constexpr int32 kGameState_MirrorAntechamber = 373;
// The ground.
constexpr f32 kGroundPaletteTime = 0.8f;
constexpr f32 kGroundDropTime = 0.8f;
constexpr f32 kGroundDownTime = 1.5f;
constexpr f32 kPoofLower = 0.8f;
constexpr f32 kPoofPairRaise = 1.6f;
// The splat and the pinch.
constexpr uint32 kContact_SplatA = 0x400, kContact_SplatB = 0x20;
constexpr f32 kSplatShakeTime = 0.4f;
constexpr f32 kSplatShake = 0.08f;
constexpr int32 kSplatShakeEvery = 3;
constexpr f32 kSplatPopX = 8.5f, kSplatPopY = 32.0f;
constexpr f32 kSplatGravityScale = 1.25f;
constexpr f32 kSplatPuffStep = 0.1f;
constexpr f32 kSplatPuffJitter = 0.4f;
constexpr f32 kSplatPuffDepth = -11.0f;
constexpr const char* kSmokePoofBundle = "effects/smokePoof.anb";
constexpr f32 kFloatHideTime = 1.0f;
constexpr f32 kFloatLeaveTime = 1.5f;
constexpr uint32 kBlastOffPermission = 0x4000000;
constexpr f32 kBlastOffFallLimit = -44.0f;
constexpr f32 kBlastOffLook = 0.8f;
/// How far below the view's bottom edge the fighter has left the arena.
constexpr f32 kViewMarginY = 1.0f;
constexpr uint32 kMask_Splat = 0x20;
constexpr uint32 kPinchPermissions = 0x10003000;
constexpr const char* kPinchSparkBundle = "effects/battlePinchedSpak.anb";
constexpr f32 kPinchSparkDepth = -6.0f;
constexpr f32 kPinchSecondSpark = 3.0f / 60.0f;
constexpr f32 kPinchPulseDelay = 15.0f / 60.0f;
constexpr f32 kPinchSparkSide = 0.8f;
constexpr f32 kPinchDropTime = 0.01f;
constexpr int32 kSound_PinchPop = 172;
// The shatter, the swallow and the carry.
constexpr int32 kSound_Shatter = 306;
constexpr f32 kShatterJitter = 0.4f;
constexpr f32 kShatterTime = 0.4f;
constexpr f32 kShatterStepX = 1.04f, kShatterStepY = 0.8f, kShatterSpread = 0.5f;
constexpr f32 kShatterDelayMax = 1.0f / 15.0f;
constexpr f32 kShatterDepth = -0.1f;
constexpr f32 kSwallowDepth = 7.0f;
constexpr f32 kSwallowBlendRate = 0.8f;
constexpr f32 kSwallowFlashPeriod = 0.015f;
constexpr f32 kSwallowFlashGrowth = 1.5f;
constexpr int32 kSwallowFlashToggles = 4;
constexpr int32 kSound_SwallowFlash = 409;
constexpr uint32 kReducedFlashing = 1u;
constexpr f32 kSwallowShowTime = 1.5f;
constexpr int32 kSound_Swallow[] = {89, 97};
constexpr f32 kSwallowShake = 12.0f, kSwallowShakeTime = 0.3f, kSwallowEndShakeTime = 0.2f;
constexpr int32 kSwallowRipples = 3;
constexpr f32 kSwallowRippleRadius = 1.0f;
constexpr const char* kSwallowNode = "hide";
constexpr f32 kCarryTime = 1.0f;
constexpr int32 kCarryCurve = 40;
// The wait and the respawn.
constexpr f32 kSlotInactiveDelay = 0.5f;
constexpr f32 kRespawnBlinkTime = 1.0f;
constexpr f32 kAiIdleMin = 0.5f, kAiIdleMax = 1.0f;
constexpr f32 kRespawnWait = 6.0f;
constexpr f32 kRespawnWaitLate = 2.5f;
constexpr f32 kLateTimeLeft = 20.0f;
constexpr f32 kRespawnJitter = 0.25f;
constexpr f32 kRespawnContact = 1.0f / 30.0f;
constexpr f32 kDummyRespawnTime = 1.0f;
constexpr f32 kRespawnDepth = -4.1f;
constexpr f32 kRespawnSpriteRaise = 3.5f;
constexpr f32 kRespawnLightPeriod = 0.2f, kRespawnLightOn = 0.1f;
constexpr uint32 kRespawnFlashWhite = 0xFFFFFFFFu;
constexpr int32 kRespawnLightPriority = 5;
constexpr int32 kFlag_EveryoneSmall = 248;
constexpr f32 kRowPoofStep = 1.6f, kRowPoofRaise = 1.9f;
constexpr int32 kRowPoofs = 5;
constexpr f32 kRowPoofDelayMin = 0.4f, kRowPoofDelayMax = 0.5f;
constexpr f32 kGridPoofX[] = {-2.0f, 0.0f, 2.0f};
constexpr f32 kGridPoofY[] = {-1.6f, 0.0f, 1.6f, 3.2f};
constexpr f32 kGridPoofDelayMax = 0.15f;
constexpr f32 kTransformBlinkPeriod = 0.3f, kTransformBlinkOn = 0.15f;
constexpr f32 kTransformRemoveTime = 1.0f;

constexpr f32 kOverlayDepthStep = 0.1f;
constexpr int32 kBattleState_LastRunning = 5;
constexpr f32 kRespawnRecoveryWindow = 5.0f;

f32 KoJitter(f32 range) { return tbRandom::Range(-range, range); }

void DismissActor(tbActorRef& ref) {
    if (tbActor* actor = ref.Get()) actor->SetFlag(tbActor::kFlag_DestroyPending);
    ref.Set(nullptr);
}

bool BelowCameraBottom(const tbActor* actor, f32 y) {
    const tbEnv* env = actor->GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return false;
    tbShape view;
    camera->GetViewBounds(view);
    return y < view.GetMin().y;
}

}  // namespace

// --- Shared steps -----------------------------------------------------------------------------

void btPlayer::FreezeForKnockOut() {
    if (m_koFrozen) return;
    m_koFrozen = true;
    SetEntityPausedRecursive(this, false);
}

void btPlayer::ReleaseKnockOutFreeze() {
    if (!m_koFrozen) return;
    m_koFrozen = false;
    SetEntityPausedRecursive(this, true);
}

void btPlayer::RestoreBattlePalette() {
    m_paletteBlend = 0.0f;
    SetSpritePalette(m_paletteIndex);
}

void btPlayer::SwitchAttackOff() {
    m_combat.SetAttackEnabled(false);
    DeleteAttackBoxes();
}

void btPlayer::DeleteAttackBoxes() {
    AttackShape* shape = m_combat.GetAttackShape();
    if (!shape) return;
    for (int32 i = 0; i < m_combat.GetAttackShapeCount(); ++i) {
        // The fairy's own box is among them: forget it before it goes.
        if (shape->GetBox(i) == m_fairyAttackBox) m_fairyAttackBox = nullptr;
        shape->DeleteBox(i);
    }
}

void btPlayer::HoldBody() {
    SetBodyGravity(0.0f);
    SetVelocity(tbVector3());
}

bool btPlayer::FallsThroughAntechamber() const {
    if (!m_computer || tbGameFlow::GetState() != kGameState_MirrorAntechamber) return false;
    const BattleManager* battle = GetBattle();
    return !BattleSettings::IsPlayerActive(m_playerIndex) ||
           (battle && battle->IsOutOfLives(m_playerIndex, GetDeathCount()));
}

void btPlayer::ApplyAntechamberFall() {
    if (!FallsThroughAntechamber() || !m_body) return;
    m_body->SetMaskBits(0);
    SetSpriteDepth(kFrontDepth);
    m_body->SetCollisionFilter(0, 0);
}

void btPlayer::ApplyKnockOutGroundRules(f32 t) {
    if (IsOnGround() && t > kKoSettleTime) {
        SetVelocity(tbVector3());
        m_hitStunTime = 0.0f;
    }
    if (m_body) {
        const f32 vx = tbPhysicsUtils::GetBodyVelocity(m_body).x;
        if (vx != 0.0f && m_body->IsTouchingWall(vx < 0.0f)) SetVelocityX(0.0f);
    }
}

void btPlayer::ThrowPoof(const tbVector3& at, int32 kind, f32 delay, bool tinted) {
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* poof = new AnimEffect(env, at, kind, false);
    poof->SetDelay(delay);
    if (tinted && PaletteManager::Exists()) {
        if (tbAnimComponent* anim = poof->GetAnim()) {
            if (const tbTexture* palette =
                    PaletteManager::GetInstance()->GetPalette(BattleSettings::GetTeamPalette(m_playerIndex), true))
                anim->GetRenderObject().m_palette = palette;
        }
    }
    SetActorScreenWrapRecursive(poof, false);
    env->AddActor(poof);
}

void btPlayer::HideWithFloatPoofs() {
    if (m_anim) m_anim->SetVisible(false);
    const f32 half = m_body ? m_body->GetHalfExtents().y : 0.0f;
    const tbVector3 at = GetPosition() - tbVector3(0.0f, half - kPoofLower, 0.0f);
    ThrowPoof(at, AnimEffectTable::kType_Poof, 0.0f, false);
    ThrowPoof(at + tbVector3(0.0f, kPoofPairRaise, 0.0f), AnimEffectTable::kType_Poof, 0.0f, false);
}

void btPlayer::ThrowSmokePuff() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 at = GetPosition() + tbVector3(KoJitter(kSplatPuffJitter), KoJitter(kSplatPuffJitter), 0.0f);
    auto* puff = new AnimEffect(env, at, kSmokePoofBundle, "idle", 0, tbRandom::Range(0.0f, 1.0f) < 0.5f);
    puff->SetDepth(kSplatPuffDepth);
    SetActorScreenWrapRecursive(puff, false);
    SetEntityPausedRecursive(puff, false);
    env->AddActor(puff);
}

void btPlayer::EnterKnockOutHold(bool pinched) {
    RefreshFlash();
    if (m_invulnerableBlinkTime > 0.0f) {
        RestoreBattlePalette();
        m_invulnerableBlinkTime = 0.0f;
    }
    EndInvulnerability();
    StopKnockback();
    m_speedX = 0.0f;
    m_runBoostTime = 0.0f;
    SetCompanionShown(false);
    m_rail.SetEnabled(false);
    m_displacer.SetEnabled(false);
    m_fallingByte = false;
    if (m_anim) m_anim->PlaySequence(m_fairyForm ? "icon" : "getHit", -1, 1.0f, false);
    SwitchAttackOff();
    if (!pinched) {
        m_savedMaxFallSpeed = m_maxFallSpeed;
        m_maxFallSpeed = kKoFallSpeed;
    }
    HoldBody();
}

void btPlayer::UpdateSplatLike(f32 t, bool pinched) {
    const f32 dt = m_state.GetDeltaTime();
    if (t < kSplatShakeTime && m_anim && m_state.GetUpdateCount() % kSplatShakeEvery == 0) {
        const tbVector3 o = m_anim->GetOffset();
        m_anim->SetOffset(tbVector3(
            o.x < m_savedSpriteOffset.x ? m_savedSpriteOffset.x + kSplatShake : m_savedSpriteOffset.x - kSplatShake,
            o.y, o.z));
    }
    if (!pinched) m_paletteBlend = t * kKoBlendRate;
    if (!m_fairyForm) {
        if (m_state.PassedTime(kSplatShakeTime)) {
            ApplyGravity();
            SetBodyGravity(kKoGravity * kSplatGravityScale);
            f32 d = IsFacingRight() ? -1.0f : 1.0f;
            if (m_koContactFlags & kKoContact_WallLeft) d = -1.0f;
            if (m_koContactFlags & kKoContact_WallRight) d = 1.0f;
            SetVelocity(tbVector3(d * kSplatPopX, kSplatPopY, 0.0f));
            if (m_anim) m_anim->SetOffset(m_savedSpriteOffset);
            if (pinched) PlaySound(kSound_PinchPop);
        }
        if (!pinched && t >= kSplatShakeTime) {
            m_effectTimer -= dt;
            if (m_effectTimer <= 0.0f) {
                m_effectTimer += kSplatPuffStep;
                ThrowSmokePuff();
            }
        }
    } else if (m_state.PassedTime(kFloatHideTime)) {
        HideWithFloatPoofs();
    }
    if (pinched && m_state.PassedTime(kPinchDropTime)) DropOnDeath(false);
    AdvanceKnockOutClock();
    m_flags.SetFlags(kBlastOffPermission);
    if (m_body) {
        const tbVector3 v = tbPhysicsUtils::GetBodyVelocity(m_body);
        if (v.y < kBlastOffFallLimit) SetVelocityY(kBlastOffFallLimit);
    }
    LeaveWhenBelowView(t);
}

void btPlayer::LeaveWhenBelowView(f32 t) {
    const tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    bool below = false;
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        const tbVector3 look = GetPosition() + tbVector3(0.0f, kBlastOffLook, 0.0f);
        below = look.y < view.GetMin().y - kViewMarginY;
    }
    if (below || (m_fairyForm && t > kFloatLeaveTime)) {
        SetBodyGravity(0.0f);
        if (below) SetVisible(false);
        RequestState(kStateDeathCount);
    }
}

void btPlayer::AdvanceKnockOutClock() {
    AdvanceDeathClock();
    m_deadTime += m_state.GetDeltaTime();
}

// --- Entries ------------------------------------------------------------------------------------

bool btPlayer::EnterKnockOutState(int32 state) {
    const int32 from = m_state.GetPreviousState();
    if (!IsDeathStateId(from) && IsDeathStateId(state)) m_deadTime = 0.0f;
    switch (state) {
        case kStateKOLaunch: EnterKOLaunch(); return true;
        case kStateKOGround:
            Player::OnEnterState();
            SwitchAttackOff();
            if (m_fairyForm) {
                HoldBody();
                ShowPaletteFor(kKoFlashSeconds, kPalette_KnockOut);
            }
            FreezeForKnockOut();
            return true;
        case kStateKOBlastOff: EnterKOBlastOff(); return true;
        case kStateKOAir:
            Player::OnEnterState();
            SwitchAttackOff();
            if (m_fairyForm) {
                if (m_anim) m_anim->PlaySequence("icon", -1, 1.0f, false);
                HoldBody();
                ShowPaletteFor(kKoFlashSeconds, kPalette_KnockOut);
            }
            FreezeForKnockOut();
            return true;
        case kStateKOPinched: EnterKOPinched(); return true;
        case kStateKOShatter:
        case kStateKOSwallowed:
        case kStateKOCarried: EnterKOTaken(state); return true;
        case kStateDeathCount:
            // Out of the arena: the fighter leaves the screen's active list until it respawns.
            Player::OnEnterState();
            Deactivate();
            return true;
        case kStateRespawnWait:
            if (m_fairyForm) LeaveFairyForm();
            Player::OnEnterState();
            return true;
        case kStateRespawn: EnterRespawn(); return true;
        default: return IsDeathStateId(state) ? (Player::OnEnterState(), true) : false;
    }
}

void btPlayer::EnterKOLaunch() {
    FreezeForKnockOut();
    Player::OnEnterState();
    SwitchAttackOff();
    m_savedMaxFallSpeed = m_maxFallSpeed;
    m_maxFallSpeed = kKoFallSpeed;
    m_displacer.SetEnabled(false);
    if (m_hitFlashPalette > 0) {
        SetSpritePalette(m_hitFlashPalette);
        m_paletteBlend = 0.0f;
    }
    if (!m_fairyForm) {
        SetBodyGravity(kKoGravity);
    } else {
        ShowPaletteFor(kKoFlashSeconds, kPalette_KnockOut);
        if (m_anim) m_anim->PlaySequence("getHit", -1, 1.0f, false);
        HoldBody();
    }
    ApplyAntechamberFall();
}

void btPlayer::EnterKOBlastOff() {
    m_effectTimer = 0.0f;
    uint32 contacts = m_body ? m_body->GetContactFlags() : 0u;
    if (!((contacts & kContact_SplatA) && (contacts & kContact_SplatB)) && m_sensorBody)
        contacts = m_sensorBody->GetContactFlags();
    m_splat = (contacts & kContact_SplatA) && (contacts & kContact_SplatB);
    Player::OnEnterState();
    if (m_splat) {
        m_slowMotionFrames = 2;
        SetActorScreenWrapRecursive(this, false);
        if (tbEnv* env = GetEnv()) {
            if (m_koContactFlags & kKoContact_WallLeft) {
                DebrisEffect::SpawnSparkleLine(env, GetPosition(), -1.0f, 0.0f, 0.0f, nullptr, false);
            } else if (m_koContactFlags & kKoContact_WallRight) {
                DebrisEffect::SpawnSparkleLine(env, GetPosition(), 1.0f, 0.0f, 0.0f, nullptr, false);
            } else if (m_koContactFlags & kKoContact_Ceiling) {
                DebrisEffect::SpawnCeilingDebris(env, GetPosition());
            } else {
                DebrisEffect::SpawnScatter(env, GetPosition(), -10.0f);
            }
        }
        SetSpriteDepth(kFrontDepth);
        if (m_anim) {
            m_anim->PlaySequence("getHit", -1, 1.0f, false);
            m_savedSpriteOffset = m_anim->GetOffset();
        }
        SetSpritePalette(kPalette_Splat);
        HoldBody();
        if (m_body) m_body->RemoveMaskBits(kMask_Splat);
    }
    FreezeForKnockOut();
}

void btPlayer::EnterKOPinched() {
    BeginDeath(false);
    EnterKnockOutHold(true);
    m_flags.SetFlagWord(kPinchPermissions);
    m_slowMotionFrames = 2;
    SetActorScreenWrapRecursive(this, false);
    SetSpriteDepth(kFrontDepth);
    if (m_body) m_body->SetMaskBits(0);
    if (m_anim) m_savedSpriteOffset = m_anim->GetOffset();
    if (tbEnv* env = GetEnv()) {
        const f32 side = IsFacingRight() ? 1.0f : -1.0f;
        // Squeezed between two solids that close in (kind 1), a spark on either side.
        const int32 sparks = m_squeezeKind == 1 ? 2 : 1;
        for (int32 i = 0; i < sparks; ++i) {
            const f32 along = sparks == 2 ? (i == 0 ? kPinchSparkSide : -kPinchSparkSide) * side : 0.0f;
            auto* spark =
                new AnimEffect(env, GetPosition() + tbVector3(along, 0.0f, 0.0f), kPinchSparkBundle, "idle", 0, false);
            spark->SetDelay(i * kPinchSecondSpark);
            spark->SetDepth(kPinchSparkDepth);
            SetActorScreenWrapRecursive(spark, false);
            env->AddActor(spark);
            m_pinchPulses[i] = i * kPinchSecondSpark + kPinchPulseDelay;
        }
    }
    FreezeForKnockOut();
}

void btPlayer::EnterKOTaken(int32 state) {
    BeginDeath(state == kStateKOShatter);
    EnterKnockOutHold(false);
    m_flags.SetFlagWord(kPinchPermissions);
    if (state == kStateKOShatter) PlaySound(kSound_Shatter);
    if (state != kStateKOSwallowed) m_pushHandling = false;
    if (m_anim) m_savedSpriteOffset = m_anim->GetOffset();
    if (state == kStateKOSwallowed) {
        m_overheadTime = m_livesShowTime = 0.0f;
        SetSpriteDepth(kSwallowDepth);
        SetSpritePalette(kPalette_Mirror);
        if (tbEnv* env = GetEnv()) {
            for (int32 i = 0; i < kSwallowRipples; ++i) {
                const tbVector3 at =
                    GetPosition() + tbVector3(KoJitter(kSwallowRippleRadius), KoJitter(kSwallowRippleRadius), 0.0f);
                DebrisEffect::SpawnRipples(env, at.x, at.y, at.z);
            }
        }
        m_swallowFlash = SwallowFlash{kSwallowFlashPeriod, kSwallowFlashPeriod, 0, true};
    } else if (state == kStateKOCarried) {
        m_carryFrom = GetPosition();
        m_koTween.m_begin = 0.0f;
        m_koTween.m_change = 1.0f;
        m_koTween.Start(kCarryCurve, kCarryTime);
    }
}

void btPlayer::EnterRespawn() {
    NudgeDepth(0.0f);
    ReleaseKnockOutFreeze();
    FighterHook121();
    m_combat.SetAttackEnabled(true);
    m_respawnBlinkTime = kRespawnBlinkTime;
    m_aiRespawnIdle = tbRandom::Range(kAiIdleMin, kAiIdleMax);
    m_aiRespawnReady = false;
    Player::OnEnterState();
    m_recoveryWindow = kRespawnRecoveryWindow;
    if (m_brain) m_brain->StartRespawnWait(g_currentEnv ? g_currentEnv->GetActiveCount() : 2);
    if (g_sessionManager.IsFlagSet(kFlag_EveryoneSmall) && !m_fairyForm) EnterFairyForm(false);
    if (m_trailWanted && m_animTrail && !m_animTrail->IsEnabled()) {
        m_animTrail->ResetFrames();
        m_animTrail->SetEnabled(true);
    }
    tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera && ((camera->GetPosition().x > GetPosition().x) != IsFacingRight())) FlipFacing();
    if (env) {
        auto* platform = new TeleportPlatform(env, GetPosition(), tbVector3(1.0f, 1.0f, 1.0f), this,
                                              kRespawnPlatformBundle, kRespawnPlatformSequence);
        // Under the feet, a little behind the fighter.
        if (tbAnimComponent* art = platform->GetAnim()) art->SetOffset(tbVector3(0.0f, 0.0f, kRespawnPlatformDepth));
        platform->FollowOwner((m_body ? m_body->GetHalfExtents().y : 0.0f) + kRespawnPlatformBelowFeet);
        env->AddActor(platform);
        m_respawnPlatform.Set(platform);
    }
    const f32 half = m_body ? m_body->GetHalfExtents().y : 0.0f;
    const tbVector3 feet = GetPosition() - tbVector3(0.0f, half, 0.0f);
    for (int32 i = 0; i < kRowPoofs; ++i) {
        const f32 x = (f32(i) - 0.5f * f32(kRowPoofs - 1)) * kRowPoofStep;
        ThrowPoof(feet + tbVector3(x + KoJitter(0.2f), kRowPoofRaise + KoJitter(0.2f), 0.0f),
                  AnimEffectTable::kType_SinkingPoof, tbRandom::Range(kRowPoofDelayMin, kRowPoofDelayMax), true);
    }
    for (f32 x : kGridPoofX) {
        for (f32 y : kGridPoofY) {
            ThrowPoof(GetPosition() + tbVector3(x + KoJitter(0.5f), y + KoJitter(0.5f), 0.0f),
                      AnimEffectTable::kType_RisingPoof, tbRandom::Range(0.0f, kGridPoofDelayMax), true);
        }
    }
    for (tbVector3& point : m_positionHistory) point = feet;
}

// --- Updates ------------------------------------------------------------------------------------

bool btPlayer::UpdateKnockOutState(int32 state) {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    switch (state) {
        case kStateKOLaunch: UpdateKOLaunch(dt, t); return true;
        case kStateKOGround: UpdateKOGround(t); return true;
        case kStateKOBlastOff:
            if (!m_splat) {
                Player::UpdateState();
                return true;
            }
            UpdateSplatLike(t, false);
            return true;
        case kStateKOAir:
            AdvanceKnockOutClock();
            if ((m_fairyForm || IsOnGround()) && t > kKoSettleTime) RequestState(kStateKOGround);
            return true;
        case kStateKOPinched:
            for (f32& pulse : m_pinchPulses) {
                if (pulse > 0.0f && (pulse -= dt) <= 0.0f && GetEnv())
                    DebrisEffect::SpawnSmallBurst(GetEnv(), GetPosition());
            }
            UpdateSplatLike(t, true);
            return true;
        case kStateKOShatter: UpdateKOShatter(t); return true;
        case kStateKOSwallowed: UpdateSwallowed(t, dt); return true;
        case kStateKOCarried: UpdateKOCarried(dt, t); return true;
        case kStateKODown: UpdateKODown(t); return true;
        case kStateRespawnWait: UpdateRespawnWait(); return true;
        case kStateRespawn: UpdateRespawn(t, dt); return true;
        default:
            if (!IsDeathStateId(state)) return false;
            Player::UpdateState();
            return true;
    }
}

void btPlayer::UpdateKOLaunch(f32 dt, f32 t) {
    AdvanceKnockOutClock();
    if (m_hitFlashPalette > 0 && t <= kKoHitFlashTime) {
        m_hitFlashTime += dt;
    } else {
        if (m_hitFlashPalette > 0) {
            m_hitFlashPalette = 0;
            if (GetSpriteDepth() <= 1.0f) NudgeDepth(0.4f);
        }
        SetSpritePalette(kPalette_KnockOut);
        m_paletteBlend = t * kKoBlendRate;
    }
    ApplyKnockOutGroundRules(t);
    if (!m_koFrozen && !ScreenWrapArea::IsDrawnWrapped(this)) FreezeForKnockOut();
    ApplyAntechamberFall();
    if (m_koFrozen && BelowCameraBottom(this, GetPosition().y)) {
        RequestState(kStateKOBlastOff);
    } else if ((IsOnGround() || m_fairyForm) && t > kKoSettleTime && !m_knockback.IsRunning() && t > m_hitStunTime) {
        RequestState(kStateKOGround);
    }
}

void btPlayer::UpdateKOGround(f32 t) {
    if (!m_fairyForm) {
        if (t < kGroundPaletteTime) {
            SetSpritePalette(kPalette_KnockOut);
            m_paletteBlend = t * kKoBlendRate;
        } else {
            RestoreBattlePalette();
        }
    }
    if (m_state.PassedTime(kGroundDropTime)) {
        DropOnDeath(false);
        if (m_fairyForm) HideWithFloatPoofs();
    }
    AdvanceKnockOutClock();
    if (t > kGroundDownTime) RequestState(kStateKODown);
}

void btPlayer::UpdateKOShatter(f32 t) {
    AdvanceKnockOutClock();
    ApplyKnockOutGroundRules(t);
    if (!m_koFrozen && !ScreenWrapArea::IsDrawnWrapped(this)) FreezeForKnockOut();
    HoldBody();
    if (m_anim)
        m_anim->SetOffset(m_savedSpriteOffset + tbVector3(KoJitter(kShatterJitter), KoJitter(kShatterJitter), 0.0f));
    if (t > kShatterTime) {
        for (int32 i = 0; i < 3; ++i) {
            for (int32 j = 0; j < 3; ++j) {
                const tbVector3 at =
                    GetPosition() + tbVector3(f32(i - 1) * kShatterStepX + KoJitter(kShatterSpread),
                                              f32(j - 1) * kShatterStepY + KoJitter(kShatterSpread), kShatterDepth);
                ThrowPoof(at, AnimEffectTable::kType_RisingPoof, tbRandom::Range(0.0f, kShatterDelayMax), true);
            }
        }
        if (m_anim) {
            m_anim->SetVisible(false);
            m_anim->SetOffset(m_savedSpriteOffset);
        }
        RequestState(kStateKOGround);
    }
}

void btPlayer::UpdateKOCarried(f32 dt, f32 t) {
    AdvanceKnockOutClock();
    ApplyKnockOutGroundRules(t);
    m_koTween.Update(dt);
    const tbVector3 to = GigaMirrorBoss::GetInstance() ? GigaMirrorBoss::GetInstance()->GetPosition() : m_carryFrom;
    SetPosition(m_carryFrom + (to - m_carryFrom) * m_koTween.m_value, true);
    if (t > kCarryTime) {
        if (m_anim) m_anim->SetVisible(false);
        RequestState(kStateKOGround);
    }
}

void btPlayer::UpdateKODown(f32 t) {
    if (m_fairyForm && m_anim) m_anim->SetVisible(false);
    if (m_transforming) {
        if (m_anim) m_anim->SetVisible(std::fmod(t, kTransformBlinkPeriod) < kTransformBlinkOn);
        if (t > kTransformRemoveTime && !IsDestroyPending()) {
            if (g_currentEnv) g_currentEnv->RemovePlayer(this);
            SetFlag(kFlag_DestroyPending);
        }
        return;
    }
    Player::UpdateState();
}

void btPlayer::UpdateSwallowed(f32 t, f32 dt) {
    SwallowFlash& flash = m_swallowFlash;
    flash.timeToNext -= dt;
    if (flash.timeToNext <= 0.0f) {
        if (flash.count == 0) PlaySound(kSound_SwallowFlash);
        ++flash.count;
        if (flash.count % 2 == 0) flash.period *= kSwallowFlashGrowth;
        flash.timeToNext = flash.period;
        if (flash.count < kSwallowFlashToggles) flash.on = !flash.on;
    }
    // The controller light flashes white with the screen's edge (unless flashing is reduced)
    // and shows its own colour between the flashes.
    const bool reduced = (g_saveRecord.uScreenEffectType & kReducedFlashing) != 0;
    ControllerLight::SetColor(m_controller,
                              flash.on && !reduced ? kRespawnFlashWhite : ControllerLight::GetDefaultColor(),
                              kRespawnLightPriority);
    if (const GigaMirrorBoss* boss = GigaMirrorBoss::GetInstance()) SetPosition(boss->GetPosition(), true);
    m_paletteBlend += dt * kSwallowBlendRate;
    AdvanceKnockOutClock();
    ApplyKnockOutGroundRules(t);
    if (!m_koFrozen && !ScreenWrapArea::IsDrawnWrapped(this)) FreezeForKnockOut();
    HoldBody();
    const bool overlayShown = m_swallowAnim && m_swallowAnim->IsVisible();
    if (m_anim && !overlayShown)
        m_anim->SetOffset(m_savedSpriteOffset + tbVector3(KoJitter(kShatterJitter), KoJitter(kShatterJitter), 0.0f));
    tbEnv* env = GetEnv();
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (m_state.PassedTime(kSwallowShowTime) && m_swallowAnim) {
        m_swallowAnim->SetVisible(true);
        m_swallowAnim->PlaySequence("swallow", 1, 1.0f, true);
        const tbVector3 o = m_swallowAnim->GetOffset();
        m_swallowAnim->SetOffset(tbVector3(o.x, o.y, GetSpriteDepth() - kOverlayDepthStep));
        if (camera) camera->AddShake(kSwallowShake, kSwallowShakeTime);
        for (int32 sound : kSound_Swallow) PlaySound(sound);
    }
    if (!m_swallowAnim || !m_swallowAnim->IsVisible()) return;
    if (m_anim && m_anim->IsVisible() && m_swallowAnim->HasNode(kSwallowNode)) {
        m_overheadTime = m_scoreShowTime = m_livesShowTime = m_healthHudTime = m_crownHoldTime = 0.0f;
        m_anim->SetVisible(false);
    }
    if (m_swallowAnim->HasFinished("swallow")) {
        if (camera) camera->AddShake(kSwallowShake, kSwallowEndShakeTime);
        RequestState(kStateKOGround);
    }
}

f32 btPlayer::GetRespawnWaitDelay() const {
    const BattleManager* battle = GetBattle();
    f32 delay = m_respawnDelay;
    if ((battle && battle->IsSlotInactive(m_playerIndex)) ||
        BattleSettings::GetBattleMode() == BattleSettings::kBattleMode_Practice)
        delay = kSlotInactiveDelay;
    if (battle && battle->IsQuickRespawn()) delay = 0.0f;
    return delay;
}

void btPlayer::UpdateRespawnWait() {
    AdvanceKnockOutClock();
    if (m_anim) m_anim->SetVisible(false);
    BattleManager* battle = GetBattle();
    if (m_battleMode == 0 || !battle) {
        Player::UpdateState();
        return;
    }
    if (m_outOfMatch || battle->IsOutOfLives(m_playerIndex, GetDeathCount())) return;
    if (battle->GetBattleState() > kBattleState_LastRunning || !(m_deadTime > GetRespawnWaitDelay())) return;
    // An ally of the players comes back itself; only the opponent's slot walks the line-up.
    if (!m_computer || !IsInAdventureLineUp() || battle->IsStoryAlly(m_playerIndex)) {
        Respawn();
        return;
    }
    WalkAdventureLineUp(battle);
}

bool btPlayer::IsInAdventureLineUp() const {
    return BattleSettings::GetMode() == BattleSettings::kKind_Story && BattleSettings::HasOpponentsLeft();
}

void btPlayer::WalkAdventureLineUp(BattleManager* battle) {
    BattleSettings::OpponentGroup* group = BattleSettings::GetCurrentOpponentGroup();
    // An index at or past the end of the group means no entry is open: an ordinary respawn.
    int32 open = -1;
    if (group) {
        for (int32 i = group->current; i >= 0 && i < group->count && open < 0; ++i) {
            if (!group->entries[i].beaten && !group->entries[i].skipped && !group->entries[i].ally) open = i;
        }
    }
    if (open < 0) {
        Respawn();
        return;
    }
    group->current = open + 1;
    if (group->entries[open].character == m_characterId) {
        Respawn();
        return;
    }
    battle->CreateOpponent(m_playerIndex, group->entries[open].character);
    SetVisible(false);
    m_state.CancelPendingState();
    m_outOfMatch = true;
}

void btPlayer::UpdateRespawn(f32 t, f32 dt) {
    BattleManager* battle = GetBattle();
    if (battle && battle->GetRespawnerHolderOf(m_playerIndex) >= 0) {
        SetSpriteDepth(kRespawnDepth);
    }
    const f32 wait =
        (battle && battle->HasTimeLimit() && battle->GetTimeLeft() < kLateTimeLeft) ? kRespawnWaitLate : kRespawnWait;
    if (t > wait) {
        if (m_anim) m_anim->SetOffset(m_savedSpriteOffset + tbVector3(KoJitter(kRespawnJitter), 0.0f, 0.0f));
        m_respawnBlinkTime -= dt;
        if (m_respawnBlinkTime <= 0.0f) RequestState(kStateIdle);
    }
    if (m_body) m_body->AddContactBits(1);
    if (IsPracticeDummy() && t > kDummyRespawnTime) RequestState(kStateIdle);
    if (!m_computer) {
        const uint32 colour = std::fmod(t, kRespawnLightPeriod) <= kRespawnLightOn
                                  ? BattleSettings::GetPlayerColor(m_playerIndex)
                                  : kRespawnFlashWhite;
        ControllerLight::SetColor(m_controller, colour, kRespawnLightPriority);
    } else if (!m_brain || m_brain->IsRespawnWaitOver()) {
        m_aiRespawnReady = true;
        m_aiRespawnIdle -= dt;
        if (m_aiRespawnIdle <= 0.0f && !KeepAIRespawn()) RequestState(kStateIdle);
    }
    Player::UpdateState();
    if (m_state.IsStatePending() && m_fairyForm) RequestState(kStateFairyFly);
}

// --- Exits --------------------------------------------------------------------------------------

bool btPlayer::ExitKnockOutState(int32 left) {
    const int32 next = m_state.GetState();
    const bool battle = m_battleMode != 0;
    switch (left) {
        case kStateKOLaunch:
            if (next != kStateKOBlastOff) ReleaseKnockOutFreeze();
            ApplyGravity();
            m_maxFallSpeed = m_savedMaxFallSpeed;
            if (battle && !m_fairyForm) RestoreBattlePalette();
            Player::OnExitState();
            return true;
        case kStateKOGround:
            if (battle && !m_fairyForm) RestoreBattlePalette();
            Player::OnExitState();
            return true;
        case kStateKOBlastOff:
        case kStateKOPinched:
            if (m_splat || left == kStateKOPinched) {
                SetActorScreenWrapRecursive(this, true);
                SetSpriteDepth(kKoRestDepth);
                if (m_body && left == kStateKOBlastOff) m_body->AddMaskBits(kMask_Splat);
                AlignSpriteToBody();
                m_splat = false;
            }
            if (left == kStateKOBlastOff) {
                RestoreBattlePalette();
                m_invulnerableBlinkTime = 0.0f;
                if (m_koFrozen && !IsDeathStateId(next)) ReleaseKnockOutFreeze();
            }
            Player::OnExitState();
            return true;
        case kStateKOShatter:
        case kStateKOSwallowed:
        case kStateKOCarried:
            if (left == kStateKOSwallowed && m_swallowAnim) m_swallowAnim->SetVisible(false);
            if (left != kStateKOSwallowed) m_pushHandling = true;
            if (next != kStateKOBlastOff) ReleaseKnockOutFreeze();
            if (left == kStateKOCarried) ApplyGravity();
            m_maxFallSpeed = m_savedMaxFallSpeed;
            if (battle && !m_fairyForm) RestoreBattlePalette();
            if (left == kStateKOSwallowed) SetSpriteDepth(kKoRestDepth);
            Player::OnExitState();
            return true;
        case kStateRespawn:
            Player::OnExitState();
            ControllerLight::SetColor(m_controller, BattleSettings::GetPlayerColor(m_playerIndex),
                                      kRespawnLightPriority);
            DismissActor(m_respawnPlatform);
            if (IsPracticeDummy()) m_recoveryWindow = 0.0f;
            return true;
        default:
            if (!IsDeathStateId(left)) return false;
            Player::OnExitState();
            return true;
    }
}
