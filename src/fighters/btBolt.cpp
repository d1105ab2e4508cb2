#include "fighters/btBolt.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAIScoreCurve.h"
#include "effects/DebrisEffect.h"
#include "enemies/Projectile.h"
#include "enemies/ProjectileTweenComponent.h"
#include "fighters/btBoltOrb.h"
#include "fighters/btBoltTeleportOrb.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvAutoScroll.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavMover.h"
#include "world/tbGameCamera.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kBoltCombo1 = {1.0f, 20.0f, {0.45f, 1.2f, 0.0f}, 0, 1, 0.083333336f, 0.3f, 0};
const AttackDef kBoltCombo3 = {1.0f, 24.0f, {0.7f, 1.2f, 0.0f}, 0, 1, 0.25f, 0.3f, 0};
const AttackDef kBoltAirSwipe = {1.0f, 20.0f, {0.5f, 1.2f, 0.0f}, 0, 1, 0.15f, 0.3f, 0};
const AttackDef kBoltLightning = {1.0f, 24.0f, {0.5f, 1.2f, 0.0f}, 0, 1, 0.0f, 0.3f, 2};

constexpr uint32 kBoltTweenCurve = 16;
constexpr uint32 kBoltAIRayMask = 0x82C7;
constexpr f32 kBoltAIReach = 22.4f, kBoltAIDrop = 48.0f, kBoltAIReleaseNear = 0.5f;
/// The way back's teleport ball is steered up until a body put there stands this far above the
/// ground nearest it: a little over, so that he comes out over the ledge and not beside it.
constexpr f32 kBoltAITeleportClear = 0.5f;
/// How far the teleport's ball has flown when the key let go first takes him there (launched
/// 0.067 s in, it speeds up from 9.5 a second: about 3.9 by the release at a third of a second).
constexpr f32 kBoltAITeleportCarry = 3.9f;
/// The ball is launched this far above his middle; the lower of the two sweeps for a wall in its
/// way runs this far above its bottom, so that a block lower than its middle stops it too.
constexpr f32 kBoltTeleportLaunchUp = 0.4f, kBoltAITeleportLow = 0.1f;
// Where the lightning ball lands from (measured on a held target): 4 to 8 across, up to 3 above.
// The brain fires it from 6.5, out of a foil thrust's reach and a step of its lunge more.
constexpr f32 kBoltStrikeStand = 6.5f, kBoltStrikeNear = 4.0f, kBoltStrikeFar = 8.0f, kBoltStrikeAbove = 3.0f,
              kBoltStrikeBelow = 0.5f;
// In front of a swinging foe, within this across (about half a view) and up, the foil rows are
// not started: chosen from afar they run him in onto the foe's swing before he thinks again.
constexpr f32 kBoltFoilDanger = 12.0f, kBoltFoilDangerUp = 2.5f;
constexpr int32 kLastFoilRow = 3;
// A foe swinging its own moves at him within a foil's reach (3 and the lunge) that has struck
// him nothing for 0.6 s (three taps of a tapping foe) is thrust at by his own press; the press is
// the brain's shortest tap.
constexpr f32 kBoltCloseSwing = 3.5f, kBoltCloseSwingUp = 1.0f, kBoltHarmlessSwingFor = 0.6f, kBoltTapTime = 0.06f;
// A foe that begins its swing anew at every tap (each 0.25 s) strikes 3.1 across, and his counter's
// shove lands only within about 2.8: a step in from out of the tap's reach meets a blow on the way,
// parried where the counter strikes nothing, and the next tap lands in the counter's open end.
// Beyond 3.2 of such a foe he stays, and his strike lands on it from there (swings begun less than
// 0.3 s ago). A foe is taken for such only after swinging for this long without a break (three
// taps): a fighter's own chain of blows ends sooner.
constexpr f32 kBoltTapOut = 3.2f, kBoltTapSwing = 0.3f, kBoltTapStream = 0.75f;
// A foe's air swipe pressed as it lands plays its landing on the ground, sliding about 0.5 to a
// stop: begun 2 to 3 across it struck nothing, and the parry pressed for it stood open in its miss
// as the foe walked on in and tapped. Only from within this across (body to body, feet at his
// level within the height below) is it read as a threat: swipes that struck him at his height did
// so from 1.25 to 1.5 across, and with 1.7 or 2.2 here he lost more stocks to the walk-in's taps.
constexpr f32 kBoltLandedSwipeReach = 1.2f, kBoltLandedSwipeHeight = 0.1f;
// Drifting out of a run of counters in the air, he lands about this far along: no drift goes
// toward a fall that kills there.
constexpr f32 kBoltDriftLook = 2.0f;
// His parry and its miss let the held stick carry him on at about 0.16 a frame, in the air and on
// landing:
// held toward the floor's left end it took him 2.6 on, past the end into the side gap. The way
// the stick holds is looked along this far, this often (the box falls free over a window there
// narrower than a unit).
constexpr f32 kBoltParryDriftLook = 1.0f, kBoltParryDriftStep = 0.25f;
// Coming down by a goo strip's end, his box touched it from 0.03 beyond the graph's body: a
// release is held on while his drop lands within this of a hazard's top.
constexpr f32 kBoltAIHazardClear = 0.25f;
// The burst before a swipe pressed in a blow's recovery window drifts him up to 0.65 either way;
// his straight drop after it is looked at this often along the drift (the box falls free down the
// citadel's side gaps over a window 0.2 across).
constexpr f32 kBoltAIBurstLookStep = 0.1f;
// Out of a blow's window the air swipe stills him across at once, and the stick (the row's way
// through its press, the brain's steer toward the foe after it) drifts him on at his run speed
// while it runs: off the citadel's left block toward the left platform he went 1.0 so, from over
// the floor's corner into the side gap, before he was below the floor's top.
constexpr f32 kBoltAISwipeSteerLook = 1.0f;
// Parries in a row that missed a foe tapping from past his counter's reach, with nobody struck,
// after which the brain's parries wait while it taps so; up or down within this (a tapper on a
// step 1.6 above him).
constexpr int32 kBoltTapMissRun = 3;
constexpr f32 kBoltTapMissUp = 2.0f;
constexpr f32 kBoltOverheadHeight = 4.5f, kBoltFairyOverhead = 0.2f, kBoltJumpVolume = 0.5f;
constexpr int32 kBoltJumpSound = 870;
constexpr f32 kBoltSoundTime = 0.0666667f;
constexpr f32 kBoltBufferTime = 0.083333336f;
constexpr int32 kBoltLongBuffer = 10;
constexpr f32 kBoltLungeGround = 24.0f, kBoltLungeAir = 14.0f, kBoltLungeCombo2 = 24.6f, kBoltLungeCombo3 = 47.15f;
constexpr f32 kBoltWallProbe = 0.3f;
constexpr f32 kBoltAirComboGravity = -14.0f;
constexpr uint32 kBoltNoTeleportHurtType = 44;
constexpr uint32 kBoltInvulnerableHit = 2;
constexpr uint32 kBoltCollisionFlags = 0x1000000u, kBoltCollisionHigh = 8;
constexpr f32 kBoltStrikeFlashTime = 0.083333336f, kBoltStrikeLaunchTime = 0.18333334f;
constexpr f32 kBoltSteerRate = 42.0f, kBoltSteerSettle = 21.0f;
constexpr f32 kBoltTeleportSteerRate = 24.0f, kBoltTeleportSteerSettle = 9.0f;
constexpr f32 kBoltTeleportLaunchTime = 0.06666667f, kBoltTeleportSettleTime = 0.083333336f;
constexpr f32 kBoltOrbLaunchSpeed = 4.0f;
constexpr f32 kBoltFlashSoundTime = 0.13333334f;
constexpr f32 kBoltTeleportOrbDepth = 1.2f;
constexpr f32 kBoltWaveTimes[2] = {0.06666667f, 0.25f};
constexpr f32 kBoltWaveSlide = 4.48f, kBoltWaveTime = 1.0f / 6.0f;
constexpr uint32 kBoltWaveCurve = 21;
constexpr uint32 kBoltPlaceMask = 0x19E85;
constexpr uint32 kBoltGroundRayMask = 2;
constexpr f32 kBoltGroundRay = 1.8f;
constexpr f32 kBoltRobeDebrisSpeed = 6.0f;
constexpr int32 kBoltRobeDebris = 29;
constexpr int32 kBoltLandingSound = 831;
// The fighter's sound events, by the moment they mark.
constexpr int32 kBoltSoundThrust = 240, kBoltSoundThrustLast = 328, kBoltSoundSwipe = 120, kBoltSoundStrike = 803,
                kBoltSoundTeleportOut = 552, kBoltSoundFlash = 579, kBoltSoundExplosion = 124, kBoltSoundRobe = 122;

/// Seconds that compare as the same frame's time.
bool BoltNear(f32 a, f32 b) { return std::fabs(a - b) < 1e-4f; }

using BoltParams = BattleAIAttackParameters;
using BoltCurve = BattleAIScoreCurve;

}  // namespace

