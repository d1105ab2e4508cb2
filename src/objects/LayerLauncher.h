#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/LiftedTile.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class CombatCore;
class tbEnv;
class tbPhysicsComponentBox2D;
class tbSoundComponent;
class tbSpawnPoint;

/// A tile of a level layer that shakes and then flies at a hero: it lifts its tile out of the
/// layer, stands in its place as a solid square, trembles for half a second once a hero comes
/// near (or after a delay) and is launched at a random hero, harming what it strikes and
/// bursting in a poof. In the tower's moving room it also serves as one of the room's blocks.
/// Entity type 163.
class LayerLauncher : public tbActor, public tbStateListener, public tbCollisionListener, public CombatListener {
public:
    enum State : int32 { kState_Wait = 0, kState_Tremble = 1, kState_Fly = 2, kState_Burst = 3, kState_Gone = 4 };
    static constexpr int32 kTypeKey = 163;
    static constexpr f32 kHalf = 0.8f;
    static constexpr f32 kTileUnit = 1.6f;
    static constexpr f32 kDefaultTime = 1.0f;
    static constexpr f32 kSpeed = 20.0f;
    static constexpr f32 kShakeMagnitude = 2.0f;
    static constexpr f32 kShakeTime = 0.5f;
    /// A contact ends a flight only after this long in the air.
    static constexpr f32 kFlightGrace = 0.1f;
    static constexpr f32 kFlyDepth = -0.1f;
    static constexpr f32 kHiddenDepth = 100.0f;
    static constexpr int32 kSound_Tremble = 146;
    static constexpr int32 kSound_Launch = 380;

    LayerLauncher(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~LayerLauncher() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;
    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    int32 GetState() const { return m_state.GetState(); }
    f32 GetDistance() const { return m_distance; }
    f32 GetDelay() const { return m_time; }
    f32 GetDepth() const { return m_depth; }
    bool IsInMovingRoom() const { return m_inMovingRoom; }
    bool IsElevatorBlock() const { return m_elevatorBlock; }
    tbVector3 GetVelocity() const;
    tbPhysicsComponentBox2D* GetBody() const { return m_body; }
    CombatCore* GetCombat() const { return m_combat; }
    const LiftedTile& GetTile() const { return m_tile; }
    const tbCameraShakeRandom& GetShake() const { return m_shake; }

private:
    void FollowMovingRoom();
    void Launch();

    f32 m_distance = 0.0f;
    f32 m_depth = 0.0f;
    tbCameraShakeRandom m_shake;
    CombatCore* m_combat = nullptr;
    f32 m_time = kDefaultTime;
    tbStateComponent m_state;
    tbPhysicsComponentBox2D* m_body = nullptr;
    LiftedTile m_tile;
    tbSoundComponent* m_sound = nullptr;
    bool m_inMovingRoom = false;
    bool m_elevatorBlock = false;
};
