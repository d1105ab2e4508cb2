#pragma once

// The navigation graph of a versus arena for one way of moving.
//
// Nodes are the arena's standable surfaces: the tops of its solid, one-way, hazard and spring boxes,
// less what a standing body would not fit under, with touching tops of one height merged into
// one run. Links join surfaces the way a fighter gets from one to another: a walk across a seam
// or a small step (or through a screen-wrap portal at a surface's end), a jump from a take-off
// point with the hold time that gets it there, and a drop off an edge. Jumps and drops are
// found by flying the fighter's own jump (its speeds, hold times, gravity and body) through the
// boxes, steering toward the landing point as a pad would, so a link exists only where the
// fighter really lands; a flight through a portal is a link too (it wraps). A spring's surface is
// only landed on: its links are the bounces its jolt throws the fighter on. Routes are A*
// searches over landings (a surface and the point on it) with times as costs: the run to the
// take-off point at the walk speed plus the flight.

#include <vector>

#include "core/tbTypes.h"
#include "versus/BattleNavArena.h"
#include "versus/BattleNavMover.h"

/// A spring's throw: an upward speed fading to nothing over its time.
struct BattleNavJolt {
    f32 speed = 0.0f, time = 0.0f;
};

class BattleNavGraph {
public:
    enum LinkKind : int32 { kLink_Walk, kLink_Jump, kLink_Drop, kLink_Bounce };
    using Jolt = BattleNavJolt;

    struct Surface {
        f32 left = 0.0f, right = 0.0f;
        /// The top the feet stand on.
        f32 y = 0.0f;
        bool oneWay = false;
        bool hazard = false;
        bool moving = false;
        /// A spring pad: landing on it throws the body up by its jolt.
        bool spring = false;
        Jolt jolt;
        f32 Middle() const { return 0.5f * (left + right); }
        f32 Clamp(f32 x) const { return x < left ? left : (x > right ? right : x); }
    };
    struct Link {
        int32 from = -1, to = -1;
        int32 kind = kLink_Walk;
        /// Where the fighter leaves `from` (an edge for walks and drops) and lands on `to`.
        f32 takeoffX = 0.0f, landX = 0.0f;
        /// -1 or +1: the way the fighter runs to take off (walks and drops), or 0.
        int32 dir = 0;
        /// How long jump is held (jumps).
        f32 hold = 0.0f;
        /// Seconds after take-off of the air jump that gets the fighter there, -1 for none.
        f32 airJumpAt = -1.0f;
        /// Seconds in the air (0 for a walk).
        f32 airTime = 0.0f;
        /// The flight or walk passes a screen-wrap portal.
        bool wraps = false;
        /// The jump's rise ends under a one-way platform over a deadly fall, where it sticks.
        bool stalls = false;
    };
    /// A flight's end: the surface it lands on (-1 when it lands nowhere or is lost).
    struct Flight {
        int32 surface = -1;
        /// Where it ends: on a surface, x is held to the surface's run, and `bodyX` is where the
        /// body's middle came down (past the end, for a body that lands on a corner).
        f32 x = 0.0f, feetY = 0.0f;
        f32 bodyX = 0.0f;
        f32 time = 0.0f;
        bool wrapped = false;
        bool lost = false;
        /// The body's rise ended with its head in a one-way box it came into from under it (its
        /// feet below the top), where it sticks: that box's top, and where the feet were then.
        bool underOneWay = false;
        f32 underOneWayTop = 0.0f;
        f32 underOneWayX = 0.0f, underOneWayFeet = 0.0f;
    };

    static constexpr int32 kMaxRoute = 24;
    struct Route {
        int32 count = 0;
        int32 links[kMaxRoute] = {};
        int32 goalSurface = -1;
        f32 goalX = 0.0f;
        /// Seconds the route takes.
        f32 cost = 0.0f;
    };

    void Build(const BattleNavArena& arena, const BattleNavMover& mover);
    void Clear();

    const BattleNavMover& GetMover() const { return m_mover; }
    const BattleNavArena& GetArena() const { return m_arena; }
    int32 GetSurfaceCount() const { return int32(m_surfaces.size()); }
    const Surface& GetSurface(int32 i) const { return m_surfaces[size_t(i)]; }
    int32 GetLinkCount() const { return int32(m_links.size()); }
    const Link& GetLink(int32 i) const { return m_links[size_t(i)]; }
    /// The links that leave a surface: `count` of them from `first` on.
    int32 GetFirstLink(int32 surface) const { return m_firstLink[size_t(surface)]; }
    int32 GetLinkCountFrom(int32 surface) const {
        return m_firstLink[size_t(surface) + 1] - m_firstLink[size_t(surface)];
    }

    /// The surface the feet stand on (within `tolerance` above or below its top), or -1. A body
    /// that still overlaps a surface's run with its half width counts as on it.
    int32 FindStandingSurface(f32 x, f32 feetY, f32 tolerance = 0.25f) const;
    /// The highest surface at or below the feet whose run lies under x, or -1.
    int32 FindSurfaceBelow(f32 x, f32 feetY) const;
    /// The surface a travel target at (x, y) is reached on: the one below it, else the nearest.
    int32 FindGoalSurface(f32 x, f32 y) const;
    /// The surface with the point nearest (x, y), and that point's x; -1 without surfaces.
    int32 FindNearestSurface(f32 x, f32 y, f32* pointX = nullptr) const;

