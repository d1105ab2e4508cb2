#include <algorithm>
#include <cmath>

#include "effects/Explosion.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/btRidizoZedove.h"
#include "framework/gkEnv.h"
#include "heroes/RidizoZedoveBomb.h"
#include "physics/tbPhysicsCategories.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavManager.h"

// The alchemist's bombs fly through whoever they meet and burst only at the end of their fuse
// (19 units a second for 0.43 s), or on the ground or a wall they run into. Along the ground a
// bomb strikes nobody nearer its thrower than its blast reaches back from the burst: there the
// one it flies through needs neither parry nor jump, and a bomb thrown at one standing there is
// thrown away. Against another alchemist throwing a stream of them, the place to be is inside
// their flight: among the blasts he runs in (a parry there stops him in them, and its counter
// is struck by the next bomb), parrying only a blast about to burst on him; level with him
// beyond their reach he charges his burst first, and lets go of it where its jet (struck by a
// blast alone) passes over them. Above one standing close past the end of his ground, its bombs
// run into the face below him and burst at his feet (into the counter of every parry), and on
// the face, into any walk down it: he leaps off that end over the face, to come down beyond
// those blasts, inside their flight.
// Coming down on one throwing with a wall close beside it, whose bombs burst against that wall,
// or near enough on one side to shut him in there, he steers his fall to the foe's open side,
// where they fly through him; with the wall's top above their blasts' reach close beside the
// foe, he comes down on that top instead and waits there for the foe to come up to him. Its hop
// lifts its bombs up the face, bursting in the wall under him: he rises off over it on his staff.
// Landed just above the foe past the end of his ground (the staff's rise ends so on the ledge
// over the block's end), he leaps over it only as its throw begins: begun earlier, the leap
// draws its hop and flies into its air bombs.
// On higher ground, above their reach, with the foe farther past its end, the fall off that end
// comes down where they burst and holds him there in the air for its whole drop (on the gym
// against the pillar's face): he stays up there until the foe comes in close enough for the
// fall to come down inside their flight, or goes off beyond them.
// A blast strikes on for about half a second after its bomb bursts, longer than the fuse, and a
// stream thrown into a face keeps its foot covered: walking, he stops short of one of the foe's
// that he would reach before it is over, and waits there.
// Let go by his respawn point over one throwing into the face beyond him, he rises on his staff
// at it at once: its sparks land before the blasts on that face reach him.
// Below the level that keeps the staff for a close target, one hopping up at him from close
// below is met the same way.
// Let go by its own respawn point, another comes at him through the air, bursting and throwing
// air bombs as it comes down: near it he parries none of those throws (their misses stood open
// as the bombs burst at his feet), and within the staff's reach below it he rises on the staff
// at it.
// At the top level, above another hopping at him from close below, whose air bombs come down at
// him as it rises, he makes for beyond their reach, the brain still free to strike on the way.

namespace {

/// How far around its burst a bomb's blast reaches, and what the reading leaves over for the
/// fighter's own half width and a burst a frame early.
constexpr f32 kAlchemistAIBlastReach = 1.8f, kAlchemistAIBlastSlack = 1.0f;
/// The blast's reach up and down from the burst, the fighter's half height taken in.
constexpr f32 kAlchemistAIBlastHeight = 3.0f;
/// A bomb flies level while it falls less than this share of its speed across.
constexpr f32 kAlchemistAILevelFlight = 0.25f;
/// A bomb this near the ground's hop speed across hops along the ground (one flying level or
/// down is far faster).
constexpr f32 kAlchemistAIHopSpeedSlack = 0.25f;
/// A target stands inside the flight of a ground bomb within this across, level with him.
constexpr f32 kAlchemistAIPassThrough = 6.0f, kAlchemistAILevelTarget = 1.5f;
/// The air bomb is thrown at a target no farther than this across.
constexpr f32 kAlchemistAIAirBombReach = 5.0f;
/// The staff's sparks land on a target within this across; started farther off, they miss and
/// he sinks slowly back onto a foe who jumps under him and bombs him. From this level he keeps it
/// for a target that close; below, the rise out of a stream of bombs earns more than it costs.
constexpr f32 kAlchemistAIStaffReach = 2.0f;
constexpr int32 kAlchemistAIStaffCloseLevel = 6;
/// Where another alchemist's ground bombs burst: from this far across him to that, up to this
/// far above or below him.
constexpr f32 kAlchemistAIRunInNear = 6.0f, kAlchemistAIRunInFar = 12.8f, kAlchemistAIRunInHeight = 2.5f;
/// From this far across the blasts at the end of the fuses no longer reach him.
constexpr f32 kAlchemistAIBlastsEnd = kAlchemistAIRunInFar - kAlchemistAIBlastSlack;
/// Out to this far across, beyond the blasts, he charges his burst before he goes in.
constexpr f32 kAlchemistAIChargeFar = 18.0f;
/// The run in stops this short of an end of the ground where a drop is lost.
constexpr f32 kAlchemistAIRunInGround = 1.0f;
/// Running in, he parries a blast due within this: one pressed sooner stands open in its miss
/// when the blast comes, and the next bomb of the stream bursts into its counter.
constexpr f32 kAlchemistAIParryLead = 0.06f;
/// From this level the run in's parry goes up this long before the blast instead: pressed
/// later, it was still coming up as the first blast of a stream met him running in across an
/// open floor. Lower levels lost more by the earlier parry than they gained.
constexpr int32 kAlchemistAIEarlyParryLevel = 9;
constexpr f32 kAlchemistAIEarlyParryLead = 0.1f;
/// A foe lower than this stands below the ground he stands on rather than on it.
constexpr f32 kAlchemistAIStepBelow = kAlchemistAILevelTarget;

/// Toward a wall this near past it another alchemist's level bombs burst against it at once,
/// about its middle: the air above it on that side is where they burst (their blast's reach
/// and the reading's slack).
constexpr f32 kAlchemistAIFaceReach = kAlchemistAIBlastReach + kAlchemistAIBlastSlack;
/// Coming down within this across of such a foe, he comes down into those blasts.
constexpr f32 kAlchemistAIOverFoeAcross = 2.5f;
/// He steers his fall to the foe's open side until this far past it, out of the blasts at the
/// face (most of them burst within a body of it); close and level there, its bombs fly
/// through him.
constexpr f32 kAlchemistAIOpenSidePast = 2.0f;
/// A wall nearer such a foe than where his ground bombs begin to burst, and the room steered
/// out to past him, shuts that side in as well: his bombs thrown that way burst against it about
/// wherever he comes down there, and he has no room to step back out of the stream. (The face's
/// reach alone missed most of the walls he came down against, 4 to 7 across from the foe.)
constexpr f32 kAlchemistAIShutInRoom = kAlchemistAIRunInNear + kAlchemistAIOpenSidePast;

/// A wall's top at most this high above the foe's ground is the wall's own (the alchemy lab's
/// blocks stand 4 high beside the floor); higher ground is a platform over him. Its middle and
/// his own within this across of the foe: the face within its reach and the top's own width.
constexpr f32 kAlchemistAIWallTopRise = 5.0f, kAlchemistAIWallTopAcross = 4.0f;
/// Steering onto it, he brakes once his speed across would carry him past its middle within
/// this, and stops steering within this of it.
constexpr f32 kAlchemistAIWallTopBrake = 0.2f, kAlchemistAIWallTopSettle = 0.15f;
/// Up there he waits this long at most for the foe to come up to him.
constexpr f32 kAlchemistAIWallTopWait = 3.0f;
/// The staff pressed as the foe hops starts within this: a frame's step turns him over the foe,
/// and the press is read on the frame after.
constexpr f32 kAlchemistAIWallTopRiseLead = 0.1f;

/// The step down's leap holds the jump this long, the longest the jump takes: from where the
/// blasts on the face begin to reach him it carries him past their reach beyond it.
constexpr f32 kAlchemistAIStepLeapHold = 0.17f;

/// Close above another alchemist standing past the end of his ground, a jump over it draws its
/// hop, whose air bombs meet him in the leap: he leaps only as its throw begins (one begun within
/// this holds it on the ground through the leap's rise), or after this long with no throw.
constexpr f32 kAlchemistAIOverFoeThrowLead = 0.1f, kAlchemistAIOverFoeWait = 1.0f;
/// A blast strikes for about half a second after its bomb bursts: his walk is looked along
/// this far ahead for another alchemist's blasts still striking when he would reach them. At
/// most this many blasts are looked at.
constexpr f32 kAlchemistAIBlastLook = 0.3f;
constexpr uint32 kAlchemistAIBlastSearch = 32;

/// After its throw ends, a bomb has burst within this (its 0.43 s fuse and a frame).
constexpr f32 kAlchemistAIThrowBurst = 0.45f;

/// No body walks up a face, however low: a wall this far above his feet stops a run in as
/// surely as one at his middle (a knee-high block on the floor had him run at it for minutes).
constexpr f32 kAlchemistAIRunKnee = 0.2f;

/// The staff's wind-up holds him still this long before the rise (six frames, as seen).
constexpr f32 kAlchemistAIStaffIntro = 0.1f;
/// A body whose middle comes down past a surface's end slips off it this far out.
constexpr f32 kAlchemistAIStaffSlip = 0.1f;
/// The most the staff's wind-up was seen to shove him out of another body.
constexpr f32 kAlchemistAIStaffShove = 1.3f;
/// A flight reckoned from where he stands starts this far over his ground.
constexpr f32 kAlchemistAIFlightLift = 0.05f;

/// Another alchemist hops at a foe above it and throws its air bombs as it rises, down at him as
/// fast as across: from this level, above one so within this across and up to this high over
/// it, he makes for this far past it, beyond those bombs' reach. Below the level the brain's
/// own way at it gave more.
constexpr int32 kAlchemistAIHopOutLevel = 9;
constexpr f32 kAlchemistAIHopOutAcross = 3.0f,
              kAlchemistAIHopOutHeight = kAlchemistAIBlastHeight + kAlchemistAIStepBelow;
constexpr f32 kAlchemistAIHopOutPast = kAlchemistAIAirBombReach + kAlchemistAIBlastSlack;

/// The run's rate at no skill, and how fast it rises with the skill: every time from level 5.
constexpr f32 kAlchemistAIRunInRateLow = 0.2f, kAlchemistAIRunInRateRise = 1.6f;

/// Below the lowest ground nothing holds him up: the fall from there is what it is.
f32 LowestSurface(const BattleNavGraph& graph, f32 feet) {
    f32 lowest = feet;
    for (int32 i = 0; i < graph.GetSurfaceCount(); ++i) lowest = std::min(lowest, graph.GetSurface(i).y);
    return lowest;
}

/// How a flight's step down from `feet` to `nextFeet` with his middle at `x` ends.
enum : int32 { kFlight_Flying, kFlight_Landed, kFlight_Lost };

int32 GetFlightLanding(const BattleAINavigator& navigator, f32 x, f32 feet, f32 nextFeet, f32 lowest) {
    const BattleNavGraph& graph = *navigator.GetGraph();
    // The graph's body reaches a margin past the box he lands and collides with.
    const f32 feetHalf = graph.GetMover().FeetHalfWidth();
    for (int32 i = 0; i < graph.GetSurfaceCount(); ++i) {
        const BattleNavGraph::Surface& s = graph.GetSurface(i);
        if (s.y > feet || s.y < nextFeet || s.right < x - feetHalf || s.left > x + feetHalf) continue;
        // A hazard's top hurts him but holds him up; counted as lost, it only held the staff
        // back beside the alchemy lab's blocks.
        if (x >= s.left && x <= s.right) return kFlight_Landed;
        // Down on a corner with the middle past its end, the body slips off that end.
        const f32 end =
            x > s.right ? s.right + feetHalf + kAlchemistAIStaffSlip : s.left - feetHalf - kAlchemistAIStaffSlip;
        return navigator.IsFallDeadly(navigator.FitBody(end, s.y), s.y) ? kFlight_Lost : kFlight_Landed;
    }
    if (nextFeet >= lowest) return kFlight_Flying;
    return navigator.IsFallDeadly(navigator.FitBody(x, lowest), lowest) ? kFlight_Lost : kFlight_Landed;
}

}  // namespace

bool btRidizoZedove::GetAIBombBurst(const tbActor* object, f32 feetY, tbVector3* at, f32* seconds) {
    const auto* bomb = dynamic_cast<const RidizoZedoveBomb*>(object);
    if (!bomb || bomb->GetState() != RidizoZedoveBomb::kState_Flight ||
        bomb->GetKind() != RidizoZedoveBomb::kKind_Assembled || bomb->GetFuse() != RidizoZedoveBomb::kFuse_Quick ||
        bomb->GetFuseTime() <= 0.0f)
        return false;
    const tbVector3 v = bomb->GetVelocity();
    const f32 t = bomb->GetFuseTime();
    *at = bomb->GetPosition() + v * t;
    *seconds = t;
    // One thrown down does not burst where it meets the ground: it hops on along it, slowed,
    // until its fuse ends.
    const f32 drop = bomb->GetPosition().y - feetY;
    if (std::fabs(v.y) > kAlchemistAILevelFlight * std::fabs(v.x) && v.y < 0.0f && drop > 0.0f) {
        const f32 fall = std::min(t, drop / -v.y);
        const f32 along = v.x < 0.0f ? -RidizoZedoveBomb::kGroundHopAlong : RidizoZedoveBomb::kGroundHopAlong;
        *at = bomb->GetPosition() + v * fall + tbVector3(along * (t - fall), 0.0f, 0.0f);
    } else if (std::fabs(std::fabs(v.x) - RidizoZedoveBomb::kGroundHopAlong) < kAlchemistAIHopSpeedSlack) {
        // Hopping along already: about as high as it is now when it bursts.
        *at = bomb->GetPosition() + tbVector3(v.x * t, 0.0f, 0.0f);
    }
    return true;
}

f32 btRidizoZedove::GetAIThreatImpact(const tbActor* object, f32 impact) const {
    if (const auto* thrower = dynamic_cast<const btRidizoZedove*>(object)) {
        // Another alchemist's throw along the ground strikes with its bomb alone, which flies
        // through him close in. (Farther off the throw's notes foretell the burst, and a parry
        // then catches it; a throw down is read by its notes until its bomb is out.)
        const tbVector3 d = thrower->GetPosition() - GetPosition();
        const bool close = std::fabs(d.x) < kAlchemistAIPassThrough && std::fabs(d.y) < kAlchemistAILevelTarget;
        return thrower->GetState().GetState() == kStateThrow && close ? -1.0f : impact;
    }
    tbVector3 burst;
    f32 seconds = 0.0f;
    // In the air a bomb thrown down flies on past him to the ground below, and bursts there.
    f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    const BattleNavGraph* graph = m_brain ? m_brain->GetNavigator().GetGraph() : nullptr;
    if (!IsOnGround() && graph) {
        const int32 below = graph->FindSurfaceBelow(GetPosition().x, feet);
        if (below >= 0) feet = graph->GetSurface(below).y;
    }
    if (!GetAIBombBurst(object, feet, &burst, &seconds)) return impact;
    const tbVector3 d = burst - GetPosition();
    if (std::fabs(d.x) > kAlchemistAIBlastReach + kAlchemistAIBlastSlack || std::fabs(d.y) > kAlchemistAIBlastHeight)
        return -1.0f;
    if (seconds <= GetAIRunInParryLead()) m_aiRunIn.burstDue = true;
    return seconds;
}

f32 btRidizoZedove::GetAIRunInParryLead() const {
    const bool early = m_brain && m_brain->GetLevel() >= kAlchemistAIEarlyParryLevel;
    return early ? kAlchemistAIEarlyParryLead : kAlchemistAIParryLead;
}

bool btRidizoZedove::IsInAIBlastBand(const btPlayer* foe) const {
    if (!foe || !dynamic_cast<const btRidizoZedove*>(foe) || foe->IsInDeathState() || !foe->IsOnGround()) return false;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    const f32 across = std::fabs(d.x);
    if (across < kAlchemistAIRunInNear || across > kAlchemistAIRunInFar || std::fabs(d.y) > kAlchemistAIRunInHeight)
        return false;
    // Never into a wall standing between them (a block on the floor: she ran at it for whole
    // matches), nor off the end of the ground on the way.
    if (IsAIRunWalled(foe)) return false;
    const int32 side = d.x < 0.0f ? -1 : 1;
    return !IsOnGround() || !m_brain || !m_brain->GetNavigator().IsEdgeDeadly(this, side, kAlchemistAIRunInGround);
}

bool btRidizoZedove::WantsAIRunIn(const btPlayer* foe) const {
    return CanAct() && m_state.GetState() < kStateFirstOwn && IsInAIBlastBand(foe);
}

