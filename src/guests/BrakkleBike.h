#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "guests/GuestHeroEnemy.h"
#include "math/tbVector3.h"

class tbEnv;
class tbGameCamera;
class tbSpawnPoint;

/// The guest hero on a speeder bike in the course's lanes: the heroes' rival in the bike duel,
/// the companion that rides in beside the course, and the bikes the guest boss sends across
/// its arena. Its sprite hovers above its lane (the sprite's height is its jump) and its draw
/// depth follows the lane. The last one made is reachable; the bike course reads its state.
class BrakkleBike final : public GuestHeroEnemy {
public:
    static constexpr int32 kTypeKey = 210;
    enum RiderState : int32 {
        kState_Ride = 1,
        kState_Defeat = EnemyEntity::kState_Death,
        kState_Wait = 16,
        kState_DuelIntro = 21,
        kState_DuelStart = 22,
        kState_Beaten = 23,
        kState_Gone = 24,
        kState_Swipe = 27,
        kState_Jump = 28,
        kState_RideAhead = 29,
        kState_Aside = 30,
        kState_DuelRideIn = 31,
        kState_DriveByRight = 32,
        kState_DriveByLeft = 33,
        kState_LeapByRight = 34,
        kState_LeapByLeft = 35,
        kState_Farewell = 36,
        kState_Dismount = 37,
    };
    static constexpr const char* kBundle = "enemies/zareSpeederBike.anb";
    static constexpr f32 kSpawnOffsetX = 12.8f;
    static constexpr f32 kSpawnOffsetY = 1.6f;
    /// An unflagged spawn point stands this much above the floor line.
    static constexpr f32 kUnflaggedDrop = 0.8f;
    static constexpr f32 kDefaultHalfHeight = 0.4266667f;
    /// The floor line below the rider, where its shadow lies and the heroes' bikes meet it.
    static constexpr f32 kFloorOffset = -1.6f;
    static constexpr f32 kBandOffset = 0.64f;
    static constexpr f32 kPlainJumpSpeed = 16.0f;
    static constexpr f32 kJumpGravity = -28.0f;
    static constexpr f32 kShadowReach = 1.3f;

    BrakkleBike(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~BrakkleBike() override;

    /// The guest bike last made, or null.
    static BrakkleBike* GetInstance() { return s_instance; }
    /// A guest bike beside the screen's "bike" spawn point (with it), added to the screen; null
    /// (logged) without that point.
    static BrakkleBike* Create(tbEnv* env);
    /// The draw depth of a point of the course: 5 at the top of the game camera's view down to 1
    /// at its bottom (3 without a camera).
    static f32 GetDepthAt(tbEnv* env, f32 x, f32 y, f32 z);
    /// The jump's launch speed toward a landing point `landingX - x` ahead while the course
    /// scrolls at `scroll`, the sprite `rise` below its resting height; the plain jump when
    /// there is no landing point, no scroll or the point is behind.
    static f32 JumpSpeedFor(f32 landingX, f32 x, f32 scroll, f32 rise);

    void RequestState(int32 state) { m_state.SetState(state, true); }
    /// After its defeat (its last two states): the heroes' bikes may not fall off the course.
    bool IsDefeatOver() const { return GetState() == kState_Beaten || GetState() == kState_Gone; }
    f32 GetHalfHeight() const { return m_bandHalfHeight; }
    /// The floor line's offset below the position.
    f32 GetOffsetY() const { return kFloorOffset; }
    f32 GetBandOffset() const { return m_bandOffset; }
    /// The sprite's height above its resting height.
    f32 GetHeightAboveBase() const;
    f32 GetBaseHeight() const { return m_baseHeight; }
    f32 GetJumpSpeed() const { return m_jumpSpeed; }
    f32 GetJumpGravity() const { return m_jumpGravity; }
    f32 GetLandingX() const { return m_landingX; }
    const tbVector3& GetChasePoint() const { return m_chase; }
    void SetChasePoint(const tbVector3& point) { m_chase = point; }
    bool IsDuel() const { return m_duel != 0; }
    bool HasRetreated() const { return m_retreated != 0; }
    bool IsDefeated() const { return m_defeated != 0; }
    bool IsBoosting() const { return m_boost != 0; }
    void SetScripted(bool on) { m_scripted = on ? 1 : 0; }
    void SetLongIntro(bool on) { m_longIntro = on ? 1 : 0; }
    f32 GetJumpCooldown() const { return m_jumpCooldown; }
    void SetJumpCooldown(f32 seconds) { m_jumpCooldown = seconds; }
    void SetAttackCooldown(f32 seconds) { m_attackCooldown = seconds; }
    /// One step of the chase steering toward the chase point.
    void Steer(f32 dt);
    /// The course's ramps and ground obstacles: true ("free") when neither concerns it, else
    /// it has jumped.
    bool TestObstacles();

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    void Update(float dt) override;

private:
    static BrakkleBike* s_instance;

    f32 GetSpriteOffsetY() const;
    void EnterDefeat(gkEnv* screen, tbPhysicsCharacterBox2D* body);
    void EnterDuelIntro(f32 cameraX);
    void EnterDuelStart(gkEnv* screen, tbGameCamera* camera);
    void EnterDuelRideIn(f32 cameraX);
    void EnterDriveBy(f32 cameraX, f32 halfW, tbPhysicsCharacterBox2D* body);
    void EnterFarewell(f32 cameraX, f32 halfW, tbPhysicsCharacterBox2D* body);
    void EnterDismount();
    void UpdateRide(f32 dt);
    void UpdateDuelIntro(f32 t, f32 dt);
    void UpdateSwipe(f32 dt);
    void UpdateJump(f32 dt);
    void UpdateDriveBy(f32 t, f32 dt, tbPhysicsCharacterBox2D* body);
    void UpdateFarewell(f32 t, f32 dt, tbPhysicsCharacterBox2D* body);
    void SetSpriteOffsetY(f32 y);
    bool IsOverFloor() const;
    void UpdateBob(f32 dt);
    void StayOnScreen(f32 dt);
    void Retarget(f32 dt);
    void StartJump(bool toLanding);
    void FollowLerp(tbTween& tween, f32 dt);
    f32 CameraX() const;
    bool AreAllPlayersLanded() const;

    tbTween m_bob;
    tbTween m_ride;
    tbTween m_rideSecond;
    tbTween m_spare;
    f32 m_bandOffset = kBandOffset;
    f32 m_bandHalfHeight = kDefaultHalfHeight;
    f32 m_attackCooldown = 0.0f;
    f32 m_jumpCooldown = 5.0f;
    f32 m_landingX = 0.0f;
    uint8 m_retreated = 0;
    uint8 m_longIntro = 0;
    uint8 m_boost = 0;
    uint8 m_scripted = 0;
    f32 m_baseHeight = 0.0f;
    tbVector3 m_lerpStart;
    tbVector3 m_lerpEnd;
    uint8 m_bobUp = 0;
    uint8 m_bobOn = 0;
    uint8 m_bobWasOn = 0;
    f32 m_bobFrom = 0.0f;
    f32 m_bobTo = 0.0f;
    tbVector3 m_chase;
    f32 m_retargetTimer = 0.0f;
    f32 m_jumpSpeed = 0.0f;
    f32 m_jumpGravity = 0.0f;
    uint8 m_defeated = 0;
    uint8 m_duel = 0;
    uint8 m_riseDone = 0;
    uint8 m_musicPlayed = 0;
};
