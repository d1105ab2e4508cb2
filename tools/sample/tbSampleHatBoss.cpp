#include "tbSampleHatBoss.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbSampleTownsfolk.h"
#include "tbToolFiles.h"

namespace tbSampleHatBoss {

std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop) {
    return tbSampleParts::RoomSolids(left, floorTop, {});
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    tbSampleParts::AddPlaced(w, left, {{"hatBoss", kTypeBoss, kBossX, floorTop, 1.0f, 1.0f, {}}}, 0.0f);
    // The king's stalk markers, the rope he rides and the heroes' restart spot: all in the one
    // room, so that no marker he looks for is missing.
    const struct {
        const char* name;
        float x, y;
    } markers[] = {{"hat_0", kBossX, 0.0f}, {"hat_1", 10.0f, 0.0f},     {"hat_2", 14.0f, 0.0f},
                   {"hat_3", 22.0f, 0.0f},  {"hat_4", 26.0f, 0.0f},     {"hat_5", 20.0f, 0.0f},
                   {"hat_6", 20.0f, 9.6f},  {"hat_rope", 20.0f, 11.0f}, {"hat_player_start", 6.0f, 0.0f}};
    for (const auto& m : markers) w.AddMarker(tbSamplePoints::At(m.name, 0, left + m.x, floorTop + m.y, {}));
}

namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleParts::Sequence;

std::vector<unsigned char> HatBossBundle(unsigned colour) {
    constexpr float kLoop = 0.1f, kOnce = 0.05f;
    const std::vector<Sequence> sequences = {
        {"idle", 2, 0.3f},
        {"death", 4, kLoop},
        {"deathLand", 3, kOnce},
        {"jumpRise", 2, kLoop},
        {"jumpFall", 2, kLoop},
        {"jumpLand", 4, kOnce},
        {"holdingRope", 2, kLoop},
        {"walkDefault", 4, kLoop},
        {"talk", 2, kLoop},
        {"crownDeclare", 6, kOnce},
        {"crownIdle", 2, 0.3f},
        {"crownSummonBrandish", 8, kOnce},
        {"removeHatFancy", 6, kOnce},
        {"removeHatMilitary", 6, kOnce},
        {"summonHats", 4, kLoop},
        {"summonHatsGrabFancy", 20, kLoop},
        {"summonHatsGrabMilitary", 20, kLoop},
        {"fancyIdle", 2, 0.3f},
        {"fancyJumpRise", 2, kLoop},
        {"fancyJumpRiseThrow", 4, kOnce},
        {"fancyJumpFall", 2, kLoop},
        {"fancyJumpFallThrow", 4, kOnce},
        {"fancyCaneBounceContact", 2, kOnce},
        {"fancyCaneBounceRise", 2, kLoop},
        {"fancyCaneBounceFall", 2, kLoop},
        {"fancyCaneBounceWall", 2, kOnce},
        {"militaryIdle", 2, 0.3f},
        {"militaryRun", 4, kLoop},
        {"militarySlash", 8, kOnce},
        {"militaryJavelinThrow", 6, kOnce},
        {"crownSummonIntro", 12, kOnce},
        {"crownSummonSwordIdle", 2, kLoop},
        {"crownRun", 4, kLoop},
        {"crownSlash", 8, kOnce},
        {"crownJumpRise", 2, kLoop},
        {"crownJumpFall", 2, kLoop},
        {"crownJumpLand", 4, kOnce},
        {"crownJumpSword", 2, kLoop},
        {"crownJumpWall", 2, kLoop},
        {"horseMove", 4, kLoop},
        {"horseIdle", 2, kLoop},
        {"horseTurn", 4, kOnce},
    };
    Writer out;
    int frame = 0;
    for (const Sequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        const std::string name = s.name;
        for (int i = 0; i < s.frames; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(kW, kH, colour, frame++), -kW * 0.5f, -float(kH));
            // The hat leaves his head on the removal's last frame.
            if (name.rfind("removeHat", 0) == 0 && i == s.frames - 1) out.AddFrameNode(f, Node::Bool("hatgone", true));
            // The crowning: he rises on his stone, the halo comes, the brandish lowers him and
            // the halo goes; the slash carries him forward on its middle frames.
            if (name == "crownSummonIntro" && i >= 2 && i <= 9) out.AddFrameNode(f, Node::Bool("rise", true));
            if (name == "crownSummonIntro" && i == 6) out.AddFrameNode(f, Node::Bool("halo", true));
            if (name == "crownSummonBrandish" && i >= 1 && i <= 5) out.AddFrameNode(f, Node::Bool("lower", true));
            if (name == "crownSummonBrandish" && i == 6) out.AddFrameNode(f, Node::Bool("noHalo", true));
            if (name == "crownSlash" && i >= 2 && i <= 4) out.AddFrameNode(f, Node::Bool("motion", true));
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, kH * 0.5f, kW * 0.5f, kH * 0.5f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, kH * 0.5f, kW * 0.5f, kH * 0.5f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, kH * 0.5f, kW * 0.5f + 1.0f, kH * 0.5f + 1.0f));
    return out.Build();
}

