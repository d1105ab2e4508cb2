#include <algorithm>
#include <cmath>

#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIThreatObjects.h"
#include "fighters/btReriruVovade.h"
#include "fighters/btReriruVovadeDizadi.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "versus/BattleNavGraph.h"

// Against another shield fighter, whoever throws first wins: a shield flies at 42 a second, so
// a toss strikes within a few frames of its throw at any distance that matters, and a foe struck
// in its toss's wind-up throws nothing. A shield fighter tosses the moment he is free with his
// shield in hand, and a tapping person does so at every tap.
//
// At levels 5 to 7 the brain parries few shots and thinks seldom, and the foe's shield struck
// him from afar while he walked in; he now parries a thrown shield about to reach him as well as
// the brain's parries of a toss as it starts (once his counter struck, leaving a toss from afar
// to the later parry alone lost more often). Level 9 parries nearly every one already, but its parry's
// counter stands him still while the shield, sent home, is caught and thrown again into the
// counter's last frames: from level 7 he now tosses (or, without his shield, punches) at a free
// foe holding its shield before the foe's next toss. From level 8 he no longer tosses back at a
// foe whose toss is already winding up: its shield struck him in his own wind-up, and a foe's
// shield flying home is read along its turning flight, which ends in its thrower's hand: one
// read straight on past the thrower threatened him, and the parry pressed for it stood open.
// A foe tossing from beyond his counter's reach throws again as each caught shield comes home,
// and the brain would parry it for ever: after a run of counters that harmed nobody he jumps at
// the foe over its next shield. From level 5, on solid ground just above a foe at the foot of his
// drop, he waits a while before dropping beside it, into its tosses, and parries the foe as it
// jumps up at him; at level 9, the wait over, he jumps out over the foe rather than step off,
// and from there, with the foe a little ahead of him below, he tosses his shield down at it.
// A thrown shield brakes all the way out and stops where its speed runs out: from level 8 he
// reads it so rather than straight on at its speed, which timed his parries too early for a
// shield thrown from afar and parried one that stopped short of him. A foe's air toss from above
// him, not thrown down, passes over his head, and the parry pressed for it stood open as the foe
// came down punching; at level 9, on his respawn point over a foe punching below, his parry waits
// as it does in the air, and near a foe on its own respawn point he stands until it comes out.
// Below level 8 his upward rush waits for a foe well above him, but not for one jumping up at him
// from below where he stands on solid ground: on the lab's block ends the tapper jumps at him from
// the floor below, and the rush meets its jump where a toss or the wait's end was struck by it.

namespace {

/// The levels whose computer parries a thrown shield of its own accord: the brain parries few
/// shots there. Level 8 and 9 parry nearly all of them already; at level 8 as well level 7 lost
/// more often to level 5, so it is left to the brain there.
constexpr int32 kAIShieldParryFirst = 5, kAIShieldParryLast = 7;
/// A shield due to reach him within this is parried: the parry catches what arrives within its
/// 0.38 s, and one pressed sooner stands him still longer in front of the thrower.
constexpr f32 kAIShieldParryDue = 0.1f;
/// The shield's box and his reach ahead of his middle, and how far above or below a shield
/// passes him by.
constexpr f32 kAIShieldParryContact = 1.0f, kAIShieldParryHeight = 1.5f;
/// The parry's press, as the brain's own.
constexpr f32 kAIParryPress = 0.05f;

/// The first level that strikes first at a foe holding its shield: below it the think is slow
/// enough that the foe throws first anyway (level 5 won fewer matches with it), and level 7
/// beat level 5 more often with it than without.
constexpr int32 kAIStrikeFirstLevel = 7;
/// How far across his toss strikes first (its wind-up and the flight, within the foe's wind-up
/// and its throw's flight) and how far his punch reaches with its step; how far above or below.
constexpr f32 kAIStrikeFirstToss = 8.0f, kAIStrikeFirstPunch = 3.0f, kAIStrikeFirstHeight = 1.0f;
/// How long the press is his before the brain takes over: the wind-up seen started.
constexpr f32 kAIStrikeFirstPress = 0.1f;

/// A rush's wind-up of 0.15 s is struck by a foe closer than this across (its punch's step), and
/// an upward rush at a foe less than this above him rises past its punches into its shield.
constexpr f32 kAIRushNear = 3.0f, kAIRushUpAbove = 1.5f;
/// A foe in the air at least this far below him, where he stands on solid ground, is jumping up
/// at him from lower ground (the lab's block ends), and his upward rush meets it in its rise; a
/// foe jumping on his own level (the gym's floor) is left to the gate, where the rush lost more.
constexpr f32 kAIRushUpJumpBelow = 1.0f;
/// The levels whose rushes wait for those: level 9 lost more than it gained with it.
constexpr int32 kAIRushGateLast = 7;
constexpr int32 kRushRow = 4, kRushUpRow = 5;
/// How far his rush carries him before it drops him, whatever the stick does (traced over the
/// citadel's middle pit and side gaps: 9.4 to 9.6 to where it ended).
constexpr f32 kAIRushCarry = 9.5f;
/// Its end looked at this much short of it and past it, every step: the fall after it kept the
/// rush's speed for a little (1.1 on past its end by the middle pit), and the side gaps let the
/// box through only from a narrow window.
constexpr f32 kAIRushCarrySpread = 1.0f, kAIRushCarryStep = 0.1f;
/// The rush's way is looked at with the graph's body this far above his feet, clear of a low
/// step beside him (the citadel's goo strips stand 0.8 over its floor, and the graph's body is
/// wider than his box), and again this far lower: a wall stops the rush where the body is clear
/// at neither (under the citadel's middle platform the raised body's head touches it).
constexpr f32 kAIRushLift = 1.2f, kAIRushDuck = 1.2f;
/// His toss rows (across, up, down): the last of them; his punch's row.
constexpr int32 kTossRowLast = 2, kPunchRow = 3;
/// In the air his punch pushes him on about this far the way he faces (its motion's push for
/// about a tenth of a second, whatever drift he had), then holds him there while he falls: over
/// the citadel's middle pit from 549.4 and 550.7 he went 2.4 and 2.2 on, then straight down.
constexpr f32 kAIPunchAirCarry = 2.4f;
/// The punch's end looked at this much short of it and past it, every step: a body stopped with
/// its middle by an end teeters off it, and over the citadel's side gaps (1.6 wide) the box
/// falls free only from a window 0.2 across.
constexpr f32 kAIPunchAirCarrySpread = 0.5f, kAIPunchAirCarryStep = 0.1f;
/// A body the punch strikes holds its push through the blow's freeze, and the push then goes on
/// behind that body as the blow knocks it away: off the citadel's middle platform's right end at
/// a foe beside him there, he came down 4.9 to 5.8 from where he pressed it, in the middle pit.
constexpr f32 kAIPunchAirHeldCarry = 5.0f;
/// How far above his box the punch's rise lifts him into a body's way.
constexpr f32 kAIPunchAirRiseReach = 0.4f;
/// The first level that leaves a foe's toss under way to the parry rather than tossing back:
/// his wind-up is longer than the flight of the foe's shield, which strikes him in it. Below
/// it the brain seldom sees the foe's toss start in time to answer it either way.
constexpr int32 kAITossIntoTossLevel = 8;

/// The first level that reads a foe's homing shield along its flight home: below it the brain
/// parries few shots, and level 5 won a few matches fewer with it (83 of 200 to 87).
constexpr int32 kAIHomingReadLevel = 8;
/// The first level that reads a foe's shield flying out along its braking flight: below it the
/// brain parries few shots, and the later reading left level 5 struck more often.
constexpr int32 kAIBrakedReadLevel = 8;
/// How far ahead and in what steps that flight is followed: over twice the 0.22 s within which
/// the brain parries, in steps of a frame, in which a homing shield moves under a unit.
constexpr f32 kAIHomeHorizon = 0.5f, kAIHomeStep = 1.0f / 60.0f;

/// A shield fighter's punch strikes low, from under its feet to a little above its middle: from
/// higher than this over a foe punching on the ground his body is out of its reach. A parry
/// pressed up there (in the air, it hops him and hangs him) ends before he sinks
/// into the punches (29 of 57 such parries never met one), so the brain's parry waits until he is
/// this low (from 0.9 or 1.5 above he won fewer).
constexpr f32 kAIPunchReachAbove = 1.2f;
/// How far across he waits so (from 1.8 or 3.5 the same), and how far above: higher he is not
/// falling onto the punches.
constexpr f32 kAIPunchBelowAcross = 2.5f, kAIPunchBelowTop = 4.0f;
/// The level whose parries wait so: the brain's readings of levels 5, 7 and 8 won as many
/// matches without it.
constexpr int32 kAIAirParryHoldLevel = 9;

/// A foe's air toss that is not thrown down sends its shield out level or rising from its hand: from
/// more than this above him it passes over his head. The brain read the toss as a blow and parried
/// it (none of 39 such parries caught anything), and the foe, coming down, punched into the miss:
/// at a foe leaving its respawn point above him most of all.
constexpr f32 kAITossOverHead = 1.2f;

/// The level that tosses his shield down at a foe below the solid end of his drop to it: a
/// tapper on the lab's left floor, by the left block, struck him in the air as he came down to
/// it from the block's end or the ledge beside it (271 of his 499 stocks lost there in 400
/// matches began so); thrown down from the end, his shield struck it before anything else
/// happened in 39 of 93 tosses.
constexpr int32 kAITossDownLevel = 9;
/// The shield thrown down flies about half a unit across for each unit down: a foe 2.5 to 5.5
/// below (the wait's heights) is tossed at from this near to this far ahead of his middle (from
/// 0.8 to 3.8 he won as often).
constexpr f32 kAITossDownNear = 1.2f, kAITossDownFar = 3.4f;
/// How far under his feet the surface below his drop is looked for: past the end's top itself.
constexpr f32 kAIDropLook = 0.1f;

/// The level that stands still on the ground by his target on its respawn point, within this
/// across and up or down: the tapper comes back under the lab's left ledge and bursts out into a
/// toss, and his walk off the ledge's end toward it met the toss in the air (40 of his 72 stocks
/// lost there in 80 matches began within 2 s of such a return). Standing, the brain parries the
/// toss. Within 3 or 4 across he lost about as often as without the wait.
constexpr int32 kAIRespawnWaitLevel = 9;
constexpr f32 kAIRespawnWaitNear = 5.0f;

/// How long the jump is held (a full one clears a shield thrown level with him), and how far
/// beyond it a deadly end must lie.
constexpr f32 kAIBreakJumpHold = 0.3f, kAIBreakEdge = 4.0f;

/// A foe standing at the foot of a block under him tosses and punches beneath his feet, and its
/// shield, out most of the time against a quick presser, lingers where he would drop beside it:
/// from solid ground this far above it and this near across he waits, parrying what it sends up
/// at him (its counter sends the foe reeling, and a reeling foe is dropped onto), for at most
/// this long. From 1.5 or 3 across and for 1 or 4 s he won about as often.
constexpr f32 kAIHoldBelowLow = 2.5f, kAIHoldBelowHigh = 5.5f, kAIHoldAcross = 2.0f, kAIHoldLongest = 2.0f;
/// The first level that waits so, the first that parries a shield of its own accord. Below level 9
/// the brain parried few of the foe's jumping strikes at him there, and waiting lost more than
/// stepping off did, until the foe's jump itself was answered with a parry (below).
constexpr int32 kAIHoldLevel = 5;
/// The level that, its wait over, jumps out over the foe rather than stepping off beside it into
/// its lingering shield: its brain, in the air over the foe, strikes or parries what comes up at
/// it. Levels 5, 7 and 8 won fewer or as many with the jump.
constexpr int32 kAIHoldJumpLevel = 9;

}  // namespace

