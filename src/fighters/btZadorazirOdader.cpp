#include "fighters/btZadorazirOdader.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/DebrisEffect.h"
#include "effects/ParticlePresets.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/FighterDef.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIMovementConfig.h"
#include "fighters/BattleAIScoreCurve.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/ProximityDisplacerListener.h"
#include "sound/tbSoundComponent.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleResults.h"
#include "versus/BattleUnlocks.h"
#include "world/tbGameCamera.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kRapierLunge = {1.0f, 20.0f, {0.2f, 1.4f, 0.0f}, 0, 1, 1.0f / 12.0f, 2.0f, 0};
const AttackDef kRapierChargedLunge = {1.0f, 24.0f, {0.4f, 1.4f, 0.0f}, 0, 1, 0.15f, 2.0f, 0};
const AttackDef kRapierFan = {1.0f, 20.0f, {0.4f, 1.5f, 0.0f}, 0, 36, 1.0f / 12.0f, 1.0f, 0};
const AttackDef kRapierDiveKick = {1.0f, 24.0f, {0.5f, -1.0f, 0.0f}, 4, 4, 1.0f / 12.0f, 0.5f, 0x40};

constexpr uint32 kRapierMoveFlags = 0xc00080, kRapierKickFlags = 0x6800c0, kRapierAirDrift = 0x90000;
constexpr int32 kRapierSoundBrandish = 361, kRapierSoundThrust = 360, kRapierSoundSwing = 130;
constexpr int32 kRapierSoundSpinUp = 368, kRapierSoundFan = 366, kRapierSoundKick = 873, kRapierSoundBounce = 310;
constexpr uint32 kRapierCurveLinear = 40, kRapierCurveSineOut = 17;
constexpr f32 kRapierWindRamp = 0.2333333f, kRapierWindRange = 17.0f;
constexpr f32 kRapierWindDepth = 5.0f;
constexpr int32 kRapierParriedTypes[] = {2, 7, 19, 20, 56};
/// Knocked off with his feet no more than this above the ledge's top, he comes back by his air
/// attack: his recovery move barely rises, and from there it leaves him under the lip.
constexpr f32 kRapierAttackBackAbove = 1.0f;
/// A flier this near across and this near up or down strikes with his plain lunge before the
/// gusts push him off or a charge is full: its reach, and a hop's height.
constexpr f32 kRapierAIQuickAcross = 6.3f, kRapierAIQuickUp = 2.5f;
/// The share of its speed a lunge keeps each frame.
constexpr f32 kRapierLungeFade = 0.92f;
/// A lunge's run is reckoned a frame at a time; after it the outro slides him on about this far
/// (the charged lunge that took him into the citadel's middle pit ran 9.3 to the wall beyond it).
constexpr f32 kRapierAIFrame = 1.0f / 60.0f, kRapierAILungeSlide = 1.0f;
/// The run is looked along this often for the void (narrower than any gap a body falls through),
/// a little above the feet so that the ground under them is no wall.
constexpr f32 kRapierAILungeLookStep = 0.5f, kRapierAILungeLookLift = 0.1f;
/// How finely the look steps back from a wall it meets to where his body comes to rest.
constexpr f32 kRapierAILungeStopStep = 0.05f;
/// How long each frame's press holds the attack for a wind-up kept on until it charges: past the
/// next frame's look, so the hold lets go once the charge is in.
constexpr f32 kRapierAIChargeHoldPress = 2.0f * kRapierAIFrame;
/// The dive kick: a rise back and up, fading over its first part, then a dive down and ahead at a
/// fixed speed until it lands.
constexpr f32 kRapierKickRiseTime = 0.2666667f, kRapierKickRise = 38.0f, kRapierKickRiseBack = 0.6f;
constexpr f32 kRapierKickDiveAhead = 20.4f, kRapierKickDiveDown = 34.0f;
/// How long the look follows the dive before it counts it as fallen past everything.
constexpr f32 kRapierAIKickLookLimit = 3.0f;

bool RapierCrossed(f32 t, f32 dt, f32 at) { return t >= at && t - dt < at; }

using RapierParams = BattleAIAttackParameters;
using RapierCurve = BattleAIScoreCurve;

RapierParams RapierNone() { return RapierParams::None(); }

// The computer's travelling moves: the charged lunge, the dive kick and its bounce.
const BattleAIMovementConfig kRapierMovements[] = {
    {4, {8.0f, 0.0f, 0.0f}, 1, 1, -1, 6657, 3, 1024, {0, 0, 0, 0}},
    {6, {4.8f, 4.8f, 3.2f}, 1, 4, -1, 6656, 3, 8, {0, 2, 0, 0}},
    {8, {0.0f, 14.4f, 0.0f}, 0, 0, 0, 6658, 2, 0, {0, 2, 0, 0}},
};

}  // namespace