std::vector<unsigned char> JavelinBundle() {
    Writer out;
    // Frame 0 the straight pose, frame 1 the diagonal one: the javelin picks its frame by code.
    const int javelin = out.AddSequence("javelin");
    out.AddSequenceFrame(javelin, out.AddFrame(Writer::SolidPicture(4, 40, 0xffc0c0c0u), -2.0f, -20.0f), 0.1f);
    out.AddSequenceFrame(javelin, out.AddFrame(Writer::SolidPicture(28, 28, 0xffc0c0c0u), -14.0f, -14.0f), 0.1f);
    const int straight = out.AddSequence("straight");
    out.AddSequenceFrame(straight, out.AddFrame(Writer::SolidPicture(4, 40, 0xffd0d0d0u), -2.0f, -20.0f), 0.1f);
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 3.0f, 18.0f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 4.0f, 19.0f));
    return out.Build();
}

std::vector<unsigned char> TeaCupBundle() {
    Writer out;
    const int saucer = out.AddSequence("teaSaucer");
    out.AddSequenceFrame(saucer, out.AddFrame(Writer::SolidPicture(16, 4, 0xfff0f0ffu), -8.0f, -2.0f), 0.1f);
    const int cup = out.AddSequence("teaCup");
    out.AddSequenceFrame(cup, out.AddFrame(Writer::SolidPicture(10, 10, 0xfff0f0ffu), -5.0f, -5.0f), 0.1f);
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 5.0f, 4.0f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 6.0f, 5.0f));
    return out.Build();
}

/// A bundle of plain sequences of one colour and size, with its combat boxes.
std::vector<unsigned char> PlainBundle(const std::vector<Sequence>& sequences, int w, int h, unsigned colour,
                                       const char* motionSequence) {
    Writer out;
    int frame = 0;
    for (const Sequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(w, h, colour, frame++), -w * 0.5f, -float(h));
            if (motionSequence && std::string(s.name) == motionSequence && i >= 2) {
                out.AddFrameNode(f, Node::Bool("motion", true));
            }
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, h * 0.5f, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, h * 0.5f, w * 0.5f + 1.0f, h * 0.5f + 1.0f));
    return out.Build();
}

bool WriteOne(const std::string& folder, const char* path, const std::vector<unsigned char>& bytes,
              std::string* error) {
    const std::string file = folder + "/" + path;
    return tbToolFiles::MakeDirsFor(file, error) && tbToolFiles::Write(file, bytes, error);
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return WriteOne(folder, kPath, HatBossBundle(0xff603080u), error) &&
           WriteOne(folder, kZovaPath, HatBossBundle(0xff806020u), error) &&
           WriteOne(folder, kEndingPath, HatBossBundle(0xff503070u), error) &&
           WriteOne(folder, kJavelinPath, JavelinBundle(), error) &&
           WriteOne(folder, kTeaCupPath, TeaCupBundle(), error) &&
           WriteOne(folder, kHorsePath,
                    PlainBundle({{"horseIdle", 2, 0.2f}, {"horseMove", 4, 0.08f}, {"horseTurn", 4, 0.05f}}, 56, 40,
                                0xff805030u, nullptr),
                    error) &&
           WriteOne(folder, kCarpetPath,
                    PlainBundle({{"unroll", 4, 0.08f},
                                 {"idle", 1, 0.1f},
                                 {"tile", 2, 0.05f},
                                 {"billow", 6, 0.05f},
                                 {"wave", 4, 0.08f}},
                                16, 8, 0xffb02020u, "billow"),
                    error) &&
           WriteOne(folder, kHaloSparkPath,
                    PlainBundle({{"idle", 4, 0.06f}, {"gone", 3, 0.05f}}, 6, 6, 0xfffff0a0u, nullptr), error) &&
           WriteOne(folder, kStonePath, PlainBundle({{"idle", 1, 0.1f}}, 32, 16, 0xff808080u, nullptr), error) &&
           WriteOne(folder, kFancyHatPath, PlainBundle({{"fancyHat", 1, 0.1f}}, 12, 6, 0xfff0d040u, nullptr), error) &&
           WriteOne(folder, kMilitaryHatPath, PlainBundle({{"militaryHat", 1, 0.1f}}, 10, 6, 0xff406030u, nullptr),
                    error) &&
           WriteOne(folder, kCrownHatPath, PlainBundle({{"idle", 1, 0.1f}}, 12, 8, 0xffffd000u, nullptr), error) &&
           WriteOne(
               folder, kHaloPath,
               PlainBundle({{"intro", 4, 0.05f}, {"idle", 2, 0.1f}, {"outro", 4, 0.05f}}, 40, 40, 0xffffe060u, nullptr),
               error);
}

// --- The shop beside the armorer ----------------------------------------------------------------

namespace {

constexpr unsigned short kHatShopTypeBalloon = 323, kHatShopTypeLayerMarker = 198, kHatShopTypeNpc = 90,
                         kHatShopTypeChest = 20;

tbLevelWriter::Shape HatShopCounter(float left, float floorTop) {
    const float x = left + Shop::kKeeperX;
    return tbSamplePoints::Box(x - 6.4f, x - 4.8f, floorTop + 1.6f, floorTop);
}

}  // namespace

void AddShopPoints(tbLevelWriter& w, float left, float floorTop) {
    // The keeper comes with his shop's screen; the stalk keeps him in the screen the view
    // enters, and his point keeps his stalk's values while he is away.
    w.AddSpawnPoint(tbSamplePoints::At("hatBoss", kTypeBoss, left + Shop::kKeeperX, floorTop, {}, 0.0f));
    w.AddSpawnPoint(
        tbSamplePoints::At("hatLayerMarker", kHatShopTypeLayerMarker, left + Shop::kLayerMarkerX, floorTop, {}));
    w.AddSpawnPoint(tbSamplePoints::At(Shop::kEndRopeName, kHatShopTypeBalloon, left + Shop::kEndRopeX, floorTop,
                                       {{"OFFSCREEN", ""}}));
    w.AddSpawnPoint(tbSamplePoints::At("hatRope", kHatShopTypeBalloon, left + Shop::kBalloonX, floorTop, {}));
    w.AddSpawnPoint(
        tbSamplePoints::At("hatCredits", kTypeBoss, left + Shop::kCreditsX, floorTop, {{"credits", ""}}, 0.0f));
    w.AddSpawnPoint(tbSamplePoints::At("hatCreditsWindow", kTypeBoss, left + Shop::kCreditsWindowBreakX, floorTop,
                                       {{"creditsWindowBreak", ""}}, 0.0f));
    const char* const names[7] = {"hat_0", "hat_1", "hat_2", "hat_3", "hat_4", "hat_5", "hat_6"};
    for (int32 i = 0; i < 7; ++i) {
        const float y = i == 6 ? Shop::kRopeHoldY : 0.0f;
        w.AddMarker(tbSamplePoints::At(names[i], 0, left + Shop::kMarkerX[i], floorTop + y, {}, 0.0f));
    }
    // The three hats on sale, each with its customer before the counter: talked to with Up, he
    // offers his hat for the price; paid, he walks off with it, and the keeper counts the sale.
    for (int32 i = 0; i < Shop::kHatsOnSale; ++i) {
        const std::string index = std::to_string(i + 1);
        w.AddSpawnPoint(tbSamplePoints::At(("hatFancy" + index).c_str(), kHatShopTypeNpc, left + Shop::kHatSaleX[i],
                                           floorTop,
                                           {{"animResource", tbSampleTownsfolk::kPath},
                                            {"animSequence", "idle"},
                                            {"npcName", "hatFancy"},
                                            {"behavior", "fancyPayOff"},
                                            {"fancyPayOffIndex", index.c_str()},
                                            {"dialog", "NPC_HatSale_01"},
                                            {"payOffShortDialog", "NPC_HatSale_Short"}}));
    }
    // A hero who comes in with an empty purse finds the price of all three hats in this chest,
    // struck open and rummaged as any other; the save remembers it looted, so it pays once.
    w.AddSpawnPoint(tbSamplePoints::At(Shop::kPurseChestName, kHatShopTypeChest, left + Shop::kPurseChestX,
                                       floorTop + 0.8f,
                                       {{"MONEYDROP", std::to_string(Shop::kPurseChestMoney)},
                                        {"BIGMONEY", ""},
                                        {"RIROZUDOID", std::to_string(Shop::kPurseChestTreasureBit)}},
                                       0.0f));
    w.AddMarker(tbSamplePoints::At("hat_rope", 0, left + Shop::kBalloonX, floorTop + Shop::kRopeY, {}, 0.0f));
    w.AddMarker(tbSamplePoints::At("hat_player_start", 0, left + Shop::kPlayerStartX, floorTop, {}, 0.0f));
}

