#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;

/// The base of the figures that stand in scenes and hubs: a sprite from its bundle, a type key
/// others find it by, and the sequences a scene plays on it. The NPCs' own behaviour (talking,
/// wandering, reacting to heroes) is not built yet: a figure does only what a scene tells it,
/// and says so once in the log. What a boss tells the crowd (cheer, a state to take, stop
/// walking) is kept for the behaviours that will read it.
class NPCEntity : public tbActor {
public:
    /// Every NPC carries this key, so that `tbEnv::FindActorsByType` finds the crowd.
    static constexpr int32 kTypeKey = 90;
    /// The key a scene gives the figures it makes for itself (passers-by and companions), so
    /// that a search for the crowd does not find them.
    static constexpr int32 kSceneFigureTypeKey = 144;
    static constexpr f32 kAnimDepth = 0.9f;
    /// The state the first hero's double asks of the crowd when he celebrates his victory.
    static constexpr int32 kState_BossCelebration = 27;
    /// No state asked for.
    static constexpr int32 kNoState = -1;

    /// With a bundle, or one its spawn point names ("animResource", with an endless
    /// "animSequence"), the figure shows it at once; without one it waits for `SetBundle`.
    NPCEntity(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const char* bundle = nullptr);
    ~NPCEntity() override;

    /// The actor's update, then a step at the figure's horizontal speed.
    void Update(float dt) override;

    /// Loads the figure's sprite; a second call replaces the bundle the sprite shows.
    void SetBundle(const char* bundle);
    /// Plays a sequence of its sprite (loops -1 endless); nothing without a sprite.
    void PlaySequence(const char* name, int32 loops, f32 speed = 1.0f, bool restart = true);
    bool IsPlaying(const char* name) const;
    /// The sequence played its loops, or is not playing at all.
    bool IsSequenceDone(const char* name) const;

    /// The cheer byte: set when a boss the crowd watched is beaten.
    void SetCheer(bool on) { m_cheer = on; }
    bool IsCheering() const { return m_cheer; }
    /// A state asked of the figure by the scene around it; the latest request stands.
    void RequestState(int32 state) { m_requestedState = state; }
    int32 GetRequestedState() const { return m_requestedState; }
    /// The horizontal speed the figure walks at (units per second, 0 standing).
    void SetSpeedX(f32 speed) { m_speedX = speed; }
    f32 GetSpeedX() const { return m_speedX; }

    tbAnimComponent* GetAnim() const { return m_anim; }
    const char* GetBundle() const { return m_bundle; }

private:
    tbAnimComponent* m_anim = nullptr;
    const char* m_bundle = nullptr;
    bool m_cheer = false;
    int32 m_requestedState = kNoState;
    f32 m_speedX = 0.0f;
};
