#include "fighters/btDarkRirir.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "data/tbFileReader.h"
#include "effects/AnimTrailComponent.h"
#include "effects/AnimEffect.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/FighterDef.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIScoreCurve.h"
#include "fighters/btBoltOrb.h"
#include "fighters/btDarkRirirBoomerang.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleUnlocks.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kRiririSlash = {1.0f, 24.0f, {0.4f, 1.1f, 0.0f}, 3, 5, 0.15f, 1.2f, 0};
const AttackDef kRiririDive = {1.0f, 24.0f, {0.5f, -0.5f, 0.0f}, 4, 5, 0.083333336f, 0.5f, 2};
const AttackDef kRiririRebound = {1.0f, 24.0f, {0.6f, 1.2f, 0.0f}, 0, 1, 0.083333336f, 0.5f, 0};

const tbVector3 kRiririHop(-15.84f, 33.44f, 0.0f);
const tbVector3 kRiririDiveVelocity(26.2f, -44.0f, 0.0f);
constexpr uint8 kRiririTrailCopies = 2;
/// The pulse's row, and what his brain makes of its beams: each flies 22 a second for a third of
/// a second (about 7.3) with a box 1.2 each way, the floor's a unit under the boomerang; a
/// target within a body's half of that line is in it. The wish is a sure strike's.
constexpr int32 kAIPulseRow = 5;
constexpr f32 kAIPulseReach = 7.0f, kAIPulseLine = 1.6f, kAIPulseFloorDrop = 1.0f, kAIPulseWish = 1.0f;
constexpr f32 kRiririFairyOverhead = -0.2f, kRiririJumpVolume = 0.65f;
constexpr int32 kRiririJumpSound = 865;
constexpr f32 kRiririTrailShow = 0.13333334f, kRiririDiveJumpBack = 0.53333336f;
/// The dive kick's hop back: how long it lasts and how fast it slows.
constexpr f32 kRiririDiveHopTime = 0.2f, kRiririDiveHopSlowing = 120.0f;
/// The dive as the brain flies it: the step, how long it may fly before it counts as lost (a
/// dive from the citadel's top to its floor takes under half a second), and the lift over the
/// feet at which a wall across its way is looked for.
constexpr f32 kRiririAIFrame = 1.0f / 60.0f, kRiririAIDiveLookTime = 2.0f, kRiririAIDiveLookLift = 0.1f;
/// Where a dive chosen on the ground goes off: the jump before it rises about this far and
/// carries him this far his way first (on the citadel, 5.5 and 1.9 thirteen frames in).
constexpr f32 kRiririAIDiveJumpRise = 5.5f, kRiririAIDiveJumpDrift = 2.0f;
/// How long a burst in a blow's recovery window holds off the move pressed with it.
constexpr f32 kRiririAIBurstTime = 5.0f / 60.0f;
/// The pulse in the air: it holds his fall this long, then lifts him at this speed under his
/// full gravity until it ends, 15 frames in.
constexpr f32 kRiririPulseHoldTime = 0.11666667f, kRiririPulseLift = 7.0f;
constexpr f32 kRiririAIPulseAirTime = 15.0f / 60.0f;
/// A speed across against the stick above which his fall is no longer the stick's drift alone.
constexpr f32 kRiririAIDriftAgainst = 0.5f;
/// The slash in the air, unchained: 17 frames under his full gravity.
constexpr f32 kRiririSlashAirTime = 17.0f / 60.0f;
/// A body holds a surface it comes down on only with this much of its box on it.
constexpr f32 kRiririAIFootHold = 0.2f;
/// The kick's landing slide: his run speed set to this the way he dived, braked by this much a
/// second each second, carries him this far on.
constexpr f32 kRiririKickLandSpeed = 12.0f, kRiririKickLandBrake = 60.0f;
constexpr f32 kRiririAIKickLandSlide = 0.5f * kRiririKickLandSpeed * kRiririKickLandSpeed / kRiririKickLandBrake;
/// How near the dive's path must pass the foe's middle to strike it: across, his box's and the
/// foe's half widths and the kick's reach beyond his; up and down, the two bodies' half heights.
constexpr f32 kRiririAIDiveMissAcross = 2.0f, kRiririAIDiveMissBelow = 2.0f;
/// A body that pushes his parry: its box within this of his across, and its feet no higher than
/// this over his head; how far the push carries him through the parry and its miss (by the
/// citadel's middle pit bodies beside him pushed him 4 to 4.5 on, up to 0.3 a frame, until he
/// dropped off the lip), and the step along that way.
constexpr f32 kRiririAIParryPushNear = 0.8f, kRiririAIParryPushHeadroom = 1.0f;
constexpr f32 kRiririAIParryPushReach = 5.0f, kRiririAIParryPushStep = 0.25f;
constexpr f32 kRiririSpikeAngle = 1.0f;
constexpr f32 kRiririTeleportReachX = 1.6f * 9.0f, kRiririTeleportReachY = 1.6f * 6.5f;
constexpr f32 kRiririTeleportDelay = 0.2f, kRiririTeleportMoveTime = 0.5f, kRiririTeleportAim = 0.18333334f;
constexpr f32 kRiririTeleportEnd = 0.56666666f;
constexpr uint32 kRiririCollisionFlags = 0x1000000u, kRiririCollisionHigh = 8;
constexpr uint32 kRiririGrabCategories = 0x8285, kRiririGrabRefused = 0x90800;
constexpr int32 kRiririFlamePalettes[5] = {467, 468, 469, 470, 471};
constexpr int32 kRiririAltFlamePalettes[2] = {1362, 1363};
constexpr int32 kRiririOwnFlameBase = 464;
constexpr int32 kRiririLandingSound = 831;
constexpr int32 kRiririSoundSwing = 318, kRiririSoundDive = 815, kRiririSoundBounce = 199, kRiririSoundTeleport = 794,
                kRiririSoundRebound = 781, kRiririSoundGrab = 370;

using RiririParams = BattleAIAttackParameters;
using RiririCurve = BattleAIScoreCurve;

tbVector3 RiririUnit(const tbVector3& v) {
    const f32 length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : v;
}

RiririParams RiririDash(f32 sizeX, f32 sizeY, f32 offsetX, f32 offsetY, f32 speedX, const tbVector3& direction) {
    RiririParams p = RiririParams::Dash(sizeX, sizeY, speedX, direction);
    p.m_offsetX = offsetX;
    p.m_offsetY = offsetY;
    return p;
}

RiririParams RiririMelee(f32 sizeX, f32 sizeY, f32 offsetX, f32 offsetY) {
    RiririParams p = RiririParams::Melee(sizeX, sizeY, offsetY);
    p.m_offsetX = offsetX;
    return p;
}

const tbVector3 kRiririHopUnit = RiririUnit(tbVector3(-15.84f, -33.44f, 0.0f));
const tbVector3 kRiririDiveUnit = RiririUnit(kRiririDiveVelocity);
const tbVector3 kRiririReboundUnit = RiririUnit(tbVector3(28.0f, 48.0f, 0.0f));

BattleAIAttackEntry RiririDiveRow() {
    const RiririParams dash =
        RiririDash(0.9f, 0.9f, kRiririHopUnit.x + 1.0f, kRiririHopUnit.y - 0.9f, 20.0f, kRiririDiveUnit);
    BattleAIAttackEntry row = BattleAIAttackEntry::Row(1, "Dive Kick", {108})
                                  .Class(12)
                                  .Flags(0x3)
                                  .Time(0.183333f)
                                  .Records(RiririParams::Melee(1.9f, 0.95f, 0.9f), dash, dash)
                                  .Curve(RiririCurve::Kind4(1.0f, 3.0f));
    row.m_ints[0] = 1;
    row.m_ints[1] = 1;
    row.m_ints[2] = -1;
    return row;
}

BattleAIAttackEntry RiririRiseRow() {
    const RiririParams dash = RiririDash(1.1f, 0.9f, 2.9f, 1.8f, 8.0f, kRiririReboundUnit);
    BattleAIAttackEntry row = BattleAIAttackEntry::Row(2, "Dive Rise", {113})
                                  .Class(0)
                                  .Flags(0x4)
                                  .Time(0.033333f)
                                  .Records(RiririMelee(1.1f, 0.9f, 2.9f, 1.75f), dash, dash)
                                  .Curve(RiririCurve::Kind1(1.0f, 2.0f));
    row.m_ints[0] = 1;
    row.m_ints[1] = 2;
    row.m_ints[2] = -1;
    row.m_params[0].m_word = 2;
    return row;
}

