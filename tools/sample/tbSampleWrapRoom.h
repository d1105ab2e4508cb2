#pragma once

#include <string>

class tbLayerWriter;
class tbLevelWriter;

/// The screen wrap room of the level gym and the bundles of its pieces: the wrap edge effect
/// ("idle"), a strip bundle for tiled rectangles ("center", "corner", "bar" and the one-column
/// caps "columnTop", "columnMiddle" and "columnBottom") and a sprite whose frames ask for sound
/// events ("sfxEvent"), one of them only while its owner is on screen ("onScreen").
namespace tbSampleWrapRoom {

constexpr const char* kEdgePath = "effects/screenWrap.anb";
constexpr const char* kStripPath = "objects/stripTiles.anb";
constexpr const char* kEmitterPath = "objects/soundEmitter.anb";
/// The sound event the emitter's first frame names, and one no project holds.
constexpr int kEmitterEvent = 62;
constexpr int kUnknownEvent = 9999;
/// The strip pieces' colours (red lowest), each its own so that a frame tells them apart.
constexpr unsigned kCenterColor = 0xff406080u;
constexpr unsigned kCornerColor = 0xff80c0e0u;
constexpr unsigned kBarColor = 0xff60a0c0u;
constexpr unsigned kEdgeColor = 0xffe0a0ffu;

/// The wrap room: one screen whose left edge leads to its right edge and whose floor, over a
/// pit of five tiles (columns kPitFirst to kPitLast), leads to its top. The bottom's partner at
/// the top wraps anything that enters it ("CANWRAP"); the left area is as placed ("ACTUAL"), the
/// other three reach far away from the room. Also a pair of "WARP" areas, an area whose partner
/// names nothing, a no-respawn zone over the pit, a music parameter set once the camera passes
/// the room's first tile ("POS_X"), the alchemist's room feat ("dvk_room") with its background
/// layer, and a marker sprite half over the left edge, drawn a second time by the right edge.
constexpr const char* kMarkerPath = "objects/wrapMarker.anb";
constexpr unsigned kMarkerColor = 0xff20d0f0u;
constexpr unsigned kGamePlusColor = 0xff5020a0u;
constexpr const char* kGamePlusLayer = "PF_BG_DEVOVE_GAMEPLUS";
constexpr const char* kLeftName = "wrap_left";
constexpr const char* kRightName = "wrap_right";
constexpr const char* kTopName = "wrap_top";
constexpr const char* kBottomName = "wrap_bottom";
constexpr const char* kWarpName = "wrap_warp";
constexpr const char* kWarpExitName = "wrap_warp_exit";
constexpr const char* kLonelyName = "wrap_lonely";
constexpr const char* kMarkerName = "wrap_marker";
constexpr unsigned kPitFirst = 10, kPitLast = 14;
/// The room is 40 x 24 units; the marker's centre lies on the left edge, this high. The left
/// area lies inside the room, so that a hero wraps before it walks into the room beside.
constexpr float kRoomWidth = 40.0f;
constexpr float kMarkerHeight = 4.0f;
/// The marker half over the left edge: 16 pixels square, centred.
constexpr float kMarkerHalf = 0.8f;

bool WriteBundles(const std::string& folder, std::string* error);
/// The room's objects, its left edge at `left` and its floor's top at `floorY`; `top` is the
/// room's top edge, 24 units above its bottom.
void AddGymRoom(tbLevelWriter& level, float left, float top, float floorY);
/// The feat's background layer, drawn in room `room` of `rooms` only (25 x 15 tiles a room).
void AddLayers(tbLayerWriter& layers, unsigned rooms, unsigned room, float left, float top);

}  // namespace tbSampleWrapRoom