const BattleAIAttackEntry btZadorazirOdader::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Strike", {kStateLungeCharge, kStateLunge, kStateLungeOutro})
        .Class(0)
        .Flags(0x7)
        .Time(1.0f / 6.0f)
        .Records(RapierParams::Melee(6.3f, 0.9f, 0.0f), RapierNone(), RapierNone())
        .Curve(RapierCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(1, "Lunge", {kStateLungeCharge, kStateLunge, kStateLungeOutro})
        .Class(4)
        .Flags(0x7)
        .Time(1.0f / 6.0f)
        .Records(RapierParams::Melee(11.4f, 0.9f, 0.0f), RapierNone(), RapierNone())
        .Curve(RapierCurve::Kind4(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(2, "Wind", {kStateBlowStart, kStateBlowing, kStateBlowEnd})
        .Class(1)
        .Flags(0x18007)
        .Time(0.2f)
        .Records(RapierParams::Melee(15.0f, 1.5f, -0.2f), RapierNone(), RapierNone())
        .Curve(RapierCurve::Kind3(0.7f, 1.5f)),
    BattleAIAttackEntry::Row(3, "Wind In", {kStateBlowStart, kStateBlowing, kStateBlowEnd})
        .Class(1)
        .Flags(0x18007)
        .Time(0.0f)
        .Records(RapierParams::Melee(3.7f, 0.7f, -0.2f), RapierNone(), RapierNone())
        .Curve(RapierCurve::Kind3(0.7f, 1.5f)),
    BattleAIAttackEntry::Row(4, "Kick", {kStateDiveKick})
        .Class(12)
        .Flags(0x3)
        .Time(0.233333f)
        .Records(RapierParams::Melee(1.5f, 1.0f, -1.4f), RapierNone(), RapierNone())
        .Curve(RapierCurve::Kind3(1.0f, 1.5f)),
};

btZadorazirOdader::btZadorazirOdader(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    SetCharacterType(kCharacterId);
    SetArrowHeight(kOverheadHeight);
    SetOverheadBase(kFairyOverhead);
    SetHasChargeAttack(true);
    SetChargeTime(0.3f);
    m_inchOutAllowed = true;
    ApplyGravity();
    m_wind.m_strength = 190.0f;
    m_wind.m_maxSpeed = 30.0f;
    m_wind.m_ownerIndex = def.playerIndex;
    AddComponent(&m_wind, false);
    m_gleam = MakeAttachedAnim(kGleamBundle, "idle", nullptr);
    RenewSparkles();
    SetAttacks(kAttackRowCount, s_attackParameters);
    if (BattleAIBrain* brain = GetBrain())
        brain->SetMovementConfigurations(int32(sizeof(kRapierMovements) / sizeof(kRapierMovements[0])),
                                         kRapierMovements);
}

btZadorazirOdader::~btZadorazirOdader() {
    m_wind.SetActive(false);
    m_parryEffect.Set(nullptr);
}

bool btZadorazirOdader::IsPlaying(const char* name) const { return m_anim && m_anim->IsPlaying(name); }

f32 btZadorazirOdader::VelocityY() const { return GetBodyVelocity().y; }

void btZadorazirOdader::SetVelocityY(f32 y) {
    tbVector3 v = GetBodyVelocity();
    v.y = y;
    SetVelocity(v);
}

tbShape btZadorazirOdader::WindBox(const tbVector3& p, int32 direction, f32 reach, f32 h, f32 l) {
    h = std::fabs(h);
    l = std::fabs(l);
    f32 x0 = p.x - h, x1 = p.x + h, y0 = p.y - l, y1 = p.y + l;
    switch (direction) {
        case 0: y1 += reach; break;
        case 1: x1 += reach; break;
        case 2: y0 -= reach; break;
        default: x0 -= reach; break;
    }
    return tbShape(tbVector3((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, p.z), (x1 - x0) * 0.5f, (y1 - y0) * 0.5f,
                   kRapierWindDepth);
}

// --- Overrides ------------------------------------------------------------------------------------

void btZadorazirOdader::Update(f32 dt) {
    // A hidden fighter stands still.
    if (HasActorFlag1()) return;
    m_clock += dt;
    btPlayer::Update(dt);
    if (!m_gleam) return;
    if (m_state.GetState() == kStateLungeCharge) {
        const tbVector3 offset = m_gleam->GetOffset();
        m_gleam->SetOffset(tbVector3(ApplyFacing(1.0f), 3.4f, offset.z));
        if (m_gleam->GetLoopsRemaining() == 0) m_gleam->SetVisible(false);
    } else {
        m_gleam->SetVisible(false);
    }
}

bool btZadorazirOdader::RequestAction(int32 kind) {
    switch (kind) {
        case kAction_Attack:
            if (!IsOnGround() && IsFighterInputHeld1()) {
                if (m_flags.HasAnyFlag(kAllow_Down)) RequestState(kStateDiveKick, true);
            } else {
                RequestState(kStateLungeCharge, true);
            }
            return true;
        case kAction_Special:
            if (IsOnGround() || m_airBlowCount < kMaxAirBlows) RequestState(kStateBlowStart, true);
            return true;
        case kAction_Down: return true;
        default: return btPlayer::RequestAction(kind);
    }
}

int32 btZadorazirOdader::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    if ((row == 2 || row == 3) && !IsOnGround() && m_airBlowCount >= kMaxAirBlows) return 5;
    return btPlayer::GetMoveBlockReason(row, opportunity);
}

bool btZadorazirOdader::AIQuery138(const BattleAIOpportunity& o) const {
    // A lunge into a wall stops at it.
    const bool lunge = o.row == kAIStrikeRow || o.row == kAILungeRow;
    if (lunge && o.target && m_aiWallStop.Blocks(GetPosition().x, o.target->GetPosition())) return false;
    if (o.row == kAILungeRow) return !IsAIChargeOutpaced(o.target);
    if (o.row != 2 && o.row != 3) return true;
    // Against a foe on the ground a push is soon walked back, and he stands open while he blows:
    // in the traced matches against a tapping person the gusts struck nothing and took a third
    // of his hurts.
    const auto* foe = dynamic_cast<const btPlayer*>(o.target);
    // A foe floating back in from a knock-out is in the air but neither pushed nor struck: he
    // blew at it until it landed and lunged into his gusts' end (the first stock of 7 of 40
    // traced matches against the tapper went so).
    if (foe && foe->GetState().GetState() == kStateRespawn) return false;
    // A lunge's hop is no flight: a flier lunging or winding up comes on through the wind.
    const auto* flier = dynamic_cast<const btZadorazirOdader*>(o.target);
    if (flier && flier->GetState().GetState() >= kStateLungeCharge && flier->GetState().GetState() <= kStateLungeOutro)
        return false;
    // Nor does one close by wait for the wind to take him: he lunges into the blower's gusts, whose
    // end leaves the blower open (struck blowing in 13 of the 57 stocks he lost in 40 traced
    // matches against the tapping flier).
    if (flier) {
        const tbVector3 d = flier->GetPosition() - GetPosition();
        if (std::fabs(d.x) <= kRapierAIQuickAcross && std::fabs(d.y) <= kRapierAIQuickUp) return false;
    }
    return !IsOnGround() || (foe && !foe->IsOnGround());
}

f32 btZadorazirOdader::GetAILungeCarry(bool charged) {
    // Stepped as the lunge steps: its speed fades by the same share each frame.
    f32 speed = charged ? kChargedLungeSpeed : kLungeSpeed, carry = 0.0f;
    const f32 time = charged ? kChargedLungeTime : kLungeTime;
    for (f32 t = 0.0f; t < time; t += kRapierAIFrame) {
        speed *= kRapierLungeFade;
        carry += speed * kRapierAIFrame;
    }
    return carry;
}

bool btZadorazirOdader::IsAIRowLost(int32 row, int32 direction) const {
    // The dive kick starts only in the air: its attack pressed before the jump leaves the ground
    // winds up a lunge (on the citadel such lunges ran from the floor into the middle pit).
    const bool lunge = row == kAIStrikeRow || row == kAILungeRow || (row == kAIKickRow && IsOnGround());
    if (row == kAIKickRow && !IsOnGround()) return IsAIKickLost(direction);
    return lunge && IsAILungeLost(direction, false);
}

bool btZadorazirOdader::IsAIKickLost(int32 direction) const {
    // The dive kick's line is his own, not a fall the brain's looks know: a rise back and up, then
    // a dive that carries him 0.6 ahead for each unit down until it lands. On the citadel kicks
    // at a foe over the right platform from above the block beside it, and over the left
    // platform's corner, dived on past the platform's end, or into the floor's face across the
    // side gap, and slid down it.
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph || direction == 0) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    f32 x = GetPosition().x, feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    tbTween rise;
    rise.Start(kRapierCurveSineOut, kRapierKickRiseTime);
    for (f32 t = 0.0f; t < kRapierAIKickLookLimit; t += kRapierAIFrame) {
        f32 vx = f32(direction) * kRapierKickDiveAhead, vy = -kRapierKickDiveDown;
        if (!rise.IsDone()) {
            rise.Update(kRapierAIFrame);
            vy = (1.0f - rise.m_value) * kRapierKickRise;
            vx = -f32(direction) * kRapierKickRiseBack * vy;
        }
        const f32 nx = x + vx * kRapierAIFrame, nfeet = feet + vy * kRapierAIFrame;
        // Down through a surface's top with his middle over it, he lands on it (a one-way top
        // holds the dive too); past its end the dive's speed ahead carries him off the corner, as
        // it did past the citadel's right platform's end with half his body over it.
        const int32 below = vy < 0.0f ? graph->FindSurfaceBelow(nx, feet) : -1;
        if (below >= 0 && graph->GetSurface(below).y >= nfeet && graph->GetSurface(below).left <= nx &&
            nx <= graph->GetSurface(below).right)
            return graph->GetSurface(below).hazard;
        // Against a face he stops and slides down it.
        if (!graph->IsBodyClear(nx, nfeet + kRapierAILungeLookLift)) return navigator.IsFallDeadly(x, feet);
        x = nx;
        feet = nfeet;
    }
    return true;
}

bool btZadorazirOdader::IsAILungeLost(int32 direction, bool charged) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph || direction == 0) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    // One started over the void already is the way back's to judge.
    if (!IsOnGround() && IsAIOverTheVoid(*graph, GetPosition().x, feet)) return false;
    // The strike row's lunge charges too while its state winds up (on the citadel it ran as far
    // as the charged one into the middle pit): both are reckoned at the charged run.
    const f32 reach = GetAILungeCarry(true) + kRapierAILungeSlide;
    const f32 fallFeet = GetAILookFallFeet(*graph, feet);
    for (f32 d = kRapierAILungeLookStep; d <= reach; d += kRapierAILungeLookStep) {
        const f32 x = GetPosition().x + f32(direction) * d;
        // A wall stops the lunge (a low ledge it steps up onto).
        if (!graph->IsBodyClear(x, feet + kRapierAILungeLookLift))
            return IsAIWallStopOverFall(x, fallFeet, direction, d, charged);
        if (navigator.IsFallDeadly(x, fallFeet) && !IsAILedgeAcrossGap(*graph, x, fallFeet, direction, d, charged))
            return true;
    }
    return false;
}

