// The dark digger's own answers to his computer brain off the arena: his dive's wind-up hop is
// his only move that rises, so he drifts back under the ledge and dives from there.
#include <cmath>

#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/btDoderUvedir.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavManager.h"
#include "versus/BattleNavMover.h"

namespace {

/// The dive's hop lifts his feet about 3.8 before the drop: started with the ledge's top up to
/// this far above them, the drop comes down on the top rather than against the arena's side.
/// With his feet above the top he drifts on in without it.
constexpr f32 kDoderAIDiveBackRise = 2.6f;
/// The hop carries him about 1.8 in as he holds toward the arena: started from farther out than
/// this beyond the ledge, the drop misses it.
constexpr f32 kDoderAIDiveBackAcross = 2.1f;
/// Within a blow's recovery window a press goes off through a burst this long: the dive is
/// judged from where it will start.
constexpr f32 kDoderAIBurstTime = 4.0f / 60.0f;

/// How far above his feet a surface he stands on is looked for.
constexpr f32 kDoderAIStandLift = 0.1f;
/// Slower than this across, the slide is too short to matter.
constexpr f32 kDoderAISlideSpeed = 1.0f;
/// A body standing with its middle this far past an end stays on it (0.7 slips).
constexpr f32 kDoderAIHeldPastEnd = 0.55f;
/// Steered this far past where it starts, a flight's stick stays held one way all along.
constexpr f32 kDoderAIDriftFar = 20.0f;
/// His rows begun on the ground hold him where he is for up to half a second: a body
/// walking at him from this far off (its box's gap to his) reaches him meanwhile and pushes him
/// along, and one coming down within the headroom over his head lands on him.
constexpr f32 kDoderAIStrikePushNear = 2.0f, kDoderAIStrikePushHeadroom = 2.0f;
/// Moving toward him across at this speed or faster, a body is walking into him; one standing
/// or moving off is left to the strike.
constexpr f32 kDoderAIStrikePushClosing = 1.0f;
/// An end that kills this close behind him is within such a push's reach (a body walking into
/// him through the whole stone strike pushed him 1.1, beside him throughout 2.7).
constexpr f32 kDoderAIStrikePushRoom = 3.0f;

}  // namespace

bool btDoderUvedir::AIQuery138(const BattleAIOpportunity& opportunity) const {
    (void)opportunity;
    const BattleAIBrain* brain = GetBrain();
    if (!brain) return true;
    if (brain->GetOpportunity().moveKind == BattleAIOpportunity::kMove_Recover) return false;
    return !IsAIFallLost(*brain);
}

bool btDoderUvedir::IsAIFallLost(const BattleAIBrain& brain) const {
    // The brain's steering finds him off the arena only after its think of the same frame: on
    // a flight's first frame a slash chosen there is already pressed. A route's own jump lands
    // by its plan and is left alone.
    if (IsOnGround() || brain.GetNavigator().IsInFlight()) return false;
    BattleNavManager* nav = GetBattleNavigationData();
    const BattleNavGraph* graph = nav ? nav->GetGraph(BattleAINavigator::MoverOf(this)) : nullptr;
    if (!graph || graph->GetSurfaceCount() == 0) return false;
    BattleNavGraph::Launch drop;
    drop.x = GetPosition().x;
    drop.feetY = GetPosition().y - graph->GetMover().halfHeight;
    drop.vy = VelocityY();
    drop.steerX = drop.x;
    return graph->Fly(drop).lost;
}

int32 btDoderUvedir::GetAIOffStagePress(const tbVector3& toLedge) const { return (void)toLedge, kAIOffStage_DriftOnly; }

bool btDoderUvedir::UpdateAICustomAttack(f32 dt) {
    const BattleAIBrain* brain = GetBrain();
    // Once a flight off the arena: back over it (or knocked out and back), he may dive again.
    if (!brain || IsOnGround() || brain->GetOpportunity().moveKind != BattleAIOpportunity::kMove_Recover) {
        m_aiDiveBackUsed = false;
        m_aiHasLastX = false;
        return false;
    }
    using B = BattleAICommandInput;
    if (m_aiDiveBackUsed) {
        // Down alone dives (with the special it digs); it stays held through the burst until the
        // dive is under way, or the brain's own steering lets go of it.
        if (m_state.GetState() == kStateDive) return false;
        m_aiInput.Release(B::kButton_Up);
        m_aiInput.Press(B::kButton_Down);
        return m_state.GetState() == kStateRecoverBurst;
    }
    if (!CanAct()) {
        m_aiHasLastX = false;
        return false;
    }
    const BattleNavGraph* graph = brain->GetNavigator().GetGraph();
    if (!graph) return false;
    // Judged where it will start: his drift across is the step since the last frame (the
    // body's own velocity leaves out the stick's air control).
    const tbVector3 now = GetPosition();
    const f32 driftX = m_aiHasLastX && dt > 0.0f ? (now.x - m_aiLastX) / dt : 0.0f;
    m_aiLastX = now.x;
    m_aiHasLastX = true;
    const f32 lead = GetRecoveryWindow() > 0.0f ? kDoderAIBurstTime : 0.0f;
    const tbVector3 at = now + tbVector3(driftX, VelocityY(), 0.0f) * lead;
    const f32 feet = at.y - BattleAINavigator::MoverOf(this).halfHeight;
    f32 ledgeX = at.x;
    const int32 nearest = graph->FindNearestSurface(at.x, feet, &ledgeX);
    if (nearest < 0) return false;
    const f32 below = graph->GetSurface(nearest).y - feet;
    if (below > kDoderAIDiveBackRise || below < 0.0f || std::fabs(ledgeX - at.x) > kDoderAIDiveBackAcross) return false;
    m_aiDiveBackUsed = true;
    m_aiInput.Release(B::kButton_Up);
    m_aiInput.Release(B::kButton_Item);
    m_aiInput.Press(B::kButton_Down);
    return true;
}

void btDoderUvedir::KeepAIDiveOffLostDrop(f32 hopLeft) {
    // The hop drifts the way the stick is held and the drop keeps drifting: the dive back,
    // begun as he came down on a floor's corner by the middle pit, was steered on toward a foe
    // across the pit, and one begun on a side platform's outer end went on over its inner one.
    // Where the stick let go does no better, or off the arena, the dive is the way back's.
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !ReadsVirtualPad() || brain->GetOpportunity().moveKind == BattleAIOpportunity::kMove_Recover) return;
    if (IsAIDiveDriftLost(0, hopLeft)) return;
    using B = BattleAICommandInput;
    for (int32 side : {-1, 1}) {
        const int32 button = side < 0 ? B::kButton_Left : B::kButton_Right;
        if (m_aiInput.IsDown(button) && IsAIDiveDriftLost(side, hopLeft)) m_aiInput.Release(button);
    }
}

bool btDoderUvedir::IsAIDiveDriftLost(int32 side, f32 hopLeft) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleAINavigator& navigator = brain->GetNavigator();
    const BattleNavGraph* graph = navigator.GetGraph();
    if (!graph) return false;
    const BattleNavMover& mover = graph->GetMover();
    // The hop rises under gravity until the drop, which comes down at about the fastest fall.
    const f32 rise = VelocityY() * hopLeft + 0.5f * mover.gravity * hopLeft * hopLeft;
    const f32 feet = GetPosition().y - mover.halfHeight + (rise > 0.0f ? rise : 0.0f);
    const f32 dropX = navigator.FitBody(GetPosition().x + f32(side) * mover.walkSpeed * hopLeft, feet);
    BattleNavGraph::Launch drop;
    drop.x = dropX;
    drop.feetY = feet;
    drop.vy = mover.maxFall;
    drop.steerX = dropX + f32(side) * kDoderAIDriftFar;
    const BattleNavGraph::Flight flight = graph->Fly(drop);
    if (flight.lost) return true;
    if (flight.surface < 0) return false;
    if (navigator.IsFallLost(flight.bodyX, flight.feetY)) return true;
    // Come down fast with the middle past the surface's end, his box slipped off where the
    // graph's foothold reads it held (0.78 past the floor's end by the middle pit): there a way
    // that lands him past an end whose side drops into a lost fall is lost too, while the drop
    // straight down from where he is holds.
    const BattleNavGraph::Surface& landing = graph->GetSurface(flight.surface);
    // Let go, he comes down straight: bodies stood this far past an end and stayed.
    const f32 held = side == 0 ? kDoderAIHeldPastEnd : 0.0f;
    if (flight.bodyX >= landing.left - held && flight.bodyX <= landing.right + held) return false;
    const f32 past = flight.bodyX < landing.left ? -1.0f : 1.0f;
    return navigator.IsFallLost(flight.bodyX + past * mover.halfWidth, flight.feetY) &&
           !navigator.IsFallLost(GetPosition().x, feet);
}

