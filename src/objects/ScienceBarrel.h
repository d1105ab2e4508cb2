#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "world/tbCameraShakeRandom.h"

class CombatCore;
class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;
class tbSpawnPoint;

/// A launch barrel behind a cover of three hits. Once the cover is broken (and it stays broken
/// when the room is entered again: the spawn point keeps it), a hero standing still in front
/// of the open barrel is taken in, wound up and shot to its target: the marker "out" names, or
/// 12.8 units in the "dir" direction; without either it aims straight up.
/// Entity type 221.
class ScienceBarrel : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 221;
    static constexpr const char* kBundle = "objects/scienceBarrel.anb";
    enum Orientation : uint8 { kOrient_Up = 0, kOrient_Down = 1, kOrient_Left = 2, kOrient_Right = 3 };
    /// One launch's sequences, by orientation.
    struct LaunchLooks {
        const char* openIdle;
        const char* intro;
        const char* launch;
    };
    static const LaunchLooks& GetLooks(uint8 orientation);

    static constexpr f32 kCoverHealth = 3.0f;
    static constexpr f32 kAimReach = 12.8f;
    static constexpr f32 kLaunchDelay = 1.2333333f, kIntroDelay = 0.56666666f;
    static constexpr f32 kIntakeReachX = 1.2f, kIntakeReachY = 1.6f;
    static constexpr int32 kSound_Shot = 145, kSound_Intake = 202, kSound_CoverBroken = 283;

    ScienceBarrel(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~ScienceBarrel() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    f32 GetDamageTimeout(uint32, const AttackData&) override { return 0.0f; }
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    uint8 GetOrientation() const { return m_orientation; }
    const tbVector3& GetTarget() const { return m_target; }
    bool IsOpen() const;
    /// A hero is inside and the launch is counting down.
    bool IsLaunchPending() const { return m_launchTime > 0.0f || m_introTime > 0.0f; }
    tbAnimComponent* GetBarrel() const { return m_barrel; }
    tbAnimComponent* GetCover() const { return m_cover; }
    CombatCore& GetCombat() const { return *m_combat; }

private:
    void Wobble(f32 seconds, f32 magnitude);
    void UpdateIntake(f32 dt);

    tbAnimComponent* m_barrel = nullptr;
    tbAnimComponent* m_cover = nullptr;
    f32 m_launchTime = 0.0f, m_introTime = 0.0f;
    tbVector3 m_target;
    tbSoundComponent* m_sound = nullptr;
    uint8 m_orientation = kOrient_Up;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    CombatCore* m_combat = nullptr;
    f32 m_wobbleTime = 0.0f;
    tbCameraShakeRandom m_wobble;
    tbVector3 m_barrelRest, m_coverRest;
    uint8 m_shot = 0;
};
