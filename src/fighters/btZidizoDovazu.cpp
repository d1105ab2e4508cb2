#include "fighters/btZidizoDovazu.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "anim/tbParticleEffectComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/ParticlePresets.h"
#include "framework/PaletteManager.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/BattleAIScoreCurve.h"
#include "fighters/btZidizoDovazuTrundleCog.h"
#include "fighters/btZidizoDovazuWrench.h"
#include "framework/ObjectUtil.h"
#include "framework/ScreenWrapArea.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kPumbisThrow = {1.0f, 20.0f, {0.5f, 1.0f, 0.0f}, 4, 11, 0.083333336f, 0.45f, 0};
const AttackDef kPumbisTrip = {1.0f, 24.0f, {0.57f, 1.05f, 0.0f}, 0, 1, 0.15f, 1.0f, 2};
const AttackDef kPumbisTransform = {1.0f, 20.0f, {0.2f, 1.4f, 0.0f}, 0, 1, 0.083333336f, 1.0f, 0};
constexpr uint32 kPumbisSparkGround = 0x8000;
constexpr int32 kPumbisDebrisPalette = 135;

constexpr f32 kPumbisKnockbackScale = 1.1f;
// A tank that has not moved a step across in this long is hopping at a wall it cannot get over
// (or pressed against one): the computer gets out at any level rather than ride on.
constexpr f32 kPumbisAIGearStallTime = 3.0f, kPumbisAIGearStallStep = 0.5f;
/// How long the computer stays out of his tank (the least, then the spread of a long, short or
/// middling wait) and in it.
constexpr uint32 kPumbisAIGearWaitPicks = 4u;
constexpr f32 kPumbisAIGearWaitLeast = 1.0f, kPumbisAIGearWaitLong = 17.0f, kPumbisAIGearWaitShort = 4.0f;
constexpr f32 kPumbisAIGearWaitMid = 9.0f, kPumbisAIGearKeepLeast = 8.0f, kPumbisAIGearKeepSpread = 10.0f;
constexpr f32 kPumbisDepthBase = -0.001f;
// What the body's reported half extents carry over the box it was given.
constexpr f32 kPumbisBodyShrink = btPlayer::kFormBodyShrink;
constexpr f32 kPumbisGearBelow = 0.15f;
constexpr f32 kPumbisWrapReturnShift = 4.0f;
constexpr f32 kPumbisGroundMemory = 0.1f;
constexpr f32 kPumbisBounceSpeed = 27.0f;
constexpr f32 kPumbisRideJumpSpeed = 24.0f, kPumbisRideJumpHold = 16.0f;
constexpr f32 kPumbisFlightGuard = 0.06666667f;
constexpr f32 kPumbisTripHop = btZidizoDovazu::kTripHop, kPumbisTripHopAir = btZidizoDovazu::kTripHopAir;
constexpr f32 kPumbisTripGravity = btZidizoDovazu::kTripGravity;
constexpr f32 kPumbisTripSpeed = btZidizoDovazu::kTripSpeed, kPumbisGearTripSpeed = 8.0f, kPumbisGearTripMax = 15.0f;
constexpr f32 kPumbisTripLift = 40.0f;
constexpr f32 kPumbisLieHuman = 5.0f, kPumbisLieComputer = 2.0f;
constexpr f32 kPumbisFreakSpeed = 8.0f, kPumbisFreakTime = 1.2f;
constexpr f32 kPumbisRainStart = 0.2f, kPumbisRainStep = 0.25f;
constexpr f32 kPumbisRainUp = 25.0f, kPumbisRainUpHigh = 34.0f, kPumbisRainSide = 0.6f;
constexpr f32 kPumbisTurnShort = 0.1f, kPumbisTurnLong = 0.3f;
constexpr uint32 kPumbisThrowPoseFlag = 0x80000;
constexpr uint32 kPumbisLevelMask = 0x82C7, kPumbisGrowMask = 0x19885, kPumbisLedgeMask = 0x8287;
constexpr uint32 kPumbisSoftGroundMask = 0x20200;
constexpr int32 kPumbisSoftCeilingType = 118;
constexpr int32 kPumbisSafeGameState = 371;
constexpr int32 kPumbisJumpSound = 866;
constexpr f32 kPumbisJumpVolume = 0.65f;
constexpr int32 kPumbisSoundBounce = 310, kPumbisSoundThrow = 411, kPumbisSoundToss = 554, kPumbisSoundHop = 413,
                kPumbisSoundTrip = 414, kPumbisSoundTripLand = 415, kPumbisSoundFreak = 416, kPumbisSoundSummon = 335,
                kPumbisSoundTakeoff = 455;

f32 PumbisClamp(f32 v, f32 lo, f32 hi) { return std::max(lo, std::min(hi, v)); }

using PumbisParams = BattleAIAttackParameters;
using PumbisCurve = BattleAIScoreCurve;

PumbisParams PumbisProjectile(f32 sizeX, f32 sizeY, f32 offsetX, f32 offsetY, f32 speedX, f32 time) {
    PumbisParams p;
    p.m_type = PumbisParams::kProjectileAttack;
    p.m_sizeX = sizeX;
    p.m_sizeY = sizeY;
    p.m_offsetX = offsetX;
    p.m_offsetY = offsetY;
    p.m_speedX = speedX;
    p.m_time = time;
    return p;
}

PumbisParams PumbisMeleeGrenade(f32 a, f32 vx, f32 vy, f32 ay, f32 t) {
    PumbisParams p;
    PumbisParams::MakeMeleeGrenade(&p, {a, {vx, vy, 0.0f}, {0.0f, ay, 0.0f}, t, 0.0f, 0.0f, 0.0f}, 0.0f);
    return p;
}

PumbisParams PumbisDrop(f32 sizeX, f32 sizeY, f32 offsetY) {
    PumbisParams p = PumbisParams::Melee(sizeX, sizeY, offsetY);
    p.m_type = PumbisParams::kDropAttack;
    return p;
}

// The melee records that the tank toss's grenades carry as their data.
PumbisParams PumbisMeleeRecord(f32 sizeX, f32 sizeY, f32 offsetY) {
    PumbisParams p = PumbisParams::Melee(sizeX, sizeY, offsetY);
    p.m_followRow = -1;
    p.m_otherFollowRow = -1;
    return p;
}
const PumbisParams kPumbisGearTossNear = PumbisMeleeRecord(2.8f, 0.7f, 0.2f);
const PumbisParams kPumbisGearTossFar = PumbisMeleeRecord(3.3f, 0.7f, 0.6f);

PumbisParams PumbisGearToss(const PumbisParams* data) {
    PumbisParams p;
    PumbisParams::MakeGrenadeWithData(&p, {1.0f, {7.3f, 29.0f, 0.0f}, {0.0f, -48.0f, 0.0f}, 1.6f, 0.2f, 0.0f}, data);
    return p;
}

BattleAIAttackEntry PumbisRainRow() {
    PumbisParams melee = PumbisParams::Melee(5.0f, 5.0f, 2.5f);
    melee.m_word = 2;
    const PumbisParams rain = PumbisMeleeGrenade(1.5f, 6.0f, 34.0f, -64.0f, 1.5f);
    return BattleAIAttackEntry::Row(2, "Trip Rain", {105, 104})
        .Class(0)
        .Flags(0x85)
        .Time(0.31666666f)
        .Records(melee, rain, rain)
        .Curve(PumbisCurve::Kind1(1.0f, 2.0f));
}

BattleAIAttackEntry PumbisTripRow() {
    const PumbisParams trip = PumbisMeleeGrenade(0.8f, 24.0f, 8.0f, -88.0f, 2.0f);
    return BattleAIAttackEntry::Row(1, "Ground Trip", {103})
        .Class(5)
        .Flags(0x20007)
        .Time(0.33333334f)
        .Records(PumbisParams::Melee(1.4f, 0.7f, -0.35f), trip, trip)
        .Curve(PumbisCurve::Kind2(1.0f, 1.0f));
}

// The pumbis's movement for his brain (code 10): out of the tank its command part names two
// groups, of 5 and 3 steps; once he has no tank, only the group of 3.
const BattleAIMovementConfig kPumbisFirstMovements[] = {{10, {}, 0, -1, -1, 0, 0, 0, {5, 3, 0, 0}}};
const BattleAIMovementConfig kPumbisSecondMovements[] = {{10, {}, 0, -1, -1, 0, 0, 0, {3, 0, 0, 0}}};

}  // namespace

const BattleAIAttackEntry btZidizoDovazu::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Ground Toss", {102})
        .Class(0)
        .Flags(0x7)
        .Time(0.18333334f)
        .Records(PumbisParams::Melee(1.8f, 0.7f, 0.1f), PumbisProjectile(0.8f, 0.8f, 0.5f, 0.2f, 24.0f, 0.4f),
                 PumbisProjectile(0.8f, 0.8f, 0.5f, 0.2f, 24.0f, 0.4f))
        .Curve(PumbisCurve::Kind1(1.0f, 2.5f)),
    PumbisTripRow(),
    PumbisRainRow(),
    BattleAIAttackEntry::Row(3, "Gear Toss", {102})
        .Class(0)
        .Flags(0x87)
        .Time(0.11666667f)
        .Records(PumbisParams::Melee(2.8f, 1.0f, 0.9f), PumbisGearToss(&kPumbisGearTossNear),
                 PumbisGearToss(&kPumbisGearTossFar))
        .Curve(PumbisCurve::Kind1(1.0f, 2.5f)),
    BattleAIAttackEntry::Row(4, "Gear Hop", {111, 110})
        .Class(16)
        .Flags(0x7)
        .Records(PumbisParams::None(), PumbisDrop(0.8f, 0.7f, -1.8f), PumbisDrop(3.0f, 5.4f, -4.1f))
        .Curve(PumbisCurve::Kind3(1.0f, 1.5f)),
    BattleAIAttackEntry::Row(5, "Gear Transform", {107})
        .Class(1)
        .Flags(0x107)
        .Records(PumbisParams::None(), PumbisParams::None(), PumbisParams::None())
        .Curve(PumbisCurve::Kind2(1.0f, 1.3f)),
    BattleAIAttackEntry::Row(6, "Gear Takeoff", {114})
        .Class(1)
        .Flags(0x107)
        .Records(PumbisParams::None(), PumbisParams::None(), PumbisParams::None())
        .Curve(PumbisCurve::Kind2(1.0f, 1.3f)),
};

const char* const btZidizoDovazu::kWrenchSwaps[11][2] = {
    {"getHit", "getHitNoWrench"},
    {"idle", "idleNoWrench"},
    {"fall", "jumpFallNoWrench"},
    {"jumpRise", "jumpRiseNoWrench"},
    {"runLoop", "runNoWrench"},
    {"skid", "skidNoWrench"},
    // Carried as it stands: this second "idle" pair never wins over the first.
    {"idle", "NoWrench"},
    {"idleDown", "idleDownNoWrench"},
    {"runFreakOut", "runFreakOutNoWrench"},
    {"wobble", "wobbleNoWrench"},
    {"inchOut", "inchOutNoWrench"},
};

btZidizoDovazu::btZidizoDovazu(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    SetKnockbackScale(kPumbisKnockbackScale);
    SetCharacterType(kCharacterId);
    SetDepthBase(kPumbisDepthBase);
    m_gravity = kGravity;
    SetBodyGravity(kGravity);
    m_jumpSoundId = kPumbisJumpSound;
    m_jumpSoundVolume = kPumbisJumpVolume;
    SetHasChargeAttack(true);
    ParticlePresets::AddSweatPair(env, this, m_sweat);
    if (m_body) m_normalHalfExtents = m_body->GetHalfExtents();
    if (m_anim) m_normalSpriteOffset = m_anim->GetOffset();
    m_savedJumpSpeed = m_move.jumpSpeed;
    m_savedJumpHold = m_move.maxRiseSpeed;
    m_bulbAnim = new tbAnimComponent(m_anim ? m_anim->GetRenderPass() : &passWorld);
    AnimEffect::LoadBundle(m_bulbAnim, kBulbBundle);
    m_bulbAnim->SetFollowTarget(&GetTransform(), 5);
    m_bulbAnim->SetOffset(tbVector3(m_normalSpriteOffset.x, m_normalSpriteOffset.y, 0.8f));
    m_bulbAnim->SetVisible(false);
    AddComponent(m_bulbAnim, true);
    SetAttacks(kAttackRowCount, s_attackParameters);
    if (BattleAIBrain* brain = GetBrain()) brain->SetMovementConfigurations(1, kPumbisFirstMovements);
}

btZidizoDovazu::~btZidizoDovazu() {
    m_gear.Set(nullptr);
    m_wrench.Set(nullptr);
}

btZidizoDovazuWrench* btZidizoDovazu::GetWrench() const { return static_cast<btZidizoDovazuWrench*>(m_wrench.Get()); }

btZidizoDovazuTrundleCog* btZidizoDovazu::GetGear() const {
    return static_cast<btZidizoDovazuTrundleCog*>(m_gear.Get());
}

// The tank he rides, or is summoning, carries him; the one left lying after a blow knocked him
// off it (no longer his gear) knocks him out as it does anyone.
const tbActor* btZidizoDovazu::GetAIOwnKillBody() const { return m_gear.Get(); }

const btPlayer* btZidizoDovazu::GetTripped(int32 index) const {
    return (index >= 0 && index < 8) ? static_cast<const btPlayer*>(m_trippedPlayers[index].Get()) : nullptr;
}

// --- The tank mapping ------------------------------------------------------------------------

int32 btZidizoDovazu::MapGearState(int32 state) {
    if (!GetGear()) {
        m_inGear = false;
        HandSecondMovements();
        return state;
    }
    if (!m_inGear) return state;
    switch (state) {
        case kStateIdle:
        case kStateSkid:
        case 5: return std::fabs(m_speedX) < kStillSpeed ? kStatePumbisGearIdle : kStatePumbisGearRun;
        case kStateRun: return kStatePumbisGearRun;
        case kStateAir: return kStatePumbisGearAir;
        case kStateJump: return kStatePumbisGearJump;
        case kStateJumpRise: return kStatePumbisGearJumpRise;
        case kStateLaunchedUp: return kStatePumbisGearLaunched;
        default: return state;
    }
}

bool btZidizoDovazu::MapPending() {
    const int32 state = m_state.GetState();
    const bool pending = m_state.IsStatePending();
    // A jump out of the flight stays a jump, not a tank hop.
    if ((m_state.GetPreviousState() == kStatePumbisGearTakeoff && state == kStateJump) ||
        (state == kStatePumbisGearTakeoff && pending && m_state.GetPendingState() == kStateJump))
        return false;
    if (pending) {
        const int32 wanted = m_state.GetPendingState();
        const int32 mapped = MapGearState(wanted);
        if (mapped != wanted) m_state.SetState(mapped);
    }
    const int32 mapped = MapGearState(state);
    if (mapped == state) return false;
    m_state.SetState(mapped, true);
    return true;
}

// --- Overrides ----------------------------------------------------------------------------------

void btZidizoDovazu::OnWrapped(const tbVector3& offset) {
    if (offset.y != 0.0f && m_state.GetState() == kStatePumbisTrip) RequestState(kStateAir);
    btZidizoDovazuWrench* wrench = GetWrench();
    if (wrench && !wrench->HasReturnTarget()) {
        tbVector3 before = GetPosition() - offset;
        if (offset.x != 0.0f) before.x -= offset.x > 0.0f ? kPumbisWrapReturnShift : -kPumbisWrapReturnShift;
        wrench->SetReturnTarget(before.x, before.y, before.z);
    }
    btPlayer::OnWrapped(offset);
}

void btZidizoDovazu::UpdateControl(f32 dt) {
    if (const btZidizoDovazuWrench* wrench = GetWrench()) {
        if (wrench->IsFinished()) m_wrench.Set(nullptr);
    }
    m_wrenchHeldTime = GetWrench() ? 0.0f : m_wrenchHeldTime + dt;
    if (IsOnGround()) {
        m_lastGroundCategories = m_body ? m_body->GetGroundCategories() : 0;
        m_lastGroundTime = kPumbisGroundMemory;
    } else {
        m_lastGroundTime -= dt;
        if (m_lastGroundTime <= 0.0f) m_lastGroundCategories = 0;
    }
    KeepAIGearOffDeadlyEnds();
    SteerAIGearHop();
    btPlayer::UpdateControl(dt);
}

void btZidizoDovazu::PostUpdate(f32 dt) {
    btPlayer::PostUpdate(dt);
    m_objectRefs.SetTimeScaleExempt(kTreadsGroup, HasActorFlag1());
}

void btZidizoDovazu::ResetAirActions() {
    if (!GetGear()) m_gearReady = true;
    btPlayer::ResetAirActions();
}

void btZidizoDovazu::OnVictimHit(btPlayer* victim, const AttackData* hit) {
    const int32 index = victim ? victim->GetPlayerIndex() : -1;
    // Only the eight battle slots have an entry.
    if (index >= 0 && index < 8) {
        const bool tripped = hit && hit->GetAttacker() == this && m_state.GetState() == kStatePumbisTrip;
        m_trippedPlayers[index].Set(tripped ? victim : nullptr);
    }
    btPlayer::OnVictimHit(victim, hit);
}

bool btZidizoDovazu::IsEffectRecordActive(const btPlayer* victim, const AttackData* hit) const {
    if (!hit && victim) return GetTripped(victim->GetPlayerIndex()) != nullptr;
    return btPlayer::IsEffectRecordActive(victim, hit);
}

bool btZidizoDovazu::RequestAction(int32 kind) {
    if (kind == kAction_Parry) return btPlayer::RequestAction(kind);
    const int32 state = m_state.GetState();
    if (m_inGear) {
        switch (kind) {
            case kAction_Attack:
                if (m_objectRefs.IsFull(kWrenchGroup)) return false;
                RequestState(kStatePumbisThrow, true);
                return true;
            case kAction_Special:
                RequestState(state == kStatePumbisGearTakeoff ? int32(kStateJump) : int32(kStatePumbisGearTakeoff),
                             true);
                return true;
            case kAction_FullChargeRelease: RequestState(kStatePumbisTrip); return true;
            default: return false;
        }
    }
    if (state == kStatePumbisTripDown && (kind == kAction_Jump || kind == kAction_Attack)) {
        m_stateAfterGetUp = kind == kAction_Jump ? int32(kStateJump) : int32(kStatePumbisFreakOut);
        RequestState(kStatePumbisGetUp);
        return true;
    }
    switch (kind) {
        case kAction_Attack:
            if (GetWrench()) return false;
            RequestState(kStatePumbisThrow, true);
            return true;
        case kAction_Special:
            if (m_throwPoseTime > 0.0f || !m_gearReady) return false;
            RequestState(kStatePumbisGearTransform, true);
            return true;
        case kAction_FullChargeRelease: RequestState(kStatePumbisTrip); return true;
        default: return false;
    }
}

bool btZidizoDovazu::IsCooldownOver() const {
    const int32 state = m_state.GetState();
    if (m_throwPoseTime > 0.0f || state == kStatePumbisTripDown) return false;
    if (state == kStatePumbisGearTakeoff && m_state.GetTimeInState() < kPumbisFlightGuard) return false;
    return btPlayer::IsCooldownOver();
}

void btZidizoDovazu::RollGearWait() {
    // One wait in four may run long and one in four is short; the other half lie between.
    const uint32 pick = tbRandom::Next() % kPumbisAIGearWaitPicks;
    const f32 spread = pick == 0 ? kPumbisAIGearWaitLong : pick == 1 ? kPumbisAIGearWaitShort : kPumbisAIGearWaitMid;
    m_aiGearWaitTime = kPumbisAIGearWaitLeast + tbRandom::Range(0.0f, 1.0f) * spread;
}

void btZidizoDovazu::RollGearKeep() {
    m_aiGearKeepTime = kPumbisAIGearKeepLeast + kPumbisAIGearKeepSpread * tbRandom::Range(0.0f, 1.0f);
}

void btZidizoDovazu::CountAIGearStall(f32 dt) {
    const f32 x = GetPosition().x;
    if (std::fabs(x - m_aiGearStallX) > kPumbisAIGearStallStep) {
        m_aiGearStallX = x;
        m_aiGearStallTime = 0.0f;
        return;
    }
    m_aiGearStallTime += dt;
}

void btZidizoDovazu::FighterHook121() {
    RollGearWait();
    RollGearKeep();
}

void btZidizoDovazu::OnDamaged(const AttackData& hit) {
    LeaveGear();
    btPlayer::OnDamaged(hit);
}

void btZidizoDovazu::OnKilled(const AttackData& hit) {
    LeaveGear();
    btPlayer::OnKilled(hit);
}

void btZidizoDovazu::OnAttackLanded(CombatCore* target, uint32 flags) {
    const bool stunPending = m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState());
    if (!stunPending && !m_combat.IsLandedByExtraShape() && m_state.GetState() == kStatePumbisTrip) m_tripLanded = true;
    btPlayer::OnAttackLanded(target, flags);
}

void btZidizoDovazu::OnGearAttackLanded(CombatCore* target, uint32 flags) {
    if (m_state.GetState() == kStatePumbisGearTransform || !GetGear()) return;
    if (m_body) SetVelocityY(kPumbisBounceSpeed);
    if (m_state.GetState() != kStatePumbisGearAir) {
        RequestState(kStatePumbisGearAir);
        m_flags.ClearFlags(kJumpPhysics);
    }
    PlaySound(kPumbisSoundBounce);
    btPlayer::OnAttackLanded(target, flags);
    m_knockback.Start(0.0f, 0.0f, 0.0f);
}

void btZidizoDovazu::OnCollision(const tbCollisionContact& contact) {
    if (contact.normal.y < -0.5f) {
        m_ceilingContact = true;
        const tbActor* other = contact.other ? dynamic_cast<const tbActor*>(contact.other->GetOwner()) : nullptr;
        if (other && other->GetTypeKey() == kPumbisSoftCeilingType) m_ceilingIsSoft = true;
    }
    btPlayer::OnCollision(contact);
}

void btZidizoDovazu::RestoreBody() {
    if (m_body)
        m_body->SetBoxSize(tbVector3(m_normalHalfExtents.x - kPumbisBodyShrink,
                                     m_normalHalfExtents.y - kPumbisBodyShrink, m_normalHalfExtents.z));
}

void btZidizoDovazu::LeaveGear() {
    btZidizoDovazuTrundleCog* gear = GetGear();
    if (!gear) return;
    m_throwPoseTime = 0.0f;
    m_inGear = false;
    m_move.jumpSpeed = m_savedJumpSpeed;
    m_move.maxRiseSpeed = m_savedJumpHold;
    HandSecondMovements();
    RestoreBody();
    gear->RequestState(btZidizoDovazuTrundleCog::kGearStateAbandoned);
    m_gear.Set(nullptr);
    m_gearFollows = false;
    if (m_anim) {
        const tbVector3 o = m_anim->GetOffset();
        m_anim->SetOffset(tbVector3(m_normalSpriteOffset.x, m_normalSpriteOffset.y, o.z));
    }
    m_savedSpriteOffset.x = m_normalSpriteOffset.x;
    m_savedSpriteOffset.y = m_normalSpriteOffset.y;
}

// --- Sequences ------------------------------------------------------------------------------------

void btZidizoDovazu::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_anim && m_anim->HasSequence(name)) m_anim->PlaySequence(name, loops, speed, restart);
}

void btZidizoDovazu::Switch(const char* name) {
    if (m_anim && m_anim->HasSequence(name)) m_anim->SetSequenceByName(name);
}

bool btZidizoDovazu::Playing(const char* name) const { return m_anim && m_anim->IsPlaying(name); }

void btZidizoDovazu::PlayPoseOr(const char* name) {
    if (m_throwPoseTime > 0.0f)
        Play("throwAttack", 1);
    else
        Play(name);
}

void btZidizoDovazu::SwapThrowPose() {
    if (m_throwPoseTime <= 0.0f) return;
    if (Playing("jumpRise") || Playing("fall"))
        Switch("throwAir");
    else if (Playing("runLoop"))
        Switch("runThrow");
    else if (Playing("idle") || Playing("idleDown") || Playing("wobble"))
        Switch("throwStanding");
}

void btZidizoDovazu::SwapWrenchSequences() {
    const bool out = GetWrench() && m_wrenchAnimSwap;
    for (const auto& pair : kWrenchSwaps) {
        if (out && Playing(pair[0]))
            Switch(pair[1]);
        else if (!out && Playing(pair[1]))
            Switch(pair[0]);
    }
}

// --- The frame around every state -----------------------------------------------------------------

void btZidizoDovazu::OnEnterState() {
    // Riding, a base movement state is not entered at all: its tank state is, at once.
    if (MapPending()) return;
    m_wrenchAnimSwap = true;
    m_throwCount = 0;
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    switch (state) {
        case kStatePumbisThrow: EnterThrow(previous); break;
        case kStatePumbisTrip: EnterTrip(); break;
        case kStatePumbisTripDown:
            m_flags.SetFlagWord(0xC80084);
            Play("tripLand");
            m_speedX = 0.0f;
            PlaySound(kPumbisSoundTripLand);
            break;
        case kStatePumbisGetUp:
            m_flags.SetFlagWord(0xC80084);
            Play("tripGetUp", 1, 1.0f, true);
            break;
        case kStatePumbisFreakOut: EnterFreakOut(); break;
        case kStatePumbisGearTransform: EnterTransform(); break;
        case kStatePumbisGearIdle:
            m_flags.SetFlagWord(0xC0049D);
            PlayPoseOr("idle");
            SetBodyGravity(m_gravity);
            break;
        case kStatePumbisGearRun:
            m_flags.SetFlagWord(0xC0049C);
            if (m_move.maxRunSpeed <= 1.0f)
                Play("idle");
            else
                PlayPoseOr("runFreakOut");
            SetBodyGravity(m_gravity);
            break;
        case kStatePumbisGearAir:
            m_flags.SetFlagWord(0xC00490);
            PlayPoseOr("wobble");
            SetBodyGravity(m_gravity);
            if (btZidizoDovazuTrundleCog* gear = GetGear()) ModifyCombatCore(&gear->GetCombat(), true, false);
            break;
        case kStatePumbisGearJump: EnterGearJump(previous); break;
        case kStatePumbisGearJumpRise:
            m_flags.SetFlagWord(0xCA0490);
            PlayPoseOr("wobble");
            SetBodyGravity(m_gravity);
            ResetJumpHoldTime();
            break;
        case kStatePumbisGearLaunched:
            m_flags.SetFlagWord(0x4004D0);
            Play("wobble", -1, 1.0f, true);
            ResetAirActions();
            break;
        case kStatePumbisGearTakeoff: EnterFlight(); break;
        case kStateFairyTransformIn:
        case kStateMirrorHeld:
        case kStateMirrorAbsorbed:
        case kStateZapped:
            LeaveGear();
            btPlayer::OnEnterState();
            break;
        case kStateJump:
            btPlayer::OnEnterState();
            if (previous == kStatePumbisGearTakeoff) {
                m_flags.ClearFlags(kAllow_Special);
                ApplyGravity();
            }
            break;
        case kStateParryCounter: EnterParryCounterFlare(); break;
        default: btPlayer::OnEnterState(); break;
    }
    SwapThrowPose();
    SwapWrenchSequences();
    MapPending();
}

void btZidizoDovazu::EnterThrow(int32 previous) {
    SetupCombatCore(kPumbisThrow, false);
    const bool gear = GetGear() != nullptr;
    if (IsOnGround()) {
        Play(gear ? "throwStartAttack" : "throwStart", 1, 1.0f, true);
        m_flags.SetFlagWord(0x2480880);
    } else {
        Play(gear ? "throwStartAttackAir" : "throwStartAir", 1, 1.0f, true);
        m_flags.SetFlagWord(0x1490880);
        if (gear) m_flags.ClearFlags(kRunBySpeedRule);
        if (previous == kStateJump && GetJumpHoldTime() > 0.0f) m_flags.SetFlags(kJumpPhysics);
    }
}

void btZidizoDovazu::EnterFreakOut() {
    m_flags.SetFlags(0x4);
    Play("runFreakOut");
    m_speedX = ApplyFacing(kPumbisFreakSpeed);
    m_freakTurnTime = 0.0f;
    m_freakRainTime = kPumbisRainStart;
    m_freakStartLeft = IsFacingLeft();
    m_freakRainCount = 0;
    PlaySound(kPumbisSoundFreak);
    m_wrenchAnimSwap = false;
}

void btZidizoDovazu::EnterGearJump(int32 previous) {
    m_flags.SetFlagWord(0xCA0490);
    PlayPoseOr("wobble");
    SetBodyGravity(m_gravity);
    const f32 speed = m_airJumpCount != 0 ? m_move.airJumpSpeed : m_move.jumpSpeed;
    PlaySound(kPumbisSoundHop);
    if (m_body) {
        const tbVector3 v = GetBodyVelocity();
        SetVelocity(tbVector3(v.x, speed, 0.0f));
    }
    ResetJumpHoldTime();
    if (previous == kStateLaunchedUp) m_velocityFade.ClearY();
    // A hop off hard ground throws a spark from under the treads.
    if (m_body && (m_body->GetGroundCategories() & kPumbisSparkGround))
        SpawnHopSpark(tbVector3(0.0f, -0.7f, 0.0f));
    else if (m_lastGroundCategories & kPumbisSparkGround)
        SpawnHopSpark(GetLastGroundPosition() - GetPosition() + tbVector3(0.0f, -0.7f, 0.0f));
}

void btZidizoDovazu::EnterParryCounterFlare() {
    btPlayer::OnEnterState();
    if (m_bulbAnim) {
        m_bulbAnim->SetVisible(true);
        if (m_bulbAnim->HasSequence("idle")) m_bulbAnim->PlaySequence("idle", -1, 1.0f, true);
        if (m_anim) m_bulbAnim->SetOffset(m_anim->GetOffset());
    }
    if (auto* env = GetEnv()) {
        auto* flare = new AnimEffect(env, GetPosition(), kParryBundle, "Default", 0, IsFacingLeft());
        if (m_anim) {
            const tbVector3 o = m_anim->GetOffset();
            flare->SetPosition(GetPosition() + tbVector3(o.x, o.y, 0.0f));
            flare->SetAnimOffset(o.x, o.y);
        }
        flare->SetDepth(-1.0f);
        flare->FollowTransform(this);
        env->AddActor(flare, true);
    }
}

void btZidizoDovazu::UpdateGearTimes(f32 dt) {
    if (m_inGear) {
        m_aiGearKeepTime -= dt;
        RollGearWait();
        CountAIGearStall(dt);
    } else {
        m_aiGearWaitTime -= dt;
        RollGearKeep();
    }
}

void btZidizoDovazu::DropGearOnDeath() {
    btZidizoDovazuTrundleCog* gear = GetGear();
    if (!gear) return;
    m_inGear = false;
    HandSecondMovements();
    RestoreBody();
    if (m_anim) {
        const tbVector3 o = m_anim->GetOffset();
        m_anim->SetOffset(tbVector3(o.x, m_normalSpriteOffset.y, o.z));
    }
    gear->RequestState(btZidizoDovazuTrundleCog::kGearStateDrop);
    m_gear.Set(nullptr);
    m_gearFollows = false;
}

void btZidizoDovazu::UpdateThrowPoseTime(f32 dt) {
    if (m_throwPoseTime <= 0.0f) return;
    m_throwPoseTime -= dt;
    if (m_throwPoseTime > 0.0f && GetGear()) m_flags.SetFlags(kPumbisThrowPoseFlag);
    if (m_throwPoseTime <= 0.0f) m_flags.ClearFlags(kPumbisThrowPoseFlag);
}

void btZidizoDovazu::PlayIdlePose() {
    if (m_throwPoseTime > 0.0f)
        Switch("throwStanding");
    else if (!Playing("taunt") && !Playing("tauntUp"))
        Play(IsDownPoseActive() ? "idleDown" : "idle");
}

void btZidizoDovazu::PlayRunPose() {
    if (m_throwPoseTime > 0.0f) {
        if (m_anim && m_anim->GetLoopsRemaining() > 0)
            Play("runThrow");
        else
            Switch("runThrow");
    } else if (Playing("runThrow")) {
        Switch("runLoop");
    }
}

