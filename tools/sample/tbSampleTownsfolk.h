#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The village's townsfolk: one small figure with its idle, walk, talk, celebrate, getHit and
/// "wave" (its timeout) sequences, a "world_collision" box to stand on and a
/// "defense_collision" box to be struck in, and the same figure in the colours of the
/// characters the fairy companion visits.
namespace tbSampleTownsfolk {

constexpr const char* kPath = "NPCs/townsfolk.anb";
/// A figure the fairy companion watches (its second record), also the song scroll scholar, with
/// his "read", "toss" (ten frames, the paper ball leaving at the eighth), "excited", "jumpRise",
/// "jumpFall" and "paper" sequences; Zidev standing in for the hub host pulls her lever
/// ("pullLever", six frames), swoons ("swoon") and spins on her pillar ("laughTurn").
constexpr const char* kScholarPath = "NPCs/zidev.anb";
/// The cook: the townsfolk's sequences with his four cooking ones ("cookingChopping",
/// "cookingSautee", "cookingStirring", "cookingTipToes") and "serve", whose third frame holds
/// the bool node "serve" (the meal goes on the table then).
constexpr const char* kCookPath = "NPCs/healthGuy.anb";
/// The ball game's host: the townsfolk's sequences with "snap" (a throw) and "write" (the
/// score noted).
constexpr const char* kHostPath = "NPCs/clergy.anb";
/// A musician: the townsfolk's sequences with "whistle", "leer" and the two-second piece
/// "timeOut"; the pieces' frames hold "notes" and "note_point", every other one "sfx".
constexpr const char* kMusicianPath = "NPCs/musician.anb";
/// The guards and story figures: the townsfolk's sequences with "surprised", "idleSad",
/// "watching", "clap", "hey" and "jokeReact" (once, three frames).
constexpr const char* kStoryPath = "NPCs/storyFolk.anb";
/// The arena guard: the townsfolk's sequences with "sidle", "jumpAttackRise" and "jumpAttackSwing".
constexpr const char* kGuardPath = "NPCs/guard.anb";
/// The sequence the townsfolk play when they have idled a while.
constexpr const char* kTimeoutSequence = "wave";
/// The figure's size in pixels (tenths of a unit); its feet stand at the origin.
constexpr int32 kWidth = 12, kHeight = 20;

/// One figure's bundle in that colour.
std::vector<uint8> Build(uint32 colour);
std::vector<uint8> BuildCook();
std::vector<uint8> BuildHost();
std::vector<uint8> BuildMusician();
std::vector<uint8> BuildStory();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleTownsfolk
