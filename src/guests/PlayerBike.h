#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "guests/PlayerBikeShadow.h"
#include "math/tbVector3.h"
#include "player/Player.h"
#include "scene/tbActorRef.h"

class PaletteFlashComponent;
class ProximityDisplacerListener;
class tbEnv;
class tbSpawnPoint;

/// The hero on a speeder bike along a guest course. The course is a slanted floor: the body
/// moves on the floor plane (x along the course, y across its lanes) without gravity, and a jump
/// only lifts the sprite, whose vertical offset rises and falls over a shadow on the floor. The
/// bike bobs while it rides, leaps ramps and the obstacles the course makes it leap, crashes
/// off the floor and, at the end of the course, hands the player over to a hero on foot.
class PlayerBike : public Player {
public:
    enum State : int32 {
        kState_Ride = 90,
        kState_Parked = 91,
        kState_Start = 92,
        kState_Attack = 93,
        kState_Jump = 94,
        kState_RampJump = 95,
        kState_EndOfCourse = 96,
        kState_RespawnAbove = 97,
    };
    /// Where the bike touches the floor, below its body position.
    static constexpr f32 kFloorOffset = -1.6f;
    static constexpr f32 kLaneHalfHeight = 0.4266667f;
    /// Half the length of the bike along the course, for the floor test.
    static constexpr f32 kFloorHalfLength = 1.3f;
    static constexpr f32 kBobHeight = 0.32f;
    static constexpr f32 kBobTime = 0.5f;
    static constexpr uint32 kBobCurve = 18;
    static constexpr f32 kRunAccel = 60.0f;
    static constexpr f32 kRunMax = 20.0f;
    static constexpr f32 kRunBrake = 25.0f;
    static constexpr f32 kLaneAccel = 88.0f;
    static constexpr f32 kLaneMax = 6.75f;
    static constexpr f32 kLaneBrake = 40.0f;
    static constexpr f32 kJumpSpeed = 14.0f;
    static constexpr f32 kJumpGravity = -28.0f;
    static constexpr f32 kFallGravity = -50.0f;
    /// How far the sprite falls below its resting height before the fall ends the ride.
    static constexpr f32 kFallDepth = 1.0f;
    /// Obstacle heights the sprite clears: kinds 1 and 3, and kind 2.
    static constexpr f32 kClearLow = 1.75f;
    static constexpr f32 kClearHigh = 3.0f;
    /// A ramp leap lands this far past the obstacle, plus a length step per piece.
    static constexpr f32 kRampLead = 16.0f;
    static constexpr f32 kRampStep = 3.2f;
    /// Frames a press stays armed.
    static constexpr int32 kPressFrames = 5;
    /// Floor pieces looked at.
    static constexpr uint32 kFloorScan = 50;
    static constexpr const char* kGuestBundle = "player/SpeederBike.anb";
    static constexpr int32 kGuestRecord = 5;

    /// (env, spawn point, feet, scale, player index) of a bike that the course or a test places.
    PlayerBike(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
               int32 playerIndex);
    ~PlayerBike() override;

    /// A bike at the screen's "bike" spawn point (0.8 lower unless the point is flagged, 2 further
    /// left for a second player), added to the screen. It takes over `previous`'s health,
    /// protection and magic, or else starts in Start. Null (logged) without the point.
    static PlayerBike* Create(tbEnv* env, tbSpawnPoint* spawnPoint, int32 playerIndex, Player* previous);

    // The player base's operations.
    uint32 ComputeHitFlags(const AttackData& attack) override;
    void ApplyEquipment() override;
    void ProcessInput(f32 dt) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// The floor point: the body position moved down to the floor line.
    tbVector3 GetFloorPoint() const;
    /// A floor piece that is not a gap holds some part of the bike at `floorPoint`'s height.
    bool IsOverFloor(const tbVector3& floorPoint) const;
    /// The sprite's height above its resting height.
    f32 GetHeight() const;
    f32 GetBaseHeight() const { return m_baseHeight; }
    /// Half the height of the band the bike meets things in.
    f32 GetLaneHalfHeight() const { return m_laneHalfHeight; }
    f32 GetHeightSpeed() const { return m_heightSpeed; }
    f32 GetHeightGravity() const { return m_heightGravity; }
    f32 GetJumpTarget() const { return m_jumpTarget; }
    bool IsRiding() const { return m_riding != 0; }
    bool IsFallDeathBlocked() const { return m_noFallDeath != 0; }
    int32 GetCourseCounter() const { return m_courseCounter; }
    bool WasHardHit() const { return m_hardHit != 0; }
    PlayerBikeShadow& GetShadow() { return m_shadow; }
    PlayerBikeShadow& GetRiderShadow() { return m_riderShadow; }
    /// The first hero that took the player over at the end of the course (null before).
    Player* GetSuccessor() const;

private:
    void EnterJump(bool ramp);
    void EnterBikeHurt(int32 state, int32 from);
    void EnterBikeCrash();
    void EnterBikeDeathDown();
    void EnterBikePitDeath();
    void EnterBikeRespawn();
    void EnterBikeRide();
    void EnterBikeStart();
    void EnterBikeAttack();
    void EnterEndOfCourse();
    void UpdateJump();
    /// The ride's floor test: `clearJumpFlag` drops the jump capability off the floor.
    void UpdateFloor(bool clearJumpFlag);
    /// The fall death, or a rescue jump where the course forbids it.
    void FallOffCourse(bool refreshJump);
    bool IsFallDeathAllowed();
    void UpdateMovement(f32 dt);
    /// Stops a vertical move that would take the floor point past the given lanes.
    void HoldToLanes(f32 lowest, f32 highest, f32 dt);
    void UpdateBob(f32 dt);
    void UpdateAutoRampJump();
    void SquishAtRightEdge();
    void SetSpriteHeight(f32 y);
    void ZeroMotion();
    /// The partner on a bike or rope (its ground record mode is not 0).
    bool PartnerRides() const;
    static bool IgnoreBikePair(ProximityDisplacerListener* self, ProximityDisplacerListener* other);

    PlayerBikeShadow m_shadow;
    PlayerBikeShadow m_riderShadow;
    PaletteFlashComponent* m_flash = nullptr;
    tbActorRef m_jumpedObstacle;
    tbActorRef m_successor;
    f32 m_baseHeight = 0.0f;
    f32 m_heightSpeed = 0.0f;
    f32 m_heightGravity = 0.0f;
    f32 m_laneHalfHeight = kLaneHalfHeight;
    f32 m_jumpTarget = 0.0f;
    uint8 m_hardHit = 0;
    uint8 m_noFallDeath = 0;
    int32 m_courseCounter = 0;
    uint8 m_riding = 0;
    uint8 m_wasRiding = 0;
    tbTween m_bobTween;
    f32 m_bobStart = 0.0f;
    f32 m_bobTarget = 0.0f;
    uint8 m_bobToggle = 1;
};
