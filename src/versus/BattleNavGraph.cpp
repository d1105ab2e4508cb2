#include "versus/BattleNavGraph.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// Tops closer than this are one height.
constexpr f32 kBattleNavSameHeight = 0.02f;
/// A run narrower than this is no place to stand.
constexpr f32 kBattleNavNarrowest = 0.3f;
/// Two runs of one height this close are one run.
constexpr f32 kBattleNavSeam = 0.05f;
/// The highest step a walk takes without a jump, and the widest seam it crosses.
constexpr f32 kBattleNavStep = 0.45f;
constexpr f32 kBattleNavWalkGap = 0.3f;
/// How far inside a surface's end a landing aims, past the half width.
constexpr f32 kBattleNavLandInset = 0.25f;
/// How far outside a solid surface's end a jump up to it takes off, past the half width.
constexpr f32 kBattleNavBesideGap = 0.35f;
/// Take-off points stay this far inside their surface.
constexpr f32 kBattleNavTakeoffInset = 0.1f;
/// A jump whose rise clears the landing's height by less than this is not tried.
constexpr f32 kBattleNavRiseMargin = 0.15f;
/// The extra seconds a jump costs (the take-off is never exact), and a hazard surface's.
constexpr f32 kBattleNavJumpCost = 0.1f;
constexpr f32 kBattleNavHazardCost = 3.0f;
/// What a jump that sticks under a one-way platform over a deadly fall costs more: as much as a
/// landing on a hazard, so that any other way goes first.
constexpr f32 kBattleNavStallCost = 3.0f;
/// Frames after a wrap before the next one can happen (a portal leads into its partner's).
constexpr int32 kBattleNavWrapPause = 15;
/// How far below the lowest box a flight is lost.
constexpr f32 kBattleNavLostMargin = 8.0f;
/// Where a flight lost over nothing stops being followed.
constexpr f32 kBattleNavFarBelow = 1000.0f;

bool BattleNavStands(int32 kind) { return kind != BattleNavArena::kBox_Kill; }
bool BattleNavBlocks(int32 kind) {
    return kind == BattleNavArena::kBox_Solid || kind == BattleNavArena::kBox_Hazard ||
           kind == BattleNavArena::kBox_Spring;
}

/// Takes [cutLeft, cutRight] out of every run.
void BattleNavCut(std::vector<std::pair<f32, f32>>* runs, f32 cutLeft, f32 cutRight) {
    std::vector<std::pair<f32, f32>> kept;
    kept.reserve(runs->size() + 1);
    for (const auto& run : *runs) {
        if (cutRight <= run.first || cutLeft >= run.second) {
            kept.push_back(run);
            continue;
        }
        if (cutLeft > run.first) kept.emplace_back(run.first, cutLeft);
        if (cutRight < run.second) kept.emplace_back(cutRight, run.second);
    }
    runs->swap(kept);
}

}  // namespace

void BattleNavGraph::Clear() {
    m_arena = BattleNavArena();
    m_solids.clear();
    m_kills.clear();
    m_oneWays.clear();
    m_surfaces.clear();
    m_links.clear();
    m_firstLink.assign(1, 0);
}

void BattleNavGraph::Build(const BattleNavArena& arena, const BattleNavMover& mover) {
    Clear();
    m_arena = arena;
    m_mover = mover;
    f32 lowest = 0.0f;
    bool any = false;
    for (const BattleNavArena::Box& b : m_arena.boxes) {
        if (BattleNavBlocks(b.kind)) m_solids.push_back(b);
        if (b.kind == BattleNavArena::kBox_Kill) m_kills.push_back(b);
        if (b.kind == BattleNavArena::kBox_OneWay) m_oneWays.push_back(b);
        lowest = any ? std::min(lowest, b.bottom) : b.bottom;
        any = true;
    }
    m_lostY = any ? lowest - kBattleNavLostMargin : -kBattleNavFarBelow;
    BuildSurfaces();
    BuildLinks();
}