const BattleAIAttackEntry btBolt::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Foil Thrust 1", {102})
        .Class(0)
        .Flags(0x5)
        .Time(0.1f)
        .Records(BoltParams::Melee(6.6f, 1.0f, 0.2f), BoltParams::Melee(5.5f, 1.0f, 0.2f),
                 BoltParams::Melee(6.9f, 1.0f, 0.2f))
        .Curve(BoltCurve::Kind1(0.7f, 2.0f)),
    BattleAIAttackEntry::Row(1, "Foil Thrust 2", {102})
        .Class(0)
        .Flags(0x4)
        .Time(0.083333f)
        .Records(BoltParams::Melee(7.2f, 1.2f, 0.1f), BoltParams::Melee(6.0f, 1.2f, 0.1f),
                 BoltParams::Melee(7.5f, 1.2f, 0.1f))
        .Curve(BoltCurve::Kind1(0.7f, 2.0f)),
    BattleAIAttackEntry::Row(2, "Foil Thrust 3", {102})
        .Class(0)
        .Flags(0x5)
        .Time(0.133333f)
        .Records(BoltParams::Melee(7.8f, 1.95f, 0.35f), BoltParams::Melee(5.9f, 1.95f, 0.35f),
                 BoltParams::Melee(9.0f, 1.95f, 0.35f))
        .Curve(BoltCurve::Kind1(0.7f, 2.0f)),
    BattleAIAttackEntry::Row(3, "Foil Swipe", {103})
        .Class(0)
        .Flags(0x3)
        .Time(0.133333f)
        .Records(BoltParams::Melee(4.7f, 1.4f, 0.7f), BoltParams::Melee(4.7f, 1.4f, 0.7f),
                 BoltParams::Melee(5.0f, 1.6f, 0.7f))
        .Curve(BoltCurve::Kind1(0.7f, 2.0f)),
    BattleAIAttackEntry::Row(4, "Flash Trap", {104})
        .Class(5)
        .Flags(0x10007)
        .Time(0.183333f)
        .Records(BoltParams::Melee(2.3f, 1.6f, 0.4f), BoltParams::None(), BoltParams::None())
        .Curve(BoltCurve::Kind4(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(5, "Teleport", {105, 106})
        .Class(1)
        .Flags(0x10007)
        .Time(0.283333f)
        .Records(BoltParams::None(), BoltParams::None(), BoltParams::None())
        .Curve(BoltCurve::Kind2(0.9f, 1.3f)),
};

btBolt::btBolt(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    SetCharacterType(kCharacterId);
    SetShapeMargin(3, 0.1f);
    SetArrowHeight(kBoltOverheadHeight);
    SetOverheadBase(kBoltFairyOverhead);
    m_jumpSoundVolume = kBoltJumpVolume;
    m_jumpSoundId = kBoltJumpSound;
    m_landSound = kBoltLandingSound;
    m_combat.SetDefenseShapeCount(2);
    m_combat.SetAttackShapeCount(2);
    SetAttacks(kAttackRowCount, s_attackParameters);
}

btBolt::~btBolt() {
    m_teleportOrb.Set(nullptr);
    m_lightningOrb.Set(nullptr);
}

btBoltOrb* btBolt::GetLightningOrb() const { return static_cast<btBoltOrb*>(m_lightningOrb.Get()); }

btBoltTeleportOrb* btBolt::GetTeleportOrb() const { return static_cast<btBoltTeleportOrb*>(m_teleportOrb.Get()); }

bool btBolt::IsPlaying(const char* name) const { return m_anim && m_anim->IsPlaying(name); }

// --- Overrides ------------------------------------------------------------------------------------

void btBolt::OnWrapped(const tbVector3& offset) {
    if (offset.y != 0.0f && m_state.GetState() == kState_RobedFall) RequestState(kStateAir);
    btPlayer::OnWrapped(offset);
}

void btBolt::PostUpdate(f32 dt) {
    btPlayer::PostUpdate(dt);
    m_objectRefs.SetTimeScaleExempt(kOrbGroup, HasActorFlag1());
}

uint32 btBolt::ComputeHitFlags(const AttackData& attack) {
    if (m_teleporting && attack.GetType() != int32(kBoltNoTeleportHurtType)) return kBoltInvulnerableHit;
    return btPlayer::ComputeHitFlags(attack);
}

void btBolt::ResetAirActions() {
    m_teleportCount = 0;
    btPlayer::ResetAirActions();
}

bool btBolt::HasActiveEffect(int32) const { return m_state.GetState() == kState_RobedFall; }

bool btBolt::RequestAction(int32 kind) {
    switch (kind) {
        case kAction_Attack: RequestState(IsOnGround() ? kState_Combo : kState_AirSwipe, true); return true;
        case kAction_Special:
            // One teleport per trip through the air: the count clears on landing.
            if (m_teleportCount != 0 && !IsOnGround()) return false;
            RequestState(kState_TeleportOut, true);
            return true;
        case kAction_FullChargeRelease: RequestState(kState_Strike); return true;
        default: return btPlayer::RequestAction(kind);
    }
}

bool btBolt::IsCooldownOver() const { return m_state.GetState() != kState_Combo && m_parryCooldown <= 0.0f; }

void btBolt::OnAttackLanded(CombatCore* target, uint32 flags) {
    const bool stunPending = m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState());
    if (stunPending) {
        btPlayer::OnAttackLanded(target, flags);
        return;
    }
    if (IsPlaying("combo3")) flags |= kComboThirdHitFlag;
    btPlayer::OnAttackLanded(target, flags);
    if (m_state.GetState() != kStateParryCounter && (flags & (0x4000 | 0x10000)) == 0) m_flags.SetFlags(0x400);
}

// --- States -----------------------------------------------------------------------------------------

void btBolt::OnEnterState() {
    m_teleporting = false;
    const int32 state = m_state.GetState();
    const bool ground = IsOnGround();
    switch (state) {
        case kState_Combo: EnterCombo(); break;
        case kState_AirSwipe:
            m_charge = 0.0f;
            m_attackBuf = 0;
            m_speedX = 0.0f;
            m_flags.SetFlagWord(kAirSwipePermissions);
            m_combatStanceTime = kCombatStanceTime;
            TryTurnAround();
            if (m_anim) m_anim->PlaySequence("slashAir", 1, 1.0f, true);
            SetupCombatCore(kBoltAirSwipe, false);
            if (m_state.GetPreviousState() == kStateJump) m_flags.SetFlags(kJumpPhysics);
            break;
        case kState_Strike:
            TryTurnAround();
            m_flags.SetFlagWord(kStrikePermissions);
            if (m_anim) m_anim->PlaySequence(ground ? "lightningStrikeIdle" : "lightningStrikeIdleAir", -1, 1.0f, true);
            m_lightningOrb.Set(nullptr);
            m_orbStoppedAtEdge = false;
            SetBodyGravity(0.0f);
            if (m_body) SetVelocityY(0.0f);
            m_speedX = 0.0f;
            m_strikeRecoverTime = 0.0f;
            m_combat.SetAttack(kBoltLightning);
            AddTeleportCollision(true);
            break;
        case kState_TeleportOut:
            TryTurnAround();
            // The ball leaves the way he faces, and a computer's stick is its pad, which the
            // controller's turn never reads: his way back's turn to the other side faces him so
            // (slid off the right platform's corner into the side gap, it pressed the teleport
            // toward the floor's face, whose ball is pulled back off it over the platform, and
            // the ball flew on past the platform's end).
            if (m_aiTeleportSide != 0 && (m_aiTeleportSide < 0) != IsFacingLeft()) FlipFacing();
            m_flags.SetFlagWord(kStrikePermissions);
            if (m_anim) m_anim->PlaySequence(ground ? "teleportOutIntro" : "teleportOutIntroAir", 1, 1.0f, true);
            if (!ground) {
                SetBodyGravity(0.0f);
                if (m_body) SetVelocityY(0.0f);
            }
            m_speedX = 0.0f;
            PlaySound(kBoltSoundTeleportOut);
            m_teleportOrb.Set(nullptr);
            ++m_teleportCount;
            m_teleportFromGround = ground;
            AddTeleportCollision(true);
            break;
        case kState_TeleportFlash:
            m_flags.SetFlagWord(kStrikePermissions);
            if (m_anim)
                m_anim->PlaySequence(m_teleportFromGround ? "teleportOutFlash" : "teleportOutFlashAir", 4, 1.0f, true);
            PlaySound(kBoltSoundFlash);
            m_combat.SetAttack(kBoltLightning);
            m_reappearRobed = false;
            SetBodyGravity(0.0f);
            if (m_body) SetVelocityY(0.0f);
            m_teleporting = true;
            AddTeleportCollision(true);
            break;
        case kState_RobedFall:
            TryTurnAround();
            m_flags.SetFlagWord(kRobedFallPermissions);
            if (m_anim) m_anim->PlaySequence("jumpFallRobed", -1, 1.0f, true);
            m_robeDropPending = true;
            break;
        default: btPlayer::OnEnterState(); break;
    }
    SwapCombatStance(0.0f);
}

void btBolt::EnterCombo() {
    m_charge = 0.0f;
    m_attackBuf = 0;
    m_speedX = 0.0f;
    m_flags.SetFlagWord(kComboPermissions);
    m_combatStanceTime = kCombatStanceTime;
    m_parrySlideFactor = 0.0f;
    if (!IsOnGround()) {
        SetBodyGravity(kBoltAirComboGravity);
        if (m_body) SetVelocityY(0.0f);
    }
    m_attackTween.m_begin = 0.0f;
    m_attackTween.m_change = 1.0f;
    if (IsPlaying("combo1")) {
        if (m_anim) m_anim->PlaySequence("combo2", 1, 1.0f, true);
        m_attackTween.Start(kBoltTweenCurve, 1.0f / 6.0f);
        SetupCombatCore(kBoltCombo1, false);
    } else if (IsPlaying("combo2")) {
        TryTurnAround();
        if (m_anim) m_anim->PlaySequence("combo3", 1, 1.0f, true);
        m_attackTween.Start(kBoltTweenCurve, 0.2f);
        SetupCombatCore(kBoltCombo3, false);
        m_flags.SetFlagWord(kComboLastPermissions);
    } else {
        TryTurnAround();
        if (m_anim) m_anim->PlaySequence("combo1", 1, 1.0f, true);
        m_attackTween.Start(kBoltTweenCurve, 0.11666667f);
        SetupCombatCore(kBoltCombo1, false);
    }
}