bool btZadorazirOdader::IsAIWallStopOverFall(f32 x, f32 fallFeet, int32 direction, f32 run, bool charged) const {
    // Against a face whose top stands above his feet, across a gap from where he lunged, he comes
    // to rest over the gap and slides down the face unless the lunge steps up onto it while still
    // running. The look steps half a body on at a time: across the gap beside the citadel's right
    // platform, a little wider than him, it met the floor's face before any step that left him
    // over the gap alone, and read it as a wall that stops him safely; the way back's air lunge
    // from past the platform's end ran across the platform and slid down the face.
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    const BattleNavGraph& graph = *navigator.GetGraph();
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    f32 stop = x, back = 0.0f;
    while (back < run && !graph.IsBodyClear(stop, feet + kRapierAILungeLookLift)) {
        stop -= f32(direction) * kRapierAILungeStopStep;
        back += kRapierAILungeStopStep;
    }
    if (back >= run || !navigator.IsFallDeadly(stop, fallFeet)) return false;
    return !IsAILedgeAcrossGap(graph, stop, fallFeet, direction, run - back, charged);
}

f32 btZadorazirOdader::GetAILookFallFeet(const BattleNavGraph& graph, f32 feet) const {
    // The navigator's box stands a little deeper than his: from a one-way top a drop looked at
    // from its feet falls through it, and every lunge on the citadel's side platforms read as
    // lost both ways.
    if (!IsOnGround()) return feet;
    const int32 surface = graph.FindStandingSurface(GetPosition().x, feet);
    if (surface < 0 || !graph.GetSurface(surface).oneWay) return feet;
    return graph.GetSurface(surface).y + kRapierAILungeLookLift;
}

