#include "tbSampleDebris.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "effects/DebrisAnimTable.h"
#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleDebris {

namespace {

using Writer = tbAnbBundleWriter;

/// Frames the rules and presets show beyond the first few.
struct FrameNeed {
    int32 anim;
    int32 frames;
};
constexpr FrameNeed kFrameNeeds[] = {{72, 9}, {110, 7}, {112, 19}, {113, 5}, {120, 6}};
constexpr int32 kHeadPieces = 112;

/// Sequences the presets play after the row's own, by bundle.
struct ExtraSequence {
    const char* bundle;
    const char* sequence;
    int32 frames = 0;
};
constexpr ExtraSequence kExtraSequences[] = {
    {"battle/pickupRepellingMagnet.anb", "pulseBlue"},
    {"battle/pickupRepellingMagnet.anb", "pulseDissipate"},
    {"battle/pickupRepellingMagnet.anb", "pulseDissipateBlue"},
    {"effects/battleWupenkHornPulse.anb", "pulse1"},
    {"effects/battleWupenkHornPulse.anb", "pulse2"},
    {"effects/battleWupenkHornPulse.anb", "pulse1Dissipate"},
    {"effects/battleWupenkHornPulse.anb", "pulse2Dissipate"},
    {"effects/willChestParticles.anb", "dissipate"},
    /// The gem pulse's swell throws its sparkle ring on frame 29.
    {"effects/battleGemPickup.anb", "big", 30},
    {"playerZova/frogObject.anb", "frog"},
    {"objects/darkLantern.anb", "bar"},
    {"battle/btVudiBook.anb", "idle"},
};

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

uint32 ShadeOf(const std::string& name, int32 frame) {
    uint32 h = 2166136261u;
    for (char c : name) h = (h ^ uint8(c)) * 16777619u;
    return 0xff000000u | ((h + uint32(frame) * 0x00102030u) & 0x00ffffffu) | 0x00303030u;
}

Writer::Picture Disc(int32 size, uint32 colour) {
    Writer::Picture p = Writer::SolidPicture(size, size, 0);
    const f32 c = (size - 1) * 0.5f, r = size * 0.5f;
    for (int32 y = 0; y < size; ++y) {
        for (int32 x = 0; x < size; ++x) {
            if ((x - c) * (x - c) + (y - c) * (y - c) <= r * r) p.pixels[size_t(y * size + x)] = colour;
        }
    }
    return p;
}

/// Per sequence: its frame count and whether the frames carry the head's point.
struct Need {
    int32 frames = kMinFrames;
    bool centre = false;
};
using Needs = std::map<std::string, std::map<std::string, Need>>;

/// Every debris bundle's sequences, by bundle path.
const Needs& AllNeeds() {
    static const Needs bundles = [] {
        Needs out;
        for (int32 i = 0; i < DebrisAnimTable::kRowCount; ++i) {
            const DebrisAnimRow* row = DebrisAnimTable::GetRow(i);
            Need& need = out[row->bundle][row->sequence];
            if (const DebrisAnimRule* rule = DebrisAnimTable::GetRule(i)) {
                need.frames = std::max({need.frames, int32(rule->frameModulo), int32(rule->frame) + 1});
            }
            for (const FrameNeed& extra : kFrameNeeds) {
                if (extra.anim == i) need.frames = std::max(need.frames, extra.frames);
            }
            if (i == kHeadPieces) need.centre = true;
        }
        for (const ExtraSequence& extra : kExtraSequences) {
            Need& need = out[extra.bundle][extra.sequence];
            need.frames = std::max(need.frames, extra.frames);
        }
        return out;
    }();
    return bundles;
}

void AddPieceSequence(Writer& w, const std::string& bundle, const std::string& name, const Need& need) {
    const int32 s = w.AddSequence(name);
    // A bundle cut from one picture has no room for pieces of their own: they show its first frame.
    const bool shared = w.IsSingleTexture() && w.FrameCount() > 0;
    for (int32 f = 0; f < need.frames; ++f) {
        int32 frame = 0;
        if (!shared) {
            const Writer::Picture picture = Disc(8, ShadeOf(bundle + name, f));
            frame = w.AddFrame(picture, -picture.width * 0.5f, -picture.height * 0.5f);
        }
        // The head's pieces fly out from its middle, each toward where it sat.
        if (need.centre && !shared) {
            const f32 a = f32(f) * 6.2831853f / f32(need.frames);
            w.AddFrameNode(frame, Writer::Node::Point("center", 8.0f * std::sin(a), 8.0f * std::cos(a)));
        }
        w.AddSequenceFrame(s, frame, kFrameSeconds);
    }
}

}  // namespace

void AddPieces(tbAnbBundleWriter& w, const std::string& bundle) {
    const Needs& bundles = AllNeeds();
    const auto found = bundles.find(bundle);
    if (found == bundles.end()) return;
    for (const auto& sequence : found->second) {
        if (!w.HasSequence(sequence.first)) AddPieceSequence(w, bundle, sequence.first, sequence.second);
    }
}

bool Write(const std::string& folder, std::string* error) {
    for (const auto& bundle : AllNeeds()) {
        const std::string path = folder + "/" + bundle.first;
        // A bundle another writer owns gets its pieces from that writer (through AddPieces).
        if (Exists(path)) continue;
        if (!tbToolFiles::MakeDirsFor(path, error)) return false;
        Writer w;
        AddPieces(w, bundle.first);
        if (!tbToolFiles::Write(path, w.Build(), error)) return false;
    }
    return true;
}

}  // namespace tbSampleDebris