void btBolt::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 dt = m_state.GetDeltaTime();
    switch (state) {
        case kState_Combo: UpdateCombo(dt); break;
        case kState_AirSwipe:
            if (m_state.PassedTime(0.083333f)) PlaySound(kBoltSoundSwipe);
            if (IsOnGround()) {
                if (!IsPlaying("combo2AirLand")) {
                    PlaySound(kBoltLandingSound);
                    if (m_anim) m_anim->PlaySequence("combo2AirLand", 1, 1.0f, true);
                    m_flags.ClearFlags(kRunBySpeedRule);
                    if (m_body) m_speedX = m_body->GetMovement().x;
                }
                ApplyFriction(2.0f);
            }
            if (!m_anim || m_anim->GetLoopsRemaining() == 0) EndMove();
            break;
        case kState_Strike: UpdateStrike(dt); break;
        case kState_TeleportOut: UpdateTeleportOut(dt); break;
        case kState_TeleportFlash: UpdateTeleportFlash(); break;
        case kState_RobedFall: UpdateRobedFall(); break;
        case kStateParryCounter:
            for (f32 t : kBoltWaveTimes) {
                if (m_state.PassedTime(t)) ThrowLightningWaves();
            }
            btPlayer::UpdateState();
            break;
        default: btPlayer::UpdateState(); break;
    }
    if (!IsDestroyPending()) SwapCombatStance(dt);
}

void btBolt::UpdateCombo(f32 dt) {
    const bool last = IsPlaying("combo3");
    if (m_state.PassedTime(kBoltSoundTime))
        PlaySound(last ? kBoltSoundThrustLast : kBoltSoundThrust, last ? 0.9f : 1.0f);
    if (m_anim && m_anim->GetBoolNode("buffer", false)) {
        if (!last && m_attackBuf > 0) m_attackBuf = kBufferFrames;
        if (m_jumpBuf > 0) m_jumpBuf = kBufferFrames;
    }
    if (m_state.GetTimeInState() > kBoltBufferTime && IsFighterAttackPressed()) m_attackBuf = kBoltLongBuffer;
    if (!m_frozen) {
        const bool ground = IsOnGround();
        f32 lunge = ground ? kBoltLungeGround : kBoltLungeAir;
        if (IsPlaying("combo2")) lunge = kBoltLungeCombo2;
        if (last) lunge = kBoltLungeCombo3;
        const bool motion = m_anim && m_anim->GetBoolNode("motion", false);
        const auto lungeStep = [&]() {
            m_attackTween.Update(dt);
            if (m_body) m_body->AddMovementX(ApplyFacing((1.0f - m_attackTween.m_value) * lunge));
        };
        if (ground) {
            ResetAirActions();
            const tbVector3 ahead = GetPosition() + tbVector3(ApplyFacing(kBoltWallProbe), 0.0f, 0.0f);
            const tbVector3 half = m_body ? m_body->GetHalfExtents() : tbVector3(0.5f, 1.0f, 1.0f);
            if (motion && !OverlapsLevel(ahead, half.x, half.y, half.z)) {
                lungeStep();
                m_parrySlideFactor = 1.0f;
            }
        } else if (motion) {
            m_parrySlideFactor = 0.0f;
            lungeStep();
            if (m_body) m_speedX = m_body->GetMovement().x;
        } else {
            m_parrySlideFactor = 1.0f;
        }
    }
    const bool ended = !m_anim || m_anim->GetLoopsRemaining() == 0;
    const bool cancel = m_anim && m_anim->GetBoolNode("cancel", false) && m_anim->GetFrameElapsed() > kBoltBufferTime;
    if (ended || cancel) {
        m_flags.SetFlags(kAllow_Attack);
        if (m_attackBuf < 1) {
            m_flags.SetFlags(kAllow_Run);
            RequestState(kStateIdle);
        } else {
            RequestState(kState_Combo, true);
        }
    }
}

void btBolt::UpdateStrike(f32 dt) {
    m_charge = 0.0f;
    const bool air = IsPlaying("lightningStrikeIdleAir");
    if (m_state.PassedTime(kBoltStrikeFlashTime)) {
        PlaySound(kBoltSoundStrike, 0.7f);
        if (m_anim) m_anim->PlaySequence(air ? "lightningStrikeFlashAir" : "lightningStrikeFlash", -1, 1.0f, true);
    }
    if (m_state.PassedTime(kBoltStrikeLaunchTime)) LaunchLightningOrb();
    bool stoppedNow = false;
    if (btBoltOrb* orb = GetLightningOrb()) {
        if (orb->GetState() == btBoltOrb::kState_Travel) {
            f32 vy = orb->GetVelocity().y;
            if (IsFighterInputHeld0())
                vy += kBoltSteerRate * dt;
            else if (IsFighterInputHeld1())
                vy -= kBoltSteerRate * dt;
            else
                vy =
                    vy > 0.0f ? std::max(0.0f, vy - kBoltSteerSettle * dt) : std::min(0.0f, vy + kBoltSteerSettle * dt);
            orb->SetVerticalSpeed(vy);
            if (!btBoltOrb::IsOnScreen(GetEnv(), orb->GetPosition(), kViewEdgeMargin)) {
                orb->SetVelocity(tbVector3());
                orb->RequestState(btBoltOrb::kState_Hover);
                stoppedNow = true;
            }
        } else {
            orb->SetVerticalSpeed(0.0f);
        }
        if (m_strikeRecoverTime == 0.0f && (orb->GetState() == btBoltOrb::kState_Struck || stoppedNow)) {
            m_strikeRecoverTime = kStrikeRecoverTime;
            if (IsPlaying("lightningStrikeFlashAir")) {
                if (m_anim) m_anim->PlaySequence("lightningStrikeIdleAir", -1, 1.0f, true);
                ApplyGravity();
                m_flags.SetFlags(kRunBySpeedRule);
                m_parrySlideFactor = 0.8f;
            } else {
                if (m_anim) m_anim->PlaySequence("lightningStrikeIdle", -1, 1.0f, true);
                ApplyGravity();
            }
        }
    }
    if (m_strikeRecoverTime > 0.0f) {
        m_strikeRecoverTime -= dt;
        if (m_strikeRecoverTime <= 0.0f) {
            m_strikeRecoverTime = 0.0f;
            EndMove();
            return;
        }
    }
    if (m_state.GetTimeInState() >= kStrikeMaxTime) EndMove();
}

void btBolt::LaunchLightningOrb() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 at = WrapAttackPoint(GetPosition() + tbVector3(0.0f, 0.4f, 0.0f));
    auto* orb = new btBoltOrb(env, at, tbVector3(ApplyFacing(kBoltOrbLaunchSpeed), 0.0f, 0.0f));
    m_lightningOrb.Set(orb);
    ModifyCombatCore(&orb->GetCombat(), false, false);
    orb->GetCombat().AddAttackMask(0x10);
    orb->SetOwnerTint(m_playerIndex);
    if (m_objectRefs.Add(kOrbGroup, orb)) {
        // The array never evicts: the ball flies all the same, only the AI does not see it.
        static bool s_toldFull = false;
        tbLogOnce(s_toldFull, "btBolt: the lightning balls' array is full; a new ball flies untracked\n");
    }
    env->AddActor(orb);
}

void btBolt::LaunchTeleportOrb() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 at = GetPosition() + tbVector3(ApplyFacing(-0.05f), kBoltTeleportLaunchUp, 0.0f);
    auto* orb = new btBoltTeleportOrb(env, at, tbVector3(ApplyFacing(kBoltOrbLaunchSpeed), 0.0f, 0.0f), m_playerIndex);
    m_teleportOrb.Set(orb);
    m_objectRefs.Register(FighterData::kGroup_FirstShots, orb);
    env->AddActor(orb);
}

void btBolt::UpdateTeleportOut(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    if (m_state.PassedTime(kBoltTeleportLaunchTime)) LaunchTeleportOrb();
    if (m_state.PassedTime(kBoltTeleportSettleTime) && m_body) SetVelocityY(0.0f);
    if (!m_teleportFromGround && IsPlaying("teleportOutIntro")) {
        const int32 frame = m_anim->GetFrame();
        m_anim->PlaySequence("teleportOutIntroAir", 1, 1.0f, true);
        m_anim->SetFrame(frame);
        SetBodyGravity(0.0f);
        if (m_body) SetVelocityY(0.0f);
    }
    btBoltTeleportOrb* orb = GetTeleportOrb();
    if (orb) {
        if (HasActorFlag1())
            orb->SetFlag(kFlag_UnscaledTime);
        else
            orb->ClearFlag(kFlag_UnscaledTime);
        if (orb->GetBody()) orb->GetBody()->SetTimeScale(HasActorFlag1() ? 2.0f : 1.0f);
        if (orb->GetState() == btBoltTeleportOrb::kState_Travel) {
            f32 vy = orb->GetVerticalSpeed();
            if (IsFighterInputHeld0())
                vy += kBoltTeleportSteerRate * dt;
            else if (IsFighterInputHeld1())
                vy -= kBoltTeleportSteerRate * dt;
            else
                vy = vy > 0.0f ? std::max(0.0f, vy - kBoltTeleportSteerSettle * dt)
                               : std::min(0.0f, vy + kBoltTeleportSteerSettle * dt);
            const f32 y = orb->GetPosition().y;
            tbShape view;
            tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            if (camera) camera->GetViewBounds(view);
            if ((vy > 0.0f && y > GetViewTopLimit() + 1.6f) || (camera && vy < 0.0f && y < view.GetMin().y + 0.8f))
                vy = 0.0f;
            orb->SetVerticalSpeed(vy);
        }
        if (t >= kTeleportReleaseTime && !IsFighterItemHeld()) {
            orb->RequestState(btBoltTeleportOrb::kState_Hold);
            m_teleportTarget = orb->GetPosition();
            RequestState(kState_TeleportFlash);
            return;
        }
        if (t >= kTeleportExplodeTime) {
            orb->RequestState(btBoltTeleportOrb::kState_Explode);
            RequestState(kStateIdle);
        }
        return;
    }
    if (t >= kTeleportReleaseTime) RequestState(kStateIdle);
}

void btBolt::UpdateTeleportFlash() {
    const f32 t = m_state.GetTimeInState();
    if (t <= kRobedChoiceTime && IsFighterInputHeld1() && IsFighterItemPressed()) m_reappearRobed = true;
    if (m_state.PassedTime(kBoltFlashSoundTime)) PlaySound(kBoltSoundFlash);
    if (m_state.PassedTime(kTeleportTargetTime)) {
        PlaySound(kBoltSoundFlash);
        if (btBoltTeleportOrb* orb = GetTeleportOrb()) {
            m_teleportTarget = orb->GetPosition();
            orb->SetFlag(kFlag_DestroyPending);
            m_teleportOrb.Set(nullptr);
        }
    }
    if (m_anim && m_anim->GetLoopsRemaining() != 0) return;
    if (IsPlaying("teleportOutFlash") || IsPlaying("teleportOutFlashAir") || !m_anim) {
        ArriveAtTeleport();
        if (m_anim) return;
    }
    m_teleporting = false;
    m_combatStanceTime = kCombatStanceTime;
    RequestState(m_reappearRobed ? int32(kState_RobedFall) : int32(kStateAir));
}

void btBolt::ArriveAtTeleport() {
    SpawnTeleportExplosion();
    if (m_anim) m_anim->PlaySequence(m_reappearRobed ? "teleportInFlashRobed" : "teleportInFlash", 4, 1.0f, true);
    tbVector3 place;
    if (FindTeleportPlace(m_teleportTarget, &place)) {
        if (!BoltNear(place.x, GetPosition().x) || !BoltNear(place.y, GetPosition().y)) {
            SpawnGroundSpark(GetPosition() + tbVector3(0.0f, -2.6f, 0.0f), 0.083333336f, 12);
        }
        SetPosition(place, false);
        // The brain's route was planned from where he pressed the teleport: its flight steered
        // on toward that link's landing from where he came out, off the right platform's corner
        // into the side gap. Told of the move, it plans anew from here.
        if (BattleAIBrain* brain = GetBrain()) brain->OnTeleported();
    }
    SpawnTeleportExplosion();
    if (btBoltTeleportOrb* orb = GetTeleportOrb()) orb->SetAnimDepth(kBoltTeleportOrbDepth);
}

bool btBolt::FindTeleportPlace(const tbVector3& target, tbVector3* out) const {
    const tbVector3 half = m_body ? m_body->GetHalfExtents() : tbVector3(0.5f, 1.0f, 1.0f);
    tbVector3 centre = target + tbVector3(0.0f, 0.549f - half.y * 0.5f, 0.0f);
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    if (world) {
        for (f32 dx : {0.0f, -0.9f * half.x, 0.9f * half.x}) {
            const tbVector3 from = centre + tbVector3(dx, 0.0f, 0.0f);
            const tbRayCastResult hit =
                world->RayCast(from, from - tbVector3(0.0f, kBoltGroundRay, 0.0f), kBoltGroundRayMask);
            if (hit.m_hit) {
                centre.y = hit.m_point.y + half.y + 0.01f;
                break;
            }
        }
    }
    const f32 away = target.x >= GetPosition().x ? 1.0f : -1.0f;
    const tbVector3 offsets[] = {{0.0f, 0.0f, 0.0f},          {0.0f, 0.2f, 0.0f}, {0.0f, half.y - 0.2f, 0.0f},
                                 {0.0f, 0.2f - half.y, 0.0f}, {0.8f, 0.0f, 0.0f}, {-0.8f, 0.0f, 0.0f},
                                 {2.58f * away, 0.0f, 0.0f}};
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    for (const tbVector3& offset : offsets) {
        const tbVector3 candidate = centre + offset;
        if (g_autoScroll && camera) {
            // In a scrolling view the place must still be in view half a second from now.
            const tbVector3 behind = candidate - g_autoScroll->GetScrollVelocity() * 0.5f;
            if (!btBoltOrb::IsOnScreen(GetEnv(), behind, 0.0f)) continue;
        }
        const f32 skin = 0.01f;
        if (world &&
            world->QueryShape(tbShape(candidate, half.x - skin, half.y - skin, half.z), kBoltPlaceMask, 0, false, 0))
            continue;
        *out = candidate;
        return true;
    }
    return false;
}

void btBolt::SpawnTeleportExplosion() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 offset = m_anim ? m_anim->GetOffset() : tbVector3();
    auto* flash = new AnimEffect(env, GetPosition() + offset, kBundle, "teleportExplosion", 0, IsFacingLeft());
    if (HasActorFlag1()) flash->SetFlag(kFlag_UnscaledTime);
    env->AddActor(flash);
    PlaySound(kBoltSoundExplosion);
}

void btBolt::UpdateRobedFall() {
    if (m_robeDropPending && m_anim && m_anim->HasFrameChanged() && m_anim->GetBoolNode("robe_off", false)) ShedRobe();
    if (IsPlaying("idleRobed")) {
        const bool pressed = IsFighterAttackPressed() || IsFighterParryPressed() || IsFighterJumpPressed() ||
                             IsFighterItemPressed() || IsFighterLeftPressed() || IsFighterRightPressed() ||
                             (!m_controller && (IsHoldingLeft() || IsHoldingRight()));
        if (pressed && m_anim) m_anim->PlaySequence("idleRobedToCombat", 1, 1.0f, true);
    }
    if (IsOnGround() && IsPlaying("jumpFallRobed")) {
        m_anim->PlaySequence("idleRobed", -1, 1.0f, true);
        m_flags.ClearFlags(kRunBySpeedRule);
        ResetAirActions();
    }
    if (m_anim && m_anim->GetLoopsRemaining() == 0) {
        m_combatStanceTime = kCombatStanceTime;
        RequestState(kStateIdle);
    }
}

void btBolt::ShedRobe() {
    m_robeDropPending = false;
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 at = GetPosition() + tbVector3(ApplyFacing(-1.2f), 1.2f, 0.0f);
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(GetPaletteIndex(), true) : nullptr;
    auto* robe = new DebrisEffect(env, at, tbVector3(ApplyFacing(-kBoltRobeDebrisSpeed), kBoltRobeDebrisSpeed, 0.0f),
                                  kBoltRobeDebris, palette);
    if (HasActorFlag1()) robe->SetFlag(kFlag_UnscaledTime);
    env->AddActor(robe);
    PlaySound(kBoltSoundRobe);
}

void btBolt::ThrowLightningWaves() {
    tbEnv* env = GetEnv();
    if (!env) return;
    ProjectileParams wave;
    wave.anbPath = kBundle;
    wave.animName = "lightningWave";
    wave.size = tbVector3(0.8f, 0.8f, 0.0f);
    wave.lifetime = kBoltWaveTime;
    wave.flags = 12;
    for (int32 i = 0; i < 4; ++i) {
        const f32 up = i < 2 ? 1.8f : -1.8f;
        const f32 side = (i % 2 == 0) ? -1.0f : 1.0f;
        const tbVector3 at = GetPosition() + tbVector3(ApplyFacing(0.2f), up, 0.0f);
        auto* p = new (std::nothrow) Projectile(env, at, tbVector3(), wave);
        if (!p) continue;
        if (side < 0.0f)
            p->FaceLeft();
        else
            p->FaceRight();
        // The wave shoots out and slows to a stop at its reach.
        if (auto* slide = new (std::nothrow) ProjectileTweenComponent(p->GetPhysics(), kBoltWaveCurve, kBoltWaveTime,
                                                                      side * kBoltWaveSlide, 0.0f, 0.0f))
            p->AddComponent(slide, true);
        if (HasActorFlag1()) p->SetFlag(kFlag_UnscaledTime);
        env->AddActor(p);
    }
}

void btBolt::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    switch (left) {
        case kState_Combo:
            if (next != kState_Combo) ApplyGravity();
            return;
        case kState_AirSwipe:
        case kState_RobedFall:
            if (left == kState_RobedFall && m_robeDropPending) ShedRobe();
            return;
        case kState_Strike:
            ApplyGravity();
            AddTeleportCollision(false);
            return;
        case kState_TeleportOut:
        case kState_TeleportFlash:
            if (next != kState_TeleportFlash) EndTeleportState();
            return;
        default: btPlayer::OnExitState(); return;
    }
}

void btBolt::EndTeleportState() {
    if (btBoltTeleportOrb* orb = GetTeleportOrb()) orb->RequestState(btBoltTeleportOrb::kState_Explode);
    m_teleportOrb.Set(nullptr);
    m_teleporting = false;
    ApplyGravity();
    AddTeleportCollision(false);
}

void btBolt::AddTeleportCollision(bool on) {
    if (!m_body) return;
    if (on)
        m_body->AddCollisionFlags(kBoltCollisionFlags, kBoltCollisionHigh);
    else
        m_body->ClearCollisionFlags(kBoltCollisionFlags, kBoltCollisionHigh);
}

void btBolt::SwapCombatStance(f32 dt) {
    if (IsDestroyPending() || m_state.GetState() == 73 || !m_anim) return;
    m_stanceOver = m_combatStanceTime <= 0.0f;
    if (m_combatStanceTime > 0.0f) {
        m_combatStanceTime -= dt;
        if (IsPlaying("idle") || IsPlaying("idleDown")) m_anim->PlaySequence("idleCombat", -1, 1.0f, false);
        if (IsPlaying("runLoop") || IsPlaying("inchOut")) m_anim->PlaySequence("runReady", -1, 1.0f, false);
    } else {
        if (IsPlaying("idleCombat")) m_anim->PlaySequence("idle", -1, 1.0f, false);
        if (IsPlaying("runReady")) m_anim->PlaySequence("runLoop", -1, 1.0f, false);
    }
}