void BattleNavGraph::BuildSurfaces() {
    const f32 headroom = 2.0f * m_mover.halfHeight - 0.1f;
    std::vector<Surface> found;
    std::vector<std::pair<f32, f32>> runs;
    const std::vector<BattleNavArena::Box>& boxes = m_arena.boxes;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const BattleNavArena::Box& b = boxes[i];
        if (!BattleNavStands(b.kind) || b.right - b.left < kBattleNavNarrowest) continue;
        runs.assign(1, {b.left, b.right});
        // Whatever solid stands on the top, or hangs lower over it than a body is tall, takes
        // its width away; a one-way platform over it is passed.
        for (size_t j = 0; j < boxes.size() && !runs.empty(); ++j) {
            const BattleNavArena::Box& o = boxes[j];
            if (j == i || !BattleNavBlocks(o.kind)) continue;
            if (o.bottom < b.top + headroom && o.top > b.top + kBattleNavSameHeight)
                BattleNavCut(&runs, o.left, o.right);
        }
        for (const auto& run : runs) {
            if (run.second - run.first < kBattleNavNarrowest) continue;
            Surface s;
            s.left = run.first;
            s.right = run.second;
            s.y = b.top;
            s.oneWay = b.kind == BattleNavArena::kBox_OneWay;
            s.hazard = b.kind == BattleNavArena::kBox_Hazard;
            s.moving = b.moving;
            s.spring = b.kind == BattleNavArena::kBox_Spring;
            s.jolt = Jolt{b.joltSpeed, b.joltTime};
            found.push_back(s);
        }
    }
    std::sort(found.begin(), found.end(), [](const Surface& a, const Surface& b) {
        if (std::fabs(a.y - b.y) > kBattleNavSameHeight) return a.y < b.y;
        return a.left < b.left;
    });
    for (const Surface& s : found) {
        if (!m_surfaces.empty()) {
            Surface& last = m_surfaces.back();
            if (std::fabs(last.y - s.y) <= kBattleNavSameHeight && s.left <= last.right + kBattleNavSeam &&
                last.oneWay == s.oneWay && last.hazard == s.hazard && last.moving == s.moving && !last.spring &&
                !s.spring) {
                last.right = std::max(last.right, s.right);
                continue;
            }
        }
        m_surfaces.push_back(s);
    }
}

void BattleNavGraph::BuildLinks() {
    std::vector<Link> links;
    AddWalkLinks(&links);
    const int32 count = GetSurfaceCount();
    for (int32 a = 0; a < count; ++a) {
        // Nobody stands on a spring: it throws whoever lands on it on.
        if (m_surfaces[size_t(a)].spring) {
            AddBounceLinks(a, &links);
            continue;
        }
        for (int32 b = 0; b < count; ++b) {
            if (a != b) AddJumpLinks(a, b, &links);
        }
        AddDropLinks(a, &links);
    }
    std::stable_sort(links.begin(), links.end(), [](const Link& x, const Link& y) { return x.from < y.from; });
    m_links = std::move(links);
    m_firstLink.assign(size_t(count) + 1, int32(m_links.size()));
    for (int32 i = int32(m_links.size()) - 1; i >= 0; --i) m_firstLink[size_t(m_links[size_t(i)].from)] = i;
    for (int32 s = count - 1; s >= 0; --s) {
        if (m_firstLink[size_t(s)] > m_firstLink[size_t(s) + 1]) m_firstLink[size_t(s)] = m_firstLink[size_t(s) + 1];
    }
}

void BattleNavGraph::AddWalkLinks(std::vector<Link>* links) const {
    const int32 count = GetSurfaceCount();
    for (int32 a = 0; a < count; ++a) {
        const Surface& A = m_surfaces[size_t(a)];
        if (A.spring) continue;
        for (int32 b = 0; b < count; ++b) {
            const Surface& B = m_surfaces[size_t(b)];
            if (a == b || B.spring || std::fabs(A.y - B.y) > kBattleNavStep) continue;
            for (int32 dir : {-1, 1}) {
                const f32 edge = dir > 0 ? A.right : A.left;
                const f32 other = dir > 0 ? B.left : B.right;
                if (std::fabs(other - edge) > kBattleNavWalkGap) continue;
                Link l;
                l.from = a;
                l.to = b;
                l.kind = kLink_Walk;
                l.dir = dir;
                l.takeoffX = edge;
                l.landX = B.Clamp(other + f32(dir) * kBattleNavSeam);
                links->push_back(l);
            }
        }
        // A run that ends in a screen-wrap portal goes on where the portal leads.
        for (int32 dir : {-1, 1}) {
            const f32 edge = dir > 0 ? A.right : A.left;
            const f32 px = edge + f32(dir) * kBattleNavTakeoffInset, py = A.y + m_mover.halfHeight;
            for (const BattleNavArena::Portal& p : m_arena.portals) {
                if (px < p.left || px > p.right || py < p.bottom || py > p.top) continue;
                const int32 b = SurfaceAt(px + p.dx, A.y + p.dy, kBattleNavStep);
                if (b < 0 || b == a) break;
                Link l;
                l.from = a;
                l.to = b;
                l.kind = kLink_Walk;
                l.dir = dir;
                l.takeoffX = edge;
                l.landX = m_surfaces[size_t(b)].Clamp(px + p.dx);
                l.wraps = true;
                links->push_back(l);
                break;
            }
        }
    }
}

