#include "tbSampleSwitchBundles.h"

#include <cstdlib>
#include <functional>

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleSwitchBundles {

namespace {

using Writer = tbAnbBundleWriter;

constexpr uint32 kSwitchLeverColor = 0xff3080c0u;
constexpr uint32 kSwitchBlockColors[kBlockTypes] = {0xff2040e0u, 0xffe04020u, 0xff20c040u, 0xffe0c020u};
constexpr uint32 kSwitchButtonColor = 0xff30c0f0u;
constexpr uint32 kSwitchToggleOnColor = 0xff40f040u;
constexpr uint32 kSwitchToggleOffColor = 0xff4040f0u;
constexpr uint32 kSwitchLogColor = 0xff305080u;
constexpr uint32 kSwitchSplashColor = 0xffffd090u;
constexpr int32 kSwitchTile = 16;

int32 SwitchCentred(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f); }

void SwitchLoop(Writer& w, const char* name, const std::vector<int32>& frames, f32 seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
}

/// A lever leaning by `lean` of 2 steps either way, on a base.
Writer::Picture LeverPicture(int32 lean) {
    return Writer::ShapePicture(kSwitchTile, kSwitchTile, kSwitchLeverColor, [=](int32 x, int32 y) {
        if (y >= 12) return x >= 3 && x < 13;
        return std::abs(x - (8 + lean * (12 - y) / 6)) <= 1;
    });
}

}  // namespace

std::vector<uint8> Lever() {
    Writer w;
    std::vector<int32> lean;
    for (int32 step = -2; step <= 2; ++step) lean.push_back(SwitchCentred(w, LeverPicture(step)));
    SwitchLoop(w, "off", {lean[0]}, 1.0f);
    SwitchLoop(w, "on", {lean[4]}, 1.0f);
    SwitchLoop(w, "switchOn", {lean[1], lean[2], lean[3]}, 0.05f);
    SwitchLoop(w, "switchOff", {lean[3], lean[2], lean[1]}, 0.05f);
    return w.Build();
}

std::vector<uint8> Block(bool vertical) {
    Writer w;
    std::vector<int32> frames;
    for (uint32 colour : kSwitchBlockColors) {
        frames.push_back(SwitchCentred(w, Writer::ShapePicture(kSwitchTile, kSwitchTile, colour, [=](int32 x, int32 y) {
                                           const int32 edge = vertical ? x : y;
                                           return edge != 7 && edge != 8;
                                       })));
    }
    SwitchLoop(w, "idle", frames, 1.0f);
    return w.Build();
}

std::vector<uint8> Button() {
    Writer w;
    const auto plate = [](int32 height, uint32 colour) {
        return Writer::ShapePicture(kSwitchTile, kSwitchTile, colour,
                                    [=](int32, int32 y) { return y >= kSwitchTile - height; });
    };
    const int32 up = SwitchCentred(w, plate(8, kSwitchButtonColor));
    const int32 down = SwitchCentred(w, plate(3, kSwitchButtonColor));
    const int32 off = SwitchCentred(w, plate(kSwitchTile, kSwitchToggleOffColor));
    const int32 on = SwitchCentred(w, plate(kSwitchTile, kSwitchToggleOnColor));
    SwitchLoop(w, "up", {up}, 1.0f);
    SwitchLoop(w, "down", {down}, 1.0f);
    SwitchLoop(w, "off", {off}, 1.0f);
    SwitchLoop(w, "on", {on}, 1.0f);
    std::vector<int32> hit;
    for (int32 i = 0; i < kToggleHitFrames; ++i) hit.push_back(i % 2 ? on : off);
    SwitchLoop(w, "toggleHit", hit, kToggleHitFrameSeconds);
    w.AddBundleNode(Writer::Node::Rect("world_collision", 0.0f, 0.0f, kButtonHalfX, kButtonHalfY));
    return w.Build();
}

std::vector<uint8> Log() {
    Writer w;
    const int32 log = SwitchCentred(
        w, Writer::ShapePicture(kSwitchTile, kSwitchTile, kSwitchLogColor, [](int32, int32 y) { return y % 5 != 0; }));
    SwitchLoop(w, "idle", {log}, 1.0f);
    return w.Build();
}

std::vector<uint8> Splash() {
    Writer w;
    std::vector<int32> frames;
    for (int32 r = 2; r <= 6; r += 2) {
        frames.push_back(
            SwitchCentred(w, Writer::ShapePicture(kSwitchTile, kSwitchTile, kSwitchSplashColor, [=](int32 x, int32 y) {
                              const int32 dx = x - 8, dy = y - 8;
                              return dx * dx + dy * dy <= r * r;
                          })));
    }
    SwitchLoop(w, "splash", frames, 0.05f);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    const struct {
        const char* path;
        std::vector<uint8> bytes;
    } files[] = {{kLeverPath, Lever()},   {kBlockPath, Block(false)}, {kBlockVerticalPath, Block(true)},
                 {kButtonPath, Button()}, {kLogPath, Log()},          {kSplashPath, Splash()}};
    for (const auto& file : files) {
        const std::string path = folder + "/" + file.path;
        if (!tbToolFiles::MakeDirsFor(path, error) || !tbToolFiles::Write(path, file.bytes, error)) return false;
    }
    return true;
}

}  // namespace tbSampleSwitchBundles