bool btZadorazirOdader::IsAILedgeAcrossGap(const BattleNavGraph& graph, f32 x, f32 feet, int32 direction, f32 run,
                                           bool charged) const {
    // The lunge runs flat at its speed: over a gap no wider than his body it meets the face
    // beyond before it drops, and steps up onto a low ledge there. From the middle of the
    // citadel's right platform a lunge back toward the floor crosses the gap beside it so; read
    // as a fall, it left only the lunge out past the platform's end, lost both ways. A plain
    // lunge, which a tap winds up, must still be running as it gets there: from the platform's
    // outer end one stopped short of the face and slid down it.
    const f32 width = 2.0f * BattleAINavigator::MoverOf(this).halfWidth;
    const f32 reach = GetAILungeCarry(charged) - kRapierAILungeLookStep;
    for (f32 s = kRapierAILungeLookStep; s <= width && run + s <= reach; s += kRapierAILungeLookStep) {
        const f32 ahead = x + f32(direction) * s;
        if (graph.IsBodyClear(ahead, feet + kRapierAILungeLookLift)) continue;
        return graph.IsBodyClear(ahead + f32(direction) * kLungeStepAhead,
                                 feet + kLungeStepUp + kRapierAILungeLookLift);
    }
    return false;
}

bool btZadorazirOdader::IsAIOverTheVoid(const BattleNavGraph& graph, f32 x, f32 feet) {
    // Over a hazard's top there is ground to come down on (the citadel's goo): a lunge chosen
    // as he came down onto it was let through as one started off the arena, and ran on from the
    // goo into the middle pit.
    BattleNavGraph::Launch drop;
    drop.x = drop.steerX = x;
    drop.feetY = feet;
    return graph.Fly(drop).lost;
}

bool btZadorazirOdader::IsAIChargeOutpaced(const tbActor* target) const {
    // His charge holds the wind-up on past the plain lunge's: a flier close by lunges from his
    // own plain wind-up into it (begun a little later than the computer's, it still strikes
    // first), unless he is reeling. Against the tapping flier 13 of the 56 stocks he lost in 40
    // traced matches began in his charge; with it held back he lost 38 in all, none so.
    const auto* flier = dynamic_cast<const btZadorazirOdader*>(target);
    if (!flier || !flier->IsActiveAndAlive()) return false;
    const int32 state = flier->GetState().GetState();
    if (state == kStateHurt || state == kStateHurtHeavy || state == kStateStunned) return false;
    const tbVector3 d = flier->GetPosition() - GetPosition();
    return std::fabs(d.x) <= kRapierAIQuickAcross && std::fabs(d.y) <= kRapierAIQuickUp;
}

void btZadorazirOdader::NoteAIWallStop() {
    const BattleAIBrain* brain = GetBrain();
    const tbActor* foe = brain ? brain->GetTarget() : nullptr;
    if (!foe || !m_body || !m_body->IsTouchingWall(IsFacingLeft())) return;
    m_aiWallStop.Note(GetPosition().x, foe->GetPosition());
}

void btZadorazirOdader::GetAIMoveDefaults(int32* a, int32* b, int32* c) const {
    *a = int32(m_releasedCharge);
    *b = int32(m_chargeTime);
    *c = 5;
}

uint32 btZadorazirOdader::ComputeHitFlags(const AttackData& hit) {
    if (m_state.GetState() == kStateLungeCharge && m_state.GetTimeInState() > 1.0f / 15.0f) {
        const bool front = IsFacingLeft() ? hit.GetOrigin().x <= GetPosition().x : hit.GetOrigin().x >= GetPosition().x;
        for (int32 type : kRapierParriedTypes) {
            if (front && hit.GetType() == type) return kParriedHitFlags;
        }
    }
    return btPlayer::ComputeHitFlags(hit);
}

void btZadorazirOdader::OnAttackLanded(CombatCore* target, uint32 flags) {
    btPlayer::OnAttackLanded(target, flags);
    if (m_state.GetState() == kStateDiveKick && GetHitStopTime() <= 0.0f) m_kickLanded = true;
    if (m_state.GetState() == kStateLunge) {
        m_lungeStruck = true;
        m_aiWallStop.Clear();
    }
}

void btZadorazirOdader::OnDamaged(const AttackData& hit) {
    // A hit gives back the air jumps, so that he can fly out of a combo.
    m_airJumpCount = 0;
    btPlayer::OnDamaged(hit);
}

