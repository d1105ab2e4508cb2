#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "player/RailListener.h"
#include "player/WindReceiver.h"

class tbEnv;
class tbSpawnPoint;

/// A rider of the level's grind rails: it rides along the rail it sits on, playing its up,
/// down or level pose by the rail's slope, hops off a rail's end (drops off a downward one)
/// and rides on along the next rail it lands on. A "JUMP" rider also leaps at a hero ahead; a
/// "DELAY_TIME" rider sits still on its rail that long before it sets off.
class RailRiderEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 284;
    static constexpr const char* kBundle = "enemies/railRider.anb";
    static constexpr uint16 kJumperPalette = 474;
    enum : int32 {
        kState_Ride = EnemyEntity::kState_FirstOwn,
        kState_Jump,
        kState_Fall,
    };
    enum Option : int32 { kOption_Jump = 1, kOption_Opposite = 2 };

    /// The vertical speed a rider leaves a rail's end with, by the rail's slope there: a hop,
    /// or a drop off a rail that runs downhill.
    static f32 EndSpeedForSlope(f32 slopeY);

    RailRiderEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~RailRiderEnemy() override;

    void OnEnterState() override;
    void UpdateState() override;

    // What tests read.
    const RailListener& GetRail() const { return m_rail; }
    int32 GetOptions() const { return m_options; }
    f32 GetRideSpeed() const { return m_rideSpeed; }
    f32 GetStartDelay() const { return m_startDelay; }
    bool HasRideStarted() const { return m_rideStarted != 0; }
    bool IsAirborne() const { return m_airborne != 0; }

private:
    void ReadKeys(const tbSpawnPoint& point);
    void ApplyRide();
    bool IsHeroInLeapReach();
    /// The sequence of the rail's slope: "up", "down" or "forward".
    const char* SlopeSequence() const;
    void CatchRail();

    RailListener m_rail;
    WindReceiver m_wind;
    uint8 m_opposite = 0;
    uint8 m_rideStarted = 0;
    uint8 m_defaultSpeed = 1;
    uint8 m_airborne = 0;
    int32 m_options = 0;
    f32 m_rideSpeed = 0.0f;
    f32 m_startDelay = 0.0f;
    f32 m_endTime = 0.0f;
    const char* m_sequence = nullptr;
    bool m_fresh = true;
};
