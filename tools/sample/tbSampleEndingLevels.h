#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "tbLevelWriter.h"

/// The cinematic levels of every hero's ending: one level a game state (the start village, the
/// flybys, D4D, the camp-fire scenes, the reaper's and the king's vignettes and the sepia
/// flashback), written under each campaign's own name for it, each a street of three rooms
/// (x -60 to 60, floor top at kFloorTop) with the ending camera controller on a straight path
/// across it, and the cast its scenes name standing on the floor: NPCs of the cinema cast's
/// bundle named by NPC name and by spawn name, the chest, the catapult, the gearwork spire's
/// tiles and the markers, paths and layers the scenes look up.
/// The king's ending writes levels of its own over his copies, with his scenes' cast, markers and layers.
namespace tbSampleEndingLevels {

constexpr float kFloorTop = -8.0f;
/// The controller's path: from x -40 to 40 at camera height, over kPathTime seconds.
constexpr float kPathLeft = -40.0f, kPathRight = 40.0f, kPathY = 0.0f;
constexpr float kPathTime = 16.0f;
constexpr const char* kPathName = "cameraPath";
/// The entity type of the cast's NPCs.
constexpr uint16 kEndTypeNpc = 90;

/// One member of a level's cast: by NPC name and spawn name alike, or an object of its own type.
struct EndMember {
    const char* name;
    float x;
    uint16 type = kEndTypeNpc;
    float y = kFloorTop;
    /// The behaviour row an NPC plays, where a scene drives it through one (none by default).
    const char* behavior = nullptr;
};

/// A named point of the level's spawn data, in units.
struct EndMarker {
    const char* name;
    float x;
    float y = kFloorTop;
};

/// A path of straight segments through its points.
struct EndPath {
    const char* name;
    std::vector<tbVector3> points;
};

/// A decor tile of the ending levels' tile bundle, playing one of its sequences.
struct EndTile {
    const char* name;
    const char* sequence;
    float x;
    float y = kFloorTop;
};

struct EndLevel {
    int32 state;
    const char* base;
    std::vector<EndMember> cast;
    std::vector<const char*> markers;
    std::vector<EndMarker> placedMarkers = {};
    std::vector<EndPath> paths = {};
    std::vector<EndTile> tiles = {};
    std::vector<const char*> layers = {};
    /// Further objects, placed as they stand.
    std::vector<tbLevelWriter::SpawnPoint> objects = {};
    /// Object layers without bodies, for a figure that moves a layer's bodies with its tiles.
    std::vector<const char*> bodyLayers = {};
};

/// Writes the level and its layers (the street's and the level's own bands) as `base`.lvb and
/// `base`.ltb under the folder.
bool WriteLevel(const std::string& folder, const std::string& base, const EndLevel& level, std::string* error);

/// The level file of a state ("levels/ending/credits_campfirePre" and so on), without its
/// extension; empty for a state this writer has no level for.
std::string LevelBase(int32 state);
/// The vignettes' title and description texts of "loctext/menus.stb".
std::vector<std::pair<std::string, std::string>> MenuStrings();
/// The king's own level of an ending state ("levels/ending/credits_vuvavaruvPost_zova" and so
/// on), with his scenes' cast, markers and layers; empty for a state he has none for.
std::string KingLevelBase(int32 state);

/// The end card the king's last scene dissolves row by row ("theEnd", two frames) and its frame.
constexpr const char* kEndCardPath = "levels/tilesets_v2/sepia/animatedTiles/theEndDevedid.anb";
constexpr const char* kEndFramePath = "menus/theEndFrame.anb";
constexpr int32 kEndCardWidth = 96, kEndCardHeight = 40;
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleEndingLevels
