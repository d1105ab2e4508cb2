#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"

class tbPhysicsCharacterBox2D;
struct tbSpawnMarker;

/// A large harmless beetle that serves as a moving platform. It stands until a player touches
/// it, then walks the route of the screen's markers, changing speed (or walking backwards) at
/// each as the marker says, and stops for good when its wide sensor meets level collision. Its
/// back carries the goo platform, which carries loose objects but lets players through and
/// squishes when a player touches it. Hits make it flinch and never take health.
class BigBug final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 76;
    static constexpr const char* kBundle = "enemies/bigBeetle.anb";
    enum : int32 {
        kBug_Idle = 1,
        kBug_Walk = EnemyEntity::kState_FirstOwn,
        kBug_Fall,
    };
    /// The sensor's half size; its x is also how far ahead a marker counts as reached.
    static constexpr f32 kSensorHalfX = 5.65f, kSensorHalfY = 2.9f;
    static constexpr f32 kMinSpeed = 1.0f, kMaxSpeed = 15.0f;
    static constexpr uint32 kGooCategory = kPhysCategory_Goo, kGooMask = kPhysCategory_GooRider;

    BigBug(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extent);
    ~BigBug() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnCollision(const tbCollisionContact& contact) override;

    /// Players pass through the goo platform; everything else meets it.
    static bool GooContactFilter(tbPhysicsComponentBox2D* goo, tbPhysicsComponentBox2D* other, const tbVector3& normal);

    /// The auto-scroll's wait holds while the bug stands in its first state.
    bool IsActive() const { return m_state.GetState() == kBug_Idle; }
    /// Markers to walk instead of the screen's (a route of its own, for a set piece or a test).
    void SetMarkers(const tbSpawnMarker* markers, uint32 count);

    /// The nearest unused marker strictly on the side of `direction` (1, -1, or 0 for either)
    /// that serves it; zero when none. Marks it used and takes its speed as the next one.
    tbVector3 FindNearestMarker(const tbVector3& position, f32 direction);
    /// The route marker of the bug's group with `index`; zero when none.
    tbVector3 FindGroupMarker(int32 index);

    f32 GetSpeed() const { return m_speed; }
    f32 GetWalkSpeed() const { return m_walkSpeed; }
    f32 GetRunSpeed() const { return m_runSpeed; }
    bool IsRunning() const { return m_running; }
    const tbVector3& GetMarkerTarget() const { return m_target; }
    tbPhysicsCharacterBox2D* GetGoo() const { return m_goo; }
    tbPhysicsComponentBox2D* GetSensor() const { return m_sensor; }
    int32 GetSquishSteps() const { return m_squishSteps; }

private:
    const tbSpawnMarker* Markers(uint32* count) const;
    void Walk();
    void FollowWithGoo();
    void UpdateSquish(f32 dt);

    tbPhysicsComponentBox2D* m_sensor = nullptr;
    tbVector3 m_target;
    bool m_running = false;
    f32 m_walkSpeed = 3.0f;
    f32 m_runSpeed = 4.0f;
    f32 m_squishTimer = 0.0f;
    uint8 m_squishSteps = 0;
    f32 m_speed = 0.0f;
    f32 m_nextSpeed = 0.0f;
    /// One mark per marker of the route, grown to the count the search sees.
    std::vector<bool> m_markerUsed;
    int32 m_markerGroup = -1;
    int32 m_markerIndex = 0;
    tbPhysicsCharacterBox2D* m_goo = nullptr;
    const tbSpawnMarker* m_ownMarkers = nullptr;
    uint32 m_ownMarkerCount = 0;
    /// The sensor began to touch level collision in the last physics step.
    bool m_sensorMetLevel = false;
    bool m_hasOwnMarkers = false;
};
