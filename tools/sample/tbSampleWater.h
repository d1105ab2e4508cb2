#pragma once

#include <string>

class tbLayerWriter;
class tbLevelWriter;

/// The water room of the level gym and the rowboat's bundle: a pool whose water rises along a
/// path with a float that carries what stands on it, its art and underwater layers, a boat
/// with a load of apples, two boats of one "SPAWNIFNONE" group (the second never takes part)
/// and a belt whose current drifts the boats.
namespace tbSampleWater {

constexpr const char* kRowboatPath = "objects/rowboat.anb";
constexpr const char* kArtLayer = "PF_WATER";
constexpr const char* kUnderwaterLayer = "PF_UNDERWATER";
constexpr const char* kWaterBodies = "water_body";
constexpr const char* kFloatBodies = "water_float";
constexpr const char* kRisePath = "water_rise";
/// The colours (red lowest).
constexpr unsigned kHullColor = 0xff20508au;
constexpr unsigned kAppleColor = 0xff2020d0u;
constexpr unsigned kWaterColor = 0xffc08020u;
constexpr unsigned kDeepColor = 0xff804010u;
/// The boat's hull box, its deck and end walls, in the bundle's pixels (y up, about its centre).
constexpr float kHullHalfX = 32.0f, kHullHalfY = 6.0f;
constexpr float kWallX = 30.0f, kWallY = 10.0f, kWallHalfX = 2.0f, kWallHalfY = 6.0f;
/// The pool: its water's top rises this far along the path, in this many seconds each way.
constexpr float kRise = 4.0f;
constexpr float kRiseSeconds = 6.0f;

bool WriteBundles(const std::string& folder, std::string* error);
/// The room's objects, bodies and path, its left edge at `left` and its floor's top at `floorY`.
void AddGymRoom(tbLevelWriter& level, float left, float floorY);
/// The art and underwater layers, drawn in room `room` of `rooms` (25 x 15 tiles of 16 pixels
/// a room), the first room's top-left tile at (left, top).
void AddLayers(tbLayerWriter& layers, unsigned rooms, unsigned room, float left, float top);

}  // namespace tbSampleWater