// --- The battle AI's questions -----------------------------------------------------------------

bool btBolt::InCancelWindow() const {
    if (!m_anim) return false;
    const f32 dt = m_state.GetDeltaTime();
    return (m_anim->GetBoolNode("cancel", false) && m_anim->GetFrameElapsed() > kBoltBufferTime - 2.0f * dt) ||
           m_anim->WillFinishWithin(2.0f * dt);
}

int32 btBolt::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    const bool ground = IsOnGround();
    const int32 state = m_state.GetState();
    switch (row) {
        case 0:
            if (!ground) return GetBlockReasonOr(row, opportunity, 4);
            if (state == kState_Combo) return 5;
            break;
        case 1:
        case 2:
            if (!ground) return GetBlockReasonOr(row, opportunity, 4);
            if (!IsPlaying(row == 1 ? "combo1" : "combo2")) return 5;
            if (state == kState_Combo && InCancelWindow()) return 0;
            break;
        case 3:
            if (ground) return m_flags.HasAnyFlag(0x8) ? GetBlockReasonOr(row, opportunity, 2) : 5;
            break;
        case kStrikeRow:
            // The strike is his charge's release: held attack for the charge time, then let go.
            // The base asks for a charge attack of the fighter's own, which he has not, and so
            // would never let the brain start it. A charge builds while attack is held in any
            // move, so mid-move the strike is only not yet ready: a brain that found every row
            // shut would walk in on the foe until its next think.
            if (!m_blockChecks) return 0;
            if (!m_actionAllowed || !IsInputEnabled()) return 5;
            return m_flags.HasAnyFlag(kAllow_Attack) && IsChargeComplete() ? 0 : 3;
        case 5:
            if (m_teleportCount != 0 && !ground) return 5;
            break;
        default: break;
    }
    return btPlayer::GetMoveBlockReason(row, opportunity);
}

bool btBolt::IsAIRowLost(int32 row, int32 direction) const {
    if (row < 0 || row > kStrikeRow) return false;
    // In the teleport's flash he stands where he pressed it until he comes out where its ball is.
    if (m_state.GetState() == kState_TeleportFlash) return IsAITeleportRowLost(direction);
    // Knocked off and not yet stood since, the swipe that stills a blow's flight across is part
    // of his way back: held back there, more were not back.
    const BattleAIBrain* brain = GetBrain();
    const bool blown = !brain || brain->IsBlownSinceGround();
    // The strike's press bursts in the window as a foil row's does. The brain counts him blown
    // in the air while the window is open, stood since or not: stood on the right platform after
    // the blow, a strike pressed on the jump or the walk off its end toward the floor burst and
    // swiped him down the side gap. Stood since the blow, it is judged as theirs are.
    if ((row <= kLastFoilRow || m_aiStoodSinceBlow) && IsAIBurstSwipeLost(direction)) return true;
    if (blown) return false;
    // The strike's press is attack held for its charge: in the air it fires the swipe first, as
    // a foil row's does. (In a blow's window he counts as knocked off until he stands.)
    return IsAIStilledSwipeLost(direction);
}

bool btBolt::IsAIStilledSwipeLost(int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    // In a blow's window the burst comes first (`IsAIBurstSwipeLost`). Out of it the brain's own
    // look at a fall of its own counts only on a route's flight or just off an end: pressed by
    // the citadel's side gaps in a fall out of a teleport or off a block's end, the swipe took
    // the drift that would have set him down on a platform's corner, and the stick held toward
    // the foe drifted him into the gap.
    if (!graph || IsOnGround() || GetRecoveryWindow() > 0.0f) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    return IsAIDriftDropLost(navigator, GetPosition().x, feet, kBoltAISwipeSteerLook, direction);
}

bool btBolt::IsAITeleportRowLost(int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph) return false;
    // A row pressed in the flash was judged where he stood: its press (the strike's charge, attack
    // held) went on through the flash and came out as the strike in the air at the right
    // platform's left end, where it stilled him and the stick toward a foe on the floor drifted
    // him off the platform's reach into the side gap. He comes out in the air, so the row is
    // judged as one pressed there: from the place the ball lets him out, toward the target from
    // there as well (the row's way was taken from where he stood, on the target's other side).
    const btBoltTeleportOrb* orb = GetTeleportOrb();
    tbVector3 place;
    if (!FindTeleportPlace(orb ? orb->GetPosition() : m_teleportTarget, &place)) place = GetPosition();
    const f32 feet = place.y - BattleAINavigator::MoverOf(this).halfHeight;
    const BattleAINavigator& navigator = brain->GetNavigator();
    if (IsAIDriftDropLost(navigator, place.x, feet, kBoltAISwipeSteerLook, direction)) return true;
    const tbActor* target = brain->GetTarget();
    if (!target || target->GetPosition().x == place.x) return false;
    const int32 toTarget = target->GetPosition().x < place.x ? -1 : 1;
    return IsAIDriftDropLost(navigator, place.x, feet, kBoltAISwipeSteerLook, toTarget);
}

bool btBolt::IsAIBurstSwipeLost(int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    // Out of the window the brain's own look at a fall of his own judges the swipe; in it the
    // window marks him as blown, and that look lets it go: teleported back onto the floor's right
    // corner he walked off it, and the swipe dropped him down the side gap where his drift would
    // have set him down on the right platform; come out of a teleport over that platform's end,
    // the burst drifted him 0.8 toward a foe on the floor, off the platform's reach.
    if (!graph || IsOnGround() || GetRecoveryWindow() <= 0.0f) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const f32 t = kRecoveryBurstHold;
    const f32 vy = std::max(GetBodyVelocity().y + mover.gravity * t, mover.maxFall);
    const f32 feet = GetPosition().y - mover.halfHeight + 0.5f * (GetBodyVelocity().y + vy) * t;
    const f32 drift = mover.walkSpeed * t;
    return IsAIDriftDropLost(navigator, GetPosition().x, feet, drift, direction);
}

bool btBolt::IsAIDriftDropLost(const BattleAINavigator& navigator, f32 x, f32 feet, f32 drift, int32 direction) const {
    const int32 stick = GetAIInput().GetStickSide();
    // A drop onto a hazard counts too: stilled over the citadel's right goo strip on a hop across
    // it, he came straight down onto it and was knocked out there.
    const f32 reach = drift + 0.5f * kBoltAIBurstLookStep;
    for (const int32 side : {stick, direction}) {
        for (f32 d = 0.0f; d <= reach; d += kBoltAIBurstLookStep) {
            if (navigator.IsFallDeadly(navigator.FitBody(x + f32(side) * d, feet), feet)) return true;
        }
    }
    return false;
}

bool btBolt::IsAIAttackStateActive(int32 row) const { return row > 2 || row < 0 || !InCancelWindow(); }

void btBolt::GetAIMoveDefaults(int32* a, int32* b, int32* c) const {
    *a = int32(m_releasedCharge);
    *b = int32(m_chargeTime);
    *c = 5;
}

bool btBolt::GetAIAttackHoldTime(int32 row, f32*) const {
    const f32 play = m_anim ? m_anim->GetPlayTime() : 0.0f;
    switch (row) {
        case 0: return !(IsPlaying("combo2") || (IsPlaying("combo1") && play >= 0.2f));
        case 1: return (IsPlaying("combo2") && play < 0.2f) || (IsPlaying("combo1") && play == 0.2f);
        case 2: return (IsPlaying("combo2") && play >= 0.2f) || (IsPlaying("combo3") && play < 0.18333334f);
        case 5: return m_state.GetState() != kState_TeleportOut;
        default: return true;
    }
}

bool btBolt::AIQuery132(const BattleAIOpportunity& opportunity) const {
    if (opportunity.row != kStrikeRow) return true;
    const tbActor* target = opportunity.target;
    if (!target) return false;
    tbVector3 targetHalf(0.5f, 0.5f, 0.5f);
    if (const auto* body = dynamic_cast<const tbPhysicsComponentBox2D*>(target->GetActorBody()))
        targetHalf = body->GetHalfExtents();
    const tbShape targetBox(target->GetPosition(), targetHalf.x, targetHalf.y, targetHalf.z);
    // The row's flags say whether the fighter may turn to strike behind him.
    const uint32 rowFlags = s_attackParameters[kStrikeRow].m_flags;
    const bool mayTurn = (rowFlags & 0x1000) == 0 && (rowFlags & 0x1) != 0;
    const struct {
        f32 ahead;
        tbVector3 half;
    } reaches[] = {{3.2f, {3.2f, 1.6f, 1.0f}}, {8.4f, {2.0f, 6.4f, 1.0f}}};
    for (const auto& reach : reaches) {
        for (const f32 side : {1.0f, -1.0f}) {
            if (side < 0.0f && !mayTurn) continue;
            const tbVector3 centre = GetPosition() + tbVector3(ApplyFacing(reach.ahead * side), 0.0f, 0.0f);
            if (tbShape(centre, reach.half.x, reach.half.y, reach.half.z).Overlaps(targetBox)) return true;
        }
    }
    return false;
}

bool btBolt::RayHits(const tbVector3& from, const tbVector3& to) const {
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    return world && world->RayCastHit(from, to, kBoltAIRayMask);
}

