#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "player/WindSource.h"
#include "scene/tbActor.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbEnv;
class tbParticleBoundKill;
class tbParticleEffectComponent;
class tbSpawnPoint;

/// A room-wide wind: one source over the screen that follows a cycle of timed zones, each with a
/// direction, a speed and a duration, fading each zone in and out with blowing leaves and a
/// sound at each change of direction. A versus battle makes one without a spawn point and draws
/// its gusts at random.
class WindRoom : public tbActor, public tbStateListener {
public:
    enum Direction : int32 { kDir_Up, kDir_Right, kDir_Down, kDir_Left, kDir_Calm };
    static constexpr int32 kWindZoneMax = 10;
    struct Zone {
        int32 direction = kDir_Calm;
        f32 speed = 0.0f;
        f32 time = 0.0f;
    };

    WindRoom(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~WindRoom() override;

    void Update(float dt) override;
    /// Points the source, the leaves and the sound at a direction blowing up to `speed`.
    void SetDirection(int32 direction, f32 speed);
    /// Battle only: draws the next gust into zone 1.
    void PickGust();

    void OnEnterState() override {}
    void UpdateState() override {}
    void OnExitState() override {}

    /// The unit vector of a direction; zero for a calm.
    static tbVector3 DirectionVector(int32 direction);

    int32 GetZoneCount() const { return m_zoneCount; }
    const Zone& GetZone(int32 i) const { return m_zones[i < 0 || i >= kWindZoneMax ? 0 : i]; }
    int32 GetZoneIndex() const { return m_zoneIndex; }
    int32 GetDirection() const { return m_direction; }
    f32 GetZoneTimer() const { return m_zoneTimer; }
    const WindSource& GetSource() const { return m_source; }
    tbParticleEffectComponent* GetLeaves() const { return m_leaves; }
    /// The direction the last change sound was played for.
    int32 GetSoundDirection() const { return m_soundDirection; }

    /// The battle's wind modifier: gusts and calms alternate.
    bool m_calmBetweenGusts = false;
    f32 m_fadeTime = kDefaultFadeTime;

private:
    static constexpr f32 kDefaultFadeTime = 0.25f;

    void ReadZones(const tbSpawnPoint& spawnPoint);
    void PlaceFarLimit();

    tbParticleBoundKill* m_farLimit = nullptr;
    f32 m_sinceChange = 0.0f;
    tbVector3 m_emitterOffset;
    Zone m_zones[kWindZoneMax];
    int32 m_zoneIndex = 0;
    int32 m_zoneCount = 0;
    WindSource m_source;
    tbParticleEffectComponent* m_leaves = nullptr;
    tbSoundComponent m_sound;
    f32 m_lastSpeed = 5.0f;
    int32 m_direction = kDir_Calm;
    int32 m_soundDirection = -1;
    int32 m_previousSoundDirection = -1;
    f32 m_zoneTimer = 0.0f;
    bool m_battle = false;
    int32 m_previousDirection = kDir_Calm;
};
