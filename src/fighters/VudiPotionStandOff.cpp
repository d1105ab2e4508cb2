#include "fighters/VudiPotionStandOff.h"

#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/btVudi.h"
#include "fighters/btVudiPotion.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "versus/BattleManager.h"
#include "versus/BattleNavGraph.h"

#include <algorithm>
#include <cmath>

namespace {
using B = BattleAICommandInput;

/// +1 when `target` stands to the right of `self`, else -1.
f32 SideOf(const btPlayer* self, const btPlayer* target) {
    return target->GetPosition().x >= self->GetPosition().x ? 1.0f : -1.0f;
}

f32 Apart(const btPlayer* self, const btPlayer* target) {
    return std::fabs(target->GetPosition().x - self->GetPosition().x);
}

void HoldToward(btPlayer* self, f32 side) {
    BattleAICommandInput& input = self->GetAIInput();
    input.Release(side > 0.0f ? B::kButton_Left : B::kButton_Right);
    input.Press(side > 0.0f ? B::kButton_Right : B::kButton_Left);
}

void StandStill(btPlayer* self) {
    BattleAICommandInput& input = self->GetAIInput();
    input.Release(B::kButton_Left);
    input.Release(B::kButton_Right);
}
}  // namespace

bool VudiPotionStandOff::Applies(const btVudi* self, const btPlayer* target) {
    // The reaches it keeps to are her own book's: it is a plan against her own kind.
    if (!dynamic_cast<const btVudi*>(target) || !target->IsActive() || target->IsInDeathState()) return false;
    if (!self->IsOnGround() || Apart(self, target) > kFar) return false;
    const f32 up = target->GetPosition().y - self->GetPosition().y;
    // One in the air close over her level is waited for: chased, it is struck up higher.
    if (target->IsOnGround() && (IsBelowInReach(self, target) || IsAboveInReach(self, target))) return true;
    return target->IsOnGround() ? std::fabs(up) <= kLevelSlack : up >= -kLevelSlack && up <= kAirAbove;
}

bool VudiPotionStandOff::IsBelowInReach(const btVudi* self, const btPlayer* target) {
    // From a step over a swinger's ground she is no safer than on it: its pages fly up past her
    // feet, and run in there the brain was struck on the step's lip as on level ground. With the
    // line between them open the stand-off's reaches hold as they are.
    // A tier higher she is out of its pages' height, but the brain ran her on off her tier's end
    // down into them: kept at her stand up there, she drops potions on it instead.
    const f32 down = self->GetPosition().y - target->GetPosition().y;
    return down > kLevelSlack && down <= kHoldAbove &&
           !self->IsLineBlocked(self->GetPosition(), target->GetPosition(), kPhysMask_Firm);
}

bool VudiPotionStandOff::IsAboveInReach(const btVudi* self, const btPlayer* target) {
    // A swinger on a tier over hers strikes down onto her as well, and left to the brain she
    // jumped up at it and parried its page in the air, the counter struck by the next one. Kept
    // off as one on her level, its head is still open to a falling potion.
    const f32 up = target->GetPosition().y - self->GetPosition().y;
    return up > kLevelSlack && up <= kPageAbove &&
           !self->IsLineBlocked(self->GetPosition(), target->GetPosition(), kPhysMask_Firm);
}

bool VudiPotionStandOff::DropClear(const btVudi* self, const btPlayer* target) {
    if (!target->IsOnGround()) return false;
    tbPhysicsComponentBox2D* body = self->GetBody();
    tbPhysicsWorldComponent* world = body ? body->GetPhysicsWorld() : nullptr;
    const tbVector3 head = target->GetPosition() + tbVector3(0.0f, kHeadRoom, 0.0f);
    return !world || !world->RayCastHit(head, head + tbVector3(0.0f, kDropHeight, 0.0f), btVudiPotion::kWorldMask);
}

f32 VudiPotionStandOff::HoldStand(const btVudi* self, const btPlayer* target) {
    // Where no potion can fall on a swinger on her level, her step in is all she strikes with, and
    // begun from the far end of her stand its walk ran into the swinger's next swing, which struck
    // her first: she waits just outside the page's reach, a short walk from where she swings.
    const bool level = std::fabs(target->GetPosition().y - self->GetPosition().y) <= kLevelSlack;
    return level && !DropClear(self, target) ? kNearHold : kHoldStand;
}

