#include "fighters/btGorvinRuzeze.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "enemies/WizardFireball.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/BattleAIScoreCurve.h"
#include "framework/ObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "versus/BattleNavGraph.h"
#include "world/tbEnv.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kGorvinDigSlash = {1.0f, 20.0f, {0.2f, 1.4f, 0.0f}, 3, 5, 0.083333336f, 1.0f, 0};
const AttackDef kGorvinDownThrust = {1.0f, 24.0f, {0.0f, -1.0f, 0.0f}, 4, 4, 0.0f, 0.25f, 0x42};
const AttackDef kGorvinChargeSlash = {1.0f, 24.0f, {0.6f, 1.2f, 0.0f}, 3, 5, 0.15f, 1.0f, 0};

constexpr int32 kGorvinThrustType = 4;
constexpr f32 kGorvinFriction = 39.0f;
constexpr f32 kGorvinSwishTime = 0.083333336f, kGorvinChargeSwishTime = 0.15f;
constexpr int32 kGorvinSoundSwish = 312, kGorvinSoundChargeSwish = 328, kGorvinSoundBounce = 310;
/// The charge slash's dash: from kGorvinDashFast + kGorvinDashSlow down to kGorvinDashSlow over
/// kGorvinDashTime, after a small hop in its first kGorvinHopTime.
constexpr f32 kGorvinDashFast = 16.0f, kGorvinDashSlow = 7.4f, kGorvinDashTime = 0.33333334f;
constexpr f32 kGorvinHopTime = 0.1f, kGorvinHopSpeed = 12.0f;
constexpr f32 kGorvinAirControlTime = 0.3f, kGorvinAirControl = 0.5f;
/// The wand's aim fades the fighter's own control out over this time.
constexpr f32 kGorvinWandAimTime = 0.2f;
constexpr f32 kGorvinFlareInvulnerability = 0.083333336f;
constexpr f32 kGorvinParryEffectTime = 0.31666667f, kGorvinParryEffectDepth = -1.0f;
/// The ground dig slash's blade reaches about this far above his middle: a foe coming down from
/// higher meets it with his own air slash, which strikes downward from farther.
constexpr f32 kGorvinAIOverhead = 1.5f;
/// Within this far across such a foe comes down on him rather than beside him.
constexpr f32 kGorvinAIOverheadAcross = 2.5f;
/// From level 7 (the general skill there), whose parry meets six blows in ten: below it, where
/// the parry seldom comes, holding the slash back cost level 5 five of 100 matches against the
/// tapper (83, 88 without).
constexpr f32 kGorvinAIOverheadSkill = 0.75f;
/// The charge slash is judged let go this far on along the walk as well: the charge is held
/// while he walks, and lets go a few frames after the brain's last look.
constexpr f32 kGorvinAIChargeLookAhead = 0.5f;
/// A strong bounce that also pushes sideways: the time the push fades over.
constexpr f32 kGorvinSidePushTime = 0.33333334f;
// A strong bounce tells the brain; a thrust with the last flag does not bounce.
constexpr uint32 kGorvinHitStrong = 0x40, kGorvinHitNoBounce = 0x400;
// Bits of the hero's motion word: the attack lunges, and the jump was still rising.
constexpr uint8 kGorvinMoveLunge = 0x4, kGorvinMoveRising = 0x2;
constexpr uint32 kGorvinWandCommand = 0x1002;
constexpr int32 kGorvinBounceMoveKind = 5;

using GorvinParams = BattleAIAttackParameters;
using GorvinCurve = BattleAIScoreCurve;

GorvinParams GorvinDrop(f32 sizeX, f32 sizeY, f32 offsetY) {
    GorvinParams record = GorvinParams::Melee(sizeX, sizeY, offsetY);
    record.m_type = GorvinParams::kDropAttack;
    return record;
}

BattleAIAttackEntry GorvinChargeRow() {
    BattleAIAttackEntry row =
        BattleAIAttackEntry::Row(3, "Charge Slash", {btGorvinRuzeze::kStateChargeSlash})
            .Class(5)
            .Flags(0x7)
            .Time(0.16666667f)
            .Records(GorvinParams::Melee(5.2f, 1.3f, 0.0f), GorvinParams::Melee(4.7f, 1.25f, 0.0f),
                     GorvinParams::Melee(6.4f, 1.25f, 0.0f))
            .Curve(GorvinCurve::Kind2(1.0f, 1.3f));
    row.m_ints[0] = 1;
    row.m_ints[2] = -1;
    return row;
}

