#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/BallToyOwner.h"
#include "scene/tbComponent.h"

class NPCComponent;
class NPCEntity;
class tbAnimComponent;
class tbEnv;
class tbSpawnPoint;

/// The base of the components that give a named NPC its own conduct. The NPC adds them (owned)
/// after its sprite and body, so they run after those each frame and go with the NPC. A behaviour
/// keeps what it was built with and reaches everything else through its NPC. It also counts the
/// toy balls it has in play, as their owner.
class NPCBehavior : public tbComponent, public BallToyOwner {
public:
    /// What the factory hands a behaviour: the NPC, its talk component, its spawn point (null for
    /// NPCs made by code), the screen, the NPC's sprite and the place it was spawned at.
    struct Context {
        NPCEntity* npc = nullptr;
        NPCComponent* component = nullptr;
        tbSpawnPoint* spawnPoint = nullptr;
        tbEnv* env = nullptr;
        tbAnimComponent* anim = nullptr;
        tbVector3 position;
    };

    NPCBehavior() = default;
    explicit NPCBehavior(const Context& context) : m_context(context) {}
    ~NPCBehavior() override;

    void Update(float dt) override { (void)dt; }

    /// One ball fewer in play, never below none.
    void OnBallGone() override;
    /// A ball it threw is in play.
    void AddBallInPlay();
    uint16 GetBallsInPlay() const { return m_ballsInPlay; }

    const Context& GetContext() const { return m_context; }
    NPCEntity* GetNPC() const { return m_context.npc; }
    NPCComponent* GetNPCComponent() const { return m_context.component; }

protected:
    Context m_context;

private:
    uint16 m_ballsInPlay = 0;
};
