#include "fighters/btTospel.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "enemies/CollisionMaskTimerComponent.h"
#include "enemies/Projectile.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAIMovementConfig.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/BattleAIScoreCurve.h"
#include "fighters/FighterDef.h"
#include "fighters/PropellerPack.h"
#include "framework/ObjectUtil.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "render/tbRenderPass.h"
#include "versus/BattleCharacterTable.h"
#include "versus/BattleManager.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavMover.h"
#include "world/tbEnv.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kTospelSlash = {1.0f, 20.0f, {0.35f, 1.3f, 0.0f}, 0, 1, 1.0f / 12.0f, 1.0f, 0};
const AttackDef kTospelDashSlash = {1.0f, 24.0f, {0.7f, 1.15f, 0.0f}, 0, 1, 0.15f, 1.0f, 0};
const AttackDef kTospelArrow = {1.0f, 20.0f, {0.5f, 1.2f, 0.0f}, 14, 2, 1.0f / 12.0f, 1.0f, 0};
const AttackDef kTospelClaw = {1.0f, 20.0f, {0.2f, 1.3f, 0.0f}, 0, 1, 1.0f / 12.0f, 0.5f, 2};

constexpr int32 kTospelForwardArrow = 14, kTospelAngledArrow = 15;
constexpr uint32 kTospelArrowFlags = 0x805B;
constexpr uint32 kTospelArrowCategory = 0, kTospelArrowMask = 0x8005;

constexpr uint32 kTospelSlashWord = 0x2400080, kTospelClawWord = 0xc80080, kTospelBowWord = 0x2480880,
                 kTospelBowAirWord = 0x480880, kTospelToBlobWord = 0x400080, kTospelToSwordWord = 0x1410080,
                 kTospelBlobWord = 0xc08490, kTospelClingWord = 0x408090, kTospelMoveWord = 0x400080;
constexpr f32 kTospelDashHitStop = 1.0f / 12.0f;
constexpr f32 kTospelSlashSoundAt = 1.0f / 15.0f, kTospelSlashEase = 0.13333334f, kTospelFriction = 74.0f;
constexpr f32 kTospelFallSpin = -22.0f;
constexpr f32 kTospelBowGravityAt = 0.31666666f, kTospelBowAirGravityAt = 0.28333333f, kTospelBowAirHop = 16.0f;
constexpr f32 kTospelLeapRiseFrom = 0.15f, kTospelLeapRiseTo = 0.2f, kTospelLeapRise = 30.0f,
              kTospelLeapDriftFrom = 0.4f, kTospelLeapHop = 13.0f;
/// The bow leap's speed across: before its first arrow, between the two, and the drift after both.
constexpr f32 kTospelLeapSpeed = 15.0f, kTospelLeapShotSpeed = 10.0f, kTospelLeapDrift = 2.0f;
constexpr f32 kTospelLeapFallFor = 0.41666666f, kTospelLeapHangFor = 1.0f;
constexpr f32 kTospelToBlobHop = 14.0f, kTospelToBlobHopFromSpin = 6.0f;
/// The bow leap's landing sounds a little softer than his others.
constexpr f32 kTospelBowLeapLandVolume = 0.85f;
/// The claw spin's wind-up plays faster than its bundle's pace.
constexpr f32 kTospelClawSpinReadySpeed = 1.5f;
/// Falling from the ceiling, his steering runs at this share above his plain run.
constexpr f32 kTospelDiveRunFactor = 1.3f;
constexpr f32 kTospelTransformDrop = -1.0f, kTospelLetGoAfter = 1.0f / 15.0f, kTospelLetGoPush = 120.0f,
              kTospelDropPush = 10.0f, kTospelDivePush = 40.0f, kTospelCeilingHold = 1.0f;
constexpr f32 kTospelPlatformDepth = 3.0f, kTospelPlatformRaise = 1.6f, kTospelPlatformSpeed = 1.1f;
constexpr f32 kTospelShake = 0.1f;
constexpr f32 kTospelProbe = 0.6f, kTospelBodyTopInset = 0.2f;
constexpr uint32 kTospelBlobPassWord = 0xc;
/// The battle manager's state in which a taunt comes soonest.
constexpr int32 kBattleSelectState = 6;

constexpr int32 kTospelSoundArrow = 271, kTospelSoundDash = 385, kTospelSoundDashSlash = 328, kTospelSoundSlash = 582,
                kTospelSoundClaw = 787, kTospelSoundBowLeap = 806, kTospelSoundToBlob = 251, kTospelSoundToSword = 252,
                kTospelSoundLetGo = 391, kTospelSoundRise = 249;
constexpr int32 kTospelSwordJump = 865, kTospelBlobJump = 303, kTospelSwordLand = 831, kTospelBlobLand = 343;
constexpr f32 kTospelSwordJumpVolume = 0.65f;

using TospelParams = BattleAIAttackParameters;
using TospelCurve = BattleAIScoreCurve;

TospelParams TospelSpinMelee() {
    TospelParams record = TospelParams::Melee(1.3f, 1.3f, 0.0f);
    record.m_word = 2;
    return record;
}

TospelParams TospelSpin() {
    TospelParams record = TospelParams::Melee(1.3f, 1.3f, -6.0f);
    record.m_type = TospelParams::kSpinAttack;
    record.m_speedX = 5.0f;
    record.m_speedY = 11.0f;
    return record;
}

TospelParams TospelShot(f32 half, f32 offsetX, f32 offsetY, f32 vx, f32 vy) {
    return TospelParams::Projectile({half, half, offsetX, offsetY, vx, vy, 0.9f});
}

TospelParams TospelCustom() {
    TospelParams record;
    record.m_type = TospelParams::kNoAttack;
    return record;
}

// The brain's movement records: two leaps at the target's height and the short approach.
const BattleAIMovementConfig kTospelMovements[] = {
    {4, {4.8f, 4.4f, 4.8f}, 1, 4, -1, 0x2002, 32, 0x400, {45, 2}},
    {4, {4.8f, 4.4f, 4.8f}, 1, 3, -1, 0x2001, 32, 0x420, {45, 2}},
    {5, {0.0f, 2.56f, 0.0f}, 1, 1, -1, 0x2000, 0, 0, {0, 2}},
};

BattleAIAttackEntry TospelHeader(BattleAIAttackEntry row, int32 a, int32 b, int32 c) {
    row.m_ints[0] = a;
    row.m_ints[1] = b;
    row.m_ints[2] = c;
    return row;
}

}  // namespace

const BattleAIAttackEntry btTospel::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Slash", {kStateSlash, kStateBlobToSword})
        .Class(0)
        .Flags(5)
        .Time(1.0f / 12.0f)
        .Records(TospelParams::Melee(4.8f, 1.1f, -0.1f), TospelParams::Melee(4.8f, 1.1f, -0.1f),
                 TospelParams::Melee(5.2f, 1.1f, -0.1f))
        .Curve(TospelCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(1, "Spin", {kStateClawSpin, kStateBlobToSword})
        .Class(0)
        .Flags(3)
        .Time(1.0f / 15.0f)
        .Records(TospelSpinMelee(), TospelSpin(), TospelSpin())
        .Curve(TospelCurve::Kind3(1.0f, 1.5f)),
    BattleAIAttackEntry::Row(2, "Arrow", {kStateBow, kStateBowAir, kStateBlobToSword})
        .Class(5)
        .Flags(7)
        .Time(1.0f / 3.0f)
        .Records(TospelParams::Melee(2.4f, 0.6f, 0.3f), TospelShot(0.35f, 0.7f, -0.2f, 28.0f, 0.0f),
                 TospelShot(0.5f, 0.7f, -0.2f, 28.0f, 0.0f))
        .Curve(TospelCurve::Kind4(1.0f, 3.0f)),
    TospelHeader(BattleAIAttackEntry::Row(3, "Arrow Back", {kStateBowLeap, kStateBlobToSword})
                     .Class(6)
                     .Flags(0x1006)
                     .Records(TospelParams::Melee(2.4f, 2.4f, -1.2f), TospelShot(0.5f, -6.1f, 5.5f, 24.0f, -24.0f),
                              TospelShot(1.0f, -6.1f, 5.5f, 24.0f, -24.0f))
                     .Curve(TospelCurve::Kind3(1.0f, 1.5f)),
                 1, 1, -1),
    TospelHeader(BattleAIAttackEntry::Row(4, "Arrow Fwd", {kStateBowLeap, kStateBlobToSword})
                     .Class(7)
                     .Flags(0x1006)
                     .Records(TospelParams::Melee(2.4f, 2.4f, -1.2f), TospelShot(0.5f, 5.9f, 5.5f, 24.0f, -24.0f),
                              TospelShot(1.0f, 5.9f, 5.5f, 24.0f, -24.0f))
                     .Curve(TospelCurve::Kind3(1.0f, 1.5f)),
                 1, 0, -1),
    BattleAIAttackEntry::Row(5, "Leap Arrow", {kStateBowLeap, kStateBlobToSword})
        .Class(0)
        .Flags(0x20006)
        .Records(TospelParams::Melee(2.4f, 0.6f, 0.3f), TospelShot(0.45f, 0.9f, 0.5f, 24.0f, -24.0f),
                 TospelShot(0.45f, 0.9f, 0.0f, 24.0f, -24.0f))
        .Curve(TospelCurve::Kind3(1.0f, 1.5f)),
    BattleAIAttackEntry::Row(6, "Leap Arrow", {kStateSwordToBlob})
        .Class(1)
        .Flags(6)
        .Records(TospelParams::Melee(2.4f, 0.6f, 0.3f), TospelCustom(), TospelCustom())
        .Curve(TospelCurve::Kind3(1.0f, 1.5f)),
};

btTospel::btTospel(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    SetKnockbackScale(1.1f);
    SetCharacterType(kCharacterId);
    SetHasChargeAttack(true);
    SetChargeFlashPreset(2);
    m_jumpSoundId = kTospelSwordJump;
    m_jumpSoundVolume = kTospelSwordJumpVolume;
    m_landSound = kTospelSwordLand;
    m_teleportPlatform = new (std::nothrow) tbAnimComponent(&passWorld);
    if (m_teleportPlatform) {
        AnimEffect::LoadBundle(m_teleportPlatform, kPlatformBundle);
        if (m_anim) {
            tbVector3 offset = m_anim->GetOffset();
            offset.z = kTospelPlatformDepth;
            m_teleportPlatform->SetOffset(offset);
        }
        m_teleportPlatform->SetFollowTarget(&GetTransform(), 5);
        m_teleportPlatform->SetVisible(false);
        AddComponent(m_teleportPlatform, true);
    }
    // Read once: a later change of the setting leaves the platform as it was.
    m_showTeleportPlatform = g_saveRecord.uBattleHUDEnabled == 0;
    SetAttacks(kAttackRowCount, s_attackParameters);
    if (BattleAIBrain* brain = GetBrain())
        brain->SetMovementConfigurations(int32(sizeof(kTospelMovements) / sizeof(kTospelMovements[0])),
                                         kTospelMovements);
}

btTospel::~btTospel() { m_parryFlare.Set(nullptr); }

// --- Small helpers ---------------------------------------------------------------------------------

f32 btTospel::BodyHalfHeight() const { return m_body ? m_body->GetHalfExtents().y : 1.0f; }

bool btTospel::IsLevelFreeAt(f32 up, f32 ahead) const {
    const tbVector3 at = GetPosition() + tbVector3(ApplyFacing(ahead), up, 0.0f);
    return !OverlapsLevel(at, 0.05f, 0.05f, 0.5f);
}

bool btTospel::ProbeAhead(f32 up, f32 ahead) const {
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    if (!world || !m_body) return true;
    const tbVector3 from = GetPosition() + tbVector3(0.0f, BodyHalfHeight() - kTospelBodyTopInset, 0.0f);
    const tbVector3 to = from + tbVector3(ApplyFacing(ahead), up, 0.0f);
    return world->RayCastHit(from, to, m_body->GetMaskBits());
}

f32 btTospel::TauntThreshold(bool selectScreen, bool computer) {
    if (selectScreen) return 0.13333334f;
    return computer ? 0.4f : 0.53333336f;
}

f32 btTospel::PropellerOffsetY(bool blob, bool upsideDown, bool ceilingIdle) {
    if (!blob) return 0.0f;
    if (upsideDown) return 1.4f;
    return ceilingIdle ? 0.6f : -0.7f;
}

bool btTospel::IsQueueableMove(int32 state) {
    return (state >= kStateSlash && state <= kStateBowLeap) || state == kStateParry;
}

void btTospel::SetBlobForm(bool on) {
    m_blobForm = on;
    PlayerMovement move = GetMovement();
    const bool fast = g_sessionManager.IsFlagSet(kSessionFlag_FastWalk);
    if (on) {
        move.maxRunSpeed = kBlobWalkSpeed * (fast ? kFastBlobFactor : 1.0f);
        move.runAccel = kBlobWalkAccel;
        move.runDecel = kBlobWalkAccel;
        move.jumpSpeed = kBlobJumpSpeed;
        move.maxRiseSpeed = kBlobJumpBreak;
        move.jumpMinHold = kBlobJumpHoldMin;
        move.jumpMaxHold = kBlobJumpHoldMax;
        move.field12 = kBlobJumpHoldFloat;
        SetMovement(move);
        m_gravity = kBlobGravity;
        m_jumpSoundId = kTospelBlobJump;
        m_jumpSoundVolume = 1.0f;
        m_landSound = kTospelBlobLand;
    } else {
        BattleCharacterAttributes row;
        // A missing row (logged by the table) keeps the values he has.
        if (BattleCharacterTable::LoadAttributes(kCharacterId + 1, &row)) {
            const PlayerMovement table = FighterAttributes::FromRow(row).movement;
            move.maxRunSpeed = table.maxRunSpeed * (fast ? kFastBlobFactor : 1.0f);
            move.runAccel = table.runAccel;
            move.runDecel = table.runDecel;
            move.turnDecel = table.turnDecel;
            move.field4 = table.field4;
            move.slideSpeedScale = table.slideSpeedScale;
            move.jumpSpeed = table.jumpSpeed;
            move.maxRiseSpeed = table.maxRiseSpeed;
            move.jumpMinHold = table.jumpMinHold;
            move.jumpMaxHold = table.jumpMaxHold;
            move.airJumps = table.airJumps;
            move.airJumpSpeed = table.airJumpSpeed;
            move.field12 = table.field12;
            SetMovement(move);
        }
        m_gravity = kSwordGravity;
        m_jumpSoundId = kTospelSwordJump;
        m_jumpSoundVolume = kTospelSwordJumpVolume;
        m_landSound = kTospelSwordLand;
        SetPassByte(false);
    }
    ApplyGravity();
}

// --- Overrides --------------------------------------------------------------------------------------

void btTospel::PostUpdate(f32 dt) {
    btPlayer::PostUpdate(dt);
    m_objectRefs.SetHiddenAll(kArrowGroup, !IsVisible());
}

void btTospel::OnWrapped(const tbVector3& offset) {
    const int32 s = m_state.GetState();
    if (offset.y != 0.0f && (s == kStateDive || s == kStateBowAir || s == kStateBowLeap)) RequestState(kStateAir);
    btPlayer::OnWrapped(offset);
}

void btTospel::OffsetStoredPositions(const tbVector3& offset) {
    // The dash slash's start speed is his own member: a wrap moves places, not speeds.
    btPlayer::OffsetStoredPositions(offset);
    if (m_state.GetState() == kStateCling) RequestState(kStateLetGo);
}

uint32 btTospel::ComputeHitFlags(const AttackData& hit) {
    if (hit.GetType() == kClawAttackType && m_state.GetState() == kStateClawSpin) return 0;
    return btPlayer::ComputeHitFlags(hit);
}

void btTospel::OnMoneyCollected(int32 amount, int32 value) {
    if (m_speedFactor > 1.0f && amount > 0) m_dashMoney += uint32(amount);
    btPlayer::OnMoneyCollected(amount, value);
}

void btTospel::ResetAirActions() {
    m_ceilingRiseCount = 0;
    m_clawSpinCount = 0;
    btPlayer::ResetAirActions();
}

bool btTospel::HasActiveEffect(int32 key) const {
    (void)key;
    return m_speedFactor > 1.0f && m_dashMoney >= kDashMoneyEffect && !IsComputerControlled();
}

bool btTospel::RequestAction(int32 kind) {
    const int32 s = m_state.GetState();
    const bool up = IsFighterInputHeld0(), down = IsFighterInputHeld1();
    int32 move = 0;
    switch (kind) {
        case kAction_Attack:
            if (s == kStateClawSpin) return false;
            if (IsOnGround()) {
                move = kStateSlash;
            } else if (m_clawSpinCount < kMaxClawSpins) {
                move = kStateClawSpin;
            } else {
                return false;
            }
            if (m_blobForm && s == kStateCling) {
                if (m_body) m_body->AddMovementY(kTospelDropPush);
                RequestState(kStateClawDrop, true);
                return true;
            }
            break;
        case kAction_Special:
            if (!m_blobForm) {
                RequestState(kStateSwordToBlob, true);
                return true;
            }
            if (up && GetPosition().y <= ScreenTopMargin()) {
                if (m_ceilingRiseCount != 0) return false;
                RequestState(kStateRise, true);
            } else if (down && !IsOnGround()) {
                if (s == kStateLaunchedUp && m_state.GetTimeInState() < kLaunchDiveLock) return false;
                RequestState(kStateDive, true);
            } else {
                m_moveAfterTransform = 0;
                RequestState(kStateBlobToSword, true);
            }
            return true;
        case kAction_Parry:
            if (!m_blobForm) return btPlayer::RequestAction(kind);
            move = kStateParry;
            break;
        case kAction_FullChargeRelease:
            if (s == kStateCling) return false;
            move = up ? kStateBowLeap : (IsOnGround() ? kStateBow : kStateBowAir);
            if (!m_blobForm) {
                RequestState(move);
                return true;
            }
            break;
        default: return btPlayer::RequestAction(kind);
    }
    if (!m_blobForm) {
        RequestState(move, true);
        return true;
    }
    // From the blob every move waits for the change back into the sword form.
    m_moveAfterTransform = move;
    RequestState(kStateBlobToSword, true);
    return true;
}

