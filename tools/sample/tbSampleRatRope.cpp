#include "tbSampleRatRope.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSamplePoints.h"
#include "tbSampleParts.h"
#include "tbToolFiles.h"

namespace tbSampleRatRope {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleParts::Sequence;

constexpr unsigned kRopeColour = 0xff8a6a40u, kRatColour = 0xff707070u, kPassengerColour = 0xff4070c0u;
constexpr float kSampleRopeFrame = 0.1f;

enum NodeKind : int { kNodes_None = 0, kNodes_Handle = 1, kNodes_Hanger = 2 };

void AddSampleRopeSequences(Writer& w, const Sequence* sequences, int count, int width, int height, unsigned colour) {
    int frame = 0;
    for (int s = 0; s < count; ++s) {
        const int sequence = w.AddSequence(sequences[s].name);
        for (int i = 0; i < sequences[s].frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(width, height, colour);
            p.pixels[size_t((frame * 3) % width)] = 0xffffffffu;
            ++frame;
            const int f = w.AddFrame(p, -width * 0.5f, -height * 0.5f);
            if (sequences[s].nodes == kNodes_Handle) {
                w.AddFrameNode(f, Node::Point("hangOnHands", 0.0f, kHandleHandsY));
                w.AddFrameNode(f, Node::Point("rope_pos", 0.0f, kRopePosY));
            } else if (sequences[s].nodes == kNodes_Hanger) {
                w.AddFrameNode(f, Node::Point("hangOnHands", 0.0f, kHangerHandsY));
                w.AddFrameNode(f, Node::Point("hangOnFeet", 0.0f, kHangerFeetY));
            }
            w.AddSequenceFrame(sequence, f, kSampleRopeFrame);
        }
    }
}

std::vector<uint8> BuildRope(unsigned colour) {
    Writer w;
    const Sequence kSequences[] = {{"dongle", 2, 0.0f, kNodes_Handle},
                                   {"dongleSpin", 4, 0.0f, kNodes_Handle},
                                   {"rope", 1, 0.0f, kNodes_None},
                                   {"cluster", 2, 0.0f, kNodes_None},
                                   {"ropeTopFrayed", 1, 0.0f, kNodes_Handle}};
    AddSampleRopeSequences(w, kSequences, 5, 8, 16, colour);
    return w.Build();
}

std::vector<uint8> BuildHatRope() {
    Writer w;
    const Sequence kSequences[] = {{"ropeAttachment", 1, 0.0f, kNodes_Hanger},
                                   {"ropeAttachmentKnot", 2, 0.0f, kNodes_Hanger},
                                   {"ropeTopFrayed", 1, 0.0f, kNodes_Handle}};
    AddSampleRopeSequences(w, kSequences, 3, 6, 24, kRopeColour);
    return w.Build();
}

std::vector<uint8> BuildPassenger(bool birdHeld) {
    Writer w;
    const Sequence kSequences[] = {{"hangOn", 2, 0.0f, kNodes_Hanger},    {"hangOnHawfel", 2, 0.0f, kNodes_Hanger},
                                   {"jumpRise", 1, 0.0f, kNodes_Hanger},  {"jumpFall", 1, 0.0f, kNodes_Hanger},
                                   {"jump", 2, 0.0f, kNodes_Hanger},      {"idle", 2, 0.0f, kNodes_Hanger},
                                   {"walk", 2, 0.0f, kNodes_Hanger},      {"getHit", 1, 0.0f, kNodes_Hanger},
                                   {"heldHawfel", 2, 0.0f, kNodes_Hanger}};
    AddSampleRopeSequences(w, kSequences, birdHeld ? 9 : 8, 16, 30, kPassengerColour);
    return w.Build();
}

std::vector<uint8> BuildFairy() {
    Writer w;
    const Sequence kSequences[] = {{"hangOnRatRope", 2, 0.0f, kNodes_Handle},
                                   {"hangOn", 2, 0.0f, kNodes_Hanger},
                                   {"idle", 2, 0.0f, kNodes_Hanger}};
    AddSampleRopeSequences(w, kSequences, 3, 12, 12, kRatColour);
    return w.Build();
}

bool WriteOne(const std::string& folder, const char* path, const std::vector<uint8>& data, std::string* error) {
    const std::string full = folder + "/" + path;
    return tbToolFiles::MakeDirsFor(full, error) && tbToolFiles::Write(full, data, error);
}

}  // namespace

void AddGymRoom(tbLevelWriter& level, float left, float floorY) {
    const float y = floorY + kHandleHeight;
    level.AddSpawnPoint(tbSamplePoints::At("rope_plain", kTypeRope, left + kPlainX, y, {}));
    level.AddSpawnPoint(tbSamplePoints::At("rope_fake", kTypeRope, left + kFakeX, y, {{"FAKE", ""}}));
    level.AddSpawnPoint(tbSamplePoints::At("rope_winch", kTypeRope, left + kWinchX, y + 8.0f, {{"WINCH", ""}}));
    level.AddSpawnPoint(tbSamplePoints::At("rope_balloon", kTypeRope, left + kBalloonX, y, {{"BALLOON", ""}}));
    level.AddMarker(tbSamplePoints::At("jump_to_pos", 0, left + kPlainX, floorY, {}, 0.0f));
    level.AddMarker(tbSamplePoints::At("exit_door", 0, left + kDoorX, floorY, {}, 0.0f));
}

bool Write(const std::string& folder, std::string* error) {
    // The king's rope archive, mounted while his campaign preloads the two ropes: it holds them
    // as copies, which outlive the archive once it is let go.
    const std::vector<uint8> rope = BuildRope(kRopeColour), winged = BuildRope(kRatColour);
    tbPakWriter archive;
    if (!archive.AddFile(kRopePath, rope, true, error) || !archive.AddFile(kWingedRopePath, winged, true, error) ||
        !archive.WriteFile(folder + "/" + kRopePak, error)) {
        return false;
    }
    return WriteOne(folder, kRopePath, rope, error) && WriteOne(folder, kWingedRopePath, winged, error) &&
           WriteOne(folder, kHatRopePath, BuildHatRope(), error) &&
           WriteOne(folder, kPassengerPath, BuildPassenger(false), error) &&
           WriteOne(folder, kBirdPassengerPath, BuildPassenger(true), error);
}

bool WriteFairy(const std::string& folder, std::string* error) {
    return WriteOne(folder, kFairyPath, BuildFairy(), error);
}

}  // namespace tbSampleRatRope
