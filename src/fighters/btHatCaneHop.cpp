// The computer hat knight's cane hop against a fighter tossing teacups. Measured against a held
// fighter set down at offsets from a tapping one, the tosses strike the air from half a unit to
// six ahead of it up to seven above: every way in on foot crosses them. Nothing strikes a hopping
// fighter, so the computer hops from where it is straight to a point just behind the target; each
// bounce on the target strikes it and throws the hopper up again, and when a hop's time runs out
// the next starts at once.

#include <algorithm>
#include <cmath>

#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/btHat.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "versus/BattleNavGraph.h"

namespace {

constexpr int32 kHopRow = 4, kSwapRow = 5;
/// How far across and up an opponent may be for the hop plan to take it on.
constexpr f32 kHopReachX = 14.0f, kHopReachUp = 8.0f;
/// Knocked off long after the blow (no recovery window left) with his feet more than this
/// below the ledge's top and no farther across than kHopBackAcross from the point inside it,
/// his cane hop pressed as he sinks bounces him up onto the top, where his saucer, pressed near
/// the ledge, glided him in under the lip. From 0.4 to 1.3 below the same came back; level with
/// the ledge (feet less than 0.4 below) the hop loses what the saucer brings back. The set
/// knock-offs so answered start 2 across; farther out is untried.
constexpr f32 kHopBackBelow = 0.8f, kHopBackAcross = 3.0f;
/// The hop back goes on this frame of the flight (the brain's count of frames in the air), its
/// down held this many: from the 2nd, 4th and 5th it came back, from the 6th it was lost.
constexpr int32 kHopBackFrame = 4, kHopBackHold = 6;
/// Knocked off within a blow's recovery window with his feet within this of the ledge's top and
/// less than kSwipeBackAcross from the point inside it, his air attack pressed at once (through
/// the window's burst) and then the drift in with no float bring him onto the top, where his
/// saucer glided him in under it (0.4 and 0.6 came back; the set knock-offs so answered start
/// 2.5 across, farther out is untried). A frame later the attack left him short.
constexpr f32 kSwipeBackLevel = 0.4f, kSwipeBackAcross = 4.0f;
/// How long the attack back is held.
constexpr f32 kSwipeBackPress = 0.1f;
/// Flying away from the ledge faster than this (a blow's flight; his own drift shows nothing in
/// the body's speed), the saucer stays his way back.
constexpr f32 kSaucerWaitFlownOut = 1.0f;
/// How far behind the target the hop comes down.
constexpr f32 kHopBehind = 0.6f;
/// Within this much across of where it steers the hopper holds still.
constexpr f32 kHopOver = 0.3f;
/// The hop steered at a foe as the brain flies it: how long it may fly before it counts as lost,
/// the step (a frame), the lift over the feet at which a wall across its way is looked for, and
/// how much of the box must come down on a surface for it to hold there.
constexpr f32 kHopLookTime = 2.0f, kHopLookStep = 1.0f / 60.0f, kHopLookLift = 0.1f, kHopFootHold = 0.2f;
/// How far past the end of a surface between the hopper and its target it aims, to drop past it.
constexpr f32 kHopClearEnd = 1.2f;
/// A target this far below a surface between that has no way down past it leaves the way round
/// to the brain.
constexpr f32 kHopWalledBelow = 1.0f;
/// How long after a hop the fighter waits to be free to hop again.
constexpr f32 kHopGap = 0.3f;
/// On the ground the hop starts from a jump: pressed this long, and down once the fighter is up
/// (given up after the wait).
constexpr f32 kHopJumpPress = 0.05f, kHopJumpWait = 0.3f;
/// How often a computer that did not hop in looks again, and the power of its skill that gives
/// the share of looks that do.
constexpr f32 kHopLookEvery = 1.0f, kHopLookPower = 0.5f;
/// A plan that has not struck the target for this long is left to the brain for the rest time.
constexpr f32 kHopPlanPatience = 8.0f, kHopPlanRest = 3.0f;
/// How often the plan looks for a battle bomb to leave to the brain: a bomb lies for seconds,
/// and a look scans the arena's bombs.
constexpr f32 kHopBombLookEvery = 0.25f;
/// A wall this close ahead of a tosser's middle turns its cups back up its face; the walls are
/// what a cup meets, less the floors it passes up through.
constexpr f32 kCupWallReach = 2.0f;
/// The heights over a tosser's middle where its cups meet such a wall: the hand's, and the first
/// rise of a cup on its way ahead.
constexpr f32 kCupWallHeights[] = {0.35f, 2.0f};
constexpr uint32 kCupWallMask = kPhysCategory_Level | kPhysCategory_Platform | kPhysCategory_Block;
/// The skill (level 5's) from which the computer hops in on every look at such a tosser.
constexpr f32 kHopWallSkill = 0.5f;
/// The skill (level 5's) from which the wait between looks runs on through a hurt.
constexpr f32 kHopHurtWaitSkill = 0.5f;

}  // namespace

bool btHat::IsAIHopTarget(const tbActor* target) const {
    // The reach it keeps clear of is the teacup toss's: the plan is for a hat knight that tosses.
    const auto* foe = dynamic_cast<const btHat*>(target);
    if (!foe || m_form != kForm_Fancy || foe->GetForm() != kForm_Fancy) return false;
    const tbVector3 d = target->GetPosition() - GetPosition();
    // A hop goes straight for its point: with a hazard between, it bounces off the hazard (on
    // the gym, against the spiked wall over the right platform, or on its top, at a foe on the
    // overhang behind it, for whole tries).
    return std::fabs(d.x) <= kHopReachX && d.y <= kHopReachUp &&
           !IsLineBlocked(GetPosition(), target->GetPosition(), kPhysCategory_Hazard);
}

int32 btHat::AIHopSteer(const BattleAIBrain& brain, const btPlayer& target, bool* walled) const {
    const f32 dx = AIHopGoal(brain, target, walled) - GetPosition().x;
    return std::fabs(dx) <= kHopOver ? 0 : (dx < 0.0f ? -1 : 1);
}

f32 btHat::AIHopGoal(const BattleAIBrain& brain, const btPlayer& target, bool* walled) const {
    if (walled) *walled = false;
    const f32 facing = target.IsFacingLeft() ? -1.0f : 1.0f;
    f32 goal = target.GetPosition().x - facing * kHopBehind;
    const BattleAINavigator& navigator = brain.GetNavigator();
    const f32 targetFeet = target.GetPosition().y - BattleAINavigator::MoverOf(&target).halfHeight;
    // Behind a target at the arena's end lies the void: onto the target then.
    if (navigator.IsFallDeadly(goal, targetFeet)) goal = target.GetPosition().x;
    const BattleNavGraph* graph = navigator.GetGraph();
    if (!graph) return goal;
    // A surface between the hopper and the target below would take the bounce: round its end.
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    for (int32 i = 0; i < graph->GetSurfaceCount(); ++i) {
        const BattleNavGraph::Surface& s = graph->GetSurface(i);
        if (goal >= s.left && goal <= s.right && s.y < feet + 0.1f && s.y > targetFeet + 0.1f) {
            const HopEnd end = AIHopRoundEnd(*graph, s.left, s.right, s.y, feet, targetFeet);
            // A target with no ground under it (falling past the arena's floor) has no way
            // down to it to look for.
            if (walled)
                *walled = end.walled && graph->FindSurfaceBelow(target.GetPosition().x, targetFeet + kHopLookLift) >= 0;
            return end.x;
        }
    }
    return goal;
}

