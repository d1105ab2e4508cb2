#pragma once

#include "combat/CombatCore.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// A long jointed tentacle reaching out of the floor, the ceiling or a wall: it sways, shoots
/// wobbling bullets at a hero and withdraws. It reacts to heroes in a box about its home, or
/// runs a cycle phased by the level clock so that several can alternate. A column of segments
/// with a body along it; only its head can be hurt.
class Tentacle final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 87;
    static constexpr const char* kBundle = "enemies/tentacle.anb";
    static constexpr uint16 kPalette = 45;
    static constexpr int32 kSegmentSprites = 20;
    static constexpr f32 kSegmentSpacing = 3.2f, kGrid = 1.6f;
    static constexpr f32 kCeilingShift = 5.6f, kEndBeyondRoom = 7.0f, kIntoWall = 4.16f, kAimReach = 1.55f;
    enum Orientation : int32 { kUpright = 0, kFromRightWall = 1, kFromLeftWall = 2 };
    enum : int32 {
        kTentacleState_Hidden = EnemyEntity::kState_FirstOwn,
        kTentacleState_Entering,
        kTentacleState_Out,
        kTentacleState_Shoot,
        kTentacleState_Exiting,
    };

    Tentacle(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~Tentacle() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void Update(float dt) override;

    /// The orientation a spawn facing x gives: a wall's only strictly inside (1.5, 1.6).
    static int32 OrientationFor(f32 facingX);
    /// The segments that fit along `length` at this orientation, at most the sprites there are.
    static int32 SegmentsFor(int32 orientation, f32 length);
    /// Where a cycle of these times starts at `phase` into it: the state and the time already
    /// spent in it.
    static int32 CycleStart(f32 phase, f32 hidden, f32 enter, f32 out, f32 exit, f32* carry);

    tbVector3 GetAimPoint() const;
    int32 GetOrientation() const { return m_orientation; }
    f32 GetFacingY() const { return m_facingY; }
    int32 GetSegmentCount() const { return m_segments; }
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetHiddenPoint() const { return m_hidden; }
    f32 GetWallX() const { return m_wallX; }
    const tbVector3& GetAttackCentre() const { return m_attackCentre; }
    const tbVector3& GetAttackHalf() const { return m_attackHalf; }
    CombatCore& GetHeadCore() { return m_headCore; }
    bool IsShooting() const { return m_shooting; }
    f32 GetCarry() const { return m_carry; }
    int32 GetShotCount() const { return m_shots; }
    tbAnimComponent* GetSegment(int32 i) const { return i >= 0 && i < kSegmentSprites ? m_segmentAnims[i] : nullptr; }

private:
    void ReadKeys(const tbSpawnPoint& point);
    void FindEnds(const tbVector3& at);
    void UpdateBoxes();
    void MoveBody(const tbVector3& centre, const tbVector3& half);
    bool HeroInBox() const;
    void UpdateOut();
    f32 Progress(f32 duration) const;
    tbVector3 ReachDir() const;
    bool LiesSideways() const { return m_orientation != kUpright; }

    f32 m_timeCycle = 0.0f, m_timeCycleOffset = 0.0f;
    tbVector3 m_hidden, m_home;
    int32 m_orientation = kUpright;
    f32 m_facingY = 1.0f;
    tbVector3 m_velocity;
    tbPhysicsCharacterBox2D* m_column = nullptr;
    bool m_shooting = true;
    f32 m_shotTime = 1.1f;
    f32 m_upperY = 0.0f, m_lowerY = 0.0f, m_wallX = 0.0f;
    int32 m_segments = 0;
    tbVector3 m_attackCentre, m_attackHalf, m_lastHalf;
    f32 m_rangeX = 15.0f, m_rangeY = 25.0f;
    f32 m_enterSpeed = 30.0f, m_exitSpeed = 30.0f;
    tbVector3 m_sway;
    f32 m_timeEnter = 0.4f, m_timeExit = 0.4f, m_timeOut = 0.0f, m_timeHidden = 1.0f, m_carry = 0.0f;
    f32 m_shotTimer = 0.0f;
    bool m_canExit = true;
    CombatCore m_headCore;
    bool m_headHit = false;
    f32 m_swayX = 0.2f, m_swaySpeedX = 2.0f, m_swayY = 0.1f, m_swaySpeedY = 3.0f;
    f32 m_outVelocityX = 0.0f;
    int32 m_shots = 0;
    tbAnimComponent* m_segmentAnims[kSegmentSprites] = {};
};
