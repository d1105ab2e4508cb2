#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class gkEnv;
class gkEnvPlayer;
class tbActor;
class tbAnimComponent;
class tbEnv;
class tbPhysicsComponentBox2D;
class tbPhysicsWorldComponent;
class tbSoundComponent;

/// What the pickups, orbs and enemies share: their screen, its physics world, sound events on
/// the effects scene and sprites that follow their actor.
namespace PickupUtil {

constexpr int32 kSoundScene = 0;

/// The gameplay screen when it is `env`, else null.
gkEnv* GetGameplayScreen(tbEnv* env);
bool IsBattleScreen(tbEnv* env);
tbPhysicsWorldComponent* GetPhysicsWorld(tbEnv* env);
/// The player whose actor it is, or null.
gkEnvPlayer* FindPlayerOf(const tbActor* actor);
/// The active fighter whose actor it is, or null. A versus computer is on the screen's active
/// list but is no session player, so battle lookups go through this one.
gkEnvPlayer* FindActivePlayerOf(const tbActor* actor);
/// The active fighter of player slot `playerIndex`, or null.
gkEnvPlayer* FindActivePlayer(int32 playerIndex);
/// The actor that owns a body, or null.
tbActor* OwnerOf(const tbPhysicsComponentBox2D* body);
/// Nothing while the sound manager runs without scenes. A volume below 0 keeps the event's own.
void PlaySound(tbSoundComponent* sound, int32 event, f32 volume = -1.0f);
/// The same at a pitch offset; true when the event started.
bool PlaySoundAtPitch(tbSoundComponent* sound, int32 event, f32 pitch);
/// A sprite from the bundle, owned by the actor, following its position and scale at the offset.
tbAnimComponent* AddSprite(tbActor* actor, const char* bundle, const tbVector3& offset);
/// The sequence has played out, or is not playing at all.
bool IsSequenceDone(const tbAnimComponent* anim, const char* name);

}  // namespace PickupUtil