btHat::HopEnd btHat::AIHopRoundEnd(const BattleNavGraph& graph, f32 blockLeft, f32 blockRight, f32 blockTop, f32 feet,
                                   f32 targetFeet) const {
    const f32 x = GetPosition().x;
    const auto between = [&](const BattleNavGraph::Surface& s) { return s.y < feet + 0.1f && s.y > targetFeet + 0.1f; };
    // The end rounded must let the whole body down to the surface rounded: past the near end of
    // the side platform under him, the colosseum's high ledge lay 1.6 off, and the hopper bounced
    // on its corner for whole plans. Where a surface in between higher than the one rounded lies
    // under the body there, its far end goes instead if it has room (straight down from it, ground
    // at the target's level or lower: no wall's inside, no void, no hazard); else the near one as
    // before. Lower ones are rounded in their turn as he comes down to them. The nearest roomy end
    // of any surface in between was tried: on the gym it lay behind him, away from a foe on the
    // corner step, and the hops back and forth never reached it.
    const f32 half = BattleAINavigator::MoverOf(this).halfWidth;
    const auto crowded = [&](f32 at) {
        for (int32 i = 0; i < graph.GetSurfaceCount(); ++i) {
            const BattleNavGraph::Surface& s = graph.GetSurface(i);
            if (between(s) && s.y > blockTop + 0.1f && at + half > s.left && at - half < s.right) return true;
        }
        return false;
    };
    const auto clear = [&](f32 at) {
        const int32 below = graph.FindSurfaceBelow(at, feet);
        return below >= 0 && !graph.GetSurface(below).hazard && graph.GetSurface(below).y <= targetFeet + 0.1f &&
               !crowded(at);
    };
    const f32 left = blockLeft - kHopClearEnd, right = blockRight + kHopClearEnd;
    const f32 nearEnd = std::fabs(x - left) < std::fabs(x - right) ? left : right;
    const f32 farEnd = nearEnd == left ? right : left;
    // A surface built into a wall has no room past that end: on the lab's side ledge, over a
    // tosser by the wall below, the hopper steered into the wall and bounced on the ledge for
    // whole plans in the cups' reach.
    const bool walled = !graph.IsBodyClear(nearEnd, blockTop + kHopLookLift);
    if (!crowded(nearEnd) && !walled) return {nearEnd, false};
    if (clear(farEnd)) return {farEnd, false};
    // Only over a target well below: a hop landing sinks the feet a little into the ground it
    // shares with a target, which then reads as between them.
    return {nearEnd, walled && blockTop - targetFeet > kHopWalledBelow};
}

bool btHat::IsAIHopFallDeadly(const BattleAIBrain& brain, const btPlayer* target) const {
    const BattleNavGraph* graph = brain.GetNavigator().GetGraph();
    if (!graph) return false;
    BattleNavGraph::Launch launch;
    launch.x = launch.steerX = GetPosition().x;
    launch.feetY = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    BattleNavGraph::Flight f = graph->Fly(launch);
    // Off the arena below, the brain's way back takes over.
    if (f.lost) return true;
    const bool plan = target && IsAIHopTarget(target);
    // A hop the brain chose at anyone else is held steered straight at it all the way down.
    if (target && !plan && IsAIHopSteerLost(brain.GetNavigator(), target->GetPosition().x)) return true;
    if (f.surface < 0 || !graph->GetSurface(f.surface).hazard) return false;
    if (!plan) return true;
    // A hop at a tosser is steered to its point all the way down: a hazard straight below it,
    // passed over on its way, is not where it comes down.
    launch.vy = VelocityY();
    launch.steerX = AIHopGoal(brain, *target);
    f = graph->Fly(launch);
    return f.lost || (f.surface >= 0 && graph->GetSurface(f.surface).hazard);
}

bool btHat::IsAIHopSteerLost(const BattleAINavigator& navigator, f32 goalX) const {
    // Steered from over the citadel's side platforms at a foe on the floor's end beyond the side
    // gap, the hop crossed the gap below the floor's top and came down against its face, where
    // straight down it lands on the platform. Stepped as the body moves: across at the walk
    // speed to its point, falling as any body falls; a wall across stops it against its face.
    const BattleNavGraph& graph = *navigator.GetGraph();
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const f32 box = mover.FeetHalfWidth();
    f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight, vy = VelocityY();
    f32 lowest = feet;
    for (int32 i = 0; i < graph.GetSurfaceCount(); ++i) lowest = std::min(lowest, graph.GetSurface(i).y);
    for (f32 t = 0.0f; t < kHopLookTime; t += kHopLookStep) {
        const f32 want = goalX - x, run = mover.walkSpeed * kHopLookStep;
        const f32 dx = std::fabs(want) <= run ? want : std::copysign(run, want);
        vy = std::max(vy + mover.gravity * kHopLookStep, mover.maxFall);
        const f32 lastFeet = feet;
        feet += vy * kHopLookStep;
        if (graph.IsBodyClear(x + dx, feet + kHopLookLift))
            x += dx;
        else if (dx != 0.0f)
            x = BattleAINavigator::SlideToWall(graph, x, feet + kHopLookLift, dx < 0.0f ? -1.0f : 1.0f);
        if (vy >= 0.0f) continue;
        const int32 below = graph.FindSurfaceBelow(x, lastFeet);
        if (below >= 0 && graph.GetSurface(below).y >= feet) {
            // Down on no more than a corner, the box slips off it.
            const BattleNavGraph::Surface& s = graph.GetSurface(below);
            if (std::fmin(x + box, s.right) - std::fmax(x - box, s.left) >= kHopFootHold) return false;
        }
        // Under all the ground there is, what is below is the arena's to say (from there, so that
        // a corner the box slipped past does not read as caught by the wider graph body).
        if (feet < lowest) return navigator.IsFallDeadly(x, feet);
    }
    return true;
}

