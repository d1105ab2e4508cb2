#pragma once

#include "core/tbTypes.h"
#include "effects/ProjectileTracker.h"
#include "scene/tbActorRef.h"

class tbActor;

/// The objects a hero or fighter has alive, in 28 fixed arrays of watch references (64 in all):
/// a reference empties by itself when its object is deleted, so an array is full only while its
/// objects live. Each owner uses only the arrays of its own kinds of object; the battle AI reads
/// an opponent's arrays as threats. The chain explosion's four are the owner's projectile tracker.
class FighterData {
public:
    enum Group : int32 {
        kGroup_FirstShots = 0,    ///< two, a fighter's own live projectiles
        kGroup_FireShot = 2,      ///< two
        kGroup_AnchorAndOrb = 3,  ///< two, shared by anchors and chaos orbs
        kGroup_Coin = 4,
        kGroup_TrundleCog = 5,
        kGroup_GroundSpark = 6,
        kGroup_Sickle = 7,        ///< the reaper's thrown sickles, two
        kGroup_Wheel = 8,         ///< the reaper's scythe wheels, two
        kGroup_Stone = 9,         ///< the reaper's stones, four
        kGroup_Summon = 10,       ///< the summoned skeleton, dismissed through its leaving state
        kGroup_Caltrops = 11,     ///< the reaper's caltrops, two
        kGroup_ThrownBombs = 13,  ///< three, the alchemist fighter's bombs in flight
        kGroup_ChainExplosion = 14,
        kGroupCount = 28,
    };
    static constexpr int32 kHandleCount = 64;
    /// The state a summoned skeleton leaves by.
    static constexpr int32 kSummonLeaveState = 5;

    /// Every array empty.
    FighterData() = default;
    /// Releases the arrays last first, each last handle first.
    ~FighterData();
    FighterData(const FighterData&) = delete;
    FighterData& operator=(const FighterData&) = delete;

    /// 0 for an array out of range.
    static int32 GetCapacity(int32 group);
    /// False for a group out of range.
    bool IsFull(int32 group) const;
    /// The objects alive and not marked for removal.
    int32 CountLive(int32 group) const;
    /// Into the first free slot of the group (a slot whose object is marked for removal counts
    /// as free); false (nothing kept) when it is full or the group is out of range.
    bool Register(int32 group, tbActor* object);
    /// Forgets the group's objects (they live on).
    void Clear(int32 group);

    /// Into the first empty handle; never evicts. True when the array was full (nothing kept).
    bool Add(int32 group, tbActor* object);
    /// The handles that point at an object; with `includeAll` false, the capacity.
    int32 Count(int32 group, bool includeAll = true) const;
    tbActor* Get(int32 group, int32 index) const;
    bool IsAnySet(int32 group) const;
    bool AreAllSet(int32 group) const;
    /// The first empty handle's index; false (and no index) when none is empty.
    bool FirstFree(int32 group, int32* index) const;
    /// Lets the group's objects run at full speed through a time slow (or ends that); an object
    /// already in the asked-for state is left alone.
    void SetTimeScaleExempt(int32 group, bool exempt);
    /// Hides (or shows) the sprites of every live object of the group, so that the objects
    /// disappear and come back with their owner.
    void SetHiddenAll(int32 group, bool hidden);
    /// Marks every live object of the group for removal.
    void ClearAll(int32 group);
    /// Stops the sideways flight of every live object's body.
    void StopAll(int32 group);
    /// Runs `routine` on every live object of the group.
    template <typename F>
    void ForEach(int32 group, F routine) const {
        for (int32 i = 0; i < GetCapacity(group); ++i) {
            if (tbActor* object = Get(group, i)) routine(object);
        }
    }
    /// The summoned skeleton, if any, is sent off by `leave` (the owner requests its leaving
    /// state) and its handle empties.
    template <typename F>
    void Dismiss(F leave) {
        tbActor* summon = Get(kGroup_Summon, 0);
        if (!summon) return;
        leave(summon);
        Clear(kGroup_Summon);
    }

    ProjectileTracker& GetChainExplosions() { return m_chainExplosions; }

private:
    static constexpr int32 kOwnHandles = kHandleCount - ProjectileTracker::kSlotCount;
    /// The first handle of each array in m_slots (array 14 has none there), and one past the last.
    static const int32 kFirst[kGroupCount + 1];
    const tbActorRef* Slot(int32 group, int32 index) const;
    tbActorRef* Slot(int32 group, int32 index);

    tbActorRef m_slots[kOwnHandles];
    ProjectileTracker m_chainExplosions;
};
