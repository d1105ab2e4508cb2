#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;

/// The base of the figures that stand in scenes and hubs: a sprite from its bundle, a type key
/// others find it by, and the sequences a scene plays on it. The NPCs' own behaviour (talking,
/// wandering, reacting to heroes) is not built yet: a figure does only what a scene tells it,
/// and says so once in the log.
class NPCEntity : public tbActor {
public:
    /// The passers-by and scene figures.
    static constexpr int32 kPasserbyTypeKey = 144;
    static constexpr f32 kAnimDepth = 0.9f;

    /// With a bundle the figure shows it at once; without one it waits for `SetBundle`.
    NPCEntity(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const char* bundle = nullptr);
    ~NPCEntity() override;

    /// Loads the figure's sprite; a second call replaces the bundle the sprite shows.
    void SetBundle(const char* bundle);
    /// Plays a sequence of its sprite (loops -1 endless); nothing without a sprite.
    void PlaySequence(const char* name, int32 loops, f32 speed = 1.0f, bool restart = true);
    bool IsPlaying(const char* name) const;
    /// The sequence played its loops, or is not playing at all.
    bool IsSequenceDone(const char* name) const;

    tbAnimComponent* GetAnim() const { return m_anim; }
    const char* GetBundle() const { return m_bundle; }

private:
    tbAnimComponent* m_anim = nullptr;
    const char* m_bundle = nullptr;
};