void btHat::OnAIAttackEnd(int32 row) {
    // The brain's own press of the hop lasts the row's few frames: let go then, the hopper hangs
    // in the air over a tosser, in its cups' reach, open to them. The plan holds that hop on
    // from here (down again at once, before the fighter reads its pad) for its drawn time.
    const BattleAIBrain* brain = GetBrain();
    if (row != kHopRow || !brain || m_state.GetState() != kState_CaneHop || !IsAIHopHandedOver(brain->GetTarget()))
        return;
    m_aiInput.Press(BattleAICommandInput::kButton_Down);
}

bool btHat::IsAIHopHandedOver(const tbActor* target) const {
    // Only a hop coming down on a tosser below: there the tap lets go over its tosses. Level with
    // it (a hat knight against another) the brain's hop as a tap was kept: held, it made a
    // lower level's fight as safe as a higher one's.
    if (!IsAIHopTarget(target)) return false;
    const f32 bodyHeight = 2.0f * BattleAINavigator::MoverOf(this).halfHeight;
    return target->GetPosition().y < GetPosition().y - bodyHeight;
}

bool btHat::IsAITossingFoe(const tbActor* target) {
    const auto* foe = dynamic_cast<const btHat*>(target);
    return foe && foe->GetForm() == kForm_Fancy;
}

bool btHat::AIQuery140(const BattleAIOpportunity& o) const {
    // Only the fancy form's hop comes through a teacup tosser's reach: against one the fancy
    // form keeps its hat wherever the tosser stands, and the military form swaps before anything.
    if (!IsAITossingFoe(o.target)) return true;
    return m_form == kForm_Military ? o.row == kSwapRow : o.row != kSwapRow;
}

bool btHat::WatchAIHopPlan(const btPlayer* target, f32 dt) {
    using B = BattleAICommandInput;
    if (m_aiHopRest > 0.0f) {
        m_aiHopRest -= dt;
        return false;
    }
    const f32 health = target ? target->GetCombat().GetHealth() : 0.0f;
    const bool struck = target == m_aiHopFoe.Get() && health < m_aiHopFoeHealth;
    m_aiHopFoe.Set(const_cast<btPlayer*>(target));
    m_aiHopFoeHealth = health;
    m_aiHopIdle = struck ? 0.0f : m_aiHopIdle + dt;
    if (m_aiHopIdle < kHopPlanPatience) return true;
    // A plan that strikes nothing (the target out of the hop's way, a wall between) is left to
    // the brain a while.
    m_aiHopIdle = 0.0f;
    m_aiHopRest = kHopPlanRest;
    m_aiHopJumpTime = 0.0f;
    m_aiHopPressed = false;
    for (int32 button : {B::kButton_Down, B::kButton_Left, B::kButton_Right}) m_aiInput.Release(button);
    return false;
}

bool btHat::IsAIWallTosser(const btPlayer& target) const {
    if (!target.GetObjectRefs().IsAnySet(kGroup_TeaCup)) return false;
    const f32 facing = target.IsFacingLeft() ? -1.0f : 1.0f;
    for (const f32 up : kCupWallHeights) {
        const tbVector3 at = target.GetPosition() + tbVector3(0.0f, up, 0.0f);
        if (IsLineBlocked(at, at + tbVector3(facing * kCupWallReach, 0.0f, 0.0f), kCupWallMask)) return true;
    }
    return false;
}

