#include "tbSampleRadarBoss.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleRadarBoss {
namespace {

using Writer = tbAnbBundleWriter;

/// The chain: a link for the segments (frame 0) and the tip turned through its four angles,
/// each frame a shade lighter so that a test can tell them apart.
std::vector<uint8> BuildChain(unsigned colour) {
    Writer w;
    const int sequence = w.AddSequence("whipSegment");
    for (int frame = 0; frame < 4; ++frame) {
        Writer::Picture p = Writer::SolidPicture(6, 6, colour + unsigned(frame) * 0x101010u);
        w.AddSequenceFrame(sequence, w.AddFrame(p, -3.0f, -3.0f), 0.1f);
    }
    return w.Build();
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/enemies", error) && tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBossPath, BuildChain(0xff604030u), error) &&
           tbToolFiles::Write(folder + "/" + kVersusPath, BuildChain(0xff304060u), error);
}

bool Write(const std::string& folder, std::string* error) { return WriteBundles(folder, error); }

}  // namespace tbSampleRadarBoss