void btZidizoDovazu::UpdateState() {
    if (IsDestroyPending()) return;
    const f32 dt = m_state.GetDeltaTime();
    MapPending();
    UpdateGearTimes(dt);
    if (IsInDeathState()) DropGearOnDeath();
    UpdateThrowPoseTime(dt);
    m_flyingThisFrame = false;
    const int32 state = m_state.GetState();
    switch (state) {
        case kStatePumbisThrow: UpdateThrow(dt); break;
        case kStatePumbisTrip: UpdateTrip(dt); break;
        case kStatePumbisTripDown: UpdateTripDown(dt); break;
        case kStatePumbisGetUp:
            if (m_anim && m_anim->GetLoopsRemaining() == 0)
                RequestState(m_stateAfterGetUp == kStatePumbisFreakOut || m_stateAfterGetUp == kStateJump
                                 ? m_stateAfterGetUp
                                 : kStateIdle);
            break;
        case kStatePumbisFreakOut: UpdateFreakOut(dt); break;
        case kStatePumbisGearTransform: UpdateTransform(dt); break;
        case kStatePumbisGearIdle: UpdateGearIdle(dt); break;
        case kStatePumbisGearRun: UpdateGearRun(dt); break;
        case kStatePumbisGearAir: UpdateGearAir(dt); break;
        case kStatePumbisGearJump: UpdateGearHop(true); break;
        case kStatePumbisGearJumpRise:
        case kStatePumbisGearLaunched: UpdateGearHop(false); break;
        case kStatePumbisGearTakeoff: UpdateFlight(dt); break;
        case kStateIdle:
            btPlayer::UpdateState();
            PlayIdlePose();
            break;
        case kStateRun:
            btPlayer::UpdateState();
            PlayRunPose();
            break;
        case kStateAir:
            Player::UpdateState();
            if (Playing("throwAir") && m_throwPoseTime <= 0.0f) Play("fall");
            break;
        case kStateJump:
            Player::UpdateState();
            if (m_state.GetPreviousState() == kStatePumbisGearTakeoff) m_flags.ClearFlags(kAllow_Special);
            if (Playing("throwAir") && m_throwPoseTime <= 0.0f) Play("jumpRise");
            break;
        case kStateParryCounter: UpdateParryCounterBulb(); break;
        default: btPlayer::UpdateState(); break;
    }
    SwapWrenchSequences();
    MapPending();
    m_ceilingContact = false;
    m_ceilingIsSoft = false;
    if (m_gearFollows) {
        if (btZidizoDovazuTrundleCog* gear = GetGear())
            gear->SetPosition(GetPosition() + tbVector3(0.0f, -m_normalHalfExtents.y - kPumbisGearBelow, 0.0f) +
                              m_gearOffset);
    }
}

void btZidizoDovazu::UpdateGearRun(f32 dt) {
    if (m_move.maxRunSpeed > 1.0f) {
        if (m_throwPoseTime > 0.0f) {
            Switch("throwAttack");
            m_flags.SetFlags(kPumbisThrowPoseFlag);
        } else {
            if (Playing("throwAttack"))
                Play("runFreakOut");
            else
                Switch("runFreakOut");
            m_flags.ClearFlags(kPumbisThrowPoseFlag);
        }
    }
    if (!IsFighterInputHeld2() && !IsFighterInputHeld3() && std::fabs(m_speedX) < kStillSpeed)
        RequestState(kStatePumbisGearIdle);
    DriveGear(dt);
}

void btZidizoDovazu::UpdateGearAir(f32 dt) {
    DriveGear(dt);
    if (m_throwPoseTime <= 0.0f && Playing("throwAttack")) {
        Play("wobble");
        m_flags.ClearFlags(kPumbisThrowPoseFlag);
    }
    if (m_body && m_body->IsTouchingAnyWall() && std::fabs(m_speedX) > 1.0f) {
        const tbVector3 half = m_body->GetHalfExtents();
        const f32 s = m_speedX < 0.0f ? -1.0f : 1.0f;
        const tbVector3 probe = GetPosition() + tbVector3(s * 0.8f, 1.2f, 0.0f);
        if (!OverlapsLevelMask(probe, half.x, half.y, half.z, kPumbisLedgeMask)) {
            SetVelocityY(0.0f);
            tbVector3 move = m_body->GetMovement();
            move.y += 25.0f;
            m_body->SetMovement(move);
        }
    }
    SetFallingByte(m_body && GetBodyVelocity().y <= 0.0f);
    if (IsOnGround() && m_state.GetTimeInState() > 0.016666668f) LandGear();
}

void btZidizoDovazu::UpdateParryCounterBulb() {
    btPlayer::UpdateState();
    const f32 t = m_state.GetTimeInState();
    if (m_bulbAnim) {
        if (t > 0.4f)
            m_bulbAnim->SetVisible(false);
        else if (t >= 0.33333334f)
            m_bulbAnim->ToggleVisible();
    }
}

void btZidizoDovazu::OnExitState() {
    const int32 state = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    // A base state the tank mapping replaced on entry was never entered: nothing to undo.
    if (m_inGear && state < kStateFirstOwn && MapGearState(state) == next) return;
    switch (state) {
        case kStatePumbisTrip:
            SetFallingByte(false);
            m_combat.SetAttackEnabled(true);
            AlignSpriteToBody();
            m_shakeTimer = 0.0f;
            if (next != kStatePumbisTripDown) SetDisplacerEnabled(false);
            break;
        case kStatePumbisTripDown:
            AlignSpriteToBody();
            m_shakeTimer = 0.0f;
            SetDisplacerEnabled(false);
            break;
        case kStatePumbisFreakOut:
            for (tbParticleEffectComponent* sweat : m_sweat) {
                if (sweat) sweat->SetEmitting(false);
            }
            break;
        case kStatePumbisGearTransform:
            if (m_inGear) {
                m_gearFollows = true;
                break;
            }
            RestoreBody();
            if (m_anim) {
                const tbVector3 o = m_anim->GetOffset();
                m_anim->SetOffset(tbVector3(o.x, m_normalSpriteOffset.y, o.z));
            }
            m_gearFollows = false;
            if (btZidizoDovazuTrundleCog* gear = GetGear()) {
                gear->RequestState(btZidizoDovazuTrundleCog::kGearStateDestroy);
                m_gear.Set(nullptr);
            }
            break;
        case kStatePumbisGearIdle: m_downPoseActive = false; break;
        case kStatePumbisGearAir:
            SetFallingByte(false);
            if (btZidizoDovazuTrundleCog* gear = GetGear()) {
                gear->GetCombat().SetMasks(0, 0);
                gear->GetCombat().AddAttackMask(0x10);
            }
            break;
        case kStatePumbisGearTakeoff:
            if (next == kStatePumbisThrow) break;
            SetBodyGravity(m_gravity);
            SetDisplacerEnabled(false);
            LeaveGear();
            m_throwPoseTime = 0.0f;
            break;
        case kStateParryCounter:
            btPlayer::OnExitState();
            if (m_bulbAnim) m_bulbAnim->SetVisible(false);
            break;
        case kStateJump: Player::OnExitState(); break;
        default:
            if (state < kStateFirstOwn) btPlayer::OnExitState();
            break;
    }
}

// --- The throw ---------------------------------------------------------------------------------

bool btZidizoDovazu::IsFlying() const {
    const int32 state = m_state.GetState();
    return state == kStatePumbisGearTakeoff ||
           (state == kStatePumbisThrow && m_state.GetPreviousState() == kStatePumbisGearTakeoff);
}

void btZidizoDovazu::ThrowWrench() {
    tbEnv* env = GetEnv();
    if (!env) return;
    ++m_throwCount;
    const bool gear = GetGear() != nullptr;
    tbVector3 wanted = GetPosition() + tbVector3(ApplyFacing(0.9f), 0.2f, 0.0f);
    if (gear) wanted += tbVector3(ApplyFacing(0.3f), 0.9f, 0.0f);
    const tbVector3 spawn = WrapAttackPoint(wanted);
    const bool moved = spawn != wanted;
    tbVector3 velocity;
    int32 kind;
    PlaySound(kPumbisSoundThrow);
    if (gear) {
        PlaySound(kPumbisSoundToss);
        velocity = tbVector3(ApplyFacing(7.4f), 27.8f, 0.0f);
        kind = btZidizoDovazuWrench::kKind_Toss;
    } else {
        velocity = tbVector3(ApplyFacing(26.6f), 0.0f, 0.0f);
        kind = btZidizoDovazuWrench::kKind_Straight;
    }
    auto* wrench = new btZidizoDovazuWrench(env, this, spawn, velocity, kind);
    m_wrench.Set(wrench);
    SetActorScreenWrapRecursive(wrench, false);
    ModifyCombatCore(&wrench->GetCombat(), true, false);
    env->AddActor(wrench, true);
    m_throwPoseTime = kThrowPoseTime;
    m_objectRefs.Register(kWrenchGroup, wrench);
    if (moved) {
        // The wrench appeared on the far side of the wrap: it comes back there, not across the arena.
        const f32 s = wanted.x < spawn.x ? -1.0f : 1.0f;
        wrench->SetReturnTarget(spawn.x - kPumbisWrapReturnShift * s, spawn.y, spawn.z);
    }
}