bool VudiPotionStandOff::IsSwingSpent(const btPlayer* self, const btPlayer* target, f32 lead) {
    if (target->GetState().GetState() != btVudi::kStateBook) return false;
    // With the window after a blow still open, a swing comes out a burst later: hers, and the
    // opponent's next one.
    const f32 late = self->GetRecoveryWindow() > 0.0f ? btPlayer::kRecoveryBurstHold : 0.0f;
    const f32 until = kSpentUntil + (target->GetRecoveryWindow() > 0.0f ? btPlayer::kRecoveryBurstHold : 0.0f);
    const f32 t = target->GetState().GetTimeInState() + late + lead;
    return t >= kSpentFrom && t <= until;
}

bool VudiPotionStandOff::SkyClear(const btVudi* self, const btPlayer* target) {
    tbPhysicsComponentBox2D* body = self->GetBody();
    tbPhysicsWorldComponent* world = body ? body->GetPhysicsWorld() : nullptr;
    if (!world) return true;
    const tbVector3 up(0.0f, kSkyHeight, 0.0f);
    const tbVector3 from = self->GetPosition(), to = target->GetPosition();
    for (const tbVector3& at : {from, (from + to) * 0.5f, to})
        if (world->RayCastHit(at, at + up, btVudiPotion::kWorldMask)) return false;
    return true;
}

bool VudiPotionStandOff::IsClimbing(const btVudi* self, const btPlayer* target) {
    if (!dynamic_cast<const btVudi*>(target) || !target->IsActive() || target->IsInDeathState()) return false;
    if (target->IsOnGround()) return false;
    const int32 state = target->GetState().GetState();
    const bool swinging = state == btVudi::kStateBook || state == kFallState || state == btPlayer::kStateHurt ||
                          state == btPlayer::kStateHurtHeavy || state == btPlayer::kStateRecoverBurst;
    return swinging && target->GetPosition().y - self->GetPosition().y > kClimbFrom;
}

bool VudiPotionStandOff::IsAway(const btPlayer* target) {
    // A knocked-out fighter comes back as another actor, and the brain has no target between.
    if (!target) return true;
    const int32 state = target->GetState().GetState();
    return (state >= btPlayer::kStateKOLaunch && state <= btPlayer::kStateRespawnWait) ||
           state == btPlayer::kStateRespawn || state == btPlayer::kStateDropIn;
}

void VudiPotionStandOff::Stop(btVudi* self) {
    BattleAICommandInput& input = self->GetAIInput();
    for (int32 b : {B::kButton_Left, B::kButton_Right, B::kButton_Item, B::kButton_Jump}) input.Release(b);
    m_phase = kIdle;
    m_time = 0.0f;
}

bool VudiPotionStandOff::Update(btVudi* self, BattleAIBrain* brain, f32 dt) {
    m_rest = std::max(0.0f, m_rest - dt);
    m_stepRest = std::max(0.0f, m_stepRest - dt);
    auto* target = dynamic_cast<btPlayer*>(brain->GetTarget());
    // How much of the last second or so the opponent spent swinging. While it is knocked out and
    // coming back it is held as it was: a swinger swings again as soon as it is back, and let
    // fall, the brain walked up to it as it came back and was struck at its first swings.
    if (!IsAway(target)) {
        const f32 swinging = target->GetState().GetState() == btVudi::kStateBook ? 1.0f : 0.0f;
        m_swingShare += (swinging - m_swingShare) * std::min(1.0f, dt / kShareTime);
    }
    UpdateFlyIn(target, dt);
    TrackSwings(target, dt);
    if (m_phase == kStrike) return StepStrike(self, target, dt);
    if (m_phase == kLeap) return StepLeap(self, target, dt);
    if (m_phase == kStep && target && StepIn(self, target, dt)) return true;
    if (RideHop(self, target, dt)) return true;
    // Flying in from its return point over her own floor it rises over her as it comes, but it
    // comes on after her as fast as she walks away: she meets it. Over other ground (the plains'
    // step over the floor it hovers over) clearing out from under it is left as it was.
    if (IsFlyInMetOverClear(self, brain, target)) {
        m_phase = kWalk;
        return StepFlyIn(self, target);
    }
    // Up in the air under it as well: the brain's air swings and bursts there struck it back down.
    if (brain->GetLevel() >= kFirstLevel && target && m_swingShare >= kSwingShare && self->CanAct() &&
        self->GetState().GetState() < btPlayer::kStateFirstOwn && !brain->IsPressingRow() && IsClimbing(self, target)) {
        m_phase = kClear;
        return StepClear(self, brain, target);
    }
    if (m_phase == kClear) Stop(self);
    UpdateWait(self, brain, target);
    if (m_waiting) {
        if (m_phase != kIdle) Stop(self);
        return false;
    }
    if (brain->GetLevel() >= kFirstLevel && target && m_swingShare >= kSwingShare && IsComingBack(target) &&
        self->IsOnGround() && self->CanAct() && self->GetState().GetState() < btPlayer::kStateFirstOwn &&
        !brain->IsPressingRow() && Apart(self, target) <= kFar) {
        m_phase = kWalk;
        return StepRespawn(self, brain, target);
    }
    if (IsFlyInToMeet(self, brain, target)) {
        m_phase = kWalk;
        return StepFlyIn(self, target);
    }
    // A parry that met nothing holds her from striking for a while: handed to the brain then, she
    // was walked in by its travel and struck by the next swing.
    if (IsParryCooling(self) && brain->GetLevel() >= kFirstLevel && m_rest <= 0.0f && !brain->IsPressingRow() &&
        target && m_swingShare >= kSwingShare && Applies(self, target)) {
        if (m_phase != kWalk) m_time = 0.0f;
        m_phase = kWalk;
        return StepCool(self, brain, target);
    }
    if (brain->GetLevel() < kFirstLevel || m_rest > 0.0f || brain->IsPressingRow() ||
        self->GetState().GetState() >= btPlayer::kStateFirstOwn || !self->CanAct() || !target ||
        m_swingShare < kSwingShare || !Applies(self, target)) {
        if (m_phase != kIdle) Stop(self);
        return false;
    }
    if (m_phase == kIdle) {
        m_phase = kWalk;
        m_time = 0.0f;
    }
    return StepWalk(self, brain, target, dt);
}

bool VudiPotionStandOff::RideHop(btVudi* self, const btPlayer* target, f32 dt) {
    // A hop (the brain's own dodge of a swing it sees coming) is ridden out in place: the brain
    // would take the landing for a way in and walk her into the swings.
    const int32 state = self->GetState().GetState();
    if (m_phase == kIdle || self->IsOnGround() || (state != kJumpState && state != kFallState) || !target ||
        !target->IsOnGround()) {
        m_air = 0.0f;
        return false;
    }
    m_air += dt;
    if (m_air >= kHopLimit) return false;
    StandStill(self);
    return true;
}

bool VudiPotionStandOff::StepWalk(btVudi* self, const BattleAIBrain* brain, const btPlayer* target, f32 dt) {
    m_time += dt;
    const f32 side = SideOf(self, target);
    const f32 apart = Apart(self, target);
    // Coming in with the window after a blow open, a press turns into a burst that slides her on
    // toward the opponent first.
    const bool slides = self->GetRecoveryWindow() > 0.0f && self->GetHorizontalSpeed() * side > kStill;
    // Run in that way past where the step's swing is pressed, it would be pressed at once and
    // slide into the swings: no step from there.
    const f32 stepNear = slides ? kSwingAt + kBurstSlide : kStepNear;
    // Her swing is pressed where the walk in reaches the swing point, so it is there that the
    // opponent's swing must be spent: from a stand at the near hold that walk takes 4 to 10
    // frames, and a step begun as the swing was spent pressed hers 2 to 5 frames into the next,
    // whose page struck first every time. A walk the step covers within its limit is foreseen
    // (taken for none just past the limit alone, the step began as the spent part did and pressed
    // her swing as the opponent's swing ended); a longer walk runs out short.
    const f32 swingPoint = kSwingAt + (self->GetRecoveryWindow() > 0.0f ? kBurstSlide : 0.0f);
    const f32 walk = WalkTime(self, apart - swingPoint, side);
    const f32 lead = walk <= StepReach(dt) ? walk : 0.0f;
    if (m_stepRest <= 0.0f && apart <= kStepFar && apart >= stepNear && IsSwingSpent(self, target, lead)) {
        HoldToward(self, side);
        m_phase = kStep;
        m_time = 0.0f;
        return true;
    }
    // Not with the window after a blow still open: her air swing's press turns into a burst
    // first, and held that long she falls into the opponent's swings before it is out.
    // Nor from below a foe's tier: the jump tops out about as high over it as her swing is
    // pressed from, so she swings at once, short of it, and comes down in front of its page.
    const bool under = target->GetPosition().y - self->GetPosition().y > kLevelSlack;
    if (!under && target->IsOnGround() && self->GetRecoveryWindow() <= 0.0f && SkyClear(self, target)) {
        const f32 off = apart - kLeapStand;
        const f32 leapX = target->GetPosition().x - side * kLeapStand;
        if (std::fabs(off) > kStandBand)
            return WalkTo(self, brain, off < 0.0f ? -side : side, IsStandOnGround(self, brain, leapX));
        HoldToward(self, side);
        // Its swings come on a steady beat: a leap whose blow would meet the start of one waits a
        // few frames at its stand for the next.
        if (IsLeapPageFirst(self, target)) return true;
        self->GetAIInput().Press(B::kButton_Jump, kLeapHold);
        m_phase = kLeap;
        m_time = 0.0f;
        return true;
    }
    const bool clear = DropClear(self, target);
    const f32 hold = HoldStand(self, target);
    // Coming in to the near stand she lets go where her slide ends at it (the stop short of the
    // far one would hold her there).
    if (hold == kNearHold ? StopAtNearStand(self, target) : StopShortOfReach(self, target)) return true;
    // A snap sliding in so is thrown from that much farther.
    const f32 off = apart - (clear ? kDropStand + (slides ? kBurstSlide : 0.0f) : hold);
    const f32 band = hold == kNearHold ? kNearBand : kStandBand;
    if (std::fabs(off) <= band && (!clear || apart >= kTooNear)) {
        // Where nothing falls on the opponent she waits here for her step in. Where a potion can
        // fall she snaps as she comes into the band, on the run: her walk in is let go where its
        // slide ends short of the reach (above), and snaps held until her run had stopped threw
        // worse everywhere but on the colosseum.
        if (!clear) {
            StandStill(self);
            m_time = 0.0f;
            return true;
        }
        // Turned toward the opponent as the snap starts, with the stick held on: the potion
        // flies on toward it.
        HoldToward(self, side);
        self->GetAIInput().Press(B::kButton_Item, kTapTime);
        m_phase = kStrike;
        m_time = 0.0f;
        return true;
    }
    // Walk to the stand point: away from a near opponent, toward a far one; never off an end a
    // drop is lost from, and not for long (a wall behind her, an opponent walking after her).
    const f32 way = off < 0.0f ? -side : side;
    if (IsStandWalledOff(self, brain, way, std::fabs(off))) {
        Stop(self);
        return false;
    }
    return WalkTo(self, brain, way);
}

bool VudiPotionStandOff::IsStandOnGround(const btVudi* self, const BattleAIBrain* brain, f32 standX) {
    const BattleNavGraph* graph = brain->GetNavigator().GetGraph();
    if (!graph) return false;
    const tbVector3 at = self->GetPosition();
    const int32 under = graph->FindStandingSurface(at.x, at.y - graph->GetMover().halfHeight);
    if (under < 0) return false;
    const BattleNavGraph::Surface& ground = graph->GetSurface(under);
    return standX >= ground.left && standX <= ground.right;
}

bool VudiPotionStandOff::IsStandWalledOff(const btVudi* self, const BattleAIBrain* brain, f32 way, f32 distance) {
    // A hazard's top her ground ends against (over a block's end) is no ground she walks onto or
    // stands on: she ran on the spot against its face for the whole walk limit, and the rest after
    // it kept the stand-off from her up on the tier the brain then took her to, where it ran her
    // off the end at the swinger and into its pages.
    const BattleNavGraph* graph = brain->GetNavigator().GetGraph();
    if (!graph) return false;
    const BattleNavMover& mover = graph->GetMover();
    const tbVector3 at = self->GetPosition();
    const f32 feet = at.y - mover.halfHeight, head = at.y + mover.halfHeight;
    // The highest ground under the stand no higher than her head: a face she could walk into.
    const int32 beyond = graph->FindSurfaceBelow(at.x + way * distance, head);
    if (beyond < 0 || !graph->GetSurface(beyond).hazard || graph->GetSurface(beyond).y <= feet) return false;
    const tbVector3 low(at.x, feet + kFaceProbe, at.z);
    return self->IsLineBlocked(low, low + tbVector3(way * (distance + mover.halfWidth), 0.0f, 0.0f), kPhysMask_Firm);
}

bool VudiPotionStandOff::IsParryCooling(const btPlayer* self) {
    const int32 state = self->GetState().GetState();
    const bool free = state == btPlayer::kStateIdle || state == btPlayer::kStateRun || state == btPlayer::kStateSkid;
    return free && self->IsOnGround() && !self->IsCooldownOver();
}

bool VudiPotionStandOff::StepCool(btVudi* self, const BattleAIBrain* brain, const btPlayer* target) {
    // She may not strike yet, so she only keeps outside the swings' reach until she may.
    if (Apart(self, target) < kHoldStand - kStandBand) return WalkTo(self, brain, -SideOf(self, target));
    if (!StopShortOfReach(self, target)) StandStill(self);
    return true;
}

bool VudiPotionStandOff::IsComingBack(const btPlayer* target) {
    return target && target->GetState().GetState() == btPlayer::kStateRespawn;
}