std::vector<tbLevelWriter::CollisionLayer> ShopCollisionLayers(float left, float floorTop) {
    return {
        {"collision_hard_hat", 0x1, 0x2, {HatShopCounter(left, floorTop)}},
        {"collision_soft_hat", 0x1, 0x2, {}},
        {"death_pit_hole", 0x1, 0x2, {}},
        {"collision_hard_hole", 0x1, 0x2, {}},
    };
}

void AddShopLayers(tbLayerWriter& w, const tbSampleArena::Grid& grid, uint32 image, uint32 uv, uint16 tile, float left,
                   float floorTop) {
    using tbSamplePoints::Box;
    const float x = left + Shop::kKeeperX;
    w.AddLayer(tbSampleArena::SolidLayer(grid, "FSHOP_GROUND", image, uv,
                                         {Box(x - 8.0f, x + 6.4f, floorTop, floorTop - 0.8f)}, tile));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "FSHOP_PF", image, uv, {HatShopCounter(left, floorTop)}, tile));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "FSHOP_MG", image, uv,
                                         {Box(x - 1.6f, x + 4.8f, floorTop + 6.4f, floorTop + 5.6f)}, tile, 5.0f));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "FSHOP_BG", image, uv,
                                         {Box(x - 3.2f, x + 6.4f, floorTop + 9.6f, floorTop + 8.8f)}, tile, 8.0f));
    // The door the keeper lowers over the shop's entrance as the fight starts.
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_HIDDEN", image, uv,
                                         {Box(left + 1.6f, left + 3.2f, floorTop + 12.8f, floorTop + 6.4f)}, tile));
    // The hole the king's visit leaves where the shop stood: hidden while the shop stands.
    w.AddLayer(tbSampleArena::SolidLayer(grid, "HOLE_PF", image, uv,
                                         {Box(x - 4.8f, x + 4.8f, floorTop - 0.8f, floorTop - 1.6f)}, tile));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "HOLE_MG", image, uv, {}, tile, 5.0f));
}

// --- The challenge shop ---------------------------------------------------------------------

