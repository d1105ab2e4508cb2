#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/AnimTile.h"
#include "scene/tbActorRef.h"

/// A piece of the airship's hull or deck (a wall or a window) that the sky galleon's attack
/// breaks open: it shows its whole, broken or fixed look from the save and the hub event, breaks
/// when the camera comes near while the ship flies, shakes the camera, throws debris and lets a
/// hovering enemy out of the hole. Its state lives in its spawn point, so a piece culled and
/// spawned again remembers it: 0 whole, 1 broken, 2 broken with its rider still to come.
class AirshipBrokenPF : public AnimTile {
public:
    static constexpr int32 kTypeKey = 398;
    static constexpr int32 kHoleCount = 4;
    enum Word : int32 { kWord_Whole = 0, kWord_Broken = 1, kWord_RiderDue = 2 };
    /// The looks of a piece kind: broken, fixed and the third (whole or holed).
    struct Looks {
        const char* broken;
        const char* fixed;
        const char* third;
    };
    static const Looks& GetLooks(int32 row);

    /// The factory builds it only from a spawn point.
    AirshipBrokenPF(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                    int32 layerIndex);
    ~AirshipBrokenPF() override;

    void Update(float dt) override;

    /// Once, and only while a hub scene exists.
    void ApplyLook();
    void Break();
    /// A broken or hidden piece shows its third look again, whole.
    void Restore();
    /// Holes 1 to 3 let a hovering enemy out.
    void SpawnRider();
    bool IsDown() const;

    int32 GetLookRow() const { return m_lookRow; }
    int32 GetHoleIndex() const { return m_holeIndex; }
    int32 GetWord() const;
    tbActor* GetRider() const { return m_rider.Get(); }

private:
    void SetWord(int32 word);
    void PlayLook(const char* name);

    int32 m_lookRow = 0;
    int32 m_holeIndex = -1;
    tbVector3 m_holeMarker;
    uint8 m_applied = 0;
    uint8 m_riderSpawned = 0;
    tbActorRef m_rider;
};