bool VudiPotionStandOff::GetWaitPoint(const BattleAIBrain* brain, tbVector3* point) const {
    if (!m_waiting || !IsAway(dynamic_cast<const btPlayer*>(brain->GetTarget()))) return false;
    *point = m_wait;
    return true;
}

void VudiPotionStandOff::UpdateWait(const btVudi* self, const BattleAIBrain* brain, const btPlayer* target) {
    const BattleNavGraph* graph = brain->GetNavigator().GetGraph();
    if (target && !IsAway(target)) {
        m_foeSeen = target->GetPosition();
        m_seen = true;
    }
    tbVector3 back;
    if (brain->GetLevel() < kFirstLevel || m_swingShare < kSwingShare || !graph || !IsAway(target) ||
        !ReturnPoint(self, target, &back)) {
        m_waiting = false;
        return;
    }
    // Up in the air on the way, the point chosen from the ground holds.
    if (!self->IsOnGround()) return;
    const int32 under = graph->FindSurfaceBelow(back.x, back.y - graph->GetMover().halfHeight);
    // Once on her way she keeps to it: let go past that distance, the brain walked her back.
    if (under < 0 || (!m_waiting && std::fabs(back.x - self->GetPosition().x) > kWaitAcross)) {
        m_waiting = false;
        return;
    }
    m_waiting = IsWalledIn(self, graph, under, back.x) && FindWait(graph, self, under, back.x, &m_wait);
    m_waitHeld = m_waiting && IsFallNear(self, graph, under, back.x);
}

bool VudiPotionStandOff::ReturnPoint(const btVudi* self, const btPlayer* target, tbVector3* point) const {
    if (!IsComingBack(target)) return ForeseeReturn(self, point);
    *point = target->GetPosition();
    return true;
}

bool VudiPotionStandOff::IsWalledIn(const btVudi* self, const BattleNavGraph* graph, int32 under, f32 x) {
    // The ground's end walls her in as well: past it there is nowhere to stand.
    for (const f32 side : {-1.0f, 1.0f})
        if (!IsEndNear(graph, under, x, side) && !IsWallNear(self, graph, under, x, side)) return false;
    return true;
}

bool VudiPotionStandOff::IsWallNear(const btVudi* self, const BattleNavGraph* graph, int32 under, f32 x, f32 side) {
    const tbVector3 middle(x, graph->GetSurface(under).y + graph->GetMover().halfHeight, self->GetPosition().z);
    return self->IsLineBlocked(middle, middle + tbVector3(side * kTooNear, 0.0f, 0.0f), kPhysMask_Firm);
}

bool VudiPotionStandOff::IsFallNear(const btVudi* self, const BattleNavGraph* graph, int32 under, f32 x) {
    for (const f32 side : {-1.0f, 1.0f})
        if (IsEndNear(graph, under, x, side) && !IsWallNear(self, graph, under, x, side)) return true;
    return false;
}

bool VudiPotionStandOff::IsEndNear(const BattleNavGraph* graph, int32 under, f32 x, f32 side) {
    const BattleNavGraph::Surface& ground = graph->GetSurface(under);
    const f32 stand = x + side * kTooNear, halfWidth = graph->GetMover().halfWidth;
    return stand < ground.left + halfWidth || stand > ground.right - halfWidth;
}

bool VudiPotionStandOff::ForeseeReturn(const btVudi* self, tbVector3* point) const {
    auto* screen = dynamic_cast<gkEnv*>(self->GetEnv());
    const auto* battle = screen ? static_cast<const BattleManager*>(screen->GetBattleManager()) : nullptr;
    if (!m_seen || !battle) return false;
    f32 best = -1.0f;
    for (int32 i = 0; i < battle->GetRespawnerCount(); ++i) {
        // Her own return point is held for her.
        if (battle->GetRespawnerHolder(i) == self->GetPlayerIndex()) continue;
        const tbVector3 d = battle->GetRespawnerPosition(i) - m_foeSeen;
        const f32 distance = d.x * d.x + d.y * d.y;
        if (best >= 0.0f && distance >= best) continue;
        best = distance;
        *point = battle->GetRespawnerPosition(i);
    }
    return best >= 0.0f;
}

bool VudiPotionStandOff::FindWait(const BattleNavGraph* graph, const btVudi* self, int32 under, f32 foeX,
                                  tbVector3* wait) {
    const BattleNavMover& mover = graph->GetMover();
    const tbVector3 at = self->GetPosition();
    const int32 from = graph->FindStandingSurface(at.x, at.y - mover.halfHeight);
    if (from < 0) return false;
    f32 best = -1.0f;
    for (int32 i = 0; i < graph->GetSurfaceCount(); ++i) {
        const BattleNavGraph::Surface& s = graph->GetSurface(i);
        if (i == under || s.hazard || s.moving || s.spring) continue;
        for (const f32 side : {-1.0f, 1.0f}) {
            const f32 x = side > 0.0f ? std::max(s.left + mover.halfWidth, foeX + kWaitAcross)
                                      : std::min(s.right - mover.halfWidth, foeX - kWaitAcross);
            BattleNavGraph::Route route;
            if (x < s.left + mover.halfWidth || x > s.right - mover.halfWidth ||
                !graph->FindRoute(from, at.x, i, x, &route) || (best >= 0.0f && route.cost >= best))
                continue;
            best = route.cost;
            *wait = tbVector3(x, s.y + mover.halfHeight, at.z);
        }
    }
    return best >= 0.0f;
}

bool VudiPotionStandOff::StepRespawn(btVudi* self, const BattleAIBrain* brain, const btPlayer* target) {
    // Its swings start as soon as it is down, and nothing falls on it before: she waits at the
    // stand a potion is thrown from, on her own side unless a wall or a drop cuts that short.
    const tbVector3 at = self->GetPosition();
    const f32 foeX = target->GetPosition().x;
    f32 side = at.x >= foeX ? 1.0f : -1.0f;
    const tbVector3 from(foeX, at.y, at.z), room(foeX + side * (kDropStand + kRespawnRoom), at.y, at.z);
    if (self->IsLineBlocked(from, room, kPhysMask_Firm)) side = -side;
    const f32 off = foeX + side * kDropStand - at.x;
    const f32 way = off > 0.0f ? 1.0f : -1.0f;
    if (std::fabs(off) <= kStandBand || std::fabs(off) <= StopCarry(self, way) ||
        brain->GetNavigator().IsEdgeDeadly(self, off > 0.0f ? 1 : -1, kEdgeMargin)) {
        StandStill(self);
        return true;
    }
    HoldToward(self, way);
    return true;
}

void VudiPotionStandOff::UpdateFlyIn(const btPlayer* target, f32 dt) {
    const bool hovering = IsComingBack(target);
    if (hovering) m_flyIn = kFlyInTime;
    if (m_hovered && !hovering) m_flyIn = 0.0f;
    m_flyIn = std::min(kFlyInTime, m_flyIn + dt);
    m_hovered = hovering;
}

bool VudiPotionStandOff::IsFlyingIn(const btPlayer* target) const {
    return target && !IsComingBack(target) && m_flyIn < kFlyInTime;
}

bool VudiPotionStandOff::HoldsRowsForFlyIn(const btVudi* self, const BattleAIBrain* brain,
                                           const btPlayer* target) const {
    // Waiting for her swing point, she stands still; the brain took that for an opening and
    // snapped at it as it came on climbing by its air swings, and the snap held her there until
    // its page struck her.
    return brain->GetLevel() >= kFirstLevel && m_swingShare >= kSwingShare && self->IsOnGround() && IsFlyingIn(target);
}

bool VudiPotionStandOff::IsFlyInToMeet(const btVudi* self, const BattleAIBrain* brain, const btPlayer* target) const {
    return brain->GetLevel() >= kFirstLevel && m_swingShare >= kSwingShare && IsFlyingIn(target) &&
           self->IsOnGround() && self->CanAct() && self->GetState().GetState() < btPlayer::kStateFirstOwn &&
           !brain->IsPressingRow() && Apart(self, target) <= kFar;
}

bool VudiPotionStandOff::IsFlyInMetOverClear(const btVudi* self, const BattleAIBrain* brain,
                                             const btPlayer* target) const {
    return IsFlyInToMeet(self, brain, target) && IsOverOwnGround(self, brain, target);
}

bool VudiPotionStandOff::IsOverOwnGround(const btVudi* self, const BattleAIBrain* brain, const btPlayer* target) {
    const BattleNavGraph* graph = brain->GetNavigator().GetGraph();
    if (!graph) return false;
    const f32 half = graph->GetMover().halfHeight;
    const tbVector3 at = self->GetPosition(), foe = target->GetPosition();
    const int32 under = graph->FindStandingSurface(at.x, at.y - half);
    return under >= 0 && graph->FindSurfaceBelow(foe.x, foe.y - half) == under;
}

bool VudiPotionStandOff::TurnToFace(btVudi* self, const btPlayer* target) {
    const f32 side = SideOf(self, target);
    if ((side < 0.0f) == self->IsFacingLeft()) return false;
    self->GetAIInput().Press(side > 0.0f ? B::kButton_Right : B::kButton_Left, kTurnTap);
    return true;
}

bool VudiPotionStandOff::StepFlyIn(btVudi* self, const btPlayer* target) {
    // It closes about 0.8 more while her swing comes out: pressed as it reaches her swing point,
    // the swing meets it some 5.6 across, before its page is out to her.
    StandStill(self);
    // Pressed facing away, the swing strikes nothing and its page met her back. Only standing does
    // a tap turn her: in a skid it held her there, swinging at nothing.
    if (self->GetState().GetState() == btPlayer::kStateIdle && TurnToFace(self, target)) return true;
    if (Apart(self, target) > kSwingAt) return true;
    HoldToward(self, SideOf(self, target));
    self->GetAIInput().Press(B::kButton_Attack, kTapTime);
    m_phase = kStrike;
    m_time = 0.0f;
    return true;
}

bool VudiPotionStandOff::StopShortOfReach(btVudi* self, const btPlayer* target) {
    // Run in from far (knocked back across an open floor and coming again), a stop begun at the
    // stand slid her on into the swings: she lets go as soon as her slide would end within reach.
    const f32 apart = Apart(self, target);
    if (apart <= kTooNear || apart - StopCarry(self, SideOf(self, target)) >= kTooNear) return false;
    StandStill(self);
    return true;
}

bool VudiPotionStandOff::StopAtNearStand(btVudi* self, const btPlayer* target) {
    const f32 apart = Apart(self, target);
    if (apart <= kNearHold + kNearBand || apart - StopCarry(self, SideOf(self, target)) > kNearHold + kNearBand)
        return false;
    StandStill(self);
    return true;
}

f32 VudiPotionStandOff::WalkTime(const btPlayer* self, f32 distance, f32 side) {
    if (distance <= 0.0f) return 0.0f;
    const f32 toward = std::max(0.0f, self->GetHorizontalSpeed() * side);
    return kStepLag + (std::sqrt(toward * toward + 2.0f * kRunPickUp * distance) - toward) / kRunPickUp;
}

f32 VudiPotionStandOff::StepReach(f32 dt) {
    if (dt <= 0.0f) return kStepLimit;
    // The step presses on any whole update within its limit after the one it begins on, and the
    // walk counts that first update as the one her body takes to move.
    return (std::floor(kStepLimit / dt) + 1.0f) * dt;
}

f32 VudiPotionStandOff::StopCarry(const btPlayer* self, f32 side) {
    const f32 toward = std::max(0.0f, self->GetHorizontalSpeed() * side);
    return toward * toward / (2.0f * kStopBraking);
}

bool VudiPotionStandOff::StepClear(btVudi* self, const BattleAIBrain* brain, const btPlayer* target) {
    BattleAICommandInput& input = self->GetAIInput();
    for (int32 b : {B::kButton_Attack, B::kButton_Item, B::kButton_Jump}) input.Release(b);
    const f32 above = target->GetPosition().y - self->GetPosition().y;
    const f32 away = -SideOf(self, target);
    if (above >= kClearAbove || Apart(self, target) >= kClearAcross ||
        brain->GetNavigator().IsEdgeDeadly(self, away > 0.0f ? 1 : -1, kEdgeMargin)) {
        StandStill(self);
        return true;
    }
    HoldToward(self, away);
    return true;
}

bool VudiPotionStandOff::WalkTo(btVudi* self, const BattleAIBrain* brain, f32 way, bool standOnGround) {
    // A stand on her own ground is walked to however near a deadly end it lies: she takes off
    // from it or stops there, her feet on the end. Handed to the brain at the end's margin
    // instead (the leap's stand on a tier's end over a hazard, a swinger on the ledge beyond),
    // she was run off that end at the swinger by its travel and came down into its pages.
    const bool edge = !standOnGround && brain->GetNavigator().IsEdgeDeadly(self, way > 0.0f ? 1 : -1, kEdgeMargin);
    if (m_time > kWalkLimit || edge) {
        Stop(self);
        m_rest = kRest;
        return false;
    }
    HoldToward(self, way);
    return true;
}

bool VudiPotionStandOff::StepLeap(btVudi* self, const btPlayer* target, f32 dt) {
    m_time += dt;
    // One swing on the way down: once it is out (or she is struck, down again or up too long)
    // the brain has her, and its own rows follow a swing that landed.
    const bool flying = self->GetState().GetState() < btPlayer::kStateFirstOwn && self->CanAct();
    if (!target || !flying || (self->IsOnGround() && m_time > kLeapHold) || m_time > kAirLimit) {
        Stop(self);
        return false;
    }
    const f32 side = SideOf(self, target);
    HoldToward(self, side);
    const f32 up = self->GetPosition().y - target->GetPosition().y;
    if (m_time > kLeapHold && self->VelocityY() <= 0.0f && up + self->VelocityY() * kSwingLead <= kSwingBelow)
        self->GetAIInput().Press(B::kButton_Attack, kTapTime);
    return true;
}

