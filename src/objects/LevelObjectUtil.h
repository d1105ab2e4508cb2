#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class MovingPlatform;
class gkEnv;
class gkEnvBattle;
class gkEnvPlayer;
class tbActor;
class tbActorRef;
class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;
class tbPhysicsWorldComponent;
class tbSoundComponent;

/// What the struck level objects share: their screen's physics world and battle manager,
/// sound events by index on the effects scene, camera shakes and the small anim tests.
namespace LevelObjectUtil {

/// The sound scene objects play their events on.
constexpr int32 kSoundScene = 0;

tbPhysicsWorldComponent* GetPhysicsWorld(tbEnv* env);
/// The gameplay screen when it is `env`, else null.
gkEnv* GetGameplayScreen(tbEnv* env);
bool IsBattleScreen(tbEnv* env);
/// The battle manager of a versus screen, else null.
gkEnvBattle* GetBattleManager(tbEnv* env);
/// The battle manager's inactive flag (its slot test with -1); false outside battles.
bool IsBattleInactive(tbEnv* env);
/// The save slot's hero type: 0 first hero, 1 alchemist, 2 reaper, 3 king.
uint32 GetHeroType();
/// The player whose actor it is, or null.
gkEnvPlayer* FindPlayerOf(const tbActor* actor);

/// Plays an event by its project index on the effects scene; nothing while the sound manager
/// runs without scenes. A volume or pitch below 0 leaves the event's own.
void PlaySound(tbSoundComponent* sound, int32 event, f32 volume = -1.0f, f32 pitch = -1.0f);
/// Stops the object's own instances of the event.
void StopSound(tbSoundComponent* sound, int32 event, bool fadeOut);
/// Stops every instance of the event on the effects scene.
void StopSceneSound(int32 event, bool fadeOut);

/// A random shake of the screen's camera; nothing without a camera.
void ShakeCamera(tbEnv* env, f32 magnitude, f32 seconds);

/// A sprite from the bundle, added to the actor (owned), following its position and scale,
/// at the local offset.
tbAnimComponent* AddSprite(tbActor* actor, const char* bundle, const tbVector3& offset);
/// The sequence has played its loops, or it is not playing at all (missing from the bundle):
/// either way there is nothing left to wait for.
bool IsSequenceDone(const tbAnimComponent* anim, const char* name);
/// A physics character of that half size centred on the owner's place, owned by the owner
/// and moving it; null (logged) without a physics world.
tbPhysicsCharacterBox2D* AttachCharacter(tbActor* owner, const tbVector3& centre, const tbVector3& halfExtents,
                                         uint32 priority);
/// A physics character whose box is the anim frame's rectangle node `shape`, centred on the
/// owner's place `centre`, owned by the owner; a frame without the node (bad data, logged) gets
/// a box of `fallbackHalf`. Null without a physics world.
tbPhysicsCharacterBox2D* AttachCharacterFromAnim(tbActor* owner, tbAnimComponent* anim, const char* shape,
                                                 const tbVector3& centre, const tbVector3& fallbackHalf,
                                                 uint32 priority);
/// The actor's place lies in the game camera's view grown by `margin`; false without a camera.
bool IsOnScreen(const tbActor* actor, f32 margin);
/// The vector turned by `angle` radians about the z axis.
tbVector3 TurnedZ(const tbVector3& v, f32 angle);
/// The velocity a body moves at: a character's own, else its rigid body's.
tbVector3 GetBodyVelocity(const tbPhysicsComponentBox2D* body);
/// The moving platform or ghost wall named `name` that a switch rides, looked up by spawn name
/// until found and then kept in `ref`. On finding it, `offset` becomes the switch's place from the
/// platform's, spawn point to spawn point, with the switch's corner turned by `rotation`. Null
/// without a name or while no such platform stands (any other object of that name is not ridden).
MovingPlatform* FindSwitchPlatform(tbActor* self, const char* name, f32 rotation, tbActorRef& ref, tbVector3& offset);

}  // namespace LevelObjectUtil