f32 btRidizoZedove::RunInRate() const {
    const f32 skill = m_brain ? m_brain->GetSkill() : 0.0f;
    return std::min(1.0f, kAlchemistAIRunInRateLow + kAlchemistAIRunInRateRise * skill);
}

bool btRidizoZedove::IsAIRunInDrawn() const {
    // Drawn once each time he finds himself among the blasts, spread evenly at the level's rate.
    if (m_aiRunIn.drawn) return m_aiRunIn.go;
    return std::floor(m_aiRunIn.share + RunInRate()) > std::floor(m_aiRunIn.share);
}

bool btRidizoZedove::IsAIChargeRoom(const btPlayer* foe) const {
    if (!foe || !dynamic_cast<const btRidizoZedove*>(foe) || foe->IsInDeathState() || !foe->IsOnGround() ||
        !IsOnGround())
        return false;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    const f32 across = std::fabs(d.x);
    return across > kAlchemistAIRunInFar && across < kAlchemistAIChargeFar &&
           std::fabs(d.y) <= kAlchemistAIRunInHeight && !IsAIRunWalled(foe);
}

bool btRidizoZedove::IsAIRunWalled(const btPlayer* foe) const {
    if (IsLineBlocked(GetPosition(), foe->GetPosition(), kPhysMask_Firm)) return true;
    // On the ground the run keeps his feet at their height until it drops off an end: the face
    // it meets is the one at his knees, whichever ground the foe stands on. (In the air the jet
    // flies on at his middle's height.)
    if (!IsOnGround()) return false;
    const f32 knee = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight + kAlchemistAIRunKnee;
    return IsLineBlocked(tbVector3(GetPosition().x, knee, 0.0f), tbVector3(foe->GetPosition().x, knee, 0.0f),
                         kPhysMask_Firm);
}

void btRidizoZedove::EndAIRunIn() {
    using B = BattleAICommandInput;
    // A charge is let go of too: a full one launches the jet from where he stands.
    if (m_aiRunIn.active)
        for (int32 button : {B::kButton_Left, B::kButton_Right, B::kButton_Attack}) m_aiInput.Release(button);
    m_aiRunIn.active = false;
    m_aiRunIn.drawn = false;
}

bool btRidizoZedove::IsAIAboveFoeStep(const btPlayer* foe, f32* edgeOut) const {
    if (!foe || !dynamic_cast<const btRidizoZedove*>(foe) || foe->IsInDeathState() || !foe->IsOnGround() ||
        !IsOnGround() || !m_brain)
        return false;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    if (std::fabs(d.x) >= kAlchemistAIPassThrough || -d.y <= kAlchemistAIStepBelow || -d.y > kAlchemistAIBlastHeight)
        return false;
    const BattleAINavigator& nav = m_brain->GetNavigator();
    const BattleNavGraph* graph = nav.GetGraph();
    if (!graph) return false;
    // The graph's surfaces are the tops its own body's feet stand on.
    const f32 feet = GetPosition().y - graph->GetMover().halfHeight;
    const int32 surface = graph->FindStandingSurface(GetPosition().x, feet);
    if (surface < 0) return false;
    // Only a foe past the end of his ground: one below a platform he could drop through is
    // under him, not beyond a face its bombs meet.
    const BattleNavGraph::Surface& s = graph->GetSurface(surface);
    const int32 side = d.x < 0.0f ? -1 : 1;
    const f32 edge = side > 0 ? s.right : s.left;
    if ((foe->GetPosition().x - edge) * f32(side) <= 0.0f) return false;
    if (edgeOut) *edgeOut = edge;
    return !nav.IsEdgeDeadly(this, side, kAlchemistAIPassThrough);
}

int32 btRidizoZedove::GetAIFoeWallSide(const btPlayer* foe) const {
    int32 walled = 0;
    for (int32 side : {-1, 1}) {
        const tbVector3 reach(foe->GetPosition().x + f32(side) * kAlchemistAIFaceReach, foe->GetPosition().y, 0.0f);
        if (!IsLineBlocked(foe->GetPosition(), reach, kPhysMask_Firm)) continue;
        // Walled in on both sides, no side is open.
        if (walled != 0) return 0;
        walled = side;
    }
    return walled;
}

int32 btRidizoZedove::GetAIShutInSide(const btPlayer* foe) const {
    const tbVector3& at = foe->GetPosition();
    // Only a wall that stands higher than the blasts reach above him: past a lower face, a step
    // up, he comes down on its top, out of them.
    const tbVector3 up(at.x, at.y + kAlchemistAIBlastHeight, 0.0f);
    const auto shut = [&](int32 way) {
        const f32 x = at.x + f32(way) * kAlchemistAIShutInRoom;
        return IsLineBlocked(at, tbVector3(x, at.y, 0.0f), kPhysMask_Firm) &&
               IsLineBlocked(up, tbVector3(x, up.y, 0.0f), kPhysMask_Firm);
    };
    const bool left = shut(-1), right = shut(1);
    return left == right ? 0 : (left ? -1 : 1);
}

int32 btRidizoZedove::GetAIOpenSideFall(const btPlayer* foe) const {
    if (!foe || !dynamic_cast<const btRidizoZedove*>(foe) || foe->IsInDeathState() || !foe->IsOnGround() ||
        IsOnGround() || !CanAct() || m_state.GetState() >= kStateFirstOwn || !m_brain || m_brain->IsPressingRow())
        return 0;
    const tbVector3 d = GetPosition() - foe->GetPosition();
    if (d.y <= kAlchemistAIStepBelow || std::fabs(d.x) >= kAlchemistAIOverFoeAcross) return 0;
    int32 wall = GetAIFoeWallSide(foe);
    if (wall == 0) wall = GetAIShutInSide(foe);
    if (wall == 0 || -d.x * f32(wall) >= kAlchemistAIOpenSidePast) return 0;
    // Begun only from above the blasts' reach while the foe throws along the ground: a stream
    // of bombs is under way, and it turns the next to wherever he comes down. (A foe that does
    // not throw, or one he is already down among the blasts of, is met as anywhere; once
    // begun, the fall is steered out whatever its next move.)
    if (!m_aiOpenSide && (foe->GetState().GetState() != kStateThrow || d.y <= kAlchemistAIBlastHeight)) return 0;
    // Only where the foe's own ground reaches out there: he comes down on it, level with it.
    const BattleNavGraph* graph = m_brain->GetNavigator().GetGraph();
    if (!graph) return 0;
    const f32 feet = foe->GetPosition().y - BattleAINavigator::MoverOf(foe).halfHeight;
    const int32 ground = graph->FindStandingSurface(foe->GetPosition().x, feet);
    if (ground < 0) return 0;
    const BattleNavGraph::Surface& s = graph->GetSurface(ground);
    const f32 out = foe->GetPosition().x - f32(wall) * (kAlchemistAIOpenSidePast + graph->GetMover().FeetHalfWidth());
    return out >= s.left && out <= s.right ? -wall : 0;
}

bool btRidizoZedove::UpdateAIOpenSideFall(const btPlayer* foe) {
    using B = BattleAICommandInput;
    const int32 side = GetAIOpenSideFall(foe);
    if (side == 0) {
        if (m_aiOpenSide)
            for (int32 button : {B::kButton_Left, B::kButton_Right}) m_aiInput.Release(button);
        m_aiOpenSide = false;
        return false;
    }
    m_aiOpenSide = true;
    for (int32 button :
         {B::kButton_Up, B::kButton_Down, B::kButton_Jump, B::kButton_Attack, B::kButton_Item, B::kButton_Parry})
        m_aiInput.Release(button);
    m_aiInput.Release(side < 0 ? B::kButton_Right : B::kButton_Left);
    m_aiInput.Press(side < 0 ? B::kButton_Left : B::kButton_Right);
    return true;
}

int32 btRidizoZedove::GetAIWallTop(const btPlayer* foe) const {
    if (!foe || !dynamic_cast<const btRidizoZedove*>(foe) || foe->IsInDeathState() || !foe->IsOnGround() || !m_brain ||
        !CanAct() || m_state.GetState() >= kStateFirstOwn)
        return -1;
    const BattleNavGraph* graph = m_brain->GetNavigator().GetGraph();
    const int32 wall = GetAIFoeWallSide(foe);
    if (!graph || wall == 0) return -1;
    const f32 foeFeet = foe->GetPosition().y - BattleAINavigator::MoverOf(foe).halfHeight;
    const f32 feet = GetPosition().y - graph->GetMover().halfHeight;
    for (int32 i = 0; i < graph->GetSurfaceCount(); ++i) {
        const BattleNavGraph::Surface& s = graph->GetSurface(i);
        // Above the blasts' reach, and his to stand on: no hazard, nor a top he would sink through.
        const f32 rise = s.y - foeFeet;
        if (s.hazard || s.oneWay || rise <= kAlchemistAIBlastHeight || rise > kAlchemistAIWallTopRise) continue;
        const f32 across = (s.Middle() - foe->GetPosition().x) * f32(wall);
        if (across <= 0.0f || across > kAlchemistAIWallTopAcross || feet < s.y) continue;
        if (std::fabs(GetPosition().x - s.Middle()) <= kAlchemistAIWallTopAcross) return i;
    }
    return -1;
}

int32 btRidizoZedove::GetAIFallSteer(f32 x) const {
    // What carries him on once the stick is let go is a push on the body (a blow's), which is
    // all the body's speed across shows: his own drift in the air (his horizontal speed) ends
    // on the frame he lets go, so letting go near the middle is its brake. Braked against that
    // drift as well, he turns back from 2 short of the middle, off a top 0.8 wide.
    const f32 to = x - GetPosition().x, vx = GetBodyVelocity().x;
    if (to * vx > 0.0f && std::fabs(to) < std::fabs(vx) * kAlchemistAIWallTopBrake) return vx > 0.0f ? -1 : 1;
    if (std::fabs(to) > kAlchemistAIWallTopSettle) return to > 0.0f ? 1 : -1;
    return 0;
}

bool btRidizoZedove::UpdateAIWallTop(const btPlayer* foe, f32 dt) {
    using B = BattleAICommandInput;
    // Coming down on a foe whose bombs burst on the wall beside him, he comes down into their
    // blasts; on the wall's top, above their reach, he waits for the foe to come up to him. Once
    // it leaves the ground (hopping up at him) he rises on his staff, and the brain has him
    // again.
    if (UpdateAIWallTopRise(dt)) return true;
    const int32 top = GetAIWallTop(foe);
    const bool ground = IsOnGround();
    const bool falling = !ground && GetBodyVelocity().y < 0.0f;
    const bool begin = top >= 0 && falling && m_aiWallTop < 0 && !IsAIWallTopSpent(top) &&
                       std::fabs(GetPosition().x - foe->GetPosition().x) < kAlchemistAIWallTopAcross;
    const bool wait = ground && m_aiWallTop == top && m_aiWallTopTime < kAlchemistAIWallTopWait;
    if (top < 0 || !(begin || (m_aiWallTop >= 0 && (falling || wait)))) {
        const bool waited = m_aiWallTop >= 0 && ground;
        const int32 waitedOn = m_aiWallTop;
        if (m_aiWallTop >= 0)
            for (int32 button : {B::kButton_Left, B::kButton_Right}) m_aiInput.Release(button);
        if (!ground || top < 0) m_aiWallTopTime = 0.0f;
        m_aiWallTop = -1;
        // The foe's hop lifts its air bombs up the wall's face, and the first one thrown from
        // beside it starts inside the wall and bursts there at once, right under him: up there
        // he stands in those blasts, and a walk off along the top does not take him out of them
        // before they come.
        if (!waited || !foe || foe->IsOnGround() || foe->IsInDeathState() || !CanAct() ||
            m_state.GetState() >= kStateFirstOwn || m_staffUses >= kMaxStaffUses)
            return false;
        const int32 way = foe->GetPosition().x < GetPosition().x ? -1 : 1;
        if (IsAIStaffLost(way)) return false;
        m_aiWallTopRise = way;
        m_aiWallTopRiseTime = kAlchemistAIWallTopRiseLead;
        m_aiWallTopRisen = waitedOn;
        m_aiWallTopRisenBlows = GetDamageDealt() + GetDamageTaken();
        return UpdateAIWallTopRise(0.0f);
    }
    m_aiWallTop = top;
    if (ground) m_aiWallTopTime += dt;
    for (int32 button : {B::kButton_Up, B::kButton_Down, B::kButton_Jump, B::kButton_Attack, B::kButton_Item,
                         B::kButton_Left, B::kButton_Right})
        m_aiInput.Release(button);
    const int32 steer = ground ? 0 : GetAIFallSteer(m_brain->GetNavigator().GetGraph()->GetSurface(top).Middle());
    if (steer != 0) m_aiInput.Press(steer < 0 ? B::kButton_Left : B::kButton_Right);
    return true;
}

bool btRidizoZedove::IsAIWallTopSpent(int32 top) const {
    // Risen off this top over the foe, he lands on the ground beside it, and the way on from
    // there falls back onto it: waiting there again only has the foe hop and him rise again,
    // round and round with no blow struck. Once one has been, the foe is no longer where his
    // rise left it.
    return top == m_aiWallTopRisen && GetDamageDealt() + GetDamageTaken() == m_aiWallTopRisenBlows;
}

bool btRidizoZedove::UpdateAIWallTopRise(f32 dt) {
    using B = BattleAICommandInput;
    if (m_aiWallTopRiseTime <= 0.0f) return false;
    m_aiWallTopRiseTime -= dt;
    if (m_state.GetState() == kStateStaff || m_aiWallTopRiseTime <= 0.0f) {
        m_aiWallTopRiseTime = 0.0f;
        for (int32 button : {B::kButton_Left, B::kButton_Right, B::kButton_Item}) m_aiInput.Release(button);
        return false;
    }
    for (int32 button : {B::kButton_Up, B::kButton_Down, B::kButton_Jump, B::kButton_Attack, B::kButton_Parry})
        m_aiInput.Release(button);
    m_aiInput.Release(m_aiWallTopRise < 0 ? B::kButton_Right : B::kButton_Left);
    m_aiInput.Press(m_aiWallTopRise < 0 ? B::kButton_Left : B::kButton_Right);
    // The staff goes the way he faces, whatever is held as it starts: the stick turns him
    // first (the run's first step), and the staff follows once he faces over the foe.
    if (IsFacingLeft() == (m_aiWallTopRise < 0))
        m_aiInput.Press(B::kButton_Item);
    else
        m_aiInput.Release(B::kButton_Item);
    return true;
}

bool btRidizoZedove::KeepAIRespawn() const {
    // Just below his respawn point, with the face of higher ground beyond him, another
    // alchemist's bombs are turned back by that face and burst where he comes down: his parry
    // of the first one holds him there in its counter for the next. Up there they do not touch
    // him, so he stays while the foe throws, until its last bomb has burst (or the respawn's own
    // end comes).
    const auto* foe = m_brain ? dynamic_cast<const btPlayer*>(m_brain->GetTarget()) : nullptr;
    if (!foe || !dynamic_cast<const btRidizoZedove*>(foe) || foe->IsInDeathState() || !foe->IsOnGround()) return false;
    const tbVector3 d = GetPosition() - foe->GetPosition();
    if (d.y <= kAlchemistAIStepBelow || d.y > kAlchemistAIBlastHeight || std::fabs(d.x) >= kAlchemistAIOverFoeAcross)
        return false;
    const int32 beyond = d.x < 0.0f ? -1 : 1;
    const tbVector3 face(foe->GetPosition().x + f32(beyond) * (std::fabs(d.x) + kAlchemistAIFaceReach),
                         foe->GetPosition().y, 0.0f);
    if (!IsLineBlocked(foe->GetPosition(), face, kPhysMask_Firm)) return false;
    return foe->GetState().GetState() == kStateThrow || m_aiFoeThrowAge <= kAlchemistAIThrowBurst;
}

bool btRidizoZedove::IsAIRespawnRiseDue() const {
    // The point's own end lets him go with the foe still throwing into the face beyond him, as
    // his guard runs out: the brain's parry catches a burst there, and the blasts on the face
    // strike its counter (the counter's blow, turned the way the point faced him, away from the
    // foe, strikes nothing), and a walk off is struck as it lands. The staff's sparks, started
    // at once at a foe that close below, land first and knock it out of its stream.
    if (!m_aiOnRespawn || m_state.GetState() == kStateRespawn || !KeepAIRespawn() || m_staffUses >= kMaxStaffUses)
        return false;
    const btPlayer* foe = static_cast<const btPlayer*>(m_brain->GetTarget());
    const f32 dx = foe->GetPosition().x - GetPosition().x;
    return std::fabs(dx) <= kAlchemistAIStaffReach && !IsAIStaffLost(dx < 0.0f ? -1 : 1);
}

