#include "tbSampleBundles.h"

#include <cmath>
#include <functional>

#include "math/tbMathUtil.h"
#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace {

using Writer = tbAnbBundleWriter;

constexpr uint32 ktbSampleBundlesGold = 0xff30c0f0u;
constexpr uint32 kGrey = 0xff808080u;
constexpr uint32 kDark = 0xff303030u;
constexpr uint32 kGrass = 0xff30c040u;

/// A triangle pointing right, 8 x 8; `mirror` points it left, `down` points it down.
Writer::Picture Arrow(bool mirror, bool down, uint32 colour) {
    return Writer::ShapePicture(8, 8, colour, [=](int32 x, int32 y) {
        if (down) std::swap(x, y);
        if (mirror) x = 7 - x;
        return std::abs(2 * y - 7) <= 7 - 2 * x;
    });
}

/// A sequence showing the given frames for `seconds` each.
void AddLoop(Writer& w, const char* name, const std::vector<int32>& frames, f32 seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
}

int32 tbSampleBundlesAddCentred(Writer& w, const Writer::Picture& p) {
    return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f);
}

std::vector<uint8> Cursors() {
    Writer w;
    const int32 right = tbSampleBundlesAddCentred(w, Arrow(false, false, kWhite));
    const int32 rightLit = tbSampleBundlesAddCentred(w, Arrow(false, false, ktbSampleBundlesGold));
    const int32 left = tbSampleBundlesAddCentred(w, Arrow(true, false, kWhite));
    const int32 leftLit = tbSampleBundlesAddCentred(w, Arrow(true, false, ktbSampleBundlesGold));
    const int32 down = tbSampleBundlesAddCentred(w, Arrow(false, true, kWhite));
    const int32 frame = tbSampleBundlesAddCentred(
        w, Writer::ShapePicture(24, 24, ktbSampleBundlesGold,
                                [](int32 x, int32 y) { return x < 2 || y < 2 || x > 21 || y > 21; }));
    const int32 frameLit = tbSampleBundlesAddCentred(
        w, Writer::ShapePicture(24, 24, kWhite, [](int32 x, int32 y) { return x < 2 || y < 2 || x > 21 || y > 21; }));
    const int32 wide = tbSampleBundlesAddCentred(
        w, Writer::ShapePicture(48, 24, ktbSampleBundlesGold,
                                [](int32 x, int32 y) { return x < 2 || y < 2 || x > 45 || y > 21; }));
    const int32 knob =
        tbSampleBundlesAddCentred(w, Writer::ShapePicture(6, 10, kWhite, [](int32, int32) { return true; }));
    const int32 back =
        tbSampleBundlesAddCentred(w, Writer::ShapePicture(16, 4, kGrey, [](int32, int32 y) { return y > 0 && y < 3; }));
    AddLoop(w, "arrow_right", {right, rightLit}, 0.25f);
    AddLoop(w, "arrow_left", {left, leftLit}, 0.25f);
    AddLoop(w, "arrow_dialogue", {down}, 0.5f);
    AddLoop(w, "selectionFrame", {frame, frameLit}, 0.2f);
    AddLoop(w, "selectionFrameWide", {wide}, 0.2f);
    // The corner cursor brackets a slider by the box its frames name.
    w.AddFrameNode(knob, Writer::Node::Rect("world_collision", 0.0f, 0.0f, 3.0f, 5.0f));
    w.AddFrameNode(back, Writer::Node::Rect("world_collision", 0.0f, 0.0f, 8.0f, 2.0f));
    AddLoop(w, "slider", {knob}, 1.0f);
    AddLoop(w, "slider_back", {back}, 1.0f);
    AddLoop(w, "question_mark",
            {tbSampleBundlesAddCentred(w, Writer::ShapePicture(8, 12, kWhite,
                                                               [](int32 x, int32 y) {
                                                                   return (y < 2 && x > 1 && x < 7) ||
                                                                          (x > 5 && y < 6) ||
                                                                          (x > 2 && x < 5 && (y == 6 || y > 9));
                                                               }))},
            1.0f);
    return w.Build();
}

std::vector<uint8> SavingIcon() {
    // A ring of eight dots with one lit dot going round.
    Writer w;
    std::vector<int32> frames;
    for (int32 lit = 0; lit < 8; ++lit) {
        Writer::Picture p = Writer::SolidPicture(16, 16, 0);
        for (int32 dot = 0; dot < 8; ++dot) {
            const f32 a = dot * 0.7853982f;
            const int32 cx = int32(std::lround(7.5f + 5.5f * std::cos(a)));
            const int32 cy = int32(std::lround(7.5f + 5.5f * std::sin(a)));
            for (int32 y = cy - 1; y <= cy + 1; ++y) {
                for (int32 x = cx - 1; x <= cx + 1; ++x) {
                    if (x >= 0 && y >= 0 && x < 16 && y < 16)
                        p.pixels[size_t(y * 16 + x)] = dot == lit ? kWhite : kDark;
                }
            }
        }
        frames.push_back(tbSampleBundlesAddCentred(w, p));
    }
    AddLoop(w, "saving", frames, 0.08f);
    return w.Build();
}

std::vector<uint8> MovingGrass() {
    // Blades of one tile leaning left, upright and right in turn.
    Writer w;
    std::vector<int32> frames;
    for (int32 lean : {-1, 0, 1, 0}) {
        const Writer::Picture blades = Writer::ShapePicture(
            16, 16, kGrass, [=](int32 x, int32 y) { return y >= 6 && ((x - (lean * (15 - y)) / 5) & 3) == 1; });
        frames.push_back(w.AddFrame(blades, 0.0f, 0.0f));
    }
    AddLoop(w, "wave", frames, 0.2f);
    return w.Build();
}

}  // namespace

namespace tbSampleBundles {

bool Write(const std::string& folder, std::string* error) {
    const std::string tiles = folder + "/levels/tilesets/vale_of_wandering";
    return tbToolFiles::MakeDir(folder + "/menus", error) && tbToolFiles::MakeDir(folder + "/HUD", error) &&
           tbToolFiles::Write(folder + "/menus/cursors.anb", Cursors(), error) &&
           tbToolFiles::Write(folder + "/HUD/savingIcon.anb", SavingIcon(), error) &&
           tbToolFiles::MakeDir(folder + "/levels", error) &&
           tbToolFiles::MakeDir(folder + "/levels/tilesets", error) && tbToolFiles::MakeDir(tiles, error) &&
           tbToolFiles::MakeDir(tiles + "/animatedTiles", error) &&
           tbToolFiles::Write(folder + "/" + kMovingGrassPath, MovingGrass(), error);
}

}  // namespace tbSampleBundles