void BattleNavGraph::AddJumpLinks(int32 from, int32 to, std::vector<Link>* links) const {
    const Surface& A = m_surfaces[size_t(from)];
    const Surface& B = m_surfaces[size_t(to)];
    const BattleNavMover& m = m_mover;
    const f32 rise = B.y - A.y;
    if (rise > m.MaxReach() - kBattleNavRiseMargin) return;
    const f32 gap = std::max(0.0f, std::max(B.left - A.right, A.left - B.right));
    if (gap > m.walkSpeed * kFlightLimit * 0.5f) return;
    const f32 width = B.right - B.left;
    const f32 inset = std::min(m.halfWidth + kBattleNavLandInset, 0.5f * width);
    const f32 landings[2] = {B.left + inset, B.right - inset};
    // Every hold a frame apart: the first that lands is taken, so a jump rises no higher than
    // it must (above it may hang what catches a body, as a grind rail does).
    std::vector<f32> holds;
    for (f32 hold = m.minHold; hold < m.maxHold; hold += kFlightStep) holds.push_back(hold);
    holds.push_back(std::max(m.minHold, m.maxHold));
    const f32 lo = A.left + kBattleNavTakeoffInset, hi = A.right - kBattleNavTakeoffInset;
    const auto onA = [lo, hi](f32 x) { return lo > hi ? 0.5f * (lo + hi) : (x < lo ? lo : (x > hi ? hi : x)); };
    // A surface narrower than a body and its insets has one landing, its middle: it is jumped
    // onto from beside its end that faces the take-off surface (the alchemy lab's block tops,
    // each 0.8 wide, were reached only from the left, and from the right floor only the jump
    // to the ledge above, near the top of a jump, led out).
    const bool single = landings[1] - landings[0] < kBattleNavLandInset;
    for (int32 side = 0; side < 2; ++side) {
        if (side == 1 && single) break;
        const f32 landX = landings[side];
        const bool leftEnd = single ? A.Middle() < B.Middle() : side == 0;
        const f32 beside =
            leftEnd ? B.left - m.halfWidth - kBattleNavBesideGap : B.right + m.halfWidth + kBattleNavBesideGap;
        const f32 edge = B.Middle() > A.Middle() ? hi : lo;
        f32 takeoffs[3] = {onA(landX), onA(beside), onA(edge)};
        Link best;
        bool found = false;
        // A plain jump first; an air jump at the top only where no plain one lands.
        for (int32 air = 0; air < (m.airJumps > 0 ? 2 : 1) && !found; ++air) {
            for (int32 t = 0; t < 3; ++t) {
                bool repeated = false;
                for (int32 u = 0; u < t; ++u) repeated = repeated || std::fabs(takeoffs[u] - takeoffs[t]) < 0.2f;
                if (repeated) continue;
                for (f32 hold : holds) {
                    if (air == 0 && m.RiseFor(hold, m.jumpSpeed) < rise + kBattleNavRiseMargin) continue;
                    const f32 airJumpAt = air ? m.ApexTime(hold) : -1.0f;
                    Launch launch;
                    launch.x = takeoffs[t];
                    launch.feetY = A.y;
                    launch.jump = true;
                    launch.hold = hold;
                    launch.steerX = landX;
                    launch.airJumpAt = airJumpAt;
                    const Flight f = Fly(launch);
                    if (f.surface != to) continue;
                    // A rise that ends with the head in a one-way platform from under it sticks
                    // there: the body stops across until it sinks out again, and a jump under
                    // the platform over a pit falls in (over ground it only comes down short).
                    // Such a jump is taken only where no other way is: a higher hold may rise
                    // clear of the platform.
                    const bool stalls = f.underOneWay &&
                                        !(B.oneWay && std::fabs(B.y - f.underOneWayTop) < kBattleNavSameHeight) &&
                                        IsStallLost(f);
                    const f32 cost = f.time + std::fabs(takeoffs[t] - landX) * 0.01f;
                    const f32 rank = cost + (stalls ? kBattleNavStallCost : 0.0f);
                    if (!found || rank < best.airTime + (best.stalls ? kBattleNavStallCost : 0.0f)) {
                        best.from = from;
                        best.to = to;
                        best.kind = kLink_Jump;
                        best.takeoffX = takeoffs[t];
                        best.landX = f.x;
                        best.dir = landX > takeoffs[t] ? 1 : (landX < takeoffs[t] ? -1 : 0);
                        best.hold = hold;
                        best.airJumpAt = airJumpAt;
                        best.airTime = cost;
                        best.wraps = f.wrapped;
                        best.stalls = stalls;
                        found = true;
                    }
                    if (stalls) continue;
                    break;
                }
            }
        }
        if (found) links->push_back(best);
    }
}