// The knight's three extra movements for his brain (kinds 7, 6 and 6); the movement manager
// reads the rest of each record.
const BattleAIMovementConfig kDarkRiririMovements[] = {{7}, {6}, {6}};

}  // namespace

const BattleAIAttackEntry btDarkRirir::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Slash", {106, 107})
        .Class(0)
        .Flags(0x7)
        .Time(0.116667f)
        .Records(RiririParams::Melee(3.7f, 2.15f, 1.1f), RiririParams::Melee(3.7f, 2.15f, 1.1f),
                 RiririParams::Melee(3.7f, 2.15f, 1.1f))
        .Curve(RiririCurve::Kind1(1.0f, 2.0f)),
    RiririDiveRow(),
    RiririRiseRow(),
    BattleAIAttackEntry::Row(3, "Throw G", {102})
        .Class(1)
        .Flags(0x5)
        .Time(0.216667f)
        .Records(RiririParams::Melee(4.1f, 1.45f, 0.5f),
                 RiririParams::Projectile({1.4f, 1.4f, 1.9f, 0.35f, 36.0f, 0.0f, 0.4f}),
                 RiririParams::Projectile({1.4f, 1.4f, 1.9f, 0.35f, 36.0f, 0.0f, 0.4f}))
        .Curve(RiririCurve::Kind4(1.0f, 3.0f)),
    BattleAIAttackEntry::Row(4, "Throw A", {103})
        .Class(1)
        .Flags(0x3)
        .Time(0.216667f)
        .Records(RiririParams::Melee(4.0f, 1.35f, -1.4f),
                 RiririParams::Projectile(
                     {1.4f, 1.4f, 1.8f, -0.55f, 36.0f * std::cos(-1.0f), 36.0f * std::sin(-1.0f), 0.4f}),
                 RiririParams::Projectile(
                     {1.4f, 1.4f, 1.8f, -0.55f, 36.0f * std::cos(-1.0f), 36.0f * std::sin(-1.0f), 0.4f}))
        .Curve(RiririCurve::Kind4(1.0f, 3.0f)),
    BattleAIAttackEntry::Row(5, "Pulse", {104, 105})
        .Class(1)
        .Flags(0x7)
        .Time(0.133333f)
        .Records(RiririParams::None(), RiririParams::None(), RiririParams::None())
        .Curve(RiririCurve::Kind4(1.0f, 3.0f)),
    BattleAIAttackEntry::Row(6, "Teleport", {111})
        .Class(5)
        .Flags(0x807)
        .Records(RiririParams::Melee(3.7f, 2.15f, 1.1f), RiririParams::None(), RiririParams::None())
        .Curve(RiririCurve::Kind3(1.0f, 1.5f)),
};

btDarkRirir::btDarkRirir(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    SetKnockbackScale(1.05f);
    SetCharacterType(kCharacterId);
    SetOverheadBase(kRiririFairyOverhead);
    m_jumpSoundVolume = kRiririJumpVolume;
    m_jumpSoundId = kRiririJumpSound;
    m_landSound = kRiririLandingSound;
    const f32 margins[4] = {0.2f, 0.1f, 0.2f, 0.1f};
    for (int32 i = 0; i < 4; ++i) SetShapeMargin(i, margins[i]);
    m_gravity = kGravity;
    SetBodyGravity(kGravity);
    if (m_anim) {
        const bool present = def.animResource && tbFileReader::IsAvailable(def.animResource);
        m_diveTrail = new AnimTrailComponent(m_anim, present ? def.animResource : nullptr, nullptr);
        m_diveTrail->SetCopyCount(kRiririTrailCopies);
        m_diveTrail->SetEnabled(false);
        AddComponent(m_diveTrail, true);
    }
    SetAttacks(kAttackRowCount, s_attackParameters);
    if (BattleAIBrain* brain = GetBrain())
        brain->SetMovementConfigurations(int32(sizeof(kDarkRiririMovements) / sizeof(kDarkRiririMovements[0])),
                                         kDarkRiririMovements);
}

btDarkRirir::~btDarkRirir() { m_boomerang.Set(nullptr); }

btDarkRirirBoomerang* btDarkRirir::GetBoomerang() const {
    return static_cast<btDarkRirirBoomerang*>(m_boomerang.Get());
}

const btPlayer* btDarkRirir::GetHitMark(int32 index) const {
    return (index >= 0 && index < 8) ? m_hitMarks[index] : nullptr;
}

int32 btDarkRirir::FlamePalette(f32 seconds, int32 basePalette) {
    const f32 steps[5] = {1.0f / 15.0f, 2.0f / 15.0f, 0.2f, 0.26666668f, 1.0f / 3.0f};
    for (int32 i = 0; i < 5; ++i) {
        if (seconds > steps[i]) continue;
        if (i >= 3 && basePalette != kRiririOwnFlameBase) return kRiririAltFlamePalettes[i - 3];
        return kRiririFlamePalettes[i];
    }
    return -1;
}

// --- Overrides ----------------------------------------------------------------------------------

void btDarkRirir::OnWrapped(const tbVector3& offset) {
    const int32 s = m_state.GetState();
    if (offset.y != 0.0f && (s == kState_DiveKick || s == kState_Teleport || s == kState_Flip)) RequestState(kStateAir);
    m_tweenStart += offset;
    m_tweenEnd += offset;
    btPlayer::OnWrapped(offset);
}

void btDarkRirir::PostUpdate(f32 dt) {
    if (m_aiTeleportWait > 0.0f) m_aiTeleportWait -= dt;
    btPlayer::PostUpdate(dt);
    if (btDarkRirirBoomerang* boomerang = GetBoomerang()) {
        if (HasActorFlag1())
            boomerang->SetFlag(kFlag_UnscaledTime);
        else
            boomerang->ClearFlag(kFlag_UnscaledTime);
    }
}

void btDarkRirir::UpdateControl(f32 dt) {
    KeepAIRecallOffLostFall();
    KeepAIWayBackDiveOffLostFall();
    KeepAIParryOffPush();
    KeepAIRowToItsWay();
    btPlayer::UpdateControl(dt);
}

void btDarkRirir::UpdateMovementPhysics(f32 dt) {
    btPlayer::UpdateMovementPhysics(dt);
    TryWallGrab();
}

void btDarkRirir::ResetAirActions() {
    m_teleportCount = 0;
    m_wallGrabCount = 0;
    btPlayer::ResetAirActions();
}

void btDarkRirir::FighterHook121() { m_aiTeleportWait = 8.0f + 12.0f * tbRandom::Range(0.0f, 1.0f); }

void btDarkRirir::OnVictimHit(btPlayer* victim, const AttackData* hit) {
    const int32 index = victim ? victim->GetPlayerIndex() : -1;
    // Only the eight battle slots have a mark; another index records nothing.
    if (index >= 0 && index < 8) m_hitMarks[index] = (hit && m_state.GetState() == m_queuedState) ? victim : nullptr;
    btPlayer::OnVictimHit(victim, hit);
}

void btDarkRirir::CountQualifyingHit(const btPlayer* target, const AttackData* hit) {
    const int32 index = target ? target->GetPlayerIndex() : -1;
    const bool marked = index >= 0 && index < 8 && m_hitMarks[index] == target;
    const bool counts = hit ? m_state.GetState() == m_queuedState : marked;
    if (!counts) return;
    ++m_qualifyingHits;
    if (m_qualifyingHits >= kUnlockHits && !IsComputerSlot()) BattleUnlocks::Grant(kUnlockEntry, true, m_playerIndex);
}

