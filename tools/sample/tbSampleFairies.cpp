#include "tbSampleFairies.h"

#include <vector>

#include "heroes/FairyFollower.h"
#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleFairies {
namespace {

using Writer = tbAnbBundleWriter;

constexpr int32 kSize = 8;
constexpr uint32 kWingColor = 0xfff0f0f0u;
constexpr f32 kFrameSeconds = 0.1f;

/// A disc with its wings up or down.
Writer::Picture Body(uint32 colour, bool wingsUp) {
    Writer::Picture p = Writer::DiscPicture(kSize, colour);
    const int32 row = wingsUp ? 2 : 5;
    for (int32 x = 0; x < kSize; ++x) {
        if (x < 2 || x >= kSize - 2) p.pixels[size_t(row * kSize + x)] = kWingColor;
    }
    return p;
}

void AddLoop(Writer& w, const char* name, const std::vector<int32>& frames) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, kFrameSeconds);
}

std::vector<uint8> Bundle(uint32 colour, const std::vector<const char*>& extra) {
    Writer w;
    const int32 up = w.AddFrame(Body(colour, true), -kSize * 0.5f, -kSize * 0.5f);
    const int32 down = w.AddFrame(Body(colour, false), -kSize * 0.5f, -kSize * 0.5f);
    for (const char* name : kSequences) AddLoop(w, name, {up, down});
    for (const char* name : extra) AddLoop(w, name, {up, down});
    return w.Build();
}

bool WriteFile(const std::string& folder, const char* path, const std::vector<uint8>& data, std::string* error) {
    const std::string full = folder + "/" + path;
    return tbToolFiles::MakeDirsFor(full, error) && tbToolFiles::Write(full, data, error);
}

}  // namespace

uint32 KindColor(int32 kind) {
    // A hue wheel over the kinds, fully opaque.
    const uint32 r = uint32((kind * 53) % 200 + 40), g = uint32((kind * 97) % 200 + 40), b = uint32((kind * 31) % 200 + 40);
    return 0xff000000u | (b << 16) | (g << 8) | r;
}

bool Write(const std::string& folder, std::string* error) {
    for (int32 kind = 0; kind < FairyFollower::kKindCount; ++kind) {
        const uint32 colour = KindColor(kind);
        if (!WriteFile(folder, FairyFollower::GetAnimPath(kind, FairyFollower::kMode_Level), Bundle(colour, {}), error)) {
            return false;
        }
        if (kind < FairyFollower::kKind_Gorvin || kind > FairyFollower::kKind_Zova) continue;
        std::vector<const char*> extra;
        if (kind == FairyFollower::kKind_Devove) extra = {"teleportExplosion", "heartParticle"};
        if (kind == FairyFollower::kKind_Zova) extra = {"confettiBlue", "confettiRed", "confettiGreen"};
        if (!WriteFile(folder, FairyFollower::GetAnimPath(kind, FairyFollower::kMode_Owned), Bundle(colour, extra), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace tbSampleFairies