bool btReriruVovade::IsAIParryTurnedToFoe() const {
    // His counter strikes ahead of him alone: gone off with his back to a foe tossing from below
    // the block's end, it struck nothing, and the foe's next toss struck him in its last frames.
    return true;
}

bool btReriruVovade::IsAIParryStillStuck() const {
    // His parries and counters trade with a foe's tosses where he stands: the stuck guard's jump
    // out of a second of them rose into the next toss (level 5 lost the stock each time).
    return false;
}

bool btReriruVovade::IsAIFree() const { return m_state.GetState() < kStateFirstOwn && !IsReeling(); }

const btReriruVovade* btReriruVovade::AINearestShieldFoe() const {
    // The nearest one, not the brain's target: the first shield flies before the first think.
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    if (!screen) return nullptr;
    const btReriruVovade* nearest = nullptr;
    f32 best = 0.0f;
    for (int32 slot = 0; slot < gkEnv::kPlayerMax; ++slot) {
        gkEnvPlayer* player = screen->GetPlayer(slot);
        const auto* other = player ? dynamic_cast<const btReriruVovade*>(player->GetActor()) : nullptr;
        if (!other || other == this || !other->IsActive() || other->IsInDeathState() || other->GetTeam() == GetTeam())
            continue;
        const tbVector3 d = other->GetPosition() - GetPosition();
        const f32 apart = d.x * d.x + d.y * d.y;
        if (!nearest || apart < best) {
            nearest = other;
            best = apart;
        }
    }
    return nearest;
}