bool btDarkRirir::RequestAction(int32 kind) {
    const int32 state = m_state.GetState();
    bool requested = false;
    switch (kind) {
        case kAction_Attack:
            if (state == kState_KickLand) {
                RequestState(kState_Rebound, true);
            } else if (IsFighterInputHeld1() && !IsOnGround()) {
                if (state == kStateLaunchedUp && m_state.GetTimeInState() <= kLaunchGuardTime) return false;
                RequestState(kState_DiveKick);
            } else {
                RequestState(IsOnGround() ? kState_Slash : kState_SlashAir, true);
            }
            requested = true;
            break;
        case kAction_Special: {
            const btDarkRirirBoomerang* boomerang = GetBoomerang();
            if (!boomerang)
                RequestState(IsOnGround() && !IsFighterInputHeld1() ? kState_ThrowGround : kState_ThrowAir);
            else
                RequestState(boomerang->IsEmbedded() ? kState_Pulse : kState_RecallStagger);
            requested = true;
            break;
        }
        case kAction_Down: return false;
        case kAction_FullChargeRelease:
            if (m_teleportCount >= kMaxTeleports) return false;
            RequestState(kState_Teleport);
            return true;
        default: return btPlayer::RequestAction(kind);
    }
    if (requested && m_state.IsStatePending()) {
        m_queuedState = -1;
        m_queuedValid = false;
        if (m_bufferTime > 0.0f) {
            m_queuedState = m_state.GetPendingState();
            m_queuedValid = true;
        }
    }
    return requested;
}

void btDarkRirir::OnAttackLanded(CombatCore* target, uint32 flags) {
    const int32 state = m_state.GetState();
    const bool stunPending = m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState());
    if (!stunPending) {
        if ((state == kState_DiveKick || state == kState_Rebound) && (flags & 0x4000) == 0) flags |= 0x8000;
        if (state == kState_DiveKick && (flags & 0x80)) RequestState(kState_Bounce);
    }
    btPlayer::OnAttackLanded(target, flags);
    if (stunPending) return;
    const tbActor* other = target ? target->GetOwnerEntity() : nullptr;
    if (other && other->GetTypeKey() == 425 && (flags & 0x80000)) {
        if (state == kState_DiveKick) RequestState(kState_Bounce);
        if (state == kState_Rebound && !m_flippedOnHit) {
            m_flippedOnHit = true;
            FlipFacing();
            m_velocityFade.Reset();
        }
    }
}

// --- Per-frame work ----------------------------------------------------------------------------

void btDarkRirir::UpdatePalette(f32 dt) {
    if (m_flameTime >= 0.0f) {
        m_flameTime += dt;
        const int32 flame = FlamePalette(m_flameTime, GetBasePalette());
        if (flame >= 0) {
            SetSpritePalette(flame);
        } else {
            SetSpritePalette(m_paletteIndex);
            m_flameTime = -1.0f;
        }
        return;
    }
    if (m_wallGrabBlink > 0.0f) {
        m_wallGrabBlink -= dt;
        const bool first = (int32(m_wallGrabBlink * 60.0f + 7.0f) % 16) > 7;
        if (m_wallGrabBlink <= 0.0f || !first || !m_anim)
            SetSpritePalette(m_paletteIndex);
        else
            m_anim->SetOverridePalette(GetFlashPalette(0));
    }
}

bool btDarkRirir::HasGroundBelow() const {
    if (!m_body) return false;
    const tbVector3 half = m_body->GetHalfExtents();
    return OverlapsLevel(GetPosition() - tbVector3(0.0f, 0.01f, 0.0f), half.x, half.y + 0.01f, half.z);
}

void btDarkRirir::TryWallGrab() {
    if (IsFairyForm() || !m_body) return;
    if (!m_flags.HasAnyFlag(kWallGrabAllowed) || GetPosition().y > GetViewTopLimit() ||
        m_wallGrabCount >= kMaxWallGrabs) {
        m_body->ClearCollisionFlags(0, 0x60);
        return;
    }
    const bool left = IsFacingLeft();
    if (!m_body->IsTouchingWall(left)) return;
    if (!(left ? IsHoldingLeft() : IsHoldingRight())) return;
    const uint32 categories = m_body->GetWallCategories(left);
    if ((categories & kRiririGrabCategories) == 0 || (categories & kRiririGrabRefused) != 0) return;
    const tbVector3 half = m_body->GetHalfExtents();
    const tbVector3 probe = GetPosition() + tbVector3(ApplyFacing(0.2f), half.y - 0.4f, 0.0f);
    if (!OverlapsLevel(probe, half.x, 0.7f, half.z)) return;
    if (!btBoltOrb::IsOnScreen(GetEnv(), GetPosition() + tbVector3(0.0f, 2.0f, 0.0f), -1000.0f)) return;
    m_speedX = 0.0f;
    m_flags.ClearFlags(0x80010C7Fu);
    m_flags.SetFlags(kNoTurning);
    tbVector3 v = GetBodyVelocity();
    v.x = 0.0f;
    v.y = std::max(-30.0f, std::min(30.0f, v.y));
    SetVelocity(v);
    m_body->SetMovement(tbVector3());
    RequestState(kState_WallGrab);
}

// --- States ----------------------------------------------------------------------------------------

void btDarkRirir::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    const bool ground = IsOnGround();
    m_flippedOnHit = false;
    if (state == kStateParryCounter) m_parryFlareShown = false;
    switch (state) {
        case kState_ThrowGround: EnterThrowGround(); break;
        case kState_ThrowAir: EnterThrowAir(ground); break;
        case kState_Pulse:
            TryTurnAround();
            if (m_anim) m_anim->PlaySequence(ground ? "recall" : "recallAir", 1, 1.0f, true);
            if (btDarkRirirBoomerang* boomerang = GetBoomerang()) boomerang->Pulse();
            m_flags.SetFlagWord(ground ? 0x2480888 : (0x1490880 | (previous == kStateJump ? 0x20000 : 0)));
            break;
        case kState_RecallStagger:
            if (m_anim) m_anim->PlaySequence("recall", 1, 0.0f, true);
            EnterStagger();
            break;
        case kState_Slash:
            SetupCombatCore(kRiririSlash, false);
            m_flags.SetFlagWord(0x3C00080);
            TryTurnAround();
            if (m_anim) m_anim->PlaySequence("slash", 1, 1.0f, true);
            break;
        case kState_SlashAir:
            m_flags.SetFlagWord(0x1C80080);
            SetupCombatCore(kRiririSlash, false);
            TryTurnAround();
            if (m_anim) m_anim->PlaySequence("slashAir", 1, 1.0f, true);
            if (GetJumpHoldTime() > 0.0f || previous == kStateJump) m_flags.SetFlags(kJumpPhysics);
            break;
        case kState_DiveKick: EnterDiveKick(); break;
        case kState_KickLand: EnterKickLand(); break;
        case kState_Bounce:
            if (m_body) SetVelocityY(20.0f);
            if (m_anim) m_anim->PlaySequence("jumpRise", 1, 1.0f, true);
            PlaySound(kRiririSoundBounce);
            m_flags.SetFlagWord(0x490080);
            break;
        case kState_Teleport: EnterTeleport(); break;
        case kState_TeleportFlame: EnterTeleportFlame(); break;
        case kState_Rebound: EnterRebound(); break;
        case kState_Flip:
            m_flags.SetFlagWord(0x804100C0);
            if (m_anim) m_anim->PlaySequence("deathFlip", 1, 1.0f, true);
            m_parrySlideFactor = 0.75f;
            break;
        case kState_WallGrab: EnterWallGrab(); break;
        default:
            if (state == kStateIdle && previous == kStateLineUpTaunt && m_anim && m_anim->GetSpeed() == 0.0f)
                m_anim->SetSpeed(1.0f);
            if (state == kStateIdle) SetBodyGravity(kGravity);
            btPlayer::OnEnterState();
            if (state == kStateAir && previous == kState_WallGrab) {
                FlipFacing();
                m_flags.ClearFlags(0x90000);
            } else if (state == kStateJump && previous == kState_WallGrab) {
                m_flags.ClearFlags(0x90000);
            } else if (state == kStateAir) {
                m_flags.SetFlags(kWallGrabAllowed);
            }
            if (state == kStateParry) m_wallGrabBlink = 0.0f;
            break;
    }
}

void btDarkRirir::EnterThrowGround() {
    TryTurnAround();
    m_flags.SetFlagWord(0x400880);
    if (m_anim) m_anim->PlaySequence("throw", 1, 1.0f, true);
    if (m_body) SetVelocityY(0.0f);
    m_speedX = 0.0f;
    m_spike = false;
}

void btDarkRirir::EnterThrowAir(bool ground) {
    TryTurnAround();
    m_flags.SetFlagWord(0x400880);
    m_speedX = 0.0f;
    m_spike = ground;
    if (m_anim) m_anim->PlaySequence(ground ? "throwSpike" : "throwAir", 1, 1.0f, true);
    if (!ground) {
        SetBodyGravity(0.0f);
        if (m_body) SetVelocityY(0.0f);
    }
}

void btDarkRirir::EnterDiveKick() {
    TryTurnAround();
    m_flags.SetFlagWord(0x6800C0);
    m_velocityFade.Reset();
    SetupCombatCore(kRiririDive, false);
    m_combat.SetAttackEnabled(false);
    m_tweenStart = GetPosition();
    if (m_anim) m_anim->PlaySequence("diveKick", 1, 1.0f, true);
    SetBodyGravity(0.0f);
    PlaySound(kRiririSoundDive, 0.8f);
    if (m_body) SetVelocity(tbVector3(ApplyFacing(kRiririHop.x), kRiririHop.y, 0.0f));
}

void btDarkRirir::EnterKickLand() {
    m_flags.SetFlagWord(0x400000);
    if (m_anim) m_anim->PlaySequence("kickLand", -1, 1.0f, true);
    // The dive drove the body's own velocity; the slide is the run speed's, which
    // friction runs down. Kept, the dive's speed would carry him on across the arena.
    if (m_body) SetVelocityX(0.0f);
    ApplyGravity();
    ResetAirActions();
    m_speedX = ApplyFacing(kRiririKickLandSpeed);
    PlaySound(kRiririLandingSound);
    m_combat.SetAttackEnabled(true);
    SetDisplacerEnabled(true);
}

void btDarkRirir::EnterTeleport() {
    m_flags.SetFlagWord(0x480080);
    if (m_anim) m_anim->PlaySequence("teleport", -1, 1.0f, true);
    m_speedX = 0.0f;
    SetBodyGravity(0.0f);
    if (m_body) SetVelocity(tbVector3());
    m_teleportDirection = tbVector3(ApplyFacing(1.0f), 0.0f, 0.0f);
    SetDisplacerEnabled(false);
    m_teleportBlocked = false;
    SetAIAttackHold(false);
    ++m_teleportCount;
    if (m_body) m_body->AddCollisionFlags(kRiririCollisionFlags, kRiririCollisionHigh);
}

void btDarkRirir::EnterTeleportFlame() {
    m_flags.SetFlagWord(0x481080);
    if (m_anim) m_anim->PlaySequence(HasGroundBelow() ? "teleport" : "fall", -1, 1.0f, true);
    m_moveTween.Start(8, 0.75f);
    m_combat.SetAttackEnabled(true);
    SetBodyGravity(0.0f);
    if (m_body) SetVelocity(tbVector3());
    SetSpritePalette(kRiririFlamePalettes[0]);
    m_flameTime = 0.0f;
}

void btDarkRirir::EnterRebound() {
    m_flags.SetFlagWord(0x81480080);
    m_velocityFade.Reset();
    SetupCombatCore(kRiririRebound, false);
    m_moveTween.m_begin = 0.0f;
    m_moveTween.m_change = 1.0f;
    m_moveTween.Start(25, 1.3f);
    PlaySound(kRiririSoundRebound);
    m_tweenStart = GetPosition();
    m_tweenEnd = GetPosition() + tbVector3(ApplyFacing(4.8f), 8.0f, 0.0f);
    SetBodyGravity(0.0f);
    if (m_body) SetVelocity(tbVector3());
    if (m_anim) m_anim->PlaySequence("kickRebound", 1, 1.0f, true);
    m_combat.SetAttackEnabled(true);
    SetDisplacerEnabled(false);
    m_sound.Stop(kRiririSoundDive, true);
    PlaySound(kRiririSoundSwing);
}

void btDarkRirir::EnterWallGrab() {
    m_flags.SetFlagWord(0x400410);
    if (m_anim) m_anim->PlaySequence("wallGrab", -1, 1.0f, true);
    SetBodyGravity(0.0f);
    if (m_body) {
        tbVector3 v = GetBodyVelocity();
        v.x = 0.0f;
        v.y = std::max(-30.0f, std::min(30.0f, v.y));
        SetVelocity(v);
        m_body->AddCollisionFlags(0xA0000, 0x400);
    }
    m_moveTween.m_begin = 0.0f;
    m_moveTween.m_change = 1.0f;
    m_moveTween.Start(40, 0.13333334f);
    PlaySound(kRiririSoundGrab);
    m_savedSpriteOffset = GetSpriteOffset();
    if (++m_wallGrabCount >= kMaxWallGrabs) m_wallGrabBlink = kWallGrabBlinkTime;
}

void btDarkRirir::UpdateThrow() {
    if (m_anim && (m_state.GetUpdateCount() <= 1 || m_anim->HasFrameChanged()) && m_anim->HasNode("throw") &&
        !GetBoomerang())
        ThrowBoomerang();
    if (m_anim && m_anim->GetLoopsRemaining() != 0) return;
    if (IsOnGround()) ResetAirActions();
    if (m_state.GetState() == kState_ThrowAir && !m_spike) {
        if (m_body) SetVelocityY(2.0f);
        RequestState(kStateAir);
    } else {
        RequestState(kStateIdle);
    }
}

void btDarkRirir::ThrowBoomerang() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbVector3 point = GetPosition() + (m_anim ? m_anim->GetOffset() : tbVector3());
    point.z = 0.0f;
    tbVector3 direction(ApplyFacing(1.0f), 0.0f, 0.0f);
    if (m_state.GetState() == kState_ThrowAir) {
        // Downward at a radian from the facing.
        const f32 angle = IsFacingLeft() ? kRiririSpikeAngle : -kRiririSpikeAngle;
        direction = tbVector3(direction.x * std::cos(angle) - direction.y * std::sin(angle),
                              direction.x * std::sin(angle) + direction.y * std::cos(angle), 0.0f);
        if (m_spike) point += tbVector3(ApplyFacing(0.6f), 0.4f, 0.0f);
    }
    direction = RiririUnit(direction);
    if (m_anim && m_anim->HasNode("throw")) {
        const tbVector3 node = m_anim->GetNodePosition("throw");
        point += tbVector3(node.x, node.y, 0.0f);
    }
    auto* boomerang = new btDarkRirirBoomerang(env, this, WrapAttackPoint(point), direction * kThrowSpeed);
    m_boomerang.Set(boomerang);
    m_objectRefs.Register(FighterData::kGroup_FirstShots, boomerang);
    env->AddActor(boomerang, true);
    if (!m_spike) PlaySound(kRiririSoundSwing, 1.0f);
    SetActorScreenWrapRecursive(boomerang, false);
    ModifyCombatCore(&boomerang->GetCombat(), false, false);
}

void btDarkRirir::UpdateState() {
    if (IsDestroyPending()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const int32 state = m_state.GetState();
    if (m_bufferTime > 0.0f) m_bufferTime -= dt;
    if (m_queuedValid && state != m_queuedState) {
        m_queuedValid = false;
        m_queuedState = -1;
    }
    if (m_teleportCount >= kMaxTeleports) m_charge = 0.0f;
    if (const btDarkRirirBoomerang* boomerang = GetBoomerang()) {
        if (boomerang->IsLeaving()) m_boomerang.Set(nullptr);
    }
    UpdatePalette(dt);
    const bool ground = IsOnGround();
    switch (state) {
        case kState_ThrowGround:
        case kState_ThrowAir: UpdateThrow(); break;
        case kState_Pulse: UpdatePulse(dt, t, ground); break;
        case kState_RecallStagger: UpdateStagger(dt); break;
        case kState_Slash:
        case kState_SlashAir: UpdateSlash(dt, ground); break;
        case kState_DiveKick: UpdateDiveKick(dt, t, ground); break;
        case kState_KickLand: UpdateKickLand(dt, t, ground); break;
        case kState_Bounce: UpdateBounce(dt, t, ground); break;
        case kState_Teleport: UpdateTeleport(dt, t); break;
        case kState_TeleportFlame:
            m_bufferTime = 0.15f;
            m_charge = 0.0f;
            if (t > 1.0f / 30.0f) {
                m_teleportHidden = false;
                if (m_anim) m_anim->SetVisible(true);
                RequestState(HasGroundBelow() ? kStateIdle : kStateAir);
            }
            break;
        case kState_Rebound: UpdateRebound(dt, t); break;
        case kState_Flip:
            if (ground) OnLand();
            if (t >= 0.9f) RequestState(kStateAir);
            break;
        case kState_WallGrab: UpdateWallGrab(dt, t); break;
        case kStateAir:
        case kStateJump: UpdateKStateAir(t, state); break;
        case kStateParryCounter:
            btPlayer::UpdateState();
            if (!m_parryFlareShown && IsPlayingParryAttack()) {
                m_parryFlareShown = true;
                m_parryFlare.Set(SpawnParryFlare(kParryBundle, -1.0f));
            }
            break;
        default: btPlayer::UpdateState(); break;
    }
}

void btDarkRirir::UpdatePulse(const f32 dt, const f32 t, const bool ground) {
    if (t > 1.0f / 3.0f) m_flags.SetFlags(kWallGrabAllowed);
    MatchAnimToGround("recall", "recallAir");
    if (ground) {
        ResetAirActions();
        ApplyFriction(31.0f * dt);
        m_flags.ClearFlags(kRunBySpeedRule);
        if (m_anim && m_anim->GetLoopsRemaining() == 0) {
            m_flags.SetFlags(kAllow_Run);
            RequestState(kStateIdle);
        }
    } else {
        if (m_state.PassedTime(kRiririPulseHoldTime)) {
            if (m_body) SetVelocityY(kRiririPulseLift);
            m_parrySlideFactor = 1.0f;
        } else if (t < kRiririPulseHoldTime) {
            m_parrySlideFactor = 0.8f - t / kRiririPulseHoldTime;
            if (m_body) SetVelocityY(0.0f);
        }
        m_flags.SetFlags(kRunBySpeedRule);
        m_speedX = 0.0f;
        if (m_anim && m_anim->GetLoopsRemaining() == 0) RequestState(kStateAir);
    }
}

void btDarkRirir::UpdateSlash(const f32 dt, const bool ground) {
    if (m_state.PassedTime(0.083333f)) PlaySound(kRiririSoundSwing);
    if (m_anim && m_anim->GetBoolNode("buffer", false)) {
        if (m_attackBuf > 0) m_attackBuf = kBufferFrames;
        if (m_jumpBuf > 0) m_jumpBuf = kBufferFrames;
        if (m_itemBuf > 0) m_itemBuf = kBufferFrames;
    }
    if (!ground) {
        MatchAnimToGround("slash", "slashAir");
        m_flags.ClearFlags(0x2000008);
        m_flags.SetFlags(kRunBySpeedRule);
    } else {
        MatchAnimToGround("slash", "slashAir");
        m_flags.ClearFlags(kRunBySpeedRule);
        ApplyFriction(m_move.maxRunSpeed / 28.0f * 60.0f * dt);
        ResetAirActions();
    }
    if (!m_anim || m_anim->GetLoopsRemaining() == 0) {
        if (ground) m_flags.SetFlags(kAllow_Run);
        RequestState(ground ? kStateIdle : kStateAir);
    }
}

bool btDarkRirir::IsAIRowLost(int32 row, int32 direction) const {
    if (row == kAIThrowRow) return IsAIRecallStaggerLost() || IsAIPulseAirLost();
    if (row == kAISlashRow) return IsAISlashAirLost();
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph || direction == 0 || row != kAIDiveRow) return false;
    const f32 way = f32(direction);
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    // From the ground the brain jumps first and the dive goes off on the way up.
    const BattleAINavigator& navigator = brain->GetNavigator();
    if (IsOnGround())
        return IsAIDiveLost(navigator, GetPosition().x + way * kRiririAIDiveJumpDrift, feet + kRiririAIDiveJumpRise,
                            way);
    // One started over the void already is the way back's to judge.
    if (navigator.IsFallDeadly(GetPosition().x, feet)) return false;
    // The kick starts a frame after the press, and that frame carries him on as he moves: falling
    // against the citadel's right block, the hop began 0.4 lower than where it was pressed, and
    // the dive came down on the floor's end rather than past it. In a blow's recovery window the
    // press bursts first and the kick goes off after it: on the way up out of the citadel's left
    // gap, the burst carried him 1.9 higher and 0.65 on before the kick, which flew over the left
    // platform and past its end where the reading had it come down on the platform.
    const f32 lead = GetRecoveryWindow() > 0.0f ? kRiririAIBurstTime : kRiririAIFrame;
    const tbVector3 on = GetBodyVelocity() * lead;
    return IsAIDiveLost(navigator, GetPosition().x + on.x, feet + on.y, way);
}

bool btDarkRirir::IsAIRecallStaggerLost() const {
    const BattleAIBrain* brain = GetBrain();
    const btDarkRirirBoomerang* boomerang = GetBoomerang();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph || IsOnGround() || !boomerang || boomerang->IsEmbedded()) return false;
    // The brain's notes of the row are the ground throw's; in the air with the boomerang flying
    // the press only recalls it, and the stagger takes his air jump from him for its time while
    // the stick held drifts him at his run speed. Below the lip of the citadel's middle pit, or
    // drifting over it toward the lip, it let him down the pit's wall where the jump would have
    // taken him back: lost where the stagger leaves him over a fall that is.
    const BattleAINavigator& navigator = brain->GetNavigator();
    const BattleNavMover& mover = BattleAINavigator::MoverOf(this);
    const f32 drift = f32(GetAIInput().GetStickSide()) * mover.walkSpeed;
    f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight, vy = GetBodyVelocity().y;
    for (f32 t = 0.0f; t < kStaggerTime; t += kRiririAIFrame) {
        vy = std::max(vy + mover.gravity * kRiririAIFrame, mover.maxFall);
        feet += vy * kRiririAIFrame;
        // A wall stops the drift against its face; he goes on down beside it.
        if (graph->IsBodyClear(x + drift * kRiririAIFrame, feet)) x += drift * kRiririAIFrame;
    }
    return navigator.IsFallLost(navigator.FitBody(x, feet), feet);
}

bool btDarkRirir::IsAIPulseAirLost() const {
    const BattleAIBrain* brain = GetBrain();
    const btDarkRirirBoomerang* boomerang = GetBoomerang();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph || IsOnGround() || !boomerang || !boomerang->IsEmbedded()) return false;
    // The pulse in the air holds his fall, then lifts him a little and lets him fall, the stick
    // drifting him at his run speed all the while: pressed over the citadel's floor by the middle
    // pit's right lip, and on its left lip's end, with the stick toward a foe across the pit, it
    // drifted him 2.3 out over the pit, from where no fall comes back.
    const BattleAINavigator& navigator = brain->GetNavigator();
    const BattleNavMover& mover = BattleAINavigator::MoverOf(this);
    const f32 drift = f32(GetAIInput().GetStickSide()) * mover.walkSpeed;
    // In a blow's recovery window the press bursts first, and the pulse starts where the burst's
    // frames have carried him, the stick's drift and his fall (over that lip, 0.8 on and 1.9
    // down).
    const f32 lead = GetRecoveryWindow() > 0.0f ? kRiririAIBurstTime : 0.0f;
    f32 x = GetPosition().x + drift * lead, feet = GetPosition().y + GetBodyVelocity().y * lead - mover.halfHeight;
    f32 vy = 0.0f;
    for (f32 t = 0.0f; t < kRiririAIPulseAirTime; t += kRiririAIFrame) {
        if (t >= kRiririPulseHoldTime) {
            vy = t < kRiririPulseHoldTime + kRiririAIFrame ? kRiririPulseLift : vy + mover.gravity * kRiririAIFrame;
            feet += vy * kRiririAIFrame;
        }
        // A wall stops the drift against its face.
        if (graph->IsBodyClear(x + drift * kRiririAIFrame, feet)) x += drift * kRiririAIFrame;
    }
    return navigator.IsFallLost(navigator.FitBody(x, feet), feet);
}

bool btDarkRirir::IsAISlashAirLost() const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph || IsOnGround()) return false;
    // The citadel's kill boxes lie 2.4 under the middle pit's lips and under the side platforms:
    // pressed at a foe just under the pit's left lip, the stick toward its wall, and just past the
    // right platform's outer end, the slash let him fall through that before it ended, where the
    // air jump after it would have taken him back up. Its fall is flown as the stick drifts it.
    const BattleNavMover& mover = BattleAINavigator::MoverOf(this);
    BattleNavGraph::Launch launch;
    launch.x = GetPosition().x;
    launch.feetY = GetPosition().y - mover.halfHeight;
    launch.vy = GetBodyVelocity().y;
    launch.steerX = launch.x + f32(GetAIInput().GetStickSide()) * mover.walkSpeed * kRiririSlashAirTime;
    const BattleNavGraph::Flight f = graph->Fly(launch);
    return f.lost && f.time <= kRiririSlashAirTime;
}

void btDarkRirir::KeepAIRecallOffLostFall() {
    // The throw's row pressed beside the citadel's middle pit with his boomerang stuck in a wall
    // pulsed it, which frees it, and the row's press of the special that came after recalled it:
    // the stagger let him down the pit's wall. The pulse pressed in the air is let go so too: the
    // row was read over the floor by the middle pit's right lip, and the route's drift had
    // carried him to the lip by the press, from where the pulse took him on over the pit.
    using B = BattleAICommandInput;
    if (!ReadsVirtualPad() || !m_aiInput.IsDown(B::kButton_Item)) return;
    if (IsAIRecallStaggerLost() || (m_state.GetState() != kState_Pulse && IsAIPulseAirLost()))
        m_aiInput.Release(B::kButton_Item);
}

bool btDarkRirir::IsAIAirDiveLost(f32 way) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !brain->GetNavigator().GetGraph() || IsOnGround() || way == 0.0f) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const BattleNavMover& mover = BattleAINavigator::MoverOf(this);
    // The kick goes off a frame after the press, or after the burst in a blow's recovery window.
    const f32 lead = GetRecoveryWindow() > 0.0f ? kRiririAIBurstTime : kRiririAIFrame;
    const tbVector3 on = GetBodyVelocity() * lead;
    // The fall's flight drifts him at the stick alone: a speed across a set knock-off still carries
    // away from the stick (flying out past the floor's end at 6) is not in it, and there the dive
    // came back where the drift did not.
    if (GetBodyVelocity().x * way < -kRiririAIDriftAgainst) return false;
    const f32 feet = GetPosition().y - mover.halfHeight;
    if (!IsAIDiveLost(navigator, GetPosition().x + on.x, feet + on.y, way)) return false;
    // The graph's body carries the broad phase's margin under his feet and beside him: falling a
    // hair over the citadel's right platform, or hanging on the floor's end after a parry's
    // counter, its feet read as under the top, and only his own feet tell that the fall lands;
    // against the middle pit's wall under its lip, its box reads as in the wall, and fitted
    // beside it the fall is lost.
    const f32 ownFeet = feet + mover.margin;
    const tbVector3 from(navigator.FitBody(GetPosition().x, ownFeet), GetPosition().y, GetPosition().z);
    return !navigator.IsFlightDeadly(*navigator.GetGraph(), from, ownFeet, GetBodyVelocity().y, way < 0.0f ? -1 : 1);
}

void btDarkRirir::KeepAIWayBackDiveOffLostFall() {
    // His way back's first answer off the arena is the dive (he has no air jump), pressed as soon
    // as the brain reads him off ground. A hair over the citadel's right platform, on the floor's
    // end by the middle pit after a parry's counter and high over the right platform after a
    // blow, the dive hopped back and came down past the end into the gap or the pit, where the
    // fall alone, drifting the stick's way, came down on the top under him.
    using B = BattleAICommandInput;
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !ReadsVirtualPad() || brain->GetPressRow() >= 0 || !CanAct()) return;
    if (!m_aiInput.IsDown(B::kButton_Attack) || !m_aiInput.IsDown(B::kButton_Down)) return;
    const int32 stick = GetAIInput().GetStickSide();
    const f32 way = stick != 0 ? f32(stick) : (IsFacingLeft() ? -1.0f : 1.0f);
    if (IsAIAirDiveLost(way)) m_aiInput.Release(B::kButton_Attack);
}

bool btDarkRirir::IsAIParryPushedOff() const {
    // The parry and its miss stand him where he is, and a body beside him pushes him on for their
    // whole length: by the citadel's middle pit, a foe walking at him on the floor (his parry on
    // it, or in the air just over it) and one jumping up into his hang pushed him over the right
    // lip from 3.5 to 3.9 inside it, farther than the brain's own look at a push reaches.
    return IsAIParryPushLost(kRiririAIParryPushNear, kRiririAIParryPushHeadroom, kRiririAIParryPushReach,
                             kRiririAIParryPushStep);
}

void btDarkRirir::KeepAIParryOffPush() {
    ReleaseAIParryPushLost(kRiririAIParryPushNear, kRiririAIParryPushHeadroom, kRiririAIParryPushReach,
                           kRiririAIParryPushStep);
}

bool btDarkRirir::IsAIDiveTurnLost(f32 way) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !brain->GetNavigator().GetGraph() || way == 0.0f) return false;
    if (!IsOnGround() && m_state.GetState() != kStateJump) return false;
    // The jump turns him to the stick held and the kick goes the way he then faces: chosen on the
    // citadel's right block's end at a foe to his left while the stick was held right, the press
    // turned nothing (he faced left already), the stick stayed, and the dive went off right over
    // the platform and past its end.
    const BattleAINavigator& navigator = brain->GetNavigator();
    const f32 against = way < 0.0f ? 1.0f : -1.0f;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    if (IsOnGround())
        return IsAIDiveLost(navigator, GetPosition().x + against * kRiririAIDiveJumpDrift, feet + kRiririAIDiveJumpRise,
                            against);
    return IsAIDiveLost(navigator, GetPosition().x, feet, against);
}

bool btDarkRirir::IsAIDiveWide(const tbVector3& from, int32 way, const tbVector3& foe) {
    // The kick hops back up before it dives along its slope, so a foe straight under him is one
    // it flies past: pressed over a tapper below the lab's left block, it came down on the
    // block's end beside the tapper, which struck him as he landed.
    tbVector3 at = from;
    tbVector3 v(f32(way) * kRiririHop.x, kRiririHop.y, 0.0f);
    for (f32 t = 0.0f; t < kRiririAIDiveLookTime && at.y >= foe.y - kRiririAIDiveMissBelow; t += kRiririAIFrame) {
        if (t < kRiririDiveHopTime) {
            const f32 speed = v.Length(), slowed = speed - kRiririDiveHopSlowing * kRiririAIFrame;
            v = slowed > 0.0f && v.y >= 0.0f ? v * (slowed / speed) : tbVector3();
        } else {
            v = tbVector3(f32(way) * kRiririDiveVelocity.x, kRiririDiveVelocity.y, 0.0f);
        }
        at += v * kRiririAIFrame;
        if (std::fabs(at.x - foe.x) < kRiririAIDiveMissAcross && std::fabs(at.y - foe.y) < kRiririAIDiveMissBelow)
            return false;
    }
    return true;
}

bool btDarkRirir::IsAIRowWide(int32 row, int32 direction) const {
    // From the ground the brain jumps first and the dive goes off wherever the jump has taken
    // him; one started over the void is the way back's to judge.
    const BattleAIBrain* brain = GetBrain();
    const tbActor* foe = brain ? brain->GetTarget() : nullptr;
    if (!foe || row != kAIDiveRow || direction == 0 || IsOnGround()) return false;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    if (brain->GetNavigator().IsFallDeadly(GetPosition().x, feet)) return false;
    return IsAIDiveWide(GetPosition(), direction, foe->GetPosition());
}

bool btDarkRirir::IsAIDiveLost(const BattleAINavigator& navigator, f32 x, f32 feet, f32 way) {
    const AIDiveFlight flight{kRiririDiveVelocity.x, std::numeric_limits<f32>::max(), true, kRiririAIKickLandSlide,
                              true};
    return IsAIDiveLost(navigator, x, feet, way, flight);
}