// The computer's three travelling moves: a charged slash, an aerial down thrust and the end of
// the bounce that follows it.
const BattleAIMovementConfig kGorvinMovements[] = {
    {4, {4.589f, 1.413f, 0.0f}, 0, btGorvinRuzeze::kStateChargeSlash, -1, 0x1000, 0, 0, {}},
    {6, {0.0f, 14.4f, 0.0f}, 0, btGorvinRuzeze::kStateDownThrust, -1, 0x1001, 0, 0, {}},
    {5, {0.0f, 7.13f, 3.9f}, 0, -1, -1, kGorvinWandCommand, 0, 0, {}},
};

}  // namespace

const BattleAIAttackEntry btGorvinRuzeze::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Dig Slash", {kStateDigSlash, kStateDigSlashAir})
        .Class(0)
        .Flags(0x7)
        .Time(0.083333336f)
        .Records(GorvinParams::Melee(4.2f, 1.2f, -0.2f), GorvinParams::Melee(3.3f, 0.6f, -0.2f),
                 GorvinParams::Melee(3.6f, 1.0f, -0.2f))
        .Curve(GorvinCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(1, "Gorvin Drop", {kStateDownThrust})
        .Class(2)
        .Flags(0x2)
        .Records(GorvinParams::None(), GorvinDrop(0.8f, 0.7f, -1.8f), GorvinDrop(3.0f, 5.4f, -3.85f))
        .Curve(GorvinCurve::Kind3(1.0f, 1.5f)),
    BattleAIAttackEntry::Row(2, "Ember Baton", {kStateWand, kStateWandEmpty})
        .Class(1)
        .Flags(0x7)
        .Time(0.23333333f)
        .Records(GorvinParams::Melee(5.2f, 0.8f, 0.1f),
                 GorvinParams::Projectile({0.5f, 0.5f, 0.0f, 0.0f, kFlareSpeed, 0.0f, kFlareLifetime}),
                 GorvinParams::Projectile({0.6f, 0.6f, 0.0f, 0.0f, kFlareSpeed, 0.0f, kFlareLifetime}))
        .Curve(GorvinCurve::Kind4(1.0f, 3.0f)),
    GorvinChargeRow(),
};

btGorvinRuzeze::btGorvinRuzeze(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    SetCharacterType(kCharacterId);
    SetHasChargeAttack(true);
    SetChargeFlashPreset(kChargeFlash);
    SetAttacks(kAttackRowCount, s_attackParameters);
    if (BattleAIBrain* brain = GetBrain())
        brain->SetMovementConfigurations(int32(sizeof(kGorvinMovements) / sizeof(kGorvinMovements[0])),
                                         kGorvinMovements);
}

btGorvinRuzeze::~btGorvinRuzeze() {
    for (tbActorRef& ref : m_markedVictims) ref.Set(nullptr);
    m_parryEffect.Set(nullptr);
}

tbActor* btGorvinRuzeze::GetFlare() const {
    for (int32 i = 0; i < FighterData::GetCapacity(kFlareGroup); ++i) {
        tbActor* flare = m_objectRefs.Get(kFlareGroup, i);
        if (flare && !flare->IsDestroyPending()) return flare;
    }
    return nullptr;
}

const btPlayer* btGorvinRuzeze::GetMarkedVictim(int32 index) const {
    if (index < 0 || index >= 8) return nullptr;
    return static_cast<const btPlayer*>(m_markedVictims[index].Get());
}

// --- Overrides ------------------------------------------------------------------------------------

void btGorvinRuzeze::PostUpdate(f32 dt) {
    btPlayer::PostUpdate(dt);
    m_objectRefs.SetHiddenAll(kFlareGroup, !IsVisible());
}

void btGorvinRuzeze::OnVictimHit(btPlayer* victim, const AttackData* hit) {
    const int32 index = victim ? victim->GetPlayerIndex() : -1;
    // A victim of a player index outside the eight slots has no entry to mark.
    if (index >= 0 && index < 8) m_markedVictims[index].Set(hit && (hit->GetFlags() & kMarkHitFlag) ? victim : nullptr);
    btPlayer::OnVictimHit(victim, hit);
}

bool btGorvinRuzeze::IsEffectRecordActive(const btPlayer* victim, const AttackData* hit) const {
    if (hit) {
        if (hit->GetFlags() & kMarkHitFlag) return true;
    } else if (victim && GetMarkedVictim(victim->GetPlayerIndex()) == victim) {
        return true;
    }
    return btPlayer::IsEffectRecordActive(victim, hit);
}

bool btGorvinRuzeze::RequestAction(int32 kind) {
    switch (kind) {
        case kAction_Attack: RequestState(IsOnGround() ? kStateDigSlash : kStateDigSlashAir, true); return true;
        case kAction_Special: RequestState(GetFlare() ? kStateWandEmpty : kStateWand, true); return true;
        case kAction_Down: RequestState(kStateDownThrust); return true;
        case kAction_FullChargeRelease: RequestState(kStateChargeSlash); return true;
        default: return btPlayer::RequestAction(kind);
    }
}

