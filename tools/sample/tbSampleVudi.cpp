#include "tbSampleVudi.h"

#include <string>

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleVudi {

namespace {

using Writer = tbAnbBundleWriter;

struct VudiSequence {
    const char* name;
    int frames;
    float seconds;
};

constexpr uint32 kHostColour = 0xff8040a0u, kMerchantColour = 0xff504030u, kPillarColour = 0xff60b080u;
constexpr uint32 kEndColour = 0xfff0e0a0u, kMarkColour = 0xffe0e0e0u, kCoinColour = 0xff30c0f0u;

// The stuck lever is pulled for two seconds: the scene sounds it at 0.7 s and gives up at 1.5.
constexpr VudiSequence kHostSequences[] = {
    {"idle", 2, 0.3f},
    {"walk", 4, 0.1f},
    {"tableIdle", 2, 0.4f},
    {"getUp", 4, 0.15f},
    {"idleWindy", 2, 0.3f},
    {"pullLever", 4, 0.15f},
    {"pullLeverStuck", 4, 0.5f},
    {"laugh", 2, 0.2f},
    {"laughTurn", 4, 0.05f},
    {"laughArmRaised", 2, 0.2f},
    {"laughHandClosed", 2, 0.2f},
    {"surprised", 2, 0.1f},
    {"embarassed", 2, 0.2f},
    {"idleAngry", 2, 0.2f},
    {"danceIntro", 5, 0.2f},
    {"danceLoop", 4, 0.1f},
    {"danceStep1", 4, 0.1f},
    {"danceStep2", 4, 0.1f},
    {"danceStep3", 4, 0.1f},
    {"danceStepFace", 2, 0.1f},
    {"danceStep1_fast", 4, 0.08f},
    {"danceStep2_slow", 4, 0.15f},
    {"danceStep3_slow", 4, 0.15f},
};
constexpr VudiSequence kMerchantSequences[] = {{"idle", 2, 0.3f}, {"jump", 2, 0.1f}, {"bow", 4, 0.15f}};
constexpr VudiSequence kEndSequences[] = {{"theEnd", 4, 0.25f}};

/// Each frame a solid figure with a light mark that moves, so that a sequence is seen to play.
std::vector<uint8> BuildFigure(const VudiSequence* sequences, int count, int width, int height, uint32 colour) {
    Writer w;
    int frame = 0;
    for (int s = 0; s < count; ++s) {
        const int sequence = w.AddSequence(sequences[s].name);
        for (int i = 0; i < sequences[s].frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(width, height, colour);
            p.pixels[size_t((frame * 3) % width)] = kMarkColour;
            ++frame;
            w.AddSequenceFrame(sequence, w.AddFrame(p, -width * 0.5f, -float(height)), sequences[s].seconds);
        }
    }
    return w.Build();
}

/// The pillar's cap, the top of its shaft and a shaft piece, one tile of 16 pixels each.
std::vector<uint8> BuildPillar() {
    Writer w;
    for (const char* name : {"Cap", "shaftTop", "shaft"}) {
        const int sequence = w.AddSequence(name);
        w.AddSequenceFrame(sequence, w.AddFrame(Writer::SolidPicture(16, 16, kPillarColour), -8.0f, -16.0f), 1.0f);
    }
    return w.Build();
}

/// A research coin: a small disc about its centre; the coins hold their frame.
std::vector<uint8> BuildCoin() {
    Writer w;
    const int sequence = w.AddSequence("idle");
    w.AddSequenceFrame(sequence, w.AddFrame(Writer::DiscPicture(6, kCoinColour), -3.0f, -3.0f), 1.0f);
    return w.Build();
}

}  // namespace

std::vector<uint8> BuildHost() {
    return BuildFigure(kHostSequences, int(sizeof(kHostSequences) / sizeof(kHostSequences[0])), kWidth, kHeight,
                       kHostColour);
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/NPCs", error) && tbToolFiles::MakeDirs(folder + "/objects", error) &&
           tbToolFiles::MakeDirs(folder + "/levels/tilesets/only_village/animatedTiles", error) &&
           tbToolFiles::MakeDirs(folder + "/levels/tilesets/dream_sequence/animatedTiles", error) &&
           tbToolFiles::Write(folder + "/" + kHostPath, BuildHost(), error) &&
           tbToolFiles::Write(folder + "/" + kMerchantPath, BuildFigure(kMerchantSequences, 3, 12, 20, kMerchantColour),
                              error) &&
           tbToolFiles::Write(folder + "/" + kPillarPath, BuildPillar(), error) &&
           tbToolFiles::Write(folder + "/" + kCoinPath, BuildCoin(), error) &&
           tbToolFiles::Write(folder + "/" + kEndPath, BuildFigure(kEndSequences, 1, 64, 24, kEndColour), error);
}

}  // namespace tbSampleVudi
