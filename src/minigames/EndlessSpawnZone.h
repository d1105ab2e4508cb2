#pragma once

#include "core/tbRandomStream.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

/// A level region that, while active, keeps sending one entity type into the camera view:
/// from beyond its left or right edge, from above or below it, or along the bottom near the
/// view. It is active while a player stands in it (or in its player zone), while the camera
/// sees it, or always (by room).
class EndlessSpawnZone : public tbActor {
public:
    static constexpr int32 kMaxEntities = 16;
    static constexpr int32 kMaxCap = kMaxEntities - 1;
    enum Side : int32 {
        kSide_Left = 0,
        kSide_Right = 1,
        kSide_Both = 2,
        kSide_Top = 3,
        kSide_Bottom = 4,
        kSide_Near = 5
    };
    enum Activation : int32 { kBy_Players = 0, kBy_Camera = 1, kBy_Room = 2 };
    /// The mixed zone type: bubbles, and now and then a bubble frog.
    static constexpr int32 kMixedType = 355;
    static constexpr int32 kBubbleType = 23;
    static constexpr int32 kFrogType = 350;

    /// `type` spawned every `interval` seconds; the zone's box is the point's size x 0.1 x 0.5
    /// around `position`. The zone entity type gives the side, activation and cap defaults.
    EndlessSpawnZone(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size, int32 type,
                     f32 interval);
    ~EndlessSpawnZone() override;

    void Update(float dt) override;
    bool IsActive() const;
    /// Places and builds one entity by the side mode; null when the cap or the factory refuses.
    tbActor* SpawnOne();

    f32 GetInterval() const { return m_interval; }
    int32 GetSide() const { return m_side; }
    int32 GetSpawned() const { return m_spawned; }
    f32 GetActiveTime() const { return m_activeTime; }
    f32 GetWaitTime() const { return m_waitTime; }
    f32 GetTimer() const { return m_timer; }
    bool IsLeftSide() const { return m_leftSide; }
    int32 GetType() const { return m_type; }
    int32 GetTrackedCount() const { return m_trackedCount; }
    int32 GetEntityCap() const { return m_entityCap; }
    int32 GetActivation() const { return m_activation; }
    f32 GetSideShare() const { return m_sideShare; }
    f32 GetStripWidth() const { return m_stripWidth; }
    bool UsesPlayerZone() const { return m_usePlayerZone; }
    const tbShape& GetZoneShape() const { return m_zone; }

private:
    void ReadKeys(tbSpawnPoint* point);
    uint32 Draw();
    f32 Unit() { return f32(Draw()) / 2147483647.0f; }
    f32 Uniform(f32 a, f32 b) { return a + (b - a) * Unit(); }

    f32 m_interval;
    int32 m_side = kSide_Right;
    int32 m_spawned = 0;
    f32 m_activeTime = 0.0f;
    f32 m_waitTime = 0.0f;
    tbShape m_zone;
    f32 m_timer;
    bool m_leftSide = false;
    int32 m_type;
    tbActorRef m_tracked[kMaxEntities];
    int32 m_trackedCount = 0;
    int32 m_entityCap = 0;
    f32 m_altTimer = 3.0f;
    f32 m_altTimeMin = 3.0f;
    f32 m_altTimeMax = 3.0f;
    f32 m_sideShare = 0.5f;
    f32 m_stripWidth = 0.2f;
    int32 m_activation = kBy_Players;
    bool m_seeded = false;
    tbRandomStream m_random;
    tbShape m_playerZone;
    bool m_usePlayerZone = false;
};