bool btRidizoZedove::IsAIHopRiseDue() const {
    // The foe's hop at him from close below throws in the air as it rises: the brain's parry of
    // that throw, pressed above it, stood in its miss or its counter as he came down, and the
    // next bomb struck it. The staff's sparks land on a foe that close before its bombs reach
    // him. From the level that keeps the staff for a target within its reach, the rise gained
    // nothing over the brain's own choices, and is left to them.
    if (!m_brain || m_brain->GetLevel() >= kAlchemistAIStaffCloseLevel || !CanAct() ||
        m_state.GetState() >= kStateFirstOwn || m_staffUses >= kMaxStaffUses || m_aiWallTopRiseTime > 0.0f)
        return false;
    const auto* foe = dynamic_cast<const btPlayer*>(m_brain->GetTarget());
    if (!IsAIHopping(foe)) return false;
    const tbVector3 d = GetPosition() - foe->GetPosition();
    if (d.y <= kAlchemistAIStepBelow || d.y > kAlchemistAIBlastHeight || std::fabs(d.x) > kAlchemistAIStaffReach)
        return false;
    return !IsAIStaffLost(d.x > 0.0f ? -1 : 1);
}

bool btRidizoZedove::IsAIHopping(const btPlayer* foe) {
    if (!foe || !dynamic_cast<const btRidizoZedove*>(foe) || foe->IsInDeathState() || foe->IsOnGround()) return false;
    const int32 foeState = foe->GetState().GetState();
    return foeState == kStateJump || foeState == kStateJumpRise || foeState == kStateThrowAir ||
           (foeState == kStateAir && foe->GetBodyVelocity().y > 0.0f);
}

int32 btRidizoZedove::GetAIHopOutWay(const btPlayer* foe) const {
    // Over its hop, the parries of its air throws stood open in their misses, or caught a blast
    // whose counter held him there for the next, and his own jumps and air throws hung him over
    // where the bombs burst: out beyond their reach the bombs fall short of him.
    if (!m_brain || m_brain->GetLevel() < kAlchemistAIHopOutLevel || !CanAct() || !IsAIHopping(foe)) return 0;
    const tbVector3 d = GetPosition() - foe->GetPosition();
    if (d.y <= 0.0f || d.y > kAlchemistAIHopOutHeight || std::fabs(d.x) > kAlchemistAIHopOutAcross) return 0;
    const int32 way = d.x < 0.0f ? -1 : 1;
    // Never out over a drop that is lost: there the brain's way is the one left.
    const BattleAINavigator& navigator = m_brain->GetNavigator();
    if (!navigator.GetGraph()) return 0;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    const f32 out = foe->GetPosition().x + f32(way) * kAlchemistAIHopOutPast;
    return navigator.IsFallDeadly(navigator.FitBody(out, feet), feet) ? 0 : way;
}

bool btRidizoZedove::GetAIWaitPoint(tbVector3* point) const {
    const int32 way = m_brain ? GetAIHopOutWay(dynamic_cast<const btPlayer*>(m_brain->GetTarget())) : 0;
    if (way == 0) return false;
    // The brain goes on thinking on the way out, so the staff still rises at the foe in its
    // reach.
    *point = GetPosition();
    point->x = m_brain->GetTarget()->GetPosition().x + f32(way) * kAlchemistAIHopOutPast;
    return true;
}

bool btRidizoZedove::UpdateAIRespawnKeep(const btPlayer* foe, f32 dt) {
    using B = BattleAICommandInput;
    if (foe && foe->GetState().GetState() == kStateThrow)
        m_aiFoeThrowAge = 0.0f;
    else
        m_aiFoeThrowAge += dt;
    WatchAIFoeReturn();
    const bool rise = IsAIRespawnRiseDue();
    m_aiOnRespawn = m_state.GetState() == kStateRespawn;
    if (rise) {
        m_aiWallTopRise = foe->GetPosition().x < GetPosition().x ? -1 : 1;
        m_aiWallTopRiseTime = kAlchemistAIWallTopRiseLead;
        return UpdateAIWallTopRise(0.0f);
    }
    if (m_state.GetState() != kStateRespawn || !KeepAIRespawn()) return false;
    for (int32 button : {B::kButton_Left, B::kButton_Right, B::kButton_Up, B::kButton_Down, B::kButton_Jump,
                         B::kButton_Attack, B::kButton_Item, B::kButton_Parry})
        m_aiInput.Release(button);
    return true;
}

bool btRidizoZedove::IsAIWalking() const {
    const int32 state = m_state.GetState();
    return state == kStateIdle || state == kStateRun || state == kStateSkid;
}

bool btRidizoZedove::WantsAIStepDown(const btPlayer* foe) const {
    // Walking needs no end of a parry's cooldown: the next bomb does not wait for it.
    return IsAIWalking() && !m_aiRunIn.active && m_brain && !m_brain->IsPressingRow() && IsAIAboveFoeStep(foe);
}

bool btRidizoZedove::IsAIOwnMoveHeld() const {
    // A parry pressed on the respawn point takes him off it.
    if (m_state.GetState() == kStateRespawn && KeepAIRespawn()) return true;
    // So is one on his first frame off the point, before the staff's rise at the foe begins.
    if (IsAIRespawnRiseDue()) return true;
    if (IsAIHopRiseDue()) return true;
    // And near another coming back off its point through the air, whose air bombs burst into
    // their misses.
    if (IsAIReturnRiseDue() || IsAIReturnParryHeld()) return true;
    if (m_aiRunIn.active) return !m_aiRunIn.burstDue;
    // A parry in the air stops the fall's drift where the blasts burst.
    if (m_aiOpenSide || m_aiStepLeap != 0 || m_aiWallTopRiseTime > 0.0f) return true;
    // Up there a parry's counter is struck by the next bomb bursting on the face: he goes down.
    return m_brain && WantsAIStepDown(dynamic_cast<const btPlayer*>(m_brain->GetTarget()));
}

bool btRidizoZedove::UpdateAIStepDown(const btPlayer* foe) {
    using B = BattleAICommandInput;
    if (UpdateAIStepLeap(foe)) return true;
    f32 edge = 0.0f;
    if (!WantsAIStepDown(foe) || !IsAIAboveFoeStep(foe, &edge)) {
        if (m_aiStepDown)
            for (int32 button : {B::kButton_Left, B::kButton_Right}) m_aiInput.Release(button);
        m_aiStepDown = false;
        return false;
    }
    m_aiStepDown = true;
    const bool left = foe->GetPosition().x < GetPosition().x;
    for (int32 button :
         {B::kButton_Up, B::kButton_Down, B::kButton_Jump, B::kButton_Attack, B::kButton_Item, B::kButton_Parry})
        m_aiInput.Release(button);
    m_aiInput.Release(left ? B::kButton_Right : B::kButton_Left);
    m_aiInput.Press(left ? B::kButton_Left : B::kButton_Right);
    // Before the blasts on the face reach him he leaps over them, to come down beyond their
    // reach (on the foe's ground, or on a platform above it), rather than walking down through
    // them.
    const f32 side = left ? -1.0f : 1.0f;
    const f32 clear = kAlchemistAIFaceReach + BattleAINavigator::MoverOf(this).FeetHalfWidth();
    if ((edge - GetPosition().x) * side > clear) return true;
    // Not where it might come down lost: neither where it is steered to nor as far as it carries.
    const f32 to = edge + side * clear;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    const f32 below = foe->GetPosition().y - BattleAINavigator::MoverOf(foe).halfHeight;
    const f32 far = GetPosition().x + side * GetAIStepLeapCarry(feet - below);
    const BattleAINavigator& nav = m_brain->GetNavigator();
    for (f32 x : {to, far})
        if (nav.IsFallDeadly(nav.FitBody(x, below), below)) return true;
    m_aiInput.Press(B::kButton_Jump, kAlchemistAIStepLeapHold);
    m_aiStepLeap = left ? -1 : 1;
    m_aiStepLeapTo = to;
    return true;
}

f32 btRidizoZedove::GetAIStepLeapCarry(f32 drop) const {
    const BattleNavMover& mover = BattleAINavigator::MoverOf(this);
    const f32 fall = mover.RiseFor(kAlchemistAIStepLeapHold, mover.jumpSpeed) + drop;
    const f32 down = std::sqrt(2.0f * std::max(0.0f, fall) / -mover.gravity);
    return mover.walkSpeed * (mover.ApexTime(kAlchemistAIStepLeapHold) + down);
}