bool btHat::DecideAIHop(const BattleAIBrain& brain, const btPlayer& target, f32 dt) {
    // A less skilled computer sees the way in less often: it takes the hop in a share of its
    // looks (the square root of its skill: level 7 in nine of ten, level 5 in seven, level 3 in
    // half and level 1 never) and fights as the brain does between them. A tosser facing a wall
    // close ahead with its cups out, though, sends them up the wall's face and back over itself:
    // a fighter that comes down there other than in the hop is struck and juggled, so from level
    // 5 the computer hops in on it at every look (below, the same made level 3 a match for 5).
    const bool wall = brain.GetSkill() >= kHopWallSkill && IsAIWallTosser(target);
    m_aiHopLook -= dt;
    if (m_aiHopLook > 0.0f) return wall;
    if (tbRandom::Range(0.0f, 1.0f) < std::pow(brain.GetSkill(), kHopLookPower)) return true;
    m_aiHopLook = kHopLookEvery;
    return wall;
}

bool btHat::IsAIOwnMoveHeld() const {
    // A hop the brain chose at a tosser below is the plan's from its first frame, the plan's rest
    // or not: the brain's parry goes before the plan takes it over, and a parry out of a hop
    // (which nothing strikes) stops the hopper in the air over the tosses.
    const BattleAIBrain* brain = GetBrain();
    if (m_state.GetState() == kState_CaneHop && brain && brain->IsPressingRow() &&
        brain->GetOpportunity().row == kHopRow && IsAIHopHandedOver(brain->GetTarget()))
        return true;
    if (m_aiHopRest > 0.0f) return false;
    if (m_state.GetState() == kState_CaneHop || m_aiHopJumpTime > 0.0f || m_aiHopPressed ||
        (m_aiHopGap > 0.0f && !IsStunStateId(m_state.GetState())))
        return true;
    // About to hop in: the brain's answer to the target's stream of tosses would go first.
    return brain && m_aiHopLook <= 0.0f && !brain->IsPressingRow() && CanAct() && IsAIHopTarget(brain->GetTarget()) &&
           BattleAIAttacks::IsReasonGo(GetMoveBlockReason(kHopRow), brain->GetSkill());
}

bool btHat::StandDownForBomb() {
    // While the plan hops the brain never thinks, so never goes for a bomb: one lying about when
    // no hop is under way is left to the brain, which lights and kicks it with its own strikes.
    // A hop under way goes on: its bounces light the bombs it meets where the fight is, and an
    // opponent hopping there seldom gets clear (ending it for the brain's walk to the bomb cost
    // the mirror with items most of the bombs gone off by the opponent).
    m_aiHopGap = 0.0f;
    return false;
}

bool btHat::CanAIRecover() const {
    // The fancy form's recovery move is the saucer, which stops his drift across while he throws
    // it and, come down in it, slides him on: pressed as the way back as he came down onto the
    // citadel's floor ends over its middle pit and side gaps, the drift that was landing him on the
    // end was gone and the saucer's slide took him off it. Where that drift alone lands him it is
    // not pressed. Within a blow's window, or flown away from the ledge, the blow carries him and
    // the drift is not what brings him back: the saucer is his as before.
    // The military form's special with every javelin out is a stagger that takes his jump and
    // drops him: pressed as the way back as he slipped off the citadel's middle pit's lips, it
    // cut the jump winding up there and he fell into the pit.
    // Nor while that jump winds up, whatever is out: the throw takes it too and holds him where
    // he is. Walked off the citadel's middle pit's lip, or off a side platform's corner toward
    // the floor, in the wind-up of a route's jump, the throw pressed as the way back hung him
    // under the top and let him down into the pit or the side gap; left alone, the jump goes.
    if (m_form == kForm_Military)
        return m_state.GetState() != kState_JumpWindup && !m_objectRefs.AreAllSet(kGroup_Javelin);
    const BattleAIBrain* brain = GetBrain();
    if (IsOnGround() || GetRecoveryWindow() > 0.0f || !brain || !brain->GetNavigator().GetGraph()) return true;
    tbVector3 toLedge;
    if (!brain->FindWayBack(&toLedge)) return true;
    const f32 vx = GetBodyVelocity().x;
    if (vx * toLedge.x < 0.0f && std::fabs(vx) > kSaucerWaitFlownOut) return true;
    return IsAIHopSteerLost(brain->GetNavigator(), GetPosition().x + toLedge.x);
}

