#include "tbSampleHesmalinFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleHesmalinFighter {

std::vector<uint8_t> EnergyBallBundle() {
    tbAnbBundleWriter w;
    const tbAnbBundleWriter::Node body = tbAnbBundleWriter::Node::Rect("world_collision", 0.0f, 0.0f, 3.0f, 3.0f);
    const auto block = [&w](int32_t width, int32_t height, uint32_t colour) {
        return w.AddFrame(tbAnbBundleWriter::SolidPicture(width, height, colour), -width * 0.5f, -height * 0.5f);
    };
    // A lozenge leaning for the diagonal look, an upright drop for the straight one, a widening
    // ring for the burst.
    const int32_t angled = block(8, 6, 0xffe060f0u), straight = block(6, 8, 0xffe060f0u);
    const int32_t looks[2] = {angled, straight};
    const char* const names[2] = {"energyBallAngle", "energyBall"};
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t s = w.AddSequence(names[i]);
        w.AddEntryNode(s, w.AddSequenceFrame(s, looks[i], 0.1f), body);
    }
    const int32_t contact = w.AddSequence("contact");
    for (int32_t k = 0; k < kContactFrames; ++k)
        w.AddSequenceFrame(contact, block(8 + 4 * k, 8 + 4 * k, 0xfff0c0f0u), kContactFrameTime);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kEnergyBallBundle, EnergyBallBundle(), error);
}

}  // namespace tbSampleHesmalinFighter
