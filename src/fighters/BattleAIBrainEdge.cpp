// The computer brain at the arena's edge: a brain of some skill waits at the ledge an opponent
// knocked off the arena must come back to and strikes it as it climbs, and no brain starts a
// move toward an end that kills unless it has seen that move stop short of it.
#include "fighters/BattleAIBrain.h"

#include <algorithm>
#include <cmath>

#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/btPlayer.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbShapeQuery.h"
#include "versus/BattleNavGraph.h"

namespace {

/// A fall flown with the stick held is steered toward a point this far off, beyond any landing.
constexpr f32 kFallSteerFar = 20.0f;
/// The guard stands this far inside the ledge, so that its own swings keep it on the arena.
constexpr f32 kEdgeGuardInset = 1.0f;
/// An opponent this far out past the ledge, or more, is too far to wait for: it is not coming
/// back by itself.
constexpr f32 kEdgeGuardFar = 14.0f;
/// A move seen to carry the fighter this much less far than the end lies may start toward it.
constexpr f32 kEdgeCarryMargin = 0.5f;
/// How far an air move not yet seen through is taken to carry the fighter.
constexpr f32 kAirCarryGuess = 1.5f;
/// How far a fighter stopped in the air still drifts on (a parry that cuts a jump's rise drifts
/// over a unit on the way down).
constexpr f32 kAirStopDrift = 1.5f;
/// Nearer a deadly end than this, a parry on the ground is not made: its counter carries the body
/// on about a unit. Short of the edge guard's inset, so that the guard at its ledge still parries.
constexpr f32 kParryEdgeRoom = 0.9f;
/// A parry pressed on the run slides the body on for about this long at its speed (the whip
/// fighter's, at a run toward the citadel's middle pit, slid 1.5 into it).
constexpr f32 kParryRunSlideTime = 0.1f;
/// How long a parry pressed in the air keeps the body's speed across before it lands, taken for
/// how far it drifts (the alchemist girl's, pressed as she ran off the right block's end, hung
/// on 3.4 past it with the stick held back).
constexpr f32 kParryDriftTime = 0.2f;
/// A body nearer than this beside a parry on the ground (from its box to ours) may walk into it.
constexpr f32 kParryPushNear = 0.8f;
/// How far above a parrying body's head another one coming down on it is looked for.
constexpr f32 kParryPushHeadroom = 1.0f;
/// How far such a body pushes a parry along the ground before the parry and its miss are over
/// (2.7 seen into the citadel's middle pit, 2.1 off the right platform's corner).
constexpr f32 kParryPushRoom = 2.5f;
/// Slower than this across, a body in the air drifts nowhere to speak of.
constexpr f32 kAirStopSpeed = 0.5f;
/// A move's way across is looked at this often for the void under it (narrower than any gap a
/// body falls through), a little above the feet so that the ground under them is no wall.
constexpr f32 kCarryPathStep = 0.5f;
constexpr f32 kCarryPathLift = 0.1f;
/// How far a move started in the air is taken to shift the body either way as it starts (the
/// whip fighter's, pressed over the right platform's corner, moved him 0.4 off it).
constexpr f32 kOwnFallShift = 0.5f;
/// How finely that shift is looked at: narrower than the window a box falls through a side gap.
constexpr f32 kOwnFallShiftStep = 0.1f;
/// Updates in the air before a route's jump or drop is marked as flown: the brain thinks before
/// it steers, so on the first one off an end the flight is not yet under way.
constexpr int32 kOwnFallFirstUpdates = 2;
/// A second of updates: longer than a route's jump or drop across a side gap flies. A fighter up
/// longer floats (the floating sorceress hangs over the citadel's right platform for seconds).
constexpr int32 kOwnFallFlightUpdates = 60;

}  // namespace

