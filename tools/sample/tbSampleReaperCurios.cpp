#include "tbSampleReaperCurios.h"

#include "tbAnbBundleWriter.h"
#include "tbSamplePlayer.h"
#include "tbToolFiles.h"

namespace tbSampleReaperCurios {

namespace {

using CurioWriter = tbAnbBundleWriter;
using CurioNode = CurioWriter::Node;

constexpr uint32 kSpikeColour = 0xffb0b0c0u;
constexpr uint32 kSpikeTip = 0xffe0e0f0u;
constexpr int32 kCaltropSize = 8;
constexpr f32 kCaltropFrameSeconds = 0.05f;

/// A caltrop of four spikes, upright on even `turn`s and turned an eighth on odd ones.
CurioWriter::Picture Spikes(int32 size, int32 turn) {
    CurioWriter::Picture p = CurioWriter::SolidPicture(size, size, 0);
    const int32 mid = size / 2;
    const bool straight = turn % 2 == 0;
    for (int32 i = 0; i < size; ++i) {
        if (straight) {
            p.pixels[size_t(mid * size + i)] = kSpikeColour;
            p.pixels[size_t(i * size + mid)] = kSpikeColour;
        } else {
            p.pixels[size_t(i * size + i)] = kSpikeColour;
            p.pixels[size_t(i * size + (size - 1 - i))] = kSpikeColour;
        }
    }
    p.pixels[size_t(mid * size + mid)] = kSpikeTip;
    return p;
}

}  // namespace

std::vector<uint8> CaltropsBundle() {
    CurioWriter w;
    std::vector<int32> frames;
    const f32 half = kCaltropSize * 0.5f;
    for (int32 k = 0; k < 4; ++k) frames.push_back(w.AddFrame(Spikes(kCaltropSize, k), -half, -half * 2.0f));
    const CurioNode attack = CurioNode::Rect("attack_collision", 0.0f, half, half, half);
    const CurioNode defense = CurioNode::Rect("defense_collision", 0.0f, half, half, half);
    tbSamplePlayer::AddLoop(w, "tumble", frames, kCaltropFrameSeconds, {attack, defense});
    tbSamplePlayer::AddLoop(w, "idle", {frames[0]}, kCaltropFrameSeconds, {attack, defense});
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/playerDevedid", error) &&
           tbToolFiles::Write(folder + "/playerDevedid/caltrops.anb", CaltropsBundle(), error);
}

}  // namespace tbSampleReaperCurios
