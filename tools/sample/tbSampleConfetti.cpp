#include "tbSampleConfetti.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleConfetti {
namespace {

using Writer = tbAnbBundleWriter;

/// A piece turning over: full face, edge-on, full face again; a striking piece's every frame
/// carries a box of its full face.
int32 PieceFrame(Writer& w, int32 frame, uint32 colour, bool striking) {
    const int32 width = frame == 1 ? 2 : 6;
    const int32 f = w.AddFrame(Writer::SolidPicture(width, 4, colour), -width * 0.5f, -2.0f);
    if (striking) w.AddFrameNode(f, Writer::Node::Rect("attack_collision", 0.0f, 0.0f, 3.0f, 2.0f));
    return f;
}

std::vector<uint8> Pieces(const char* const names[3], bool striking = false) {
    Writer w;
    for (int32 c = 0; c < 3; ++c) {
        const int32 s = w.AddSequence(names[c]);
        for (int32 f = 0; f < 3; ++f) w.AddSequenceFrame(s, PieceFrame(w, f, kPieceColors[c], striking), 0.08f);
    }
    return w.Build();
}

/// A trumpet lying along x, small enough that a fanned volley of six (0.7 units apart) stays
/// six shapes: a body two texels high widening to the bell at +x, where the point node sits.
Writer::Picture Trumpet(bool blown) {
    const int32 width = 6, height = 4;
    Writer::Picture p = Writer::SolidPicture(width, height, 0);
    for (int32 x = 0; x < width; ++x) {
        const bool bell = x >= (blown ? 3 : 4);
        for (int32 y = bell ? 0 : 1; y < (bell ? height : 3); ++y) p.pixels[size_t(y * width + x)] = kHornColor;
    }
    return p;
}

std::vector<uint8> Horn() {
    Writer w;
    auto frame = [&w](bool blown) {
        const int32 f = w.AddFrame(Trumpet(blown), -3.0f, -2.0f);
        w.AddFrameNode(f, Writer::Node::Point("confetti", kHornNodeX, kHornNodeY));
        return f;
    };
    const int32 rest = frame(false), blown = frame(true);
    const struct {
        const char* name;
        std::vector<int32> frames;
        f32 seconds;
    } sequences[] = {{"intro", {rest, blown}, 0.1f},
                     {"settle", {blown, rest}, 0.1f},
                     {"idle", {rest}, 0.2f},
                     {"Outro", {blown, rest}, 0.1f}};
    for (const auto& s : sequences) {
        const int32 seq = w.AddSequence(s.name);
        for (int32 f : s.frames) w.AddSequenceFrame(seq, f, s.seconds);
    }
    return w.Build();
}

/// Stars of three sizes, each twinkling over three frames.
std::vector<uint8> Sparkles() {
    Writer w;
    const struct {
        const char* name;
        int32 size;
    } sizes[] = {{"small", 2}, {"medium", 4}, {"sparkle", 6}};
    for (const auto& s : sizes) {
        const int32 seq = w.AddSequence(s.name);
        for (int32 f = 0; f < 3; ++f) {
            const int32 side = s.size - (f == 1 ? 1 : 0);
            const uint32 colour = f == 1 ? 0xffc0e0ffu : 0xffffffffu;
            w.AddSequenceFrame(seq, w.AddFrame(Writer::SolidPicture(side, side, colour), -side * 0.5f, -side * 0.5f),
                               0.15f);
        }
    }
    return w.Build();
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    const char* const kingNames[3] = {"blue", "red", "green"};
    const char* const fairyNames[3] = {"confettiBlue", "confettiRed", "confettiGreen"};
    const std::vector<uint8> king = Pieces(kingNames);
    // The sub-weapon's pieces carry the box they strike with.
    const std::vector<uint8> kingStriking = Pieces(kingNames, true);
    const std::vector<uint8> horn = Horn();
    const struct {
        const char* path;
        const std::vector<uint8>& data;
    } files[] = {{"enemies/doroDoduzuConfetti.anb", king},
                 {"menus/confetti.anb", king},
                 {"battle/confetti.anb", king},
                 {"playerZova/confetti.anb", kingStriking},
                 {"enemies/doroDoduzuTrumpet.anb", horn},
                 {"menus/trumpet.anb", horn},
                 {"battle/trumpet.anb", horn},
                 {"playerZova/trumpet.anb", horn}};
    for (const auto& f : files) {
        const std::string path = folder + "/" + f.path;
        if (!tbToolFiles::MakeDirsFor(path, error) || !tbToolFiles::Write(path, f.data, error)) return false;
    }
    const std::string fairy = folder + "/NPCs/zovaFairyA.anb";
    const std::string sparkles = folder + "/effects/pickupSparklePal.anb";
    return tbToolFiles::MakeDirsFor(fairy, error) && tbToolFiles::Write(fairy, Pieces(fairyNames), error) &&
           tbToolFiles::MakeDirsFor(sparkles, error) && tbToolFiles::Write(sparkles, Sparkles(), error);
}

}  // namespace tbSampleConfetti