bool btDoderUvedir::IsAIRowLost(int32 row, int32 direction) const {
    (void)direction;
    // Struck running at the floor's end by the middle pit or the right gap, the slide carried
    // him on with his middle past the lip and he slipped down. The charged rows begin, pressed
    // on the ground, as the ground slash.
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !brain->GetNavigator().GetGraph()) return false;
    // In the air the slash holds him where it starts, the drift gone: pressed at the rise of a
    // hop on the citadel's right platform, it left him over the platform, and the route's steer
    // on toward the floor from there came down in the side gap.
    if (row == kDigSlashRow && !IsOnGround()) return IsAISlashFlightLost();
    const bool slides = row == kDigSlashRow || row == kStoneStrikeRow || row == kDarkWaveRow || row == kDodgeRow;
    if (!IsOnGround() || !slides) return false;
    if (IsAIStrikePushedOff()) return true;
    // The strikes brake his own run under their friction, and a blow's speed (the body's, which
    // shows no run) moves him on besides. The dodge hops him back at a speed of its own, the run
    // he hopped out of spent: only a blow's carries it on.
    const f32 vx = GetBodyVelocity().x + (row == kDodgeRow ? 0.0f : GetHorizontalSpeed());
    if (std::fabs(vx) < kDoderAISlideSpeed) return false;
    const f32 slide = std::fmin(vx * vx / (2.0f * kSlideFriction), kAIDigSlashSlide);
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const int32 side = vx < 0.0f ? -1 : 1;
    return navigator.IsLandingSlideLost(GetPosition().x, feet, side, slide) ||
           IsAIPastLostEnd(navigator, GetPosition().x + f32(side) * slide, feet);
}

bool btDoderUvedir::IsAIStrikePushedOff() const {
    // Struck 0.16 inside the middle pit's right lip, a foe walking in from the block pushed him
    // 1.1 along the floor and off while the stone strike held him (the slash pressed there
    // instead, the dodge's row begun as it, went the same way). Only a body walking at him counts:
    // refusing his strikes by every body beside him changed the minutes they played and the
    // others' falls with them.
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    for (const int32 side : {-1, 1}) {
        if (BattleAINavigator::IsBodyClosingIn(this, side, kDoderAIStrikePushNear, kDoderAIStrikePushHeadroom,
                                               kDoderAIStrikePushClosing) &&
            navigator.IsEdgeDeadly(this, -side, kDoderAIStrikePushRoom))
            return true;
    }
    return false;
}

bool btDoderUvedir::IsAISlashFlightLost() const {
    if (IsAIRouteFlightLost()) return true;
    // Off the ground on a hop of the brain's own, the navigator takes the route's next jump or
    // drop as under way and steers for its landing once the slash lets go: the slash at the hop's
    // rise on the right platform was pressed a frame before that flight was marked.
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    const BattleNavGraph::Route& route = navigator.GetRoute();
    if (IsOnGround() || navigator.IsInFlight() || !navigator.HasRoute() || navigator.GetStep() >= route.count)
        return false;
    const BattleNavGraph::Link& link = navigator.GetGraph()->GetLink(route.links[navigator.GetStep()]);
    return link.kind != BattleNavGraph::kLink_Walk && IsAIWayToLandingLost(link.landX);
}

bool btDoderUvedir::IsAIPastLostEnd(const BattleAINavigator& navigator, f32 x, f32 feet) const {
    // His box slips off an end with his middle about 0.7 past it, where the graph's foothold
    // reads it held: a middle past an end whose side drops into a lost fall counts as lost.
    const BattleNavGraph& graph = *navigator.GetGraph();
    const int32 under = graph.FindSurfaceBelow(GetPosition().x, feet + kDoderAIStandLift);
    if (under < 0) return false;
    const BattleNavGraph::Surface& s = graph.GetSurface(under);
    if (x >= s.left && x <= s.right) return false;
    const f32 past = x < s.left ? -1.0f : 1.0f;
    const f32 end = past < 0.0f ? s.left : s.right;
    return navigator.IsFallLost(end + past * graph.GetMover().halfWidth, s.y);
}