void btTospel::OnAttackLanded(CombatCore* target, uint32 flags) {
    if (m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState())) {
        btPlayer::OnAttackLanded(target, flags);
        return;
    }
    const f32 hitStop = m_hitStopTime;
    btPlayer::OnAttackLanded(target, flags);
    const int32 s = m_state.GetState();
    if (s == kStateSlash && m_combat.GetAttackData().GetInvulnerableTime() >= kTospelDashSlash.m_invulnerableTime &&
        m_hitStopTime != hitStop) {
        m_combat.SetInvulnerableTime(kTospelDashHitStop);
        m_hitStopTime = kTospelDashHitStop;
    } else if (s == kStateClawSpin && !IsOnGround()) {
        // A claw spin that strikes bounces him up and lasts anew.
        SetVelocityY(kClawHitBounce);
        m_clawSpinTimeLeft = kClawSpinTime;
    }
}

bool btTospel::IsAIBowTooClose(const BattleAIOpportunity* opportunity) const {
    // The bow is held to its full charge and then drawn before the arrow leaves: an opponent on
    // his level who is this near when the brain chooses it walks into a slash first.
    const tbActor* target =
        opportunity && opportunity->target ? opportunity->target : (m_brain ? m_brain->GetTarget() : nullptr);
    if (!IsOnGround() || !target) return false;
    const tbVector3 offset = target->GetPosition() - GetPosition();
    return std::fabs(offset.x) < kAIBowMinReach && std::fabs(offset.y) < kAIBowLevelBand;
}

int32 btTospel::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    const int32 s = m_state.GetState();
    switch (row) {
        case 0:
            if (s == kStateClawSpin || (m_blobForm && s == kStateCling)) return 5;
            if (!IsOnGround()) return GetBlockReasonOr(row, opportunity, 4);
            break;
        case 1:
            if (s == kStateClawSpin) return 5;
            if (IsOnGround()) return m_flags.HasAnyFlag(kAllow_Jump) ? GetBlockReasonOr(row, opportunity, 2) : 5;
            if (m_clawSpinCount > 2) return 5;
            if (m_blobForm && s == kStateCling) return 5;
            break;
        case 2:
            if (s == kStateCling || IsAIBowTooClose(opportunity)) return 5;
            break;
        case 3:
        case 4:
            if (s == kStateCling) return 5;
            break;
        case 5:
            if (!m_arrowFired && s == kStateBowLeap && m_state.GetTimeInState() >= kLeapFireAfter &&
                !IsAnimPlaying("bowToSword"))
                return 0;
            return 5;
        case 6:
            if (m_blobForm) return 5;
            break;
        default: break;
    }
    return btPlayer::GetMoveBlockReason(row, opportunity);
}

void btTospel::ResetAITactic() {
    m_aiTactic = 1;
    m_aiTacticTimer = 1.0f;
}

void btTospel::BeginAIAttack(int32 row) {
    // The leaping shots are the charged shot let go with up held.
    if (row >= 3 && row <= 5) m_aiInput.Press(BattleAICommandInput::kButton_Up);
}

void btTospel::OnAIAttackEnd(int32 row) {
    if (row != kBlobTacticRow || !m_blobForm) return;
    // The blob keeps attack held until it turns back into the sword form.
    m_aiHoldAttack = true;
    m_aiInput.Release(BattleAICommandInput::kButton_Attack);
    m_aiInput.Press(BattleAICommandInput::kButton_Attack);
}

bool btTospel::IsAIAttackUnderWay(int32 row) const { return row == kBlobTacticRow && m_blobForm; }

bool btTospel::GetAIAttackHoldTime(int32 row, f32* seconds) const {
    (void)seconds;
    if (row >= 3 && row <= 5) return m_state.GetState() == kStateBowLeap;
    return row != kBlobTacticRow;
}

bool btTospel::IsAILeapLost(int32 side) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph) return false;
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight, vy = 0.0f;
    for (f32 t = 0.0f; t < kAILeapFlightLimit; t += kAILeapStep) {
        // Sinking while the bow comes up, the leap's rise, then his own fall; across at the
        // leap's full speed all the way (a leap that keeps its arrow goes on so until it lands).
        if (t < kTospelLeapRiseFrom)
            vy = kAILeapSettle;
        else if (t <= kTospelLeapRiseTo)
            vy = kTospelLeapRise;
        else
            vy = std::fmax(vy + mover.gravity * kAILeapStep, mover.maxFall);
        const f32 lastFeet = feet;
        x += f32(side) * kAILeapSpeed * kAILeapStep;
        feet += vy * kAILeapStep;
        if (!IsAILeapComingDown(t, vy)) continue;
        bool hazard = false;
        if (IsAILeapLanding(*graph, x, lastFeet, feet, &hazard)) return hazard;
    }
    return true;
}

bool btTospel::IsAILeapLanding(const BattleNavGraph& graph, f32 x, f32 lastFeet, f32 feet, bool* hazard) {
    const int32 below = graph.FindSurfaceBelow(x, lastFeet);
    if (below < 0 || graph.GetSurface(below).y < feet) return false;
    *hazard = graph.GetSurface(below).hazard;
    return true;
}

bool btTospel::IsAILeapArrowLost() const {
    if (m_state.GetState() != kStateBowLeap || m_arrowFired) return false;
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph) return false;
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const f32 way = ApplyFacing(m_leapBackward ? -1.0f : 1.0f);
    // Each arrow hops him up; between the two he flies on slower than the leap, after the
    // second he only drifts: the leap's carry over a gap is spent where it goes.
    f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight, vy = kTospelLeapHop;
    for (f32 t = 0.0f; t < kAILeapFlightLimit; t += kAILeapStep) {
        if (t < kSecondArrowDelay && t + kAILeapStep >= kSecondArrowDelay) vy = kTospelLeapHop;
        const f32 speed = t < kSecondArrowDelay ? kTospelLeapShotSpeed : kTospelLeapDrift;
        vy = std::fmax(vy + mover.gravity * kAILeapStep, mover.maxFall);
        const f32 lastFeet = feet;
        x += way * speed * kAILeapStep;
        feet += vy * kAILeapStep;
        bool hazard = false;
        if (vy < 0.0f && IsAILeapLanding(*graph, x, lastFeet, feet, &hazard)) return hazard;
    }
    return true;
}

bool btTospel::IsAILeapComingDown(f32 t, f32 vy) {
    // The sink while the bow comes up is no landing: reckoned from just over a surface (a claw
    // spin coming down, in which the row is chosen) it read as one on the surface left behind,
    // and a leap off the citadel's block over the floor's end flew on past the right platform.
    return t >= kTospelLeapRiseFrom && vy < 0.0f;
}

bool btTospel::IsAIRowLost(int32 row, int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain) return false;
    // The leap's arrows are pressed in its flight, over the void as well (a move started there is
    // the way back's to the shared checks): fired on the leap from the citadel's left block, it
    // came down in the middle pit that the leap itself flies over.
    if (row == kLeapArrowRow) return IsAILeapArrowLost();
    // On the ground in his dash, the attack button's first move is the dash slash, whichever row
    // presses it, and it runs him on the way he faces: pressed for the bow running at the
    // citadel's middle pit, it carried him 4.4 into it and on.
    const bool attackButton = row != kBlobTacticRow;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const int32 facing = IsFacingLeft() ? -1 : 1;
    if (attackButton && IsOnGround() && m_speedFactor > 0.0f && navigator.IsEdgeDeadly(this, facing, kAIDashSlashCarry))
        return true;
    // In a blow's recovery window the press bursts first, toward the stick held for the row, and
    // the slash out of his run slides him on after it: pressed running at the middle pit 0.7
    // short of its lip, the two took him 1.4 on and off it.
    if (attackButton && IsOnGround() && GetRecoveryWindow() > 0.0f &&
        (navigator.IsEdgeDeadly(this, facing, kAIBurstSlashCarry) ||
         (direction != 0 && direction != facing && navigator.IsEdgeDeadly(this, direction, kAIBurstSlashCarry))))
        return true;
    bool leap = row == kBowLeapBackRow || row == kBowLeapForwardRow;
    if (row == kBowRow) {
        const tbActor* target = brain->GetTarget();
        leap = m_aiInput.IsDown(BattleAICommandInput::kButton_Up) ||
               (target && target->GetPosition().y - GetPosition().y > kAIBowAimHeight);
    }
    // The leap's way follows what is held when the charge is let go, and the travel may turn
    // him meanwhile: either way lost is lost. Chosen where both ways land, it was let go 5.8
    // farther on, walked after a target up on a platform near the arena's end, and flew off it.
    return leap && (IsAILeapLost(-1) || IsAILeapLost(1));
}

