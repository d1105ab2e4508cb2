#pragma once

#include "core/tbTypes.h"
#include "fighters/BattleAISteer.h"
#include "math/tbVector3.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavMover.h"

class BattleAICommandInput;
class BattleNavManager;
class btPlayer;

/// The travel part of a computer fighter's brain: follows a route over the arena's navigation
/// data (the graph of the current BattleNavManager for the fighter's own movement) toward a
/// target point and says each frame which stick direction and jump that takes. It plans when it
/// has no route, when the target's surface changes or the target moves far, when the arena
/// changes, when the fighter is not where the route expects it (knocked off it) and now and
/// then on the way; with no route it travels straight at the target, hopping over what stops
/// it, and off the arena it steers back toward the nearest ledge.
class BattleAINavigator {
public:
    /// Closer than this (on the target's surface) is there.
    static constexpr f32 kArriveDistance = 0.5f;
    /// Seconds between plans while a route is followed.
    static constexpr f32 kReplanInterval = 1.0f;
    /// Seconds of running into something without moving before the fighter hops.
    static constexpr f32 kStuckTime = 0.5f;
    /// Seconds a jump may still stand on its take-off surface before it counts as failed.
    static constexpr f32 kTakeoffTime = 0.15f;

    /// Forgets the current route (after a respawn, a teleport or a knock-back).
    void Reset();
    /// Seconds a route's jump costs more than its flight: a fighter that would rather run
    /// takes a walk or a drop where one is nearly as quick. A change plans anew.
    void SetJumpPenalty(f32 seconds) {
        if (seconds == m_jumpPenalty) return;
        m_jumpPenalty = seconds;
        m_replan = true;
    }
    /// One frame of travel of `fighter` toward `target`; fills `out`.
    void Steer(btPlayer* fighter, const tbVector3& target, f32 dt, BattleAISteer* out);

    /// Presses `steer` onto a pad whose update for the frame has run: the stick's direction and
    /// up, down and jump pressed while wanted (a button already down stays held, so a jump is
    /// held as long as asked) and released when not; the special (button 6) only tapped, as the
    /// brain's items use it too. Attack and parry are left alone.
    static void Press(const BattleAISteer& steer, BattleAICommandInput* input);
    /// The fighter's movement block, gravity, fall cap and body as the graph plans with them.
    static BattleNavMover MoverOf(const btPlayer* fighter);

