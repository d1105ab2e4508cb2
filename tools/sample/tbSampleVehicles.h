#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The guest vehicles' sample data: "objects/speederBikeObjects.anb" with the bike's "shadow" in
/// its three sizes (largest first) and the "post" the wrecked bike's debris throws; the guest
/// bike and rappel bundles with their states' sequences, the rope's "player/rapelRope.anb", and
/// a test course: a strip of floor pieces with a gap, obstacles, and the "bike" and "battle"
/// player spawn points.
namespace tbSampleVehicles {

constexpr const char* kBikePath = "player/SpeederBike.anb";
constexpr const char* kRappelPath = "player/rappelling.anb";
constexpr const char* kRopePath = "player/rapelRope.anb";
constexpr const char* kCoursePath = "levels/gyms/bike_course.lvb";
/// The rope's six segment frames, straight down to leaning at pi / 4 and more.
constexpr int32 kRopeFrames = 6;
/// The course (units, y up): the floor's lanes run from y kFloorBottom to kFloorTop; pieces
/// cover x from 0 to kGapLeft and from kGapRight to kCourseEnd, a gap piece between.
constexpr f32 kFloorBottom = -3.2f;
constexpr f32 kFloorTop = 3.2f;
constexpr f32 kGapLeft = 64.0f;
constexpr f32 kGapRight = 76.8f;
constexpr f32 kCourseEnd = 128.0f;
/// The bikes start here (the "bike" point, flagged: no drop); "battle" lies at the course end.
constexpr f32 kBikeStartX = 6.4f;
constexpr f32 kBikeStartY = 1.6f;
/// One obstacle of each kind stands on the lanes from here, kObstacleStep apart.
constexpr f32 kObstacleFirstX = 140.0f;
constexpr f32 kObstacleStep = 6.4f;

std::vector<uint8> SpeederBikeBundle();
std::vector<uint8> RappelBundle();
std::vector<uint8> RopeBundle();
/// `withBattle` false leaves the "battle" point out.
std::vector<uint8> CourseLevel(bool withBattle = true);

constexpr uint32 kShadowColor = 0xc0101010u;
constexpr int32 kShadowFrames = 3;

std::vector<uint8> BikeObjectsBundle();

constexpr const char* kLevelPiecesPath = "objects/speederBikeLevelPieces.anb";
constexpr const char* kRatDropperPath = "enemies/flyingRatDominoDropper.anb";
/// A course floor piece's half extents in pixels (its "size" rectangle): 1.6 by 12 units. The
/// course script counts its delays in pieces of 3.2 units, so a piece is that long; laid 1.6
/// below the view, a piece reaches up past the course's highest lane, so every lane has floor.
constexpr f32 kPieceHalfWidthPixels = 16.0f;
constexpr f32 kPieceHalfHeightPixels = 120.0f;
/// The road drawn on a piece: the top of its rectangle down to above the screen's hint line,
/// which the world would otherwise cover.
constexpr int32 kPieceRoadPixels = 66;
/// The floor pieces: "left" (landing edge), "center" and its two variants, "right" (take-off
/// edge), "none" and its two variants, each with a "size" rectangle and, on the edges, the
/// "bottom" and "top" points of the slant (relative to the piece's left end).
std::vector<uint8> LevelPiecesBundle();
/// The domino-dropping rat: "holdingDomino" and "idle".
std::vector<uint8> RatDropperBundle();

/// Writes the bundles and the course under `folder`.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleVehicles
