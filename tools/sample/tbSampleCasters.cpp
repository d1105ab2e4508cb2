#include "tbSampleCasters.h"

#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbSampleShooters.h"

namespace tbSampleCasters {
namespace {

using Shape = tbLevelWriter::Shape;
using tbSampleParts::Placed;
using tbSamplePoints::Box;

// Room-relative places, in world units.
constexpr float kLedgeAH = 4.8f, kLedgeALeft = 16.0f, kLedgeARight = 20.8f;
constexpr float kLedgeBH = 3.2f, kLedgeBLeft = 25.6f, kLedgeBRight = 30.4f;
constexpr float kCeilingH = 9.6f, kCeilingLeft = 8.0f, kCeilingRight = 32.0f;
/// The wizard's box is 1.2 above and below his centre.
constexpr float kWizardStand = 1.2f;
constexpr float kGoldMarkX = 22.4f, kGoldMarkH = 7.2f;
constexpr uint16 kTypeWizard = 17, kTypeAnimTile = 46;

}  // namespace

std::vector<Shape> RoomSolids(float left, float floorTop) {
    return tbSampleParts::RoomSolids(
        left, floorTop,
        {Box(left + kLedgeALeft, left + kLedgeARight, floorTop + kLedgeAH, floorTop + kLedgeAH - 0.8f),
         Box(left + kLedgeBLeft, left + kLedgeBRight, floorTop + kLedgeBH, floorTop + kLedgeBH - 0.8f),
         Box(left + kCeilingLeft, left + kCeilingRight, floorTop + kCeilingH + 0.8f, floorTop + kCeilingH)});
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    const float f = floorTop + kWizardStand, a = floorTop + kLedgeAH + kWizardStand;
    const float b = floorTop + kLedgeBH + kWizardStand;
    const std::vector<Placed> points = {
        {"wizardFire", kTypeWizard, 4.8f, f, 1.0f, 1.0f, {{"TYPE", "FIRE"}}},
        {"wizardFireQuick",
         kTypeWizard,
         8.0f,
         f,
         1.0f,
         1.0f,
         {{"TYPE", "FIRE"}, {"CAST_DIR", "UP_ANGLE"}, {"QUICKCAST", "TRUE"}}},
        {"wizardLightning", kTypeWizard, 11.2f, f, 1.0f, 1.0f, {{"TYPE", "LIGHTNING"}, {"TIMEOFFSET", "-0.5"}}},
        {"wizardGear", kTypeWizard, 14.4f, f, 1.0f, 1.0f, {{"TYPE", "GEAR"}, {"TIME_TYPE", "FIRE"}}},
        {"wizardSnow", kTypeWizard, 18.4f, a, -1.0f, 1.0f, {{"TYPE", "SNOW"}, {"CAST_DIR", "DOWN_ANGLE"}}},
        {"wizardDark", kTypeWizard, 22.4f, f, -1.0f, 1.0f, {{"TYPE", "DARK"}, {"TIMEOFFSET", "3"}}},
        {"wizardLantern",
         kTypeWizard,
         28.0f,
         b,
         -1.0f,
         1.0f,
         {{"TYPE", "DARKLANTERN"}, {"CAST_DIR", "DOWN"}, {"FACING", "LEFT"}}},
        {"wizardDirt", kTypeWizard, 32.0f, f, -1.0f, 1.0f, {{"TYPE", "DIRT"}, {"ROOM", ""}, {"CHARGE_TIME", "2"}}},
        {"wizardGold", kTypeWizard, 36.0f, f, -1.0f, 1.0f, {{"TYPE", "GOLD"}, {"MARKER", "goldMark"}}},
        {"wizardUp", kTypeWizard, 34.4f, f, -1.0f, 1.0f, {{"TYPE", "SNOW"}, {"CAST_DIR", "UP"}, {"IDLE_REPS", "1"}}},
    };
    tbSampleParts::AddPlaced(w, left, points, 0.0f);
    w.AddMarker(tbSamplePoints::At("goldMark", 0, left + kGoldMarkX, floorTop + kGoldMarkH, {}, 0.0f));
    // A row of plain tiles across the marker for the gold ball to find.
    for (int i = 0; i < 3; ++i) {
        const char* names[] = {"gildTileA", "gildTileB", "gildTileC"};
        tbLevelWriter::SpawnPoint tile =
            tbSamplePoints::At(names[i], kTypeAnimTile, left + kGoldMarkX + 1.6f * float(i - 1),
                               floorTop + kGoldMarkH, {{"animResource", tbSampleShooters::kGildTilePath},
                                                        {"animSequence", i == 1 ? "idle2" : "idle1"}},
                               0.0f);
        tile.mode = 1;
        tile.param1 = 1.0f;
        w.AddSpawnPoint(tile);
    }
}

}  // namespace tbSampleCasters