bool BattleAIBrain::GetEdgeGuardPoint(const btPlayer* foe, tbVector3* point) const {
    const btPlayer* self = m_fighter;
    const BattleNavGraph* graph = m_navigator.GetGraph();
    if (m_skills.guard <= 0.0f || !graph || !foe || !self || foe->IsOnGround()) return false;
    const f32 foeFeet = foe->GetPosition().y - BattleAINavigator::MoverOf(foe).halfHeight;
    // Over something it can land on (or a wrap that brings it down on something), the
    // opponent is not off the arena.
    if (graph->FindSurfaceBelow(foe->GetPosition().x, foeFeet) >= 0 ||
        !m_navigator.IsFallDeadly(foe->GetPosition().x, foeFeet))
        return false;
    f32 ledgeX = foe->GetPosition().x;
    const int32 nearest = graph->FindNearestSurface(foe->GetPosition().x, foeFeet, &ledgeX);
    if (nearest < 0) return false;
    const BattleNavGraph::Surface& s = graph->GetSurface(nearest);
    if (s.hazard || s.moving) return false;
    int32 side = 0;
    if (ledgeX <= s.left) side = -1;
    if (ledgeX >= s.right) side = 1;
    if (side == 0 || std::fabs(foe->GetPosition().x - ledgeX) > kEdgeGuardFar) return false;
    const f32 inset = std::min(kEdgeGuardInset, 0.5f * (s.right - s.left));
    const f32 end = side > 0 ? s.right : s.left;
    *point = tbVector3(end - f32(side) * inset, s.y + graph->GetMover().halfHeight, self->GetPosition().z);
    return true;
}

f32 BattleAIBrain::RowCarry(int32 row, int32* way) const {
    if (way) *way = 1;
    const BattleAIAttackEntry* entry = m_fighter->GetAttacks().GetRow(row);
    if (!entry) return -1.0f;
    const BattleAIMoveNotes& notes = m_threats.GetNotes();
    // A move of several states (a charge, the dash, its stop) carries the fighter through each.
    f32 carry = 0.0f, ahead = 0.0f;
    for (int32 i = 0; i < entry->m_stateCount; ++i) {
        const BattleAIMoveNotes::Note* note = notes.Find(m_fighter, entry->m_states[i]);
        // A state not yet seen to end may carry the fighter anywhere.
        if (!note || note->duration < 0.0f) return -1.0f;
        carry += std::max(std::fabs(note->travel.x), note->farthest);
        ahead += note->travel.x;
    }
    // A leap back from the way the fighter faces carries it that way.
    if (way && ahead < 0.0f) *way = -1;
    return entry->m_stateCount > 0 ? carry : -1.0f;
}

bool BattleAIBrain::IsRowRisky(int32 row, int32 direction) const {
    if (m_fighter->IsAIRowLost(row, direction) || m_fighter->IsAIRowWide(row, direction)) return true;
    int32 way = 1;
    const f32 carry = RowCarry(row, &way);
    direction *= way;
    if (!m_fighter->IsOnGround()) {
        // In the air over something to land on, a move that carries the fighter out over the
        // void is risky; one started over the void already is left alone (held back, such
        // moves lose more fighters than they do started, as many carry the fighter across).
        const f32 feet = m_fighter->GetPosition().y - BattleAINavigator::MoverOf(m_fighter).halfHeight;
        const f32 x = m_fighter->GetPosition().x;
        // A route's jump over the void lands by its arc, which a move breaks: only one seen to
        // carry the fighter over ground goes.
        if (m_navigator.IsFlightOverVoid(x, feet)) return carry < 0.0f || IsCarryDeadly(carry, direction);
        if (m_navigator.IsFallDeadly(x, feet)) return false;
        return IsCarryPathDeadly(carry < 0.0f ? kAirCarryGuess : carry, direction);
    }
    // On the lip of such an end, a move that lifts the body lets it slip off.
    if (m_navigator.GetDeadlyLipSide(m_fighter) != 0) return true;
    if (carry >= 0.0f && IsCarryPathDeadly(carry, direction)) return true;
    // A move seen to carry the fighter far (a charge and its dash) looks as far as it goes.
    if (!m_navigator.IsEdgeDeadly(m_fighter, direction, std::max(kEdgeRowLook, carry + kEdgeCarryMargin))) return false;
    // A move seen to stop well short of the end may go: the guard at a ledge swings from there.
    return carry < 0.0f || m_navigator.IsEdgeDeadly(m_fighter, direction, carry + kEdgeCarryMargin);
}

bool BattleAIBrain::IsCarryDeadly(f32 carry, int32 direction) const {
    const BattleNavMover mover = BattleAINavigator::MoverOf(m_fighter);
    const f32 feet = m_fighter->GetPosition().y - mover.halfHeight;
    const f32 x = m_fighter->GetPosition().x;
    // Looked at half a body farther on: a move that stops with the fighter's middle at an end
    // leaves it teetering there, and one that slides goes on over it.
    for (f32 spread : {-kEdgeCarryMargin, 0.0f, kEdgeCarryMargin}) {
        const f32 reach = std::max(0.0f, carry + spread) + mover.halfWidth;
        const f32 px = x + f32(direction) * reach;
        if (m_navigator.IsFallDeadly(px, feet)) return true;
        // The graph's body, wider than the box, is caught on a side gap's corner where the box
        // falls free (the alchemist's throw, pressed on a jump from the citadel's right platform
        // to the floor, stopped his drift over the gap): looked at that margin either side,
        // fitted where it fits.
        for (f32 shift : {-mover.margin, mover.margin}) {
            if (m_navigator.IsFallLost(m_navigator.FitBody(px + shift, feet), feet)) return true;
        }
    }
    return false;
}

