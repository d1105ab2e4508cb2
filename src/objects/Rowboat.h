#pragma once

#include "combat/CombatListener.h"
#include "core/tbList.h"
#include "core/tbTypes.h"
#include "framework/gkEnvRowboat.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"

class AutoScrollBoundsComponent;
class CombatCore;
class LightningFlashComponent;
class WaterListener;
class gkEnv;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;

/// A boat that floats on the water and carries the players: it rides rising and falling water
/// layers, drifts with the conveyor currents under it, is shoved by heroes' bashes and a boss's
/// waves and brakes to a stop, stays inside an auto-scrolling view, carries the heroes across a
/// room change, and may carry a load of apples that spill when it is struck. Its end walls and
/// floor are extra colliders that never collide with one another.
class Rowboat : public tbActor, public tbCollisionListener, public CombatListener, public gkEnvRowboat {
public:
    static constexpr int32 kTypeKey = 341;
    static constexpr const char* kBundle = "objects/rowboat.anb";
    /// The main body and the colliders "world_collision1" to "world_collision3".
    static constexpr int32 kColCount = 4;
    /// Indices of the end walls among the colliders.
    static constexpr int32 kLeftWall = 2, kRightWall = 3;
    /// What the boat and its colliders stand on and are blocked by.
    static constexpr uint32 kBlockMask = 0x82C7;
    static constexpr uint32 kColliderCategory = 0x4;
    static constexpr f32 kDryGravity = -64.0f;
    static constexpr f32 kRiseGravity = 10.0f;
    static constexpr f32 kTopSpeed = 15.0f;
    static constexpr f32 kTopSpeedFromWater = 8.0f;
    static constexpr f32 kBrakeInWater = -11.8f, kBrakeDry = -24.0f, kBrakeWave = -30.0f;
    static constexpr f32 kTransitSpeed = 11.0f;
    static constexpr f32 kBashTime = 0.1f;
    static constexpr f32 kAppleShakeTime = 0.2f;
    static constexpr int32 kSpillCount = 12;
    static constexpr f32 kNudge = 0.1f;

    /// (screen, spawn point, position, extents): a negative height flips the boat.
    Rowboat(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents);
    ~Rowboat() override;

    void Update(float dt) override;
    /// The boat's bodies report their contacts through their contact bits; it hears nothing more.
    void OnCollision(const tbCollisionContact&) override {}

    // gkEnvRowboat
    tbActor* GetRowboatActor() override { return this; }
    void GetBox(tbShape& out) const override;
    void GetSecondBox(tbShape& out) const override { GetWideBox(out); }
    bool Carries(gkEnvPlayer* player) const override { return IsPlayerInBox(player); }
    void ClearTransit() override { m_travelFraction = 0.0f; }
    void NudgeRidersInside() override;
    void FollowRoomTransition(gkEnvPlayer* hero, bool follower, const tbVector3& from, const tbVector3& to,
                              f32 progress) override;

    void GetWideBox(tbShape& out) const;
    bool IsPlayerInBox(gkEnvPlayer* player) const;
    bool IsPlayerAboard() const;
    bool WasBashed() const { return m_bashed != 0; }
    /// The inner faces of the end walls (a tenth inside).
    f32 GetInnerLeftX() const;
    f32 GetInnerRightX() const;
    /// A hero's bash from x `basherX` toward `direction` (+1 right); true when the basher is not
    /// aboard (it bounces off).
    bool OnPlayerBash(gkEnvPlayer* basher, f32 basherX, f32 unusedA, f32 unusedB, f32 direction);
    /// A wave's push: `force` per second toward its sign.
    void Shove(f32 force);
    /// A boss's blow: `strength` of sideways speed at once toward its sign.
    void Push(f32 strength);
    /// Travel from `from` to `to`, `fraction` of the way.
    void MoveAlong(const tbVector3& from, const tbVector3& to, f32 fraction);
    void SpillApples();

    tbPhysicsCharacterBox2D* GetCollider(int32 i) const { return (i >= 0 && i < kColCount) ? m_colliders[i] : nullptr; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetWaveVelocity() const { return m_waveVelocity; }
    const tbVector3& GetBraking() const { return m_accel; }
    const tbVector3& GetDrift() const { return m_drift; }
    const tbVector3& GetLastStep() const { return m_lastStep; }
    f32 GetShoveDirection() const { return m_shoveDir; }
    f32 GetTravelFraction() const { return m_travelFraction; }
    bool HasApples() const { return m_hasApples != 0; }
    CombatCore* GetCombat() const { return m_combat; }
    WaterListener* GetWaterListener() const { return m_waterListener; }
    LightningFlashComponent* GetLightning() const { return m_lightning; }
    AutoScrollBoundsComponent* GetScrollPusher() const { return m_scrollPusher; }
    /// The "SPAWNIFNONE" group ("" when none).
    const char* GetSpawnGroup() const;

    /// The contact filter of the boat's bodies: none of its own colliders collide.
    static bool ShouldCollide(tbPhysicsComponentBox2D* self, tbPhysicsComponentBox2D* other, const tbVector3& normal);

private:
    void BuildColliders(const tbVector3& position, bool flipped);
    void BurstApples(int32 count, f32 launchYMin, f32 launchYSpread);
    void UpdateAppleShake(f32 dt);
    void UndoSqueeze();
    void BlockAtWalls();
    void Brake(f32 dt);
    /// The velocity has come to rest from the shove's side (within a tenth) or crossed zero.
    bool HasStopped(f32 velocity) const;
    void Drift();
    /// The buoyancy rule; true when the boat sits on the water (the update ends).
    bool Float(f32 dt);
    void FollowMainBody();
    bool IsInWater() const;

    tbPhysicsCharacterBox2D* m_colliders[kColCount] = {};
    tbListNode m_registryNode;
    LightningFlashComponent* m_lightning = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbVector3 m_colliderOffsets[kColCount];
    tbVector3 m_startOffset;
    WaterListener* m_waterListener = nullptr;
    f32 m_lastX = 0.0f;
    tbVector3 m_lastStep;
    tbVector3 m_drift;
    f32 m_shoveDir = 0.0f;
    tbVector3 m_velocity;
    tbVector3 m_accel;
    tbVector3 m_step;
    tbVector3 m_waveVelocity;
    CombatCore* m_combat = nullptr;
    f32 m_travelFraction = 1.0f;
    f32 m_bashTimer = 0.0f;
    uint8 m_hasApples = 0;
    tbAnimComponent* m_apples = nullptr;
    f32 m_appleShakeTime = 0.0f;
    tbVector3 m_appleRest;
    f32 m_appleWobble = 0.0f;
    uint8 m_bashed = 0;
    AutoScrollBoundsComponent* m_scrollPusher = nullptr;
    int32 m_splashSkip = 3;
    bool m_wasInWater = false;
    gkEnv* m_screen = nullptr;
};
