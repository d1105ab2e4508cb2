#include "fighters/btVezadIzivav.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAIMovementConfig.h"
#include "fighters/BattleAIScoreCurve.h"
#include "fighters/FighterTrailComponent.h"
#include "fighters/btKelbunSnowball.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvAutoScroll.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "versus/BattleUnlocks.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kSpadeSlash = {1.0f, 20.0f, {0.45f, 1.3f, 0.0f}, 3, 5, 1.0f / 12.0f, 1.5f, 0};
const AttackDef kSpadeDashSlash = {1.0f, 20.0f, {0.56f, 1.38f, 0.0f}, 3, 5, 1.0f / 12.0f, 1.5f, 0};
const AttackDef kSpadeDownThrust = {1.0f, 34.0f, {0.0f, -1.0f, 0.0f}, 4, 4, 0.0f, 0.5f, 0x42};
const AttackDef kSpadeDash = {1.0f, 24.0f, {-0.2f, 1.4f, 0.0f}, 19, 1, 0.533333f, 1.5f, 0};
const AttackDef kSpadeKick = {1.0f, 24.0f, {0.6f, 1.1f, 0.0f}, 0, 1, 0.0f, 0.5f, 0};

constexpr uint32 kSpadeSlashWord = 0x3C00080, kSpadeSlashAirWord = 0x1C90080, kSpadeThrustWord = 0x6900C0;
constexpr uint32 kSpadeLandWord = 0x80, kSpadeChargeWord = 0x4800C0, kSpadeDashWord = 0xC00080;
constexpr uint32 kSpadeStopWord = 0x2400C90, kSpadeWallWord = 0x2400880, kSpadeWindUpWord = 0x4000C0;
constexpr uint32 kSpadeKickWord = 0x3C80080, kSpadeWallOpen = 0x414, kSpadeGroundSlide = 0x2000000;
constexpr uint32 kSpadeParried = 0x4000, kSpadePogoFlags = 0x82, kSpadeSpecialFlags = 0x60;
constexpr uint32 kSpadeSnowballHit = 0x8000, kSpadeHitStopKept = 0xC000, kSpadeKnockbackDamp = 0x4000;
constexpr uint32 kSpadeBoxMask = 0x8287, kSpadeRayMask = 0x82C7, kSpadeNoSnowGround = 0x20200;
constexpr f32 kSpadeFriction = 31.0f, kSpadeDashFriction = 72.85f, kSpadeKickFriction = 105.0f;
constexpr f32 kSpadeJitter = 40.0f, kSpadeJitterTime = 0.5f, kSpadeJitterScale = 0.04f;
constexpr f32 kSpadeHopTime = 0.4f, kSpadeHangTime = 0.55f, kSpadeHopPush = 8.0f, kSpadeHangGravity = 0.3f;
constexpr f32 kSpadeThrustGravity = 1.5f, kSpadeThrustLimit = 1.25f, kSpadeGlideLimit = 10.0f;
/// How far either way of the slam's landing as read its plunge is looked at, in steps.
constexpr int32 kSpadeAILandingProbes = 3;
constexpr f32 kSpadeAILandingStep = 0.1f;
constexpr f32 kSpadeGlideFall = -2.0f, kSpadeNudgeSpeed = 27.0f, kSpadeNudgeAhead = 1.28f, kSpadeNudgeDrop = -1.6f;
constexpr f32 kSpadeLandShake = 0.3f, kSpadeLandAttackOff = 1.0f / 15.0f;
constexpr f32 kSpadeChargeGround = 0.15f, kSpadeChargeAir = 1.0f / 15.0f;
constexpr f32 kSpadeDashGravityAt = 0.2f, kSpadeDashOpenAt = 0.1f, kSpadeStepAhead = 0.8f, kSpadeStepUp = 1.6f;
constexpr f32 kSpadeStopJumpAt = 0.1f, kSpadeStopEnd = 0.2f;
constexpr f32 kSpadeWallBack = 4.5f, kSpadeWallBackTime = 0.3f, kSpadeWallOpenAt = 0.3666667f, kSpadeWallEnd = 0.5f;
constexpr f32 kSpadeWallShake = 2.0f, kSpadeWallShakeTime = 0.1f;
constexpr f32 kSpadeSlashSoundAt = 1.0f / 12.0f, kSpadeSlashJumpAt = 0.25f, kSpadeKickSoundAt = 0.2f;
constexpr f32 kSpadeJumpDownAttack = 0.2f, kSpadeLaunchDownAttack = 0.1333333f;
constexpr f32 kSpadeSnowAhead = 1.6f, kSpadeSnowSpeed = 16.0f, kSpadeSnowGuard = 0.2f;
constexpr f32 kSpadeRunAnimSpeed = 1.5f, kSpadeHitStop = 0.15f, kSpadeKnockbackScale = 0.6f;
constexpr f32 kSpadeNudgeWidth = 0.15f, kSpadeCarryGround = 0.2f;
/// The dash runs about this long before the computer's stick held back stops it (2 to 7 frames
/// seen on the citadel).
constexpr f32 kSpadeAIDashReadTime = 0.1f;
/// The stop's own push rides on the run's, so it slides him at twice the speed it keeps as its
/// friction wears the dash's off (6.8 measured from a dash stopped as it starts).
constexpr f32 kSpadeAIStopSlide =
    2.0f * (btVezadIzivav::kDashSpeed * kSpadeStopEnd - 0.5f * kSpadeDashFriction * kSpadeStopEnd * kSpadeStopEnd);
/// The least way a dash stopped as soon as the computer can carries him.
constexpr f32 kSpadeAIDashLeast = btVezadIzivav::kDashSpeed * kSpadeAIDashReadTime + kSpadeAIStopSlide;
/// The dash's slide is looked along in these steps, the box raised this far off the ground it
/// leaves (the navigator's box stands a little deeper than his) so that only a wall stops the
/// look and a one-way top holds the fall.
constexpr f32 kSpadeAISlideStep = 0.25f, kSpadeAISlideLift = 0.2f;
constexpr int32 kSpadeSoundThrust = 109, kSpadeSoundLand = 346, kSpadeSoundLandThud = 199, kSpadeSoundDash = 341;
constexpr int32 kSpadeSoundStop = 808, kSpadeSoundWall = 785, kSpadeSoundSlash = 312, kSpadeSoundKick = 340;
constexpr int32 kSpadeSoundBounce = 310;
constexpr int32 kSpadeSpecialTargets[] = {88, 252};
constexpr uint32 kSpadeMaxSnowballs = 128;

using SpadeParams = BattleAIAttackParameters;
using SpadeCurve = BattleAIScoreCurve;

const tbVector3 kSpadeThrowGravity(0.0f, -64.0f, 0.0f);

const SpadeParams kSpadeReach = SpadeParams::Melee(7.0f, 2.35f, -0.15f);
const SpadeParams kSpadeReachFar = SpadeParams::Melee(7.1f, 2.35f, -0.15f);

SpadeParams SpadeCustom() {
    SpadeParams p;
    p.m_type = SpadeParams::kNoAttack;
    return p;
}

SpadeParams SpadeMeleeThrow(f32 c) {
    SpadeParams p;
    SpadeParams::MakeMeleeGrenade(&p, {1.15f, {24.0f, 0.0f, 0.0f}, {0.0f, -96.0f, 0.0f}, 1.0f, 0.0f, c, 24.0f}, 0.0f);
    return p;
}

BattleAIAttackEntry SpadePlowRow() {
    BattleAIAttackEntry row =
        BattleAIAttackEntry::Row(
            2, "Plow", {btVezadIzivav::kStateDashCharge, btVezadIzivav::kStateDash, btVezadIzivav::kStateDashStop})
            .Class(5)
            .Flags(0x647)
            .Time(7.0f / 60.0f)
            .Records(SpadeParams::Melee(4.9f, 1.15f, -0.95f), SpadeMeleeThrow(-2.2f), SpadeMeleeThrow(0.0f))
            .Curve(SpadeCurve::Kind2(1.0f, 1.0f));
    row.m_ints[0] = 1;
    row.m_ints[1] = 1;
    row.m_ints[2] = -1;
    return row;
}

// The computer travels by dash, and by a hop.
const BattleAIMovementConfig kSpadeMovements[] = {
    {4, {22.4f, 0.0f, 0.0f}, 1, 2, -1, 0x1500, 3, 0x1402, {0, 0, 0, 0}},
    {5, {4.8f, 4.8f, 0.0f}, 1, 1, -1, 0x1501, 3, 8, {0, 2, 0, 0}},
};

}  // namespace

const BattleAIAttackEntry btVezadIzivav::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Slash", {kStateDigSlash, kStateDigSlashAir})
        .Class(0)
        .Flags(7)
        .Time(1.0f / 12.0f)
        .Records(SpadeParams::Melee(7.0f, 2.35f, -0.15f), kSpadeReach, kSpadeReachFar)
        .Curve(SpadeCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(1, "Slam", {kStateDownThrust, kStateDownThrustLand})
        .Class(2)
        .Flags(3)
        .Time(0.5f)
        .Records(SpadeParams::MeleeWord(1.7f, 1.9f, -2.2f, 2), SpadeParams::Drop(1.7f, 1.9f, -2.2f, 0.0f),
                 SpadeParams::Drop(11.2f, 8.0f, -3.2f, 0.0f))
        .Curve(SpadeCurve::Kind3(1.0f, 1.5f)),
    SpadePlowRow(),
    BattleAIAttackEntry::Row(3, "Kick", {kStateKick})
        .Class(1)
        .Flags(0x247)
        .Time(4.0f / 15.0f)
        .Records(SpadeParams::Melee(6.6f, 0.95f, -1.0f),
                 SpadeParams::Grenade({1.9f, {16.0f, 0.0f, 0.0f}, kSpadeThrowGravity, 2.0f, 1.2f, -2.2f, 16.0f}),
                 SpadeParams::Grenade({1.9f, {16.0f, 0.0f, 0.0f}, kSpadeThrowGravity, 2.0f, 1.2f, 0.0f, 16.0f}))
        .Curve(SpadeCurve::Kind4(1.0f, 3.0f)),
    BattleAIAttackEntry::Row(4, "Slash Snow", {kStateDigSlash, kStateDigSlashAir})
        .Class(0)
        .Flags(7)
        .Records(SpadeCustom(), SpadeCustom(), SpadeCustom())
        .Curve(SpadeCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(5, "Scoop Snow", {kStateDigSlash, kStateDigSlashAir})
        .Class(16)
        .Flags(0x1000)
        .Records(SpadeParams::Grenade({1.9f, {19.0f, 32.5f, 0.0f}, kSpadeThrowGravity, 1.5f, 0.6f, 0.1f, 9.0f}),
                 SpadeParams::Grenade({1.9f, {19.0f, 32.5f, 0.0f}, kSpadeThrowGravity, 1.5f, 0.6f, 0.1f, 9.0f}),
                 SpadeParams::Grenade({1.9f, {19.0f, 32.5f, 0.0f}, kSpadeThrowGravity, 1.5f, 0.6f, 0.1f, 9.0f}))
        .Curve(SpadeCurve::Kind1(1.0f, 2.0f)),
};

btVezadIzivav::btVezadIzivav(tbEnv* env, const FighterDef& def) : btPlayer(env, def), m_dashCarry(nullptr, 0.0f, 0.0f) {
    SetCharacterType(kCharacterId);
    SetHasChargeAttack(true);
    SetArrowHeight(5.5f);
    if (m_leaderTrail) m_leaderTrail->SetRadius(kTrailRadius);
    m_jitter.SetMagnitude(1.0f);
    m_jitter.SetDuration(1.0f);
    m_jitter.m_shakeX = m_jitter.m_shakeY = 1;
    m_dashCarry.SetTargets(env, m_body);
    m_dashCarry.SetIceFactor(kSpadeCarryGround);
    AddComponent(&m_dashCarry, false);
    SetAttacks(kAttackRowCount, s_attackParameters);
    if (BattleAIBrain* brain = GetBrain())
        brain->SetMovementConfigurations(int32(sizeof(kSpadeMovements) / sizeof(kSpadeMovements[0])), kSpadeMovements);
}

btVezadIzivav::~btVezadIzivav() {
    RemoveComponent(&m_dashCarry);
    for (tbActorRef& victim : m_dashVictims) victim.Set(nullptr);
}

void btVezadIzivav::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_anim) m_anim->PlaySequence(name, loops, speed, restart);
}