void VudiPotionStandOff::TrackSwings(const btPlayer* target, f32 dt) {
    m_clock += dt;
    const bool swinging = !IsAway(target) && target->GetState().GetState() == btVudi::kStateBook;
    if (swinging && !m_foeSwinging) {
        // Begun by a whole frame's step, the swing began up to that much before it was seen.
        const f32 began = m_clock - target->GetState().GetTimeInState();
        // The shorter of the last two beats: a press of its in the window after a blow bursts it
        // first, and the swing after that comes a burst late.
        const f32 beat = m_swingBegan > 0.0f ? began - m_swingBegan : 0.0f;
        m_swingPeriod = m_lastBeat > 0.0f && beat > 0.0f ? std::min(beat, m_lastBeat) : 0.0f;
        m_lastBeat = beat;
        m_swingBegan = began;
    }
    m_foeSwinging = swinging;
}

f32 VudiPotionStandOff::LeapPressTime(const btVudi* self, const btPlayer* target) {
    // From the top the fall covers the apex's height over the swinger less the press height:
    // g t^2 / 2 + g lead t = drop.
    const f32 drop = self->GetPosition().y + kLeapApex - target->GetPosition().y - kSwingBelow;
    if (drop <= 0.0f) return kLeapApexTime;
    const f32 b = kLeapGravity * kSwingLead, a = 0.5f * kLeapGravity;
    return kLeapApexTime + (std::sqrt(b * b + 4.0f * a * drop) - b) / (2.0f * a);
}

bool VudiPotionStandOff::IsLeapPageFirst(const btVudi* self, const btPlayer* target) const {
    // Only on a beat: the last two swings each began within a beat (and a burst) of the one before.
    if (m_swingPeriod <= 0.0f || m_swingPeriod > kSwingBeat + btPlayer::kRecoveryBurstHold + kBeatSlack ||
        m_clock - m_swingBegan > kSwingBeat + btPlayer::kRecoveryBurstHold + kBeatSlack)
        return false;
    // Each swing begins a beat after the last, a burst later while the window after a blow to it
    // is still open as it presses. The press is foreseen a little late, so that a swing beginning
    // a frame or two after it counts as well: the rise's time varies by a frame or so.
    const f32 pressAt = m_clock + LeapPressTime(self, target) + kForecastSlack;
    f32 began = m_swingBegan;
    for (;;) {
        const f32 next = began + kSwingBeat;
        const f32 window = target->GetRecoveryWindow() - (next - m_clock);
        const f32 swing = next + (window > 0.0f ? btPlayer::kRecoveryBurstHold : 0.0f);
        if (swing > pressAt) break;
        began = swing;
    }
    return pressAt - began < kPageOut + kForecastSlack;
}

bool VudiPotionStandOff::StepIn(btVudi* self, const btPlayer* target, f32 dt) {
    m_time += dt;
    if (m_time > kStepLimit || !self->IsOnGround()) {
        if (++m_shortSteps >= kShortStepsAllowed) {
            m_shortSteps = 0;
            m_stepRest = kStepRest;
        }
        Stop(self);
        return false;
    }
    // A press turned into a burst slides her on into the swings: it is pressed that much farther.
    const f32 slide = self->GetRecoveryWindow() > 0.0f ? kBurstSlide : 0.0f;
    if (Apart(self, target) <= kSwingAt + slide) {
        m_shortSteps = 0;
        ++m_stepSwings;
        self->GetAIInput().Press(B::kButton_Attack, kTapTime);
        m_phase = kStrike;
        m_time = 0.0f;
        return true;
    }
    HoldToward(self, SideOf(self, target));
    return true;
}

bool VudiPotionStandOff::StepStrike(btVudi* self, const btPlayer* target, f32 dt) {
    m_time += dt;
    const int32 state = self->GetState().GetState();
    const bool busy = state == btVudi::kStateSnap || state == btVudi::kStateBook;
    if (target && busy) HoldToward(self, SideOf(self, target));
    if (m_time >= kTapTime) self->GetAIInput().Release(B::kButton_Item);
    // The snap or the swing runs its course; a hit or its end hands back.
    if (m_time > 2.0f * kTapTime && !busy) {
        Stop(self);
        return false;
    }
    return true;
}