bool btDarkRirir::IsAIDiveLost(const BattleAINavigator& navigator, f32 x, f32 feet, f32 way,
                               const AIDiveFlight& flight) {
    const BattleNavGraph& graph = *navigator.GetGraph();
    f32 lowest = feet;
    for (int32 i = 0; i < graph.GetSurfaceCount(); ++i) lowest = std::min(lowest, graph.GetSurface(i).y);
    // The dive flies on along its slope until it comes down, wherever the notes saw it end: on
    // the citadel one pressed on a route's jump from the left block dived on past the left
    // platform. Stepped as the move steps: the hop back, slowing, then the dive.
    tbVector3 v(way * kRiririHop.x, kRiririHop.y, 0.0f);
    for (f32 t = 0.0f; t < kRiririAIDiveLookTime; t += kRiririAIFrame) {
        if (t < kRiririDiveHopTime) {
            const f32 speed = v.Length(), slowed = speed - kRiririDiveHopSlowing * kRiririAIFrame;
            v = slowed > 0.0f && v.y >= 0.0f ? v * (slowed / speed) : tbVector3();
        } else {
            v = tbVector3(way * flight.diveAcross, kRiririDiveVelocity.y, 0.0f);
        }
        const f32 lastFeet = feet;
        feet += v.y * kRiririAIFrame;
        // A wall stops him across, against its face; he goes on down beside it (a step short of
        // the face, his dives down at the floor's end from over the right platform read as coming
        // down on the platform's corner, and went down the gap between them).
        if (graph.IsBodyClear(x + v.x * kRiririAIFrame, feet + kRiririAIDiveLookLift)) {
            x += v.x * kRiririAIFrame;
        } else if (v.x != 0.0f) {
            x = BattleAINavigator::SlideToWall(graph, x, feet + kRiririAIDiveLookLift, v.x < 0.0f ? -1.0f : 1.0f);
            // A wall the hop back runs into stops it dead, rise and all: pressed against the
            // citadel's right block, his dive went off from where he was, came down on the floor's
            // end rather than over the gap on the right platform, and slid off it.
            if (t < kRiririDiveHopTime && flight.hopStopsAtWall) v = tbVector3();
        }
        if (v.y >= 0.0f) continue;
        const int32 below = graph.FindSurfaceBelow(x, lastFeet);
        if (below >= 0 && graph.GetSurface(below).y >= feet) {
            // Down on no more than a corner, the body slips off it and dives on.
            const BattleNavGraph::Surface& s = graph.GetSurface(below);
            const f32 hw = graph.GetMover().halfWidth;
            const bool passed = s.oneWay && s.y > flight.passAbove;
            if (!passed && std::fmin(x + hw, s.right) - std::fmax(x - hw, s.left) >= kRiririAIFootHold)
                return (s.hazard && flight.hazardLost) || IsAIDiveSlideLost(navigator, x, s.y, way, flight);
        }
        // Under all the ground there is: what is below is the arena's to say (a wrap in the
        // floor, such as the gym's pit, brings him down on it).
        if (feet < lowest) return navigator.IsFallDeadly(x, lowest);
    }
    return true;
}

bool btDarkRirir::IsAIDiveSlideLost(const BattleAINavigator& navigator, f32 x, f32 ground, f32 way,
                                    const AIDiveFlight& flight) {
    // The kick's landing slides him on the way he dived: come down on the citadel's side
    // platforms within a slide of an end, it took him over it and down the gap beside it.
    if (flight.landSlide <= 0.0f) return false;
    return navigator.IsLandingSlideLost(x, ground + kRiririAIDiveLookLift, way < 0.0f ? -1 : 1, flight.landSlide);
}

void btDarkRirir::UpdateDiveKick(const f32 dt, const f32 t, const bool ground) {
    if (!m_body) return;
    if (t < kRiririDiveHopTime) {
        tbVector3 v = GetBodyVelocity();
        const f32 speed = v.Length();
        const f32 slowed = speed - kRiririDiveHopSlowing * dt;
        if (slowed <= 0.0f || v.y < 0.0f || m_body->IsTouchingCeiling() || m_body->IsBlockedHorizontally(v.x))
            v = tbVector3();
        else
            v = v * (slowed / speed);
        SetVelocity(v);
    } else {
        SetDisplacerEnabled(false);
        m_combat.SetAttackEnabled(true);
        SetVelocity(tbVector3(ApplyFacing(kRiririDiveVelocity.x), kRiririDiveVelocity.y, 0.0f));
        if (IsFighterAttackPressed()) m_attackBuf = 10;
    }
    if (t > 0.3f) m_flags.SetFlags(kWallGrabAllowed);
    if (m_state.PassedTime(kRiririTrailShow)) ShowDiveTrail(true);
    // A long dive still leaves the air jump the fighter has not used.
    if (t > kRiririDiveJumpBack && !ground && GetAirJumpCount() < GetMovement().airJumps) m_flags.SetFlags(kAllow_Jump);
    if (m_diveTrail && GetHitStopTime() > 0.0f) m_diveTrail->Update(GetHitStopTime());
    if (ground && GetBodyVelocity().y <= 0.0f && t >= 0.2f && !m_state.IsStatePending()) {
        ResetAirActions();
        m_combat.SetAttackEnabled(false);
        RequestState(kState_KickLand);
    }
}

void btDarkRirir::UpdateKickLand(const f32 dt, const f32 t, const bool ground) {
    const tbVector3 half = m_body ? m_body->GetHalfExtents() : tbVector3(0.5f, 1.0f, 1.0f);
    const bool wall =
        OverlapsLevel(GetPosition() + tbVector3(ApplyFacing(0.4f), 0.0f, 0.0f), half.x, half.y * 0.9f, half.z);
    if (wall)
        m_speedX = 0.0f;
    else
        ApplyFriction(kRiririKickLandBrake * dt);
    if (t < 0.06666667f) {
        if (m_attackBuf > 0) m_attackBuf = kBufferFrames;
    } else {
        m_flags.SetFlags(kAllow_Attack);
    }
    if (!ground) RequestState(kStateAir);
    if (t >= 0.26666668f) m_flags.SetFlags(0x80000C7Fu);
    if (t >= 1.5f) RequestState(kStateIdle);
}

void btDarkRirir::UpdateBounce(const f32 dt, const f32 t, const bool ground) {
    if (m_body && GetBodyVelocity().y < 0.0f && m_anim) m_anim->PlaySequence("fall", 1, 1.0f, true);
    if (ground)
        RequestState(kStateIdle);
    else if (t > 0.41666666f)
        RequestState(kStateAir);
    if (m_body) {
        tbVector3 v = GetBodyVelocity();
        v.x = v.x > 0.0f ? std::max(0.0f, v.x - 60.0f * dt) : std::min(0.0f, v.x + 60.0f * dt);
        SetVelocity(v);
    }
}

void btDarkRirir::UpdateTeleport(const f32 dt, const f32 t) {
    m_charge = 0.0f;
    if (m_state.PassedTime(0.2f)) {
        m_teleportHidden = true;
        if (m_anim) m_anim->SetVisible(false);
    }
    if (m_state.PassedTime(1.0f / 30.0f)) {
        PlaySound(kRiririSoundTeleport);
        if (tbEnv* env = GetEnv()) {
            auto* flame = new AnimEffect(env, GetPosition() + (m_anim ? m_anim->GetOffset() : tbVector3()), kBundle,
                                         "teleportFlame", 0, IsFacingLeft());
            if (HasActorFlag1()) flame->SetFlag(kFlag_UnscaledTime);
            env->AddActor(flame);
        }
        m_flags.SetFlags(0x1000);
    }
    if (t < kRiririTeleportAim) {
        m_teleportDirection = tbVector3(IsFighterInputHeld3() ? 1.0f : (IsFighterInputHeld2() ? -1.0f : 0.0f),
                                        IsFighterInputHeld0() ? 1.0f : (IsFighterInputHeld1() ? -1.0f : 0.0f), 0.0f);
        return;
    }
    if (m_state.PassedTime(kRiririTeleportAim)) {
        m_tweenStart = GetPosition();
        m_teleportDirection = RiririUnit(m_teleportDirection);
        m_tweenEnd = m_tweenStart + tbVector3(m_teleportDirection.x * kRiririTeleportReachX,
                                              m_teleportDirection.y * kRiririTeleportReachY, 0.0f);
        SetAIAttackHold(true);
    }
    if (dt > 0.0f && !m_teleportBlocked && m_body) {
        const f32 progress = std::max(0.0f, std::min(1.0f, (t - kRiririTeleportDelay) / kRiririTeleportMoveTime));
        const tbVector3 goal = m_tweenStart + (m_tweenEnd - m_tweenStart) * progress;
        tbVector3 step = (goal - GetPosition()) * (1.0f / dt);
        if (m_tweenEnd.x == m_tweenStart.x) step.x = 0.0f;
        if (m_tweenEnd.y == m_tweenStart.y) step.y = 0.0f;
        SetVelocity(step);
    }
    if (t >= kRiririTeleportEnd) RequestState(kState_TeleportFlame);
}

