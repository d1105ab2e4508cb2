// The computer diver's own gates and ways in: his anchor thrown straight up, his shot point blank.
#include <cmath>

#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/btRirozudoRuzeze.h"
#include "versus/BattleNavGraph.h"

namespace {

/// A free foe above him by more than kAIAnchorUpAbove and within kAIAnchorUpNear across is
/// not worth the anchor thrown up: he stands lifted in the throw and is reeled up under the
/// foe, whose own blow lands first. Against the tapping person these limits cut his stocks
/// lost by a sixth (farther out, or any foe above, gave back most of that).
constexpr f32 kAIAnchorUpNear = 3.0f;
constexpr f32 kAIAnchorUpAbove = 0.5f;
/// Only the cautious levels hold it back: at level 5 it made no difference over 240 seeded
/// matches (197 won without it, 194 with it).
constexpr int32 kAIAnchorUpFromLevel = 8;

/// His shot's records follow the bubble, which comes out 5.4 ahead: a foe closer in is struck by
/// the gun's own blow, which the records do not show. Against a foe standing still (idle this
/// long) within this reach on his level, the shot goes as another way in; otherwise the brain,
/// with the shot its best row and never ready, walked into the foe and pushed him along the
/// floor (7.1 s in one of 12 matches against a person who stands still). Against the tapping
/// person, who is never idle that long, nothing changes; with any foe within 2 or 3 it lost
/// 8 and 11 of 240 matches at level 9.
constexpr f32 kAIGunNear = 2.0f, kAIGunLevel = 1.0f, kAIGunStillFor = 0.5f;

/// The slam lifts him about this far (its rise of 9 a second eased out over 0.28 s) and then
/// plunges straight down: begun in the air with his feet farther than that under the top of the
/// surface the foe stands on (rising through a platform from below on a route's jump), it carries him back to the
/// floor beneath instead of onto the foe. A held foe on the gym's right platform went unstruck for
/// 20 s, the slam pressed on every jump up through it. Held back only at a foe standing still
/// (idle this long): refused at any foe there, the tapping person beat him at level 9 in 4 more
/// of 120 seeded matches (what he did instead was not traced).
constexpr f32 kAISlamLift = 1.7f, kAISlamFoeStillFor = 0.5f;
constexpr f32 kAIFoeFeetSlack = 0.1f;

/// How far the slam's rise (0.28 s) drifts him with the stick held the row's way: 2 to 2.9 seen
/// on the citadel, from over the floor beside its middle pit and its left gap. Pressed on the
/// ground the row jumps first, and the jump's eight frames drift him about this much farther
/// (1.1 to 1.3 seen, from a stand and from a run: the jump's steer gets up to speed at once).
constexpr f32 kAISlamDrift = 3.0f, kAISlamJumpLead = 1.4f;
/// The drift is looked along this often for the fall under it (a tenth of a unit: the citadel's
/// side gaps are only 0.2 wider than his box), a little above his feet so that the ground under
/// them is no wall.
constexpr f32 kAISlamLookStep = 0.1f, kAISlamWallLift = 0.1f;
/// A body this near his box the row's way, level with him or up to this far over his head, is
/// against him for the slam's jump.
constexpr f32 kAISlamPushNear = 0.5f, kAISlamPushHeadroom = 1.0f;
/// How far the anchor's pull and the throw through past it carry him before he comes down: 7.1
/// on the citadel, from hanging 3.7 over the floor beside its middle pit.
constexpr f32 kAIAnchorPullCarry = 7.0f;
/// Just off a lip, his feet no lower than this under its top and his box no farther than this
/// from its corner, the stick's drift toward it lands him; moving away from it faster than
/// this, the anchor's hold stops that drift out first. The recovery anchor went at 0.005 past
/// the citadel's middle pit's right lip, its feet 0.012 under the top, moving out at 0.3 a
/// second.
constexpr f32 kAIDriftBackBelow = 0.1f, kAIDriftBackNear = 0.1f, kAIDriftBackFlownOut = 1.0f;

}  // namespace

