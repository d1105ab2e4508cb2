#include "tbSampleTreasure.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleDebris.h"
#include "tbSampleItems.h"
#include "tbLevelWriter.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleTreasure {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr uint16 kTypeChest = 20;
constexpr uint16 kTypeTorch = 25;
constexpr uint16 kTypeAutoScroll = 105;

constexpr uint32 kStickColor = 0xff203040u;
constexpr uint32 kCrackColor = 0xff101010u;
constexpr uint32 kUnlitColor = 0xff404040u;
constexpr uint32 kUnbreakableColor = 0xffffffffu;
constexpr uint32 kRiskColor = 0xff8020c0u;
/// The six gems' flames: silver, sapphire, emerald, gold, ruby, diamond.
constexpr uint32 kGemColors[] = {0xffc0c0c0u, 0xffc04020u, 0xff40c040u, 0xff20c0e0u, 0xff2020e0u, 0xfff0f0d0u};
constexpr const char* kGemNames[] = {"Silver", "Sapphire", "Emerald", "Gold", "Ruby", "Diamond"};

int32 Centred(Writer& w, int32 width, int32 height, uint32 colour) {
    return w.AddFrame(Writer::SolidPicture(width, height, colour), -width * 0.5f, -height * 0.5f);
}

int32 Sequence(Writer& w, const std::string& name, const std::vector<int32>& frames, f32 seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
    return s;
}

/// A flame frame over the torch's stick: the torch stands on its position.
int32 Flame(Writer& w, int32 height, uint32 colour) {
    const int32 f = w.AddFrame(Writer::SolidPicture(8, height, colour), -4.0f, -40.0f - f32(height));
    w.AddFrameNode(f, Node::Point("flame_point", 0.0f, -40.0f - f32(height) * 0.5f));
    return f;
}

std::vector<uint8> Torch() {
    Writer w;
    const int32 base = w.AddFrame(Writer::SolidPicture(6, 40, kStickColor), -3.0f, -40.0f);
    Sequence(w, "base", {base}, 0.1f);
    Sequence(w, "unlit", {Flame(w, 4, kUnlitColor)}, 0.1f);
    Sequence(w, "broken", {Flame(w, 2, kCrackColor)}, 0.1f);
    std::vector<int32> cracks;
    for (int32 i = 0; i < kCrackFrames; ++i) {
        cracks.push_back(i == 0 ? w.AddFrame(Writer::SolidPicture(1, 1, 0u), 0.0f, 0.0f)
                                : w.AddFrame(Writer::SolidPicture(2, 4 * i, kCrackColor), -1.0f, -20.0f));
    }
    Sequence(w, "cracks", cracks, 0.1f);
    Sequence(w, "unbreakable", {Centred(w, 8, 2, kUnbreakableColor)}, 0.1f);
    Sequence(w, "igniteUnbreakable", {Flame(w, 6, kUnbreakableColor), Flame(w, 10, kUnbreakableColor)}, 0.1f);
    Sequence(w, "idleUnbreakable", {Flame(w, 10, kUnbreakableColor), Flame(w, 12, kUnbreakableColor)}, 0.15f);
    for (int32 gem = 0; gem < 6; ++gem) {
        const uint32 colour = kGemColors[gem];
        Sequence(w, std::string("ignite") + kGemNames[gem], {Flame(w, 6, colour), Flame(w, 10, colour)}, 0.1f);
        Sequence(w, std::string("idle") + kGemNames[gem], {Flame(w, 10, colour), Flame(w, 12, colour)}, 0.15f);
    }
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, -24.0f, 8.0f, 24.0f));
    tbSampleDebris::AddPieces(w, kTorchPath);
    return w.Build();
}

std::vector<uint8> RiskTorch() {
    Writer w;
    Sequence(w, "idle", {Centred(w, 10, 10, kRiskColor)}, 0.1f);
    Sequence(w, "ignite", {Flame(w, 6, kRiskColor), Flame(w, 10, kRiskColor)}, 0.1f);
    Sequence(w, "checkpointIdle", {Flame(w, 10, kRiskColor), Flame(w, 12, kRiskColor)}, 0.15f);
    return w.Build();
}

/// A chest 24 x 16 pixels standing on its position, its lid lifted by `lid` pixels.
int32 ChestFrame(Writer& w, uint32 colour, int32 lid) {
    Writer::Picture p = Writer::SolidPicture(24, 16 + lid, 0u);
    for (int32 y = 0; y < 16 + lid; ++y) {
        for (int32 x = 0; x < 24; ++x) {
            const bool lidRow = y < 4;
            const bool gap = y >= 4 && y < 4 + lid;
            if (!gap) p.pixels[size_t(y * 24 + x)] = lidRow ? (colour | 0x00202020u) : colour;
        }
    }
    return w.AddFrame(p, -12.0f, -16.0f - f32(lid));
}

/// A chest; `iconBundle` names the bundle when the item icons also play from it.
/// A chest bundle; `path` is where it goes, for the pieces it throws when it breaks.
std::vector<uint8> ChestBundle(const char* path, uint32 colour, const char* iconBundle = nullptr) {
    Writer w;
    const int32 closed = ChestFrame(w, colour, 0);
    const int32 half = ChestFrame(w, colour, 3);
    const int32 open = ChestFrame(w, colour, 6);
    Sequence(w, "Default", {closed}, 0.1f);
    Sequence(w, "open", {half, open}, kChestOpenSeconds * 0.5f);
    Sequence(w, "opened", {open}, 0.1f);
    Sequence(w, "openWaiting", {open, half}, 0.2f);
    // The lock that breaks off and falls as the lid is struck open.
    Sequence(w, "lock", {w.AddFrame(Writer::SolidPicture(6, 6, 0xffd0b040u), -3.0f, -3.0f)}, 0.1f);
    if (iconBundle) tbSampleItems::AddIconSequences(iconBundle, &w, closed);
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, -8.0f, 12.0f, 8.0f));
    tbSampleDebris::AddPieces(w, path);
    return w.Build();
}

std::vector<uint8> LiftedChest() {
    Writer w;
    const int32 whole = ChestFrame(w, 0xff3060a0u, 0);
    Sequence(w, "chestLifted", {whole}, 0.1f);
    Sequence(w, "chestLiftedCut", {ChestFrame(w, 0xff3060a0u, 2), ChestFrame(w, 0xff2050a0u, 4)}, 0.1f);
    return w.Build();
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kTorchPath, Torch(), error) &&
           tbToolFiles::Write(folder + "/" + kRiskTorchPath, RiskTorch(), error) &&
           tbToolFiles::Write(folder + "/objects/chest.anb", ChestBundle("objects/chest.anb", 0xff205080u), error) &&
           tbToolFiles::Write(folder + "/objects/chest_money.anb", ChestBundle("objects/chest_money.anb", 0xff20a0d0u),
                              error) &&
           tbToolFiles::Write(folder + "/objects/chestWoodenFancy.anb",
                              ChestBundle("objects/chestWoodenFancy.anb", 0xff4070a0u), error) &&
           tbToolFiles::Write(folder + "/objects/willBoost.anb",
                              ChestBundle("objects/willBoost.anb", 0xffc08040u, "objects/willBoost.anb"), error) &&
           tbToolFiles::Write(folder + "/objects/chestRed.anb", ChestBundle("objects/chestRed.anb", 0xff2020c0u),
                              error) &&
           tbToolFiles::Write(folder + "/" + kLiftedChestPath, LiftedChest(), error);
}

void AddGymRoom(tbLevelWriter& level, float left, float floorY) {
    using tbSamplePoints::At;
    // A torch of every gem; the first three carry the orders the respawn point follows.
    for (int32 gem = 0; gem < 6; ++gem) {
        std::vector<tbLevelWriter::Property> keys = {{"VALUE", std::to_string(gem)}};
        if (gem < 3) keys.push_back({"ORDER", std::to_string(gem + 1)});
        level.AddSpawnPoint(
            At("torch_" + std::string(kGemNames[gem]), kTypeTorch, left + 2.4f + 3.2f * f32(gem), floorY, keys, 0.0f));
    }
    const float chests = left + 22.4f;
    level.AddSpawnPoint(
        At("chest_money", kTypeChest, chests, floorY + 0.8f, {{"MONEYDROP", "1000"}, {"RIROZUDOID", "5"}}, 0.0f));
    level.AddSpawnPoint(At("chest_fake", kTypeChest, chests + 3.2f, floorY + 0.8f, {{"FAKE", ""}}, 0.0f));
    level.AddSpawnPoint(
        At("chest_song", kTypeChest, chests + 6.4f, floorY + 0.8f, {{"SONG", "3"}, {"RIROZUDOID", "6"}}, 0.0f));
    level.AddSpawnPoint(
        At("chest_merit", kTypeChest, chests + 9.6f, floorY + 0.8f, {{"MERIT", ""}, {"RIROZUDOID", "7"}}, 0.0f));
    level.AddSpawnPoint(
        At("chest_boost", kTypeChest, chests + 12.8f, floorY + 0.8f, {{"WILL_BOOST", ""}, {"INDEX", "2"}}, 0.0f));
}

void AddScrollRoom(tbLevelWriter& level, float left, float floorY) {
    using tbSamplePoints::At;
    // The room is three screens wide: the scroll runs right and turns up near its end.
    const float turn = left + 100.0f;
    level.AddSpawnPoint(At("autoscroll", kTypeAutoScroll, left + 4.0f, floorY + 6.4f,
                           {{"VEL_X", "3"},
                            {"MARKER1", "scroll_turn"},
                            {"SAFEMARKER1", "scroll_safe"},
                            {"PIT", ""},
                            {"CEILING", ""},
                            {"WAIT_TIME", "1"}},
                           0.0f));
    level.AddMarker(At("scroll_turn", 0, turn, floorY + 6.4f, {{"VEL_X", "0"}, {"VEL_Y", "2"}}, 0.0f));
    level.AddMarker(At("scroll_safe", 0, left + 30.0f, floorY, {}, 0.0f));
}

}  // namespace tbSampleTreasure