void btDarkRirir::UpdateRebound(const f32 dt, const f32 t) {
    m_moveTween.Update(dt);
    if (m_body) {
        const f32 rest = 1.0f - m_moveTween.m_value;
        m_body->AddMovement(tbVector3(ApplyFacing(rest * 28.0f), rest * 48.0f, 0.0f));
    }
    if (t >= 0.5f) {
        RequestState(kState_Flip);
        ShowDiveTrail(false);
    }
}

void btDarkRirir::UpdateWallGrab(const f32 dt, const f32 t) {
    if (m_state.PassedTime(1.0f / 15.0f)) m_flags.SetFlags(kAllow_Jump);
    if (t > 2.0f && m_state.GetUpdateCount() % 3 == 0) {
        tbVector3 offset = GetSpriteOffset();
        offset.y = offset.y <= m_savedSpriteOffset.y ? m_savedSpriteOffset.y + 0.1f : m_savedSpriteOffset.y - 0.1f;
        SetSpriteOffset(offset);
    }
    if (!m_body) return;
    if (!m_moveTween.IsDone()) {
        m_moveTween.Update(dt);
        tbVector3 v = GetBodyVelocity();
        v.y *= 1.0f - m_moveTween.m_value;
        SetVelocity(v);
    }
    m_body->AddMovementX(ApplyFacing(14.0f));
    const bool left = IsFacingLeft();
    const bool holding = left ? IsHoldingLeft() : IsHoldingRight();
    if (t > 2.25f || (t > 0.06666667f && (!m_body->IsTouchingWall(left) || !holding))) {
        FlipFacing();
        RequestState(kStateAir);
    }
}

void btDarkRirir::UpdateKStateAir(const f32 t, const int32 state) {
    if (m_state.GetPreviousState() == kState_WallGrab) {
        if (t <= 0.15f && m_body)
            m_body->AddMovementX(ApplyFacing(m_move.maxRunSpeed));
        else {
            m_flags.ClearFlags(kNoTurning);
            m_flags.SetFlags(0x80010000u);
        }
    } else if (state == kStateJump && m_body && GetBodyVelocity().y <= 5.0f) {
        m_flags.SetFlags(kWallGrabAllowed);
    }
    btPlayer::UpdateState();
}

void btDarkRirir::ShowDiveTrail(bool on) {
    if (!m_diveTrail) return;
    if (on) m_diveTrail->ResetFrames();
    m_diveTrail->SetEnabled(on);
}

void btDarkRirir::EndAttackState(int32 next) {
    if (m_body && IsUnhurt()) SetVelocityX(0.0f);
    (void)next;
    SetBodyGravity(kGravity);
    m_combat.SetAttackEnabled(true);
}

void btDarkRirir::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    const auto isDive = [](int32 s) { return s == kState_DiveKick || s == kState_KickLand || s == kState_Rebound; };
    switch (left) {
        case kState_DiveKick:
        case kState_KickLand:
        case kState_Rebound:
            if (isDive(next)) return;
            SetDisplacerEnabled(true);
            EndAttackState(next);
            ShowDiveTrail(false);
            return;
        case kState_ThrowGround:
        case kState_ThrowAir:
        case kState_Slash:
        case kState_SlashAir:
        case kState_Bounce: EndAttackState(next); return;
        case kState_RecallStagger: RestoreSpriteOffset(); return;
        case kState_Teleport:
        case kState_TeleportFlame:
            if (next == kState_TeleportFlame) return;
            SetDisplacerEnabled(true);
            if (m_anim) m_anim->SetVisible(true);
            m_teleportHidden = false;
            if (m_body) m_body->ClearCollisionFlags(kRiririCollisionFlags, kRiririCollisionHigh);
            ApplyGravity();
            return;
        case kState_Flip: m_parrySlideFactor = 1.0f; return;
        case kState_WallGrab:
            FlipFacing();
            SetSpriteOffset(m_savedSpriteOffset);
            ApplyGravity();
            if (m_body) m_body->ClearCollisionFlags(0xA0000, 0);
            return;
        case kState_Pulse: return;
        default: btPlayer::OnExitState(); return;
    }
}

// --- The battle AI's questions -----------------------------------------------------------------

int32 btDarkRirir::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    const bool ground = IsOnGround();
    const int32 state = m_state.GetState();
    const btDarkRirirBoomerang* boomerang = GetBoomerang();
    switch (row) {
        case 1:
            if (state == kStateLaunchedUp && m_state.GetTimeInState() < kLaunchGuardTime) return 5;
            break;
        case 2:
            if (state != kState_KickLand) return 5;
            break;
        case 3:
            if (!ground) return GetBlockReasonOr(row, opportunity, 4);
            if (boomerang) return 5;
            break;
        case 4:
            if (boomerang) return 5;
            if (ground) return m_flags.HasAnyFlag(0x8) ? GetBlockReasonOr(row, opportunity, 2) : 5;
            break;
        case 5:
            if (!boomerang) return 5;
            if (!boomerang->IsEmbedded()) return GetBlockReasonOr(row, opportunity, 1);
            break;
        case 6:
            if (m_teleportCount >= kMaxTeleports) return 5;
            break;
        default: break;
    }
    return btPlayer::GetMoveBlockReason(row, opportunity);
}

void btDarkRirir::GetAIMoveDefaults(int32* a, int32* b, int32* c) const {
    *a = int32(m_releasedCharge);
    *b = int32(m_chargeTime);
    *c = 5;
}

void btDarkRirir::AIQuery136(int32 row, int32* kind, tbVector3*, f32*) const {
    if (row != 6) *kind = kAIAim_Target;
}

f32 btDarkRirir::AIQuery133(const BattleAIOpportunity& o) const {
    if (o.row != kAIPulseRow || !o.target) return 0.0f;
    const btDarkRirirBoomerang* boomerang = GetBoomerang();
    if (!boomerang || !boomerang->IsEmbedded()) return 0.0f;
    const tbVector3 d = o.target->GetPosition() - boomerang->GetPosition();
    // Stuck in a wall it fires up and down its own line, stuck in the floor along it both ways.
    const bool wall = boomerang->GetPendingState() == btDarkRirirBoomerang::kState_EmbeddedWall;
    const f32 across = wall ? d.x : d.y + kAIPulseFloorDrop, along = wall ? d.y : d.x;
    return std::fabs(across) <= kAIPulseLine && std::fabs(along) <= kAIPulseReach ? kAIPulseWish : 0.0f;
}

void btDarkRirir::GetAIMovementChoices(int32* codes, int32* count, const tbVector3& from, const tbVector3& to) {
    int32 base[kMaxMovementChoices] = {};
    int32 baseCount = 0;
    btPlayer::GetAIMovementChoices(base, &baseCount, from, to);
    const bool walks = baseCount > 0 && base[0] == 1;
    const f32 skill = m_brain ? m_brain->GetSkill() : 0.0f;
    const bool drop = (from.y - to.y) > 9.6f && tbRandom::Range(0.0f, 1.0f) < 0.1f + 0.3f * skill;
    const int32 first = walks ? 1 : 2, fall = drop ? 6 : 5;
    const int32 list[8] = {first, fall, 4, 3 - first, 11 - fall, 7, 3, 10};
    *count = 8;
    for (int32 i = 0; i < 8; ++i) codes[i] = list[i];
}
