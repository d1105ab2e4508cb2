#include "fighters/VudiHighShot.h"

#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/VudiPotionStandOff.h"
#include "fighters/btVudi.h"

#include <algorithm>
#include <cmath>

namespace {
using B = BattleAICommandInput;

void FaceAndHold(btPlayer* self, f32 side) {
    BattleAICommandInput& input = self->GetAIInput();
    input.Release(side > 0.0f ? B::kButton_Left : B::kButton_Right);
    input.Press(side > 0.0f ? B::kButton_Right : B::kButton_Left);
}
}  // namespace

bool VudiHighShot::IsOutOfReach(const BattleNavGraph& graph, int32 own, int32 high) {
    const int32 count = graph.GetSurfaceCount();
    if (own < 0 || high < 0 || own >= count || high >= count || own == high) return false;
    return graph.FindReachableGoal(own, high, 0.0f, graph.GetSurface(high).y, nullptr) != high;
}

bool VudiHighShot::IsTierOverSwings(const BattleNavGraph& graph, int32 own, int32 high) {
    const int32 count = graph.GetSurfaceCount();
    if (own < 0 || high < 0 || own >= count || high >= count || own == high) return false;
    // Only a one-way platform: she jumps up through it from under its end, right under the
    // swinger's pages. A solid tier she comes at from its side, where her air swing lands; thrown
    // at from below instead, the alchemy lab's blocks cost her matches.
    const BattleNavGraph::Surface& tier = graph.GetSurface(high);
    return tier.oneWay && tier.y - graph.GetSurface(own).y > VudiPotionStandOff::kPageAbove;
}

bool VudiHighShot::IsTierEndInReach(const BattleNavGraph& graph, int32 own, int32 high, f32 fromX, f32 foeX) {
    const int32 count = graph.GetSurfaceCount();
    if (own < 0 || high < 0 || own >= count || high >= count || own == high) return false;
    const BattleNavGraph::Surface& tier = graph.GetSurface(high);
    if (!tier.oneWay || tier.y <= graph.GetSurface(own).y) return false;
    const f32 nearEnd = fromX < foeX ? tier.left : tier.right;
    const f32 in = (foeX - nearEnd) * (fromX < foeX ? 1.0f : -1.0f);
    return in >= kEndRoom && in <= VudiPotionStandOff::kTooNear;
}

bool VudiHighShot::IsHazardTop(const BattleNavGraph& graph, int32 high) {
    // A route leads onto a hazard's top at a cost, so the stand-off took the swinger up there for
    // one on her level and walked her off her platform's end toward a stand in the air beside
    // the hazard; the brain jumped her back up, and the match ran out so. Nothing of hers is
    // thrown from a hazard: she throws from below, where the potion falls on its head.
    return high >= 0 && high < graph.GetSurfaceCount() && graph.GetSurface(high).hazard;
}

bool VudiHighShot::FitShotStand(const BattleNavGraph::Surface& surface, f32 foeX, f32 side, f32 push, f32* standX) {
    // A surface narrower than the room at both its ends (a block's top) has its middle to stand on.
    const f32 middle = 0.5f * (surface.left + surface.right);
    const f32 lo = std::min(surface.left + kEndRoom, middle), hi = std::max(surface.right - kEndRoom, middle);
    const f32 ideal = foeX + side * kShotStand;
    const f32 x = std::clamp(ideal, lo, hi);
    if (std::fabs(x - ideal) > push || (x - ideal) * side < 0.0f) return false;
    *standX = x;
    return true;
}

bool VudiHighShot::FitNearShotStand(const BattleNavGraph::Surface& surface, f32 foeX, f32 side, f32* standX) {
    const f32 lo = surface.left + kEndRoom, hi = surface.right - kEndRoom;
    if (lo > hi) return false;
    const f32 ideal = foeX + side * kShotStand;
    const f32 x = std::clamp(ideal, lo, hi);
    if (std::fabs(x - ideal) > kNearPush) return false;
    *standX = x;
    return true;
}

bool VudiHighShot::FindNearShotStand(const BattleNavGraph& graph, int32 own, const tbVector3& from,
                                     const tbVector3& foe, int32* surface, f32* standX) {
    ShotStand stand;
    if (!FindShotStandWithin(graph, own, from, foe, {kNearPush, true}, &stand)) return false;
    *surface = stand.surface;
    *standX = stand.x;
    return true;
}

bool VudiHighShot::FindStand(const BattleNavGraph& graph, int32 level, const tbVector3& from, const tbVector3& foe) {
    m_near = false;
    if (FindShotStand(graph, m_own, from, foe, &m_standSurface, &m_standX)) return true;
    m_near = level >= kNearStandLevel && FindNearShotStand(graph, m_own, from, foe, &m_standSurface, &m_standX);
    return m_near;
}

