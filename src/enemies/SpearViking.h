#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "player/KnockbackComponent.h"

/// The spear thrower: it stands its ground and throws spears at players in range, jumps back
/// out of reach when one comes close (or, with a jump cycle, hops between two points on the
/// screen clock), and may throw in mid-jump. Entity type 145.
class SpearViking final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 145;
    static constexpr const char* kBundle = "enemies/spearViking.anb";
    static constexpr int32 kPalette = 77;
    enum SpearVikingState : int32 {
        kVikingState_Stand = 1,
        kVikingState_JumpBack = 15,
        kVikingState_Throw,
        kVikingState_Wait,
    };
    enum CycleEvent : int32 { kCycle_None = 0, kCycle_ToFar, kCycle_ToNear };
    static constexpr f32 kTile = 1.6f;
    static constexpr f32 kJumpGravity = -64.0f;

    /// The phase of the cycle at a time: (time + offset) wrapped into [0, cycle); 0 without a
    /// cycle (a cycle of 0 or less is none).
    static f32 CyclePhase(f32 time, f32 offset, f32 cycle);
    /// What the clock did between two frames: crossed half the cycle (to the far point),
    /// wrapped past its end (back to the near point) or neither.
    static int32 CycleEventBetween(f32 previousPhase, f32 phase, f32 cycle);
    /// The landing height on ground hit at `groundY`: 0.8 above it, floored to the tile grid.
    static f32 GroundSnap(f32 groundY);

    SpearViking(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~SpearViking() override;

    void OnWaveStart() override;
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    f32 GetWaitTime() const { return m_waitTime; }
    f32 GetJumpDistance() const { return m_jumpDistance; }
    f32 GetRangeX() const { return m_rangeX; }
    f32 GetJumpCycle() const { return m_jumpCycle; }
    f32 GetJumpCycleOffset() const { return m_jumpCycleOffset; }
    f32 GetJumpThrow() const { return m_jumpThrow; }
    bool IsStatue() const { return m_statue; }
    bool IsNoJump() const { return m_noJump; }
    bool IsFacingFixed() const { return m_facingFixed; }
    bool IsAtFarPoint() const { return m_atFarPoint; }
    const tbVector3& GetFarPoint() const { return m_farPoint; }
    const tbVector3& GetNearPoint() const { return m_nearPoint; }
    int32 GetThrows() const { return m_throws; }

private:
    /// The landing point one jump distance behind, dropped to the ground (own height without).
    tbVector3 PointBehind(bool halfHeight) const;
    bool RunCycleTest();
    void Throw();

    bool m_firstWait = true;
    f32 m_waitTime = 1.0f;
    f32 m_waitCountdown = 0.0f;
    f32 m_jumpDistance = 9.6f;
    KnockbackComponent m_knockback;
    f32 m_rangeX = 6.4f;
    bool m_statue = false;
    f32 m_jumpThrow = 0.0f;
    f32 m_jumpThrowLeft = 0.0f;
    f32 m_jumpHeight = 12.0f;
    f32 m_jumpBackHeight = 12.0f;
    bool m_noJump = false;
    bool m_spawnerMade = false;
    f32 m_jumpCycle = 0.0f;
    tbVector3 m_farPoint;
    tbVector3 m_nearPoint;
    f32 m_jumpCycleOffset = 0.0f;
    bool m_atFarPoint = false;
    bool m_facingFixed = false;
    f32 m_previousClock = 0.0f;
    int32 m_throws = 0;
};
