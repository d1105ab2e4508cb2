#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbSoundComponent;
class tbSpawnPoint;

/// The secret-found jingle of a hidden room: it plays a moment after the room is first entered
/// and never again, since its spawn record keeps that it was heard.
class SecretJingle : public tbActor {
public:
    static constexpr int32 kTypeKey = 468;
    static constexpr f32 kDelay = 0.25f;
    static constexpr int32 kSoundJingle = 723;
    static constexpr f32 kEchoVolume = 0.6f;

    SecretJingle(tbEnv* env, tbSpawnPoint* point, const tbVector3& position);

    void Update(float dt) override;

    bool HasPlayed() const { return m_played; }

private:
    tbSoundComponent* m_sound = nullptr;
    f32 m_delay = kDelay;
    bool m_played = false;
};
