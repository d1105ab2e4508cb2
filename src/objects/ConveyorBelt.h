#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"

class Valve;
class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSpawnPoint;

/// A solid strip whose top carries what stands on it sideways, one way or, steered by a valve,
/// the other. A water belt is a current that also puts burning blobs out; a boat belt is an
/// invisible current without a body. Entity type 113.
class ConveyorBelt : public tbActor, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 113;
    static constexpr const char* kBundle = "objects/conveyorBelt.anb";
    static constexpr f32 kSegmentLength = 1.6f;
    static constexpr f32 kSurfaceFactor = 1.72f;
    /// A versus belt is still for the first second of a match and reaches full speed in the next.
    static constexpr f32 kBattleRampTime = 2.0f;
    static constexpr int32 kMaxAnims = 128;
    static constexpr uint32 kCategoryNoClimb = kPhysCategory_NoClimb;
    static constexpr uint32 kCategorySoft = kPhysCategory_Soft;
    /// Type keys the belt treats on its own.
    enum : int32 {
        kType_Player = 1,
        kType_Fighter120 = 120,
        kType_Fighter121 = 121,
    };

    /// `size` is the spawn rectangle in pixels.
    /// Breaks a thrown bottle of a higher area that touches a water belt: true when `other` was
    /// one. The area that owns the bottle installs it, as the belts cannot see its class.
    using WaterBreakFn = bool (*)(tbActor* other);
    static void SetWaterBreakHook(WaterBreakFn fn) { s_waterBreak = fn; }

    ConveyorBelt(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size);
    ~ConveyorBelt() override;

    void Update(float dt) override;
    void OnCollision(const tbCollisionContact& contact) override;

    /// The signed speed of the top surface.
    f32 GetSurfaceSpeed() const { return SurfaceSpeed(m_speed, m_rampTime, m_left != 0); }
    const tbVector3& GetHalfSize() const { return m_halfSize; }
    /// Turns every segment to the current direction, keeping its place in the row.
    void RefreshAnims();

    bool IsLeft() const { return m_left != 0; }
    bool IsWater() const { return m_water != 0; }
    bool IsBoat() const { return m_boat != 0; }
    f32 GetSpeed() const { return m_speed; }
    f32 GetRampTime() const { return m_rampTime; }
    int32 GetSegmentCount() const { return m_segmentCount; }
    tbPhysicsComponentBox2D* GetBody() const { return m_pBody; }

    /// Segments in a row of that half width: one per 1.6 units, none under 1.6.
    static int32 SegmentCount(f32 halfWidth);
    /// The sequence of segment `index` of `count` running left or right.
    static const char* SegmentSequence(int32 index, int32 count, bool left);
    /// speed x 1.72, still while the ramp is above 1, rising over its last second; negative left.
    static f32 SurfaceSpeed(f32 speed, f32 rampTime, bool left);
    /// The step a versus belt hands on while its ramp runs.
    static f32 RampedStep(f32 dt, f32 rampTime);

private:
    bool IsBattleRunning() const;

    tbListNode m_registryNode;
    tbPhysicsComponentBox2D* m_pBody = nullptr;
    f32 m_speed = 1.0f;
    uint8 m_reverseAtStart = 0;
    uint8 m_left = 0;
    Valve* m_pValve = nullptr;
    const char* m_valveName = nullptr;
    uint8 m_valveLooked = 0;
    uint8 m_water = 0;
    uint8 m_waterFlag = 0;
    tbVector3 m_halfSize;
    int32 m_waterStop = 0;
    uint8 m_boat = 0;
    f32 m_rampTime = 0.0f;
    int32 m_segmentCount = 0;
    tbAnimComponent* m_segments[kMaxAnims] = {};

    static inline WaterBreakFn s_waterBreak = nullptr;
};
