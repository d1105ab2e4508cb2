#include "tbSampleFairies.h"

#include <vector>

#include "heroes/FairyFollower.h"
#include "tbAnbBundleWriter.h"
#include "tbSampleDebris.h"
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

/// The alchemist's fairy's bomb: a small dark ball, and its burst.
void AddBomb(Writer& w) {
    const int32 ball = w.AddFrame(Writer::DiscPicture(4, 0xff202020u), -2.0f, -2.0f);
    const int32 burst = w.AddFrame(Writer::DiscPicture(kSize, 0xff20a0ffu), -kSize * 0.5f, -kSize * 0.5f);
    AddLoop(w, "bombBounce", {ball});
    AddLoop(w, "bombExplosion", {ball, burst, burst});
}

/// A fairy's bundle; `path` is where it goes, for the pieces it throws.
std::vector<uint8> Bundle(const char* path, uint32 colour, const std::vector<const char*>& extra, bool throws) {
    Writer w;
    const int32 up = w.AddFrame(Body(colour, true), -kSize * 0.5f, -kSize * 0.5f);
    const int32 down = w.AddFrame(Body(colour, false), -kSize * 0.5f, -kSize * 0.5f);
    for (const char* name : kSequences) AddLoop(w, name, {up, down});
    for (const char* name : kActionSequences) AddLoop(w, name, {up, down, up, down});
    AddLoop(w, kPanicSequence, {up, down, up, down, up, down, up, down});
    const int32 toss = w.AddSequence(kThrowSequence);
    for (int32 f : {up, down, up, down}) w.AddSequenceFrame(toss, f, kFrameSeconds);
    if (throws) {
        for (int32 entry = 1; entry < 4; ++entry)
            w.AddEntryNode(toss, entry, Writer::Node::Point("throw", kThrowNodeX, kThrowNodeY));
        AddBomb(w);
    }
    for (const char* name : extra) AddLoop(w, name, {up, down});
    for (const char* name : kScenePoses) AddLoop(w, name, {up, down, up, down});
    const int32 trumpets = w.AddSequence(kTrumpetSequence);
    for (int32 i = 0; i < kTrumpetFrames; ++i) {
        w.AddSequenceFrame(trumpets, (i & 1) ? down : up, kFrameSeconds);
        w.AddEntryNode(trumpets, i, Writer::Node::Point("confetti_right", kConfettiRightX, kConfettiY));
        w.AddEntryNode(trumpets, i, Writer::Node::Point("confetti_left", kConfettiLeftX, kConfettiY));
    }
    tbSampleDebris::AddPieces(w, path);
    return w.Build();
}

bool WriteFile(const std::string& folder, const char* path, const std::vector<uint8>& data, std::string* error) {
    const std::string full = folder + "/" + path;
    return tbToolFiles::MakeDirsFor(full, error) && tbToolFiles::Write(full, data, error);
}

}  // namespace

uint32 KindColor(int32 kind) {
    // A hue wheel over the kinds, fully opaque.
    const uint32 r = uint32((kind * 53) % 200 + 40), g = uint32((kind * 97) % 200 + 40),
                 b = uint32((kind * 31) % 200 + 40);
    return 0xff000000u | (b << 16) | (g << 8) | r;
}

bool Write(const std::string& folder, std::string* error) {
    for (int32 kind = 0; kind < FairyFollower::kKindCount; ++kind) {
        const uint32 colour = KindColor(kind);
        const char* level = FairyFollower::GetAnimPath(kind, FairyFollower::kMode_Level);
        if (!WriteFile(folder, level, Bundle(level, colour, {}, false), error)) {
            return false;
        }
        if (kind < FairyFollower::kKind_Gorvin || kind > FairyFollower::kKind_Zova) continue;
        std::vector<const char*> extra;
        if (kind == FairyFollower::kKind_Devove) extra = {"teleportExplosion", "heartParticle"};
        // The king's fairy also struts beside the king boss.
        if (kind == FairyFollower::kKind_Zova) extra = {"confettiBlue", "confettiRed", "confettiGreen", "strut"};
        const bool throws = kind == FairyFollower::kKind_Devove;
        const char* owned = FairyFollower::GetAnimPath(kind, FairyFollower::kMode_Owned);
        if (!WriteFile(folder, owned, Bundle(owned, colour, extra, throws), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace tbSampleFairies
