#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class btVudi;
class btPlayer;
class BattleAIBrain;
class BattleNavGraph;

/// The computer alchemist girl's stand-off against another of her kind. Their book swings reach
/// as far as each other's, and one who swings on and on strikes whoever walks into that reach
/// first, so she keeps just outside it and strikes from there in two ways: a potion thrown on
/// ahead flies for as long as it is unarmed and then falls straight, so from just outside the
/// reach it comes down on the opponent's head, behind its own swing, where the swing cannot
/// strike it back (only where nothing overhead catches it first); and the moment a swing of the
/// opponent's has struck and the next is not yet out, a step in and a swing of her own land
/// first. Where the sky over the opponent is open she leaps in over its swings instead: a
/// swing of her kind's strikes nothing 3 or more above the swinger, while her own air swing
/// from 3 above strikes down on it 0.5 to 3.5 ahead. The computer takes it from level 5 (the
/// edge guard's first level), against an opponent that swings on and on.
class VudiPotionStandOff {
public:
    /// Where she throws from: the potion comes down 6.44 ahead (conjured 4 ahead, carried on at
    /// 5.4 a second until it arms), so it lands on the head of an opponent this far off.
    static constexpr f32 kDropStand = 6.95f;
    /// Where she waits when nothing can fall on an opponent on a tier within its page's height of
    /// hers: just outside its reach.
    static constexpr f32 kHoldStand = 6.7f;
    /// How far from those she may stand.
    static constexpr f32 kStandBand = 0.35f;
    /// Where she waits when nothing can fall on an opponent on her level, and how far from it she
    /// may stand: just outside its page's reach (6.35), where her step in's walk is short enough
    /// for her swing to be out before its next one.
    static constexpr f32 kNearHold = 6.5f, kNearBand = 0.1f;
    /// Nearer than this the opponent's swings reach her (its page flies out about 6.3): no snap.
    static constexpr f32 kTooNear = 6.7f;
    /// The distances she steps in from, and where her swing starts on the way.
    static constexpr f32 kStepFar = 7.2f, kStepNear = 6.2f, kSwingAt = 6.35f;
    /// The longest step in: an opponent who moved away is let be.
    static constexpr f32 kStepLimit = 0.12f;
    /// After this many steps in a row that ran out short of the swing point, no step for a
    /// while: begun at the far end from a stand, a step ran out every swing of the opponent's,
    /// and she walked back out and in again for the rest of the match, never still for a snap.
    static constexpr int32 kShortStepsAllowed = 3;
    /// The rest from stepping: several of the opponent's swings, time to stand still at the
    /// stand and snap (a snap is about half a second) before the next chance to step.
    static constexpr f32 kStepRest = 2.0f;
    /// The part of the opponent's swing, in seconds since it began, after its blow and before
    /// the next can be out.
    static constexpr f32 kSpentFrom = 0.15f, kSpentUntil = 0.25f;
    /// A press while the window after a blow to her is open turns into a recovery burst first:
    /// the swing comes the burst's hold later (`btPlayer::kRecoveryBurstHold`), and from a step in
    /// she slides on about this far through the burst (traced: 0.3 to 0.7, into the opponent's
    /// reach).
    static constexpr f32 kBurstSlide = 0.45f;
    /// Farther than this the stand-off is not hers to walk to: the brain travels.
    static constexpr f32 kFar = 12.0f;
    /// The most the two may stand apart in height on the same level, and how high an opponent
    /// in the air may be for her to wait for it to come down.
    static constexpr f32 kLevelSlack = 0.6f, kAirAbove = 3.0f;
    /// The column a potion falls down over the opponent (from above its head; what stops a
    /// potion in it is the potion's own world mask).
    static constexpr f32 kHeadRoom = 1.6f, kDropHeight = 5.0f;
    /// The jump and fall states, and how long a hop may last for the stand-off to ride it out.
    static constexpr int32 kJumpState = 6, kFallState = 4;
    static constexpr f32 kHopLimit = 1.0f;
    /// How long a press lasts, and the speed under which she stands still.
    static constexpr f32 kTapTime = 0.05f, kStill = 0.5f;
    /// How long the tap that turns her round is held: a frame, the least that turns her.
    static constexpr f32 kTurnTap = 1.0f / 60.0f;
    /// The longest she walks for a stand point before leaving the fight to the brain for a
    /// while, how near a deadly end she may walk and how long she leaves it then.
    static constexpr f32 kWalkLimit = 2.0f, kEdgeMargin = 1.5f, kRest = 1.5f;
    /// The share of its time (over about `kShareTime` seconds) an opponent must spend swinging
    /// for the stand-off to keep to it: one that swings now and then, or not at all, is fought
    /// by the brain.
    static constexpr f32 kSwingShare = 0.35f, kShareTime = 2.0f;
    /// The first computer level that takes the stand-off.
    static constexpr int32 kFirstLevel = 5;
    /// The leap: from this far off, the jump held this long rises past the swings' height
    /// before they reach her and comes down over the opponent (up 4.7, 9.75 a second across).
    static constexpr f32 kLeapStand = 7.8f, kLeapHold = 0.1f;
    /// Her air swing is pressed falling through this height over the opponent, foreseen
    /// `kSwingLead` seconds on (the swing's hop comes a few frames after the press).
    static constexpr f32 kSwingBelow = 3.0f, kSwingLead = 0.05f;
    /// The leap's rise, traced: it tops out this high over the middle she left the ground with,
    /// this long after the jump, and she falls from there at this gravity.
    static constexpr f32 kLeapApex = 5.17f, kLeapApexTime = 19.0f / 60.0f, kLeapGravity = 96.0f;
    /// How long into its swing the opponent's page comes out (traced: 5 frames at 60 a second; her
    /// leap's air swing strikes 4 frames after its press, a frame short of that).
    static constexpr f32 kPageOut = 5.0f / 60.0f;
    /// The beat of a swinger of her kind pressing on and on (its swing and a frame's rest, traced),
    /// and the slack a beat read off its swings' starts is allowed.
    static constexpr f32 kSwingBeat = 16.0f / 60.0f, kBeatSlack = 1.0f / 60.0f;
    /// How far either way of the foreseen press a swing's start counts as meeting it.
    static constexpr f32 kForecastSlack = 2.0f / 60.0f;
    /// The open sky the leap needs over her, the way in and the opponent, and the longest
    /// she may be up before her swing.
    static constexpr f32 kSkyHeight = 7.0f, kAirLimit = 1.5f;

    /// An opponent of her kind up in the air swinging climbs on by its swings' hops until it
    /// passes the blast bound above: on the ground or in the air, she keeps out from under it,
    /// this far across until it is this far above her (its air swing strikes forward and down,
    /// about 3.5 below it at most), and strikes nothing that would knock it back down.
    static constexpr f32 kClearAcross = 6.5f, kClearAbove = 5.0f;
    /// How far over her it must be to count as climbing rather than hopping on her level.
    static constexpr f32 kClimbFrom = 1.0f;

    /// While the opponent hovers where it comes back, she takes her far stand off that point on a
    /// side with this much floor left beyond the stand (her half width and a step back): backed
    /// off it toward a near wall, she ran into the wall and the opponent came down and walked in
    /// on her there.
    static constexpr f32 kRespawnRoom = 2.0f;
    /// Whether `target` hovers where it comes back in, not yet free to strike.
    static bool IsComingBack(const btPlayer* target);
    /// Where she waits while a swinger is away and comes back over ground narrower than its
    /// page's reach both ways (a floor walled in by a block and the room's wall): no stand on
    /// that ground is out of its reach; at the stand past the wall she pushed into it as it
    /// hovered there, and its first page struck her as it came down. She leaves for other ground
    /// this far across from its return point, from when it is knocked out (the way out can take
    /// longer than its hover).
    static constexpr f32 kWaitAcross = 8.0f;
    /// Keeps the wait point current (see `kWaitAcross`).
    void UpdateWait(const btVudi* self, const BattleAIBrain* brain, const btPlayer* target);
    /// The wait point while `brain`'s target is away, if she has one now.
    bool GetWaitPoint(const BattleAIBrain* brain, tbVector3* point) const;
    /// Whether she holds her wait point however long she stands there: where the ground the
    /// target comes back over ends in a fall, the brain's wander off a still fighter took her off
    /// the plains' step toward the hovering target. Between walls (the alchemy lab's left floor)
    /// the wander is left to run: it took her farther off, where the target's flight in landed it
    /// short of her.
    bool IsWaitHeld() const { return m_waiting && m_waitHeld; }

    /// Out of its hover a swinger of her kind need not drop: its burst and its air swings, one on
    /// the other, can carry it on toward her at about her run's speed, up and down about her
    /// level, until it reaches her. Left to the brain she walked in to meet it and snapped, and
    /// its page struck her as the snap held her still; she now stands and swings as it comes
    /// within her swing point. How long after it leaves the hover she meets it so, landed or not:
    /// one that drops out of the hover short of her comes on walking and swinging, and she had
    /// backed off it into the face her wait stood against until its page struck her.
    static constexpr f32 kFlyInTime = 1.5f;
    /// Whether `target` is still coming in from its return point (see `kFlyInTime`).
    bool IsFlyingIn(const btPlayer* target) const;
    /// Whether the brain's rows wait while she stands meeting `target` coming in from its return
    /// point (see `kFlyInTime`): her swing there is the answer.
    bool HoldsRowsForFlyIn(const btVudi* self, const BattleAIBrain* brain, const btPlayer* target) const;

    /// How fast her run slows once the stick is let go (a unit a second, each second): from her
    /// full run of 9.75 a second she loses about 0.98 a frame, and slides on about 0.8.
    static constexpr f32 kStopBraking = 58.5f;

    /// How fast her run picks up from a stand (a unit a second, each second: 0.41 a frame each
    /// frame), and the frame her body takes to move on a press.
    static constexpr f32 kRunPickUp = 24.4f, kStepLag = 1.0f / 60.0f;
    /// How long her walk toward the side `side` (+1 right) takes to cover `distance`, from her speed now.
    static f32 WalkTime(const btPlayer* self, f32 distance, f32 side);
    /// The longest walk (as `WalkTime` counts it) that her step in, updated `dt` apart, ends in
    /// time to press its swing.
    static f32 StepReach(f32 dt);
    /// How far on she slides, moving toward the side `side` (+1 right), if she lets go now.
    static f32 StopCarry(const btPlayer* self, f32 side);
    /// Lets go of the stick when her run would carry her past the opponent's reach: true if so.
    static bool StopShortOfReach(btVudi* self, const btPlayer* target);
    /// Lets go of the stick when her slide would end at the near stand: true if so.
    static bool StopAtNearStand(btVudi* self, const btPlayer* target);

    /// How far over her feet a face must reach to stop her walk (lower ground steps she walks up).
    static constexpr f32 kFaceProbe = 0.3f;
    /// Whether a hazard's top over her ground, its face in her way, holds her stand `distance` on
    /// toward the side `way`: the brain has her at once then.
    static bool IsStandWalledOff(const btVudi* self, const BattleAIBrain* brain, f32 way, f32 distance);

    /// One update of the brain: true while the stand-off steers her (the brain neither thinks
    /// nor travels then).
    bool Update(btVudi* self, BattleAIBrain* brain, f32 dt);
    /// Whether the stand-off steers her now.
    bool IsActive() const { return m_phase != kIdle; }