void btVezadIzivav::RearmBuffers(bool attack, bool jump, bool special) {
    if (attack && m_attackBuf > 0) m_attackBuf = kBufferFrames;
    if (jump && m_jumpBuf > 0) m_jumpBuf = kBufferFrames;
    if (special && m_itemBuf > 0) m_itemBuf = kBufferFrames;
}

bool btVezadIzivav::AfterDash() const {
    const int32 previous = m_state.GetPreviousState();
    return previous >= kStateDashCharge && previous <= kStateWallHit;
}

bool btVezadIzivav::IsSlashWindUp() const { return Playing("digSlash") && m_anim && m_anim->GetFrame() <= 1; }

bool btVezadIzivav::IsPogoHit(uint32 hitFlags, bool specialTarget) {
    return ((hitFlags & kSpadePogoFlags) && !(hitFlags & kSpadeParried)) ||
           (specialTarget && (hitFlags & kSpadeSpecialFlags));
}

f32 btVezadIzivav::SlashFriction(int32 previous) {
    return (previous >= kStateDashCharge && previous <= kStateWallHit) ? kSpadeDashFriction : kSpadeFriction;
}

bool btVezadIzivav::IsFreeBox(const tbVector3& centre, f32 extraWidth) const {
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    if (!world || !m_body) return false;
    const tbVector3 half = m_body->GetHalfExtents();
    return !world->QueryShape(tbShape(centre, half.x + extraWidth, half.y, half.z), kSpadeBoxMask, 0, false, 0);
}

void btVezadIzivav::StartJitter() {
    if (m_anim) m_savedAnimOffset = m_anim->GetOffset();
    m_jitter.SetMagnitude(kSpadeJitter);
    m_jitter.SetDuration(kSpadeJitterTime);
}

void btVezadIzivav::UpdateJitter(f32 dt) {
    if (!m_anim) return;
    m_jitter.Update(dt);
    const tbVector3& shake = m_jitter.GetOffset();
    m_anim->SetOffset(m_savedAnimOffset + tbVector3(shake.x * kSpadeJitterScale, shake.y * kSpadeJitterScale, 0.0f));
}

void btVezadIzivav::RestoreAnimOffset() {
    if (m_anim) m_anim->SetOffset(m_savedAnimOffset);
}

void btVezadIzivav::LeaveToRunOrIdle() {
    const bool left = IsFighterInputHeld2(), right = IsFighterInputHeld3();
    if (left || right) {
        m_speedX = left ? -m_move.maxRunSpeed : m_move.maxRunSpeed;
        RequestState(kStateRun);
    } else {
        RequestState(kStateIdle);
    }
}

// --- Overrides ------------------------------------------------------------------------------------

void btVezadIzivav::PostUpdate(f32 dt) {
    btPlayer::PostUpdate(dt);
    m_objectRefs.SetHiddenAll(kSnowballGroup, HasActorFlag1());
}

void btVezadIzivav::OnWrapped(const tbVector3& offset) {
    if (offset.y != 0.0f && m_state.GetState() == kStateDownThrust) RequestState(kStateAir);
    btPlayer::OnWrapped(offset);
}

bool btVezadIzivav::RequestAction(int32 kind) {
    switch (kind) {
        case kAction_Attack: RequestState(IsOnGround() ? kStateDigSlash : kStateDigSlashAir, true); return true;
        case kAction_Special: RequestState(kStateKick, true); return true;
        case kAction_Down: RequestState(kStateDownThrust, true); return true;
        case kAction_FullChargeRelease: RequestState(kStateDashCharge); return true;
        default: return btPlayer::RequestAction(kind);
    }
}

int32 btVezadIzivav::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    switch (row) {
        case 2:
            return IsOnGround() ? btPlayer::GetMoveBlockReason(row, opportunity)
                                : GetBlockReasonOr(row, opportunity, 1);
        case 3: {
            const bool noSnow = m_objectRefs.IsFull(kSnowballGroup) || !IsOnGround() ||
                                (m_body && (m_body->GetGroundCategories() & kSpadeNoSnowGround));
            return noSnow ? GetBlockReasonOr(row, opportunity, 1) : btPlayer::GetMoveBlockReason(row, opportunity);
        }
        case 4: return m_objectRefs.Count(kSnowballGroup) == 0 ? 5 : btPlayer::GetMoveBlockReason(row, opportunity);
        case 5: return 5;
        default: return btPlayer::GetMoveBlockReason(row, opportunity);
    }
}

bool btVezadIzivav::GetAIAttackHoldTime(int32 row, f32* seconds) const {
    (void)seconds;
    if (row != 2 || IsOnGround()) return true;
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    if (!world || !m_body) return false;
    const tbVector3 at = GetPosition();
    const tbVector3 half = m_body->GetHalfExtents();
    for (f32 x : {at.x - half.x, at.x + half.x, at.x}) {
        if (world->RayCast(tbVector3(x, at.y, 0.0f), tbVector3(x, at.y - (half.y + 0.5f), 0.0f), kSpadeRayMask).m_hit)
            return true;
    }
    return false;
}

bool btVezadIzivav::IsAIRowLost(int32 row, int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !m_body || !brain->GetNavigator().GetGraph()) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    // The dash turns him to the stick as it charges; however soon it is stopped, its stop slides
    // him on: on the citadel, dashes toward the middle pit from 3.8 and 4.7 short of it slid in.
    if (row == kPlowRow)
        return direction != 0 && ((IsOnGround() && navigator.IsEdgeDeadly(this, direction, kSpadeAIDashLeast)) ||
                                  IsAIPlowSlideLost(direction));
    return row == kSlamRow && IsAISlamLost(direction);
}

bool btVezadIzivav::IsAIPlowSlideLost(int32 direction) const {
    // The slide goes on past an end onto lower ground, as off a step or a ledge over the floor,
    // and a charge held as he comes down lets go on landing: on the citadel, dashes from the
    // step beside the floor, from the ledge over the right gap's floor and from a charge held
    // down onto the floor ran on into the middle pit or the gap.
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    const BattleNavGraph& graph = *navigator.GetGraph();
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight + kSpadeAISlideLift;
    for (f32 d = kSpadeAISlideStep; d <= kSpadeAIDashLeast; d += kSpadeAISlideStep) {
        const f32 x = GetPosition().x + f32(direction) * d;
        // A wall ends the stop's slide (its hop back comes down where it started).
        if (!graph.IsBodyClear(x, feet)) return false;
        if (navigator.IsFallLost(x, feet)) return true;
    }
    return false;
}

bool btVezadIzivav::IsAIClimbLost(int32 row, int32 direction) const {
    // Coming down onto a platform's corner, the navigator may take the slam for a climb onto
    // it: its hop, steered toward the corner, carried him on over the platform and past its
    // far end (on the citadel, from over the right platform's inner corner out past its outer
    // end). The climb steers toward the ledge through the hop. Down a gap, under the ground's
    // top, the slam is all there is to climb with.
    if (row != kSlamRow || !IsAIBoxOverGround()) return false;
    return IsAISlamLost(direction) ||
           (direction != 0 && IsAISlamHopLost(f32(direction), f32(direction) * m_move.maxRunSpeed));
}

bool btVezadIzivav::IsAIBoxOverGround() const {
    if (IsOnGround()) return true;
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    const BattleNavGraph& graph = *navigator.GetGraph();
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const f32 feet = GetPosition().y - mover.halfHeight;
    // A side beside a ground's face, under its top, is over nothing he lands on.
    for (const f32 side : {-1.0f, 1.0f}) {
        const f32 x = GetPosition().x + side * mover.halfWidth;
        if (graph.FindSurfaceBelow(x, feet) >= 0 && graph.IsBodyClear(x, feet) && !navigator.IsFallDeadly(x, feet))
            return true;
    }
    return false;
}

bool btVezadIzivav::IsAISlamHopLost(f32 facing, f32 drift, f32 lead) const {
    // The hop carries him on at his speed and its push the way he faces; the plunge then comes
    // straight down, too fast for the drift to bring it back.
    return IsAISlamLandingLost(GetPosition().x + lead + (drift + facing * kSpadeHopPush) * kSpadeHopTime);
}

bool btVezadIzivav::IsAISlamLandingLost(f32 x) const {
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    // Where it lands within the nudge's reach of an end, the nudge puts him off it: on the
    // citadel, slams from beside the side platforms came down on their outer corners and were
    // nudged into the kill box.
    // The landing itself is read a little either way (on the citadel a slam came down 0.12
    // past the read): the gap between the floor's end and a side platform, hardly wider than
    // his body, takes a plunge only within a fifth of its middle.
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    for (int32 i = -kSpadeAILandingProbes; i <= kSpadeAILandingProbes; ++i) {
        if (navigator.IsFallDeadly(x + f32(i) * kSpadeAILandingStep, feet)) return true;
    }
    return navigator.IsFallDeadly(x - kSpadeNudgeAhead, feet) || navigator.IsFallDeadly(x + kSpadeNudgeAhead, feet);
}

void btVezadIzivav::UpdateControl(f32 dt) {
    KeepAISlamDriftOffLostFall();
    // In the air the slash drifts the way the stick is held, and down on ground it slides on
    // with that drift under its friction (a stick held as it lands starts the slide at his run
    // speed): come down on the citadel's floor by its right end and on the left platform by its
    // inner corner, the slash slid him 1.5 on, over the end into the gap.
    if (m_state.GetState() == kStateDigSlashAir) ReleaseAIStickOverLostSlide(kAISlashSlide);
    btPlayer::UpdateControl(dt);
}

void btVezadIzivav::KeepAISlamDriftOffLostFall() {
    // Through the hop, its hang and the plunge the slam drifts him at his full run speed the way
    // the stick is held, whenever it is pressed (the drift left in the hang is reckoned, as the
    // hop's is): the travel's steer pressed a few frames after a slam from beside the citadel's
    // middle pit drifted him 6 over to its lip, where the plunge slipped in.
    if (m_state.GetState() != kStateDownThrust || !ReadsVirtualPad() || !GetBrain()->GetNavigator().GetGraph()) return;
    const f32 t = m_state.GetTimeInState();
    // Once let go, the stick stays let go down the plunge: near the hop's top a one-way top just
    // over his feet reads as ground to come down on, which the plunge goes through.
    if (!m_aiSlamDriftLetGo && t >= kSpadeHangTime) return;
    const f32 push = ApplyFacing(kSpadeHopPush) * std::max(0.0f, kSpadeHopTime - t);
    const f32 drift = m_move.maxRunSpeed * std::max(0.0f, kSpadeHangTime - t);
    // Let go, he comes down where the push alone takes him; one lost that way too is the way back's.
    const f32 letGo = GetPosition().x + push;
    if (!m_aiSlamDriftLetGo && IsAISlamLandingLost(letGo)) return;
    using B = BattleAICommandInput;
    for (const int32 side : {-1, 1}) {
        const int32 button = side < 0 ? B::kButton_Left : B::kButton_Right;
        if (!m_aiInput.IsDown(button)) continue;
        if (m_aiSlamDriftLetGo || IsAISlamLandingLost(letGo + f32(side) * drift)) {
            m_aiInput.Release(button);
            m_aiSlamDriftLetGo = true;
        }
    }
}

bool btVezadIzivav::IsAISlamLost(int32 direction) const {
    // His run or drift, and what is left of a dash's carry (the body's velocity holds neither).
    const f32 speed = m_speedX + (m_dashCarry.IsRunning() ? m_dashCarry.GetSpeed() : 0.0f);
    // Pressed the other way, the stick may turn him before the hop.
    const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
    const bool turned = direction != 0 && f32(direction) != facing;
    if (IsAISlamHopLost(facing, speed) || (turned && IsAISlamHopLost(f32(direction), speed))) return true;
    // A stick held as the hop starts turns him to it and drifts him on its way at his full
    // speed: the brain's turn toward the way the slam is pressed, or the travel's steer held on
    // through a slam pressed the other way (on the citadel both carried him 7 on, out past the
    // right platform or over its corner into the gap, where his drift of the moment had him
    // coming down short of them).
    using B = BattleAICommandInput;
    const int32 stick = m_aiInput.IsDown(B::kButton_Right) ? 1 : (m_aiInput.IsDown(B::kButton_Left) ? -1 : 0);
    for (const int32 way : {turned ? direction : 0, stick}) {
        if (way != 0 && IsAISlamHopLost(f32(way), f32(way) * m_move.maxRunSpeed)) return true;
    }
    return IsAISlamJumpLost(turned ? direction : 0, stick);
}

