#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;
class tbSoundComponent;

/// The reaper hero's spinning scythe wheel: at its first touch of the level it clings, pauses,
/// then crawls along floors, walls and ceilings round corners, cutting what it passes, until
/// its time runs out, it hangs in the air or it gets stuck; then it bursts. An upgraded wheel
/// is circled by three orbiting blades. All wheels share one looping sound.
class ScytheWheel : public tbActor, public CombatListener, public tbStateListener, public tbCollisionListener {
public:
    static constexpr const char* kBundle = "playerDevedid/scytheWheel.anb";
    enum State : int32 { kState_Thrown = 0, kState_Pause = 1, kState_Roll = 2, kState_Burst = 3 };
    static constexpr int32 kBladeCount = 3;
    static constexpr f32 kFreeFlightTime = 2.75f;
    static constexpr f32 kPauseTime = 0.25f;
    static constexpr f32 kCrawlTime = 2.7f;
    static constexpr f32 kAirborneLimit = 1.0f / 6.0f;
    static constexpr f32 kStuckLimit = 0.25f;
    static constexpr f32 kCling = 1000.0f;
    static constexpr f32 kFloorCling = 79.0f;
    static constexpr int32 kSound_Loop = 827, kSound_LoopUpgraded = 828, kSound_Burst = 452;

    /// `fallback` is the thrower's position, whose x is used when the level fills `position`.
    ScytheWheel(tbEnv* env, const tbVector3& position, const tbVector3& fallback, const tbVector3& velocity,
                bool upgraded, int32 playerIndex);
    ~ScytheWheel() override;

    void DisableCollision();
    void SetMoveVelocity(f32 x, f32 y);
    /// The body's own gravity vector, which holds the wheel to the surface it crawls on.
    void SetStickForce(f32 x, f32 y);

    /// Wheels in their pause or later, which keep the looping sound going.
    static int32 GetLiveCount() { return s_liveCount; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData&) override { return 0u; }
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}
    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    int32 GetState() const { return m_state.GetState(); }
    f32 GetSpeed() const { return m_speed; }
    tbVector3 GetStickForce() const;
    tbVector3 GetVelocity() const;
    bool IsUpgraded() const { return m_upgraded; }
    tbActor* GetBlade(int32 i) const { return m_blades[i].Get(); }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    tbSoundComponent* GetSound() const { return m_sound; }
    CombatCore& GetCombat() { return m_combat; }

private:
    bool OffScreen() const;
    void UpdateThrown();
    void UpdatePause();
    void Crawl(f32 dt);
    /// Steers along the surface it touches (`v` its velocity as the frame began).
    void ClingToSurfaces(const tbVector3& v, bool ground, bool ceiling, bool left, bool right);
    /// Off every surface: a carried push follows it and it turns round the corner just left;
    /// false once it has been airborne too long and bursts.
    bool CrawlInAir(const tbVector3& start, f32 dt);
    void SpawnBlades();
    void KeepBlades();
    void Spark();

    static int32 s_liveCount;

    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbPhysicsComponentBox2D* m_sensor = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    CombatCore m_combat;
    LightningFlashComponent m_lightning;
    f32 m_speed = 0.0f;
    tbVector3 m_storedVelocity;
    tbVector3 m_lastPosition;
    f32 m_stuckTime = 0.0f;
    f32 m_airborneTime = 0.0f;
    bool m_moved = false;
    bool m_counted = false;
    tbVector3 m_lastPush;
    tbVector3 m_lastPushDir;
    bool m_upgraded = false;
    tbActorRef m_blades[kBladeCount];
};
