#include "tbSampleTownsfolk.h"

#include <iterator>
#include <string>

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleTownsfolk {

namespace {

using Writer = tbAnbBundleWriter;
using Node = tbAnbBundleWriter::Node;

constexpr uint32 kTownsfolkBodyColour = 0xff4070b0u, kScholarColour = 0xff60a040u, kCookColour = 0xffe0d0b0u,
                 kHostColour = 0xff9050c0u, kMusicianColour = 0xff40c0c0u, kStoryColour = 0xffc08040u;
constexpr uint32 kTownsfolkMarkColour = 0xffe0e0e0u;

struct TownsfolkSequence {
    const char* name;
    int frames;
    float seconds;
};

constexpr TownsfolkSequence kTownsfolkSequences[] = {
    {"idle", 2, 0.4f},      {"walk", 4, 0.15f},  {"talk", 2, 0.2f},
    {"celebrate", 2, 0.2f}, {"getHit", 1, 0.2f}, {kTimeoutSequence, 3, 0.2f},
};
constexpr TownsfolkSequence kCookSequences[] = {
    {"cookingChopping", 2, 0.1f}, {"cookingSautee", 3, 0.1f}, {"cookingStirring", 2, 0.1f},
    {"cookingTipToes", 2, 0.1f},  {"serve", 4, 0.1f},
};
constexpr int kCookServeFrame = 2;
constexpr TownsfolkSequence kHostSequences[] = {{"snap", 3, 0.1f}, {"write", 4, 0.2f}};
// The scholar reads, tosses a paper ball at its eighth frame, and jumps; as the hub host's
// stand-in he pulls her lever (it sounds at his fifth frame), swoons and spins on her pillar.
constexpr TownsfolkSequence kScholarSequences[] = {
    {"read", 2, 0.3f},  {"toss", 10, 0.05f},    {"excited", 2, 0.2f}, {"jumpRise", 1, 0.2f},  {"jumpFall", 1, 0.2f},
    {"paper", 2, 0.1f}, {"pullLever", 6, 0.1f}, {"swoon", 2, 0.2f},   {"laughTurn", 4, 0.05f}};
// A piece of two seconds: every frame sends notes, every other one is a beat.
// The guards' and story figures' reactions.
constexpr TownsfolkSequence kStorySequences[] = {{"surprised", 2, 0.1f}, {"idleSad", 2, 0.4f}, {"watching", 2, 0.3f},
                                                 {"clap", 2, 0.15f},     {"hey", 2, 0.2f},     {"jokeReact", 3, 0.1f}};
// The arena guard of the bumper game's outro: he sidles after the ball and leaps to swing at it.
constexpr TownsfolkSequence kGuardSequences[] = {
    {"sidle", 4, 0.1f}, {"jumpAttackRise", 3, 0.1f}, {"jumpAttackSwing", 3, 0.1f}};
constexpr TownsfolkSequence kMusicianSequences[] = {{"whistle", 4, 0.15f}, {"leer", 2, 0.3f}, {"timeOut", 8, 0.25f}};

std::vector<uint8> BuildFigure(uint32 colour, const std::vector<TownsfolkSequence>& extra, bool cook) {
    Writer w;
    int frame = 0;
    std::vector<TownsfolkSequence> sequences(std::begin(kTownsfolkSequences), std::end(kTownsfolkSequences));
    sequences.insert(sequences.end(), extra.begin(), extra.end());
    for (const TownsfolkSequence& s : sequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            // A light mark that moves from frame to frame, so that a sequence is seen to play.
            Writer::Picture p = Writer::SolidPicture(kWidth, kHeight, colour);
            p.pixels[size_t((frame * 3) % kWidth)] = kTownsfolkMarkColour;
            ++frame;
            const int32 added = w.AddFrame(p, -kWidth * 0.5f, -float(kHeight));
            if (cook && std::string(s.name) == "serve" && i == kCookServeFrame)
                w.AddFrameNode(added, Node::Bool("serve", true));
            if (std::string(s.name) == "whistle" || std::string(s.name) == "timeOut") {
                w.AddFrameNode(added, Node::Bool("notes", true));
                w.AddFrameNode(added, Node::Point("note_point", 0.0f, -float(kHeight)));
                if (i % 2 == 1) w.AddFrameNode(added, Node::Bool("sfx", true));
            }
            w.AddSequenceFrame(sequence, added, s.seconds);
        }
    }
    const float halfX = kWidth * 0.5f, halfY = kHeight * 0.5f;
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, halfY, halfX, halfY));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, halfY, halfX + 2.0f, halfY + 2.0f));
    return w.Build();
}

}  // namespace

std::vector<uint8> Build(uint32 colour) { return BuildFigure(colour, {}, false); }

std::vector<uint8> BuildCook() {
    return BuildFigure(kCookColour, {std::begin(kCookSequences), std::end(kCookSequences)}, true);
}

std::vector<uint8> BuildHost() {
    return BuildFigure(kHostColour, {std::begin(kHostSequences), std::end(kHostSequences)}, false);
}

std::vector<uint8> BuildMusician() {
    return BuildFigure(kMusicianColour, {std::begin(kMusicianSequences), std::end(kMusicianSequences)}, false);
}

std::vector<uint8> BuildStory() {
    return BuildFigure(kStoryColour, {std::begin(kStorySequences), std::end(kStorySequences)}, false);
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/NPCs", error) &&
           tbToolFiles::Write(folder + "/" + kPath, Build(kTownsfolkBodyColour), error) &&
           tbToolFiles::Write(
               folder + "/" + kScholarPath,
               BuildFigure(kScholarColour, {std::begin(kScholarSequences), std::end(kScholarSequences)}, false),
               error) &&
           tbToolFiles::Write(folder + "/" + kCookPath, BuildCook(), error) &&
           tbToolFiles::Write(folder + "/" + kHostPath, BuildHost(), error) &&
           tbToolFiles::Write(folder + "/" + kMusicianPath, BuildMusician(), error) &&
           tbToolFiles::Write(folder + "/" + kStoryPath, BuildStory(), error) &&
           tbToolFiles::Write(
               folder + "/" + kGuardPath,
               BuildFigure(kStoryColour, {std::begin(kGuardSequences), std::end(kGuardSequences)}, false), error);
}

}  // namespace tbSampleTownsfolk