void btZidizoDovazu::UpdateThrow(f32 dt) {
    const bool oneShotDone = (Playing("throwStart") || Playing("throwStartAir")) && m_anim->GetLoopsRemaining() == 0;
    const bool node = m_anim && m_anim->GetBoolNode("throw", false);
    if (oneShotDone || (node && m_throwCount == 0)) ThrowWrench();
    const bool flying = m_state.GetPreviousState() == kStatePumbisGearTakeoff;
    if (flying) m_flightTime += dt;
    const bool gear = GetGear() != nullptr;
    const bool ended = m_anim && m_anim->GetLoopsRemaining() == 0;
    if (IsOnGround() && !flying) {
        if (Playing("throwStartAttackAir")) Switch("throwStartAttack");
        if (Playing("throwStartAir")) Switch("throwStart");
        if (gear)
            DriveGear(dt);
        else
            ApplyFriction(kThrowFriction * dt);
        if (m_airJumpCount == 0 && m_jumpBuffer > 0) {
            m_flags.SetFlags(kRunBySpeedRule | kJumpPhysics);
            m_jumpHoldTime = 0.0f;
            m_jumpBuffer = 0;
            PlaySound(m_jumpSoundId, m_jumpSoundVolume);
            if (m_body) SetVelocityY(m_move.jumpSpeed);
        } else if (ended) {
            ResetAirActions();
            m_flags.SetFlags(kAllow_Run);
            RequestState(kStateIdle);
            Play("throwStanding");
        }
        return;
    }
    if (Playing("throwStartAttack")) Switch("throwStartAttackAir");
    if (Playing("throwStart")) Switch("throwStartAir");
    if (gear) {
        DriveGear(dt);
    } else {
        m_speedX = 0.0f;
        m_flags.SetFlags(kRunBySpeedRule);
    }
    if (!ended) return;
    Play("throwAir");
    const int32 previous = m_state.GetPreviousState();
    if (previous == kStatePumbisGearTakeoff)
        RequestState(kStatePumbisGearTakeoff);
    else if ((previous == kStateJump || m_flags.HasAnyFlag(kJumpPhysics)) && GetJumpHoldTime() > 0.0f)
        RequestState(kStateJumpRise);
    else
        RequestState(kStateAir);
}

// --- The trip and the freak-out run ------------------------------------------------------------------

void btZidizoDovazu::EnterTrip() {
    m_tripLanded = false;
    m_tripStopped = false;
    TryTurnAround();
    m_flags.SetFlagWord(0x480080);
    Play("trip", -1, 1.0f, true);
    m_combat.SetAttackEnabled(false);
    SetBodyGravity(kPumbisTripGravity);
    PlaySound(kPumbisSoundTrip);
    SetupCombatCore(kPumbisTrip, false);
    m_stateAfterGetUp = 0;
    SetDisplacerEnabled(true);
    if (m_body) SetVelocityY(IsOnGround() ? kPumbisTripHop : kPumbisTripHopAir);
    if (GetGear()) {
        if (m_body) {
            tbVector3 move = m_body->GetMovement();
            move.y += kPumbisTripLift;
            m_body->SetMovement(move);
        }
        const bool left = IsFacingLeft();
        const bool holdsFacing = left ? IsFighterInputHeld2() : IsFighterInputHeld3();
        const bool against = left ? m_speedX > 0.0f : m_speedX < 0.0f;
        if (holdsFacing && !against) {
            if (m_speedX < 0.0f)
                m_speedX = PumbisClamp(m_speedX, -kPumbisGearTripMax, -kPumbisGearTripSpeed);
            else if (m_speedX > 0.0f)
                m_speedX = PumbisClamp(m_speedX, kPumbisGearTripSpeed, kPumbisGearTripMax);
            else
                m_speedX = ApplyFacing(kPumbisGearTripSpeed);
        } else {
            m_speedX = ApplyFacing(kPumbisGearTripSpeed);
        }
    } else {
        m_speedX = ApplyFacing(kPumbisTripSpeed);
    }
    LeaveGear();
}

void btZidizoDovazu::UpdateTrip(f32 dt) {
    (void)dt;
    const f32 vy = m_body ? GetBodyVelocity().y : 0.0f;
    if (m_state.PassedTime(0.033333335f) && GetEnv()) {
        const tbVector3 at = GetPosition() + tbVector3(ApplyFacing(0.8f), vy >= 20.0f ? 1.1f : 0.8f, 0.0f);
        const tbTexture* palette =
            PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(kPumbisDebrisPalette, true) : nullptr;
        DebrisEffect::SpawnBurst(GetEnv(), at, 0.0f, 0.0f, palette, false, HasActorFlag1());
    }
    if (vy <= -4.0f) m_combat.SetAttackEnabled(true);
    SetFallingByte(vy <= 0.0f);
    if (IsFighterJumpHeld() && GetPropeller()) {
        m_flags.SetFlags(kRunBySpeedRule);
        m_tripStopped = true;
    } else {
        if (!m_tripStopped && m_body) {
            tbVector3 move = m_body->GetMovement();
            move.x += m_speedX;
            m_body->SetMovement(move);
        }
        m_flags.ClearFlags(kRunBySpeedRule);
    }
    // The trip ends where he comes down: on the ground, or on a grind rail that caught him (the
    // rail holds him still and is no ground to the body: he would lie on it tripping for good).
    const bool landed = IsOnGround() || GetRailListener().IsRiding();
    if (m_state.GetTimeInState() > 0.3f && landed) {
        ResetAirActions();
        RequestState(kStatePumbisTripDown);
    }
}

void btZidizoDovazu::UpdateTripDown(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    if ((m_tripLanded && t > 0.06666667f) || t > 0.16666667f) m_flags.SetFlags(0x18);
    const uint32 held = (IsFighterInputHeld2() ? 1u : 0u) | (IsFighterInputHeld3() ? 2u : 0u) | (IsUpHeld() ? 4u : 0u) |
                        (IsDownHeld() ? 8u : 0u);
    if (held & ~m_heldDirections) m_shakeTimer = 0.075f;
    m_heldDirections = held;
    if (m_anim) {
        tbVector3 o = m_anim->GetOffset();
        if (m_shakeTimer > 0.0f) {
            o.x = tbRandom::Range(-0.1f, 0.1f);
            m_shakeTimer -= dt;
        } else {
            o.x = 0.0f;
        }
        m_anim->SetOffset(o);
    }
    const f32 lie = IsComputerControlled() ? kPumbisLieComputer : kPumbisLieHuman;
    if (t > lie || !IsOnGround()) RequestState(kStatePumbisGetUp);
}

void btZidizoDovazu::FlipRun(f32 turnTime) {
    FlipFacing();
    m_speedX = -m_speedX;
    m_freakTurnTime = turnTime;
}

void btZidizoDovazu::RainWrench() {
    tbEnv* env = GetEnv();
    if (!env) return;
    bool left = (m_freakRainCount % 2) == 1;
    if (m_freakStartLeft) left = !left;
    const tbVector3 spawn =
        ScreenWrapArea::WrapPoint(GetPosition() + tbVector3(left ? -kPumbisRainSide : kPumbisRainSide, 0.0f, 0.0f));
    const f32 side = f32(m_freakRainCount + 3);
    const tbVector3 velocity(left ? -side : side, m_freakRainCount > 1 ? kPumbisRainUpHigh : kPumbisRainUp, 0.0f);
    auto* wrench = new btZidizoDovazuWrench(env, this, spawn, velocity, btZidizoDovazuWrench::kKind_Rain);
    m_wrench.Set(wrench);
    SetActorScreenWrapRecursive(wrench, false);
    ModifyCombatCore(&wrench->GetCombat(), true, false);
    env->AddActor(wrench);
    ++m_freakRainCount;
    m_freakRainTime = kPumbisRainStep;
}

void btZidizoDovazu::UpdateFreakOut(f32 dt) {
    for (tbParticleEffectComponent* sweat : m_sweat) {
        if (sweat) sweat->SetEmitting(true);
    }
    if (m_freakTurnTime >= 0.0f) {
        m_freakTurnTime -= dt;
        if (m_freakTurnTime <= 0.0f) {
            // Holding the way the turn now faces keeps the run going that way longer.
            FlipRun(kPumbisTurnShort);
            if (IsFacingLeft() ? IsFighterInputHeld2() : IsFighterInputHeld3()) m_freakTurnTime = kPumbisTurnLong;
        }
    }
    if (m_body && m_body->IsTouchingAnyWall() && m_freakTurnTime <= kPumbisTurnShort) FlipRun(kPumbisTurnLong);
    if (m_freakRainTime > 0.0f) {
        m_freakRainTime -= dt;
        if (m_freakRainTime <= 0.0f) RainWrench();
    }
    if (m_body) {
        tbVector3 move = m_body->GetMovement();
        move.x += m_speedX;
        m_body->SetMovement(move);
    }
    if (m_state.GetTimeInState() >= kPumbisFreakTime) RequestState(kStateIdle);
}

// --- The tank ------------------------------------------------------------------------------------

void btZidizoDovazu::EnterTransform() {
    m_flags.SetFlagWord(0xC90080);
    Play("runFreakOut", -1, 2.0f);
    m_gearReady = false;
    m_move.jumpSpeed = kPumbisRideJumpSpeed;
    m_move.maxRiseSpeed = kPumbisRideJumpHold;
    // The room for the grown body is tested before the tank exists, so the tank's own box
    // never counts as a ceiling.
    if (m_body) {
        const tbVector3 half = m_body->GetHalfExtents();
        if (OverlapsLevelMask(GetPosition() + tbVector3(0.0f, kGearRaise, 0.0f), 0.85f * half.x, half.y, half.z,
                              kPumbisGrowMask))
            m_body->SetMovement(tbVector3(0.0f, -80.0f, 0.0f));
        // The box grows about its centre, so the centre rises with it and the feet stay put.
        m_body->SetBoxSize(tbVector3(half.x - kPumbisBodyShrink, half.y + kGearRaise - kPumbisBodyShrink, half.z));
        SetPosition(GetPosition() + tbVector3(0.0f, kGearRaise, 0.0f));
    }
    if (tbEnv* env = GetEnv()) {
        const f32 sign = IsFacingLeft() ? -1.0f : 1.0f;
        auto* gear = new btZidizoDovazuTrundleCog(env, this, GetPosition() + tbVector3(sign, 0.0f, 0.0f), sign);
        m_gear.Set(gear);
        CombatCore& core = gear->GetCombat();
        core.SetMasks(0, 0);
        core.AddAttackMask(0x10);
        core.AddDefenseMask(GetTeamMask());
        gear->RequestState(btZidizoDovazuTrundleCog::kGearStateBox);
        env->AddActor(gear);
        m_gearFollows = true;
        PlaySound(kPumbisSoundSummon);
    }
    m_combat.SetAttack(kPumbisTransform);
    m_transformTween.m_begin = 0.0f;
    m_transformTween.m_change = 1.0f;
    m_transformTween.Start(33, 0.4f);
    const f32 dt = m_state.GetDeltaTime();
    if (IsOnGround()) {
        m_transformFromGround = true;
        (void)dt;
        if (m_body) SetVelocityY(15.0f);
    } else {
        m_transformFromGround = false;
        if (m_body) SetVelocityY(24.0f);
    }
}

void btZidizoDovazu::SetFlightLift(f32 lift) {
    m_flightLift = lift;
    SetBodyGravity(lift);
}

bool btZidizoDovazu::OverlapsLevelMask(const tbVector3& at, f32 hx, f32 hy, f32 hz, uint32 mask) const {
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    if (!world) return false;
    const f32 skin = tbPhysicsWorldComponent::kQuerySkin;
    const auto less = [skin](f32 h) { return h > skin ? h - skin : 0.0f; };
    return world->QueryShape(tbShape(at, less(hx), less(hy), hz), mask, 0, false, 0);
}

void btZidizoDovazu::UpdateTransform(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    if (!m_transformFromGround && t <= 0.033333335f && m_body) SetVelocityY(24.0f);
    if (t >= 0.083333336f) DriveGear(dt);
    const bool safeState = tbGameFlow::GetState() == kPumbisSafeGameState;
    if (m_body && m_body->IsTouchingCeiling() && !safeState && !m_ceilingIsSoft) {
        // The box in play, as the overlap is freed by: with what the reported box carries, a
        // tank that fitted under the gym's overhang was knocked out as pinched.
        const tbVector3 half = m_body->GetHalfExtents() - tbVector3(kFormBodyShrink, kFormBodyShrink, 0.0f);
        ResolveOverlap();
        if (OverlapsLevel(GetPosition(), half.x, half.y, half.z)) {
            RequestState(kStateKOPinched);
            return;
        }
    }
    m_transformTween.Update(dt);
    const f32 v = m_transformTween.m_value;
    m_gearOffset.y = (1.0f - v) * 1.6f;
    if (m_anim) {
        const tbVector3 o = m_anim->GetOffset();
        m_anim->SetOffset(tbVector3(o.x, m_normalSpriteOffset.y + kGearRaise * v, o.z));
    }
    if (v > 0.8f && m_body) {
        const f32 k = PumbisClamp((v - 0.8f) / 0.15f, 0.0f, 1.0f);
        const tbVector3 half = m_body->GetHalfExtents();
        if (OverlapsLevelMask(GetPosition(), half.x, half.y, half.z, kPumbisLevelMask)) {
            const tbVector3 before = GetPosition();
            ResolveOverlap();
            const tbVector3 freed = GetPosition();
            const bool stuck = OverlapsLevelMask(freed, half.x, half.y, half.z, kPumbisLevelMask);
            SetPosition(before);
            if (!stuck && dt > 0.0f) {
                tbVector3 move = m_body->GetMovement();
                move += (freed - before) * (k / dt);
                m_body->SetMovement(move);
            } else if (stuck && m_ceilingIsSoft) {
                SetPosition(before + tbVector3(0.0f, 0.2f, 0.0f));
            }
        }
    }
    if (!m_transformTween.IsDone()) return;
    if (!m_ceilingIsSoft && !safeState) ResolveOverlap();
    m_gearOffset = tbVector3();
    if (m_anim) {
        const tbVector3 o = m_anim->GetOffset();
        m_anim->SetOffset(tbVector3(o.x, m_normalSpriteOffset.y + kGearRaise, o.z));
    }
    m_gearFollows = true;
    m_inGear = true;
    // The wait for the tank is over: drawn anew at once, as every frame while he rides, so that
    // a brain thinking before his next update does not take the spent wait for a wish to
    // transform again (the transform's button takes off from the tank).
    RollGearWait();
    RequestState(IsOnGround() ? kStateIdle : kStateAir);
    HandSecondMovements();
}

void btZidizoDovazu::HandSecondMovements() {
    if (BattleAIBrain* brain = GetBrain()) brain->SetMovementConfigurations(1, kPumbisSecondMovements);
}

void btZidizoDovazu::UpdateGearIdle(f32 dt) {
    // Down held taunts as in the idle state.
    if (IsDownHeld()) {
        m_tankDownTime += dt;
        OnDownHeld(m_tankDownTime, false);
    } else {
        if (IsDownPoseActive()) OnDownReleased();
        m_tankDownTime = 0.0f;
    }
    if (m_throwPoseTime > 0.0f)
        Switch("throwAttack");
    else if (m_anim && m_anim->GetLoopsRemaining() == 0 && !IsDownPoseActive())
        Play("idle");
    else if (!Playing("taunt"))
        Play(IsDownPoseActive() ? "idleDown" : "idle");
}

void btZidizoDovazu::UpdateGearHop(bool tankLanding) {
    if (m_throwPoseTime <= 0.0f && Playing("throwAttack")) {
        Play("wobble");
        m_flags.ClearFlags(kPumbisThrowPoseFlag);
    }
    if (m_body && GetBodyVelocity().y <= -10.0f) RequestState(kStateAir);
    DriveGear(m_state.GetDeltaTime());
    if (IsOnGround() && m_state.GetTimeInState() > 0.15f) {
        if (tankLanding)
            LandGear();
        else
            OnLand();
    }
}

void btZidizoDovazu::EnterFlight() {
    PlaySound(kPumbisSoundTakeoff);
    SetDisplacerEnabled(true);
    if (m_state.GetPreviousState() != kStatePumbisThrow) {
        m_flightTime = 0.0f;
        if (m_body) {
            SetVelocityY(12.0f);
            SetFlightLift(0.0f);
        }
        if (btZidizoDovazuTrundleCog* gear = GetGear()) gear->RequestState(btZidizoDovazuTrundleCog::kGearStateLiftoff);
        RestoreBody();
        if (m_anim) {
            const tbVector3 o = m_anim->GetOffset();
            m_anim->SetOffset(tbVector3(o.x, m_normalSpriteOffset.y, o.z));
        }
        // The box shrinks about its centre: that alone lifts the feet off the tank's top.
        m_gearOffset.y -= kGearRaise;
    }
    m_flags.SetFlagWord(0xC00090);
    PlayPoseOr("idle");
}