bool btRirozudoRuzeze::IsAISlamUnderFoe(const BattleAIOpportunity& o) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    const auto* foe = dynamic_cast<const btPlayer*>(o.target);
    if (!graph || !foe || IsOnGround() || !brain->GetNavigator().IsInFlight()) return false;
    if (foe->GetState().GetState() != kStateIdle || foe->GetState().GetTimeInState() < kAISlamFoeStillFor) return false;
    const f32 foeFeet = foe->GetPosition().y - BattleAINavigator::MoverOf(foe).halfHeight;
    // Looked for from a little over the foe's feet, so that the surface it stands on is found.
    const int32 under = graph->FindSurfaceBelow(foe->GetPosition().x, foeFeet + kAIFoeFeetSlack);
    if (under < 0) return false;
    // Only from beneath the surface itself: through the pit's wrap the slam comes down from above.
    const BattleNavGraph::Surface& top = graph->GetSurface(under);
    const f32 x = GetPosition().x;
    if (x < top.left || x > top.right) return false;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    return feet + kAISlamLift < top.y;
}

bool btRirozudoRuzeze::AIQuery138(const BattleAIOpportunity& o) const {
    const BattleAIBrain* brain = GetBrain();
    if (o.row == kRowSlam) return !brain || brain->GetLevel() < kAIAnchorUpFromLevel || !IsAISlamUnderFoe(o);
    if (o.row != kRowAnchorUp || !brain || brain->GetLevel() < kAIAnchorUpFromLevel) return true;
    const auto* foe = dynamic_cast<const btPlayer*>(o.target);
    if (!foe || foe->IsReeling()) return true;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    return std::fabs(d.x) >= kAIAnchorUpNear || d.y <= kAIAnchorUpAbove;
}

int32 btRirozudoRuzeze::AIQuery135(const BattleAIOpportunity& o) const {
    if (o.row != kRowShot) return 0;
    const auto* foe = dynamic_cast<const btPlayer*>(o.target);
    if (!foe || foe->GetState().GetState() != kStateIdle || foe->GetState().GetTimeInState() < kAIGunStillFor) return 0;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    if (std::fabs(d.x) > kAIGunNear || std::fabs(d.y) > kAIGunLevel) return 0;
    // The chooser keeps the gun's way in and its side until the row is started.
    auto& chooser = const_cast<btRirozudoRuzeze*>(this)->GetAttacks();
    chooser.SetCurrentWord(1);
    chooser.SetDirectionValue(d.x < 0.0f ? -1.0f : 1.0f);
    return 1;
}

bool btRirozudoRuzeze::IsAIRowLost(int32 row, int32 direction) const {
    if (row == kRowSlam) return IsAIAnchorPullLost() || IsAISlamPlungeLost(direction);
    const bool anchor =
        row == kRowAnchor || row == kRowAnchorUp || row == kRowAnchorCaught || row == kRowAnchorNearBubble;
    return anchor && IsAIAnchorFlightLost();
}

bool btRirozudoRuzeze::CanAIRecover() const {
    // His recovery move is the anchor thrown straight up, which holds him still where he is
    // until it sticks or comes back: pressed as his run's turn slid him a hair past the
    // citadel's middle pit's right lip, level with its top, it hung him there and dropped him
    // into the pit, where the stick's drift back alone would have put his box on the corner.
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (IsOnGround() || !graph) return true;
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    // His box's own feet and half width, inside the graph's margin.
    const f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight + mover.margin;
    f32 corner = x;
    const int32 nearest = graph->FindNearestSurface(x, feet, &corner);
    if (nearest < 0 || feet < graph->GetSurface(nearest).y - kAIDriftBackBelow) return true;
    // Across he moves by his run's speed, which carries on in the air, and the body's own.
    const f32 vx = GetHorizontalSpeed() + GetBodyVelocity().x;
    if (vx * (corner - x) < 0.0f && std::fabs(vx) > kAIDriftBackFlownOut) return true;
    // A body against him from the ledge's side pushes him on out whatever his stick does (one
    // walking into him off the floor's left end shoved him 0.5 on as the drift was waited for).
    if (BattleAINavigator::IsBodyBeside(this, corner > x ? 1 : -1, kAISlamPushNear, kAISlamPushHeadroom)) return true;
    return std::fabs(corner - x) - mover.FeetHalfWidth() > kAIDriftBackNear;
}