bool btTospel::IsAISlashOutreached(const btPlayer& foe) const {
    if (!IsOnGround() || !foe.IsOnGround() || m_speedFactor >= kDashFactor) return false;
    const tbVector3 offset = foe.GetPosition() - GetPosition();
    // Only a foe below, whose slash reaches up to him: refused on every level, the slash from a
    // standstill cost the lower levels more of the stocks it takes than of those it loses.
    return offset.y < -kAISlashFoeLower && std::fabs(offset.x) > kAISlashStandReach &&
           foe.GetState().GetState() >= kStateFirstOwn;
}

bool btTospel::IsAIBlobChangeStruck(const btPlayer& foe) const {
    const tbVector3 offset = foe.GetPosition() - GetPosition();
    if (std::fabs(offset.x) >= kAIBlobShyReach || std::fabs(offset.y) >= kAIBlobShyHeight) return false;
    // Only one who has stood or walked for as long as the change takes is not swinging: one
    // mid-swing, landing from his spin or bursting out of a hurt strikes first (the tactic chosen
    // near a tapper lost a hit twice as often as it landed one).
    const int32 s = foe.GetState().GetState();
    const bool still = s == kStateIdle || s == kStateRun || s == kStateSkid;
    return !still || foe.GetState().GetTimeInState() < kAIBlobChangeTime;
}

bool btTospel::AIQuery138(const BattleAIOpportunity& opportunity) const {
    const auto* foe = dynamic_cast<const btPlayer*>(opportunity.target);
    if (opportunity.row == kSlashRow) return !foe || !IsAISlashOutreached(*foe);
    if (opportunity.row == kBlobTacticRow) return !foe || !IsAIBlobChangeStruck(*foe);
    const bool leap =
        opportunity.row == kBowLeapBackRow || opportunity.row == kBowLeapForwardRow || opportunity.row == kLeapArrowRow;
    if (!leap) return true;
    // The leap flies on until it comes down, whatever the notes saw it carry from lower down (a
    // leap from a block's top or from the air flies over the gaps beside it): where it could
    // come down nowhere either way, it is not chosen.
    if (IsAILeapLost(-1) || IsAILeapLost(1)) return false;
    if (opportunity.row == kLeapArrowRow) return true;
    if (!foe || foe->IsOnGround() || !IsOnGround()) return true;
    // An opponent up in the air comes down with a claw spin, which bounces on every hit and
    // lasts anew: a leap rising beside him meets it, where the arrows pass below.
    return std::fabs(foe->GetPosition().x - GetPosition().x) >= kAILeapAirReach;
}

bool btTospel::DropAIClingOverGround() {
    const BattleAIBrain* brain = GetBrain();
    const int32 state = m_state.GetState();
    if (!brain || IsOnGround() || (state != kStateRise && state != kStateCling)) {
        m_aiRiseFromVoid = false;
        return false;
    }
    if (state == kStateRise && brain->GetOpportunity().moveKind == BattleAIOpportunity::kMove_Recover)
        m_aiRiseFromVoid = true;
    const BattleNavGraph* graph = brain->GetNavigator().GetGraph();
    if (state != kStateCling || !m_aiRiseFromVoid || !graph) return false;
    const int32 below = graph->FindSurfaceBelow(GetPosition().x, GetPosition().y);
    if (below < 0 || graph->GetSurface(below).hazard) return false;
    // A fresh jump press lets go of the ceiling.
    using B = BattleAICommandInput;
    if (m_aiInput.IsDown(B::kButton_Jump))
        m_aiInput.Release(B::kButton_Jump);
    else
        m_aiInput.Press(B::kButton_Jump);
    return true;
}

bool btTospel::UpdateAICustomAttack(f32 dt) {
    using B = BattleAICommandInput;
    BattleAIBrain* brain = GetBrain();
    // Under a tapper of his kind above him (on a ledge, or bouncing in its claw spin on his
    // parries) his counters struck nothing up there, run after run, for whole matches.
    if (m_aiWalkOut.Update(*this, brain ? dynamic_cast<const btPlayer*>(brain->GetTarget()) : nullptr, dt)) return true;
    if (DropAIClingOverGround() || PressAISpinUpAtFoe()) return true;
    const btTospel* target = brain ? dynamic_cast<const btTospel*>(brain->GetTarget()) : nullptr;
    bool shy = false;
    f32 across = 0.0f;
    if (!target || target->IsOnGround()) m_aiSpinParries = 0;
    if (target && IsOnGround() && CanAct() && m_state.GetState() < kStateFirstOwn && !brain->IsPressingRow() &&
        target->GetState().GetState() == kStateClawSpin && !target->IsOnGround()) {
        const tbVector3 offset = target->GetPosition() - GetPosition();
        across = offset.x;
        shy = std::fabs(offset.x) < kAISpinShyReach && offset.y > -1.0f && offset.y < kAISpinShyHeight;
    }
    if (!shy) {
        if (m_aiSpinShy) {
            m_aiInput.Release(B::kButton_Left);
            m_aiInput.Release(B::kButton_Right);
            m_aiInput.Release(B::kButton_Parry);
            m_aiSpinShy = false;
        }
        return false;
    }
    // A spin that strikes bounces its owner up and goes on, so stepping out from under it is
    // worth more than a trade.
    m_aiSpinShy = true;
    f32 away = across > 0.0f ? -1.0f : 1.0f;
    const f32 reach = BattleAINavigator::MoverOf(this).halfWidth + kAISpinShyRoom;
    const bool walled =
        IsLineBlocked(GetPosition(), GetPosition() + tbVector3(away * reach, 0.0f, 0.0f), kPhysMask_Firm);
    if (!walled && PressAISpinParry(target->GetPosition() - GetPosition())) return true;
    if (brain->GetLevel() >= kAISpinUnderLevel && walled) away = -away;
    m_aiInput.Release(away > 0.0f ? B::kButton_Left : B::kButton_Right);
    m_aiInput.Press(away > 0.0f ? B::kButton_Right : B::kButton_Left);
    return true;
}

bool btTospel::PressAISpinUpAtFoe() {
    const BattleAIBrain* brain = GetBrain();
    const auto* foe = brain ? dynamic_cast<const btPlayer*>(brain->GetTarget()) : nullptr;
    if (!foe || brain->GetLevel() < kAISpinUpLevel || !foe->IsOnGround() || IsOnGround() ||
        GetBodyVelocity().y <= 0.0f || m_blobForm || !CanAct() || m_state.GetState() >= kStateFirstOwn ||
        brain->IsPressingRow() || m_clawSpinCount >= kMaxClawSpins)
        return false;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    if (std::fabs(d.x) >= kAISpinUpAcross || d.y < kAISpinUpLow || d.y > kAISpinUpHigh) return false;
    if (!IsUnderFoesOneWayGround(*brain, *foe)) return false;
    // Jumping up through a platform beside a foe on it, he came up into its swing (a foe reeling
    // there burst free as he rose, and its slash met him): the spin rises into it first.
    using B = BattleAICommandInput;
    // The spin starts on a fresh press.
    if (m_aiInput.IsDown(B::kButton_Attack))
        m_aiInput.Release(B::kButton_Attack);
    else
        m_aiInput.Press(B::kButton_Attack, kAISpinUpPress);
    return true;
}

bool btTospel::IsUnderFoesOneWayGround(const BattleAIBrain& brain, const btPlayer& foe) const {
    const BattleNavGraph* graph = brain.GetNavigator().GetGraph();
    if (!graph) return false;
    const f32 feet = foe.GetPosition().y - BattleAINavigator::MoverOf(&foe).halfHeight;
    const int32 ground = graph->FindStandingSurface(foe.GetPosition().x, feet);
    if (ground < 0 || !graph->GetSurface(ground).oneWay) return false;
    const BattleNavGraph::Surface& s = graph->GetSurface(ground);
    const f32 half = BattleAINavigator::MoverOf(this).halfWidth, x = GetPosition().x;
    return x > s.left - half && x < s.right + half;
}

bool btTospel::PressAISpinParry(const tbVector3& offset) {
    using B = BattleAICommandInput;
    const BattleAIBrain* brain = GetBrain();
    if (!brain || brain->GetLevel() < kAISpinParryLevel || m_aiSpinParries >= kAISpinParryLimit) return false;
    if (std::fabs(offset.x) >= kAISpinParryReach || offset.y >= kAISpinParryHeight) return false;
    m_aiInput.Release(B::kButton_Left);
    m_aiInput.Release(B::kButton_Right);
    if (m_aiInput.IsDown(B::kButton_Parry)) {
        m_aiInput.Release(B::kButton_Parry);
        return true;
    }
    // The parry meets the side he faces.
    if ((offset.x < 0.0f) != IsFacingLeft()) m_aiInput.Press(offset.x < 0.0f ? B::kButton_Left : B::kButton_Right);
    m_aiInput.Press(B::kButton_Parry);
    ++m_aiSpinParries;
    return true;
}

