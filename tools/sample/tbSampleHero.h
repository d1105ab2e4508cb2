#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The first hero's own bundles drawn from simple shapes: his main bundle with the player
/// base's poses and his blade moves, the brawler armour's bundle and the chaos armour's
/// projectiles, each with its variants. Every attack frame carries an "attack_collision" box,
/// every bundle a "defense_collision" box and the "world_collision" rectangle.
namespace tbSampleHero {

enum Kind : int32 { kKind_Main = 0, kKind_Brawler = 1, kKind_Chaos = 2 };

/// The bundle of a kind; `tint` shifts its colours so a variant looks apart.
std::vector<uint8> Bundle(int32 kind, uint32 tint = 0);
/// Every path of the three kinds with its variants, as written by Write.
std::vector<std::string> Paths();
/// Writes every bundle under "player/" of `folder`.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleHero
