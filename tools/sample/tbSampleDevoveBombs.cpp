#include "tbSampleDevoveBombs.h"

#include <initializer_list>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleDevoveBombs {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr uint32 kShellColor = 0xff404060u;
constexpr uint32 kPopColor = 0xffc0c0ffu;
constexpr uint32 kSmokeColor = 0xff909090u;
constexpr uint32 kFishColor = 0xff40a0e0u;
constexpr uint32 kSparkColor = 0xff40f0ffu;
constexpr uint32 kShieldColor = 0xfff0c060u;
constexpr uint32 kSerumColor = 0xff60e060u;
constexpr uint32 kVatColor = 0xff305070u;
constexpr uint32 kTracerColor = 0xff20d0ffu;

int32 Centred(Writer& w, int32 size, uint32 colour) {
    return w.AddFrame(Writer::SolidPicture(size, size, colour), -size * 0.5f, -size * 0.5f);
}

void AddLoop(Writer& w, const char* name, std::initializer_list<int32> frames, float seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
}

/// A ball of `size` pixels with the given sequences, all on one frame, and a collision box of
/// `half` units around its centre.
std::vector<uint8> Ball(int32 size, uint32 colour, std::initializer_list<const char*> sequences, float half) {
    Writer w;
    const int32 frame = Centred(w, size, colour);
    for (const char* name : sequences) AddLoop(w, name, {frame}, 0.1f);
    if (half > 0.0f) w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, half * 10.0f, half * 10.0f));
    return w.Build();
}

std::vector<uint8> Cases() {
    Writer w;
    const int32 shell = Centred(w, 8, kShellColor);
    const int32 popped = Centred(w, 8, kPopColor);
    for (const char* name : {"bounce", "float", "lob", "orbit", "drop", "wire", "dropStick", "dropEmpty"}) {
        AddLoop(w, name, {shell}, 0.1f);
    }
    AddLoop(w, "float_popped", {popped}, 0.1f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, kBombHalf * 10.0f, kBombHalf * 10.0f));
    return w.Build();
}

std::vector<uint8> Sticky() {
    Writer w;
    const int32 shield = Centred(w, 16, kShieldColor);
    const int32 orbiter = Centred(w, 3, kSparkColor);
    AddLoop(w, "dizadi", {shield}, 0.1f);
    AddLoop(w, "orbiter", {orbiter}, 0.1f);
    AddLoop(w, "orbiterAngle", {orbiter}, 0.1f);
    return w.Build();
}

std::vector<uint8> Vat() {
    Writer w;
    std::vector<int32> growth;
    for (int32 k = 1; k <= 4; ++k)
        growth.push_back(w.AddFrame(Writer::SolidPicture(8 * k, 8 * k, kVatColor), -4.0f * k, -8.0f * k));
    const int32 s = w.AddSequence("form");
    for (int32 f : growth) w.AddSequenceFrame(s, f, kVatFormSeconds / 4.0f);
    AddLoop(w, "idle", {growth.back()}, 0.1f);
    return w.Build();
}

std::vector<uint8> Effects() {
    Writer w;
    const int32 crawl = Centred(w, 6, kTracerColor);
    AddLoop(w, "floorCrawl", {crawl}, 0.05f);
    AddLoop(w, "teleportExplosion", {crawl}, 0.05f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, kTracerHalf * 10.0f, kTracerHalf * 10.0f));
    return w.Build();
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    const std::string f = folder + "/";
    return tbToolFiles::MakeDirs(f + "playerDevove", error) && tbToolFiles::MakeDirs(f + "objects", error) &&
           tbToolFiles::MakeDirs(f + "effects", error) && tbToolFiles::Write(f + kCasesPath, Cases(), error) &&
           tbToolFiles::Write(f + kBigBombPath, Ball(16, kShellColor, {"idle"}, 0.8f), error) &&
           tbToolFiles::Write(f + kSmokePath, Ball(12, kSmokeColor, {"idle"}, kBombHalf), error) &&
           tbToolFiles::Write(f + kFishingPath, Ball(8, kFishColor, {"idle"}, kBombHalf), error) &&
           tbToolFiles::Write(f + kDropPath, Ball(6, kShellColor, {"Default"}, 0.0f), error) &&
           tbToolFiles::Write(f + kStickyPath, Sticky(), error) &&
           tbToolFiles::Write(f + kSparklerPath, Ball(3, kSparkColor, {"Default"}, 0.0f), error) &&
           tbToolFiles::Write(f + kSerumPath,
                              Ball(8, kSerumColor, {"purified", "idle", "crack1", "crack2", "crack3"}, kBombHalf),
                              error) &&
           tbToolFiles::Write(f + kVatPath, Vat(), error) && tbToolFiles::Write(f + kEffectsPath, Effects(), error);
}

}  // namespace tbSampleDevoveBombs