namespace {

constexpr uint32 kShopTilePixels = 16;
constexpr uint32 kShopRoomW = 25, kShopRoomH = 15;
constexpr int32 kShopRoomPixelsW = int32(kShopRoomW * kShopTilePixels);
constexpr int32 kShopRoomPixelsH = int32(kShopRoomH * kShopTilePixels);
constexpr int32 kShopLeftPixels = -kShopRoomPixelsW / 2, kShopTopPixels = -kShopRoomPixelsH / 2;
constexpr float kShopLeft = -20.0f, kShopTop = 12.0f, kShopFloorTop = -8.0f, kShopStartX = -16.0f;
constexpr float kShopBossX = 12.0f;
constexpr uint16 kShopTile = 0x8001;

/// The shop's counter: solid in its own collision layer, which the king's visit switches off.
tbLevelWriter::Shape ShopCounter() {
    return tbSamplePoints::Box(kShopBossX - 6.4f, kShopBossX - 4.8f, kShopFloorTop + 1.6f, kShopFloorTop);
}

tbLayerWriter ShopLayers() {
    const tbSampleArena::Grid grid{kShopTilePixels, kShopRoomW,     kShopRoomH,       1,
                                   kShopLeftPixels, kShopTopPixels, kShopLeft + 0.8f, kShopTop - 0.8f};
    tbLayerWriter w(kShopTilePixels, kShopRoomW, kShopRoomH);
    const uint32 wood = tbSampleArena::AddPlainTile(w, kShopTilePixels, 0xff6a4a2au);
    const uint32 shelf = tbSampleArena::AddPlainTile(w, kShopTilePixels, 0xff9a6a4au);
    const uint32 door = tbSampleArena::AddPlainTile(w, kShopTilePixels, 0xff8a6a3au);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", wood, uv,
                                         tbSampleArena::WalledFloor(kShopLeft, kShopTop, kShopFloorTop), kShopTile));
    // The door the keeper lowers over the entrance as the fight starts.
    w.AddLayer(tbSampleArena::SolidLayer(
        grid, "PF_HIDDEN", door, uv,
        {tbSamplePoints::Box(kShopLeft + 1.6f, kShopLeft + 3.2f, kShopFloorTop + 12.8f, kShopFloorTop + 6.4f)},
        kShopTile));
    // The shop itself: its floor boards, counter, middle and back shelves.
    w.AddLayer(tbSampleArena::SolidLayer(
        grid, "FSHOP_GROUND", wood, uv,
        {tbSamplePoints::Box(kShopBossX - 8.0f, kShopBossX + 6.4f, kShopFloorTop, kShopFloorTop - 0.8f)}, kShopTile));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "FSHOP_PF", shelf, uv, {ShopCounter()}, kShopTile));
    w.AddLayer(tbSampleArena::SolidLayer(
        grid, "FSHOP_MG", shelf, uv,
        {tbSamplePoints::Box(kShopBossX - 1.6f, kShopBossX + 4.8f, kShopFloorTop + 6.4f, kShopFloorTop + 5.6f)},
        kShopTile, 5.0f));
    w.AddLayer(tbSampleArena::SolidLayer(
        grid, "FSHOP_BG", shelf, uv,
        {tbSamplePoints::Box(kShopBossX - 3.2f, kShopBossX + 6.4f, kShopFloorTop + 9.6f, kShopFloorTop + 8.8f)},
        kShopTile, 8.0f));
    return w;
}

tbLevelWriter ShopLevel() {
    const std::vector<tbLevelWriter::CollisionLayer> layers = {
        {"collision_hard_hat", 0x1, 0x2, {ShopCounter()}},
        {"collision_soft_hat", 0x1, 0x2, {}},
        {"death_pit_hole", 0x1, 0x2, {}},
        {"collision_hard_hole", 0x1, 0x2, {}},
    };
    tbLevelWriter w = tbSampleArena::ArenaLevel(
        tbSampleArena::WalledFloor(kShopLeft, kShopTop, kShopFloorTop), layers,
        {{kShopLeftPixels, kShopTopPixels, kShopRoomPixelsW, kShopRoomPixelsH, 0, 0}}, kShopStartX, kShopFloorTop);
    w.AddSpawnPoint(
        tbSampleArena::Permanent(tbSamplePoints::At("hatBoss", kTypeBoss, kShopBossX, kShopFloorTop, {}, 0.0f)));
    const struct {
        const char* name;
        float x, y;
    } markers[] = {{"hat_0", kShopBossX, 0.0f},
                   {"hat_5", 0.0f, 0.0f},
                   {"hat_6", 0.0f, 9.6f},
                   {"hat_rope", 0.0f, 11.0f},
                   {"hat_player_start", kShopStartX, 0.0f}};
    for (const auto& m : markers) {
        w.AddMarker(tbSampleArena::Permanent(tbSamplePoints::At(m.name, 0, m.x, kShopFloorTop + m.y, {}, 0.0f)));
    }
    return w;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    return tbSampleArena::WritePak(folder, kChallengePak, kChallengeLevelPath, ShopLevel(), kChallengeLayerPath,
                                   ShopLayers(), error);
}

}  // namespace tbSampleHatBoss