    /// The surface a fighter standing on `from` goes to for a target whose feet would be at
    /// (x, feetY) on `goal`: `goal` itself when some route leads there, else the surface that
    /// the links from `from` lead to whose point is nearest the target (a wall's top that no
    /// jump reaches is waited for under it); that point's x in `pointX`. -1 for a bad `from`.
    int32 FindReachableGoal(int32 from, int32 goal, f32 x, f32 feetY, f32* pointX) const;

    /// The quickest route from a point on one surface to a point on another; false when none.
    /// Each jump costs `jumpPenalty` seconds more (a fighter that would rather run).
    bool FindRoute(int32 fromSurface, f32 fromX, int32 toSurface, f32 toX, Route* out, f32 jumpPenalty = 0.0f) const;

    /// How a flight begins, for Fly. The feet at (x, feetY) with upward speed `vy`; with `jump`
    /// the rise is held for `hold` seconds first. The horizontal speed steers toward `steerX` at
    /// the walk speed from the first step on. `ignore` is a surface not landed on (the one just
    /// left), -1 for none; an air jump is made `airJumpAt` seconds in, once the body no longer
    /// rises (-1: none); a spring's `jolt` throws the body up first.
    struct Launch {
        f32 x = 0.0f, feetY = 0.0f;
        f32 vy = 0.0f;
        bool jump = false;
        f32 hold = 0.0f;
        f32 steerX = 0.0f;
        int32 ignore = -1;
        f32 airJumpAt = -1.0f;
        Jolt jolt;
    };
    /// Whether the mover's body standing with its feet at (x, feetY) is clear of every solid box.
    bool IsBodyClear(f32 x, f32 feetY) const { return !OverlapsSolid(x, feetY); }
    /// Flies the body from `launch` until it lands, is lost or the flight limit passes.
    Flight Fly(const Launch& launch) const;

    /// The flight step and its limit.
    static constexpr f32 kFlightStep = 1.0f / 60.0f;
    static constexpr f32 kFlightLimit = 3.0f;

private:
    void BuildSurfaces();
    void BuildLinks();
    void AddWalkLinks(std::vector<Link>* links) const;
    void AddJumpLinks(int32 from, int32 to, std::vector<Link>* links) const;
    void AddDropLinks(int32 from, std::vector<Link>* links) const;
    void AddBounceLinks(int32 from, std::vector<Link>* links) const;
    bool OverlapsSolid(f32 x, f32 feetY) const;
    bool TouchesKill(f32 x, f32 feetY) const;
    /// The top of a one-way box the body at (x, feetY) has its head in from under it, or false.
    bool FindOneWayOverhead(f32 x, f32 feetY, f32* top) const;
    /// A body in flight, a step at a time: where it is, its upward speed, where the pad steers it
    /// and how long its jump is still held.
    struct FlightBody {
        f32 x = 0.0f, feetY = 0.0f, vy = 0.0f, steerX = 0.0f;
        f32 airJumpAt = -1.0f, holdEnd = 0.0f, riseSpeed = 0.0f, t = 0.0f;
        bool holding = false;
    };
    /// Moves the body one flight step; true (with `out` filled) where it lands or stops on a
    /// solid box under it.
    bool StepFlight(const Launch& launch, FlightBody* b, Flight* out) const;
    /// The jump's hold, a spring's jolt, gravity and a pending air jump on the upward speed.
    void SteerFlightSpeed(const Jolt& jolt, FlightBody* b) const;
    /// The highest surface the feet cross going from feetY to nextFeetY at x, or -1.
    int32 FindLanding(f32 x, f32 feetY, f32 nextFeetY, int32 ignore) const;
    /// Carries the body through the first portal it enters; whether it entered one.
    bool PassPortal(FlightBody* b) const;
    /// Whether a body stalled where flight `f` first rose into a one-way box from under it falls
    /// to its death (or onto a hazard) from there.
    bool IsStallLost(const Flight& f) const;
    int32 SurfaceAt(f32 x, f32 y, f32 tolerance) const;
    f32 LinkCost(const Link& link) const;

    BattleNavArena m_arena;
    BattleNavMover m_mover;
    std::vector<BattleNavArena::Box> m_solids;
    std::vector<BattleNavArena::Box> m_kills;
    std::vector<BattleNavArena::Box> m_oneWays;
    std::vector<Surface> m_surfaces;
    std::vector<Link> m_links;
    /// Per surface, the index of its first link, and one past the last surface's.
    std::vector<int32> m_firstLink;
    /// Below this a flight is lost.
    f32 m_lostY = -1000.0f;

    /// The search's work space, kept between searches.
    struct SearchState {
        /// The cost so far, and with the least the rest can cost added (the heap's order).
        f32 cost;
        f32 estimate;
        f32 x;
        int32 surface;
        int32 viaLink;
        int32 previous;
        bool closed;
    };
    mutable std::vector<SearchState> m_states;
    mutable std::vector<int32> m_open;
    mutable std::vector<int32> m_stateOfLink;
    mutable std::vector<int32> m_reached;
};