f32 btBolt::AIQuery133(const BattleAIOpportunity& opportunity) const {
    const BattleAIAttacks& chooser = const_cast<btBolt*>(this)->GetAttacks();
    const f32 skill = GetBrain() ? GetBrain()->GetSkill() : 1.0f;
    const int32 row = opportunity.row;
    const bool usable = BattleAIAttacks::IsReasonGo(GetMoveBlockReason(row, &opportunity), skill);
    const bool own = chooser.IsOwnRow(const_cast<btBolt*>(this), row);
    const tbVector3 unitBox(0.5f, 0.5f, 0.5f);
    if (row == kStrikeRow) {
        if (!usable) return 0.0f;
        if (IsAIStrikeOverhead(opportunity.target)) return 0.0f;
        return own ? 1.0f : chooser.ScoreBox(GetPosition(), unitBox);
    }
    const tbActor* target = opportunity.target;
    if (!usable || !own || !target) return 0.0f;
    const tbVector3 from = GetPosition(), at = target->GetPosition();
    const f32 across = std::fabs(at.x - from.x), up = std::fabs(at.y - from.y);
    if (across >= kBoltAIReach || !(across > 3.0f * up || at.y == from.y)) return 0.0f;
    // A wall between them, or a target over a pit, is no chance for the foil.
    if (RayHits(at, from)) return 0.0f;
    if (!RayHits(at, at - tbVector3(0.0f, kBoltAIDrop, 0.0f))) return 0.0f;
    return chooser.ScoreBox(from, unitBox);
}

void btBolt::SteerTowardHeight(f32 from, f32 target) {
    BattleAICommandInput& pad = GetAIInput();
    if (target > from) {
        pad.Press(BattleAICommandInput::kButton_Up);
        pad.Release(BattleAICommandInput::kButton_Down);
    } else if (target < from) {
        pad.Press(BattleAICommandInput::kButton_Down);
        pad.Release(BattleAICommandInput::kButton_Up);
    } else {
        pad.Release(BattleAICommandInput::kButton_Up);
        pad.Release(BattleAICommandInput::kButton_Down);
    }
}

bool btBolt::AIQuery134(f32 seconds) const {
    (void)seconds;
    auto* self = const_cast<btBolt*>(this);
    BattleAIAttacks& chooser = self->GetAttacks();
    BattleAICommandInput& pad = self->GetAIInput();
    const tbActor* target = chooser.GetCurrentTarget();
    const btBoltOrb* ball = GetLightningOrb();
    if (chooser.GetCurrentRow() == kStrikeRow && ball) {
        if (target) self->SteerTowardHeight(ball->GetPosition().y, target->GetPosition().y);
        return true;
    }
    if (chooser.TakeFreshAttack()) self->m_aiReleaseTeleport = false;
    const btBoltTeleportOrb* orb = GetTeleportOrb();
    if (!m_aiReleaseTeleport || !orb) {
        if (!orb) {
            if (m_state.GetState() != kState_TeleportOut) pad.Release(BattleAICommandInput::kButton_Item);
            return true;
        }
        pad.Press(BattleAICommandInput::kButton_Item);
        if (!target) return true;
        const tbVector3 ballAt = orb->GetPosition(), at = target->GetPosition();
        self->SteerTowardHeight(ballAt.y, at.y);
        // The ball has come over the target (or past it): the teleport should end there.
        const f32 lo = std::min(GetPosition().x, ballAt.x), hi = std::max(GetPosition().x, ballAt.x);
        const bool passed = at.x >= lo && at.x <= hi;
        if (std::fabs(ballAt.x - at.x) < kBoltAIReleaseNear || passed) {
            // Over a pit, or while the brain is in the air, the key stays held until there is
            // ground under the fighter.
            const BattleAIBrain* brain = GetBrain();
            const bool airborne = brain && brain->GetAirborneCount() > 0;
            if (!airborne && RayHits(at, at - tbVector3(0.0f, kBoltAIDrop, 0.0f)))
                pad.Release(BattleAICommandInput::kButton_Item);
            else
                self->m_aiReleaseTeleport = true;
        }
        return true;
    }
    if (RayHits(GetPosition(), GetPosition() - tbVector3(0.0f, kBoltAIDrop, 0.0f)))
        pad.Release(BattleAICommandInput::kButton_Item);
    return true;
}

void btBolt::AIQuery136(int32 row, int32* kind, tbVector3*, f32* value) const {
    if (row != kStrikeRow) {
        *kind = kAIAim_Target;
        return;
    }
    *kind = kAIAim_StandOff;
    *value = kBoltStrikeStand;
}

bool btBolt::AnswerAIHarmlessSwing(f32 dt) {
    const BattleAIBrain* brain = GetBrain();
    const auto* foe = brain ? dynamic_cast<const btPlayer*>(brain->GetTarget()) : nullptr;
    const f32 health = m_combat.GetHealth();
    const bool struck = m_aiHealthSeen >= 0.0f && health < m_aiHealthSeen;
    m_aiHealthSeen = health;
    bool close = false;
    tbVector3 d;
    if (foe && !struck) {
        d = foe->GetPosition() - GetPosition();
        const bool facesHim = (d.x > 0.0f) == foe->IsFacingLeft();
        close = facesHim && foe->GetState().GetState() >= kStateFirstOwn && std::fabs(d.x) < kBoltCloseSwing &&
                std::fabs(d.y) < kBoltCloseSwingUp && !(std::fabs(d.x) >= kBoltTapOut && IsTapping(*foe));
    }
    m_aiHarmlessSwing = close ? m_aiHarmlessSwing + dt : 0.0f;
    if (!CanAct() || !IsOnGround() || m_state.GetState() >= kStateFirstOwn) return false;
    if (m_aiHarmlessSwing < kBoltHarmlessSwingFor) return close && StepIntoCounterReach(d, *foe);
    // A foe that begins its swing anew at every tap threatens a blow at each beginning: the brain
    // parries each, the parry's miss holds him, and the strike's charge never fills, so the two
    // stood so for whole matches. He thrusts into the swing himself.
    using B = BattleAICommandInput;
    BattleAICommandInput& pad = GetAIInput();
    if ((d.x < 0.0f) != IsFacingLeft()) {
        pad.Release(d.x < 0.0f ? B::kButton_Right : B::kButton_Left);
        pad.Press(d.x < 0.0f ? B::kButton_Left : B::kButton_Right, kBoltTapTime);
        return true;
    }
    pad.Release(B::kButton_Left);
    pad.Release(B::kButton_Right);
    // The strike's charge holds attack down: the thrust is a fresh press.
    if (pad.IsDown(B::kButton_Attack)) {
        pad.Release(B::kButton_Attack);
        return true;
    }
    pad.Press(B::kButton_Attack, kBoltTapTime);
    m_aiHarmlessSwing = 0.0f;
    return true;
}

bool btBolt::SteerAITeleportBack() {
    const BattleAIBrain* brain = GetBrain();
    const btBoltTeleportOrb* orb = GetTeleportOrb();
    // The brain's own teleport row steers its ball at the target. A row pressed after the way
    // back's teleport began (the strike, at a foe behind him) holds the key down while its press
    // lasts: the ball flew on away from the foe to the view's edge past the right platform, and
    // the press's end let him out over the void. The release is judged here then too.
    if (!brain || brain->GetPressRow() == kTeleportRow || m_state.GetState() != kState_TeleportOut || !orb)
        return false;
    const BattleNavGraph* graph = brain->GetNavigator().GetGraph();
    if (!graph) return false;
    BattleAICommandInput& pad = GetAIInput();
    if (orb->GetState() == btBoltTeleportOrb::kState_Charged) {
        // The ball stopped (out of view, or its flight over) waits for the key: let go, he comes
        // out where it is. Past the view's edge beyond the right platform that is over the pit;
        // the key is held on there when he hangs over ground, and he drops onto it once the ball
        // bursts. Hanging over the void too, the release at the edge is the better chance.
        const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
        const bool overGround = graph->FindSurfaceBelow(GetPosition().x, feet) >= 0 &&
                                !brain->GetNavigator().IsFallDeadly(GetPosition().x, feet);
        if (!overGround || !IsAITeleportOutLost()) return false;
        pad.Press(BattleAICommandInput::kButton_Item);
        pad.Release(BattleAICommandInput::kButton_Up);
        return true;
    }
    if (orb->GetState() != btBoltTeleportOrb::kState_Travel) return false;
    // Teleporting from over ground (the brain's own teleport, its row's press over), a release
    // over a hazard's end is held on as well; out over the void any ground is the better chance.
    const f32 halfHeight = BattleAINavigator::MoverOf(this).halfHeight;
    const bool fromGround = !brain->GetNavigator().IsFallLost(GetPosition().x, GetPosition().y - halfHeight);
    const bool lost = IsAITeleportOutLost() || (fromGround && IsAITeleportOutOnHazard());
    // The way back's teleport: the key held on, the ball lives out its time and he hangs where he
    // pressed it until he falls. It is let go once he would come out where a drop lands on ground,
    // and the ball rises while it is below the top of the ground nearest it.
    pad.Release(BattleAICommandInput::kButton_Left);
    pad.Release(BattleAICommandInput::kButton_Right);
    pad.Release(BattleAICommandInput::kButton_Down);
    if (!lost && m_state.GetTimeInState() >= kTeleportReleaseTime) {
        pad.Release(BattleAICommandInput::kButton_Item);
        pad.Release(BattleAICommandInput::kButton_Up);
        return true;
    }
    pad.Press(BattleAICommandInput::kButton_Item);
    const tbVector3 ball = orb->GetPosition();
    f32 ledgeX = ball.x;
    const int32 nearest = graph->FindNearestSurface(ball.x, ball.y - halfHeight, &ledgeX);
    if (nearest >= 0 && ball.y - halfHeight < graph->GetSurface(nearest).y + kBoltAITeleportClear)
        pad.Press(BattleAICommandInput::kButton_Up);
    else
        pad.Release(BattleAICommandInput::kButton_Up);
    return true;
}

f32 btBolt::GetAITeleportStop(const tbVector3& launch, int32 side) const {
    const f32 way = f32(side), half = btBoltTeleportOrb::kHalfSize;
    f32 stop = launch.x + way * kBoltAITeleportCarry;
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    if (!world) return stop;
    // A wall stops the ball where its side meets it, and pulls it back off the wall: swept at
    // its middle and just above its bottom, as a low block's side stops it too.
    for (const f32 dy : {0.0f, kBoltAITeleportLow - half}) {
        const tbVector3 from = launch + tbVector3(0.0f, dy, 0.0f);
        const tbRayCastResult hit = world->RayCast(
            from, from + tbVector3(way * (kBoltAITeleportCarry + half), 0.0f, 0.0f), btBoltTeleportOrb::kBodyMask);
        if (!hit.m_hit) continue;
        const f32 at = hit.m_point.x - way * (half + btBoltTeleportOrb::kWallPullBack);
        stop = way > 0.0f ? std::min(stop, at) : std::max(stop, at);
    }
    return stop;
}

bool btBolt::IsAITeleportSideBack(int32 side) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph) return false;
    // The ball stops as soon as it is out of view, and he comes out where it stopped: the way
    // back that side needs the ball in view where the release first takes him.
    const tbVector3 launch = GetPosition() + tbVector3(0.0f, kBoltTeleportLaunchUp, 0.0f);
    const tbVector3 ball(GetAITeleportStop(launch, side), launch.y, launch.z);
    if (!btBoltOrb::IsOnScreen(GetEnv(), launch, 0.0f) ||
        !btBoltOrb::IsOnScreen(GetEnv(), ball, btBoltTeleportOrb::kHalfSize))
        return false;
    tbVector3 place;
    if (!FindTeleportPlace(ball, &place)) return false;
    const f32 feet = place.y - BattleAINavigator::MoverOf(this).halfHeight;
    return graph->FindSurfaceBelow(place.x, feet) >= 0 && !brain->GetNavigator().IsFallDeadly(place.x, feet);
}

bool btBolt::IsAITeleportOutLost() const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    const btBoltTeleportOrb* orb = GetTeleportOrb();
    if (!graph || !orb) return false;
    tbVector3 place;
    if (!FindTeleportPlace(orb->GetPosition(), &place)) return true;
    const f32 feet = place.y - BattleAINavigator::MoverOf(this).halfHeight;
    return graph->FindSurfaceBelow(place.x, feet) < 0 || brain->GetNavigator().IsFallDeadly(place.x, feet);
}

bool btBolt::IsAITeleportOutOnHazard() const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    const btBoltTeleportOrb* orb = GetTeleportOrb();
    tbVector3 place;
    if (!graph || !orb || !FindTeleportPlace(orb->GetPosition(), &place)) return false;
    // The place is found again as he comes out, by the bodies about it then: a foe beside the ball
    // moved it 2.6 off at the release and not at the coming out. Both the ball's spot and the
    // place found now are looked at.
    const f32 feet = place.y - BattleAINavigator::MoverOf(this).halfHeight;
    return IsAIDropOnHazard(*graph, orb->GetPosition().x, feet) || IsAIDropOnHazard(*graph, place.x, feet);
}

bool btBolt::IsAIDropOnHazard(const BattleNavGraph& graph, f32 x, f32 feet) {
    BattleNavGraph::Launch drop;
    drop.x = drop.steerX = x;
    drop.feetY = feet;
    const BattleNavGraph::Flight f = graph.Fly(drop);
    // Over no ground the release is `IsAITeleportOutLost`'s to judge. A drop begun in a strip's
    // box stops on it at once, on no surface.
    if (f.lost) return false;
    // A hazard's top holds a body standing on it, but touches one that comes down over its end or
    // walks off it: let out 0.3 beside the citadel's right goo strip, his box over its left end,
    // he came down on its corner and was knocked out. A ball as low as the strip's top lifts him
    // onto the ground under it as he comes out, so a top up to his middle counts.
    const BattleNavMover& mover = graph.GetMover();
    const f32 reach = mover.halfWidth + kBoltAIHazardClear;
    for (int32 i = 0; i < graph.GetSurfaceCount(); ++i) {
        const BattleNavGraph::Surface& s = graph.GetSurface(i);
        if (!s.hazard || s.y > feet + mover.halfHeight || s.y < f.feetY) continue;
        if (f.bodyX + reach > s.left && f.bodyX - reach < s.right) return true;
    }
    return false;
}

bool btBolt::PressAITeleportBack() {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph || IsOnGround() || m_teleportCount != 0) {
        m_aiTeleportSide = 0;
        return false;
    }
    if (m_aiTeleportSide == 0 && !ChooseAITeleportSide(*brain, *graph)) return false;
    // No teleport starts in a move of his own (the air swipe), and the stick turned for it while
    // the move runs drifts him back against a route's flight: on a jump from the citadel's floor
    // toward the right platform, an air swipe held him so against the floor's face over the gap,
    // where the drift on would have set him down on the platform's corner. The turn waits for the
    // move's end; till then the flight steers. Knocked off, or in a blow's burst, the turn goes at
    // once (held back there too, more were not back).
    const bool ownMove = m_state.GetState() >= kStateFirstOwn;
    if (!m_aiTeleportPressed && ownMove && brain->GetNavigator().IsInFlight()) return false;
    // The teleport turns to the stick as it starts, and starts on a fresh press of its key.
    using B = BattleAICommandInput;
    BattleAICommandInput& pad = GetAIInput();
    pad.Release(m_aiTeleportSide < 0 ? B::kButton_Right : B::kButton_Left);
    pad.Press(m_aiTeleportSide < 0 ? B::kButton_Left : B::kButton_Right);
    pad.Press(B::kButton_Up);
    if (pad.IsDown(B::kButton_Item) && !m_aiTeleportPressed)
        pad.Release(B::kButton_Item);
    else if (CanAct() && m_state.GetState() < kStateFirstOwn) {
        pad.Press(B::kButton_Item);
        m_aiTeleportPressed = true;
    }
    return true;
}

bool btBolt::ChooseAITeleportSide(const BattleAIBrain& brain, const BattleNavGraph& graph) {
    m_aiTeleportPressed = false;
    if (GetBodyVelocity().y > 0.0f) return false;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    if (graph.FindSurfaceBelow(GetPosition().x, feet) >= 0 && !brain.GetNavigator().IsFallDeadly(GetPosition().x, feet))
        return false;
    // Falling to his death, the brain holds toward the nearest ledge, whose end can lie short of
    // where the ball first lets him out; when that side does not bring him back and the other
    // does, he teleports the other way.
    const BattleAICommandInput& pad = GetAIInput();
    const int32 held = pad.IsDown(BattleAICommandInput::kButton_Left)
                           ? -1
                           : (pad.IsDown(BattleAICommandInput::kButton_Right) ? 1 : (IsFacingLeft() ? -1 : 1));
    if (IsAITeleportSideBack(held) || !IsAITeleportSideBack(-held)) return false;
    m_aiTeleportSide = -held;
    return true;
}

bool btBolt::StepIntoCounterReach(const tbVector3& toFoe, const btPlayer& foe) {
    // His counter's shove reaches less far than a foil's tap: a foe tapping from between the two
    // is parried for a counter that strikes nothing, and the next tap lands in its end, once its
    // hit stop is over. Between the taps he steps in, so that the next parry's counter knocks
    // the foe back. From out of the tap's own reach he does not: a stream of taps is struck from
    // there.
    if (std::fabs(toFoe.x) <= CounterReach(foe) || (std::fabs(toFoe.x) >= kBoltTapOut && IsTapping(foe))) return false;
    using B = BattleAICommandInput;
    BattleAICommandInput& pad = GetAIInput();
    pad.Release(toFoe.x < 0.0f ? B::kButton_Right : B::kButton_Left);
    pad.Press(toFoe.x < 0.0f ? B::kButton_Left : B::kButton_Right, kBoltTapTime);
    return true;
}

f32 btBolt::CounterReach(const btPlayer& foe) const {
    const tbShape& box = GetParryBox();
    return std::max(std::fabs(box.GetMin().x), std::fabs(box.GetMax().x)) + BattleAINavigator::MoverOf(&foe).halfWidth;
}

void btBolt::NoteAIFoeSwing(f32 dt) {
    const BattleAIBrain* brain = GetBrain();
    auto* foe = brain ? dynamic_cast<btPlayer*>(brain->GetTarget()) : nullptr;
    const bool swinging = foe && foe->GetState().GetState() >= kStateFirstOwn && foe == m_aiSwingFoe.Get();
    m_aiFoeSwinging = swinging ? m_aiFoeSwinging + dt : 0.0f;
    m_aiSwingFoe.Set(foe);
}

bool btBolt::IsTapping(const btPlayer& foe) const {
    if (m_aiFoeSwinging < kBoltTapStream || &foe != m_aiSwingFoe.Get()) return false;
    const bool facesHim = (foe.GetPosition().x > GetPosition().x) == foe.IsFacingLeft();
    return facesHim && foe.GetState().GetState() >= kStateFirstOwn && foe.GetState().GetTimeInState() < kBoltTapSwing &&
           std::fabs(foe.GetPosition().y - GetPosition().y) < kBoltCloseSwingUp;
}

f32 btBolt::GetAIThreatImpact(const tbActor* object, f32 impact) const {
    const auto* foe = dynamic_cast<const btBolt*>(object);
    if (impact < 0.0f || !foe || foe->GetState().GetState() != kState_AirSwipe || !IsOnGround()) return impact;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    // The press may come a frame before its body is told it stands: its height says it has landed.
    const bool landed = foe->IsOnGround() || std::fabs(d.y) < kBoltLandedSwipeHeight;
    return landed && std::fabs(d.x) > kBoltLandedSwipeReach ? -1.0f : impact;
}

void btBolt::NoteAIParryRuns() {
    const BattleAIBrain* brain = GetBrain();
    const auto* foe = brain ? dynamic_cast<const btPlayer*>(brain->GetTarget()) : nullptr;
    const int32 state = m_state.GetState();
    const bool begun = state != m_aiSeenState;
    m_aiSeenState = state;
    if (!foe) {
        m_aiTapMisses = 0;
        return;
    }
    const f32 mine = GetCombat().GetHealth(), theirs = foe->GetCombat().GetHealth();
    if (begun && state == kStateParryCounter) m_aiCounterRun.Note(mine, theirs);
    const bool afar = IsTappingFromAfar(*foe);
    const bool unharmed = mine == m_aiTapMissHealths[0] && theirs == m_aiTapMissHealths[1];
    if (begun && state == kStateParryMiss && afar) {
        m_aiTapMisses = unharmed ? m_aiTapMisses + 1 : 1;
        m_aiTapMissHealths[0] = mine;
        m_aiTapMissHealths[1] = theirs;
    } else if (!afar || !unharmed) {
        m_aiTapMisses = 0;
    }
}

bool btBolt::IsTappingFromAfar(const btPlayer& foe) const {
    if (m_aiFoeSwinging < kBoltTapStream || &foe != m_aiSwingFoe.Get()) return false;
    const tbVector3 d = foe.GetPosition() - GetPosition();
    const bool facesHim = (d.x > 0.0f) == foe.IsFacingLeft();
    return facesHim && foe.GetState().GetState() >= kStateFirstOwn && std::fabs(d.x) >= CounterReach(foe) &&
           std::fabs(d.x) < kBoltStrikeNear && std::fabs(d.y) < kBoltTapMissUp;
}

bool btBolt::IsAIParryWaiting() const {
    // A brain below full skill reads each beginning of such a foe's swing as a blow: it parried
    // each, the parry's miss held him, and the strike's charge never filled between, so the two
    // stood so for whole matches. Its taps fall short of him there: the strike, the step into his
    // counter's reach or the walk to his stand point is due.
    return m_aiTapMisses >= kBoltTapMissRun && IsOnGround();
}

bool btBolt::BreakAIAirCounterRun() {
    const BattleAIBrain* brain = GetBrain();
    const auto* foe = brain ? dynamic_cast<const btPlayer*>(brain->GetTarget()) : nullptr;
    if (!foe || IsOnGround()) {
        m_aiDriftSide = 0;
        return false;
    }
    // Coming down beside a tapping foe, each tap is parried: the parry stops his fall, its counter
    // strikes nothing down there, and the next tap is parried again, so he hung in the air for
    // whole matches. Out of such a run he drifts away and lands out of the tap's reach.
    if (m_aiDriftSide == 0) {
        if (!m_aiCounterRun.IsLong(GetCombat().GetHealth(), foe->GetCombat().GetHealth())) return false;
        m_aiCounterRun.Reset();
        const int32 side = foe->GetPosition().x < GetPosition().x ? 1 : -1;
        const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
        if (brain->GetNavigator().IsFallDeadly(GetPosition().x + f32(side) * kBoltDriftLook, feet)) return false;
        m_aiDriftSide = side;
    }
    if (!CanAct()) return false;
    using B = BattleAICommandInput;
    BattleAICommandInput& pad = GetAIInput();
    pad.Release(B::kButton_Parry);
    pad.Release(m_aiDriftSide < 0 ? B::kButton_Right : B::kButton_Left);
    pad.Press(m_aiDriftSide < 0 ? B::kButton_Left : B::kButton_Right);
    return true;
}

bool btBolt::KeepAIParryDriftOverGround() {
    // Its miss, in the air, drifts with the stick as well (1.0 on into the gap).
    const int32 state = m_state.GetState();
    if (state != kStateParry && state != kStateParryMiss) return false;
    const BattleAIBrain* brain = GetBrain();
    if (!brain) return false;
    using B = BattleAICommandInput;
    BattleAICommandInput& pad = GetAIInput();
    // The graph's body, wider than his box, sticks between the walls of the side gap his box
    // falls down: no wall ends his look.
    const auto lost = [&](int32 side) {
        return brain->IsParryDriftLost(side, kBoltParryDriftStep, kBoltParryDriftLook, kBoltParryDriftStep, false);
    };
    const bool lostLeft = lost(-1), lostRight = lost(1);
    // Over a fall either way (the void, a gap about his width) it is the way back's.
    if (lostLeft == lostRight) return false;
    // Held away from the fall, not let go only: by the floor's right end, the stick let go in
    // his parry left him on the corner, and its miss slipped him off it.
    pad.Release(lostLeft ? B::kButton_Left : B::kButton_Right);
    pad.Press(lostLeft ? B::kButton_Right : B::kButton_Left);
    return true;
}

void btBolt::NoteAIStand() {
    if (IsInBlowState())
        m_aiStoodSinceBlow = false;
    else if (IsOnGround())
        m_aiStoodSinceBlow = true;
}

bool btBolt::IsAIOwnMoveHeld() const {
    return m_aiHarmlessSwing >= kBoltHarmlessSwingFor || m_aiDriftSide != 0 || IsAIParryWaiting();
}

bool btBolt::UpdateAICustomAttack(f32 dt) {
    NoteAIWallStrike(dt);
    NoteAIFoeSwing(dt);
    NoteAIParryRuns();
    NoteAIStand();
    if (KeepAIParryDriftOverGround()) return true;
    if (SteerAITeleportBack()) return true;
    if (PressAITeleportBack()) return true;
    // Ahead of his own air moves, which the brain's steer off a kill at the end of its update
    // never sees: his fall off the pumbis's tank was measured in this order.
    if (BattleAIBrain* brain = GetBrain(); brain && brain->KeepFallOffKill()) return true;
    if (BreakAIAirCounterRun()) return true;
    if (SteerAIWallStrikeBall()) return true;
    if (AnswerAIHarmlessSwing(dt)) return true;
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !brain->IsPressingRow() || GetAttacks().GetCurrentRow() != kStrikeRow) return false;
    if (m_state.GetState() == kState_Strike) return false;
    // Charging the strike he stands where he chose to fire from: a walk in meets the foe's swing
    // before the ball is out, and a direction held at the release would turn him away.
    BattleAICommandInput& pad = GetAIInput();
    pad.Release(BattleAICommandInput::kButton_Left);
    pad.Release(BattleAICommandInput::kButton_Right);
    return true;
}

bool btBolt::IsAIStrikeOverhead(const tbActor* target) const {
    if (!target) return false;
    const tbVector3 d = target->GetPosition() - GetPosition();
    return d.y > kBoltStrikeAbove && std::fabs(d.x) < kBoltStrikeNear;
}

bool btBolt::AIQuery131(const BattleAIOpportunity& opportunity) const {
    // The ball lands nowhere on a target high over him and close across (on a platform above).
    // A score of nothing is not enough: a less skilled brain swings at a near miss, and so
    // charged and fired under it for whole matches. The row stays chosen, so that the brain
    // makes for where it stands off as before; it is only not started.
    return opportunity.row != kStrikeRow || !IsAIStrikeOverhead(opportunity.target);
}

bool btBolt::AIQuery138(const BattleAIOpportunity& opportunity) const {
    if (opportunity.row > kLastFoilRow) return true;
    // Over a block the foil reaches nothing; the strike goes through it.
    if (IsAtAIWallStrikePlace()) return false;
    const auto* foe = dynamic_cast<const btPlayer*>(opportunity.target);
    if (!foe) return true;
    // A foe swinging a move of its own toward him covers the ground in front of it: the foil
    // walks into that, while the strike lands from beyond it.
    const tbVector3 d = foe->GetPosition() - GetPosition();
    const bool facesHim = (d.x > 0.0f) == foe->IsFacingLeft();
    const bool swinging = foe->GetState().GetState() >= kStateFirstOwn;
    return !(facesHim && swinging && std::fabs(d.x) < kBoltFoilDanger && std::fabs(d.y) < kBoltFoilDangerUp);
}

int32 btBolt::AIQuery135(const BattleAIOpportunity& opportunity) const {
    if (opportunity.row != kStrikeRow || !opportunity.target) return 0;
    // The ball lands on a target standing 4 to 8 across and up to 3 above, past the reach of a
    // foil thrust (3 and the lunge): from there the strike is the way in.
    const tbVector3 d = opportunity.target->GetPosition() - GetPosition();
    const f32 across = std::fabs(d.x);
    // Behind the block a foe stands walled in against, the ball flies through the block to it.
    const bool overWall = IsAtAIWallStrikePlace();
    // A foe tapping away in one place stays out of reach of him from 3.2.
    const auto* foe = dynamic_cast<const btPlayer*>(opportunity.target);
    const f32 near = foe && IsTapping(*foe) ? kBoltTapOut : kBoltStrikeNear;
    if (!overWall) {
        if (across < near || across > kBoltStrikeFar || d.y < -kBoltStrikeBelow || d.y > kBoltStrikeAbove) return 0;
        if (RayHits(GetPosition(), opportunity.target->GetPosition())) return 0;
    }
    BattleAIAttacks& chooser = const_cast<btBolt*>(this)->GetAttacks();
    chooser.SetCurrentWord(1);
    chooser.SetDirectionValue(d.x < 0.0f ? -1.0f : 1.0f);
    return 1;
}

bool btBolt::FighterQuery139(int32 row, int32, int32) const {
    if (row != 5) return true;
    return GetTeleportOrb() != nullptr;
}

bool btBolt::GetTeleportLandingBox(tbShape* out) const {
    const btBoltTeleportOrb* orb = GetTeleportOrb();
    if (!orb) return false;
    *out = tbShape(orb->GetPosition() + tbVector3(ApplyFacing(0.2f), 0.0f, 0.0f), 1.1f, 1.7f, 1.0f);
    return true;
}

bool btBolt::FighterQuery118() const { return m_objectRefs.CountLive(0) == 0; }