void BattleNavGraph::AddDropLinks(int32 from, std::vector<Link>* links) const {
    const Surface& A = m_surfaces[size_t(from)];
    const BattleNavMover& m = m_mover;
    const int32 count = GetSurfaceCount();
    const size_t firstNew = links->size();
    for (int32 dir : {-1, 1}) {
        const f32 edge = dir > 0 ? A.right : A.left;
        const f32 startX = edge + f32(dir) * (m.halfWidth + kBattleNavSeam);
        if (OverlapsSolid(startX, A.y + kBattleNavSameHeight)) continue;
        std::vector<f32> steers = {startX, edge + f32(dir) * m.walkSpeed};
        for (int32 b = 0; b < count; ++b) {
            const Surface& B = m_surfaces[size_t(b)];
            if (b == from || B.y > A.y - kBattleNavSameHeight) continue;
            const f32 inset = std::min(m.halfWidth + kBattleNavLandInset, 0.5f * (B.right - B.left));
            steers.push_back(std::max(B.left + inset, std::min(B.right - inset, startX)));
        }
        for (f32 steer : steers) {
            Launch launch;
            launch.x = startX;
            launch.feetY = A.y;
            launch.steerX = steer;
            const Flight f = Fly(launch);
            if (f.surface < 0 || f.surface == from) continue;
            Link* same = nullptr;
            for (size_t i = firstNew; i < links->size(); ++i) {
                Link& l = (*links)[i];
                if (l.to == f.surface && l.dir == dir) same = &l;
            }
            if (same && same->airTime <= f.time) continue;
            Link l;
            l.from = from;
            l.to = f.surface;
            l.kind = kLink_Drop;
            l.dir = dir;
            l.takeoffX = edge;
            l.landX = f.x;
            l.airTime = f.time;
            l.wraps = f.wrapped;
            if (same)
                *same = l;
            else
                links->push_back(l);
        }
    }
}

void BattleNavGraph::AddBounceLinks(int32 from, std::vector<Link>* links) const {
    const Surface& A = m_surfaces[size_t(from)];
    const BattleNavMover& m = m_mover;
    const int32 count = GetSurfaceCount();
    const size_t firstNew = links->size();
    // Thrown up from the pad's middle, steered straight or toward a point inside each surface.
    const f32 startX = A.Middle();
    std::vector<f32> steers = {startX};
    for (int32 b = 0; b < count; ++b) {
        const Surface& B = m_surfaces[size_t(b)];
        if (b == from) continue;
        const f32 inset = std::min(m.halfWidth + kBattleNavLandInset, 0.5f * (B.right - B.left));
        steers.push_back(std::max(B.left + inset, std::min(B.right - inset, startX)));
    }
    for (f32 steer : steers) {
        Launch launch;
        launch.x = startX;
        launch.feetY = A.y;
        launch.steerX = steer;
        launch.ignore = from;
        launch.jolt = A.jolt;
        const Flight f = Fly(launch);
        if (f.surface < 0 || f.surface == from) continue;
        Link* same = nullptr;
        for (size_t i = firstNew; i < links->size(); ++i) {
            if ((*links)[i].to == f.surface) same = &(*links)[i];
        }
        if (same && same->airTime <= f.time) continue;
        Link l;
        l.from = from;
        l.to = f.surface;
        l.kind = kLink_Bounce;
        l.dir = steer > startX ? 1 : (steer < startX ? -1 : 0);
        l.takeoffX = startX;
        l.landX = f.x;
        l.airTime = f.time;
        l.wraps = f.wrapped;
        if (same)
            *same = l;
        else
            links->push_back(l);
    }
}