void btZidizoDovazu::UpdateFlight(f32 dt) {
    if (m_throwPoseTime <= 0.0f && !Playing("taunt")) {
        Play(IsDownPoseActive() ? "idleDown" : "idle");
        m_flags.ClearFlags(kPumbisThrowPoseFlag);
    }
    DriveGear(dt);
    if (btZidizoDovazuTrundleCog* gear = GetGear()) gear->SetThrust(m_flightLift > 0.0f);
    if (m_state.GetTimeInState() > kPumbisFlightGuard)
        m_flags.SetFlags(0x408);
    else
        RearmJumpBuffer();
    m_flightTime += dt;
    if (m_flightTime >= kFlightTime) {
        TryTurnAround();
        RequestState(kStateJump);
    }
}

void btZidizoDovazu::DriveGear(f32 dt) {
    if (!m_body) return;
    const bool flying = IsFlying();
    const f32 accel = flying ? 26.0f : 42.5f, top = flying ? 13.0f : 17.0f, brake = flying ? 20.0f : 34.0f;
    if (flying) {
        const f32 ceiling = GetViewTopLimit() + 2.9f;
        const bool below = GetPosition().y < ceiling;
        tbVector3 v = GetBodyVelocity();
        if (IsFighterInputHeld0() && below) {
            SetFlightLift(20.0f);
            v.y = PumbisClamp(v.y, -10.0f, 10.0f);
        } else if (IsFighterInputHeld1()) {
            SetFlightLift(-20.0f);
            v.y = PumbisClamp(v.y, -10.0f, 10.0f);
        } else if (std::fabs(v.y) < 1.0f) {
            SetFlightLift(0.0f);
            v.y = 0.0f;
        } else {
            SetFlightLift(v.y > 0.0f ? -12.0f : 12.0f);
        }
        if (!below && v.y > 0.0f) v.y = 0.0f;
        SetVelocity(v);
    }
    const bool poseLock = m_flags.HasAnyFlag(kPumbisThrowPoseFlag);
    if (IsFighterInputHeld2()) {
        if (!poseLock && !IsFacingLeft()) FlipFacing();
        const f32 a = m_speedX > 0.0f ? accel * 1.4f : accel;
        m_speedX = PumbisClamp(m_speedX - a * dt, -top, top);
    } else if (IsFighterInputHeld3()) {
        if (!poseLock && IsFacingLeft()) FlipFacing();
        const f32 a = m_speedX < 0.0f ? accel * 1.4f : accel;
        m_speedX = PumbisClamp(m_speedX + a * dt, -top, top);
    } else if (flying && m_flightTime < 0.4f) {
        if (std::fabs(m_speedX) < 1.0f)
            m_speedX = 0.0f;
        else
            m_speedX -= (m_speedX > 0.0f ? 30.0f : -30.0f) * dt;
    } else if (m_speedX > 0.0f) {
        m_speedX = std::max(0.0f, m_speedX - brake * dt);
    } else {
        m_speedX = std::min(0.0f, m_speedX + brake * dt);
    }
    if (m_state.GetState() != kStatePumbisGearTransform) {
        if (m_speedX != 0.0f && m_body->IsTouchingWall(m_speedX < 0.0f)) m_speedX = 0.0f;
        tbVector3 move = m_body->GetMovement();
        move.x += m_speedX;
        m_body->SetMovement(move);
    }
    if (m_anim && (Playing("runFreakOut") || Playing("runFreakOutThrow") || Playing("runFreakOutNoWrench"))) {
        f32 rate = PumbisClamp((std::fabs(m_speedX) - 4.0f) / 18.0f, 0.0f, 1.0f) * 1.4f + 0.5f;
        if ((m_speedX < 0.0f) != IsFacingLeft() && m_speedX != 0.0f) rate = -rate;
        m_anim->SetSpeed(rate);
    }
}

void btZidizoDovazu::LandGear() {
    if (m_body && (m_body->GetGroundCategories() & kPumbisSoftGroundMask) != 0) return;
    ResetAirActions();
    PlaySound(m_landSound);
    RequestState(IsFighterInputHeld2() || IsFighterInputHeld3() ? int32(kStatePumbisGearRun) : int32(kStateIdle));
}

// --- The battle AI's questions -----------------------------------------------------------------------

f32 btZidizoDovazu::GetAIProfileValue() const { return m_brain ? m_brain->GetSkill() : 0.0f; }

int32 btZidizoDovazu::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    const int32 state = m_state.GetState();
    switch (row) {
        case 0:
            if (GetWrench()) return 5;
            break;
        case 1:
            // The charged trip throws him out of the tank and leaves it behind: a computer
            // riding it fights from it and leaves it by the take-off row.
            if (m_inGear) return 5;
            break;
        case 2:
            if (state != kStatePumbisTripDown || GetAIProfileValue() < 0.5f) return 5;
            break;
        case 3:
            if (!m_inGear || m_objectRefs.IsFull(kWrenchGroup)) return 5;
            break;
        case 4:
            if (!m_inGear) return 5;
            if (!IsOnGround()) break;
            return m_flags.HasAnyFlag(kAllow_Jump) ? GetBlockReasonOr(row, opportunity, 2) : 5;
        case 5:
            if (m_inGear) {
                if (state == kStatePumbisGearTakeoff) return 5;
            } else if (m_throwPoseTime > 0.0f || !m_gearReady || state == kStatePumbisTripDown) {
                return 5;
            }
            break;
        default: break;
    }
    return btPlayer::GetMoveBlockReason(row, opportunity);
}

int32 btZidizoDovazu::GetAIGroundKind() const {
    int32 kind = btPlayer::GetAIGroundKind();
    if (!IsFairyForm() && !m_inGear && !m_gearReady) kind += 0x400;
    return kind;
}

bool btZidizoDovazu::IsAIAttackStateActive(int32 row) const { return !(row == 6 && m_state.GetTimeInState() > 0.1f); }

bool btZidizoDovazu::GetAIAttackHoldTime(int32 row, f32* seconds) const {
    (void)seconds;
    if (row == 2 && m_state.GetState() == kStatePumbisTripDown) return false;
    if (row == 3 && !m_inGear) return false;
    if (row == 0 && m_inGear) return false;
    return true;
}

bool btZidizoDovazu::AIQuery131(const BattleAIOpportunity& o) const {
    // The hop comes down with an attack for a skilled enough brain.
    if (o.row == 4 && GetAIProfileValue() > 0.5f)
        const_cast<btZidizoDovazu*>(this)->m_aiInput.Press(BattleAICommandInput::kButton_Attack);
    return true;
}

bool btZidizoDovazu::HasAIGroundBelow(const tbVector3& from, f32 depth) const {
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    return world && world->RayCastHit(from, from - tbVector3(0.0f, depth, 0.0f), kPumbisLevelMask);
}

f32 btZidizoDovazu::AIQuery133(const BattleAIOpportunity& o) const {
    if (!GetAttacks().IsInRange(o.row, o.target)) return 0.0f;
    const tbVector3 from = GetPosition();
    const bool ground = HasAIGroundBelow(from, 32.0f);
    if (o.row == 6) {
        const bool kept = m_aiGearKeepTime <= 0.0f && GetAIProfileValue() > 0.5f;
        return (kept || !ground || m_aiGearStallTime > kPumbisAIGearStallTime) ? 1.0f : 0.0f;
    }
    const f32 distance = o.target ? std::fabs(o.target->GetPosition().x - from.x) : 0.0f;
    return (m_aiGearWaitTime <= 0.0f && ground && distance > 8.0f) ? 1.0f : 0.0f;
}

void btZidizoDovazu::GetAIMovementChoices(int32* codes, int32* count, const tbVector3& from, const tbVector3& to) {
    const bool walk = IsAIWalkChoice(from, to);
    static const int32 kRiding[] = {10, 2, 1, 5, 4, 6, 7, 3};
    const int32 onFoot[] = {walk ? 1 : 2, walk ? 2 : 1, 10, 5, 4, 6, 7, 3};
    const int32* list = (!walk && m_inGear) ? kRiding : onFoot;
    *count = 0;
    for (int32 i = 0; i < 8 && *count < kMaxMovementChoices; ++i) codes[(*count)++] = list[i];
}

void btZidizoDovazu::SpawnHopSpark(const tbVector3& offset) {
    tbActor* spark =
        SpawnGroundSpark(GetPosition() + tbVector3(ApplyFacing(-0.1f), -2.3f, 0.0f) + offset, 0.26666668f, 0);
    if (spark && IsFacingLeft()) spark->FaceLeft();
}
