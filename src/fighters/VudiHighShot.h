#pragma once

#include "core/tbTypes.h"
#include "fighters/BattleAINavigator.h"
#include "math/tbVector3.h"
#include "versus/BattleNavGraph.h"

class btVudi;
class btPlayer;
class BattleAIBrain;

/// The computer alchemist girl against an opponent standing where no route of hers leads (a
/// climbing wall's top higher than any of her jumps). One that swings on and on never walks
/// down from there, whatever side she waits on: each press comes before its swing has ended, so
/// the next swing starts on the last frame of the one before and its walk never gets a frame.
/// Waited for under it, the match ran out. So she throws at it from below: a snap at the top of
/// a full jump conjures the potion 6 over her, and with the stick held on it flies on unarmed
/// toward the opponent and falls straight onto it from above, where its swings strike nothing
/// (taken level with its swings, her potions were struck back at her). She jumps from a surface
/// that puts the potion high enough, reached by her own route there, just outside its reach.
/// A swinger of her kind on a one-way platform over her, higher than its pages strike above its
/// feet, is thrown at so as well, though a jump would take her up there.
class VudiHighShot {
public:
    /// How far across from the opponent she jumps. The potion comes down 6.44 ahead of where she
    /// snaps, and held toward the opponent through the jump and the snap she drifts on toward it:
    /// jumped for from 6.95 (the stand-off's throw from its own level), the potions came down past
    /// a swinger on the colosseum's upper middle platform, and 8 of 400 level-9 matches ran out
    /// with nobody struck; from here they land on it.
    static constexpr f32 kShotStand = 7.3f;
    /// How far from that point she may jump. She jumps as she comes into that band, on the run:
    /// held until her run had stopped, she slid on out of the band, walked back in and slid out
    /// again without end; let go early enough for the slide to end in the band, her standing
    /// jumps threw worse than the running ones on every arena.
    static constexpr f32 kShotBand = 0.35f;
    /// The least room between her stand and the end of the surface it is on.
    static constexpr f32 kEndRoom = 0.5f;
    /// How far over the opponent's middle the potion must be conjured: a swing of her kind
    /// strikes nothing 3 or more above the swinger. Higher than the most, it falls too long and
    /// the opponent may have moved.
    static constexpr f32 kOverSwings = 3.0f, kOverMost = 9.0f;
    /// How long the snap's press lasts, the longest a shot may be up, the rest between shots and
    /// how long after the jump's press she may still be on the ground.
    static constexpr f32 kTapTime = 0.05f, kAirLimit = 2.0f, kShotRest = 0.5f, kTakeoff = 0.1f;
    /// The first computer level that throws so: below it she waits under the wall as the brain
    /// would.
    static constexpr int32 kFirstLevel = 5;

    /// Whether no route from the surface `own` leads to the surface `high`.
    static bool IsOutOfReach(const BattleNavGraph& graph, int32 own, int32 high);
    /// Whether the surface `high` is a one-way platform over `own` by more than a swinger's page
    /// strikes above its feet: a swinger up there is thrown at from below as well. Jumped at from
    /// under the platform's end, it met her with its pages: her parry in the air was struck in its
    /// counter and she reeled on through the next pages, a whole stock at a time.
    static bool IsTierOverSwings(const BattleNavGraph& graph, int32 own, int32 high);
    /// Whether the surface `high` is a one-way platform over `own` whose end on her side (she stands
    /// at `fromX`) lies within the pages' reach of a swinger at `foeX` standing at least `kEndRoom`
    /// in from it: wherever she comes up onto it, she lands in its swing. The lab's side ledge is
    /// 6.4 wide and a tapper at its wall end stands 5.7 off its other end: from the block's top
    /// under that end the brain climbed her up through it with a snap in the air, and the page
    /// struck her as she rose.
    static bool IsTierEndInReach(const BattleNavGraph& graph, int32 own, int32 high, f32 fromX, f32 foeX);
    /// The first computer level that waits under such a tier (`FindTierEndWait`).
    static constexpr int32 kTierEndLevel = 9;
    /// How far from `kShotStand` her stand under such a tier may be pushed away from the swinger:
    /// the lab's block top, 0.8 wide, holds her 7.7 off a tapper at the side ledge's wall end.
    static constexpr f32 kTierEndPush = 0.5f;
    /// Whether the surface `high` is a hazard's top: a swinger standing there is thrown at from
    /// below as well, for she would not stand on it herself.
    static bool IsHazardTop(const BattleNavGraph& graph, int32 high);
    /// Where on `surface` she throws from at an opponent whose middle is at `foeX`, on its side
    /// `side`, pushed in from the surface's end by at most `push` and only away from the
    /// opponent: false if the surface holds no such stand.
    static bool FitShotStand(const BattleNavGraph::Surface& surface, f32 foeX, f32 side, f32 push, f32* standX);
    /// Where no stand fits, the most a stand may be pushed in from a surface's end either way, toward
    /// the opponent as well, at `kNearStandLevel` and up: down to 6.5 across, and a face that ends the surface
    /// holds her 0.2 farther out still, outside its pages' reach (6.35). The lab's left floor ends
    /// in its block's face 6.6 to 6.8 off a tapper on the side ledge's wall end: with no stand there
    /// the brain jumped her up through the ledge from under it, into its pages.
    static constexpr f32 kNearPush = 0.8f;
    /// The first computer level that throws from such a stand. At level 5 the lab's matches were
    /// lost more often with it (104 of 160 won, 117 without).
    static constexpr int32 kNearStandLevel = 9;
    /// Where on `surface` she throws from at an opponent whose middle is at `foeX`, on its side
    /// `side`, pushed in from the surface's end by at most `kNearPush` either way: false if the
    /// surface is too narrow to stand on or holds no such stand.
    static bool FitNearShotStand(const BattleNavGraph::Surface& surface, f32 foeX, f32 side, f32* standX);
    /// `FindShotStand` over stands `FitNearShotStand` gives.
    static bool FindNearShotStand(const BattleNavGraph& graph, int32 own, const tbVector3& from, const tbVector3& foe,
                                  int32* surface, f32* standX);
    /// The surface her route from `own` leads to and the point on it (`kShotStand` across from
    /// the opponent's middle `foe`) from which a snap at the top of a full jump conjures the potion
    /// high enough over it; the nearest to `from` of them. False when there is none.
    static bool FindShotStand(const BattleNavGraph& graph, int32 own, const tbVector3& from, const tbVector3& foe,
                              int32* surface, f32* standX);