void btZadorazirOdader::UpdateControl(f32 dt) {
    const int32 damage = BattleResults::HalfPoints(GetDamageTaken());
    if (!IsOnGround() && !IsFairyForm() && !m_lungeGround) {
        if (damage - m_flightDamageMark >= kFlightDamageRise && !IsComputerSlot())
            BattleUnlocks::Grant(kFlightDamageUnlock, true, m_playerIndex);
    } else {
        m_flightDamageMark = damage;
    }
    KeepAILungeOffLostFall();
    HoldAILungeChargeAcrossGap();
    btPlayer::UpdateControl(dt);
}

void btZadorazirOdader::HoldAILungeChargeAcrossGap() {
    const bool windingUp = m_state.GetState() == kStateLungeCharge && m_lungeUncharged &&
                           !IsPlaying("attackLungeIntro") && !IsPlaying("attackLungeAirIntro");
    if (!windingUp) m_aiChargeHeld = false;
    if (!GetBrain() || !ReadsVirtualPad() || !windingUp) return;
    // A tap winds up the plain lunge, which stops at a face across a gap where the charged one
    // runs on and steps up onto it: on the citadel the way back's air attack, pressed past the
    // right platform's outer end, came down onto the platform as it wound up, and its plain
    // lunge toward the floor stopped against the floor's face and slid down into the gap.
    const int32 facing = IsFacingLeft() ? -1 : 1;
    // Once held for the charge it is held on until the charge is in: the look's reading wavers
    // by a frame as he comes down onto the platform's top.
    m_aiChargeHeld = m_aiChargeHeld || (IsAILungeLost(facing, false) && !IsAILungeLost(facing, true));
    if (m_aiChargeHeld) m_aiInput.Press(BattleAICommandInput::kButton_Attack, kRapierAIChargeHoldPress);
}

void btZadorazirOdader::KeepAILungeOffLostFall() {
    using B = BattleAICommandInput;
    if (!GetBrain() || !ReadsVirtualPad() || m_state.GetState() != kStateLungeCharge) return;
    // Once its intro plays the lunge is on its way.
    if (IsPlaying("attackLungeIntro") || IsPlaying("attackLungeAirIntro")) return;
    // Whatever started the wind-up (a row judged toward a foe, a chain out of the last lunge, a
    // turn in the air to the drift's stick), the lunge goes the way he faces as it ends: on the
    // citadel his lunges ran the length of the floor into the middle pit, wound up facing away
    // from a foe beside him or pushed toward the pit by a body landing on him. A person's turns
    // to the stick there; his is turned the same way, and the stick that would drift him back
    // round in the air is let go.
    const int32 facing = IsFacingLeft() ? -1 : 1;
    const bool lostAhead = IsAIRowLost(kAILungeRow, facing);
    if (lostAhead == IsAIRowLost(kAILungeRow, -facing)) return;
    const int32 lostWay = lostAhead ? facing : -facing;
    // One at the foe is the brain's blow, judged as it was chosen: on the alchemy lab those the
    // look reads as lost ran on over the blocks' gaps he flies back from, and turned they missed
    // (level 5 lost 2 of 20 more matches). Not at a foe in the air over the void: wound up on the
    // citadel's floor's right end at a foe knocked off past the right platform, it ran him on
    // after the foe into the kill box.
    const tbActor* foe = GetBrain()->GetTarget();
    if (foe && (foe->GetPosition().x < GetPosition().x ? -1 : 1) == lostWay && !IsAIFoeOverTheVoid(*foe) &&
        IsAIFoeInLungeReach(*foe))
        return;
    if (lostAhead) FlipFacing();
    m_aiInput.Release(lostWay < 0 ? B::kButton_Left : B::kButton_Right);
}

bool btZadorazirOdader::IsAIFoeInLungeReach(const tbActor& foe) const {
    // The lunge runs flat, rising no more than a hop: a foe past its run, or above it on a
    // platform or in the air, is no blow of it. On the citadel a wind-up pressed in the air away
    // from the middle pit turned to the route's stick as a burst put it off, toward a foe across
    // the pit or on the platform over it, and ran into the pit.
    const tbVector3 d = foe.GetPosition() - GetPosition();
    return std::fabs(d.x) <= GetAILungeCarry(true) + kRapierAILungeSlide && std::fabs(d.y) <= kRapierAIQuickUp;
}

bool btZadorazirOdader::IsAIFoeOverTheVoid(const tbActor& foe) const {
    const auto* fighter = dynamic_cast<const btPlayer*>(&foe);
    if (!fighter || fighter->IsOnGround()) return false;
    const f32 feet = foe.GetPosition().y - BattleAINavigator::MoverOf(fighter).halfHeight;
    return IsAIOverTheVoid(*GetBrain()->GetNavigator().GetGraph(), foe.GetPosition().x, feet);
}

void btZadorazirOdader::ResetAirActions() {
    m_airBlowCount = 0;
    btPlayer::ResetAirActions();
}

// --- States -----------------------------------------------------------------------------------------

void btZadorazirOdader::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    btPlayer::OnEnterState();
    if (state == kStateAir) {
        if (IsFighterJumpHeld() && m_anim) m_anim->PlaySequence("flyingIdle", -1, 1.0f, false);
        m_lastFacingLeft = IsFacingLeft();
    }
    if (state == kStateParryCounter) m_parryEffectShown = false;
    if (state < kStateFirstOwn) return;
    const bool ground = IsOnGround();
    switch (state) {
        case kStateLungeCharge:
            m_lungeUncharged = true;
            m_chainCount = previous == kStateLungeOutro ? m_chainCount + 1 : 0;
            if (m_anim) m_anim->PlaySequence(ground ? "attackIntro" : "attackAirIntro", 1, 1.0f, true);
            TryTurnAround();
            m_flags.SetFlagWord(kRapierMoveFlags);
            if (ground) {
                m_lungeGround = true;
            } else {
                SetVelocityY(12.0f);
            }
            break;
        case kStateLunge: {
            const bool charged = !m_lungeUncharged;
            if (m_anim) m_anim->PlaySequence("attackLungeLoop", -1, 1.0f, true);
            SetVelocityY(charged && !m_lungeGround ? 12.0f : 9.0f);
            // The lunge barges through whoever stands in its way.
            m_displacer.m_pushing = 1;
            SetupCombatCore(charged ? kRapierChargedLunge : kRapierLunge, false);
            m_lungeSpeed = charged ? kChargedLungeSpeed : kLungeSpeed;
            m_lungeStruck = false;
            PlaySound(charged ? kRapierSoundThrust : kRapierSoundSwing, charged ? 0.7f : 0.85f);
            break;
        }
        case kStateLungeOutro:
            if (m_anim) m_anim->PlaySequence("attackLungeOutro", 1, 1.0f, true);
            m_flags.SetFlags(kRapierAirDrift);
            SetSpeedFactor(0.35f);
            break;
        case kStateBlowStart:
            if (!ground) ++m_airBlowCount;
            m_flags.SetFlagWord(kRapierMoveFlags);
            TryTurnAround();
            if (m_anim) m_anim->PlaySequence(ground ? "attackBlowAwayIntro" : "attackBlowAwayAirIntro", 1, 1.25f, true);
            PlaySound(kRapierSoundSpinUp);
            SetupCombatCore(kRapierFan, false);
            m_windTween.Start(kRapierCurveLinear, kRapierWindRamp);
            break;
        case kStateBlowing:
            m_flags.SetFlagWord(kRapierMoveFlags);
            PlaySound(kRapierSoundFan);
            SetupCombatCore(kRapierFan, false);
            m_blowIn = false;
            if (m_anim) m_anim->PlaySequence(ground ? "attackBlowAway" : "attackBlowAwayAir", -1, 1.0f, true);
            SetVelocity(tbVector3());
            m_speedX = 0.0f;
            SetBodyGravity(0.0f);
            // Planted while he blows: the wind moves others, nobody shoves him.
            m_displacer.m_notPushed = 1;
            break;
        case kStateBlowEnd:
            m_flags.SetFlagWord(kRapierMoveFlags);
            if (m_sparkles) m_sparkles->SetEmitting(false);
            m_wind.SetActive(false);
            if (m_anim) m_anim->PlaySequence(ground ? "attackBlowAwayOutro" : "attackBlowAwayAirOutro", 1, 1.0f, true);
            break;
        case kStateDiveKick:
            TryTurnAround();
            SetupCombatCore(kRapierDiveKick, false);
            m_flags.SetFlagWord(kRapierKickFlags);
            m_kickTween.Start(kRapierCurveSineOut, kRapierKickRiseTime);
            m_kickLanded = false;
            m_combat.SetAttackEnabled(false);
            if (m_anim) m_anim->PlaySequence("diveKickIntro", 1, 1.0f, true);
            SetBodyGravity(0.0f);
            SetVelocity(tbVector3());
            m_speedX = 0.0f;
            PlaySound(kRapierSoundKick, 0.75f);
            break;
        default: break;
    }
}

void btZadorazirOdader::UpdateState() {
    if (IsDestroyPending() || IsCopyActor()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kStateLungeCharge: UpdateLungeCharge(t, dt); return;
        case kStateLunge: UpdateLunge(t, dt); return;
        case kStateLungeOutro: UpdateLungeOutro(t); return;
        case kStateBlowStart:
        case kStateBlowing:
        case kStateBlowEnd: UpdateBlow(t, dt); return;
        case kStateDiveKick: UpdateDiveKick(t, dt); return;
        case kStateAir:
            btPlayer::UpdateState();
            UpdateHover(dt);
            return;
        case kStateJump:
            btPlayer::UpdateState();
            if (IsFighterJumpHeld() && (VelocityY() <= 0.0f || (IsFighterInputHeld1() && t > 1.0f / 15.0f)))
                RequestState(kStateAir);
            return;
        case kStateParryCounter:
            btPlayer::UpdateState();
            ShowParryFlareOnce(&m_parryEffectShown, &m_parryEffect, kParryBundle, -1.0f, "idle");
            return;
        case kStateLaunchedUp:
            btPlayer::UpdateState();
            if (t < 0.1333333f) {
                m_flags.ClearFlags(kAllow_Down);
            } else {
                m_flags.SetFlags(kAllow_Down);
            }
            return;
        default: btPlayer::UpdateState(); return;
    }
}

void btZadorazirOdader::UpdateIdlePose() {
    if (m_anim) {
        if (m_anim->HasFinished("taunt2Intro")) m_anim->PlaySequence("taunt2", -1, 1.0f, false);
        if (m_anim->HasFinished("taunt2Outro")) m_anim->PlaySequence("idle", -1, 1.0f, false);
    }
    btPlayer::UpdateIdlePose();
}

void btZadorazirOdader::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    switch (left) {
        case kStateAir: m_unacceleratedRun = 1.0f; break;
        case kStateLungeCharge:
        case kStateLunge: m_displacer.m_pushing = 0; [[fallthrough]];
        case kStateLungeOutro:
            ApplyGravity();
            m_speedX = 0.0f;
            if (next != kStateLungeCharge && next != kStateLunge && next != kStateLungeOutro) m_lungeGround = false;
            SetSpeedFactor(1.0f);
            break;
        case kStateBlowStart: ApplyGravity(); break;
        case kStateBlowing:
            if (next != kStateBlowEnd) StopWind();
            break;
        case kStateBlowEnd: StopWind(); break;
        case kStateDiveKick:
            if (!IsStunStateId(next)) SetVelocity(tbVector3(0.0f, GetBodyVelocity().y, 0.0f));
            m_sound.Stop(kRapierSoundKick, true);
            ApplyGravity();
            m_combat.SetAttackEnabled(true);
            break;
        default: break;
    }
    btPlayer::OnExitState();
}

