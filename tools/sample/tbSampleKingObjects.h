#pragma once

#include <string>

class tbLayerWriter;
class tbLevelWriter;

/// The king campaign's mirror chair, the cork potion and the darkness well of the sample data,
/// drawn from simple shapes: the chair's "idle", every cork, bubbling and pipe sequence the cork
/// plays with its "world_collision" box, the cork's core crystal, and the well's candle and
/// statue ("Default").
namespace tbSampleKingObjects {

constexpr const char* kChairPath = "objects/chairZova.anb";
constexpr const char* kCorkPath = "objects/corkPotion.anb";
/// The crystal that drives a pipeless cork: "dim" until a hero comes to it, then "lit".
constexpr const char* kCorkCorePath = "objects/corkCore.anb";
constexpr const char* kCorkCoreName = "gym_cork_core";
constexpr const char* kCandlePath = "objects/darknessCandle.anb";
constexpr const char* kStatuePath = "objects/vigorStatue.anb";

constexpr const char* kMirrorLayer = "Mirror";
constexpr const char* kPortraitLayer = "FamilyPortrait";
constexpr const char* kPipeSpline = "gym_cork_pipe";

/// Writes the bundles under the data folder.
bool WriteBundles(const std::string& folder, std::string* error);
/// The mirror's glass ("Mirror", behind the room) and the portrait beside it
/// ("FamilyPortrait"), drawn in room `room` of `rooms` only.
void AddLayers(tbLayerWriter& layers, unsigned rooms, unsigned room, float left, float top);
/// The lantern room: a ceiling, a pool on the right, a swinging lantern on a chain of height
/// 4, a breakable one, one floating on the pool, the floor mirror, a darkness well and a cork
/// potion at the mouth of a pipe of three segments that turns up once; by the left wall a
/// crystal core (a sequence trigger) and the pipeless cork it drives.
void AddGymRoom(tbLevelWriter& level, float left, float ceilingY, float floorY);

}  // namespace tbSampleKingObjects