    /// At `kTierEndLevel` and up, against a swinger of her kind on a tier `IsTierEndInReach` gives
    /// (or coming down onto one): the stand under it, `kShotStand` across pushed away by up to
    /// `kTierEndPush`, from which her snap on the ground conjures the potion over its swings. She
    /// waits there with the brain's rows free: its travel took her up onto the tier.
    static bool FindTierEndWait(const btVudi* self, const BattleAIBrain* brain, f32 swingShare, tbVector3* point);
    /// One update of the brain: true while the plan steers her. `swingShare` is the share of its
    /// time the opponent spent swinging lately (the stand-off's count): a tier over her is thrown
    /// at only while it swings on and on.
    bool Update(btVudi* self, BattleAIBrain* brain, f32 swingShare, f32 dt);
    /// Whether the plan steers her now (the brain's parries and answers wait: she is out of reach).
    bool IsActive() const { return m_phase != kIdle; }

private:
    /// A stand to throw from: its surface and where on it.
    struct ShotStand {
        int32 surface = -1;
        f32 x = 0.0f;
    };
    /// How a stand is fitted to a surface: `FitShotStand` with its push, or `FitNearShotStand`.
    struct StandFit {
        f32 push = 0.0f;
        bool nearToo = false;
    };
    /// `FindShotStand` over stands fitted so.
    static bool FindShotStandWithin(const BattleNavGraph& graph, int32 own, const tbVector3& from, const tbVector3& foe,
                                    const StandFit& fit, ShotStand* stand);
    /// The stand for the brain at `level`: `FindShotStand`, else at `kNearStandLevel` and up
    /// `FindNearShotStand`.
    bool FindStand(const BattleNavGraph& graph, int32 level, const tbVector3& from, const tbVector3& foe);
    /// Ends the shot in the air or on landing: true when the fall after a snap from a near stand is
    /// held (see `HoldNearFall`).
    bool EndShot(btVudi* self);
    /// After a snap from a near stand she is held, coming straight down, until she lands: let go to
    /// the brain there, its air swing's hop carried her in under the pages from 6.6 across.
    bool HoldNearFall(btVudi* self, const btPlayer* target);
    enum Phase : int32 { kIdle, kWalk, kJump, kSnap };
    bool StepAir(btVudi* self, const btPlayer* target, f32 dt);
    void Stop(btVudi* self);
    /// Her own travel to the stand: the brain's travels to the opponent, under the wall.
    BattleAINavigator m_navigator;
    Phase m_phase = kIdle;
    f32 m_time = 0.0f, m_rest = 0.0f;
    int32 m_own = -1, m_standSurface = -1;
    f32 m_standX = 0.0f;
    /// Whether the stand is one `FindNearShotStand` gave, and whether the fall after its snap is held.
    bool m_near = false, m_fallHeld = false;
};
