#include "tbSampleLanterns.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleDebris.h"
#include "tbToolFiles.h"

namespace tbSampleLanterns {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr uint32 kFlameColor = 0xff20a0f0u;
constexpr uint32 kFlameCore = 0xff80e0ffu;
constexpr uint32 kLanternColor = 0xff3070c0u;
constexpr uint32 kGooColor = 0xff40c060u;
constexpr uint32 kWaterColor = 0xffc08040u;
constexpr uint32 kBashColor = 0xff4040c0u;
constexpr uint32 kChainColor = 0xff8090a0u;

int32 Centred(Writer& w, int32 width, int32 height, uint32 colour) {
    return w.AddFrame(Writer::SolidPicture(width, height, colour), -width * 0.5f, -height * 0.5f);
}

void AddSeq(Writer& w, const char* name, const std::vector<int32>& frames, f32 seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
}

std::vector<uint8> SoulShot() {
    Writer w;
    const int32 small = Centred(w, 6, 6, kFlameColor);
    const int32 mid = Centred(w, 9, 9, kFlameColor);
    const int32 large = Centred(w, 12, 12, kFlameCore);
    AddSeq(w, "small", {small, Centred(w, 5, 7, kFlameColor)}, 0.1f);
    AddSeq(w, "idle", {mid}, 0.1f);
    AddSeq(w, "large", {large}, 0.1f);
    AddSeq(w, "soulShotBat", {Centred(w, 14, 6, kFlameCore), Centred(w, 10, 8, kFlameCore)}, 0.1f);
    AddSeq(w, "projectileOutro", {mid, small}, 0.05f);
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 4.0f, 4.0f));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 4.0f, 4.0f));
    return w.Build();
}

std::vector<uint8> CapeCounter() {
    Writer w;
    const int32 small = Centred(w, 6, 6, kFlameColor);
    const int32 lit = Centred(w, 8, 8, kFlameCore);
    AddSeq(w, "projectileL1Small", {small}, 0.1f);
    AddSeq(w, "projectileL1SmallIntro", {small, lit}, 0.05f);
    AddSeq(w, "projectileL1SmallCast", {lit, small}, 0.05f);
    AddSeq(w, "projectileL1", {lit}, 0.1f);
    AddSeq(w, "projectileOutro", {lit, small}, 0.05f);
    AddSeq(w, "projectileFinal", {Centred(w, 12, 12, kFlameCore), lit}, 0.05f);
    // The cape counter's shield ring: a straight and an angled segment and the closing pop.
    const int32 segment = Centred(w, 4, 10, kFlameCore);
    const int32 angled = Centred(w, 8, 8, kFlameColor);
    AddSeq(w, "dizadiSegment", {segment}, 0.1f);
    AddSeq(w, "dizadiSegmentAngle", {angled}, 0.1f);
    AddSeq(w, "dizadiPop", {lit, small}, 0.05f);
    // The cape projectiles strike with their flame.
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 5.0f, 5.0f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 4.0f, 4.0f));
    return w.Build();
}

/// A lantern bundle: the idle and hit sequences of both name tables, the cracked stages, the
/// chain link and the falling flame.
std::vector<uint8> Lantern(const char* path, uint32 colour, bool halfX) {
    Writer w;
    const int32 idle = Centred(w, 12, 16, colour);
    const int32 tilted = Centred(w, 14, 14, colour);
    const int32 struck = Centred(w, 10, 14, kFlameCore);
    for (const char* suffix : {"", "Zova"}) {
        const std::string s(suffix);
        AddSeq(w, ("idle" + s).c_str(), {idle}, 0.2f);
        AddSeq(w, ("idleAngled" + s).c_str(), {tilted}, 0.2f);
        AddSeq(w, ("getHit" + s).c_str(), {struck, idle}, 0.08f);
        AddSeq(w, ("getHitAngled" + s).c_str(), {struck, tilted}, 0.08f);
    }
    AddSeq(w, "idleCracked1", {Centred(w, 12, 15, colour)}, 0.2f);
    AddSeq(w, "idleCracked2", {Centred(w, 12, 14, colour)}, 0.2f);
    AddSeq(w, "getHit1", {struck, idle}, 0.08f);
    AddSeq(w, "getHit2", {struck, idle}, 0.08f);
    AddSeq(w, "broken", {Centred(w, 12, 6, colour)}, 0.2f);
    AddSeq(w, "chain", {Centred(w, 2, 4, kChainColor)}, 1.0f);
    const int32 flame = Centred(w, 6, 8, kFlameColor);
    AddSeq(w, "fireFall", {flame, Centred(w, 5, 9, kFlameColor)}, 0.1f);
    AddSeq(w, "fireImpactIntro", {Centred(w, 10, 4, kFlameCore)}, 0.05f);
    AddSeq(w, "fireImpact", {Centred(w, 12, 6, kFlameColor), Centred(w, 12, 8, kFlameCore)}, 0.05f);
    AddSeq(w, "fireImpactOutro", {flame}, 0.05f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 6.0f, 8.0f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 6.0f, 8.0f));
    w.AddBundleNode(Node::Point("link_pos", 0.0f, 8.0f));
    if (halfX) w.AddBundleNode(Node::Point("half_x", 0.0f, 0.0f));
    tbSampleDebris::AddPieces(w, path);
    return w.Build();
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) && tbToolFiles::MakeDir(folder + "/playerDevedid", error) &&
           tbToolFiles::MakeDir(folder + "/playerZova", error) &&
           tbToolFiles::Write(folder + "/" + kSoulShotPath, SoulShot(), error) &&
           tbToolFiles::Write(folder + "/" + kCapeCounterPath, CapeCounter(), error) &&
           tbToolFiles::Write(folder + "/objects/infiniteSlashLantern.anb",
                              Lantern("objects/infiniteSlashLantern.anb", kLanternColor, false), error) &&
           tbToolFiles::Write(folder + "/objects/infiniteSlashLanternCracked.anb",
                              Lantern("objects/infiniteSlashLanternCracked.anb", kLanternColor, false), error) &&
           tbToolFiles::Write(folder + "/objects/infiniteSlashLanternWater.anb",
                              Lantern("objects/infiniteSlashLanternWater.anb", kWaterColor, false), error) &&
           tbToolFiles::Write(folder + "/objects/infiniteSlashLanternGoo.anb",
                              Lantern("objects/infiniteSlashLanternGoo.anb", kGooColor, false), error) &&
           tbToolFiles::Write(folder + "/objects/bashLantern.anb", Lantern("objects/bashLantern.anb", kBashColor, true),
                              error) &&
           tbToolFiles::Write(folder + "/objects/bashLanternWater.anb",
                              Lantern("objects/bashLanternWater.anb", kWaterColor, false), error);
}

}  // namespace tbSampleLanterns