void btZadorazirOdader::UpdateHover(f32 dt) {
    if (m_state.GetState() != kStateAir) return;
    if (!IsFighterJumpHeld()) {
        m_unacceleratedRun = 1.0f;
        if (m_anim && !IsPlaying("fall")) m_anim->PlaySequence("fall", -1, 1.0f, true);
    } else {
        if (m_anim && !IsPlaying("flyingIdle")) m_anim->PlaySequence("flyingIdle", -1, 1.0f, true);
        const bool left = IsFighterInputHeld2(), right = IsFighterInputHeld3();
        if (IsFacingLeft() != m_lastFacingLeft || (!left && !right) || m_unacceleratedRun < 1.0f) {
            m_unacceleratedRun = 1.0f;
        } else {
            m_unacceleratedRun = std::min(m_unacceleratedRun + 2.0f * dt, kHoverTopSpeed);
        }
        if (VelocityY() < kHoverFall && !IsAboveCameraView()) SetVelocityY(kHoverFall);
    }
    m_lastFacingLeft = IsFacingLeft();
}

void btZadorazirOdader::RenewSparkles() {
    if (m_sparkles) {
        // Out of the component list before it goes, so nothing updates a deleted emitter.
        RemoveComponent(m_sparkles);
        delete m_sparkles;
        m_sparkles = nullptr;
    }
    m_sparkles = ParticlePresets::SparkleBox(GetEnv(), m_sparkleHalfX, m_sparkleHalfY);
    if (!m_sparkles) return;
    ++m_sparkleRenewals;
    m_sparkles->SetEffectOffset(tbVector3(0.0f, 0.0f, kSparkleDepth));
    m_sparkles->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    AddComponent(m_sparkles, true);
}

void btZadorazirOdader::StopWind() {
    // The last sparkles stay where the blow ended instead of flying along with him.
    if (m_sparkles) {
        m_sparkles->SetPosition(GetPosition());
        m_sparkles->SetFollowTarget(&GetTransform(), 0);
        m_sparkles->SetEmitting(false);
    }
    m_sound.StopAll(true);
    m_wind.SetActive(false);
    ApplyGravity();
    m_displacer.m_notPushed = 0;
}

void btZadorazirOdader::UpdateLungeCharge(f32 t, f32 dt) {
    if (VelocityY() < -3.0f) SetVelocityY(-3.0f);
    if (m_lungeGround && !IsOnGround() && !IsGroundBelow()) m_lungeGround = false;
    const bool ground = IsOnGround();
    if ((IsPlaying("attackIntro") || IsPlaying("attackAirIntro")) && AnimEnded()) {
        m_flags.SetFlags(kAllow_Special);
        if (m_anim) m_anim->PlaySequence(ground ? "attackIntroHold" : "attackAirIntroHover", -1, 1.0f, true);
    }
    if (IsPlaying("attackLungeIntro") || IsPlaying("attackLungeAirIntro")) {
        if (AnimEnded()) RequestState(kStateLunge);
    } else {
        if (RapierCrossed(t, dt, kChargeTime)) {
            m_lungeUncharged = false;
            PlaySound(kRapierSoundBrandish, 0.7f);
            if (m_gleam) {
                m_gleam->PlaySequence("idle", 1, 1.5f, true);
                m_gleam->SetVisible(true);
            }
        }
        if ((IsPlaying("attackIntroHold") || IsPlaying("attackAirIntroHover")) &&
            (!IsFighterAttackHeld() || t >= kChargeHoldLimit)) {
            if (m_anim) m_anim->PlaySequence(ground ? "attackLungeIntro" : "attackLungeAirIntro", 1, 1.0f, true);
            if (!ground) SetVelocityY(0.0f);
            TryTurnAround();
        }
    }
    if (ground) {
        SetSpeedFactor(0.0f);
        m_flags.ClearFlags(kRapierAirDrift);
    } else {
        SetSpeedFactor(0.45f);
        m_flags.SetFlags(kRapierAirDrift);
    }
}

void btZadorazirOdader::UpdateLunge(f32 t, f32 dt) {
    if (VelocityY() < -7.0f) SetVelocityY(-7.0f);
    // A lunge into a low ledge steps up over it when there is room above.
    if (m_body && m_body->IsTouchingWall(IsFacingLeft()) &&
        HasRoomAhead(kLungeStepAhead, kLungeStepUp, kLedgeStepMask)) {
        SetVelocityY(0.0f);
        m_body->AddMovementY(kLedgeStepRise);
    } else if (!m_lungeStruck && GetBrain()) {
        NoteAIWallStop();
    }
    if (m_chainCount < kMaxChain) RearmAttackBuffer();
    m_lungeSpeed -= (m_lungeSpeed - kRapierLungeFade * m_lungeSpeed) * 60.0f * dt;
    if (m_body) m_body->AddMovementX(ApplyFacing(m_lungeSpeed));
    if (t >= (IsLungeCharged() ? kChargedLungeTime : kLungeTime)) RequestState(kStateLungeOutro);
}

void btZadorazirOdader::UpdateLungeOutro(f32 t) {
    RearmJumpBuffer();
    if (m_chainCount < kMaxChain) RearmAttackBuffer();
    const bool wants = IsFighterAttackHeld() && !IsFighterInputHeld1();
    if (t > 0.05f && wants && m_chainCount <= 1) {
        RequestState(kStateLungeCharge);
    } else if (AnimEnded()) {
        RequestState(wants ? int32(kStateLungeCharge) : (IsOnGround() ? int32(kStateIdle) : int32(kStateAir)));
    }
}

