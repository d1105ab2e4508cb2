#include "tbSampleWarpBundles.h"

#include <cmath>
#include <cstdlib>
#include <functional>

#include "framework/BodySwapVariantTable.h"
#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleWarpBundles {

namespace {

using Writer = tbAnbBundleWriter;

/// The two records of the flip door in the body-swap table: the hero's and the alchemist's.
constexpr int32 kDoorRecords[] = {11, 33};

constexpr uint32 kDarkColor = 0xff202020u;
constexpr uint32 kButtonColor = 0xff30c0f0u;

int32 AddCentred(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f); }

/// A picture standing on the sprite's origin.
int32 AddStanding(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -f32(p.height)); }

void AddLoop(Writer& w, const char* name, const std::vector<int32>& frames, f32 seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
}

/// A lift bar with two ropes rising from it, the ropes swung by `sway` pixels.
Writer::Picture WarpLift(int32 sway) {
    return Writer::ShapePicture(32, 24, kWarpColor, [=](int32 x, int32 y) {
        if (y >= 16 && y < 20) return x >= 2 && x < 30;
        if (y < 16) return x == 8 + sway * (16 - y) / 16 || x == 23 + sway * (16 - y) / 16;
        return false;
    });
}

/// The catapult: a frame, and an arm raised by `raise` of 3 steps.
Writer::Picture CatapultPicture(int32 raise, bool broken) {
    return Writer::ShapePicture(48, 32, kCatapultColor, [=](int32 x, int32 y) {
        if (y >= 26) return x >= 4 && x < 44;
        if (broken) return y >= 20 && x >= 10 && x < 24;
        // The arm pivots at (14, 24) and holds the basket at its end.
        const f32 angle = 0.25f + 0.45f * f32(raise);
        const f32 dx = f32(x) - 14.0f, dy = 24.0f - f32(y);
        const f32 along = dx * std::cos(angle) + dy * std::sin(angle);
        const f32 across = -dx * std::sin(angle) + dy * std::cos(angle);
        return (along >= 0.0f && along <= 24.0f && std::fabs(across) <= 1.5f) || (x >= 12 && x < 17 && y >= 22);
    });
}

/// A panel seen turned by `turn` of 4 steps: narrower as it swings.
Writer::Picture DoorPanel(int32 turn, uint32 colour) {
    const int32 half = 12 - 3 * (turn % 4);
    return Writer::ShapePicture(24, 48, colour, [=](int32 x, int32) { return std::abs(2 * x - 23) <= 2 * half - 1; });
}

Writer::Picture Flame(int32 height) {
    return Writer::ShapePicture(12, 16, kFlameColor, [=](int32 x, int32 y) {
        const f32 dx = (x - 5.5f) / 5.0f, dy = (y - (16.0f - height * 0.5f)) / (height * 0.5f);
        return dx * dx + dy * dy <= 1.0f;
    });
}

bool WriteTo(const std::string& folder, const std::string& path, const std::vector<uint8>& bytes, std::string* error) {
    return tbToolFiles::Write(folder + "/" + path, bytes, error);
}

}  // namespace

std::vector<uint8> BonusWarp() {
    Writer w;
    std::vector<int32> frames;
    for (int32 sway : {0, 1, 0, -1}) {
        frames.push_back(AddCentred(w, WarpLift(sway)));
        w.AddFrameNode(frames.back(), Writer::Node::Point("hangOnHands", kWarpHandsX, kWarpHandsY));
    }
    AddLoop(w, "idle", frames, 0.15f);
    return w.Build();
}

std::vector<uint8> Catapult() {
    Writer w;
    std::vector<int32> raised;
    for (int32 step = 0; step < 3; ++step) raised.push_back(AddStanding(w, CatapultPicture(step, false)));
    const int32 broken = AddStanding(w, CatapultPicture(0, true));
    AddLoop(w, "idle", {raised[0]}, 1.0f);
    AddLoop(w, "activate", {raised[0], raised[1], raised[2]}, 0.08f);
    AddLoop(w, "retract", {raised[2], raised[1], raised[0]}, 0.15f);
    AddLoop(w, "broken", {broken}, 1.0f);
    w.AddBundleNode(Writer::Node::Rect("world_collision", kBasketX, kBasketY, kBasketHalfX, kBasketHalfY));
    w.AddBundleNode(Writer::Node::Rect("world_collision1", kFrameX, kFrameY, kFrameHalfX, kFrameHalfY));
    w.AddBundleNode(Writer::Node::Point("basket", kBasketX, kBasketY + kBasketHalfY));
    return w.Build();
}

std::vector<uint8> FlipDoor(uint32 colour) {
    Writer w;
    std::vector<int32> turns;
    for (int32 turn = 0; turn < 4; ++turn) turns.push_back(AddStanding(w, DoorPanel(turn, colour)));
    AddLoop(w, "idle", {turns[0]}, 1.0f);
    AddLoop(w, "flip", {turns[0], turns[1], turns[2], turns[3], turns[0]}, 0.1f);
    AddLoop(w, "flipExit", {turns[3], turns[2], turns[1], turns[0]}, 0.1f);
    return w.Build();
}

std::vector<uint8> Goal(bool coop) {
    Writer w;
    const int32 width = coop ? 48 : 16;
    const int32 base = AddStanding(w, Writer::ShapePicture(width, 64, kGoalColor, [=](int32 x, int32 y) {
                                       return (x < 6 && y >= 8) || (coop && x >= width - 6 && y >= 8) || y >= 60;
                                   }));
    std::vector<int32> flames;
    for (int32 height : {10, 14, 12, 16}) flames.push_back(AddStanding(w, Flame(height)));
    AddLoop(w, "base", {base}, 1.0f);
    AddLoop(w, "fireIdle", {flames[0], flames[2]}, 0.12f);
    AddLoop(w, "fireIgnite", {flames[1], flames[3], flames[2]}, 0.08f);
    w.AddBundleNode(Writer::Node::Rect("world_collision", 0.0f, kGoalHalfY, kGoalHalfX, kGoalHalfY));
    return w.Build();
}

std::vector<uint8> GoalButton() {
    Writer w;
    const int32 up = AddCentred(w, Writer::ShapePicture(24, 8, kButtonColor, [](int32, int32) { return true; }));
    const int32 down = AddCentred(w, Writer::ShapePicture(24, 8, kDarkColor, [](int32, int32 y) { return y >= 4; }));
    AddLoop(w, "up", {up}, 1.0f);
    AddLoop(w, "down", {down}, 1.0f);
    w.AddBundleNode(Writer::Node::Rect("world_collision", 0.0f, 0.0f, kButtonHalfX, kButtonHalfY));
    return w.Build();
}

std::vector<std::string> FlipDoorPaths() {
    std::vector<std::string> paths;
    for (int32 record : kDoorRecords) {
        const BodySwapVariantRecord* row = BodySwapVariantTable::GetRecord(record);
        for (int32 c = 0; row && c < BodySwapVariantRecord::kColumnCount; ++c) {
            if (row->paths[c]) paths.push_back(row->paths[c]);
        }
    }
    return paths;
}

bool Write(const std::string& folder, std::string* error) {
    if (!WriteTo(folder, kWarpPath, BonusWarp(), error)) return false;
    const std::vector<uint8> catapult = Catapult();
    if (!WriteTo(folder, kCatapultPath, catapult, error) || !WriteTo(folder, kKingCatapultPath, catapult, error)) {
        return false;
    }
    const std::vector<uint8> door = FlipDoor(kDoorColor);
    for (const std::string& path : FlipDoorPaths()) {
        if (!WriteTo(folder, path, door, error)) return false;
    }
    return WriteTo(folder, kGoalPath, Goal(false), error) && WriteTo(folder, kCoopGoalPath, Goal(true), error) &&
           WriteTo(folder, kGoalButtonPath, GoalButton(), error);
}

}  // namespace tbSampleWarpBundles