bool btRidizoZedove::UpdateAIStepLeap(const btPlayer* foe) {
    using B = BattleAICommandInput;
    const int32 state = m_state.GetState();
    const bool flying = state == kStateJump || state == kStateJumpRise || state == kStateAir;
    if (m_aiStepLeap == 0 || !flying || !foe || foe->IsInDeathState()) {
        if (m_aiStepLeap != 0)
            for (int32 button : {B::kButton_Left, B::kButton_Right}) m_aiInput.Release(button);
        m_aiStepLeap = 0;
        return false;
    }
    for (int32 button : {B::kButton_Up, B::kButton_Down, B::kButton_Attack, B::kButton_Item, B::kButton_Parry})
        m_aiInput.Release(button);
    // Steered on until past the blasts' reach beyond the face; let go there, he comes down out
    // of it.
    const bool past = (GetPosition().x - m_aiStepLeapTo) * f32(m_aiStepLeap) >= 0.0f;
    m_aiInput.Release(m_aiStepLeap < 0 ? B::kButton_Right : B::kButton_Left);
    if (past)
        m_aiInput.Release(m_aiStepLeap < 0 ? B::kButton_Left : B::kButton_Right);
    else
        m_aiInput.Press(m_aiStepLeap < 0 ? B::kButton_Left : B::kButton_Right);
    return true;
}

bool btRidizoZedove::IsAICloseOverFoe(const btPlayer* foe) const {
    return IsAIWalking() && !m_aiRunIn.active && m_brain && !m_brain->IsPressingRow() && IsAIAboveFoeStep(foe) &&
           std::fabs(foe->GetPosition().x - GetPosition().x) < kAlchemistAIOverFoeAcross;
}

bool btRidizoZedove::UpdateAIOverFoeWait(const btPlayer* foe, f32 dt) {
    using B = BattleAICommandInput;
    // Standing there, its level bombs pass under him; the leap over it, the brain's or the step
    // down's, is what draws its hop and lifts him into its air bombs. Begun as its throw begins,
    // the leap is over before the throw lets it hop.
    if (!IsAICloseOverFoe(foe)) {
        m_aiOverFoeTime = 0.0f;
        return false;
    }
    const bool throwBegun =
        foe->GetState().GetState() == kStateThrow && foe->GetState().GetTimeInState() < kAlchemistAIOverFoeThrowLead;
    if (throwBegun || m_aiOverFoeTime >= kAlchemistAIOverFoeWait) return false;
    m_aiOverFoeTime += dt;
    for (int32 button : {B::kButton_Left, B::kButton_Right, B::kButton_Up, B::kButton_Down, B::kButton_Jump,
                         B::kButton_Attack, B::kButton_Item, B::kButton_Parry})
        m_aiInput.Release(button);
    return true;
}

bool btRidizoZedove::IsAIOverFoeBlasts(const btPlayer* foe) const {
    if (!foe || !dynamic_cast<const btRidizoZedove*>(foe) || foe->IsInDeathState() || !foe->IsOnGround() ||
        !IsOnGround() || !IsAIWalking() || m_aiRunIn.active || !m_brain || m_brain->IsPressingRow())
        return false;
    const tbVector3 d = GetPosition() - foe->GetPosition();
    if (d.y <= kAlchemistAIBlastHeight) return false;
    const BattleNavGraph* graph = m_brain->GetNavigator().GetGraph();
    if (!graph) return false;
    const f32 feet = GetPosition().y - graph->GetMover().halfHeight;
    const int32 surface = graph->FindStandingSurface(GetPosition().x, feet);
    if (surface < 0) return false;
    // Only a foe past the end of his ground: under it, the foe comes up to him.
    const BattleNavGraph::Surface& s = graph->GetSurface(surface);
    const f32 side = d.x > 0.0f ? -1.0f : 1.0f;
    const f32 edge = side > 0.0f ? s.right : s.left;
    if ((foe->GetPosition().x - edge) * side <= 0.0f) return false;
    // Where the walk off that end comes down, on the foe's own ground.
    const f32 fall = edge + side * (graph->GetMover().FeetHalfWidth() + kAlchemistAIStaffSlip);
    const f32 foeFeet = foe->GetPosition().y - BattleAINavigator::MoverOf(foe).halfHeight;
    if (graph->FindSurfaceBelow(fall, feet) != graph->FindStandingSurface(foe->GetPosition().x, foeFeet)) return false;
    const f32 across = std::fabs(foe->GetPosition().x - fall);
    return across >= kAlchemistAIRunInNear && across <= kAlchemistAIRunInFar;
}

bool btRidizoZedove::UpdateAIHoldAbove(const btPlayer* foe) {
    using B = BattleAICommandInput;
    if (!IsAIOverFoeBlasts(foe)) return false;
    // Up there the blasts do not reach him; the foe walks in until the fall comes down inside
    // their flight, or off until it comes down beyond them.
    for (int32 button : {B::kButton_Left, B::kButton_Right, B::kButton_Up, B::kButton_Down, B::kButton_Jump,
                         B::kButton_Attack, B::kButton_Item, B::kButton_Parry})
        m_aiInput.Release(button);
    return true;
}

int32 btRidizoZedove::GetAIBlastAhead(const btPlayer* foe) const {
    using B = BattleAICommandInput;
    if (!foe || !dynamic_cast<const btRidizoZedove*>(foe) || foe->IsInDeathState() || !GetEnv() || !IsOnGround() ||
        !CanAct() || (m_state.GetState() >= kStateFirstOwn && m_state.GetState() != kStateThrow))
        return 0;
    const bool left = m_aiInput.IsDown(B::kButton_Left), right = m_aiInput.IsDown(B::kButton_Right);
    if (left == right) return 0;
    const int32 way = left ? -1 : 1;
    const f32 speed = BattleAINavigator::MoverOf(this).walkSpeed;
    const tbVector3 at = GetPosition();
    tbActor* found[kAlchemistAIBlastSearch];
    const uint32 count = GetEnv()->FindActorsByType(kAlchemistAIBlastSearch, found, Explosion::kTypeKey);
    bool ahead = false;
    for (uint32 i = 0; i < count; ++i) {
        const auto* blast = static_cast<const Explosion*>(found[i]);
        if (blast->GetPlayerIndex() != foe->GetPlayerIndex()) continue;
        const tbVector3& b = blast->GetPosition();
        if (std::fabs(b.y - at.y) >= kAlchemistAIBlastHeight) continue;
        // One he already stands in strikes him wherever he goes now.
        if (std::fabs(b.x - at.x) < kAlchemistAIBlastReach) return 0;
        // Reached only after it is over (or behind him), it strikes nobody.
        const f32 gap = (b.x - at.x) * f32(way) - kAlchemistAIBlastReach;
        if (gap > 0.0f && gap < speed * std::min(kAlchemistAIBlastLook, blast->GetThreatTime())) ahead = true;
    }
    return ahead ? way : 0;
}

bool btRidizoZedove::UpdateAIBlastShy(const btPlayer* foe) {
    using B = BattleAICommandInput;
    const int32 way = GetAIBlastAhead(foe);
    if (way == 0) return false;
    // He waits where he is, the brain held back, until it is over.
    m_aiInput.Release(way < 0 ? B::kButton_Left : B::kButton_Right);
    return true;
}

void btRidizoZedove::WatchAIFoeReturn() {
    // The brain takes no target on a respawn point: the foe is looked for among the players.
    const btPlayer* back = GetFighterInSlot(m_aiReturnSlot);
    if (!back || back->IsInDeathState() || (back->GetState().GetState() != kStateRespawn && back->IsOnGround()))
        m_aiReturnSlot = -1;
    for (int32 slot = 0; slot < gkEnv::kPlayerMax; ++slot) {
        const btPlayer* other = GetFighterInSlot(slot);
        if (!other || other == this || other->GetTeam() == GetTeam() || !dynamic_cast<const btRidizoZedove*>(other) ||
            other->GetState().GetState() != kStateRespawn)
            continue;
        back = GetFighterInSlot(m_aiReturnSlot);
        const f32 apart = std::fabs(other->GetPosition().x - GetPosition().x);
        if (!back || apart < std::fabs(back->GetPosition().x - GetPosition().x)) m_aiReturnSlot = slot;
    }
}

const btPlayer* btRidizoZedove::GetAIReturningFoe() const {
    const btPlayer* foe = GetFighterInSlot(m_aiReturnSlot);
    return foe && foe->GetState().GetState() != kStateRespawn && !foe->IsOnGround() ? foe : nullptr;
}

bool btRidizoZedove::IsAIReturnParryHeld() const {
    // Let go by its point, the foe drifts at him through the air, bursting and throwing air
    // bombs as it comes down: the brain's parries of those throws, pressed on their notes,
    // stood open in their misses as the bombs burst at his feet. Below him, its bombs fall
    // short of him and the parries are left to the brain.
    const btPlayer* foe = GetAIReturningFoe();
    if (!foe || foe->GetPosition().y - GetPosition().y < -kAlchemistAIStepBelow) return false;
    return std::fabs(foe->GetPosition().x - GetPosition().x) <= kAlchemistAIAirBombReach;
}

bool btRidizoZedove::IsAIReturnRiseDue() const {
    // The staff's sparks, started at it while it is that close above, land first.
    const btPlayer* foe = GetAIReturningFoe();
    if (!foe || !IsOnGround() || !CanAct() || m_state.GetState() >= kStateFirstOwn || m_staffUses >= kMaxStaffUses ||
        m_aiWallTopRiseTime > 0.0f)
        return false;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    if (d.y < -kAlchemistAIStepBelow || d.y > kAlchemistAIBlastHeight || std::fabs(d.x) > kAlchemistAIStaffReach)
        return false;
    return !IsAIStaffLost(d.x < 0.0f ? -1 : 1);
}

bool btRidizoZedove::UpdateAIBurstAim() {
    using B = BattleAICommandInput;
    const BattleAIBrain* brain = GetBrain();
    if (!brain) return false;
    // The jet takes its way from the stick as the charge goes off, after the brain is done with
    // the row: whatever its walk held then (away from a foe at the arena's end, say) sent it out
    // over the void. Where that jet is lost it goes the row's way (a travel's, toward where it
    // goes), or at the target when no row charged it, or else straight up.
    const int32 row = brain->GetPressRow();
    if (row == kRowBurstArc || row == kRowBurstSpin) m_aiBurstWay = GetAttacks().GetDirectionValue() < 0.0f ? -1 : 1;
    const int32 state = m_state.GetState();
    if (state != kStateBurstCharge || m_aiRunIn.active) {
        // Gone once the launch read it, or with the charge given up.
        if (state == kStateBurstJet || (row < 0 && !m_aiInput.IsDown(B::kButton_Attack))) m_aiBurstWay = 0;
        return false;
    }
    const bool left = m_aiInput.IsDown(B::kButton_Left), right = m_aiInput.IsDown(B::kButton_Right);
    const int32 held = left == right ? 0 : (left ? -1 : 1);
    // The brain steers after this hook: held nowhere now, the stick was held on out over the
    // void by its travel as the charge went off (off the citadel's floor by its right end, out
    // past the right platform). Where any way is lost, the way is held here.
    const bool lost[3] = {IsAIJetLost(-1), IsAIJetLost(0), IsAIJetLost(1)};
    if (!lost[0] && !lost[1] && !lost[2]) return false;
    int32 way = held;
    if (lost[way + 1]) {
        way = m_aiBurstWay;
        if (way == 0 && brain->GetTarget()) way = brain->GetTarget()->GetPosition().x < GetPosition().x ? -1 : 1;
        if (way == held || lost[way + 1]) way = 0;
    }
    m_aiInput.Release(way < 0 ? B::kButton_Right : B::kButton_Left);
    if (way == 0)
        m_aiInput.Release(B::kButton_Right);
    else
        m_aiInput.Press(way < 0 ? B::kButton_Left : B::kButton_Right);
    return true;
}

bool btRidizoZedove::UpdateAICustomAttack(f32 dt) {
    m_aiRunIn.burstDue = false;
    using B = BattleAICommandInput;
    BattleAIBrain* brain = GetBrain();
    const auto* foe = brain ? dynamic_cast<const btPlayer*>(brain->GetTarget()) : nullptr;
    if (UpdateAIRespawnKeep(foe, dt)) return true;
    if (UpdateAIBurstAim()) return true;
    if (UpdateAIWallTop(foe, dt)) return true;
    // Met with the wall top's rise: the turn to the foe, then the staff.
    if (IsAIHopRiseDue()) {
        m_aiWallTopRise = foe->GetPosition().x < GetPosition().x ? -1 : 1;
        m_aiWallTopRiseTime = kAlchemistAIWallTopRiseLead;
        return UpdateAIWallTopRise(0.0f);
    }
    // Met the same way: the turn to the foe coming back, then the staff.
    if (IsAIReturnRiseDue()) {
        m_aiWallTopRise = GetAIReturningFoe()->GetPosition().x < GetPosition().x ? -1 : 1;
        m_aiWallTopRiseTime = kAlchemistAIWallTopRiseLead;
        return UpdateAIWallTopRise(0.0f);
    }
    if (UpdateAIBlastShy(foe)) return true;
    if (UpdateAIOpenSideFall(foe)) return true;
    if (UpdateAIOverFoeWait(foe, dt)) return true;
    if (UpdateAIStepDown(foe)) return true;
    if (UpdateAIHoldAbove(foe)) return true;
    const int32 state = m_state.GetState();
    const bool jet = m_aiRunIn.active && (state == kStateBurstCharge || IsJetting());
    const bool charging = m_aiRunIn.active && m_aiInput.IsDown(B::kButton_Attack);
    const bool free = CanAct() && state < kStateFirstOwn;
    const bool band = IsInAIBlastBand(foe);
    const bool room = IsAIChargeRoom(foe);
    // Beyond the blasts he charges the burst first, standing through the throw its press makes.
    const bool held = charging && (room || band) && (free || state == kStateThrow);
    const bool start = brain && !brain->IsPressingRow() && free && (band || room);
    if (!jet && !held && !start) {
        EndAIRunIn();
        return false;
    }
    if (!m_aiRunIn.drawn) {
        m_aiRunIn.go = IsAIRunInDrawn();
        m_aiRunIn.share += RunInRate();
        m_aiRunIn.drawn = true;
    }
    if (!m_aiRunIn.go) return false;
    m_aiRunIn.active = true;
    const bool left = foe->GetPosition().x < GetPosition().x;
    for (int32 button : {B::kButton_Up, B::kButton_Down, B::kButton_Jump, B::kButton_Item, B::kButton_Parry})
        m_aiInput.Release(button);
    const bool full = GetCharge() >= GetChargeTime();
    if (jet || band || full) {
        m_aiInput.Release(left ? B::kButton_Right : B::kButton_Left);
        m_aiInput.Press(left ? B::kButton_Left : B::kButton_Right);
    } else {
        m_aiInput.Release(B::kButton_Left);
        m_aiInput.Release(B::kButton_Right);
    }
    if (jet) return true;
    // Let go of from far enough back, the jet is already above the blasts where they begin and
    // comes down inside the bombs' flight; from the near end of that room it flies low through
    // them, and its own blow sets off the bombs it meets.
    const bool over = room && IsAIJetOverBlasts(foe) && !IsAIJetLost(left ? -1 : 1);
    if ((band || over) && full && free) {
        // Its release launches the jet the rest of the way in.
        m_aiInput.Release(B::kButton_Attack);
    } else if (room && !charging) {
        m_aiInput.Press(B::kButton_Attack);
    }
    return true;
}

bool btRidizoZedove::IsAIRowLost(int32 row, int32 direction) const {
    if (row == kRowBurstArc || row == kRowBurstSpin) return IsAIJetLost(direction);
    return row == kRowStaff && IsAIStaffLost(direction);
}

bool btRidizoZedove::IsAIStaffLost(int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph) return false;
    // The staff turns him to the stick as it starts, and its push goes on whatever he holds; the
    // stick, held on the same way after it, is taken to keep him drifting so.
    const int32 side = direction != 0 ? direction : (IsFacingLeft() ? -1 : 1);
    const f32 x = GetPosition().x, feet = GetPosition().y - graph->GetMover().halfHeight;
    if (IsAIStaffFlightLost(*graph, x, feet, side)) return true;
    // Still through the wind-up, he is shoved out of another body his box overlaps, away from it
    // (0.5 to 1.3 before the rise, as seen): by one beside him over the citadel's right platform,
    // the staff toward the floor rose from over the side gap and came down against the floor's
    // face.
    const int32 away = GetAIShoveSide();
    return away != 0 && IsAIStaffFlightLost(*graph, x + f32(away) * kAlchemistAIStaffShove, feet, side);
}

int32 btRidizoZedove::GetAIShoveSide() const {
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const f32 across = 2.0f * mover.FeetHalfWidth(), up = 2.0f * mover.halfHeight;
    int32 side = 0;
    for (int32 slot = 0; slot < gkEnv::kPlayerMax; ++slot) {
        const btPlayer* other = GetFighterInSlot(slot);
        if (!other || other == this || other->IsInDeathState()) continue;
        const tbVector3 d = GetPosition() - other->GetPosition();
        if (std::fabs(d.x) >= across || std::fabs(d.y) >= up) continue;
        const int32 away = d.x < 0.0f ? -1 : 1;
        // Bodies on both sides hold him between them.
        if (side != 0 && side != away) return 0;
        side = away;
    }
    return side;
}

bool btRidizoZedove::IsAIStaffStartLost() const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || brain->IsHeld() || !ReadsVirtualPad()) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const BattleNavGraph* graph = navigator.GetGraph();
    if (!graph) return false;
    // The press waits out a turn, a jump's first frames or a blow's window: pressed on a hop over
    // the citadel's floor by the middle pit's right lip, the staff began 0.65 on toward the pit
    // from where the row was asked about, and came down in it.
    const f32 x = GetPosition().x, feet = GetPosition().y - graph->GetMover().halfHeight;
    if (navigator.IsFallDeadly(navigator.FitBody(x, feet), feet)) return false;
    const bool left = IsFighterInputHeld2(), right = IsFighterInputHeld3();
    return IsAIStaffLost(left == right ? 0 : (left ? -1 : 1));
}

bool btRidizoZedove::IsAIStaffFlightLost(const BattleNavGraph& graph, f32 x, f32 feet, int32 side) const {
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    const BattleNavMover& mover = graph.GetMover();
    f32 vy = 0.0f;
    const f32 lowest = LowestSurface(graph, feet);
    constexpr f32 step = BattleNavGraph::kFlightStep;
    for (f32 t = step; t < BattleNavGraph::kFlightLimit; t += step) {
        const f32 flown = t - kAlchemistAIStaffIntro;
        if (flown < 0.0f) continue;
        // The rise's tween is stepped before its speed is read, so its first frame already
        // slows: the rise reaches 4.8, not the 5.3 read from its start (reckoned higher, his
        // rise beside the citadel's middle pit came down on the one-way platform over it that
        // it never reached, and on into the pit).
        if (flown < kStaffRiseTime)
            vy = std::max(0.0f, 1.0f - (flown + step) / kStaffRiseTime) * kStaffRise;
        else if (flown - step < kStaffRiseTime)
            vy = kStaffFallSpeed;
        else
            vy = std::max(mover.maxFall, vy + mover.gravity * kStaffFallGravity * step);
        const f32 nextX = x + f32(side) * kStaffPush * step;
        if (graph.IsBodyClear(nextX, feet)) x = nextX;
        const f32 nextFeet = feet + vy * step;
        if (vy > 0.0f) {
            // A ceiling ends the rise where it is.
            if (graph.IsBodyClear(x, nextFeet)) feet = nextFeet;
            continue;
        }
        const int32 landing = GetFlightLanding(navigator, x, feet, nextFeet, lowest);
        if (landing != kFlight_Flying) return landing == kFlight_Lost;
        feet = nextFeet;
    }
    return navigator.IsFallDeadly(navigator.FitBody(x, feet), feet);
}

bool btRidizoZedove::IsAIJetLost(int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const BattleNavMover& mover = graph->GetMover();
    f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight;
    f32 vx = f32(direction) * kJetMaximum, vy = kBurstRise;
    const f32 lowest = LowestSurface(*graph, feet);
    // Standing, his feet touch his ground and, against a wall, the graph's body (a margin wider
    // than his box) is in it: flown from there, the launch rose nowhere and sank through the
    // floor, where it landed whichever way it went (from against the citadel's block by the
    // floor's right end, the jet to the right flew out past the right platform). It is flown
    // from just over his ground, clear of the wall.
    feet += kAlchemistAIFlightLift;
    x = navigator.FitBody(x, feet);
    constexpr f32 step = BattleNavGraph::kFlightStep;
    for (f32 t = step; t < BattleNavGraph::kFlightLimit; t += step) {
        if (t <= kBurstJetTime) {
            // The launch: its own gravity, ramped in, and no steering.
            vy += JetMotion::RampGravity(t) * step;
        } else {
            // The best the stick does after it: held against the jet, it brakes to a stop.
            vy = std::max(mover.maxFall, vy + mover.gravity * step);
            vx = vx > 0.0f ? std::max(0.0f, vx - JetMotion::kBrake * step)
                           : std::min(0.0f, vx + JetMotion::kBrake * step);
        }
        // A wall holds him where he is (the feet on the ground at the launch read as against it).
        const f32 nextX = x + vx * step;
        if (graph->IsBodyClear(nextX, feet)) x = nextX;
        const f32 nextFeet = feet + vy * step;
        if (vy > 0.0f) {
            if (graph->IsBodyClear(x, nextFeet))
                feet = nextFeet;
            else
                vy = 0.0f;
            continue;
        }
        const int32 landing = GetFlightLanding(navigator, x, feet, nextFeet, lowest);
        if (landing != kFlight_Flying) return landing == kFlight_Lost;
        feet = nextFeet;
    }
    return navigator.IsFallDeadly(navigator.FitBody(x, feet), feet);
}

bool btRidizoZedove::IsAIJetOverBlasts(const btPlayer* foe) const {
    // The arena's graph for his body, whether or not his navigator holds it this frame.
    BattleNavManager* nav = GetBattleNavigationData();
    const BattleNavGraph* graph = nav ? nav->GetGraph(BattleAINavigator::MoverOf(this)) : nullptr;
    if (!foe || !graph || graph->GetSurfaceCount() == 0) return false;
    const BattleNavMover& mover = graph->GetMover();
    // Flown from where he stands; the stick holds the jet on toward him after the launch.
    const f32 side = foe->GetPosition().x < GetPosition().x ? -1.0f : 1.0f;
    f32 x = GetPosition().x, y = GetPosition().y, vy = kBurstRise;
    constexpr f32 step = BattleNavGraph::kFlightStep;
    for (f32 flown = step; flown < BattleNavGraph::kFlightLimit; flown += step) {
        if ((foe->GetPosition().x - x) * side <= kAlchemistAIBlastsEnd)
            return y - foe->GetPosition().y >= kAlchemistAIBlastHeight;
        vy = flown <= kBurstJetTime ? vy + JetMotion::RampGravity(flown) * step
                                    : std::max(mover.maxFall, vy + mover.gravity * step);
        // A wall holds him where he is and a ceiling ends the rise (the feet on the ground at
        // the launch read as against a wall).
        const f32 feet = y - mover.halfHeight;
        const f32 nextX = x + side * kJetMaximum * step;
        if (graph->IsBodyClear(nextX, feet)) x = nextX;
        if (vy <= 0.0f || graph->IsBodyClear(x, feet + vy * step))
            y += vy * step;
        else
            vy = 0.0f;
        if (vy < 0.0f && y < GetPosition().y) return false;
    }
    return false;
}

bool btRidizoZedove::AIQuery138(const BattleAIOpportunity& o) const {
    if (!o.target) return true;
    // Among another alchemist's blasts no row is worth standing still for: he runs in first.
    if (WantsAIRunIn(dynamic_cast<const btPlayer*>(o.target)) && IsAIRunInDrawn()) return false;
    const tbVector3 d = o.target->GetPosition() - GetPosition();
    if (o.row == 0) return std::fabs(d.x) >= kAlchemistAIPassThrough || std::fabs(d.y) >= kAlchemistAILevelTarget;
    // The air bomb falls as fast as it flies across and hops on slowly along the ground it
    // meets until its fuse ends: from a jump it strikes only a target close in front, and a jump
    // from farther off only lifts him into the other's blasts.
    if (o.row == 1) return std::fabs(d.x) <= kAlchemistAIAirBombReach;
    if (o.row == kRowStaff && m_brain && m_brain->GetLevel() >= kAlchemistAIStaffCloseLevel)
        return std::fabs(d.x) <= kAlchemistAIStaffReach;
    return true;
}
