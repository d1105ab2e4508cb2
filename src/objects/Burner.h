#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class MovingRoomRiderComponent;
class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSoundComponent;

/// A gas jet that shoots a column of flame: on a timetable phased by the screen clock (so that
/// burners of equal settings stay in step however late they are built), driven by a valve, or
/// lit by weight. It may ride a named platform; its flame hurts players and sets blobs ablaze.
/// Entity type 99.
class Burner : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 99;
    static constexpr const char* kBundle = "objects/burner.anb";
    enum State : int32 { kState_Off = 0, kState_Spark = 1, kState_WarmUp = 2, kState_Flame = 3, kState_CoolDown = 4 };
    static constexpr f32 kDefaultOnTime = 0.5f;
    static constexpr f32 kDefaultOffTime = 0.0f;
    static constexpr f32 kDefaultFlameTime = 0.5f;
    static constexpr f32 kWarmUp = 0.3f;
    static constexpr f32 kCoolDown = 0.2f;
    static constexpr f32 kSparkTime = 0.064f;
    static constexpr int32 kPaletteTimed = 119;
    static constexpr int32 kPalettePressure = 120;
    enum Sound : int32 { kSound_Ignite = 455 };

    /// One place in the timetable: the state and how far into it the clock already is.
    struct Phase {
        int32 state;
        f32 carry;
    };
    /// Where a cycle of (off, warm-up, flame, cool-down) stands at `clock` + `offset`.
    static Phase PhaseAt(f32 clock, f32 offset, f32 offTime, f32 warmUp, f32 flameTime, f32 coolDown);

    /// `angle` is the spawn point's rotation in radians.
    Burner(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 angle);
    ~Burner() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener: the burner cannot be hit.
    uint32 GetHitFlags(const AttackData&) override { return 0; }
    void PrepareHit(AttackData& attack) override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() const { return *m_combat; }
    tbPhysicsComponentBox2D* GetBody() const { return m_pBody; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    f32 GetCarry() const { return m_carry; }
    f32 GetOnTime() const { return m_onTime; }
    f32 GetOffTime() const { return m_offTime; }
    f32 GetFlameTime() const { return m_flameTime; }
    f32 GetStandTime() const { return m_standTime; }
    tbActor* GetPlatform() const { return m_platform.Get(); }
    tbActor* GetValve() const { return m_valve.Get(); }

private:
    // The construction's steps, in order.
    void ReadPlacement(const tbSpawnPoint* spawnPoint);
    void SetupLooks(f32 angle);
    void SetupCombat(tbEnv* env);
    void MakeBody(tbEnv* env, const tbVector3& bodyAt, bool small);
    void StartCycle(tbEnv* env);
    void RidePlatform(tbEnv* env, const tbSpawnPoint* spawnPoint, const tbVector3& offsetToBody);
    void KeepPlace(tbSpawnPoint* spawnPoint, const tbVector3& position, bool remembered);
    /// The state's time has reached `duration` less the carry: the overshoot becomes the carry.
    bool TimeUp(f32 duration);
    bool IsWeighted() const;
    void FollowPlatform(f32 dt);
    void FindValve();
    void IgniteBlobs();
    f32 ValveValue() const;
    void UpdateOff(f32 dt);

    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsComponentBox2D* m_pBody = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    f32 m_standTime = 0.0f;
    f32 m_onTime = kDefaultOnTime;
    f32 m_offTime = kDefaultOffTime;
    f32 m_flameTime = kDefaultFlameTime;
    f32 m_carry = 0.0f;
    f32 m_warmUp = kWarmUp;
    f32 m_coolDown = kCoolDown;
    f32 m_skipIntro = 0.0f;
    MovingRoomRiderComponent* m_follow = nullptr;
    tbActorRef m_valve;
    const char* m_valveName = nullptr;
    bool m_valveSought = false;
    tbVector3 m_platformOffset;
    /// Cleared by the platform's deletion: a culled platform leaves the burner where it is.
    tbActorRef m_platform;
    const char* m_platformName = nullptr;
};