bool BattleNavGraph::OverlapsSolid(f32 x, f32 feetY) const {
    const f32 left = x - m_mover.halfWidth + 0.01f, right = x + m_mover.halfWidth - 0.01f;
    const f32 bottom = feetY + 0.05f, top = feetY + 2.0f * m_mover.halfHeight - 0.01f;
    for (const BattleNavArena::Box& b : m_solids) {
        if (right > b.left && left < b.right && top > b.bottom && bottom < b.top) return true;
    }
    return false;
}

bool BattleNavGraph::TouchesKill(f32 x, f32 feetY) const {
    const f32 left = x - m_mover.halfWidth, right = x + m_mover.halfWidth;
    const f32 bottom = feetY, top = feetY + 2.0f * m_mover.halfHeight;
    for (const BattleNavArena::Box& b : m_kills) {
        if (right > b.left && left < b.right && top > b.bottom && bottom < b.top) return true;
    }
    return false;
}

bool BattleNavGraph::IsStallLost(const Flight& f) const {
    Launch drop;
    drop.x = f.underOneWayX;
    drop.feetY = f.underOneWayFeet;
    drop.steerX = f.underOneWayX;
    const Flight down = Fly(drop);
    return down.lost || (down.surface >= 0 && m_surfaces[size_t(down.surface)].hazard);
}

bool BattleNavGraph::FindOneWayOverhead(f32 x, f32 feetY, f32* top) const {
    const f32 left = x - m_mover.halfWidth, right = x + m_mover.halfWidth;
    const f32 head = feetY + 2.0f * m_mover.halfHeight;
    for (const BattleNavArena::Box& b : m_oneWays) {
        if (right > b.left && left < b.right && head > b.bottom && feetY < b.top - kBattleNavSameHeight) {
            *top = b.top;
            return true;
        }
    }
    return false;
}

int32 BattleNavGraph::SurfaceAt(f32 x, f32 y, f32 tolerance) const {
    int32 best = -1;
    f32 bestDistance = tolerance;
    for (int32 i = 0; i < GetSurfaceCount(); ++i) {
        const Surface& s = m_surfaces[size_t(i)];
        const f32 d = std::fabs(s.y - y);
        if (x < s.left || x > s.right || d > bestDistance) continue;
        best = i;
        bestDistance = d;
    }
    return best;
}

BattleNavGraph::Flight BattleNavGraph::Fly(const Launch& launch) const {
    FlightBody b;
    b.x = launch.x;
    b.feetY = launch.feetY;
    b.vy = launch.jump ? std::max(launch.vy, m_mover.jumpSpeed) : launch.vy;
    b.steerX = launch.steerX;
    b.airJumpAt = launch.airJumpAt;
    b.holdEnd = std::max(launch.hold, m_mover.minHold);
    b.riseSpeed = m_mover.jumpSpeed;
    b.holding = launch.jump;
    Flight out;
    int32 wrapPause = 0;
    while (b.t < kFlightLimit) {
        if (StepFlight(launch, &b, &out)) return out;
        if (b.feetY < m_lostY || TouchesKill(b.x, b.feetY)) {
            out.lost = true;
            break;
        }
        if (wrapPause > 0) {
            --wrapPause;
            continue;
        }
        if (PassPortal(&b)) {
            out.wrapped = true;
            wrapPause = kBattleNavWrapPause;
        }
    }
    out.x = out.bodyX = b.x;
    out.feetY = b.feetY;
    out.time = b.t;
    return out;
}

