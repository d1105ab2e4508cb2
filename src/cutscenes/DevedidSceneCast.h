#pragma once

#include "core/tbTypes.h"

class AnimTile;
class NPCEntity;
class tbActor;
class tbEnv;
class tbTexture;

/// What the reaper's ending scenes share beyond the cinema cast: their NPC search, in which the
/// last NPC of a name wins, the search of the level's animated tiles by the sequence they play,
/// the palette of the hero's current armour that NPCs standing for him wear, and the strobe of
/// the level's first storm.
namespace DevedidSceneCast {

/// Actor type key of the animated decor tiles.
constexpr int32 kAnimTileKey = 46;
/// How many tiles one search looks at.
constexpr uint32 kTileSearchCount = 128;

/// The last of the screen's first 30 NPCs with that name, or null.
NPCEntity* FindNpc(tbEnv* env, const char* name);
/// Up to 128 animated tiles of the screen, in the screen's order.
uint32 FindTiles(tbEnv* env, AnimTile** out);
/// The first of the screen's first 128 tiles that plays `sequence`, or null.
AnimTile* FindTilePlaying(tbEnv* env, const char* sequence);
/// The palette of player 0's hero in the save slot's armour, null without a palette manager.
const tbTexture* HeroPalette();
/// The first lightning area of the level flashes while the strobe is on; switched off, its
/// flash goes out and stays out. Nothing while the level has no storm.
void SetFirstStrobe(bool on);
/// The actor's sprite sorts this far behind (or, negative, in front of) its depth.
void SetDepthBias(tbActor* actor, f32 bias);

}  // namespace DevedidSceneCast