bool btReriruVovade::AIAboveFoesPunch(const btReriruVovade* foe) const {
    const BattleAIBrain* brain = GetBrain();
    const int32 state = m_state.GetState();
    // Standing on a ledge or his respawn point over the foe as well as in the air: nothing it
    // strikes there reaches him.
    if (!brain || brain->GetLevel() < kAIAirParryHoldLevel ||
        (state != kStateAir && state != kStateJump && state != kStateJumpRise && state != kStateIdle &&
         state != kStateRun && state != kStateRespawn))
        return false;
    if (foe->GetState().GetState() != kStatePunch || !foe->IsOnGround()) return false;
    const tbVector3 d = GetPosition() - foe->GetPosition();
    return std::fabs(d.x) <= kAIPunchBelowAcross && d.y > kAIPunchReachAbove && d.y <= kAIPunchBelowTop;
}

bool btReriruVovade::AIParriesThrownShield(const btReriruVovade* foe) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || brain->GetLevel() < kAIShieldParryFirst || brain->GetLevel() > kAIShieldParryLast) return false;
    const btReriruVovadeDizadi* shield = foe->GetShield();
    if (!shield || shield->GetMode() != btReriruVovadeDizadi::kMode_Out || shield == m_aiParriedShield.Get())
        return false;
    if (!IsAIFree() || !CanAct()) return false;
    const tbVector3 d = GetPosition() - shield->GetPosition();
    const tbVector3 v = shield->GetThreatVelocity();
    if (std::fabs(d.y) > kAIShieldParryHeight || v.x * d.x <= 0.0f) return false;
    const f32 gap = std::max(0.0f, std::fabs(d.x) - kAIShieldParryContact);
    return gap <= kAIShieldParryDue * std::fabs(v.x);
}

bool btReriruVovade::AIStrikesBeforeToss(const btReriruVovade* foe) const {
    const BattleAIBrain* brain = GetBrain();
    // A free foe with its shield in hand tosses at its next press.
    if (!brain || brain->GetLevel() < kAIStrikeFirstLevel || foe->IsShieldAway() || !foe->IsAIFree()) return false;
    if (!IsAIFree() || !CanAct() || !IsOnGround()) return false;
    // Two who strike first at once throw together, and their shields, meeting, leave both
    // unharmed to do it again: after a first strike that harmed neither the brain decides until
    // one of them is struck.
    if (m_aiStrikeHealths[0] == GetCombat().GetHealth() && m_aiStrikeHealths[1] == foe->GetCombat().GetHealth())
        return false;
    const tbVector3 d = GetPosition() - foe->GetPosition();
    const f32 reach = IsShieldAway() ? kAIStrikeFirstPunch : kAIStrikeFirstToss;
    return std::fabs(d.y) <= kAIStrikeFirstHeight && std::fabs(d.x) <= reach;
}

bool btReriruVovade::IsAIByFoesRespawn() const {
    const BattleAIBrain* brain = GetBrain();
    const auto* foe = brain ? dynamic_cast<const btPlayer*>(brain->GetTarget()) : nullptr;
    if (!foe || brain->GetLevel() < kAIRespawnWaitLevel || foe->GetState().GetState() != kStateRespawn ||
        !IsOnGround() || !IsAIFree() || !CanAct())
        return false;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    return std::fabs(d.x) <= kAIRespawnWaitNear && std::fabs(d.y) <= kAIRespawnWaitNear;
}

bool btReriruVovade::IsAIOverFoeBelow() const {
    const BattleAIBrain* brain = GetBrain();
    const auto* foe = brain ? dynamic_cast<const btPlayer*>(brain->GetTarget()) : nullptr;
    // A foe leaving the ground under him is jumping up at him: the wait goes on, to parry it.
    const bool foeGrounded = foe && (foe->IsOnGround() || m_aiOverFoeHeld > 0.0f);
    if (!foe || brain->GetLevel() < kAIHoldLevel || !foe->IsActive() || foe->IsInDeathState() || !foeGrounded ||
        foe->IsReeling() || !IsOnGround() || !IsAIFree())
        return false;
    const tbVector3 d = GetPosition() - foe->GetPosition();
    if (d.y < kAIHoldBelowLow || d.y > kAIHoldBelowHigh || std::fabs(d.x) > kAIHoldAcross) return false;
    // A foe under a platform it can jump up through comes up onto it beside him: there he is
    // better off on the move.
    return IsAIOnSolidGround();
}

int32 btReriruVovade::AIStandingSurface() const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph || !IsOnGround()) return -1;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    return graph->FindStandingSurface(GetPosition().x, feet);
}

bool btReriruVovade::IsAIOnSolidGround() const {
    const int32 surface = AIStandingSurface();
    return surface >= 0 && !GetBrain()->GetNavigator().GetGraph()->GetSurface(surface).oneWay;
}

bool btReriruVovade::UpdateAIHoldOverFoe(f32 dt) {
    if (!IsAIOverFoeBelow()) {
        m_aiOverFoeHeld = 0.0f;
        return false;
    }
    m_aiOverFoeHeld += dt;
    return m_aiOverFoeHeld <= kAIHoldLongest;
}

bool btReriruVovade::StartAIJumpOverHeldFoe() {
    // Still over the foe with the wait run out: the step off lands beside it, in its shield.
    const BattleAIBrain* brain = GetBrain();
    if (!brain || brain->GetLevel() < kAIHoldJumpLevel || m_aiOverFoeHeld <= kAIHoldLongest || !CanAct()) return false;
    const tbActor* foe = brain->GetTarget();
    if (!foe) return false;
    const int32 side = foe->GetPosition().x < GetPosition().x ? -1 : 1;
    if (brain->GetNavigator().IsEdgeDeadly(this, side, kAIBreakEdge)) return false;
    m_aiOverFoeHeld = 0.0f;
    m_aiBreakSide = side;
    m_aiBreakHold = kAIBreakJumpHold;
    m_aiInput.ReleaseAll();
    return true;
}

bool btReriruVovade::AITossesDownAtFoe(const btReriruVovade* foe) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || brain->GetLevel() < kAITossDownLevel || IsShieldAway() || !IsAIFree() || !CanAct() || !IsOnGround() ||
        !foe->IsOnGround())
        return false;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    const f32 ahead = d.x * (IsFacingLeft() ? -1.0f : 1.0f);
    if (-d.y < kAIHoldBelowLow || -d.y > kAIHoldBelowHigh || ahead < kAITossDownNear || ahead > kAITossDownFar)
        return false;
    return IsAIOverFoesDrop(foe);
}

bool btReriruVovade::IsAIOverFoesDrop(const btPlayer* foe) const {
    // From a platform he can drop through, or an end whose drop lands on a step short of the foe
    // (the plains' top over a foe at the foot of its steps), the toss down won fewer matches: the
    // foe comes up to him there, or he walks down to it.
    const int32 surface = AIStandingSurface();
    const BattleNavGraph* graph = GetBrain()->GetNavigator().GetGraph();
    if (surface < 0 || graph->GetSurface(surface).oneWay) return false;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    const BattleNavGraph::Surface& on = graph->GetSurface(surface);
    const f32 half = BattleAINavigator::MoverOf(this).halfWidth;
    const f32 past = foe->GetPosition().x < GetPosition().x ? on.left - half : on.right + half;
    const f32 foeFeet = foe->GetPosition().y - BattleAINavigator::MoverOf(foe).halfHeight;
    const int32 below = graph->FindSurfaceBelow(past, feet - kAIDropLook);
    return below >= 0 && below == graph->FindStandingSurface(foe->GetPosition().x, foeFeet);
}

bool btReriruVovade::IsAIFoeJumpingAtHold() const {
    // Its jump from the foot of his block brings its toss or punch up to him within a few frames,
    // sooner than the brain below level 9 reads it; the parry's counter sends it reeling.
    const BattleAIBrain* brain = GetBrain();
    const auto* foe = brain ? dynamic_cast<const btPlayer*>(brain->GetTarget()) : nullptr;
    return foe && !foe->IsOnGround() && CanAct() && IsAIFree();
}

bool btReriruVovade::IsAIOwnMoveHeld() const {
    // The jump out of a run of counters is pressed before the brain parries again.
    if (m_aiPressHold > 0.0f || m_aiBreakHold > 0.0f ||
        (m_aiCounterRun.GetCount() >= BattleAICounterRun::kLong && IsAIFree()))
        return true;
    const btReriruVovade* foe = AINearestShieldFoe();
    return foe && (AIParriesThrownShield(foe) || AIStrikesBeforeToss(foe) || AIAboveFoesPunch(foe));
}

void btReriruVovade::PressAIParryFacing(const tbActor* foe) {
    using B = BattleAICommandInput;
    m_aiInput.ReleaseAll();
    m_aiInput.Press(B::kButton_Parry, kAIParryPress);
    // The parry turns to a direction held as it begins, and his counter strikes ahead of him
    // alone: with his back to the foe it strikes nothing and is struck.
    if (const BattleAIBrain* brain = GetBrain()) brain->FaceTarget(m_aiInput, foe, kAIParryPress);
}

bool btReriruVovade::UpdateAICustomAttack(f32 dt) {
    using B = BattleAICommandInput;
    if (m_aiPressHold > 0.0f) {
        m_aiPressHold -= dt;
        // Once the move is under way the brain sees it through as its own row's.
        if (m_state.GetState() >= kStateFirstOwn) {
            m_aiPressHold = 0.0f;
            m_aiInput.ReleaseAll();
            return false;
        }
        return m_aiPressHold > 0.0f;
    }
    const btReriruVovade* foe = AINearestShieldFoe();
    if (foe && UpdateAICounterRun(foe, dt)) return true;
    if (IsAIByFoesRespawn()) {
        m_aiInput.ReleaseAll();
        return true;
    }
    if (foe && AITossesDownAtFoe(foe)) {
        m_aiInput.ReleaseAll();
        m_aiInput.Press(B::kButton_Down, kAIStrikeFirstPress);
        m_aiInput.Press(B::kButton_Attack, kAIStrikeFirstPress);
        m_aiPressHold = kAIStrikeFirstPress;
        return true;
    }
    if (UpdateAIHoldOverFoe(dt)) {
        m_aiInput.ReleaseAll();
        if (IsAIFoeJumpingAtHold()) PressAIParryFacing(GetBrain()->GetTarget());
        return true;
    }
    if (StartAIJumpOverHeldFoe()) return true;
    if (!foe) return false;
    if (AIParriesThrownShield(foe)) {
        m_aiParriedShield.Set(foe->GetShield());
        PressAIParryFacing(foe);
        return true;
    }
    if (!AIStrikesBeforeToss(foe)) return false;
    m_aiStrikeHealths[0] = GetCombat().GetHealth();
    m_aiStrikeHealths[1] = foe->GetCombat().GetHealth();
    const bool left = foe->GetPosition().x < GetPosition().x;
    m_aiInput.ReleaseAll();
    m_aiInput.Press(left ? B::kButton_Left : B::kButton_Right, kAIStrikeFirstPress);
    m_aiInput.Press(B::kButton_Attack, kAIStrikeFirstPress);
    m_aiPressHold = kAIStrikeFirstPress;
    return true;
}

bool btReriruVovade::UpdateAICounterRun(const btReriruVovade* foe, f32 dt) {
    using B = BattleAICommandInput;
    if (m_aiBreakHold > 0.0f) {
        m_aiBreakHold -= dt;
        m_aiInput.Press(B::kButton_Jump, dt);
        m_aiInput.Press(m_aiBreakSide < 0 ? B::kButton_Left : B::kButton_Right, dt);
        return true;
    }
    const int32 state = m_state.GetState();
    if (state == kStateParryCounter && m_aiSeenState != kStateParryCounter) {
        m_aiCounterRun.Note(GetCombat().GetHealth(), foe->GetCombat().GetHealth());
    }
    m_aiSeenState = state;
    if (m_aiCounterRun.GetCount() < BattleAICounterRun::kLong || !IsAIFree() || !CanAct()) return false;
    const BattleAIBrain* brain = GetBrain();
    const int32 side = foe->GetPosition().x < GetPosition().x ? -1 : 1;
    m_aiCounterRun.Reset();
    if (!brain || brain->GetNavigator().IsEdgeDeadly(this, side, kAIBreakEdge)) return false;
    m_aiBreakSide = side;
    m_aiBreakHold = kAIBreakJumpHold;
    m_aiInput.ReleaseAll();
    m_aiInput.Press(B::kButton_Jump, dt);
    m_aiInput.Press(side < 0 ? B::kButton_Left : B::kButton_Right, dt);
    return true;
}

bool btReriruVovade::AITossesIntoToss(const BattleAIOpportunity& o, int32 level) const {
    const auto* foe = dynamic_cast<const btReriruVovade*>(o.target);
    if (o.row > kTossRowLast || !foe || level < kAITossIntoTossLevel || IsShieldAway()) return false;
    const int32 state = foe->GetState().GetState();
    return (state == kStateToss || state == kStateTossAir) && !foe->IsShieldAway();
}

bool btReriruVovade::AIQuery138(const BattleAIOpportunity& o) const {
    const BattleAIBrain* brain = GetBrain();
    const auto* foe = dynamic_cast<const btPlayer*>(o.target);
    if (brain && AITossesIntoToss(o, brain->GetLevel())) return false;
    if ((o.row != kRushRow && o.row != kRushUpRow) || !foe || !brain || brain->GetLevel() > kAIRushGateLast)
        return true;
    if (foe->IsReeling()) return true;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    if (o.row == kRushRow) return std::fabs(d.x) >= kAIRushNear;
    return d.y >= kAIRushUpAbove || (!foe->IsOnGround() && d.y <= -kAIRushUpJumpBelow && IsAIOnSolidGround());
}

bool btReriruVovade::IsAIRowLost(int32 row, int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    if (row == kRushRow && brain) return IsAIRushLost(brain->GetNavigator(), direction);
    if (row < 0 || (row > kTossRowLast && row != kPunchRow) || !brain) return false;
    if (IsAIHoldFlightLost()) return true;
    if (IsOnGround()) return false;
    // An air toss brakes his drift to nothing while it holds his fall: knocked off past the end
    // of one of the citadel's side platforms, a toss the brain swung at a foe held him out there,
    // and the drift left after it came down short of the end (three of the four blows he never
    // came back from). Even knocked off, a toss there only spends the drift that brings him back.
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    const BattleAINavigator& navigator = brain->GetNavigator();
    if (row == kPunchRow) return IsAIPunchAirLost(navigator, feet, direction);
    return navigator.IsFallDeadly(GetPosition().x, feet);
}

bool btReriruVovade::IsAIPunchAirLost(const BattleAINavigator& navigator, f32 feet, int32 direction) const {
    // The air punch breaks a jump's rise and its drift: pressed on a route's jump over the
    // citadel's middle pit as he left the floor's end, or coming down by it, it pushed him out
    // over the pit and held him there (three of his four own falls). Where it ends is what
    // counts: out past a platform's end facing it, the push is his way back. It goes the way he
    // faces; pressed the other way, the stick may turn him first.
    const BattleNavGraph* graph = navigator.GetGraph();
    if (!graph) return false;
    const f32 at = GetPosition().x;
    // Out of his upward rush the punch pushes him nowhere (the rush's push goes along its way,
    // and that one has none) and ends the rise there: pressed in the way back's rush up beside
    // the citadel's middle pit and side gaps, it held him beside the floor's face, under its
    // top, and dropped him in.
    if (m_state.GetState() == kStateBash && m_bashUp)
        return navigator.IsFallLostAlong(at, feet, 1, -kAIPunchAirCarrySpread,
                                         kAIPunchAirCarrySpread + 0.5f * kAIPunchAirCarryStep, kAIPunchAirCarryStep);
    const int32 facing = IsFacingLeft() ? -1 : 1;
    for (int32 way : {facing, direction}) {
        if (way == 0) continue;
        // A body in the push's way may be struck and hold it, or knocked off by the blow first:
        // every end from the free push's to the held one's is looked at, short of a wall that
        // stops the body and him behind it.
        const bool held = BattleAINavigator::IsBodyBeside(this, way, kAIPunchAirCarry, kAIPunchAirRiseReach);
        const f32 freeFar = kAIPunchAirCarry + kAIPunchAirCarrySpread + 0.5f * kAIPunchAirCarryStep;
        const f32 far = held ? kAIPunchAirHeldCarry + kAIPunchAirCarrySpread + 0.5f * kAIPunchAirCarryStep : freeFar;
        for (f32 d = kAIPunchAirCarry - kAIPunchAirCarrySpread; d <= far; d += kAIPunchAirCarryStep) {
            const f32 x = at + f32(way) * d;
            if (d > freeFar && !graph->IsBodyClear(x, feet)) break;
            if (navigator.IsFallLost(navigator.FitBody(x, feet), feet)) return true;
        }
    }
    return false;
}

bool btReriruVovade::IsAIHoldFlightLost() const {
    // His air tosses and his air punch hold his fall and brake his drift where they find him:
    // pressed on a route's jump from the citadel's side platforms up to the floor's end, at its
    // take-off or on its rise, they held him over the side gap under the floor's top, and the
    // steer on toward the floor after them met its face (seven of his falls, on both sides and
    // by the middle pit). A row chosen on the jump's take-off goes off in its air.
    const BattleAIBrain* brain = GetBrain();
    if (!brain) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    if (!navigator.IsInFlight() || (IsOnGround() && m_state.GetState() != kStateJump)) return false;
    return IsAIWayToLandingLost(navigator.GetFlightLandX());
}