void BattleNavGraph::SteerFlightSpeed(const Jolt& jolt, FlightBody* b) const {
    const BattleNavMover& m = m_mover;
    if (b->holding) {
        if (b->t < b->holdEnd) {
            b->vy = std::max(b->vy, b->riseSpeed);
        } else {
            b->holding = false;
            b->vy = std::min(b->vy, m.riseCap);
        }
    }
    if (b->t < jolt.time) {
        // A spring's jolt: its speed fades to nothing over its time, gravity held off.
        b->vy = jolt.speed * (1.0f - b->t / jolt.time);
    } else if (!b->holding) {
        b->vy = std::max(b->vy + m.gravity * kFlightStep, m.maxFall);
    }
    if (b->airJumpAt >= 0.0f && b->t >= b->airJumpAt && b->vy <= 0.0f) {
        // The air jump is pressed for a frame: it rises for the shortest hold, then is cut.
        b->vy = b->riseSpeed = m.airJumpSpeed;
        b->holding = true;
        b->holdEnd = b->t + m.minHold;
        b->airJumpAt = -1.0f;
    }
}

bool BattleNavGraph::StepFlight(const Launch& launch, FlightBody* b, Flight* out) const {
    const f32 dt = kFlightStep;
    // The pad steers at the walk speed and stops on the point.
    const f32 want = b->steerX - b->x;
    const f32 run = m_mover.walkSpeed * dt;
    const f32 vx = std::fabs(want) <= run ? want / dt : (want > 0.0f ? m_mover.walkSpeed : -m_mover.walkSpeed);
    SteerFlightSpeed(launch.jolt, b);
    const f32 nx = b->x + vx * dt;
    if (nx != b->x && !OverlapsSolid(nx, b->feetY)) b->x = nx;
    f32 ny = b->feetY + b->vy * dt;
    b->t += dt;
    if (b->vy > 0.0f) {
        if (OverlapsSolid(b->x, ny)) {
            b->vy = 0.0f;
            b->holding = false;
            ny = b->feetY;
        }
    } else {
        const int32 landed = FindLanding(b->x, b->feetY, ny, launch.ignore);
        if (landed >= 0) {
            const Surface& s = m_surfaces[size_t(landed)];
            out->surface = landed;
            out->x = s.Clamp(b->x);
            out->bodyX = b->x;
            out->feetY = s.y;
            out->time = b->t;
            return true;
        }
        if (OverlapsSolid(b->x, ny)) {
            out->x = out->bodyX = b->x;
            out->feetY = b->feetY;
            out->time = b->t;
            return true;
        }
    }
    b->feetY = ny;
    // Its rise spent with its head in a one-way box, the body sticks there (it is not
    // landing, its feet below the top): it stops across until it sinks out of the box.
    if (b->vy <= 0.0f && !out->underOneWay && FindOneWayOverhead(b->x, b->feetY, &out->underOneWayTop)) {
        out->underOneWay = true;
        out->underOneWayX = b->x;
        out->underOneWayFeet = b->feetY;
    }
    return false;
}

int32 BattleNavGraph::FindLanding(f32 x, f32 feetY, f32 nextFeetY, int32 ignore) const {
    int32 landed = -1;
    for (int32 i = 0; i < GetSurfaceCount(); ++i) {
        const Surface& s = m_surfaces[size_t(i)];
        if (i == ignore || feetY < s.y - kBattleNavSameHeight || nextFeetY > s.y) continue;
        if (x + m_mover.halfWidth <= s.left || x - m_mover.halfWidth >= s.right) continue;
        if (landed < 0 || s.y > m_surfaces[size_t(landed)].y) landed = i;
    }
    return landed;
}

bool BattleNavGraph::PassPortal(FlightBody* b) const {
    const f32 left = b->x - m_mover.halfWidth, right = b->x + m_mover.halfWidth;
    const f32 top = b->feetY + 2.0f * m_mover.halfHeight;
    for (const BattleNavArena::Portal& p : m_arena.portals) {
        if (right <= p.left || left >= p.right || top <= p.bottom || b->feetY >= p.top) continue;
        b->x += p.dx;
        b->feetY += p.dy;
        b->steerX += p.dx;
        return true;
    }
    return false;
}

