#pragma once

#include "core/tbTypes.h"
#include "scene/tbActorRef.h"

class tbActor;

/// The relic objects a hero has alive, in bounded groups of watch references: a reference
/// empties by itself when its object is deleted, so a group is full only while its objects live.
class FighterData {
public:
    enum Group : int32 {
        kGroup_FireShot,      ///< two
        kGroup_AnchorAndOrb,  ///< two, shared by anchors and chaos orbs
        kGroup_Coin,
        kGroup_TrundleCog,
        kGroup_GroundSpark,
        kGroupCount,
    };

    /// Every group empty.
    FighterData() = default;

    static int32 GetCapacity(int32 group);
    /// False for a group out of range.
    bool IsFull(int32 group) const;
    int32 CountLive(int32 group) const;
    /// Into the first free slot of the group; false (nothing kept) when it is full or the group
    /// is out of range.
    bool Register(int32 group, tbActor* object);
    /// Forgets the group's objects (they live on).
    void Clear(int32 group);

private:
    static constexpr int32 kSlotCount = 7;
    /// The first slot of each group, and one past the last group.
    static const int32 kFirst[kGroupCount + 1];

    tbActorRef m_slots[kSlotCount];
};
