#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class CombatCore;
class EntitySplineComponent;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A heavy spiked ball (a snowball on the frigate) that rolls along the ground, bounces when it
/// lands, turns back at walls and hurts what it touches; or it follows a path. Players may
/// bounce on it from above. Entity type 88.
class RollingDeath : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 88;
    enum Sound : int32 { kSound_Land = 375, kSound_Wall = 376 };
    static constexpr f32 kDefaultSpeed = 10.0f;
    static constexpr f32 kGravity = -75.0f;
    static constexpr f32 kBounce = 0.25f;
    static constexpr f32 kSnowBounce = 0.2f;
    static constexpr f32 kLandSoundGap = 0.2f;
    static constexpr f32 kBelowViewMargin = 3.0f;
    static constexpr f32 kMinArtRate = 0.3f;
    static constexpr f32 kMaxArtRate = 3.0f;

    /// The roll's art rate for a body moving at `vx` over a frame of `dt`.
    static f32 ArtRate(f32 vx, f32 dt);

    RollingDeath(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~RollingDeath() override;

    void Update(float dt) override;

    /// The rolling velocity; on a path the body's movement of the frame.
    void GetVelocity(tbVector3& out) const;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    bool IsSnowball() const { return m_isSnowball != 0; }
    bool IsOnPath() const { return m_onPath != 0; }
    bool BouncesPlayers() const { return m_playerBounce != 0; }
    /// Landing and wall sounds asked for.
    int32 GetLandSounds() const { return m_landSounds; }
    int32 GetWallSounds() const { return m_wallSounds; }
    f32 GetArtRate() const { return m_artRate; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    CombatCore& GetCombat() const { return *m_combat; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    int32 m_isSnowball = 0;
    uint8 m_playerBounce = 1;
    uint8 m_conveyor = 1;
    uint8 m_onPath = 0;
    uint8 m_wasOnGround = 0;
    tbVector3 m_vel;
    tbVector3 m_prevVel;
    CombatCore* m_combat = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbSoundComponent* m_sound = nullptr;
    EntitySplineComponent* m_path = nullptr;
    f32 m_soundTimer = 0.0f;
    tbVector3 m_lastPos;
    f32 m_artRate = kMinArtRate;
    int32 m_landSounds = 0;
    int32 m_wallSounds = 0;
};