bool btHat::GetAIHopBack(const tbVector3& toLedge) const {
    return GetRecoveryWindow() <= 0.0f && toLedge.y > kHopBackBelow && std::fabs(toLedge.x) < kHopBackAcross;
}

bool btHat::GetAISwipeBack(const tbVector3& toLedge) const {
    return GetRecoveryWindow() > 0.0f && std::fabs(toLedge.y) <= kSwipeBackLevel &&
           std::fabs(toLedge.x) < kSwipeBackAcross;
}

bool btHat::UpdateAIHopBack() {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || IsOnGround() || brain->GetOpportunity().moveKind != BattleAIOpportunity::kMove_Recover) {
        m_aiHopBack = m_aiHopBackJudged = m_aiSwipeBack = false;
        return false;
    }
    // Judged once, on the flight's first frame the brain steers back, as its first answer off the
    // arena is (which, for the hop, presses nothing).
    if (!m_aiHopBackJudged) {
        m_aiHopBackJudged = true;
        tbVector3 toLedge;
        if (!brain->FindWayBack(&toLedge)) return false;
        m_aiHopBackDir = toLedge.x < 0.0f ? -1 : 1;
        m_aiHopBack = GetAIHopBack(toLedge);
        m_aiSwipeBack = GetAISwipeBack(toLedge);
        // Pressed at once: the first frame the brain steers back.
        if (m_aiSwipeBack) m_aiInput.Press(BattleAICommandInput::kButton_Attack, kSwipeBackPress);
    }
    if (m_aiSwipeBack) {
        // The stick toward the ledge and no float: held as he sinks, the float kept him under
        // the lip.
        using B = BattleAICommandInput;
        m_aiInput.Release(B::kButton_Jump);
        m_aiInput.Release(B::kButton_Up);
        m_aiInput.Press(m_aiHopBackDir < 0 ? B::kButton_Left : B::kButton_Right);
        return true;
    }
    if (!m_aiHopBack) return false;
    const int32 n = brain->GetAirborneCount();
    if (n < kHopBackFrame || n > kHopBackFrame + kHopBackHold) return false;
    // Down, the stick toward the ledge and the float held as he sinks, as the brain holds it.
    using B = BattleAICommandInput;
    m_aiInput.Press(m_aiHopBackDir < 0 ? B::kButton_Left : B::kButton_Right);
    m_aiInput.Press(B::kButton_Down);
    if (VelocityY() <= 0.0f) m_aiInput.Press(B::kButton_Jump);
    if (n == kHopBackFrame + kHopBackHold) m_aiInput.Release(B::kButton_Down);
    return true;
}

bool btHat::UpdateAICustomAttack(f32 dt) {
    BattleAIBrain* brain = GetBrain();
    if (!brain) return false;
    if (UpdateAIHopBack()) return true;
    const auto* target = dynamic_cast<const btPlayer*>(brain->GetTarget());
    BattleAIOpportunity o;
    o.row = kHopRow;
    o.valid = true;
    o.target = brain->GetTarget();
    // A hop the brain started itself at a tosser is the plan's to hold from its first frame:
    // the row's timed press lets go of down after a tap.
    if (m_state.GetState() == kState_CaneHop && brain->IsPressingRow() && brain->GetOpportunity().row == kHopRow &&
        IsAIHopHandedOver(target))
        m_aiHopRest = 0.0f;
    if (!WatchAIHopPlan(target, dt)) return false;
    m_aiBombLook -= dt;
    if (m_aiBombLook <= 0.0f) {
        m_aiBombLook = kHopBombLookEvery;
        m_aiBombNear = brain->SeesBombWorthATrip();
    }
    const bool hopping = m_state.GetState() == kState_CaneHop || m_aiHopJumpTime > 0.0f || m_aiHopPressed;
    if (!hopping && (m_aiBombNear || brain->IsOnBombTrip())) return StandDownForBomb();
    if (m_state.GetState() != kState_CaneHop) return PressAIHop(*brain, target, o, dt);
    m_aiHopPressed = false;
    return HoldAIHop(*brain, target, o);
}

// Before the hop: a press that started none is let go, a jump waits to leave the ground before
// down goes in, and a new hop starts when the plan and the move's rules allow one.
bool btHat::PressAIHop(BattleAIBrain& brain, const btPlayer* target, const BattleAIOpportunity& o, f32 dt) {
    using B = BattleAICommandInput;
    m_aiHopGap = std::max(0.0f, m_aiHopGap - dt);
    const bool pressed = m_aiHopPressed;
    m_aiHopPressed = false;
    if (m_aiHopJumpTime > 0.0f) {
        // The hop starts in the air: down once the jump has left the ground.
        m_aiHopJumpTime -= dt;
        if (IsOnGround()) return m_aiHopJumpTime > 0.0f;
        m_aiHopJumpTime = 0.0f;
        m_aiHopPressed = true;
        m_aiInput.Press(B::kButton_Down);
        return true;
    }
    if (pressed) {
        // The press started no hop: the brain goes on.
        m_aiInput.Release(B::kButton_Down);
        m_aiHopGap = 0.0f;
        return false;
    }
    if (!IsAIHopTarget(target) || brain.IsPressingRow()) return false;
    // No way down past the surface between (a wall at one end, no room at the other): the
    // brain's own way round goes first.
    bool walled = false;
    AIHopGoal(brain, *target, &walled);
    if (walled) return false;
    // Just out of a hop, the fighter waits to hop again rather than parry or swing: a parry
    // there stops it in the air under the target's tosses.
    const bool gap = m_aiHopGap > 0.0f && !IsStunStateId(m_state.GetState());
    // From level 5 the wait to the next look runs on while the fighter is held in a hurt:
    // stopped there, a computer that had missed one look walked from each cup that struck it
    // into the next, struck again before the look came (below, the same made level 3 nearly
    // a match for 5, as the wall tosser's rule did).
    if (!CanAct() && brain.GetSkill() >= kHopHurtWaitSkill) m_aiHopLook = std::max(0.0f, m_aiHopLook - dt);
    if (!CanAct() || !BattleAIAttacks::IsReasonGo(GetMoveBlockReason(kHopRow), brain.GetSkill())) return gap;
    if (!gap && !DecideAIHop(brain, *target, dt)) return false;
    m_aiInput.ReleaseAll();
    AIQuery131(o);
    if (IsOnGround()) {
        m_aiInput.Press(B::kButton_Jump, kHopJumpPress);
        m_aiHopJumpTime = kHopJumpWait;
        return true;
    }
    m_aiHopPressed = true;
    m_aiInput.Press(B::kButton_Down);
    return true;
}

// In the hop: the hold lasts as the fighter's own hop time says; then it is let go, and a target
// still in reach is hopped at again at once. Over the void the brain's way back takes over.
bool btHat::HoldAIHop(BattleAIBrain& brain, const btPlayer* target, const BattleAIOpportunity& o) {
    using B = BattleAICommandInput;
    if (IsAIHopFallDeadly(brain, target)) {
        ReleaseAIHopButtons();
        return false;
    }
    if (!AIQuery138(o) || !target) {
        ReleaseAIHopButtons();
        m_aiHopGap = IsAIHopTarget(target) ? kHopGap : 0.0f;
        return true;
    }
    m_aiInput.Press(B::kButton_Down);
    // A hop the brain chose against another fighter goes straight at it.
    const f32 toward = target->GetPosition().x - GetPosition().x;
    bool walled = false;
    const int32 steer = IsAIHopTarget(target) ? AIHopSteer(brain, *target, &walled)
                                              : (std::fabs(toward) <= kHopOver ? 0 : (toward < 0.0f ? -1 : 1));
    if (walled) {
        ReleaseAIHopButtons();
        return false;
    }
    m_aiInput.Release(steer < 0 ? B::kButton_Right : B::kButton_Left);
    if (steer != 0) {
        m_aiInput.Press(steer < 0 ? B::kButton_Left : B::kButton_Right);
    } else {
        m_aiInput.Release(B::kButton_Left);
        m_aiInput.Release(B::kButton_Right);
    }
    return true;
}

void btHat::ReleaseAIHopButtons() {
    using B = BattleAICommandInput;
    for (int32 button : {B::kButton_Down, B::kButton_Left, B::kButton_Right}) m_aiInput.Release(button);
}