    /// Whether `target` may be fought from the stand-off by `self`.
    static bool Applies(const btVudi* self, const btPlayer* target);
    /// How far over a swinger's feet its page still strikes: a foe on ground lower by no more
    /// than this is kept off as one on her level.
    static constexpr f32 kPageAbove = 2.5f;
    /// How far over a swinger's ground she is kept at her stand: a tier over its page's height
    /// as well. Deeper drops were tried: up there she held on high ledges where nothing she
    /// throws reached the swinger.
    static constexpr f32 kHoldAbove = kPageAbove + 1.0f;
    /// Whether `target` stands on ground below hers, by no more than `kHoldAbove`, in the open.
    static bool IsBelowInReach(const btVudi* self, const btPlayer* target);
    /// Whether `target` stands on ground above hers but within its page's height of her, in the open.
    static bool IsAboveInReach(const btVudi* self, const btPlayer* target);
    /// Where she waits off `target` when no potion can fall on it.
    static f32 HoldStand(const btVudi* self, const btPlayer* target);
    /// Whether a potion can fall on `target`: it stands, with nothing over its head.
    static bool DropClear(const btVudi* self, const btPlayer* target);
    /// Whether `target`'s book swing has struck and the next cannot be out yet by the time a swing
    /// `self` presses `lead` seconds from now comes out.
    static bool IsSwingSpent(const btPlayer* self, const btPlayer* target, f32 lead = 0.0f);
    /// Whether nothing overhead stops a leap from `self` over `target`.
    static bool SkyClear(const btVudi* self, const btPlayer* target);
    /// Whether `target` is up in the air above `self`, swinging or reeling (a press of its in the
    /// window after a blow bursts it up higher), where its swings carry it on up.
    static bool IsClimbing(const btVudi* self, const btPlayer* target);
    /// Whether `target` is out of the fight for now: knocked out, coming back in, or none.
    static bool IsAway(const btPlayer* target);
    /// Whether a parry that met nothing holds her from striking while she stands free on the
    /// ground: she may walk, but not strike, until its cool-down runs out.
    static bool IsParryCooling(const btPlayer* self);
    /// The share of its time the opponent spent swinging, lately.
    f32 GetSwingShare() const { return m_swingShare; }
    /// Whether she is up in the leap: a parry there would stop her in the air under the swings.
    bool IsLeaping() const { return m_phase == kLeap; }
    /// Whether she is stepping in for her swing: its press is timed to the opponent's.
    bool IsSteppingIn() const { return m_phase == kStep; }
    /// How many swings her steps in have pressed (the brain's own swings are not among them).
    int32 GetStepSwings() const { return m_stepSwings; }

private:
    enum Phase : int32 { kIdle, kWalk, kStep, kStrike, kLeap, kClear };
    void Stop(btVudi* self);
    bool RideHop(btVudi* self, const btPlayer* target, f32 dt);
    bool StepWalk(btVudi* self, const BattleAIBrain* brain, const btPlayer* target, f32 dt);
    bool StepIn(btVudi* self, const btPlayer* target, f32 dt);
    bool StepStrike(btVudi* self, const btPlayer* target, f32 dt);
    bool StepLeap(btVudi* self, const btPlayer* target, f32 dt);
    /// Keeps when the opponent's swings began and how far apart (one that swings on and on
    /// begins each as the last ends).
    void TrackSwings(const btPlayer* target, f32 dt);
    /// How long after a leap from here at `target` her swing is pressed (the rise, then the fall
    /// to `kSwingBelow` over it, foreseen `kSwingLead` on).
    static f32 LeapPressTime(const btVudi* self, const btPlayer* target);
    /// Whether a leap now has its swing pressed in the first `kPageOut` of one of the opponent's
    /// swings (or just before one begins), as the beat of its last swings foretells: its page
    /// comes out on her before her blow lands.
    bool IsLeapPageFirst(const btVudi* self, const btPlayer* target) const;
    bool StepClear(btVudi* self, const BattleAIBrain* brain, const btPlayer* target);
    bool StepCool(btVudi* self, const BattleAIBrain* brain, const btPlayer* target);
    bool StepRespawn(btVudi* self, const BattleAIBrain* brain, const btPlayer* target);
    /// Whether she meets the target flying in from its return point now (see `kFlyInTime`).
    bool IsFlyInToMeet(const btVudi* self, const BattleAIBrain* brain, const btPlayer* target) const;
    /// Whether she meets it so even where it rises over her, which would have her clear out from
    /// under it: while it is over the ground she stands on (see `IsOverOwnGround`).
    bool IsFlyInMetOverClear(const btVudi* self, const BattleAIBrain* brain, const btPlayer* target) const;
    /// Whether the ground under `target` is the ground `self` stands on. Coming in from its return
    /// point over the floor she stands on, its burst and air swings carry it on after her about as
    /// fast as she walks: clearing out from under it, she was struck in the back.
    static bool IsOverOwnGround(const btVudi* self, const BattleAIBrain* brain, const btPlayer* target);
    /// Turns her, standing, to face `target` with a tap: true if she faced away. Her swing goes
    /// off the way she faces, and the walk to her stand off a return point leaves her facing away
    /// from it.
    static bool TurnToFace(btVudi* self, const btPlayer* target);
    bool StepFlyIn(btVudi* self, const btPlayer* target);
    /// Keeps the time since the target left its hover (see `kFlyInTime`).
    void UpdateFlyIn(const btPlayer* target, f32 dt);
    /// Walks her toward the side `way`; `standOnGround` when her stand lies on the ground she is on.
    bool WalkTo(btVudi* self, const BattleAIBrain* brain, f32 way, bool standOnGround = false);
    /// Whether the point `standX` lies on the ground she stands on.
    static bool IsStandOnGround(const btVudi* self, const BattleAIBrain* brain, f32 standX);
    /// Where `target` comes back in: where it hovers, or where it will (see `ForeseeReturn`).
    bool ReturnPoint(const btVudi* self, const btPlayer* target, tbVector3* point) const;
    /// Whether walls or the ground's ends stand within `kTooNear` both ways of a body at `x` on the
    /// surface `under`.
    static bool IsWalledIn(const btVudi* self, const BattleNavGraph* graph, int32 under, f32 x);
    /// Whether the surface `under` ends within `kTooNear` of `x` on the side `side` (+1 right).
    static bool IsEndNear(const BattleNavGraph* graph, int32 under, f32 x, f32 side);
    /// Whether a wall stands within `kTooNear` of a body at `x` on the surface `under`, on the side `side`.
    static bool IsWallNear(const btVudi* self, const BattleNavGraph* graph, int32 under, f32 x, f32 side);
    /// Whether the surface `under` ends in a fall (no wall) within `kTooNear` of `x` on either side.
    static bool IsFallNear(const btVudi* self, const BattleNavGraph* graph, int32 under, f32 x);
    /// Where the opponent last seen at `m_foeSeen` comes back in: the free return point nearest it.
    bool ForeseeReturn(const btVudi* self, tbVector3* point) const;
    /// The point `kWaitAcross` off `foeX` on ground other than `under` (the ground it comes back
    /// over) that `self` reaches soonest: false if none.
    static bool FindWait(const BattleNavGraph* graph, const btVudi* self, int32 under, f32 foeX, tbVector3* wait);
    Phase m_phase = kIdle;
    f32 m_time = 0.0f;
    f32 m_rest = 0.0f;
    f32 m_air = 0.0f;
    f32 m_swingShare = 0.0f;
    /// The stand-off's clock, when the opponent's last swing began on it, and the time between its
    /// last two swings (0 until two are seen).
    f32 m_clock = 0.0f, m_swingBegan = 0.0f, m_swingPeriod = 0.0f, m_lastBeat = 0.0f;
    bool m_foeSwinging = false;
    /// Where the opponent was last seen before it went away, and whether it was.
    tbVector3 m_foeSeen;
    bool m_seen = false;
    /// The wait point off a swinger's return point, and whether she has one.
    tbVector3 m_wait;
    bool m_waiting = false;
    /// Whether the wait is held (see `IsWaitHeld`).
    bool m_waitHeld = false;
    int32 m_shortSteps = 0;
    f32 m_stepRest = 0.0f;
    int32 m_stepSwings = 0;
    /// Seconds since the target left its hover, and whether it hovered at the last update.
    f32 m_flyIn = kFlyInTime;
    bool m_hovered = false;
};