bool btVezadIzivav::IsAISlamJumpLost(int32 turn, int32 stick) const {
    // Pressed on the ground, the slam waits for the jump it starts with, and a stick held (the
    // brain's turn or the travel's steer) drifts that jump on before the hop: on the citadel,
    // slams pressed with the steer held toward the floor's right end were carried 2.0 on by the
    // jump, and the hop's push took them over the end though the stick was let go in the hop.
    if (!IsOnGround()) return false;
    for (const int32 way : {turn, stick}) {
        if (way != 0 && IsAISlamHopLost(f32(way), 0.0f, f32(way) * kAISlamJumpLead)) return true;
    }
    return false;
}

void btVezadIzivav::GetAIMoveDefaults(int32* a, int32* b, int32* c) const {
    *a = int32(m_chargeTime);
    *b = int32(m_releasedCharge);
    *c = 5;
}

void btVezadIzivav::OnVictimHit(btPlayer* victim, const AttackData* hit) {
    if (victim) {
        const int32 index = victim->GetPlayerIndex();
        if (index >= 0 && index < 8) m_dashVictims[index].Set(hit && hit->GetId() == m_dashAttackId ? victim : nullptr);
    }
    btPlayer::OnVictimHit(victim, hit);
}

void btVezadIzivav::RecordDamageDealt(btPlayer* victim, const AttackData* hit) {
    if (hit) {
        if (hit->GetId() == m_dashAttackId) ++m_dashHitCount;
    } else if (victim) {
        const int32 index = victim->GetPlayerIndex();
        if (index >= 0 && index < 8 && m_dashVictims[index].Get()) ++m_dashHitCount;
    }
    if (m_dashHitCount >= 2 && !IsComputerSlot()) BattleUnlocks::Grant(kDoubleStrikeUnlock, true, m_playerIndex);
    btPlayer::RecordDamageDealt(victim, hit);
}

void btVezadIzivav::OnAttackLanded(CombatCore* target, uint32 flags) {
    const bool hurtPending = m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState());
    if (hurtPending || m_combat.IsLandedByExtraShape()) {
        btPlayer::OnAttackLanded(target, flags);
        return;
    }
    const tbActor* struck = target ? target->GetOwnerEntity() : nullptr;
    bool special = false;
    for (int32 type : kSpadeSpecialTargets) special = special || (struck && struck->GetTypeKey() == type);
    const int32 state = m_state.GetState();
    if (state == kStateDownThrust && IsPogoHit(flags, special) &&
        (!m_state.IsStatePending() || m_state.GetPendingState() == kStateDownThrustLand)) {
        SetVelocity(tbVector3(0.0f, m_bounceSpeed, 0.0f));
        RequestState(kStateDownThrust, true);
        PlaySound(kSpadeSoundBounce);
    }
    if (state == kStateDash && !(flags & kSpadeParried) && struck && struck->GetTypeKey() == btKelbunSnowball::kTypeKey)
        flags |= kSpadeSnowballHit;
    const f32 hitStop = GetHitStopTime();
    btPlayer::OnAttackLanded(target, flags);
    if (state == kStateDash && GetHitStopTime() != hitStop && !(flags & kSpadeHitStopKept)) {
        m_combat.SetInvulnerableTime(kSpadeHitStop);
        if (m_anim) m_anim->SetFrameTimeLeft(kSpadeHitStop);
        m_hitStopTime = kSpadeHitStop;
    }
    if (m_flags.HasAnyFlag(kSpadeKnockbackDamp) && m_knockback.GetSpeed() != 0.0f)
        m_knockback.SetSpeed(m_knockback.GetSpeed() * kSpadeKnockbackScale);
}

// --- States ---------------------------------------------------------------------------------------

void btVezadIzivav::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    m_scoopWindow = false;
    m_slashActive = false;
    m_snowballsSpawned = 0;
    // Every jump starts with the wind-up.
    if (state == kStateJump && !m_windUpDone) {
        RequestState(kStateJumpWindUp, true);
        return;
    }
    // A wind-up spent on anything but a jump does not count for the next one.
    if (state != kStateJump && state != kStateJumpWindUp && state != kStateDashCharge && state != kStateDash &&
        state != kStateDashStop && state != kStateWallHit)
        m_windUpDone = false;
    const f32 speed = std::fabs(m_speedX);
    btPlayer::OnEnterState();
    const bool ground = IsOnGround();
    switch (state) {
        case kStateRun:
            if (m_anim) m_anim->SetSpeed(kSpadeRunAnimSpeed);
            return;
        case kStateJump:
            if (m_jumpFromDash) {
                m_dashCarry.Start(ApplyFacing(speed), kDashCarryTime, ApplyFacing(kDashCarryDecel));
                m_jumpFromDash = false;
                if (m_chargeTime <= 1.0f / 12.0f) m_chargeTime = m_charge = 0.0f;
            }
            return;
        case kStateDigSlash:
        case kStateDigSlashAir: EnterDigSlash(state, previous); return;
        case kStateDownThrust: EnterDownThrust(previous); return;
        case kStateDownThrustLand:
            m_flags.SetFlagWord(kSpadeLandWord);
            Play("downThrustLand", -1);
            SetVelocity(tbVector3());
            m_speedX = 0.0f;
            PlaySound(kSpadeSoundLand);
            PlaySound(kSpadeSoundLandThud);
            return;
        case kStateDashCharge: EnterDashCharge(ground); return;
        case kStateDash: EnterDash(ground); return;
        case kStateDashStop: EnterDashStop(ground); return;
        case kStateWallHit: EnterWallHit(previous); return;
        case kStateJumpWindUp:
            m_flags.SetFlagWord(kSpadeWindUpWord);
            StartJitter();
            Play("jumpIntro", -1);
            m_windUpDone = true;
            return;
        case kStateKick:
            TryTurnAround();
            m_flags.SetFlagWord(kSpadeKickWord);
            Play("kick", 1);
            SetVelocity(tbVector3(0.0f, GetBodyVelocity().y, 0.0f));
            SetupCombatCore(kSpadeKick, false);
            return;
        default: return;
    }
}

void btVezadIzivav::EnterDigSlash(int32 state, int32 previous) {
    const bool air = state == kStateDigSlashAir;
    m_charge = 0.0f;
    TryTurnAround();
    m_flags.SetFlagWord(air ? kSpadeSlashAirWord : kSpadeSlashWord);
    Play(air ? "digSlashAir" : "digSlash", 1, 1.0f, true);
    m_attackBuf = 0;
    SetupCombatCore(m_slashFromDash ? kSpadeDashSlash : kSpadeSlash, false);
    if (m_slashFromDash && m_anim) m_anim->SetFrame(1);
    m_slashActive = true;
    if (!air) m_slashFromDash = false;
    if (air && (m_jumpHoldTime > 0.0f || previous == kStateJump)) m_flags.SetFlags(kJumpPhysics);
}

void btVezadIzivav::EnterDownThrust(int32 previous) {
    m_flags.SetFlagWord(kSpadeThrustWord);
    if (previous != kStateDownThrust) PlaySound(kSpadeSoundThrust);
    Play("downThrust", 1, 1.0f, true);
    SetVelocityY(kThrustRise);
    SetupCombatCore(kSpadeDownThrust, false);
    SetBodyGravity(kSpadeThrustGravity * m_gravity);
    SetCeilingStop(false);
    m_combat.SetAttackEnabled(false);
    m_knockback.SetSpeed(0.0f);
    m_landingNudges = 0;
    m_aiSlamDriftLetGo = false;
    m_plungeHitCeiling = false;
    m_plungeGliding = false;
}

void btVezadIzivav::EnterDashCharge(bool ground) {
    TryTurnAround();
    m_flags.SetFlagWord(kSpadeChargeWord);
    StartJitter();
    Play("dashAntic", -1);
    m_windUpDone = true;
    m_slashFromDash = false;
    SetVelocity(tbVector3());
    if (!ground) SetBodyGravity(0.0f);
}

void btVezadIzivav::EnterDash(bool ground) {
    m_flags.SetFlagWord(kSpadeDashWord);
    m_dashGrounded = ground;
    Play(ground ? "dash" : "dashIntro", -1);
    TryTurnAround();
    m_speedX = 0.0f;
    SetVelocity(tbVector3());
    if (!ground) SetBodyGravity(0.0f);
    m_combat.SetAttack(kSpadeDash);
    m_dashHitCount = 0;
    m_dashAttackId = m_combat.GetAttackData().GetId();
    PlaySound(kSpadeSoundDash);
    m_slashFromDash = false;
    m_slashActive = true;
}

void btVezadIzivav::EnterDashStop(bool ground) {
    m_flags.SetFlagWord(kSpadeStopWord);
    m_dashGrounded = ground;
    m_sound.Stop(kSpadeSoundDash, true);
    PlaySound(kSpadeSoundStop);
    if (m_jumpFromDash) {
        Play("jumpIntro", -1, 1.0f, true);
        StartJitter();
    } else if (m_slashFromDash) {
        Play("digSlash", -1, 0.0f, true);
        m_slashActive = true;
    } else {
        Play("skid", -1, 1.0f, true);
    }
}

void btVezadIzivav::EnterWallHit(int32 previous) {
    if (previous == kStateDashStop) FlipFacing();
    Play("hitWall", 1);
    m_flags.SetFlagWord(kSpadeWallWord);
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr)
        camera->AddShake(kSpadeWallShake, kSpadeWallShakeTime);
    SetVelocityY(kWallHop);
    m_speedX = 0.0f;
    m_sound.Stop(kSpadeSoundDash, true);
    PlaySound(kSpadeSoundWall);
    BurstHeldSnowballs();
}

void btVezadIzivav::BurstHeldSnowballs() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[kSpadeMaxSnowballs];
    const uint32 n = env->FindActorsByType(kSpadeMaxSnowballs, found, btKelbunSnowball::kTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        auto* ball = dynamic_cast<btKelbunSnowball*>(found[i]);
        if (ball && ball->GetState() == btKelbunSnowball::kState_Held && ball->GetHolder() == this)
            ball->RequestState(btKelbunSnowball::kState_Burst);
    }
}

void btVezadIzivav::UpdateState() {
    if (IsDestroyPending() || IsCopyActor()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const bool ground = IsOnGround();
    switch (m_state.GetState()) {
        case kStateDigSlash:
        case kStateDigSlashAir: UpdateDigSlash(t, dt); return;
        case kStateDownThrust: UpdateDownThrust(t, dt); return;
        case kStateDownThrustLand:
            if (t >= kSpadeLandAttackOff) m_combat.SetAttackEnabled(false);
            if (t < kSpadeLandShake && m_anim) {
                tbVector3 offset = m_anim->GetOffset();
                offset.x = tbRandom::Range(-0.1f, 0.1f);
                m_anim->SetOffset(offset);
            }
            if (t >= kSpadeLandShake) RequestState(kStateIdle);
            return;
        case kStateDashCharge:
            if (ground) {
                m_flags.ClearFlags(kRunBySpeedRule);
            } else {
                m_flags.SetFlags(kRunBySpeedRule);
            }
            UpdateJitter(dt);
            if (t >= (ground ? kSpadeChargeGround : kSpadeChargeAir)) RequestState(kStateDash);
            return;
        case kStateDash: UpdateDash(t, dt); return;
        case kStateDashStop: UpdateDashStop(t, dt); return;
        case kStateWallHit: UpdateWallHit(t, dt); return;
        case kStateJumpWindUp:
            RearmBuffers(true, false, true);
            UpdateJitter(dt);
            if (AfterDash()) ApplyFriction(dt * kSpadeDashFriction);
            if (t >= kWindUpTime) RequestState(kStateJump);
            return;
        case kStateKick: UpdateKick(t, dt); return;
        case kStateJump:
            if (m_state.IsStatePending()) return;
            Player::UpdateState();
            if (t < kSpadeJumpDownAttack) {
                m_flags.ClearFlags(kAllow_Down);
            } else {
                m_flags.SetFlags(kAllow_Down);
            }
            return;
        case kStateLaunchedUp:
            btPlayer::UpdateState();
            if (t < kSpadeLaunchDownAttack) {
                m_flags.ClearFlags(kAllow_Down);
            } else {
                m_flags.SetFlags(kAllow_Down);
            }
            return;
        case kStateIdle:
            if (Playing("taunt2Intro") && AnimEnded()) Play("taunt2", -1);
            btPlayer::UpdateState();
            return;
        default: btPlayer::UpdateState(); return;
    }
}

void btVezadIzivav::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    switch (left) {
        case kStateDigSlashAir: m_slashFromDash = false; break;
        case kStateDownThrust:
            ResetGravity();
            SetCeilingStop(true);
            m_combat.SetAttackEnabled(true);
            break;
        case kStateDownThrustLand:
            m_combat.SetAttackEnabled(true);
            AlignSpriteToBody();
            break;
        case kStateDashCharge:
            RestoreAnimOffset();
            ResetGravity();
            if (next != kStateDashStop) m_jumpFromDash = false;
            break;
        case kStateDash:
            ResetGravity();
            if (next != kStateDashStop) m_jumpFromDash = false;
            break;
        case kStateDashStop:
            RestoreAnimOffset();
            if (next != kStateJump) m_jumpFromDash = false;
            if (next != kStateDigSlash && next != kStateDigSlashAir) m_slashFromDash = false;
            if (next != kStateDigSlash && next != kStateDigSlashAir && next != kStateJump) FlipFacing();
            break;
        case kStateJumpWindUp:
            if (next != kStateJump) m_windUpDone = false;
            RestoreAnimOffset();
            break;
        case kStateJump:
            m_dashCarry.Start(0.0f, 0.0f, 0.0f);
            if (next != kStateJumpWindUp) m_windUpDone = false;
            m_jumpFromDash = false;
            break;
        default: break;
    }
    btPlayer::OnExitState();
}

void btVezadIzivav::UpdateDigSlash(f32 t, f32 dt) {
    if (m_anim) {
        const int32 frame = m_anim->GetFrame();
        if (m_anim->HasFrameChanged() && frame == 2 && IsOnGround()) m_scoopWindow = true;
        if (frame >= 4) m_scoopWindow = m_slashActive = false;
    }
    if (t >= kSpadeSlashSoundAt && t - dt < kSpadeSlashSoundAt) PlaySound(kSpadeSoundSlash);
    const f32 friction = SlashFriction(m_state.GetPreviousState());
    if (IsOnGround()) {
        if (Playing("digSlashAir") && m_anim) m_anim->SetSequenceByName("digSlash");
        ApplyFriction(dt * friction);
        m_flags.SetFlags(kSpadeGroundSlide);
        m_flags.ClearFlags(kRunBySpeedRule);
        if (t > kSpadeSlashJumpAt) m_flags.SetFlags(kAllow_Jump);
        if (AnimEnded()) {
            m_flags.SetFlags(kAllow_Run);
            RequestState(kStateIdle);
        }
        return;
    }
    if (Playing("digSlash") && m_anim) m_anim->SetSequenceByName("digSlashAir");
    m_flags.ClearFlags(kSpadeGroundSlide | kAllow_Jump);
    if (m_slashFromDash) {
        ApplyFriction(dt * kSpadeDashFriction);
    } else {
        m_flags.SetFlags(kRunBySpeedRule);
        m_speedX = 0.0f;
    }
    if (AnimEnded()) RequestState(m_flags.HasAnyFlag(kJumpPhysics) && VelocityY() > 0.0f ? kStateJumpRise : kStateAir);
}

void btVezadIzivav::UpdateDownThrust(f32 t, f32 dt) {
    (void)dt;
    const bool glide = GetPropeller() != nullptr;
    if (t < kSpadeHopTime) {
        if (m_body && m_body->IsTouchingCeiling()) m_plungeHitCeiling = true;
        if (m_plungeHitCeiling && VelocityY() <= 1.0f) SetVelocityY(1.0f);
        if (m_state.GetPreviousState() == kStateDownThrust) {
            m_flags.SetFlags(kAllow_Attack);
        } else if (m_body) {
            m_body->AddMovementX(ApplyFacing(kSpadeHopPush));
        }
    } else if (t < kSpadeHangTime) {
        if (!m_plungeHitCeiling) SetBodyGravity(m_gravity * kSpadeHangGravity);
        SetVelocityY(0.0f);
    } else {
        ApplyGravity();
        m_combat.SetAttackEnabled(true);
        if (IsFighterJumpHeld() && glide) {
            m_plungeGliding = true;
            if (VelocityY() < kSpadeGlideFall) SetVelocityY(kSpadeGlideFall);
        } else if (!m_plungeGliding) {
            SetVelocityY(kPlungeSpeed);
        }
        m_flags.SetFlags(kNoTurning);
    }
    if (IsOnGround() && VelocityY() <= 0.0f) {
        const tbVector3 at = GetPosition();
        const bool ahead =
            IsFreeBox(at + tbVector3(ApplyFacing(kSpadeNudgeAhead), kSpadeNudgeDrop, 0.0f), kSpadeNudgeWidth);
        const bool behind =
            IsFreeBox(at + tbVector3(ApplyFacing(-kSpadeNudgeAhead), kSpadeNudgeDrop, 0.0f), kSpadeNudgeWidth);
        // On a ledge's edge he is nudged off it before he lands.
        if (m_landingNudges < kMaxLandingNudges && (ahead || behind)) {
            if (m_body) m_body->AddMovementX(ApplyFacing(ahead ? kSpadeNudgeSpeed : -kSpadeNudgeSpeed));
            ++m_landingNudges;
        } else {
            RequestState(kStateDownThrustLand);
        }
        return;
    }
    if (t > (glide ? kSpadeGlideLimit : kSpadeThrustLimit) && !IsFighterInputHeld1()) RequestState(kStateAir);
}

void btVezadIzivav::UpdateDash(f32 t, f32 dt) {
    (void)dt;
    const bool ground = IsOnGround();
    if (ground && !m_dashGrounded) {
        m_dashGrounded = true;
        Play("dash", -1);
    }
    if (GetHitStopTime() > 0.0f) return;
    if (t >= kSpadeDashGravityAt) ApplyGravity();
    if (t >= kSpadeDashOpenAt) {
        m_flags.SetFlags(kAllow_Special);
        if (ground) {
            m_flags.ClearFlags(kAllow_Down);
        } else {
            m_flags.SetFlags(kAllow_Down);
        }
    }
    m_speedX = ApplyFacing(kDashSpeed);
    if (m_body) m_body->AddMovementX(m_speedX);
    if (m_body && m_body->IsTouchingWall(IsFacingLeft())) {
        // A step the box ahead and above clears is climbed; a real wall throws him back.
        if (IsFreeBox(GetPosition() + tbVector3(ApplyFacing(kSpadeStepAhead), kSpadeStepUp, 0.0f), 0.0f)) {
            SetVelocityY(0.0f);
            m_body->AddMovementY(kStepClimb);
        } else {
            RequestState(kStateWallHit);
            return;
        }
    }
    if (g_autoScroll && m_body &&
        IsBeyondViewEdge(IsFacingLeft() ? -1 : 1, ApplyFacing(1.0f + m_body->GetHalfExtents().x))) {
        RequestState(kStateWallHit);
        return;
    }
    if (ground && IsFighterJumpPressedBuffered()) {
        m_jumpFromDash = true;
        RequestState(kStateDashStop);
    } else if (IsFighterAttackPressedBuffered()) {
        m_slashFromDash = true;
        RequestState(kStateDashStop);
    } else if (IsFacingLeft() ? IsFighterInputHeld3() : IsFighterInputHeld2()) {
        RequestState(kStateDashStop);
    }
}

void btVezadIzivav::UpdateDashStop(f32 t, f32 dt) {
    if (m_body && m_body->IsTouchingAnyWall()) {
        RequestState(kStateWallHit);
        return;
    }
    const bool grounded = m_dashGrounded || IsOnGround();
    if (t >= kSpadeStopJumpAt && m_jumpFromDash && grounded) {
        RequestState(kStateJump);
        return;
    }
    if (m_jumpFromDash) UpdateJitter(dt);
    ApplyFriction(dt * kSpadeDashFriction);
    if (m_body) m_body->AddMovementX(m_speedX);
    if (t < kSpadeStopEnd) return;
    if (m_jumpFromDash && grounded) {
        RequestState(kStateJump);
    } else if (m_slashFromDash) {
        RequestState(IsOnGround() ? kStateDigSlash : kStateDigSlashAir);
    } else {
        LeaveToRunOrIdle();
    }
}

void btVezadIzivav::UpdateWallHit(f32 t, f32 dt) {
    (void)dt;
    const bool ground = IsOnGround();
    if (t < kSpadeWallBackTime && !ground && m_body) m_body->AddMovementX(ApplyFacing(-kSpadeWallBack));
    if (t >= kSpadeWallOpenAt) {
        m_flags.SetFlags(kSpadeWallOpen);
        if (ground) {
            m_flags.SetFlags(kAllow_Jump);
        } else {
            m_flags.ClearFlags(kAllow_Jump);
        }
    }
    if (t >= kSpadeWallEnd) LeaveToRunOrIdle();
}

void btVezadIzivav::UpdateKick(f32 t, f32 dt) {
    if (IsOnGround()) {
        ApplyFriction(dt * (AfterDash() ? kSpadeDashFriction : kSpadeKickFriction));
        m_flags.SetFlags(kSpadeGroundSlide);
        m_flags.ClearFlags(kRunBySpeedRule);
    } else {
        m_flags.ClearFlags(kSpadeGroundSlide | kAllow_Jump);
        m_flags.SetFlags(kRunBySpeedRule);
        m_speedX = 0.0f;
    }
    if (t >= kSpadeKickSoundAt && t - dt < kSpadeKickSoundAt) PlaySound(kSpadeSoundKick);
    if (m_anim && m_anim->HasBoolNode("projectile")) {
        tbEnv* env = GetEnv();
        if (m_anim->HasFrameChanged() && env) {
            const tbVector3 offset = m_anim->GetOffset();
            if (auto* puff = new (std::nothrow) AnimEffect(env, GetPosition() + tbVector3(offset.x, offset.y, 0.0f),
                                                           kBundle, "kickEffect", 0, IsFacingLeft())) {
                if (tbAnimComponent* look = puff->GetAnim(); look && PaletteManager::Exists())
                    look->GetRenderObject().m_palette =
                        PaletteManager::GetInstance()->GetPalette(GetPaletteIndex(), true);
                if (HasActorFlag1()) puff->SetFlag(kFlag_UnscaledTime);
                env->AddActor(puff);
            }
        }
        if (m_snowballsSpawned == 0 && !m_objectRefs.IsFull(kSnowballGroup) && IsOnGround() &&
            !(m_body && (m_body->GetGroundCategories() & kSpadeNoSnowGround))) {
            ++m_snowballsSpawned;
            SpawnSnowball();
        }
    }
    if (m_anim && m_anim->HasBoolNode("buffer")) RearmBuffers(true, true, false);
    if (AnimEnded()) RequestState(IsOnGround() ? kStateIdle : kStateAir);
}

void btVezadIzivav::SpawnSnowball() {
    tbEnv* env = GetEnv();
    if (!env || !m_body) return;
    const tbVector3 at = GetPosition();
    const tbVector3 spawn =
        WrapAttackPoint(tbVector3(at.x + ApplyFacing(kSpadeSnowAhead), at.y - m_body->GetHalfExtents().y, at.z));
    auto* ball =
        new (std::nothrow) btKelbunSnowball(env, spawn, tbVector3(ApplyFacing(kSpadeSnowSpeed), 0.0f, 0.0f), at);
    if (!ball) return;
    SetActorScreenWrapRecursive(ball, false);
    ModifyCombatCore(&ball->GetCombat(), true, false);
    // The kick that made it cannot strike it.
    ball->GetCombat().AddDamageTimeout(m_combat.GetAttackData().GetTimeoutEntry(), kSpadeSnowGuard);
    if (HasActorFlag1()) ball->SetFlag(kFlag_UnscaledTime);
    env->AddActor(ball);
    m_objectRefs.Register(kSnowballGroup, ball);
}