bool btReriruVovade::IsAIRushLost(const BattleAINavigator& navigator, int32 direction) const {
    // The rush holds him level at full speed over a gap as over ground, and drops him where it
    // ends: pressed by the citadel's side gaps and the middle pit, standing or in the air, it
    // ended 9.4 to 9.6 on with him over the fall (three of his five own falls). A wall stops it,
    // and him at it.
    const BattleNavGraph* graph = navigator.GetGraph();
    if (!graph) return false;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    const int32 facing = IsFacingLeft() ? -1 : 1;
    for (int32 way : {facing, direction}) {
        if (way == 0) continue;
        f32 end = GetPosition().x;
        const f32 far = kAIRushCarry + kAIRushCarrySpread + 0.5f * kAIRushCarryStep;
        for (f32 d = kAIRushCarryStep; d <= far; d += kAIRushCarryStep) {
            const f32 x = GetPosition().x + f32(way) * d;
            if (!graph->IsBodyClear(x, feet + kAIRushLift) && !graph->IsBodyClear(x, feet + kAIRushLift - kAIRushDuck))
                break;
            end = x;
            if (d < kAIRushCarry - kAIRushCarrySpread) continue;
            if (navigator.IsFallLost(navigator.FitBody(x, feet), feet)) return true;
        }
        if (navigator.IsFallLost(navigator.FitBody(end, feet), feet)) return true;
    }
    return false;
}

bool btReriruVovade::IsAITossOverHead(const tbActor* object) const {
    const auto* foe = dynamic_cast<const btReriruVovade*>(object);
    if (!foe || foe->GetState().GetState() != kStateTossAir || foe->IsAnimPlaying("tossBigDizadiDownAir")) return false;
    return foe->GetPosition().y - GetPosition().y > kAITossOverHead;
}

f32 btReriruVovade::GetAIThreatImpact(const tbActor* object, f32 impact) const {
    if (impact >= 0.0f && IsAITossOverHead(object)) return -1.0f;
    const auto* shield = dynamic_cast<const btReriruVovadeDizadi*>(object);
    const BattleAIBrain* brain = GetBrain();
    if (impact >= 0.0f && shield && shield->GetMode() == btReriruVovadeDizadi::kMode_Out && brain &&
        brain->GetLevel() >= kAIBrakedReadLevel)
        return AIBrakedShieldImpact(*shield, impact);
    if (impact < 0.0f || !shield || shield->GetMode() != btReriruVovadeDizadi::kMode_Home || !brain ||
        brain->GetLevel() < kAIHomingReadLevel)
        return impact;
    // Only a threat the flight home never brings is dropped: the straight reading's time is
    // kept for the rest (read along the turn as well, more homing shields were parried, and
    // their thrower, catching them at once, struck the parry's counter).
    return MeetsAIHomingShield(*shield) ? impact : -1.0f;
}

bool btReriruVovade::MeetsAIHomingShield(const btReriruVovadeDizadi& shield) const {
    const tbActor* owner = shield.GetOwner();
    if (!owner) return false;
    const tbVector3 home = shield.HasReturnAnchor() ? shield.GetReturnAnchor() : owner->GetPosition();
    tbVector3 centre, half;
    BattleAIAttacks::GetTargetBox(this, &centre, &half);
    const f32 reach = BattleAIThreatObjects::kObjectRadius;
    tbVector3 at = shield.GetPosition();
    const tbVector3 v = shield.GetThreatVelocity();
    f32 speed = std::sqrt(v.x * v.x + v.y * v.y);
    for (f32 t = 0.0f; t <= kAIHomeHorizon; t += kAIHomeStep) {
        const tbVector3 d = home - at;
        const f32 apart = d.x * d.x + d.y * d.y;
        if (apart < btReriruVovadeDizadi::kCatchDistanceSq) return false;
        if (std::fabs(at.x - centre.x) <= half.x + reach && std::fabs(at.y - centre.y) <= half.y + reach) return true;
        // It turns straight toward home each frame, and only speeds up on the way.
        speed =
            std::min(speed + btReriruVovadeDizadi::kHomeAcceleration * kAIHomeStep, btReriruVovadeDizadi::kHomeMaximum);
        at = at + d * (speed * kAIHomeStep / std::sqrt(apart));
    }
    return false;
}

f32 btReriruVovade::AIBrakedShieldImpact(const btReriruVovadeDizadi& shield, f32 impact) const {
    const tbPhysicsCharacterBox2D* body = shield.GetBody();
    const tbVector3 v = shield.GetThreatVelocity();
    const f32 speed = std::sqrt(v.x * v.x + v.y * v.y);
    if (!body || speed <= 0.0f) return impact;
    const tbVector3& a = body->m_acceleration;
    const f32 brake = -(a.x * v.x + a.y * v.y) / speed;
    if (brake <= 0.0f) return impact;
    // The straight reading's way to him at the shield's speed now, flown braking: it stops short
    // of him where it runs out of speed first, and reaches him later than read.
    const f32 way = speed * impact;
    const f32 left = speed * speed - 2.0f * brake * way;
    if (left < 0.0f) return -1.0f;
    return (speed - std::sqrt(left)) / brake;
}