bool VudiHighShot::FindTierEndWait(const btVudi* self, const BattleAIBrain* brain, f32 swingShare, tbVector3* point) {
    const auto* target = dynamic_cast<const btVudi*>(brain->GetTarget());
    const BattleNavGraph* graph = brain->GetNavigator().GetGraph();
    if (brain->GetLevel() < kTierEndLevel || !graph || swingShare < VudiPotionStandOff::kSwingShare ||
        VudiPotionStandOff::IsAway(target))
        return false;
    const f32 half = graph->GetMover().halfHeight;
    const tbVector3 at = self->GetPosition(), foe = target->GetPosition();
    // One in the air is taken where it comes down: sent up onto the tier by her counter, it was
    // still reeling when the brain pressed the jump that took her up after it.
    const int32 high = target->IsOnGround() ? graph->FindStandingSurface(foe.x, foe.y - half)
                                            : graph->FindSurfaceBelow(foe.x, foe.y - half);
    if (high < 0) return false;
    const f32 foeY = graph->GetSurface(high).y + half;
    const f32 side = at.x < foe.x ? -1.0f : 1.0f;
    for (int32 s = 0; s < graph->GetSurfaceCount(); ++s) {
        const BattleNavGraph::Surface& stand = graph->GetSurface(s);
        // Her snap on the ground conjures the potion `kSnapRise` over her middle.
        const f32 over = stand.y + half + btVudi::kSnapRise - foeY;
        f32 x = 0.0f;
        if (stand.hazard || stand.moving || stand.spring || over < kOverSwings || over > kOverMost ||
            !FitShotStand(stand, foe.x, side, kTierEndPush, &x) || !IsTierEndInReach(*graph, s, high, x, foe.x))
            continue;
        *point = tbVector3(x, stand.y + half, at.z);
        return true;
    }
    return false;
}

bool VudiHighShot::EndShot(btVudi* self) {
    const bool thrown = m_phase == kSnap;
    Stop(self);
    m_rest = kShotRest;
    m_fallHeld = thrown && m_near && !self->IsOnGround();
    return m_fallHeld;
}

bool VudiHighShot::HoldNearFall(btVudi* self, const btPlayer* target) {
    if (!target || self->IsOnGround()) {
        m_fallHeld = false;
    } else if (self->GetState().GetState() == btVudi::kStateSnap) {
        // The snap's potion flies the stick's way; after it she comes straight down.
        FaceAndHold(self, self->GetPosition().x < target->GetPosition().x ? 1.0f : -1.0f);
        return true;
    }
    BattleAICommandInput& input = self->GetAIInput();
    input.Release(B::kButton_Left);
    input.Release(B::kButton_Right);
    return m_fallHeld;
}

bool VudiHighShot::FindShotStand(const BattleNavGraph& graph, int32 own, const tbVector3& from, const tbVector3& foe,
                                 int32* surface, f32* standX) {
    // Where no stand fits whole, one just past a surface's end is taken pushed in from it by no
    // more than she jumps within, and only farther from the opponent (the potion falls that much
    // short of its middle, still on it). The plains' step ends 0.15 to 0.75 short of the stand
    // off a swinger on the platform over the left floor, and with no stand she jumped at it from
    // under the platform's end; pushed in toward it, she snapped at the top of her jump inside
    // its pages' reach. Wherever a whole stand fits she throws from it, as before.
    ShotStand stand;
    if (!FindShotStandWithin(graph, own, from, foe, {0.0f}, &stand) &&
        !FindShotStandWithin(graph, own, from, foe, {kShotBand}, &stand))
        return false;
    *surface = stand.surface;
    *standX = stand.x;
    return true;
}

bool VudiHighShot::FindShotStandWithin(const BattleNavGraph& graph, int32 own, const tbVector3& from,
                                       const tbVector3& foe, const StandFit& fit, ShotStand* stand) {
    const BattleNavMover& mover = graph.GetMover();
    const f32 apex = mover.halfHeight + mover.MaxJumpHeight() + btVudi::kSnapRise;
    bool found = false;
    f32 best = 0.0f;
    for (int32 s = 0; s < graph.GetSurfaceCount(); ++s) {
        const BattleNavGraph::Surface& S = graph.GetSurface(s);
        if (S.hazard || S.moving || S.spring) continue;
        const f32 over = S.y + apex - foe.y;
        if (over < kOverSwings || over > kOverMost) continue;
        if (s != own && graph.FindReachableGoal(own, s, 0.0f, S.y, nullptr) != s) continue;
        for (f32 side : {-1.0f, 1.0f}) {
            f32 x = 0.0f;
            if (fit.nearToo ? !FitNearShotStand(S, foe.x, side, &x) : !FitShotStand(S, foe.x, side, fit.push, &x))
                continue;
            const f32 cost = std::fabs(x - from.x) + std::fabs(S.y + mover.halfHeight - from.y);
            if (found && cost >= best) continue;
            found = true;
            best = cost;
            stand->surface = s;
            stand->x = x;
        }
    }
    return found;
}

void VudiHighShot::Stop(btVudi* self) {
    if (m_phase == kIdle) return;
    BattleAICommandInput& input = self->GetAIInput();
    for (int32 b :
         {B::kButton_Left, B::kButton_Right, B::kButton_Up, B::kButton_Down, B::kButton_Item, B::kButton_Jump})
        input.Release(b);
    m_phase = kIdle;
    m_time = 0.0f;
}

bool VudiHighShot::Update(btVudi* self, BattleAIBrain* brain, f32 swingShare, f32 dt) {
    m_rest = std::max(0.0f, m_rest - dt);
    auto* target = dynamic_cast<const btPlayer*>(brain->GetTarget());
    if (m_fallHeld) return HoldNearFall(self, target);
    if (m_phase == kJump || m_phase == kSnap) return StepAir(self, target, dt);
    const BattleNavGraph* graph = brain->GetNavigator().GetGraph();
    const bool travelling = m_phase == kWalk && !self->IsOnGround();
    if (brain->GetLevel() < kFirstLevel || !graph || VudiPotionStandOff::IsAway(target) || !target->IsActive() ||
        target->IsInDeathState() || !target->IsOnGround() || (!self->IsOnGround() && !travelling) || !self->CanAct() ||
        brain->IsPressingRow() || self->GetState().GetState() >= btPlayer::kStateFirstOwn) {
        Stop(self);
        return false;
    }
    const f32 half = graph->GetMover().halfHeight;
    const tbVector3 at = self->GetPosition(), foe = target->GetPosition();
    const int32 high = graph->FindStandingSurface(foe.x, foe.y - half);
    if (self->IsOnGround()) {
        m_own = graph->FindStandingSurface(at.x, at.y - half);
        const bool overSwings = swingShare >= VudiPotionStandOff::kSwingShare && dynamic_cast<const btVudi*>(target) &&
                                (IsTierOverSwings(*graph, m_own, high) || IsHazardTop(*graph, high));
        if ((!IsOutOfReach(*graph, m_own, high) && !overSwings) || !FindStand(*graph, brain->GetLevel(), at, foe)) {
            Stop(self);
            return false;
        }
    }
    m_phase = kWalk;
    const BattleNavGraph::Surface& stand = graph->GetSurface(m_standSurface);
    const tbVector3 point(m_standX, stand.y + half, at.z);
    BattleAICommandInput& input = self->GetAIInput();
    if (m_own != m_standSurface || !self->IsOnGround()) {
        BattleAISteer steer;
        m_navigator.Steer(self, point, dt, &steer);
        BattleAINavigator::Press(steer, &input);
        return true;
    }
    // On the stand's own surface the last steps are hers: the travel counts itself there half
    // a body short, and the potion would fall behind the opponent.
    if (std::fabs(m_standX - at.x) > kShotBand) {
        FaceAndHold(self, m_standX > at.x ? 1.0f : -1.0f);
        return true;
    }
    input.Release(B::kButton_Left);
    input.Release(B::kButton_Right);
    input.Release(B::kButton_Jump);
    // A press with the window after a blow open turns into a recovery burst, and the snap after it
    // goes off from the ground, level with the swings: she waits for the window to shut. She does
    // not wait for her run to stop (see `kShotBand`).
    if (m_rest > 0.0f || self->GetRecoveryWindow() > 0.0f) return true;
    input.Press(B::kButton_Jump, graph->GetMover().maxHold);
    m_phase = kJump;
    m_time = 0.0f;
    return true;
}

bool VudiHighShot::StepAir(btVudi* self, const btPlayer* target, f32 dt) {
    m_time += dt;
    BattleAICommandInput& input = self->GetAIInput();
    if (!target || m_time > kAirLimit || (m_time > kTakeoff && self->IsOnGround()) || !self->CanAct())
        return EndShot(self);
    const f32 side = self->GetPosition().x < target->GetPosition().x ? 1.0f : -1.0f;
    if (m_phase == kJump) {
        if (self->VelocityY() > 0.0f || m_time < kTakeoff) return true;
        // Turned toward the opponent as the snap starts, with the stick held on: the potion
        // flies on over it before it falls.
        FaceAndHold(self, side);
        input.Press(B::kButton_Item, kTapTime);
        m_phase = kSnap;
        m_time = 0.0f;
        return true;
    }
    if (m_time >= kTapTime) input.Release(B::kButton_Item);
    if (m_time > 2.0f * kTapTime && self->GetState().GetState() != btVudi::kStateSnap) return EndShot(self);
    FaceAndHold(self, side);
    return true;
}
