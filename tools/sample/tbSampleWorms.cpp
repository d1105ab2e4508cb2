#include "tbSampleWorms.h"

#include <vector>

#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSampleWorms {
namespace {

using tbSampleParts::Placed;
using tbSplineWriter::Line;

constexpr uint16 kTypeWorm = 353;
constexpr float kWormLoop = 0.1f, kWormOnce = 0.05f;
/// A spawn angle that lays a track worm's head facing right.
constexpr float kWormHeadRight = 0.1f;

}  // namespace

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    const float f = floorTop;
    const auto at = [&](float x, float y) { return tbVector3(left + x, f + y, 0.0f); };
    // A step down over the wide pit; its first run is not a whole number of pieces long.
    w.AddSpline(tbSplineWriter::Build("wormStepPath",
                                      {Line(at(24.0f, 6.4f), at(28.0f, 6.4f)), Line(at(28.0f, 6.4f), at(28.0f, 4.0f)),
                                       Line(at(28.0f, 4.0f), at(33.6f, 4.0f))}));
    w.AddSpline(tbSplineWriter::Build("wormPairPath", {Line(at(13.6f, 8.0f), at(18.4f, 8.0f))}));
    w.AddSpline(tbSplineWriter::Build("wormTailPath", {Line(at(20.0f, 8.0f), at(16.0f, 8.0f))}));
    w.AddSpline(tbSplineWriter::Build("wormRidePath", {Line(at(3.2f, 9.6f), at(14.4f, 9.6f))}));
    w.AddSpline(tbSplineWriter::Build("wormFirePath", {Line(at(23.2f, 0.0f), at(35.2f, 0.0f))}));
    const std::vector<Placed> worms = {
        {"wormStep",
         kTypeWorm,
         24.0f,
         f + 6.4f,
         1.0f,
         1.0f,
         {{"PATH", "wormStepPath"}, {"SPIN", ""}, {"ID", "1"}},
         kWormHeadRight},
        {"wormPairHead",
         kTypeWorm,
         13.6f,
         f + 8.0f,
         1.0f,
         1.0f,
         {{"PATH", "wormPairPath"}, {"SPIN", ""}, {"PAIR", "wormPairTail"}, {"ID", "2"}},
         kWormHeadRight},
        {"wormPairTail",
         kTypeWorm,
         20.0f,
         f + 8.0f,
         1.0f,
         1.0f,
         {{"PATH", "wormTailPath"}, {"TAIL", ""}, {"PAIR", "wormPairHead"}, {"START_OFFSET", "1"}},
         0.0f},
        {"wormRide",
         kTypeWorm,
         3.2f - 0.8f,
         f + 9.6f + 0.8f,
         1.0f,
         1.0f,
         {{"PATH", "wormRidePath"}, {"LENGTH", "4"}, {"WAIT_FOR_PLAYER", ""}}},
        {"wormFire",
         kTypeWorm,
         23.2f - 0.8f,
         f + 0.8f,
         1.0f,
         1.0f,
         {{"PATH", "wormFirePath"}, {"LENGTH", "5"}, {"DARK", "6"}, {"TIME", "8"}}},
    };
    tbSampleParts::AddPlaced(w, left, worms, 0.0f);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    const tbSampleParts::BodyBundle worm = {
        kWormPath,
        16,
        16,
        8.0f,
        8.0f,
        0xff60a040u,
        {{"headIdle", 2, 0.3f},
         {"headBack", 2, kWormLoop},
         {"headForward", 2, kWormLoop},
         {"buttIdle", 2, 0.3f},
         {"buttForward", 2, kWormLoop},
         {"body", 16, kWormLoop},
         {"elbow", 1, 1.0f},
         {"elbowTrans", 1, 1.0f}},
        true,
    };
    const tbSampleParts::BodyBundle fire = {
        kWormFirePath, 10, 10, 4.0f, 4.0f, 0xffe05010u, {{"fireball", 2, kWormLoop}, {"fireballBurst", 3, kWormOnce}},
        true,
    };
    return tbToolFiles::MakeDirs(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kWormPath, tbSampleParts::BuildBody(worm), error) &&
           tbToolFiles::Write(folder + "/" + kWormFirePath, tbSampleParts::BuildBody(fire), error);
}

}  // namespace tbSampleWorms
