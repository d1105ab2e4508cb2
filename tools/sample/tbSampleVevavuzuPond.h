#pragma once

#include <string>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"

/// The pond king's two levels and his figures: the pond (game state 119), one screen whose
/// floor the hero walks to the king standing in the water on the right, with the "PF_BG" layer
/// the pond fish rest in; and event 01 (125), the stage of his scenes, where the dark acolyte,
/// Tilmal and a vevavuzu stand for the reaper's scene and the vevavuzu guy, his left partner
/// and the musician Vivavo for the fish performance. The bundles: the king ("rise", "idle", the
/// dances, "spit" with its "spit" node, "excited"), the pond fish ("hidden", "treeIdle", "jump"
/// of three frames, "treeDance"), the ichor drop ("ichorAngle", "ichorStraight") and the scene
/// figures (their idles, turns, "kneel", "gooped" and the "music" pieces with "note_point").
namespace tbSampleVevavuzuPond {

constexpr const char* kPondPak = "vevavuzu_zova.pak";
constexpr const char* kPondLevelPath = "levels/event/vevavuzu_zova.lvb";
constexpr const char* kPondLayerPath = "levels/event/vevavuzu_zova.ltb";
constexpr const char* kStagePak = "event_01.pak";
constexpr const char* kStageLevelPath = "levels/event/event_01.lvb";
constexpr const char* kStageLayerPath = "levels/event/event_01.ltb";
constexpr const char* kScenePath = "NPCs/vevavuzuScene.anb";

/// World units: the floor spans the screen, its top at kFloorTop; the hero starts at kStartX
/// and the king stands at kKingX, a talk's distance away.
/// The pond fish, as red, green, blue.
constexpr uint32 kFishColour = 0xe08040u;
constexpr float kFloorTop = -8.8f;
constexpr float kStartX = -4.0f;
constexpr float kKingX = 8.0f;
/// The depth of the pond's fish layer.
constexpr float kPondDepth = 9.0f;

/// The pond's level and layers (`stage` false) or event 01's.
tbLevelWriter BuildLevel(bool stage);
tbLayerWriter BuildLayers(bool stage);

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleVevavuzuPond
