#pragma once

#include "core/tbTypes.h"

class btVudi;
class btPlayer;
class BattleAIBrain;

/// The computer alchemist girl coming down at a swinger of her kind that stands on lower ground.
/// One that swings on and on jumps at whoever is well above it close by, and its rising air
/// swings strike her as she comes down or lands beside it: a snap in the air there holds her up
/// under them, and a step off the end of the ground she lands on drops her into them. So in the
/// air over it she starts no move, and landed on solid ground over it within its jump she stands
/// still and parries the jump as it leaves the ground; the counter sends it reeling.
class VudiDescent {
public:
    /// How far over a swinger's feet her feet must be for it to jump at her (its page strikes up
    /// to 2.5 over its feet: higher, the jump is its only way at her), and the most across it
    /// jumps from (a jump of her kind's carries no farther before it comes up to her).
    static constexpr f32 kJumpAbove = 2.5f, kJumpAcross = 5.0f;
    /// In the air she starts no move this much farther out as well: she comes in at 9.75 a second
    /// and a snap takes about half a second.
    static constexpr f32 kAirLead = 1.0f;
    /// The highest over it she waits: a swinger's jump with its air swings' hops climbs to about
    /// this over its ground.
    static constexpr f32 kHoldAboveMost = 6.5f;
    /// The longest wait, and the rest after one: a swinger that never jumps is fought by the brain.
    static constexpr f32 kHoldLongest = 2.0f, kRest = 1.0f;
    /// How long the parry is pressed.
    static constexpr f32 kParryPress = 0.1f;
    /// The first computer level that comes down so: a lower level's brain parries there as well
    /// once it snaps no more, and its counters were struck by the next swing (on the lab at level 5
    /// 32 of 80 first hurts came in a counter, 6 before).
    static constexpr int32 kFirstLevel = 9;
    /// The first level that starts no move in the air over the swinger, and below `kFirstLevel`
    /// parries its jump there itself: the stand-off's first level, against the same foe.
    static constexpr int32 kFirstAirLevel = 5;

    /// Whether `self` is over a swinger of her kind within its jump, in the air or waiting on solid
    /// ground there: no move of the brain's starts (a snap, a punish or an answer to its swings).
    bool IsOverSwinger(const btVudi* self, const BattleAIBrain* brain, f32 swingShare) const;
    /// One update of the brain: true while the wait steers her.
    bool Update(btVudi* self, BattleAIBrain* brain, f32 swingShare, f32 dt);
    /// Whether the wait steers her now.
    bool IsActive() const { return m_held > 0.0f; }

private:
    /// The foe she comes down at: one of her kind, swinging on and on, on its ground (or jumping
    /// off it as she waits), or null.
    static const btPlayer* SwingerBelow(const BattleAIBrain* brain, f32 swingShare, bool waiting, int32 firstLevel);
    /// Whether she stands on solid ground (a foe jumps up through a one-way platform beside her).
    static bool OnSolidGround(const btVudi* self, const BattleAIBrain* brain);
    bool Stop(btVudi* self);
    /// The swinger of her kind in the air under her while she, in the air too, is free to parry,
    /// or null; one back on its ground clears `parried`, so that its next jump is met again.
    const btPlayer* AirSwingerUnder(const btVudi* self, const BattleAIBrain* brain, f32 swingShare,
                                    bool* parried) const;
    /// Below the level that waits on the ground, coming down over the swinger she parries its
    /// jump in the air: the brain there seldom parries, and its rising swings struck her.
    void ParryRiseInAir(btVudi* self, const BattleAIBrain* brain, f32 swingShare);
    /// At the level that waits on the ground, coming down over the swinger she parries its jump
    /// while it rises under her: its air swing conjures its page on her in the frame it strikes,
    /// so the brain never sees it coming.
    void ParryUnforeseenRise(btVudi* self, const BattleAIBrain* brain, f32 swingShare);
    f32 m_held = 0.0f, m_rest = 0.0f;
    /// Her middle's height when she last stood on the ground, and her target's.
    f32 m_ground = 0.0f, m_foeGround = 0.0f;
    bool m_parried = false;
    /// One parry in the air a jump of the swinger's: a miss pressed again stands open under it.
    bool m_airParried = false;
    /// The same at the top level: one parry a jump, pressed while it rises under her.
    bool m_unforeseenParried = false;
};
