#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/BallToyOwner.h"
#include "scene/tbComponent.h"

class NPCComponent;
class NPCEntity;
class Player;
class gkEnv;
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
    /// What the scripted behaviours share: dialogues shown with the hero variant, the end of a
    /// dialogue, the talk key, sound on the first scene (nothing while sound is down), the
    /// world's music (nothing outside a gameplay world), a camera shake and the screen's main
    /// player (null without one).
    static void ShowDialogue(const char* key);
    static bool IsDialogueFinished();
    void SetKey(const char* key) const;
    static void PlaySound(int32 event);
    static void PlayMusic(int32 music);
    static void StopMusic();
    void ShakeCamera(f32 magnitude, f32 seconds) const;
    gkEnv* GetScreen() const;
    Player* GetMainPlayer() const;
    /// The spawn point's x, or the place the NPC was spawned at without one.
    f32 GetSpawnX() const;
    /// Every active player faces the NPC and stands in a row at its position plus (dx, dy),
    /// `spacing` apart; the NPC faces the first player.
    void GatherPlayersBefore(f32 dx, f32 dy, f32 spacing) const;

    Context m_context;

private:
    uint16 m_ballsInPlay = 0;
};
