#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class NPCEntity;
class gkEnv;
class tbActor;
class tbActorRef;
class tbActorComponent;
class tbAnimComponent;
class tbEnv;
class tbPhysicsComponentBox2D;
class tbTexture;

/// What every scene uses to find and steer its cast: NPCs by their "npcName", actors by the
/// name of their spawn point or by type key, level markers and layers, sequences, scripted
/// motion, sounds and camera shakes. Every call accepts a null screen, actor or anim and then
/// does nothing (or answers null, false or zero), so a scene whose cast is incomplete never
/// touches a missing member.
namespace CinemaCast {

/// How many NPCs one search looks at.
constexpr uint32 kSearchCount = 30;
/// The sound scene scenes play their events on.
constexpr int32 kSoundScene = 0;

/// One member of a scene's cast looked up by NPC name: the search fills an empty member with
/// the first NPC of that name. Members are watched, so one that leaves the screen reads null.
struct NpcSlot {
    const char* name;
    tbActorRef* member;
};

/// Up to `count` NPCs of the screen (type key 90), in the screen's order.
uint32 FindNpcs(tbEnv* env, NPCEntity** out, uint32 count);
/// The first of the screen's first 30 NPCs with that name, or null.
NPCEntity* FindNpc(tbEnv* env, const char* name);
/// The member as an NPC (members are only ever filled with NPCs), null while empty.
NPCEntity* AsNpc(const tbActorRef& member);
/// Fills each still-null member with an NPC of its name from one search of 30; an NPC fills
/// at most one member. Answers how many members were filled now.
int32 FillSlots(tbEnv* env, const NpcSlot* slots, int32 slotCount);
/// The first actor whose spawn point has that name, or null.
tbActor* FindBySpawnName(tbEnv* env, const char* name);
tbActor* FindByType(tbEnv* env, int32 typeKey);

/// The level marker's position; `found` (when given) says whether the level has it.
tbVector3 GetMarker(gkEnv* env, const char* name, bool* found = nullptr);
/// The position the actor's own spawn point records (the origin for an actor without one).
tbVector3 GetSpawnPosition(const tbActor* actor);

/// The layer of that name on the screen's layer manager, -1 when there is none.
int32 FindLayer(tbEnv* env, const char* name);
/// Every layer that has that palette swap takes it; layers drawn without it keep their colours.
/// Answers how many layers took it.
int32 SetAllLayersPaletteSwap(tbEnv* env, uint32 swap);
void SetLayerOffset(tbEnv* env, int32 layer, const tbVector3& offset);

/// A figure a scene makes for itself: a plain actor of the screen with no spawn point, never
/// culled, its sprite from the bundle (drawn through `palette` when given) at depth 0.9
/// following its place and scale, and a mover on both; the actor is added to the screen.
/// Null without a screen.
struct Figure {
    tbActor* actor = nullptr;
    tbAnimComponent* anim = nullptr;
    tbActorComponent* mover = nullptr;
};
Figure MakeFigure(tbEnv* env, const tbVector3& position, const char* bundle, const tbTexture* palette);
/// A mover for the actor and its sprite (and the body when given), added to the actor as an
/// owned component; null without an actor.
tbActorComponent* AddMover(tbActor* actor, tbPhysicsComponentBox2D* body = nullptr);
/// Loads the bundle into the sprite when the data has it; a missing bundle is told once and
/// leaves the sprite empty (nothing drawn, every sequence run out at once).
void LoadBundle(tbAnimComponent* anim, const char* bundle, const tbTexture* palette = nullptr);
/// The palette of that index from the palette manager, null without one.
const tbTexture* Palette(int32 index);

/// The actor's sprite: an NPC's own, else the first anim component it holds.
tbAnimComponent* AnimOf(tbActor* actor);
/// Plays on the actor's sprite; no restart unless asked, so a current sequence keeps playing.
void Play(tbActor* actor, const char* sequence, int32 loops, f32 speed = 1.0f, bool restart = false);
void Play(tbAnimComponent* anim, const char* sequence, int32 loops, f32 speed = 1.0f, bool restart = false);
bool IsPlaying(tbActor* actor, const char* sequence);
/// The sprite's sequence has played its loops, or there is nothing to wait for (no sprite, or a
/// sequence its bundle lacks).
bool HasRunOut(tbActor* actor);
bool HasRunOut(const tbAnimComponent* anim);
/// The sprite moved on to `frame` in its last update.
bool ReachedFrame(tbActor* actor, int32 frame);

/// A scripted move under velocity and acceleration: half the acceleration before the move,
/// half after.
void Integrate(tbActor* actor, tbVector3& velocity, const tbVector3& acceleration, f32 dt);
/// Moves the actor by `delta`.
void Nudge(tbActor* actor, const tbVector3& delta);

/// The point lies in the screen camera's view (margin 0, the shake included).
bool IsOnScreen(tbEnv* env, const tbVector3& point);
/// A camera shake of the screen's camera.
void Shake(tbEnv* env, f32 magnitude, f32 seconds);
/// Plays a sound event by index on the effects scene and lets the handle go; a volume below
/// 0 leaves the event's own. Nothing while the sound manager runs without scenes.
void PlaySound(int32 event, f32 volume = -1.0f);

/// The event plays on the effects scene (false while the sound manager runs without scenes).
bool IsSoundPlaying(int32 event);
/// Stops every instance of the event on the effects scene at once.
void StopSound(int32 event);
/// Logs once per scene class and member that the member is missing from the level: the
/// scene skips that member's work until it comes.
void NoteMissing(bool& told, const char* scene, const char* member);

}  // namespace CinemaCast