bool BattleAIBrain::IsCarryPathDeadly(f32 carry, int32 direction) const {
    const BattleNavGraph* graph = m_navigator.GetGraph();
    if (!graph || direction == 0) return false;
    const f32 feet = m_fighter->GetPosition().y - BattleAINavigator::MoverOf(m_fighter).halfHeight;
    const f32 x = m_fighter->GetPosition().x;
    const f32 reach = carry + kEdgeCarryMargin;
    for (f32 d = std::min(kCarryPathStep, reach); d <= reach; d += kCarryPathStep) {
        const f32 px = x + f32(direction) * d;
        if (!graph->IsBodyClear(px, feet + kCarryPathLift)) {
            // A wall stops the move, unless the body fits down a gap beside it.
            const f32 fit = m_navigator.FitBody(px, feet + kCarryPathLift);
            return fit != px && m_navigator.IsFallDeadly(fit, feet);
        }
        if (m_navigator.IsFallDeadly(px, feet)) return true;
    }
    return m_navigator.IsFallDeadly(x + f32(direction) * reach, feet);
}

bool BattleAIBrain::IsChargeRisky(int32 row) const {
    const int32 facing = m_fighter->IsFacingLeft() ? -1 : 1;
    if (m_fighter->IsOnGround()) return IsRowRisky(row, facing);
    // Walked off an end with the charge held, the fighter lets it go before it is full once the
    // move would start over the void or carry it there (the pumbis's trip, let go over the side
    // gap, carried him on past the arena's end): what is left is the way back.
    const f32 feet = m_fighter->GetPosition().y - BattleAINavigator::MoverOf(m_fighter).halfHeight;
    return m_navigator.IsFallDeadly(m_fighter->GetPosition().x, feet) || IsRowRisky(row, facing);
}

void BattleAIBrain::KeepPressOffDeadlyEnd() {
    if (!m_fighter->IsOnGround()) return;
    using B = BattleAICommandInput;
    for (int32 side : {-1, 1}) {
        const int32 button = side < 0 ? B::kButton_Left : B::kButton_Right;
        if (m_input->IsDown(button) && m_navigator.IsEdgeDeadly(m_fighter, side, kEdgeStop)) m_input->Release(button);
    }
}

void BattleAIBrain::KeepWindUpOffRiskyTurn() {
    if (m_startupWatch < 0.0f || m_startupRow < 0) return;
    const BattleAIAttackEntry* entry = m_fighter->GetAttacks().GetRow(m_startupRow);
    // The first of the row's states is its wind-up: the rapier flier's lunge turns to the stick
    // as it ends, and steered back across the citadel's middle pit once its press was over, his
    // charged lunge ran the length of the block into the pit.
    if (!entry || entry->m_stateCount <= 0 || m_fighter->GetState().GetState() != entry->m_states[0]) return;
    // In the air the steer is the drift that lands the body; on a deadly end's lip every way is
    // risky and the steer off it is what keeps the body on.
    if (!m_fighter->IsOnGround()) return;
    const int32 back = -m_pressDirection;
    const int32 button = back < 0 ? BattleAICommandInput::kButton_Left : BattleAICommandInput::kButton_Right;
    if (m_input->IsDown(button) && IsRowRisky(m_startupRow, back) && !IsRowRisky(m_startupRow, m_pressDirection))
        m_input->Release(button);
}

bool BattleAIBrain::IsOverOwnLostFall() const {
    if (m_fighter->IsOnGround() || m_blownSinceGround) return false;
    // Only while something of its own is to carry it across: a route's jump or drop being
    // flown, or the first updates off an end (before the flight is marked). A fall already
    // lost (a move of its own that took it there) is the way back's, a strike among its ways;
    // and one up longer than any jump flies floats, where a move stops little of its drift.
    const bool flown = m_navigator.IsInFlight() && m_airborneCount <= kOwnFallFlightUpdates;
    if (!flown && m_airborneCount > kOwnFallFirstUpdates) return false;
    const f32 feet = m_fighter->GetPosition().y - BattleAINavigator::MoverOf(m_fighter).halfHeight;
    // A move shifts the body a little as it starts (a turn, a first step), and one over a corner
    // holds it by little: a drop lost anywhere within that shift counts, fitted where the body
    // fits. Between walls the graph's body, a margin wider than the box, is caught on a corner by
    // a hair where the box falls free: over the citadel's side gaps only a window 0.2 across
    // drops the box, which looks a margin and half a unit either side stepped over (the diver's
    // shot, turning him on a jump to the left platform, moved him 0.48 off its corner into it).
    const f32 x = m_fighter->GetPosition().x;
    for (f32 shift = -kOwnFallShift; shift <= kOwnFallShift + 0.5f * kOwnFallShiftStep; shift += kOwnFallShiftStep) {
        if (m_navigator.IsFallLost(m_navigator.FitBody(x + shift, feet), feet)) return true;
    }
    return false;
}

bool BattleAIBrain::IsParryFatal() const {
    // On the lip of an end that kills, the parry's stand lets the body slip off the corner; one
    // pressed as a route's leap over the void is about to take off comes out in its air.
    // Near such an end, the parry's stand and the counter after it carry the body on to the lip
    // and past it (the king and the shield fighter beside the citadel's side gaps).
    if (m_fighter->IsOnGround() && !m_navigator.IsInFlight()) {
        // On the run, the slide comes first.
        const f32 vx = m_groundSpeedX;
        const int32 way = std::fabs(vx) > kAirStopSpeed ? (vx < 0.0f ? -1 : 1) : 0;
        const f32 slide = std::fabs(vx) * kParryRunSlideTime;
        return m_navigator.GetDeadlyLipSide(m_fighter) != 0 || m_navigator.IsLeapingOverVoid(m_fighter) ||
               m_navigator.IsEdgeDeadly(m_fighter, -1, kParryEdgeRoom + (way < 0 ? slide : 0.0f)) ||
               m_navigator.IsEdgeDeadly(m_fighter, 1, kParryEdgeRoom + (way > 0 ? slide : 0.0f)) || IsParryPushedOff();
    }
    const f32 feet = m_fighter->GetPosition().y - BattleAINavigator::MoverOf(m_fighter).halfHeight;
    const f32 x = m_fighter->GetPosition().x;
    if (m_navigator.IsFallDeadly(x, feet) || m_navigator.IsFlightOverVoid(x, feet)) return true;
    // Over a gap the box falls down and the graph's wider body does not (the citadel's side gaps),
    // or over a corner the body holds by less than that margin, the parry's hang and its miss come
    // down there: pressed in the air over the side gaps, hung still, they fell down the gap or
    // slipped off the platform's corner in the miss.
    if (IsParryHungOverLostFall()) return true;
    // The fighter's own means carry the body across, which its velocity does not show: read
    // from where it was.
    const f32 vx = m_speedX;
    if (std::fabs(vx) <= kAirStopSpeed) return false;
    // The parry's hang keeps the body's speed across, and so does its miss until it lands: run
    // off the right block at a foe, the alchemist girl's parry hung on 3.4 past its end and its
    // miss came down the side gap. Looked at along the whole way, not where it ends only.
    const f32 drift = std::max(kAirStopDrift, std::fabs(vx) * kParryDriftTime);
    return IsParryDriftLost(vx < 0.0f ? -1 : 1, 0.0f, drift + kEdgeCarryMargin, kCarryPathStep, true);
}

bool BattleAIBrain::IsParryHungOverLostFall() const { return IsParryDriftLost(1, 0.0f, 0.0f, kCarryPathStep, false); }

bool BattleAIBrain::IsParryDriftLost(int32 direction, f32 first, f32 reach, f32 step, bool wallStops) const {
    const BattleNavGraph* graph = m_navigator.GetGraph();
    if (!graph || step <= 0.0f) return false;
    const BattleNavMover mover = BattleAINavigator::MoverOf(m_fighter);
    const f32 feet = m_fighter->GetPosition().y - mover.halfHeight;
    const f32 x = m_fighter->GetPosition().x;
    for (f32 d = first; d <= reach; d += step) {
        const f32 px = x + f32(direction) * d;
        if (wallStops && !graph->IsBodyClear(px, feet + kCarryPathLift)) return false;
        // Only a fall that kills (a hazard under the drift costs a blow, a parry's miss as much).
        // The graph's body, wider than the box, sticks between the walls of a gap the box falls
        // down (the citadel's side gaps): looked at that margin either side, fitted where it fits.
        for (f32 shift : {0.0f, -mover.margin, mover.margin}) {
            if (m_navigator.IsFallLost(m_navigator.FitBody(px + shift, feet), feet)) return true;
        }
    }
    return false;
}

