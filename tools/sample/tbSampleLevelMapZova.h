#pragma once

#include <string>
#include <utility>
#include <vector>

/// The king's level map of the sample data: its level ("levels/maps/levelMapZova.lvb": a node
/// per place of the four worlds on their object layers, the splines between them with one-way,
/// "hide_end" and remote names, a camera room per world, the cover and airship points and the
/// animation triggers), its layers (per world "%i_path" with the junction tiles,
/// "%i_cloudcover", the tower's terrain and lightning), its archive "level_map_zova.pak", the
/// panel layout "menus/levelMapZova.mnb", the node, marker and airship bundles and the texts.
namespace tbSampleLevelMapZova {

/// Each world's nodes stand in its own room, 40 units apart; the nodes along y 0.
constexpr float kWorldStride = 40.0f;
constexpr float kStep = 6.4f;
constexpr float kRowY = 0.0f;
/// The base tile under every node, and the path tile between them.
constexpr unsigned kJunctionTile = 1;
constexpr unsigned kPathTile = 100;

/// A world's x for a node `steps` along its row.
constexpr float X(int world, float steps) { return kWorldStride * float(world) + kStep * steps; }

bool Write(const std::string& folder, std::string* error);
/// The texts the king's map panel shows, for "loctext/menus.stb".
std::vector<std::pair<std::string, std::string>> MenuStrings();

}  // namespace tbSampleLevelMapZova
