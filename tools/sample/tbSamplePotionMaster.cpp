#include "tbSamplePotionMaster.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSamplePotionMaster {

namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

/// Spawned once the camera's room is theirs, as a level's enemies are.
constexpr unsigned short kPotionRoomMode = 4;
constexpr float kPotionBeltWidthPx = 96.0f, kPotionBeltHeightPx = 16.0f;
constexpr unsigned kPotionFigureColour = 0xff6040a0u, kPotionYetiColour = 0xffd0d8e8u,
                   kPotionBottleColour = 0xff40c060u;

void AddFigureBoxes(Writer& out, int frame, float halfX, float halfY, float centreY) {
    out.AddFrameNode(frame, Node::Rect("world_collision", 0.0f, centreY, halfX, halfY));
    out.AddFrameNode(frame, Node::Rect("attack_collision", 0.0f, centreY, halfX, halfY));
    out.AddFrameNode(frame, Node::Rect("defense_collision", 0.0f, centreY, halfX + 1.0f, halfY + 1.0f));
}

void AddBottle(Writer& out) {
    const int bottle = out.AddSequence("bottleRotate");
    for (int i = 0; i < 4; ++i) {
        const int f = out.AddFrame(tbSampleParts::StripedPicture(kBottle, kBottle, kPotionBottleColour, i),
                                   -kBottle * 0.5f, -kBottle * 0.5f);
        AddFigureBoxes(out, f, kBottle * 0.5f, kBottle * 0.5f, 0.0f);
        out.AddSequenceFrame(bottle, f, 0.06f);
    }
}

std::vector<uint8> BuildMaster() {
    using tbSampleParts::Sequence;
    constexpr float kLoop = 0.15f, kOnce = 0.1f;
    const std::vector<Sequence> sequences = {
        {"idle", 4, 0.2f},        {"turn", 3, kOnce},          {"chestRummage", kRummageFrames, kRummageFrameTime},
        {"transform", 9, 0.2f},   {"transformHold", 2, kLoop}, {"yetiIdle", 4, kLoop},
        {"yetiCharge", 4, kOnce}, {"yetiTurn", 4, kOnce}};
    Writer out;
    int frame = 0;
    for (const Sequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        const std::string name = s.name;
        const bool yeti = name.compare(0, 4, "yeti") == 0;
        for (int i = 0; i < s.frames; ++i) {
            const int f =
                out.AddFrame(tbSampleParts::StripedPicture(yeti ? kW + 16 : kW, kH,
                                                           yeti ? kPotionYetiColour : kPotionFigureColour, frame++),
                             -(yeti ? kW + 16 : kW) * 0.5f, -float(kH));
            AddFigureBoxes(out, f, 8.0f, 32.0f, 32.0f);
            if (name == "chestRummage" && i == kRummageThrowFrame) {
                out.AddFrameNode(f, Node::Bool("potion_frame", true));
            }
            out.AddFrameNode(f, Node::Point("potion_point", kPotionPointX, kPotionPointY));
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    AddBottle(out);
    return out.Build();
}

std::vector<uint8> BuildEnding() {
    Writer out;
    AddBottle(out);
    return out.Build();
}

}  // namespace

std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop) {
    // The column of tiles at the right wall that the break blocks lift out of the ground.
    return tbSampleParts::RoomSolids(
        left, floorTop, {tbSamplePoints::Box(left + kBlockX - 0.8f, left + kBlockX + 0.8f, floorTop + 3.2f, floorTop)});
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    // He faces away from his chest at the start: the rummage turns him to it.
    tbSampleParts::AddPlaced(
        w, left,
        {{"potionMaster", kTypeBoss, kBossX, floorTop, -1.0f, 1.0f, {}},
         {"potionChest", kTypeChest, kChestX, floorTop + 0.8f, 1.0f, 1.0f, {}},
         {"potionBlockLow", kTypeBreakBlock, kBlockX, floorTop, 1.0f, 1.0f, {{"PHYSICS", "1"}, {"LAYER", "PF_MAIN"}}},
         {"potionBlockHigh",
          kTypeBreakBlock,
          kBlockX,
          floorTop + 1.6f,
          1.0f,
          1.0f,
          {{"PHYSICS", "1"}, {"LAYER", "PF_MAIN"}}}},
        0.0f);
    // A gust that pushes the bottles now one way, now the other, then calms.
    tbLevelWriter::SpawnPoint wind = tbSamplePoints::At(
        "potionWind", kTypeWind, left + kWindX, floorTop + 6.0f,
        {{"DIR1", "LEFT"}, {"SPEED1", "6"}, {"TIME1", "3"}, {"DIR2", "RIGHT"}, {"TIME2", "3"}, {"DIR4", "DOWN"}});
    wind.mode = kPotionRoomMode;
    w.AddSpawnPoint(wind);
    // A water belt that breaks the bottles falling on it.
    tbLevelWriter::SpawnPoint belt =
        tbSamplePoints::At("potionBelt", kTypeBelt, left + kBeltLeft + kPotionBeltWidthPx * 0.05f,
                           floorTop + kPotionBeltHeightPx * 0.05f, {{"WATER", ""}, {"speed", "2"}});
    belt.mode = kPotionRoomMode;
    belt.param0 = kPotionBeltWidthPx;
    belt.param1 = kPotionBeltHeightPx;
    w.AddSpawnPoint(belt);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    const std::string file = folder + "/" + kPath, ending = folder + "/" + kEndingPath;
    return tbToolFiles::MakeDirsFor(file, error) && tbToolFiles::Write(file, BuildMaster(), error) &&
           tbToolFiles::Write(ending, BuildEnding(), error);
}

}  // namespace tbSamplePotionMaster