int32 btGorvinRuzeze::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    // With a flare in flight the wand only fizzles: a weak computer may still try it.
    if (row == kWandRow && GetFlare()) return GetBlockReasonOr(row, opportunity, 1);
    return btPlayer::GetMoveBlockReason(row, opportunity);
}

bool btGorvinRuzeze::AIQuery138(const BattleAIOpportunity& o) const {
    // The charge begins with the same slash as the plain one, the button held on after it.
    const BattleAIBrain* brain = GetBrain();
    if ((o.row != kDigSlashRow && o.row != kChargeRow) || !IsOnGround() || !brain ||
        brain->GetSkill() < kGorvinAIOverheadSkill)
        return true;
    // The foe dropping onto him strikes first: in 40 traced matches against the tapping digger, 7
    // of the 29 stocks he lost began with a ground slash (a charge's, pressed at the foe between
    // two air slashes) at a foe falling in an air slash from 3.4 above. The parry meets the blow;
    // the slash swung up at it only waits in its way.
    const auto* foe = dynamic_cast<const btPlayer*>(o.target);
    if (!foe || foe->IsOnGround() || foe->GetBodyVelocity().y >= 0.0f) return true;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    return d.y <= kGorvinAIOverhead || std::fabs(d.x) > kGorvinAIOverheadAcross;
}

bool btGorvinRuzeze::IsAIRowLost(int32 row, int32 direction) const {
    if (row == kWandRow) return IsAIWandDriftLost(direction);
    if (row == kChargeRow && IsAIOnHazardTop()) return true;
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (row != kChargeRow || !graph || direction == 0) return false;
    if (!IsOnGround()) return IsAIAirChargeLost(*graph, direction);
    const f32 x = GetPosition().x, ahead = x + f32(direction) * kGorvinAIChargeLookAhead;
    if (IsAIChargeSlashLost(*graph, x, direction, nullptr) || IsAIChargeSlashLost(*graph, ahead, direction, nullptr))
        return true;
    const tbActor* foe = brain->GetTarget();
    return foe &&
           (IsAIChargeSlashLost(*graph, x, direction, foe) || IsAIChargeSlashLost(*graph, ahead, direction, foe));
}

bool btGorvinRuzeze::IsAIAirChargeLost(const BattleNavGraph& graph, int32 direction) const {
    // Held on through a drop off the one-way platform over the citadel's middle pit and let go
    // 0.8 over the left floor 4.4 inside its lip, the slash's dash carried him on over the lip:
    // the brain's hold check reads only the fall under him in the air. A charge held as he comes
    // down is read let go where he is; one over the void is the way back's. A press in the air,
    // or a hold on the way up, lets go later and lower: read so, it held back charges at foes
    // on jumps all over the arena.
    using B = BattleAICommandInput;
    if (!m_aiInput.IsDown(B::kButton_Attack) || GetBodyVelocity().y > 0.0f) return false;
    const f32 x = GetPosition().x, feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    if (graph.FindSurfaceBelow(x, feet) < 0) return false;
    const tbActor* foe = GetBrain()->GetTarget();
    return IsAIChargeSlashLost(graph, x, direction, nullptr) || (foe && IsAIChargeSlashLost(graph, x, direction, foe));
}

bool btGorvinRuzeze::IsAIWandDriftLost(int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph) return false;
    // On the ground the wand holds him where he stands, where only a body walking into him
    // moves him; in a blow's recovery window the press bursts first, which lifts him into the
    // wand's hang in the air.
    const bool bursts = GetRecoveryWindow() > 0.0f;
    const BattleAINavigator& navigator = brain->GetNavigator();
    // A burst pressed on the ground holds him there too, and the wand after it: a body walked
    // him 3 on over the middle pit's lip through both.
    if (IsOnGround() && IsAIWandPushedOff(navigator)) return true;
    if (IsOnGround() && !bursts) return IsAIWandSlideLost(navigator);
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const f32 x = GetPosition().x, stand = GetPosition().y - mover.halfHeight;
    // One started over the void already is the way back's to judge.
    if (!IsOnGround() && navigator.IsFallLost(x, stand)) return false;
    // The hang holds his height, not his run: steered on the row's way at his run speed, out of
    // a jump from the citadel's floor by the left goo and off the left block's end, he came down
    // 3 and 3.4 on, in the goo and with his box's edge over it. The drift may be stopped anywhere
    // on its way (a body beside him held one over the goo): looked at all along. Only a hazard
    // counts: a drift over the void is left to the brain's steer as every move's is (held back
    // there too, his line-up's matches lost more fighters than it spared him).
    // The burst keeps a jump's rise, and the hang holds the height it reaches. A body on the
    // ground stands a little into it: the walls that stop the drift are looked for a little higher.
    // Pressed on a route's jump, the hang stops the rise that was to carry him across: at the
    // rise of one from the citadel's left platform to the floor's end it held him short of the
    // end, the drift took him over the side gap and he sank below the floor's top and down it.
    // There a drift over a fall that is lost is lost too.
    const bool flown = !IsOnGround() && navigator.IsInFlight();
    const f32 feet = stand + (bursts ? std::fmax(0.0f, GetBodyVelocity().y) * kRecoveryBurstHold : 0.0f);
    const f32 reach = GetMovement().maxRunSpeed * (kWandHangTime + (bursts ? kRecoveryBurstHold : 0.0f));
    const auto lost = [&](f32 way) {
        for (f32 d = 0.0f; d <= reach + 0.5f * kAIWandLookStep; d += kAIWandLookStep) {
            const f32 at = x + way * std::fmin(d, reach);
            if (!graph->IsBodyClear(at, feet + kAIWandWallLift)) return false;
            const f32 fit = navigator.FitBody(at, feet);
            if (flown && navigator.IsFallLost(fit, feet)) return true;
            if (navigator.IsFallDeadly(fit, feet) && !navigator.IsFallLost(fit, feet)) return true;
        }
        return false;
    };
    if (IsAIWandRouteFallLost(navigator, x, feet, reach)) return true;
    if (direction == 0) return lost(-1.0f) || lost(1.0f);
    // The burst and the hang drift him the way the stick is held, which need not be the row's:
    // pressed at a foe behind him on a route's jump from beside the left goo, the jump's stick
    // still held on toward the goo carried him over it.
    using B = BattleAICommandInput;
    const int32 held = m_aiInput.IsDown(B::kButton_Right) ? 1 : (m_aiInput.IsDown(B::kButton_Left) ? -1 : 0);
    if (held != 0 && held != (direction < 0 ? -1 : 1) && lost(f32(held))) return true;
    return lost(direction < 0 ? -1.0f : 1.0f);
}

bool btGorvinRuzeze::IsAIWandRouteFallLost(const BattleAINavigator& navigator, f32 x, f32 feet, f32 reach) const {
    // Off the ground, the navigator takes the route's next jump or drop as under way wherever he
    // is and steers for its landing through the hang and the fall after it: pressed at the rise of
    // a hop of his own 3.2 short of the middle pit's left lip, with the route's jump onto the
    // one-way platform over the pit still to come, the hang stopped him under that platform's top
    // and the steer carried him on down the pit. The fall is flown as steered, not dropped straight.
    const BattleNavGraph& graph = *navigator.GetGraph();
    const BattleNavGraph::Route& route = navigator.GetRoute();
    f32 landX = 0.0f;
    if (navigator.IsInFlight()) {
        landX = navigator.GetFlightLandX();
    } else if (navigator.HasRoute() && navigator.GetStep() >= 0 && navigator.GetStep() < route.count) {
        const BattleNavGraph::Link& link = graph.GetLink(route.links[navigator.GetStep()]);
        // A wrap's flight keeps its way until it comes out, wherever it lands: not read here.
        if (link.kind == BattleNavGraph::kLink_Walk || link.wraps) return false;
        landX = link.landX;
    } else {
        return false;
    }
    const f32 way = landX < x ? -1.0f : 1.0f;
    f32 at = x;
    for (f32 d = kAIWandLookStep; d <= std::fmin(reach, std::fabs(landX - x)); d += kAIWandLookStep) {
        if (!graph.IsBodyClear(x + way * d, feet + kAIWandWallLift)) break;
        at = x + way * d;
    }
    // The hang's lighter gravity sinks him a little through it: hung level with a one-way
    // platform's top, he falls past it.
    const f32 fallFeet = feet - kAIWandHangSink;
    const int32 steer = std::fabs(landX - at) <= kAIWandLookStep ? 0 : (landX < at ? -1 : 1);
    const tbVector3 from(at, fallFeet + BattleAINavigator::MoverOf(this).halfHeight, 0.0f);
    return navigator.IsFlightDeadly(graph, from, fallFeet, 0.0f, steer);
}

bool btGorvinRuzeze::IsAIOnHazardTop() const {
    // The citadel's goo strips stand on the floors, safe on top but deadly at their ends: a charge
    // begun on one toward a foe beyond its end roots him in its slash, then walks him on slowly,
    // and twice he came down off the end with his box still over it, a foe close by.
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph || !IsOnGround()) return false;
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight, box = mover.FeetHalfWidth();
    for (int32 i = 0; i < graph->GetSurfaceCount(); ++i) {
        const BattleNavGraph::Surface& s = graph->GetSurface(i);
        // Its box on the run, not only its middle: the ends are where the strip takes him.
        if (s.hazard && std::fabs(s.y - feet) <= kAIHazardTopTolerance && x + box > s.left && x - box < s.right)
            return true;
    }
    return false;
}

void btGorvinRuzeze::ReleaseAIChargeOnHazardTop() {
    using B = BattleAICommandInput;
    if (!GetBrain() || !ReadsVirtualPad() || !m_aiInput.IsDown(B::kButton_Attack)) return;
    if (m_state.GetState() != kStateDigSlash && m_state.GetState() != kStateRun) return;
    if (IsAIOnHazardTop()) m_aiInput.Release(B::kButton_Attack);
}

bool btGorvinRuzeze::IsAIWandPushedOff(const BattleAINavigator& navigator) const {
    // Held where he stands, he is pushed by a body walking into him: by the citadel's middle pit
    // a foe pushed him over the left floor's lip through the wand's stance, 1.3 in 0.3 s. A body
    // already pushing him goes on for the whole stance: pressed 1.8 to 2.4 from the pit's lips
    // while bodies walked him on at 5 to 6 a second, the wand stood him over them.
    for (const int32 side : {-1, 1}) {
        const f32 pushed = std::fmax(0.0f, f32(side) * m_aiSpeedX) * kAIWandStanceTime;
        if (BattleAINavigator::IsBodyBeside(this, -side, kAIWandPushNear, 0.0f) &&
            navigator.IsEdgeDeadly(this, side, std::fmax(kAIWandPushReach, pushed)))
            return true;
    }
    return false;
}

bool btGorvinRuzeze::IsAIWandSlideLost(const BattleAINavigator& navigator) const {
    // Pressed on the run, or as he lands from a drift, the stance keeps the speed he has and
    // brakes it under its friction alone: landed at his run speed 0.5 inside the middle pit's
    // lip, it slid him 1.3 on and over it. The body's velocity reads none of that speed on the
    // landing frame: it is read from how far he moved.
    const f32 vx = m_aiSpeedX;
    if (vx == 0.0f) return false;
    const f32 slide = vx * vx / (2.0f * kGorvinFriction);
    return navigator.IsEdgeDeadly(this, vx < 0.0f ? -1 : 1, slide);
}

bool btGorvinRuzeze::IsAIChargeSlashLost(const BattleNavGraph& graph, f32 x, int32 side, const tbActor* foe) const {
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    // Once the slash's air control takes hold the brain steers him back at a foe he has passed or
    // that stood behind him: let go on the one-way platform's right end over the citadel's middle
    // pit, away from a foe beside him, the stick held back stopped the dash's slow part over the
    // right goo, which he came down into where the free dash clears it. Stopped there, he drops:
    // onto a hazard the slash is lost. Over the void the free dash's reading stands (held back
    // there as well, level 5 won 251 of 300 gym matches against the tapper where 260).
    bool steeredBack = false;
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    f32 feet = GetPosition().y - mover.halfHeight, vy = 0.0f;
    constexpr f32 step = BattleNavGraph::kFlightStep;
    for (f32 t = 0.0f; t < BattleNavGraph::kFlightLimit; t += step) {
        const f32 lastFeet = feet;
        vy = t <= kGorvinHopTime ? kGorvinHopSpeed : std::max(mover.maxFall, vy + mover.gravity * step);
        feet += vy * step;
        // The dash runs on at its slow speed once its fast part has faded.
        const f32 fade = std::max(0.0f, 1.0f - t / kGorvinDashTime);
        const f32 nextX = x + f32(side) * (fade * kGorvinDashFast + kGorvinDashSlow) * step;
        steeredBack =
            steeredBack || (foe && t > kGorvinAirControlTime && (foe->GetPosition().x - x) * f32(side) <= 0.0f);
        if (!steeredBack && graph.IsBodyClear(nextX, feet) && !IsAIDashIntoHazardSide(graph, x, nextX, feet)) x = nextX;
        if (vy > 0.0f) continue;
        if (IsAIBoxInHazardReach(graph, x, feet)) return true;
        for (int32 i = 0; i < graph.GetSurfaceCount(); ++i) {
            const BattleNavGraph::Surface& s = graph.GetSurface(i);
            // Only a middle over the run stays up: a body down on a corner slips off it.
            if (s.y > lastFeet || s.y < feet || x < s.left || x > s.right) continue;
            if (s.hazard) return true;
            // Down before the dash is over, it slides on along the ground for the rest of it.
            const f32 left = std::max(0.0f, kGorvinDashTime - t);
            const f32 slide = left * (0.5f * left / kGorvinDashTime * kGorvinDashFast + kGorvinDashSlow);
            return !steeredBack && navigator.IsFallDeadly(x + f32(side) * slide, s.y);
        }
    }
    return !steeredBack;
}

bool btGorvinRuzeze::IsAIDashIntoHazardSide(const BattleNavGraph& graph, f32 x, f32 nextX, f32 feet) const {
    // The goo's side stands above the floors beside it, a wall to the dash until the hop lifts
    // his feet over its top (the graph's bodies pass it): from against it the dash lost its
    // fastest frames there and came down short.
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const f32 box = mover.FeetHalfWidth(), top = feet + 2.0f * mover.halfHeight;
    for (const BattleNavArena::Box& b : graph.GetArena().boxes) {
        if (b.kind != BattleNavArena::kBox_Hazard || feet >= b.top || top <= b.bottom) continue;
        if ((x >= b.right && nextX - box < b.right) || (x <= b.left && nextX + box > b.left)) return true;
    }
    return false;
}

bool btGorvinRuzeze::IsAIBoxInHazardReach(const BattleNavGraph& graph, f32 x, f32 feet) const {
    // Let go against the right goo's wall toward a foe across it, the hop came down with his
    // middle past the goo's far end, his feet still 0.3 over its top, and his box's edge took him.
    const f32 box = BattleAINavigator::MoverOf(this).FeetHalfWidth();
    for (const BattleNavArena::Box& b : graph.GetArena().boxes) {
        if (b.kind != BattleNavArena::kBox_Hazard || feet >= b.top + kAIHazardReach || feet < b.bottom) continue;
        if (x + box > b.left && x - box < b.right) return true;
    }
    return false;
}

void btGorvinRuzeze::GetAIMoveDefaults(int32* a, int32* b, int32* c) const {
    *a = int32(m_releasedCharge);
    *b = int32(m_chargeTime);
    *c = 5;
}

bool btGorvinRuzeze::GetAIAttackHoldTime(int32 row, f32* seconds) const {
    // The fizzle is not wand time.
    if (row == kWandRow && m_state.GetState() == kStateWandEmpty) return false;
    return btPlayer::GetAIAttackHoldTime(row, seconds);
}

void btGorvinRuzeze::GetAIMovementChoices(int32* codes, int32* count, const tbVector3& from, const tbVector3& to) {
    const bool walk = IsAIWalkChoice(from, to);
    const int32 list[] = {walk ? 1 : 2, 5, walk ? 2 : 1, 6, 3, 4, 7, 10};
    *count = 0;
    for (int32 code : list) {
        if (*count >= kMaxMovementChoices) break;
        codes[(*count)++] = code;
    }
}

bool btGorvinRuzeze::CanBeHit(const AttackData& hit) {
    // The thrust's point meets only another thrust.
    if (m_combat.GetAttackData().GetType() == kGorvinThrustType && IsAnimPlaying("downThrust") &&
        hit.GetType() != kGorvinThrustType) {
        return false;
    }
    return btPlayer::CanBeHit(hit);
}

void btGorvinRuzeze::OnAttackLanded(CombatCore* target, uint32 flags) {
    const bool stunPending = m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState());
    if (stunPending || m_combat.IsDead()) {
        btPlayer::OnAttackLanded(target, flags);
        return;
    }
    const int32 state = m_state.GetState();
    if (state != kStateDownThrust || (flags & kGorvinHitNoBounce) || GetHitStopTime() > 0.0f) {
        if (state == kStateDigSlash && m_combat.GetAttackData().GetInvulnerableTime() > 0.0f)
            m_flags.SetFlags(kAllow_Jump);
    } else {
        m_flags.ClearFlags(kJumpPhysics);
        f32 push = 0.0f;
        const f32 rise = GetDownThrustBounce(flags, &push);
        if (rise > 0.0f) {
            SetVelocity(tbVector3(0.0f, rise, 0.0f));
            if (push != 0.0f) m_velocityFade.SetX(push, kGorvinSidePushTime);
            if ((flags & kGorvinHitStrong) && GetBrain())
                GetBrain()->NotifyMove(kGorvinBounceMoveKind, 0, kGorvinWandCommand);
            PlaySound(kGorvinSoundBounce);
        }
    }
    btPlayer::OnAttackLanded(target, flags);
    // A charge slash through a target-mode target turns the fighter once, to face it again.
    const tbActor* owner = target ? target->GetOwnerEntity() : nullptr;
    if (state == kStateChargeSlash && (flags & kMarkHitFlag) && owner && owner->GetTypeKey() == kTargetModeType &&
        !m_entryBytes[0]) {
        m_entryBytes[0] = true;
        FlipFacing();
    }
}

// --- States -----------------------------------------------------------------------------------------

void btGorvinRuzeze::KeepRisingJump() {
    const int32 previous = m_state.GetPreviousState();
    if ((previous == kStateJump || previous == kStateRecoverBurst) && GetJumpHoldTime() > 0.0f)
        m_flags.SetFlags(kJumpPhysics);
}