bool btZadorazirOdader::IsAboveCameraView() const {
    // He neither hovers nor hangs in the fan above the top of the view: he comes back down.
    const tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr;
    return camera && camera->IsAboveView(GetPosition().y - kViewProbeBelow, -1.0f, 1.0f, false);
}

void btZadorazirOdader::Bob(f32 amplitude, f32 offset) {
    if (IsOnGround() || IsAboveCameraView()) {
        ApplyGravity();
        return;
    }
    SetBodyGravity(0.0f);
    SetVelocity(tbVector3(0.0f, std::sin(4.0f * m_clock) * amplitude + offset, 0.0f));
}

void btZadorazirOdader::UpdateBlow(f32 t, f32 dt) {
    const int32 state = m_state.GetState();
    if (state == kStateBlowStart) {
        Bob(1.0f, 0.0f);
        if (AnimEnded()) RequestState(kStateBlowing);
        return;
    }
    m_speedX = 0.0f;
    if (state == kStateBlowing) Bob(1.5f, -1.0f);
    UpdateWind(dt);
    if (state == kStateBlowing) {
        if ((t > 0.2f && !IsFighterItemHeld()) || t >= kBlowLimit) RequestState(kStateBlowEnd);
    } else if (AnimEnded()) {
        RequestState(IsOnGround() ? kStateIdle : kStateAir);
    }
}

void btZadorazirOdader::UpdateWind(f32 dt) {
    bool turned = false;
    if (m_state.GetState() == kStateBlowing) {
        const bool in = IsFacingLeft() ? IsFighterInputHeld3() : IsFighterInputHeld2();
        if (in != m_blowIn) {
            turned = true;
            m_blowIn = in;
            // A turn of the fan ramps its strength up again.
            m_windTween.Start(kRapierCurveLinear, kRapierWindRamp);
            const bool ground = IsOnGround();
            if (m_anim)
                m_anim->PlaySequence(in ? (ground ? "attackBlowIn" : "attackBlowInAir")
                                        : (ground ? "attackBlowAway" : "attackBlowAwayAir"),
                                     -1, 1.0f, true);
        }
    }
    m_windTween.Update(dt);
    m_wind.m_strength = 90.0f - 35.0f * m_windTween.m_value;
    m_wind.m_maxSpeed = kRapierWindRange;
    m_wind.m_categoryMask = GetTeamMask() | 4u;
    const f32 along = IsFacingLeft() ? -1.0f : 1.0f;
    m_wind.m_direction = tbVector3(m_blowIn ? -along : along, 0.0f, 0.0f);
    tbVector3 point = GetPosition();
    if (m_anim && m_anim->HasNode("fan_pos")) point = m_anim->GetNodePosition("fan_pos") + GetPosition();
    point = WrapAttackPoint(point);
    m_wind.SetArea(WindBox(point, IsFacingLeft() ? 3 : 1, kFanReach, kSparkleHalfLong, kSparkleHalfShort));
    // Puffs mark where the fan starts to blow, and each turn of it.
    if (m_state.GetUpdateCount() < 2 || turned)
        DebrisEffect::SpawnWindPuffs(
            GetEnv(), point, m_wind.m_direction.x, 0.0f,
            PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(145, true) : nullptr, HasActorFlag1());
    if (m_state.GetState() == kStateBlowing) {
        if (m_state.GetUpdateCount() < 2 || turned) RenewSparkles();
        // His fan blows sideways: the box lies along it.
        m_sparkleHalfX = kSparkleHalfShort;
        m_sparkleHalfY = kSparkleHalfLong;
        if (m_sparkles) m_sparkles->SetEmitting(true);
        m_wind.SetActive(true);
    }
}

void btZadorazirOdader::UpdateDiveKick(f32 t, f32 dt) {
    if (t > 0.35f && m_body) m_body->AddMaskBits(0x2);
    if (!m_kickTween.IsDone()) {
        m_kickTween.Update(dt);
        const f32 rise = (1.0f - m_kickTween.m_value) * kRapierKickRise;
        tbVector3 v(ApplyFacing(-kRapierKickRiseBack * rise), rise, 0.0f);
        if (m_body && (m_body->IsTouchingAnyWall() || m_body->GetCeilingCategories())) v = tbVector3();
        SetVelocity(v);
    } else {
        if (IsPlaying("diveKickIntro") && AnimEnded()) {
            if (m_anim) m_anim->PlaySequence("diveKick", -1, 1.0f, true);
            m_combat.SetAttackEnabled(true);
        }
        const f32 steer = IsFighterInputHeld2() ? -6.0f : (IsFighterInputHeld3() ? 6.0f : 0.0f);
        SetVelocity(tbVector3(ApplyFacing(kRapierKickDiveAhead) + steer, -kRapierKickDiveDown, 0.0f));
    }
    if (m_kickLanded) {
        SetVelocity(tbVector3(0.0f, kKickBounce, 0.0f));
        RequestState(kStateLaunchedUp);
        PlaySound(kRapierSoundBounce);
    } else if (IsOnGround() && t > dt) {
        m_speedX = kKickLandCarry * GetBodyVelocity().x;
        SetVelocity(tbVector3());
        RequestState(kStateRun);
    }
}

int32 btZadorazirOdader::GetAIOffStagePress(const tbVector3& toLedge) const {
    return toLedge.y > -kRapierAttackBackAbove ? kAIOffStage_AttackOnly : kAIOffStage_Recovery;
}
