#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The blobs' and bubbles' bundles of the sample data, drawn from simple shapes: the small and
/// the big blob, the geode, the bubbles, the bubble frog and the bubble dragon with every sequence and box they play and read, the versus battle's boxes of the
/// small blob included.
namespace tbSampleBlobs {

constexpr const char* kBlobPath = "enemies/blob.anb";
constexpr const char* kBigBlobPath = "enemies/drillMospom.anb";
constexpr const char* kGeodePath = "enemies/blobGeode.anb";
constexpr const char* kBubblesPath = "enemies/bubbles.anb";
constexpr const char* kFrogPath = "enemies/frogBubble.anb";
constexpr const char* kDragonPath = "enemies/bubbleDragon.anb";
/// The dragon's "bubbles" point, where its bubbles leave its mouth, in pixels from its feet.
constexpr float kDragonMouthX = 70.0f, kDragonMouthY = 20.0f;

constexpr unsigned kBlobColor = 0xff30c060u;
constexpr unsigned kBigBlobColor = 0xff2090a0u;
constexpr unsigned kGeodeColor = 0xffc08060u;
constexpr unsigned kBubbleColor = 0xfff0c080u;
constexpr unsigned kFrogColor = 0xff60d0a0u;
constexpr unsigned kDragonColor = 0xffa060e0u;

bool WriteBundles(const std::string& folder, std::string* error);

/// The blobs' room of the enemy gym, `left` its left edge and `floorTop` its floor's top in
/// units: floor, walls, a short wall for the big blobs to turn at, the upper shelf the pinned
/// dragon stands on.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
/// The goo patch on the room's floor (its own collision category).
std::vector<tbLevelWriter::Shape> RoomGoo(float left, float floorTop);
/// Collision category of goo: it puts burning blobs out.
constexpr unsigned kGooCategory = 0x200;
/// The room's blobs, big blobs, geodes, frogs, bubbles and dragons.
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

}  // namespace tbSampleBlobs