void btGorvinRuzeze::OnEnterState() {
    const int32 state = m_state.GetState();
    btPlayer::OnEnterState();
    if (state == kStateParryCounter) m_parryEffectShown = false;
    if (state < kStateFirstOwn) return;
    m_wasOnGround = IsOnGround();
    switch (state) {
        case kStateDigSlash:
        case kStateDigSlashAir:
            TryTurnAround();
            m_attackBuf = 0;
            m_flags.SetFlagWord(state == kStateDigSlash ? kDigSlashGroundPermissions : kDigSlashAirPermissions);
            SetupCombatCore(kGorvinDigSlash, false);
            if (m_anim) m_anim->PlaySequence("digSlash", 1, 1.0f, true);
            if (state == kStateDigSlashAir) KeepRisingJump();
            break;
        case kStateDownThrust:
            m_flags.SetFlagWord(kDownThrustPermissions);
            if (m_anim) m_anim->PlaySequence("downThrust", -1, 1.0f, true);
            SetupCombatCore(kGorvinDownThrust, false);
            KeepRisingJump();
            break;
        case kStateChargeSlash:
            TryTurnAround();
            m_flags.SetFlagWord(kChargeSlashPermissions);
            if (m_anim) m_anim->PlaySequence("chargeSlashRelease", 1, 1.0f, true);
            SetupCombatCore(kGorvinChargeSlash, false);
            StopKnockback();
            KeepRisingJump();
            break;
        case kStateWand:
            TryTurnAround();
            if (m_anim) m_anim->PlaySequence("wandShoot", 1, 1.0f, true);
            m_flareFired = false;
            StopKnockback();
            if (IsOnGround()) {
                m_flags.SetFlagWord(kWandGroundPermissions);
            } else {
                SetBodyGravity(kWandAirGravity);
                m_flags.SetFlagWord(kWandAirPermissions);
            }
            break;
        case kStateWandEmpty:
            TryTurnAround();
            if (m_anim) m_anim->PlaySequence("wandShootEmpty", 1, 1.0f, true);
            EnterStagger();
            break;
        default: break;
    }
}

void btGorvinRuzeze::UpdateState() {
    if (IsDestroyPending() || IsCopyActor()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kStateDigSlash:
        case kStateDigSlashAir: UpdateDigSlash(t, dt); return;
        case kStateDownThrust: {
            const f32 vy = GetBodyVY();
            SetFallingByte(vy <= 0.0f);
            if (IsOnGround() && vy <= 0.0f) OnLand();
            return;
        }
        case kStateChargeSlash: UpdateChargeSlash(t, dt); return;
        case kStateWand: UpdateWand(t, dt); return;
        case kStateWandEmpty: UpdateStagger(dt); return;
        case kStateParryCounter:
            btPlayer::UpdateState();
            if (!m_parryEffectShown && IsPlayingParryAttack()) ShowParryEffect();
            return;
        default: btPlayer::UpdateState(); return;
    }
}

void btGorvinRuzeze::OnExitState() {
    switch (m_state.GetPreviousState()) {
        case kStateDigSlash:
        case kStateDigSlashAir: ResetAttackMask(); break;
        case kStateDownThrust: SetFallingByte(false); break;
        case kStateWandEmpty: RestoreSpriteOffset(); break;
        default: break;
    }
    btPlayer::OnExitState();
}

void btGorvinRuzeze::UpdateControl(f32 dt) {
    const f32 x = GetPosition().x;
    m_aiSpeedX = m_aiHasLastX && dt > 0.0f ? (x - m_aiLastX) / dt : 0.0f;
    m_aiLastX = x;
    m_aiHasLastX = true;
    KeepAIDigSlashOffLostSlide();
    ReleaseAIParryOverOwnLostFall();
    ReleaseAIChargeOnHazardTop();
    btPlayer::UpdateControl(dt);
}

void btGorvinRuzeze::KeepAIDigSlashOffLostSlide() {
    // In the air the slash drifts the way the stick is held, and down on ground it slides on
    // with that drift: pressed over the citadel's side platforms (2.4 wide) toward the floor, it
    // carried him on past the platform's corner into the side gap. Landed, the slash runs on
    // the way the stick is held and slides under its friction: come down by a side platform's
    // inner corner with the stick pressed again toward the floor, it took him over the corner.
    const int32 state = m_state.GetState();
    if (state == kStateDigSlashAir) ReleaseAIStickOverLostSlide(kAIDigSlashSlide);
    // The recovery's burst and wand, come down on a side platform's inner corner or the middle
    // pit's lip, run the same way with the stick pressed toward the floor and slid him off.
    if (IsOnGround() && (state == kStateRecoverBurst || state == kStateWand))
        ReleaseAIStickOverLostSlide(kAIRecoveryLandSlide);
}