    bool HasRoute() const { return m_hasRoute; }
    /// Whether the brain holds a charged row's buttons (its move is still to go off).
    void SetChargeHeld(bool held) { m_chargeHeld = held; }
    /// Whether a route's jump or drop is being flown (its landing planned).
    bool IsInFlight() const { return m_inFlight; }
    /// Where the route's jump or drop being flown comes down (while in flight).
    f32 GetFlightLandX() const { return m_flightLink.landX; }
    /// Whether the route's drop being flown over a fall that is lost has met another body come into
    /// its way since the take-off (the take-off's check saw none), where the fall from here lands:
    /// the drift toward its landing is then best let go.
    bool IsFlightDropMetByBody(const btPlayer* fighter) const;
    /// Whether the route's jump being flown rises onto a higher surface the route goes on from,
    /// and a body with its middle at `x` is still beside that surface's end (come down by a
    /// narrow block's corner, within the stick's dead band of its landing); false out of flight.
    bool IsBesideFlightLanding(f32 x) const;
    /// Whether the route's jump or drop being flown passes over the void between `x` and where
    /// it lands (a fall straight down from somewhere on the way, feet at `feet`, is lost): such a
    /// flight lands by its arc, which a move or a parry breaks (a jump onto a platform over a pit
    /// cut short falls into the pit).
    bool IsFlightOverVoid(f32 x, f32 feet) const;
    /// Whether the fighter on the ground near the end its route's next drop leaves from, off an
    /// end that kills, would drop onto another fighter's body (standing where it lands, or rising
    /// from there): the body stops the drop short, over the void. On the take-off end's lip, only
    /// while such a body's box presses against it there. A drop onto a crowded ledge (see
    /// `IsLandingCrowded`) waits as well, whatever lies under its take-off end.
    bool IsDropIntoABody(const btPlayer* fighter) const;
    /// Whether `link` lands on a ledge too narrow for two bodies side by side, an end of which
    /// loses a body, that another fighter's body stands on or comes down on: pressed together
    /// there, one of the two is pushed past the end.
    bool IsLandingCrowded(const btPlayer* fighter, const BattleNavGraph::Link& link) const;
    /// Whether a fighter other than `fighter`, alive in the match, has its body in the box
    /// (world units, edges excluded).
    static bool IsOtherBodyIn(const btPlayer* fighter, f32 left, f32 right, f32 bottom, f32 top);
    /// Whether another fighter's body, its middle on `side` of `fighter`'s, is within `near` of
    /// it (or overlaps it), level with it or up to `headroom` above its head.
    static bool IsBodyBeside(const btPlayer* fighter, int32 side, f32 near, f32 headroom);
    /// As `IsBodyBeside`, counting only a body moving across toward `fighter` at `closing` a
    /// second or faster (its run and its body's own speed).
    static bool IsBodyClosingIn(const btPlayer* fighter, int32 side, f32 near, f32 headroom, f32 closing);
    /// Whether the fighter on the ground is about to take the route's next jump or drop (within
    /// a few frames' run of its take-off) and that flight passes over the void; `way` (if given)
    /// gets the way across it leaps.
    bool IsLeapingOverVoid(const btPlayer* fighter, int32* way = nullptr) const;
    /// From a body off the arena, its middle at `x` and its feet at `feet`, to where it is steered
    /// back: a little inside the nearest ledge, which is put in `surface`. False with no surface.
    static bool AimAtLedge(const BattleNavGraph& graph, f32 x, f32 feet, tbVector3* toLedge, int32* surface);
    /// Whether a body in the air, its middle past the end of the surface under it, is lost falling
    /// from there with the stick held `moveX` (slips off corners counted).
    bool IsSlipBesideWallLost(const BattleNavGraph& graph, const tbVector3& at, f32 feet, f32 vy, int32 moveX) const;
    /// The graph the last steer planned on (none before, or on an arena without one).
    const BattleNavGraph* GetGraph() const { return m_graph; }
    /// Whether a fighter standing on the ground would be lost (a kill box, the fall below the
    /// arena, a hazard) walking off the end of its surface on side `side` (+1 right, -1 left)
    /// that lies within `within` of it (or that its middle has passed); false on the ground's far
    /// side of that or off the ground.
    bool IsEdgeDeadly(const btPlayer* fighter, int32 side, f32 within) const;
    /// The side (-1 left, +1 right) past whose end of its standing surface the body's middle
    /// stands, on its corner; 0 within the surface or off the ground.
    int32 GetLipSide(const btPlayer* fighter) const;
    /// The side (+1 right, -1 left, 0 neither) of the fighter's surface whose end its middle
    /// stands past, where a drop is lost: a body on that lip slips off as soon as it leaves the
    /// ground (a move that lifts it, a hop).
    int32 GetDeadlyLipSide(const btPlayer* fighter) const;
    /// Whether a body dropped straight from its feet at (x, feetY) is lost (no wrap catches it)
    /// or lands on a hazard; false before the first steer has found the graph.
    bool IsFallDeadly(f32 x, f32 feetY) const { return m_graph && IsDropDeadly(x, feetY, -1); }
    /// Whether a body dropped straight from its feet at (x, feetY) is lost (no wrap catches it);
    /// a hazard under it, which hurts but holds it up, is no loss here.
    bool IsFallLost(f32 x, f32 feetY) const;
    /// Whether a fall from anywhere `from` to `to` along `way` (-1, 0 or 1) from `x`, looked at every
    /// `step` from `from` and the body fitted clear of walls, is lost.
    bool IsFallLostAlong(f32 x, f32 feetY, int32 way, f32 from, f32 to, f32 step) const;
    /// Whether a body let down from `x` with its feet at `feetY`, coming down on ground and
    /// sliding on `slide` toward `side` there, slides over an end whose fall is lost; false when
    /// it comes down on nothing (that is the way back's to judge).
    bool IsLandingSlideLost(f32 x, f32 feetY, int32 side, f32 slide) const;
    /// Whether a body flown from `at` (feet at `feet`, rising at `vy`) with the stick held
    /// `moveX` is lost or comes down on a hazard.
    bool IsFlightDeadly(const BattleNavGraph& graph, const tbVector3& at, f32 feet, f32 vy, int32 moveX) const;
    /// `x`, or where within a half body of it the body standing at `feetY` is clear of the walls
    /// (a body in a gap about its own width beside a wall fits only where it fits).
    f32 FitBody(f32 x, f32 feetY) const;
    /// `x` moved on toward `way` (-1 or 1) while the body standing at `feetY` stays clear of the
    /// walls: where a move's flight, stepped across by more than a wall's skin, stops against
    /// the wall it met (judged a step short, a body beside a gap about its own width reads as
    /// over the surface across it).
    static f32 SlideToWall(const BattleNavGraph& graph, f32 x, f32 feetY, f32 way);
    const BattleNavGraph::Route& GetRoute() const { return m_route; }
    /// The route's next link (the one being taken while in the air).
    int32 GetStep() const { return m_step; }
    /// How many plans the navigator made.
    int32 GetPlanCount() const { return m_plans; }

private:
    /// The surface a grounded fighter stands on, its box holding the end its middle has passed
    /// too; -1 for none.
    int32 FindGroundSurface(const btPlayer* fighter) const;
    /// The surface the grounded fighter stands on when the end on `side` lies within `within` of
    /// its middle (or its middle has passed it); -1 otherwise.
    int32 FindSurfaceNearEnd(const btPlayer* fighter, int32 side, f32 within) const;
    /// Whether a body stepped slowly off `surface`'s end on `side` is lost (or, with `hazards`,
    /// comes down on a hazard): straight down from just past it, or against the wall beside a gap
    /// about a body wide.
    bool IsEndDeadly(int32 surface, int32 side, bool hazards) const;
    /// Whether `surface` is a ledge too narrow for two bodies side by side, an end of which loses
    /// a body, with another fighter's body on it or coming down on it from up to `over` (and a
    /// body's height and some headroom above that).
    bool IsLedgeCrowded(const btPlayer* fighter, int32 surface, f32 over) const;
    /// The route's jump off `surface` onto ground wide enough for two that lands there flown from
    /// where the grounded fighter stands (taken off from there, its hold the one that does); the
    /// quickest of them in `leap`.
    bool FindLedgeLeap(const btPlayer* fighter, int32 surface, BattleNavGraph::Link* leap) const;
    /// On a crowded ledge (`IsLedgeCrowded`), presses a jump off it at once from where the
    /// fighter stands, toward ground wide enough for two: walked to the ledge's end first, the
    /// fighter was pushed over it by the other body. True while it steers.
    bool LeaveCrowdedLedge(const btPlayer* fighter, int32 surface, BattleAISteer* out);
    /// Whether the route's next link is a drop off `surface` across a deadly fall whose take-off
    /// end the grounded fighter's middle has passed.
    bool IsDropUnderWay(const btPlayer* fighter, int32 surface) const;
    /// A body dropped straight from its feet at (x, feetY), landing on no surface `ignore`: lost
    /// or on a hazard.
    bool IsDropDeadly(f32 x, f32 feetY, int32 ignore) const;
    /// Whether a body flown from `launch` is lost or ends on a hazard, slipping off a surface it
    /// comes down on with no more than a corner.
    static bool IsLaunchDeadly(const BattleNavGraph& graph, const BattleNavGraph::Launch& launch);
    /// The flight from `launch`, flown on from where a body that came down on no more than a
    /// surface's corner slips off it.
    static BattleNavGraph::Flight FlyAndSlip(const BattleNavGraph& graph, const BattleNavGraph::Launch& launch);
    void Plan(const BattleNavGraph& graph, int32 surface, f32 x, int32 goal, f32 goalX);
    void SteerStraight(const tbVector3& at, const tbVector3& target, bool grounded, BattleAISteer* out);
    void SteerOffStage(const btPlayer* fighter, const BattleNavGraph& graph, const tbVector3& at, f32 vy,
                       BattleAISteer* out);
    /// The surface the fighter stands on, or the nearest close one where the arena moved
    /// since it was read; -1 for none.
    int32 StandingSurface(const BattleNavGraph& graph, const tbVector3& at, f32 feet) const;
    /// What one steer reads of the fighter and its goal, for its steps.
    struct SteerRead {
        tbVector3 at;      ///< the body's middle
        tbVector3 target;  ///< the travel point
        f32 feet = 0.0f;
        f32 lastFeet = 0.0f, lastX = 0.0f;  ///< at the last steer
        f32 halfHeight = 0.0f;
        f32 dt = 0.0f;
        bool grounded = false;
        int32 surface = -1;  ///< stood on
        int32 goal = -1;     ///< the target's surface, `goalX` on it
        f32 goalX = 0.0f;
    };
    /// Off the ground (or on none of the graph's surfaces): a flight under way, a hop, or the
    /// way back to a ledge.
    void SteerInAir(btPlayer* fighter, const BattleNavGraph& graph, const SteerRead& read, BattleAISteer* out);
    /// Landed back on the surface a route jump leaves from before it took: true while the jump
    /// is still held for its take-off.
    bool HoldTakeoff(btPlayer* fighter, const BattleNavGraph& graph, int32 surface, const tbVector3& at, f32 dt,
                     BattleAISteer* out);
    /// On the ground: along the route to the goal's surface, replanned as it goes.
    void SteerOnGround(btPlayer* fighter, const BattleNavGraph& graph, const SteerRead& read, BattleAISteer* out);
    void SteerGrounded(const BattleNavGraph& graph, int32 surface, const tbVector3& at, const tbVector3& target,
                       BattleAISteer* out);
    /// Whether a body at `at` has sunk below the top of the surface `from` it left, with
    /// nothing under it (into a gap in the floor).
    static bool IsSunkInGap(const BattleNavGraph& graph, int32 from, const tbVector3& at);
    /// The way to a jump's landing the stick holds before the jump has left `from` (none for a
    /// body hanging past the end it would leave by).
    static int32 TowardLanding(const BattleNavGraph::Surface& from, f32 x, f32 landX);
    /// In the air, the flight's book kept: a link just left is under way, a wrap passed, a drop down
    /// a gap carried off by a move of the fighter's own, and a flight come up short, over.
    void UpdateFlight(const BattleNavGraph& graph, const tbVector3& at, f32 lastFeet, f32 lastX, f32 vy);
    /// The route's link at the current step is under way from this frame.
    void StartFlight(const BattleNavGraph::Link& link);
    /// The flight being flown is over before it lands (its arc broken): the steer makes for the
    /// ground as a drift of its own until the body stands again.
    void GiveUpFlight();
    void SteerAirborne(const BattleNavGraph& graph, const tbVector3& at, f32 vy, const tbVector3& target,
                       BattleAISteer* out);
    /// Runs the flown link's clock a frame of `dt`, the body rising at `vy` on the ground or in
    /// the air: a jump's waits for its rise.
    void RunFlightTime(f32 vy, bool grounded, f32 dt);
    /// Whether a body falling at `vy` with its feet at (x, feet), at `lastFeet` the frame before,
    /// is on its landing frame: its middle over a surface whose top its feet passed since.
    static bool IsLanding(const BattleNavGraph& graph, f32 x, f32 feet, f32 lastFeet, f32 vy);
    /// In the air over ground, lets go of (or turns back) a stick that would carry the fighter out
    /// over the void.
    void KeepOverGround(const BattleNavGraph& graph, const tbVector3& at, f32 feet, f32 vy, BattleAISteer* out) const;
    /// In a parry in the air (its hold, its miss, its counter), lets go of a stick whose drift
    /// would bring the body over a drop that kills.
    void KeepParryOverGround(const tbVector3& at, f32 feet, BattleAISteer* out) const;
    void WatchStuck(const tbVector3& at, bool grounded, f32 dt, BattleAISteer* out);

    const BattleNavGraph* m_graph = nullptr;
    uint32 m_revision = 0;
    BattleNavGraph::Route m_route;
    bool m_hasRoute = false;
    bool m_replan = true;
    int32 m_step = 0;
    int32 m_routeGoal = -1;
    f32 m_routeGoalX = 0.0f;
    /// The surface the last plan started from.
    int32 m_planSurface = -1;
    f32 m_planAge = 0.0f;
    int32 m_plans = 0;
    f32 m_jumpPenalty = 0.0f;
    /// The link being flown (its route step), and the time since take-off.
    int32 m_flying = -1;
    f32 m_flightTime = 0.0f;
    /// Seconds the fighter has stood on its take-off surface since a jump's press, and whether
    /// it has been in the air since.
    f32 m_takeoffWait = 0.0f;
    bool m_flightAirborne = false;
    /// The jump being flown has been seen rising (its hold's time runs).
    bool m_risen = false;
    /// The link being flown, kept whole: a flight goes on when the graph is built anew under it.
    BattleNavGraph::Link m_flightLink;
    bool m_inFlight = false;
    /// The flight being flown has come out of the wrap it passes.
    bool m_flightWrapped = false;
    /// A drop through a wrap was given up (the fighter rose, or held a charge through it): none
    /// starts again before it stands.
    bool m_flightGivenUp = false;
    /// The brain holds a charged row's buttons.
    bool m_chargeHeld = false;
    /// The flight's air jump was pressed.
    bool m_airJumped = false;
    f32 m_dt = 0.0f;
    /// The last frame's position, the time spent pushing without moving, and a hop's hold.
    tbVector3 m_last;
    bool m_hasLast = false;
    f32 m_stuckTime = 0.0f;
    f32 m_hopTime = 0.0f;
    /// Recovery jumps are pressed afresh: the button goes up for a frame between them.
    bool m_jumpWasDown = false;
    /// Where the fighter's feet were at the last steer.
    f32 m_lastFeet = 0.0f;
    f32 m_lastX = 0.0f;
    bool m_hasLastFeet = false;
};
