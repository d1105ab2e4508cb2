#pragma once

#include <string>

class tbAnbBundleWriter;
class tbLevelWriter;

/// The dig objects of the sample data: the dirt pile, the dig-through pile, the big mound, the
/// two clods and the camp fire's pit, drawn from simple shapes with every sequence and box the
/// objects play and read (the grave's dig frames are written with the grave stones), and the
/// level gym's room that shows them: piles, a grave, a dig-through pile, clods, a big mound and
/// a pile in water, a camp fire's pit, wall pieces that push treasure and a pushing rectangle.
namespace tbSampleDigObjects {

constexpr const char* kPilePath = "objects/dirtPile.anb";
constexpr const char* kDigThroughPath = "objects/digThroughPile.anb";
constexpr const char* kBigPilePath = "objects/dirtPileBig.anb";
constexpr const char* kClodPath = "objects/digClod.anb";
constexpr const char* kWaterClodPath = "objects/digClodNoGold.anb";
constexpr const char* kCampFirePath = "objects/campFire.anb";
/// The carrot a pile may hold instead of its final money (the item's own bundle).
constexpr const char* kCarrotPath = "objects/carrot.anb";

/// The colours the objects are drawn in (red in the lowest byte).
constexpr unsigned kDirtColor = 0xff2a5a8au;
constexpr unsigned kShineColor = 0xff60f0ffu;
constexpr unsigned kClodColor = 0xff30486au;
constexpr unsigned kFireColor = 0xff1080ffu;
constexpr unsigned kAshColor = 0xff707070u;

/// Seconds of one shine or time-out frame.
constexpr float kShineFrameSeconds = 0.1f;

/// Writes every bundle under the data folder.
bool WriteBundles(const std::string& folder, std::string* error);

/// The shrink frames and the five shines (stage 0 to 4) of a pile, which the grave bundle
/// shares; written into the writer given.
void AddPileSequences(tbAnbBundleWriter& writer, unsigned colour, int width);

/// The gym's room of dig objects, whose left edge is at `left` units and whose floor's top is
/// at `floorY`; it adds its water and wall collision layers to the level.
void AddGymRoom(tbLevelWriter& level, float left, float floorY);

}  // namespace tbSampleDigObjects