// --- Arrows -----------------------------------------------------------------------------------------

void btTospel::FireArrow(bool angled) {
    PlaySound(kTospelSoundArrow);
    tbEnv* env = GetEnv();
    if (!env) return;
    tbVector3 start = GetPosition() + (m_anim ? m_anim->GetOffset() : tbVector3());
    start.z = GetPosition().z;
    tbVector3 velocity;
    if (angled) {
        start += tbVector3(ApplyFacing(0.9f), 0.5f, 0.0f);
        velocity = tbVector3(ApplyFacing(kAngledArrowSpeed), -kAngledArrowSpeed, 0.0f);
    } else {
        if (m_anim && m_anim->HasNode("projectile")) {
            const tbVector3 node = m_anim->GetNodePosition("projectile");
            start += tbVector3(node.x, node.y, 0.0f);
        }
        start += tbVector3(0.0f, 0.2f, 0.0f);
        velocity = tbVector3(ApplyFacing(kArrowSpeed), 0.0f, 0.0f);
    }
    ProjectileParams params;
    params.anbPath = kBundle;
    params.animName = angled ? "arrowAngle" : "arrowForward";
    params.palette = m_paletteIndex;
    params.attackMask = 4;
    params.collisionCategory = kTospelArrowCategory;
    params.collisionMask = kTospelArrowMask;
    params.size = tbVector3(0.5f, 0.5f, 0.0f);
    params.lifetime = kArrowLife;
    params.flags = kTospelArrowFlags;
    params.attack = kTospelArrow;
    params.attack.m_subKind = angled ? kTospelAngledArrow : kTospelForwardArrow;
    auto* arrow = new (std::nothrow) Projectile(env, WrapAttackPoint(start), velocity, params);
    if (!arrow) return;
    if (IsFacingLeft()) arrow->FaceLeft();
    ModifyCombatCore(&arrow->GetCombat(), true, false);
    SetActorScreenWrapRecursive(arrow, false);
    if (tbPhysicsComponentBox2D* body = arrow->GetPhysics()) {
        // The arrow leaves the bow before it meets the level.
        auto* timer = new (std::nothrow) CollisionMaskTimerComponent(body, kArrowMaskDelay, kArrowLateMask);
        if (timer) arrow->AddComponent(timer, true);
    }
    env->AddActor(arrow);
    m_objectRefs.Add(kArrowGroup, arrow);
}

// --- Base states ------------------------------------------------------------------------------------

void btTospel::PlayBlobPose(int32 state) {
    if (!m_blobForm || !m_anim || state == kStateBlobToSword || state == kStateClawDrop) return;
    if (state == kStateJump || state == kStateJumpRise) {
        m_anim->PlaySequence("blobRise", -1, 1.0f, false);
    } else if (state == kStateAir) {
        m_anim->PlaySequence("blobFall", -1, 1.0f, false);
    } else if (state != kStateLetGo && state != kStateRise && state != kStateDive) {
        m_anim->PlaySequence("blobIdle", -1, 1.0f, false);
    }
}

void btTospel::EnterBaseState(int32 state, int32 previous) {
    if (state == kStateParry || state == kStateIdle) m_speedFactor = 0.0f;
    const bool forcesSword = state == kStateHurt || state == kStateHurtHeavy || state == 10 ||
                             (state >= 13 && state <= 16) || (state >= 19 && state <= 30) ||
                             state == kStateFairyTransformIn || state == kStateDropIn || state == kStateParry;
    if (m_blobForm && forcesSword) SetBlobForm(false);
    if (m_blobForm && (state == kStateIdle || state == kStateRun || state == kStateSkid)) {
        RequestState(kStateBlob);
        return;
    }
    if (state == kStateSkid && m_speedFactor >= kDashFactor) m_skidFromDash = true;
    const bool dashOn = state == kStateRun && previous == kStateSkid && m_skidFromDash;
    if (dashOn) {
        m_skidFromDash = false;
        m_speedFactor = kDashFactor;
    }
    if (state == kStateMirrorHeld) m_blobForm = false;
    if (state == kStateRespawn) ResetAITactic();
    btPlayer::OnEnterState();
    if (state == kStateRun && m_speedFactor <= 0.0f) m_fullSpeedTime = 0.0f;
    if (state == kStateParryCounter) m_parryFlareShown = false;
    PlayBlobPose(state);
}

// --- States -----------------------------------------------------------------------------------------

void btTospel::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    if (state < kStateFirstOwn) {
        EnterBaseState(state, previous);
        return;
    }
    m_flags.SetFlagWord(0);
    switch (state) {
        case kStateSlash: EnterKStateSlash(); break;
        case kStateClawSpin: EnterKStateClawSpin(previous); break;
        case kStateBow:
        case kStateBowAir: EnterKStateBow(state); break;
        case kStateBowLeap: EnterKStateBowLeap(); break;
        case kStateSwordToBlob: EnterKStateSwordToBlob(previous); break;
        case kStateBlobToSword: EnterKStateBlobToSword(); break;
        case kStateBlob: EnterKStateBlob(); break;
        case kStateCling: EnterKStateCling(); break;
        case kStateLetGo:
            m_flags.SetFlagWord(kTospelMoveWord);
            if (m_anim) m_anim->PlaySequence("blobRise", -1, 1.0f, true);
            SetPassByte(true);
            PlaySound(kTospelSoundLetGo);
            break;
        case kStateClawDrop:
            m_flags.SetFlagWord(kTospelMoveWord);
            if (m_anim) m_anim->PlaySequence("blobToClaw", 1, 1.0f, true);
            SetPassByte(true);
            break;
        case kStateRise: EnterKStateRise(previous); break;
        case kStateDive: EnterKStateDive(previous); break;
        default: btPlayer::OnEnterState(); break;
    }
}

void btTospel::EnterKStateSlash() {
    m_charge = 0.0f;
    TryTurnAround();
    m_attackBuf = 0;
    m_flags.SetFlagWord(kTospelSlashWord);
    if (m_anim) m_anim->PlaySequence("swordSlash", 1, 1.0f, true);
    m_slashTween.Start(16, kTospelSlashEase);
    if (m_speedFactor > 0.0f) {
        SetupCombatCore(kTospelDashSlash, false);
        m_speedX = ApplyFacing(kDashSlashSpeed);
        m_dashStartSpeed = m_speedX;
    } else {
        SetupCombatCore(kTospelSlash, false);
    }
}

void btTospel::EnterKStateClawSpin(const int32 previous) {
    ++m_clawSpinCount;
    m_charge = 0.0f;
    TryTurnAround();
    m_attackBuf = 0;
    m_wallBounceCount = 0;
    m_flags.SetFlagWord(kTospelClawWord);
    SetupCombatCore(kTospelClaw, false);
    m_clawSpinTimeLeft = kClawSpinTime;
    m_clawSpinEndless = false;
    m_wallBounceTime = 0.0f;
    if (previous == kStateClawDrop) {
        if (m_anim) m_anim->PlaySequence("clawSpin", -1, 1.0f, false);
        m_flags.SetFlags(kRunBySpeedRule);
        m_unacceleratedRun = 1.5f;
        PlaySound(kTospelSoundClaw);
    } else if (m_anim) {
        m_anim->PlaySequence("clawSpinReadyAir", 1, 1.0f, true);
    }
    m_speedFactor = 0.0f;
}

void btTospel::EnterKStateBow(const int32 state) {
    const bool air = state == kStateBowAir;
    TryTurnAround();
    m_flags.SetFlagWord(air ? kTospelBowAirWord : kTospelBowWord);
    if (IsAnimPlaying("blobToBow")) {
        if (m_anim) m_anim->PlaySequence(air ? "bowFireAir" : "bowFire", 2, 1.0f, false);
    } else if (m_anim) {
        m_anim->PlaySequence("swordToBow", 1, 1.0f, true);
    }
    m_arrowFired = false;
    StopKnockback();
    m_speedFactor = 0.0f;
    m_secondArrowDelay = 0.0f;
    if (air) {
        SetBodyGravity(kTospelTransformDrop);
        SetVelocityY(0.0f);
        SetCeilingStop(false);
    }
}

void btTospel::EnterKStateBowLeap() {
    const bool along = (IsFighterInputHeld2() && IsFacingLeft()) || (IsFighterInputHeld3() && IsFacingRight());
    m_leapBackward = !along;
    m_flags.SetFlagWord(kTospelBowAirWord);
    if (m_anim) {
        m_anim->PlaySequence("swordToBow", 1, 1.0f, true);
        m_anim->SetFrame(1);
    }
    m_arrowFired = false;
    StopKnockback();
    m_speedFactor = 0.0f;
    m_secondArrowDelay = 0.0f;
    SetCeilingStop(false);
}

void btTospel::EnterKStateSwordToBlob(const int32 previous) {
    m_flags.SetFlagWord(kTospelToBlobWord);
    if (m_anim) m_anim->PlaySequence(IsOnGround() ? "swordToBlob" : "swordToBlobAir", 1, 1.0f, true);
    m_speedFactor = 0.0f;
    m_blobForm = false;
    m_transformVertical = IsFighterInputHeld0() ? 1 : (IsFighterInputHeld1() ? -1 : 0);
    PlaySound(kTospelSoundToBlob, 0.7f);
    if (!IsOnGround()) {
        SetVelocityY(previous == kStateClawSpin ? kTospelToBlobHopFromSpin : kTospelToBlobHop);
        SetBodyGravity(kBlobGravity);
        tbVector3 v = GetBodyVelocity();
        v.x = 0.0f;
        SetVelocity(v);
        m_flags.SetFlags(0x90000);
    } else {
        m_flags.SetFlags(kRunControl);
    }
}

void btTospel::EnterKStateBlobToSword() {
    m_flags.SetFlagWord(kTospelToSwordWord);
    PlaySound(kTospelSoundToSword, 0.7f);
    const int32 move = m_moveAfterTransform;
    const char* pose = (move == kStateBow || move == kStateBowAir) ? "blobToBow"
                       : move == kStateClawSpin                    ? "blobToClaw"
                       : IsOnGround()                              ? "blobToSword"
                                                                   : "blobToSwordAir";
    if (m_anim) m_anim->PlaySequence(pose, 1, 1.0f, true);
    m_speedFactor = 0.0f;
    StopKnockback();
    if (move != 0 && !IsOnGround()) {
        m_unacceleratedRun = 0.5f;
        SetBodyGravity(kTospelTransformDrop);
        SetVelocityY(0.0f);
    }
}

void btTospel::EnterKStateBlob() {
    m_flags.SetFlagWord(kTospelBlobWord);
    if (m_anim) m_anim->PlaySequence("blobIdle", -1, 1.0f, true);
    SetPassByte(true);
    ApplyGravity();
    m_tauntHoldTime = 0.0f;
    if (IsOnGround()) {
        ResetAirActions();
        m_flags.SetFlags(kAllow_Jump);
    }
}

void btTospel::EnterKStateCling() {
    m_flags.SetFlagWord(kTospelClingWord);
    if (m_anim) {
        m_anim->PlaySequence("blobIdle", -1, 1.0f, true);
        m_anim->SetScale(tbVector3(1.0f, -1.0f, 0.0f));
    }
    SetPassByte(true);
    if (!IsUpsideDown()) FlipVertical();
    if (m_anim) {
        tbVector3 offset = m_anim->GetOffset();
        offset.y = BodyHalfHeight();
        m_anim->SetOffset(offset);
    }
    m_tauntHoldTime = 0.0f;
    if (m_teleportPlatform) m_teleportPlatform->SetSpeed(0.0f);
    if (!m_atScreenTop) {
        SetBodyGravity(kTospelCeilingHold);
    } else {
        SetBodyGravity(0.0f);
        if (m_showTeleportPlatform && m_teleportPlatform) {
            m_teleportPlatform->PlaySequence("teleportalIdle", -1, kTospelPlatformSpeed, true);
            m_teleportPlatform->SetOffset(tbVector3(0.0f, kTospelPlatformRaise, kTospelPlatformDepth));
            m_teleportPlatform->SetFollowTarget(&GetTransform(), 1);
            m_teleportPlatform->SetScale(tbVector3(1.0f, -1.0f, 0.0f));
            m_teleportPlatform->SetVisible(true);
        }
    }
    SetVelocityY(0.0f);
}

void btTospel::EnterKStateRise(const int32 previous) {
    m_flags.SetFlagWord(kTospelMoveWord);
    if (m_anim) {
        if (previous == kStateSwordToBlob) {
            m_anim->PlaySequence("blobToCeilingIdle", -1, 1.0f, false);
        } else {
            m_anim->PlaySequence("blobToCeilingIntro", 1, 1.0f, true);
        }
    }
    SetPassByte(true);
    StopKnockback();
    SetVelocity(tbVector3());
    SetBodyGravity(0.0f);
    m_speedX = 0.0f;
    m_atScreenTop = false;
    PlaySound(kTospelSoundRise, 0.6f);
    ++m_ceilingRiseCount;
}

void btTospel::EnterKStateDive(const int32 previous) {
    m_flags.SetFlagWord(kTospelMoveWord);
    if (previous == kStateSwordToBlob) {
        if (m_anim) m_anim->PlaySequence("blobToCeilingIdle", -1, 1.0f, false);
        if (!IsUpsideDown()) FlipVertical();
        m_flags.SetFlags(0x90000);
    } else {
        if (m_anim) m_anim->PlaySequence("blobToCeilingIntro", 1, 1.0f, true);
        if (!IsUpsideDown()) FlipVertical();
    }
    if (m_anim) {
        tbVector3 offset = m_anim->GetOffset();
        offset.y = BodyHalfHeight();
        m_anim->SetOffset(offset);
    }
    if (m_body) m_body->AddMovementY(-kTospelDivePush);
    SetPassByte(true);
    StopKnockback();
    SetVelocity(tbVector3());
    SetBodyGravity(0.0f);
    m_speedX = 0.0f;
    m_maxFallSpeed = kDiveSpeed;
    PlaySound(kTospelSoundRise, 0.7f);
}

void btTospel::UpdateBlobPrelude() {
    tbActor* pack = GetPropeller();
    const bool ceilingIdle = IsAnimPlaying("blobToCeilingIdle");
    const bool upsideDown = m_anim && m_anim->GetScale().y < 0.0f;
    if (!m_blobForm) {
        m_aiHoldAttack = false;
    } else if (m_aiHoldAttack) {
        m_aiInput.Release(BattleAICommandInput::kButton_Attack);
        m_aiInput.Press(BattleAICommandInput::kButton_Attack);
    }
    if (auto* propeller = dynamic_cast<PropellerPack*>(pack))
        propeller->SetWearOffset(tbVector3(0.0f, PropellerOffsetY(m_blobForm, upsideDown, ceilingIdle), 0.0f));
}

void btTospel::UpdateState() {
    if (IsDestroyPending() || IsCopyActor()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    m_aiTacticTimer -= dt;
    if (m_aiTacticTimer <= 0.0f && m_aiTactic == 0 && m_aiTacticTimer <= kTacticResetAfter) ResetAITactic();
    if (m_speedFactor < 1.0f) m_dashMoney = 0;
    UpdateBlobPrelude();
    const bool ground = IsOnGround();
    const bool landed = ground && !m_groundBefore;
    m_groundBefore = ground;
    switch (m_state.GetState()) {
        case kStateSlash: UpdateSlash(t, dt); return;
        case kStateClawSpin:
            if (landed && !IsAnimPlaying("clawLand")) PlaySound(m_landSound);
            UpdateClawSpin(t, dt);
            return;
        case kStateBow:
        case kStateBowAir:
            if (landed) {
                if (m_body) m_speedX = m_body->GetMovement().x;
                PlaySound(m_landSound);
            }
            UpdateBow(m_state.GetState() == kStateBowAir, t, dt);
            return;
        case kStateBowLeap:
            if (landed) PlaySound(m_landSound, kTospelBowLeapLandVolume);
            UpdateBowLeap(t, dt);
            return;
        case kStateSwordToBlob: UpdateSwordToBlob(); return;
        case kStateBlobToSword: UpdateBlobToSword(); return;
        case kStateBlob: UpdateBlob(t, dt); return;
        case kStateCling: UpdateCling(t, dt); return;
        case kStateLetGo:
            if (t > kTospelLetGoAfter) {
                if (m_body) m_body->AddMovementY(kTospelLetGoPush * dt);
                RequestState(kStateAir);
            }
            return;
        case kStateClawDrop: UpdateClawDrop(); return;
        case kStateRise: UpdateRise(); return;
        case kStateDive: UpdateDive(ground); return;
        case kStateRun:
            if (!m_blobForm) UpdateSwordRunDash(dt);
            btPlayer::UpdateState();
            return;
        case kStateParryCounter:
            btPlayer::UpdateState();
            if (!m_parryFlareShown && IsPlayingParryAttack()) {
                m_parryFlareShown = true;
                m_parryFlare.Set(SpawnParryFlare(kParryBundle, -1.0f));
            }
            return;
        default: btPlayer::UpdateState(); return;
    }
}

// Back in sword form, the one move queued during the change follows; anything else ends it.
void btTospel::UpdateBlobToSword() {
    MatchAnimToGround("blobToSword", "blobToSwordAir");
    if (!AnimEnded()) return;
    if (IsQueueableMove(m_moveAfterTransform)) {
        RequestState(m_moveAfterTransform, true);
        m_moveAfterTransform = 0;
    } else {
        // Only one of his moves may follow; anything else ends the change.
        m_moveAfterTransform = 0;
        EndMove();
    }
}

// The drop plays out into the spin's wind-up, which in turn starts the spin.
void btTospel::UpdateClawDrop() {
    if (!AnimEnded()) return;
    if (IsAnimPlaying("clawSpinReady")) {
        RequestState(kStateClawSpin, true);
    } else if (m_anim) {
        m_anim->PlaySequence("clawSpinReady", 1, kTospelClawSpinReadySpeed, false);
    }
}

// Falling from the ceiling as a blob: the intro turns into the idle fall, steered as a run.
void btTospel::UpdateDive(bool ground) {
    if (IsAnimPlaying("blobToCeilingIntro") && AnimEnded() && m_anim) {
        m_anim->PlaySequence("blobToCeilingIdle", -1, 1.0f, false);
        m_flags.SetFlags(kRunBySpeedRule | kNoTurning);
        m_unacceleratedRun = kTospelDiveRunFactor;
    }
    SetVelocityY(kDiveSpeed);
    if (ground) RequestState(kStateBlob);
}

// Running at full speed for long enough in sword form turns into the slashing dash, which lasts
// while the run's direction is held.
void btTospel::UpdateSwordRunDash(f32 dt) {
    if (m_speedFactor >= kDashFactor) {
        const bool along = (IsFacingLeft() && IsFighterInputHeld2()) || (IsFacingRight() && IsFighterInputHeld3());
        if (along) {
            if (m_anim) m_anim->PlaySequence("swordSlashRun", -1, 1.0f, false);
        } else {
            m_speedFactor = 0.0f;
            m_fullSpeedTime = 0.0f;
            if (m_anim) m_anim->PlaySequence("runLoop", -1, 1.0f, false);
        }
    } else if (std::fabs(m_speedX) >= GetMovement().maxRunSpeed) {
        m_fullSpeedTime += dt;
        if (m_fullSpeedTime >= kDashAfter) {
            m_speedFactor = kDashFactor;
            PlaySound(kTospelSoundDash);
        }
    } else {
        m_fullSpeedTime = 0.0f;
    }
}

void btTospel::UpdateSlash(f32 t, f32 dt) {
    (void)t;
    const bool dash = m_speedFactor > 0.0f;
    if (dash && m_anim && m_anim->GetBoolNode("pass", false)) SetPassByte(true);
    if (m_state.PassedTime(kTospelSlashSoundAt))
        PlaySound(dash ? kTospelSoundDashSlash : kTospelSoundSlash, dash ? 0.9f : 0.85f);
    if (!IsOnGround()) {
        m_flags.ClearFlags(0x2000008);
        m_flags.SetFlags(0x90000);
        m_speedX = 0.0f;
        if (AnimEnded()) RequestState(kStateAir);
        return;
    }
    if (IsLevelFreeAt(0.3f, 0.4f)) {
        if (!(m_anim && m_anim->GetBoolNode("decel", false))) {
            if (m_body) m_body->AddMovementX(m_speedX);
        } else if (dash) {
            m_slashTween.Update(dt);
            m_speedX = (1.0f - m_slashTween.m_value) * m_dashStartSpeed;
            if (m_body) m_body->AddMovementX(m_speedX);
        } else {
            ApplyFriction(kTospelFriction * dt);
        }
    } else {
        m_speedX = 0.0f;
    }
    m_flags.SetFlags(0x2000000);
    m_flags.ClearFlags(kRunBySpeedRule);
    if (AnimEnded()) {
        m_flags.SetFlags(kAllow_Run);
        RequestState(kStateIdle);
    }
}

void btTospel::UpdateClawSpin(f32 t, f32 dt) {
    if (IsAnimPlaying("clawSpinReady") || IsAnimPlaying("clawSpinReadyAir")) {
        SetVelocityY(0.0f);
        if (AnimEnded() && m_anim) {
            m_anim->PlaySequence("clawSpin", -1, 1.0f, false);
            SetVelocityY(kClawSpinRise);
            m_flags.SetFlags(kRunBySpeedRule);
            m_unacceleratedRun = 1.5f;
            PlaySound(kTospelSoundClaw);
            m_clawSpinTimeLeft = kClawSpinTime;
        }
        return;
    }
    if (!IsOnGround() && !IsAnimPlaying("clawLand")) {
        m_flags.ClearFlags(0x2000008);
        m_flags.SetFlags(kRunBySpeedRule);
        const f32 vy = GetBodyVY();
        if (vy > kTospelFallSpin) {
            if (!m_combat.HasAttackLanded()) m_flags.ClearFlags(0x410);
        } else {
            m_flags.SetFlags(0x410);
        }
        if (m_wallBounceTime <= 0.0f && m_wallBounceCount == 0 && m_body) {
            const f32 moving = m_body->GetMovement().x;
            if (moving != 0.0f && m_body->IsBlockedHorizontally(moving)) {
                // One rebound a spin: he turns away from the wall and kicks up.
                if (moving < 0.0f) {
                    FaceRight();
                } else {
                    FaceLeft();
                }
                m_wallBounceTime = kWallBounceTime;
                SetVelocityY(kClawSpinRise);
                ++m_wallBounceCount;
            }
        }
        if (m_wallBounceTime > 0.0f) {
            m_flags.ClearFlags(kRunBySpeedRule);
            if (m_body) m_body->AddMovementX(ApplyFacing(kWallBounceSpeed));
            m_wallBounceTime -= dt;
        }
        m_speedX = 0.0f;
        m_clawSpinTimeLeft -= dt;
        SetFallingByte(GetBodyVY() <= 0.0f);
        if (HasPropeller() && IsFighterJumpHeld()) m_clawSpinEndless = true;
        const bool goesOn = m_clawSpinTimeLeft > 0.0f || (m_clawSpinEndless && t < kClawSpinEndlessTime);
        if (!goesOn) RequestState(kStateAir);
        return;
    }
    if (m_anim && !IsAnimPlaying("clawLand")) m_anim->PlaySequence("clawLand", 1, 1.0f, false);
    m_flags.ClearFlags(0x10414);
    if (AnimEndedOn("clawLand")) {
        m_flags.SetFlags(kAllow_Run);
        RequestState(kStateIdle);
    }
}

void btTospel::UpdateBow(bool air, f32 t, f32 dt) {
    const f32 gravityAt = air ? kTospelBowAirGravityAt : kTospelBowGravityAt;
    if (t > gravityAt) {
        if (!air) m_unacceleratedRun = 1.0f;
        ApplyGravity();
    } else if (air) {
        m_unacceleratedRun = (1.0f - m_state.GetProgress(1.0f / 6.0f)) * 0.6f + 0.4f;
    } else {
        m_unacceleratedRun = 1.0f - m_state.GetProgress(0.2f);
        SetVelocityY(0.0f);
    }
    if (!m_arrowFired) {
        if (m_anim && m_anim->HasNode("projectile")) {
            if (air) m_unacceleratedRun = 0.5f;
            ApplyGravity();
            m_arrowFired = true;
            FireArrow(false);
            if (air && !IsOnGround()) SetVelocityY(kTospelBowAirHop);
        }
    } else if (m_anim && m_anim->HasNode("reload")) {
        m_arrowFired = false;
    }
    if (AnimEnded() && m_anim) {
        if (IsAnimPlaying("swordToBow")) {
            m_anim->PlaySequence(air ? "bowFireAir" : "bowFire", 2, 1.0f, false);
        } else if (IsAnimPlaying("bowFire") || IsAnimPlaying("bowFireAir")) {
            if (!air && IsAnimPlaying("bowFireAir")) {
                EndMove();
                return;
            }
            m_anim->PlaySequence("bowToSword", 1, 1.0f, false);
        } else {
            EndMove();
            return;
        }
    }
    if (IsOnGround()) {
        if (air && IsAnimPlaying("bowFireAir") && m_anim) m_anim->SetSequenceByName("bowFire");
        if (air || IsLevelFreeAt(0.4f, 0.0f)) ApplyFriction(kTospelFriction * dt);
        m_flags.ClearFlags(kRunBySpeedRule);
    } else {
        m_flags.SetFlags(kRunBySpeedRule);
        m_speedX = 0.0f;
    }
}

void btTospel::UpdateBowLeap(f32 t, f32 dt) {
    if (t >= kTospelLeapRiseFrom && t <= kTospelLeapRiseTo) SetVelocityY(kTospelLeapRise);
    const f32 back = m_leapBackward ? -1.0f : 1.0f;
    if (IsAnimPlaying("swordToBow")) {
        SetVelocityY(-1.0f);
    } else if ((m_arrowFired && m_secondArrowDelay <= 0.0f) || (IsOnGround() && GetBodyVY() <= 0.0f)) {
        if (t >= kTospelLeapDriftFrom) {
            if (!IsOnGround()) {
                if (m_body) m_body->AddMovementX(ApplyFacing(kTospelLeapDrift * back));
                m_unacceleratedRun = 0.6f;
                m_flags.SetFlags(kRunBySpeedRule);
            } else {
                m_flags.ClearFlags(kRunBySpeedRule);
            }
        }
    } else if (m_body) {
        m_body->AddMovementX(ApplyFacing((m_arrowFired ? kTospelLeapShotSpeed : kTospelLeapSpeed) * back));
    }
    if (m_state.PassedTime(kTospelLeapRiseFrom)) {
        if (m_anim) m_anim->PlaySequence("bowJumpBack", -1, 1.0f, false);
        PlaySound(kTospelSoundBowLeap);
    } else if (t > kTospelLeapRiseFrom) {
        const bool asked = IsFighterAttackPressed() || m_attackBuf >= 1;
        if (!m_arrowFired && t >= kLeapFireAfter && asked && !IsAnimPlaying("bowToSword")) {
            m_secondArrowDelay = kSecondArrowDelay;
            if (m_anim) m_anim->PlaySequence("bowJumpBackFire", 1, 1.0f, false);
            SetVelocityY(kTospelLeapHop);
            m_arrowFired = true;
            FireArrow(true);
        } else if (m_secondArrowDelay > 0.0f) {
            m_secondArrowDelay -= dt;
            if (m_secondArrowDelay > 0.0f) {
                if (m_secondArrowDelay <= 0.1f && m_anim) m_anim->PlaySequence("bowJumpBack", -1, 1.0f, false);
            } else {
                if (m_anim) m_anim->PlaySequence("bowJumpBackFire", 1, 1.0f, false);
                SetVelocityY(kTospelLeapHop);
                ApplyGravity();
                FireArrow(true);
                m_unacceleratedRun = 0.75f;
            }
        } else if (m_arrowFired && AnimEndedOn("bowJumpBackFire") && !IsOnGround() && m_anim) {
            m_anim->PlaySequence("bowJumpFall", -1, 1.0f, false);
        }
    }
    if (AnimEndedOn("bowToSword")) {
        if (IsOnGround()) {
            OnLand();
        } else {
            RequestState(kStateAir);
        }
        return;
    }
    if (IsOnGround() && GetBodyVY() <= 0.0f && t > 1.0f / 6.0f) {
        if (!m_state.IsStatePending() && m_anim && !IsAnimPlaying("bowToSword"))
            m_anim->PlaySequence("bowToSword", 1, 1.0f, false);
    } else if ((IsAnimPlaying("bowJumpFall") && m_anim->GetPlayTime() >= kTospelLeapFallFor) ||
               (IsAnimPlaying("bowJumpBack") && m_anim->GetPlayTime() >= kTospelLeapHangFor)) {
        RequestState(kStateAir);
    }
}

void btTospel::UpdateSwordToBlob() {
    MatchAnimToGround("swordToBlob", "swordToBlobAir");
    if (IsOnGround()) m_flags.ClearFlags(0x90000);
    if (IsFighterUpPressed()) {
        m_transformVertical = 1;
    } else if (IsFighterDownPressed()) {
        m_transformVertical = -1;
    }
    if (!AnimEnded()) return;
    SetBlobForm(true);
    const bool upward = IsFighterInputHeld0() || m_transformVertical == 1;
    if (upward && GetPosition().y <= ScreenTopMargin() && m_ceilingRiseCount == 0) {
        RequestState(kStateRise);
    } else if (!IsFighterInputHeld1() && m_transformVertical != -1) {
        RequestState(kStateBlob);
    } else {
        RequestState(kStateDive);
    }
}

void btTospel::UpdateTaunt(f32 dt) {
    if (IsFighterInputHeld1()) {
        m_tauntHoldTime += dt;
        const BattleManager* battle = GetBattle();
        const bool select = battle && battle->GetBattleState() == kBattleSelectState;
        if (m_tauntHoldTime >= TauntThreshold(select, IsComputerControlled()) && m_anim)
            m_anim->PlaySequence("blobTaunt", -1, 1.0f, false);
    } else {
        if (IsAnimPlaying("blobTaunt") && m_anim) m_anim->PlaySequence("blobIdle", -1, 1.0f, false);
        m_tauntHoldTime = 0.0f;
    }
}

void btTospel::DecelerateBlob(f32 t, f32 dt) {
    const bool sideways = IsFighterInputHeld2() || IsFighterInputHeld3();
    if (m_anim) m_anim->SetSpeed(sideways ? 1.5f : 1.0f);
    if (!sideways && t > 1.0f / 15.0f) DecelerateX(GetMovement().runDecel * dt);
}

void btTospel::UpdateBlob(f32 t, f32 dt) {
    if (IsOnGround()) {
        ResetAirActions();
        m_flags.SetFlags(kTospelBlobPassWord);
    } else {
        m_flags.ClearFlags(kTospelBlobPassWord);
    }
    DecelerateBlob(t, dt);
    UpdateTaunt(dt);
}

void btTospel::UpdateCling(f32 t, f32 dt) {
    DecelerateBlob(t, dt);
    if (t > kClingShakeAfter && m_anim && (m_state.GetUpdateCount() % 2) == 0) {
        tbVector3 offset = m_anim->GetOffset();
        offset.x = offset.x > 0.0f ? -kTospelShake : kTospelShake;
        m_anim->SetOffset(offset);
    }
    bool letGo = false;
    if (!m_atScreenTop) {
        if (!ProbeAhead(kTospelProbe, kTospelProbe)) {
            // The ceiling ends ahead: he stops at its edge.
            m_speedX = 0.0f;
            if (m_body) m_body->SetMovement(tbVector3());
        }
        letGo = !m_body || !m_body->IsTouchingCeiling();
    } else {
        letGo = std::fabs(GetPosition().y - ScreenTopMargin()) >= kScreenTopBand;
    }
    UpdateTaunt(dt);
    if (letGo || IsFighterJumpPressed() || t > kClingLetGoAfter) {
        RequestState(kStateLetGo);
    } else if (IsFighterItemPressedBuffered()) {
        RequestState(kStateDive);
    }
}

void btTospel::UpdateRise() {
    if (IsAnimPlaying("blobToCeilingIntro") && AnimEnded() && m_anim)
        m_anim->PlaySequence("blobToCeilingIdle", -1, 1.0f, false);
    if (IsAnimPlaying("blobToCeilingIdle")) {
        SetVelocityY(kRiseSpeed);
        m_flags.SetFlags(0x90000);
        m_unacceleratedRun = 1.3f;
    }
    if (m_body && m_body->IsTouchingCeiling()) {
        m_atScreenTop = false;
        SetVelocityY(0.0f);
        RequestState(kStateCling);
    } else if (GetPosition().y >= ScreenTopMargin()) {
        m_atScreenTop = true;
        SetVelocityY(0.0f);
        RequestState(kStateCling);
        tbVector3 at = GetPosition();
        at.y = ScreenTopMargin();
        SetPosition(at, false);
    }
}

void btTospel::LeaveHanging(int32 next) {
    ResetMaxFallSpeed();
    if (m_anim) {
        tbVector3 offset = m_anim->GetOffset();
        offset.x = 0.0f;
        m_anim->SetOffset(offset);
    }
    if (next != kStateDive && next != kStateLetGo && next != kStateClawDrop) {
        if (IsUpsideDown()) FlipVertical();
        if (m_anim) m_anim->SetScale(tbVector3(1.0f, 1.0f, 0.0f));
        AlignSpriteToBody();
        if (m_anim) {
            m_savedSpriteOffset = m_anim->GetOffset();
            m_anim->SetAngle(0.0f);
        }
    }
    if (next == kStateLaunchedUp) ApplyGravity();
    if (m_teleportPlatform && m_teleportPlatform->IsVisible()) {
        m_teleportPlatform->SetVisible(false);
        m_teleportPlatform->SetSpeed(0.0f);
        if (tbEnv* env = GetEnv()) {
            const f32 y = m_anim ? m_anim->GetOffset().y : 0.0f;
            auto* outro =
                new (std::nothrow) AnimEffect(env, GetPosition() + tbVector3(ApplyFacing(0.2f), y + 0.3f, 0.0f),
                                              kPlatformBundle, "teleportalOutro", 0, IsFacingLeft());
            if (outro) {
                if (outro->GetAnim()) {
                    outro->GetAnim()->SetFrame(1);
                    outro->GetAnim()->SetSpeed(1.2f);
                }
                outro->FlipVertical();
                outro->SetDepth(kTospelPlatformDepth);
                env->AddActor(outro);
            }
        }
    }
}

void btTospel::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    switch (left) {
        case kStateSlash:
            m_speedFactor = 0.0f;
            SetPassByte(false);
            return;
        case kStateClawSpin:
            SetFallingByte(false);
            ApplyGravity();
            return;
        case kStateBlobToSword: SetBlobForm(false); return;
        case kStateCling:
        case kStateLetGo:
        case kStateDive: LeaveHanging(next); return;
        case kStateClawDrop:
            SetBlobForm(false);
            LeaveHanging(next);
            return;
        case kStateBow:
        case kStateBowAir:
        case kStateBowLeap:
        case kStateSwordToBlob:
        case kStateBlob:
        case kStateRise: return;
        case kStateSkid:
            if ((next == kStateJump || next == kStateAir) && m_skidFromDash) m_speedFactor = kDashFactor;
            if (next != kStateRun) m_skidFromDash = false;
            break;
        default: break;
    }
    btPlayer::OnExitState();
}