bool btRirozudoRuzeze::IsAIAnchorFlightLost() const {
    // Fired in the air the anchor holds him still until it sticks or comes back, the drift gone:
    // on a route's jump from the citadel's left platform to the floor across the side gap it
    // struck nothing, and the steer on toward the floor from where it let him go took him in.
    return IsAIRouteFlightLost();
}

bool btRirozudoRuzeze::IsAISlamPlungeLost(int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !brain->GetNavigator().GetGraph()) return false;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    // One started over the void already is the way back's to judge (his slam back among them).
    if (!IsOnGround() && brain->GetNavigator().IsFallLost(GetPosition().x, feet)) return false;
    const f32 reach = kAISlamDrift + (IsOnGround() ? kAISlamJumpLead : 0.0f);
    if (direction == 0) return IsAIDriftLost(-1.0f, reach) || IsAIDriftLost(1.0f, reach);
    // The rise drifts him the way the stick is held, which need not be the row's: hung from his
    // anchor over the floor beside the citadel's middle pit, the stick still held on toward the
    // pit, a slam at a foe behind him drifted over it and plunged. Pressed on the ground while
    // the run still held the stick away from the foe, the jump first carried him the same way.
    const int32 held = GetAIInput().GetStickSide();
    if (held != 0 && (held < 0) != (direction < 0) && IsAIDriftLost(f32(held), reach)) return true;
    const int32 way = direction < 0 ? -1 : 1;
    // A body against him the row's way shoves the jump back off it: on the citadel's floor by
    // its left end a foe walking into him pushed the slam 1.2 back, and it plunged down the gap.
    if (IsOnGround() && BattleAINavigator::IsBodyBeside(this, way, kAISlamPushNear, kAISlamPushHeadroom) &&
        IsAIDriftLost(f32(-way), kAISlamJumpLead))
        return true;
    return IsAIDriftLost(f32(way), reach);
}

bool btRirozudoRuzeze::IsAIAnchorPullLost() const {
    const int32 state = m_state.GetState();
    if ((state != kStateAnchorFire && state != kStateAnchorPull) || m_throwDirection.x == 0.0f) return false;
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !brain->GetNavigator().GetGraph()) return false;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    // Over the void already the pull is the way back's to judge, as the slam's plunge is.
    if (!IsOnGround() && brain->GetNavigator().IsFallLost(GetPosition().x, feet)) return false;
    return IsAIDriftLost(m_throwDirection.x < 0.0f ? -1.0f : 1.0f, kAIAnchorPullCarry);
}

bool btRirozudoRuzeze::IsAIDriftLost(f32 way, f32 reach) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const f32 x = GetPosition().x;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    const int32 steps = int32(std::ceil(reach / kAISlamLookStep));
    // The graph's body, a margin wider than his box, is caught on a corner by a hair where his
    // box drops free (the citadel's side gaps): a drop is looked at that margin either side too.
    const f32 margin = BattleAINavigator::MoverOf(this).margin;
    // Looked at from a little over his feet too: from its top itself a one-way platform (the one
    // over the citadel's middle pit) is no floor to the drop, and every slam read as lost there.
    const f32 from = feet + kAISlamWallLift;
    const auto dropLost = [&](f32 at) {
        for (const f32 shift : {0.0f, -margin, margin}) {
            if (navigator.IsFallLost(navigator.FitBody(at + shift, from), from)) return true;
        }
        return false;
    };
    // He comes down straight from anywhere the drift may leave him: on the citadel the slam's
    // plunge went down the middle pit past the floor's end, and down the side gaps beside the
    // floor's face that stopped a drift toward it.
    for (int32 i = 0; i <= steps; ++i) {
        const f32 at = x + way * std::fmin(f32(i) * kAISlamLookStep, reach);
        if (!graph->IsBodyClear(at, feet + kAISlamWallLift)) {
            const f32 from = at - way * kAISlamLookStep;
            return dropLost(BattleAINavigator::SlideToWall(*graph, from, feet + kAISlamWallLift, way));
        }
        if (dropLost(at)) return true;
    }
    return false;
}