f32 BattleNavGraph::LinkCost(const Link& link) const {
    f32 cost = link.airTime;
    if (link.kind == kLink_Jump) cost += kBattleNavJumpCost;
    if (m_surfaces[size_t(link.to)].hazard) cost += kBattleNavHazardCost;
    if (link.stalls) cost += kBattleNavStallCost;
    return cost;
}

int32 BattleNavGraph::FindStandingSurface(f32 x, f32 feetY, f32 tolerance) const {
    int32 best = -1;
    f32 bestDistance = tolerance;
    // A body is held up by a surface under any part of its feet, to the corner.
    const f32 reach = m_mover.FeetHalfWidth();
    for (int32 i = 0; i < GetSurfaceCount(); ++i) {
        const Surface& s = m_surfaces[size_t(i)];
        const f32 d = std::fabs(feetY - s.y);
        if (d > bestDistance || x + reach <= s.left || x - reach >= s.right) continue;
        best = i;
        bestDistance = d;
    }
    return best;
}

int32 BattleNavGraph::FindSurfaceBelow(f32 x, f32 feetY) const {
    int32 best = -1;
    for (int32 i = 0; i < GetSurfaceCount(); ++i) {
        const Surface& s = m_surfaces[size_t(i)];
        if (s.y > feetY + kBattleNavSameHeight || x + m_mover.halfWidth <= s.left || x - m_mover.halfWidth >= s.right)
            continue;
        if (best < 0 || s.y > m_surfaces[size_t(best)].y) best = i;
    }
    return best;
}

int32 BattleNavGraph::FindNearestSurface(f32 x, f32 y, f32* pointX) const {
    int32 best = -1;
    f32 bestDistance = 0.0f, bestX = x;
    for (int32 i = 0; i < GetSurfaceCount(); ++i) {
        const Surface& s = m_surfaces[size_t(i)];
        const f32 px = s.Clamp(x);
        const f32 d = (px - x) * (px - x) + (s.y - y) * (s.y - y);
        if (best >= 0 && d >= bestDistance) continue;
        best = i;
        bestDistance = d;
        bestX = px;
    }
    if (pointX) *pointX = bestX;
    return best;
}

int32 BattleNavGraph::FindGoalSurface(f32 x, f32 y) const {
    const f32 feet = y - m_mover.halfHeight;
    const int32 below = FindSurfaceBelow(x, feet + kBattleNavStep);
    // A target high over a surface (a flier, a jumper) is met on it; one far below every
    // surface's run is met at the nearest.
    if (below >= 0 && feet - m_surfaces[size_t(below)].y < 2.0f * m_mover.MaxJumpHeight()) return below;
    return FindNearestSurface(x, feet);
}

int32 BattleNavGraph::FindReachableGoal(int32 from, int32 goal, f32 x, f32 feetY, f32* pointX) const {
    const int32 count = GetSurfaceCount();
    if (from < 0 || from >= count) return -1;
    // Every surface the links lead to from `from`, breadth first.
    m_reached.assign(size_t(count), 0);
    m_open.clear();
    m_open.push_back(from);
    m_reached[size_t(from)] = 1;
    for (size_t i = 0; i < m_open.size(); ++i) {
        const int32 s = m_open[i];
        for (int32 l = m_firstLink[size_t(s)]; l < m_firstLink[size_t(s) + 1]; ++l) {
            const int32 to = m_links[size_t(l)].to;
            if (m_reached[size_t(to)]) continue;
            m_reached[size_t(to)] = 1;
            m_open.push_back(to);
        }
    }
    if (goal >= 0 && goal < count && m_reached[size_t(goal)]) {
        if (pointX) *pointX = m_surfaces[size_t(goal)].Clamp(x);
        return goal;
    }
    int32 best = from;
    f32 bestDistance = -1.0f, bestX = m_surfaces[size_t(from)].Clamp(x);
    for (int32 s : m_open) {
        const Surface& S = m_surfaces[size_t(s)];
        const f32 px = S.Clamp(x);
        const f32 d = (px - x) * (px - x) + (S.y - feetY) * (S.y - feetY);
        if (bestDistance >= 0.0f && d >= bestDistance) continue;
        best = s;
        bestDistance = d;
        bestX = px;
    }
    m_open.clear();
    if (pointX) *pointX = bestX;
    return best;
}

bool BattleNavGraph::FindRoute(int32 fromSurface, f32 fromX, int32 toSurface, f32 toX, Route* out,
                               f32 jumpPenalty) const {
    *out = Route();
    const int32 count = GetSurfaceCount();
    if (fromSurface < 0 || fromSurface >= count || toSurface < 0 || toSurface >= count) return false;
    const f32 speed = m_mover.walkSpeed > 0.0f ? m_mover.walkSpeed : 1.0f;
    m_states.clear();
    m_open.clear();
    m_stateOfLink.assign(m_links.size(), -1);
    // The rest of a route costs at least the run to the goal's x (flights cross no faster than
    // the walk speed); through a screen wrap the goal may be nearer than it looks, so arenas
    // with portals search without the estimate.
    const bool estimate = m_arena.portals.empty();
    const auto rest = [estimate, toX, speed](f32 x) { return estimate ? std::fabs(x - toX) / speed : 0.0f; };
    m_states.push_back(SearchState{0.0f, rest(fromX), fromX, fromSurface, -1, -1, false});
    // The open list is a heap of state indices, the least estimate on top; a state is pushed
    // again when it gets cheaper and its stale entries are skipped.
    const auto cheaper = [this](int32 a, int32 b) {
        return m_states[size_t(a)].estimate > m_states[size_t(b)].estimate;
    };
    m_open.push_back(0);
    int32 finish = -1;
    f32 finishCost = 0.0f;
    while (!m_open.empty()) {
        std::pop_heap(m_open.begin(), m_open.end(), cheaper);
        const int32 u = m_open.back();
        m_open.pop_back();
        SearchState& state = m_states[size_t(u)];
        if (state.closed) continue;
        state.closed = true;
        if (finish >= 0 && state.estimate >= finishCost) break;
        const f32 at = state.x, cost = state.cost;
        const int32 surface = state.surface;
        if (surface == toSurface) {
            const f32 total = cost + std::fabs(at - toX) / speed;
            if (finish < 0 || total < finishCost) {
                finish = u;
                finishCost = total;
            }
        }
        const int32 first = m_firstLink[size_t(surface)], last = m_firstLink[size_t(surface) + 1];
        for (int32 i = first; i < last; ++i) {
            const Link& l = m_links[size_t(i)];
            const f32 c =
                cost + std::fabs(at - l.takeoffX) / speed + LinkCost(l) + (l.kind == kLink_Jump ? jumpPenalty : 0.0f);
            int32 v = m_stateOfLink[size_t(i)];
            if (v < 0) {
                v = int32(m_states.size());
                m_stateOfLink[size_t(i)] = v;
                m_states.push_back(SearchState{c, c + rest(l.landX), l.landX, l.to, i, u, false});
            } else if (c < m_states[size_t(v)].cost && !m_states[size_t(v)].closed) {
                m_states[size_t(v)].cost = c;
                m_states[size_t(v)].estimate = c + rest(l.landX);
                m_states[size_t(v)].previous = u;
            } else {
                continue;
            }
            m_open.push_back(v);
            std::push_heap(m_open.begin(), m_open.end(), cheaper);
        }
    }
    if (finish < 0) return false;
    int32 steps = 0;
    for (int32 s = finish; m_states[size_t(s)].viaLink >= 0; s = m_states[size_t(s)].previous) ++steps;
    // A route longer than the record keeps its first links; the rest is found on the way.
    int32 skip = steps > kMaxRoute ? steps - kMaxRoute : 0;
    out->count = steps - skip;
    int32 slot = steps - 1;
    for (int32 s = finish; m_states[size_t(s)].viaLink >= 0; s = m_states[size_t(s)].previous, --slot) {
        if (slot < out->count) out->links[slot] = m_states[size_t(s)].viaLink;
    }
    out->goalSurface = skip > 0 ? m_links[size_t(out->links[out->count - 1])].to : toSurface;
    out->goalX = skip > 0 ? m_links[size_t(out->links[out->count - 1])].landX : toX;
    out->cost = finishCost;
    return true;
}