void btGorvinRuzeze::UpdateDigSlash(f32 t, f32 dt) {
    if (t >= kGorvinSwishTime && t - dt < kGorvinSwishTime) PlaySound(kGorvinSoundSwish);
    const bool lunge = (m_moveFlags & kGorvinMoveLunge) != 0;
    if (lunge && !m_combat.HasAttackLanded()) SetVelocityY(0.0f);
    const bool pushed = m_velocityFade.GetFadeX() != 0.0f;
    if (IsOnGround()) {
        if (!lunge || !pushed) ApplyFriction(kGorvinFriction * dt);
        m_flags.SetFlags(kTurningRun);
        m_flags.ClearFlags(kRunBySpeedRule);
        if (AnimEnded()) {
            m_flags.SetFlags(kAllow_Run);
            RequestState(kStateIdle);
        }
        return;
    }
    m_flags.ClearFlags(kTurningRun | kAllow_Jump);
    if (!lunge) {
        m_flags.SetFlags(kRunBySpeedRule);
        m_speedX = 0.0f;
    } else {
        ApplyFriction(kGorvinFriction * dt);
        m_flags.ClearFlags(kRunBySpeedRule);
    }
    if (AnimEnded()) {
        const bool rising = m_jumpHeld && m_flags.HasAnyFlag(kJumpPhysics) && (m_moveFlags & kGorvinMoveRising);
        RequestState(rising ? kStateJumpRise : kStateAir);
    }
}

void btGorvinRuzeze::UpdateChargeSlash(f32 t, f32 dt) {
    if (t >= kGorvinChargeSwishTime && t - dt < kGorvinChargeSwishTime) PlaySound(kGorvinSoundChargeSwish);
    const f32 p = m_state.GetProgress(kGorvinDashTime);
    if (m_body) m_body->AddMovementX(ApplyFacing((1.0f - p) * kGorvinDashFast + kGorvinDashSlow));
    if (t >= 0.0f && t <= kGorvinHopTime) SetVelocityY(kGorvinHopSpeed);
    if (IsOnGround()) {
        m_flags.ClearFlags(kRunBySpeedRule);
        if (m_velocityFade.GetFadeX() == 0.0f) ApplyFriction(kGorvinFriction * dt);
    } else {
        if (t > kGorvinAirControlTime) {
            m_flags.SetFlags(kRunBySpeedRule);
            m_parrySlideFactor = kGorvinAirControl;
        }
        m_speedX = 0.0f;
    }
    if (IsOnGround() && m_anim && m_anim->GetBoolNode("land", false)) {
        RequestState(kStateIdle);
    } else if (AnimEnded()) {
        RequestState(kStateAir);
    }
}

void btGorvinRuzeze::UpdateWand(f32 t, f32 dt) {
    if (t > kWandHangTime) {
        m_parrySlideFactor = 1.0f;
        ApplyGravity();
    } else {
        m_parrySlideFactor = 1.0f - m_state.GetProgress(kGorvinWandAimTime);
        SetVelocityY(0.0f);
    }
    if (!m_flareFired && m_anim && m_anim->HasNode("projectile")) {
        ApplyGravity();
        FireFlare();
    }
    const bool ground = IsOnGround();
    if (!ground) {
        m_flags.SetFlags(kRunBySpeedRule);
        m_speedX = 0.0f;
        if (AnimEnded()) RequestState(kStateAir);
    } else {
        if (!m_wasOnGround && m_body) m_speedX = m_body->GetMovement().x;
        ApplyFriction(kGorvinFriction * dt);
        m_flags.ClearFlags(kRunBySpeedRule);
        if (AnimEnded()) {
            m_flags.SetFlags(kAllow_Run);
            RequestState(kStateIdle);
        }
    }
    m_wasOnGround = ground;
}

void btGorvinRuzeze::FireFlare() {
    m_flareFired = true;
    tbEnv* env = GetEnv();
    if (!env || !m_anim) return;
    const tbVector3 node = m_anim->GetNodePosition("projectile");
    const tbVector3 at = WrapAttackPoint(GetPosition() + tbVector3(node.x, node.y - m_collisionOffset.y, 0.0f));
    auto* flare = new (std::nothrow)
        WizardFireball(env, at, tbVector3(ApplyFacing(kFlareSpeed), 0.0f, 0.0f), MagicProjectile::kKind_Versus);
    if (!flare) return;
    flare->SetLifetime(kFlareLifetime);
    SetActorScreenWrapRecursive(flare, false);
    ModifyCombatCore(&flare->GetCombat(), true, false);
    flare->GetCombat().GetAttackData().SetInvulnerableTime(kGorvinFlareInvulnerability);
    m_objectRefs.Add(kFlareGroup, flare);
    env->AddActor(flare);
}

void btGorvinRuzeze::ShowParryEffect() {
    m_parryEffectShown = true;
    if (!tbFileReader::IsAvailable(kParryBundle)) return;
    auto* effect = static_cast<AnimEffect*>(SpawnParryFlare(kParryBundle, kGorvinParryEffectDepth, "idle"));
    if (effect) effect->SetLifetime(kGorvinParryEffectTime);
    m_parryEffect.Set(effect);
}