bool BattleAIBrain::IsParryPushedOff() const {
    // A parry stands where it is, and a body that walks into it pushes it along the ground for
    // as long as the parry and its miss last (the reaper's, pushed 2.7 into the middle pit by one
    // walking at him); one coming down beside it pushes it too. A body that close is seen a
    // think before it moves (the whip fighter's foe stood still beside him as he parried, then
    // walked him into the pit), so any body beside counts.
    for (int32 side : {-1, 1}) {
        if (BattleAINavigator::IsBodyBeside(m_fighter, side, kParryPushNear, kParryPushHeadroom) &&
            m_navigator.IsEdgeDeadly(m_fighter, -side, kParryPushRoom))
            return true;
    }
    return false;
}

bool BattleAIBrain::IsFallOntoKill(const BattleNavGraph& graph, int32 side) const {
    auto* screen = dynamic_cast<gkEnv*>(m_fighter->GetEnv());
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    if (!world) return false;
    const tbActor* own = m_fighter->GetAIOwnKillBody();
    const BattleNavMover mover = BattleAINavigator::MoverOf(m_fighter);
    BattleNavGraph::Launch fall;
    fall.x = m_fighter->GetPosition().x;
    fall.feetY = m_fighter->GetPosition().y - mover.halfHeight;
    fall.vy = m_fighter->GetBodyVelocity().y;
    fall.steerX = fall.x + f32(side) * kFallSteerFar;
    const BattleNavGraph::Flight f = graph.Fly(fall);
    if (f.lost) {
        // The flight stops where the body first meets a kill box: read with the arena while it
        // stood, the tank is one that moves, where a fall into a pit or off the arena meets one
        // that stays put (the way back's to judge). A fighter riding its own cannot tell it
        // from another's there.
        if (own) return false;
        const f32 left = f.bodyX - mover.halfWidth, right = f.bodyX + mover.halfWidth;
        const f32 bottom = f.feetY, top = f.feetY + 2.0f * mover.halfHeight;
        for (const BattleNavArena::Box& b : graph.GetArena().boxes) {
            if (b.kind != BattleNavArena::kBox_Kill || !b.moving) continue;
            if (right > b.left && left < b.right && top > b.bottom && bottom < b.top) return true;
        }
        return false;
    }
    // Formed since the arena was read, it stands on ground the fall lands on, looked at there.
    if (f.surface < 0) return false;
    const tbVector3 stand(f.bodyX, f.feetY + mover.halfHeight, m_fighter->GetPosition().z);
    tbShapeQuery query;
    world->QueryShapeInto(query, tbShape(stand, mover.halfWidth, mover.halfHeight, 1.0f), kPhysCategory_Kill, true,
                          false, 0);
    for (int32 i = 0; i < query.m_count; ++i) {
        if (query.m_found[i] && query.m_found[i]->GetOwner() != own) return true;
    }
    return false;
}

bool BattleAIBrain::KeepFallOffKill() {
    const BattleNavGraph* graph = m_navigator.GetGraph();
    if (!graph || !m_input || m_fighter->IsOnGround()) return false;
    // The pumbis rides his tank onto the citadel's goo strips, and a blow that knocks him off
    // leaves it lying there a moment: coming down on it by a route's jump or drop flown at him,
    // or by the drift of a swipe pressed on the way, knocked the others out (29 of the 45
    // knock-outs by the goo of his line-up over 3,840 seeded minutes). A route's flight lands
    // where its plan says and never looks at the tank, which moves.
    using B = BattleAICommandInput;
    const bool left = m_input->IsDown(B::kButton_Left), right = m_input->IsDown(B::kButton_Right);
    const int32 held = left == right ? 0 : (left ? -1 : 1);
    if (!IsFallOntoKill(*graph, held)) return false;
    const tbVector3 at = m_fighter->GetPosition();
    const f32 feet = at.y - BattleAINavigator::MoverOf(m_fighter).halfHeight;
    const f32 vy = m_fighter->GetBodyVelocity().y;
    for (const int32 way : {0, -1, 1}) {
        if (way == held || m_navigator.IsFlightDeadly(*graph, at, feet, vy, way) || IsFallOntoKill(*graph, way))
            continue;
        m_input->Release(B::kButton_Left);
        m_input->Release(B::kButton_Right);
        if (way != 0) m_input->Press(way < 0 ? B::kButton_Left : B::kButton_Right);
        return true;
    }
    return false;
}
