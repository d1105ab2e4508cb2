#include "tbSamplePickups.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbSamplePoints.h"
#include "tbSampleTospelFighter.h"
#include "tbToolFiles.h"

namespace tbSamplePickups {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr unsigned kLeechColor = 0xff4040f0u;
constexpr unsigned kDarknessColor = 0xff802060u;
constexpr unsigned kBubbleColor = 0xfff0d0a0u;
constexpr unsigned kLightningColor = 0xff40f0ffu;
constexpr unsigned kLastColor = 0xff2020f0u;
constexpr unsigned kDeathGemColor = 0xff2040f0u;
constexpr unsigned kCrackColor = 0xffffffffu;
constexpr unsigned kGlassColor = 0x80f0e0c0u, kBossGlassColor = 0x80a040c0u;
/// The bag of each hero's campaign, in the hero table's order.
constexpr const char* kBagPaths[4] = {"objects/dBags.anb", "objects/dBagsDevove.anb", "objects/dBagsDevedid.anb",
                                      "objects/dBagsZova.anb"};
constexpr unsigned kBagColors[4] = {0xff30a0e0u, 0xff30c040u, 0xffc0a060u, 0xff4060f0u};

/// A diamond of `size` pixels: the gem's cut.
Writer::Picture Diamond(int32 size, unsigned colour) {
    Writer::Picture p = Writer::SolidPicture(size, size, 0);
    const float r = size * 0.5f;
    for (int32 y = 0; y < size; ++y) {
        for (int32 x = 0; x < size; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) <= r) p.pixels[size_t(y * size + x)] = colour;
        }
    }
    return p;
}

Writer::Picture Disc(int32 size, unsigned colour) {
    Writer::Picture p = Writer::SolidPicture(size, size, 0);
    const float r = size * 0.5f;
    for (int32 y = 0; y < size; ++y) {
        for (int32 x = 0; x < size; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            if (dx * dx + dy * dy <= r * r) p.pixels[size_t(y * size + x)] = colour;
        }
    }
    return p;
}

int32 Standing(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -float(p.height)); }
int32 Centred(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f); }

void AddLoop(Writer& w, const char* name, const std::vector<int32>& frames, float seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
}

/// The six gems, smallest first, one frame each of the "gems" sequence (a gem shows its kind's
/// frame), with the sparkle range the collect sparkle spreads over.
std::vector<uint8> GemsBundle() {
    Writer w;
    static constexpr int32 kSizes[6] = {8, 8, 10, 12, 16, 18};
    std::vector<int32> frames;
    for (int32 k = 0; k < 6; ++k) frames.push_back(Standing(w, Diamond(kSizes[k], kGemColors[k])));
    AddLoop(w, "gems", frames, 0.1f);
    AddLoop(w, "JPN", {frames[3]}, 0.1f);
    w.AddBundleNode(Node::Rect("sparkle_range", 0.0f, -6.0f, 6.0f, 6.0f));
    return w.Build();
}

std::vector<uint8> BattleGemBundle(bool flying) {
    Writer w;
    const int32 a = Standing(w, Diamond(12, kGemColors[3]));
    const int32 b = Standing(w, Diamond(11, kGemColors[3]));
    AddLoop(w, "idle", {a, b}, 0.15f);
    if (!flying) AddLoop(w, "last", {Standing(w, Diamond(12, kLastColor)), a}, 0.1f);
    return w.Build();
}

std::vector<uint8> OrbBundle(unsigned colour, int32 size) {
    Writer w;
    const int32 a = Centred(w, Disc(size, colour));
    const int32 b = Centred(w, Disc(size - 2, colour));
    AddLoop(w, "Default", {a, b}, 0.08f);
    AddLoop(w, "trail", {Centred(w, Disc(size / 2, colour))}, 0.1f);
    return w.Build();
}

std::vector<uint8> BubblesBundle() {
    Writer w;
    const int32 whole = Centred(w, Disc(14, kBubbleColor));
    const int32 burstA = Centred(w, Disc(16, kBubbleColor));
    const int32 burstB = Centred(w, Disc(6, kBubbleColor));
    AddLoop(w, "smallBubble", {whole}, 0.2f);
    AddLoop(w, "smallBubbleBurst", {burstA, burstB}, 0.05f);
    return w.Build();
}

std::vector<uint8> LightningBallBundle() {
    Writer w;
    AddLoop(w, "lightningBallSmall", {Centred(w, Disc(6, kLightningColor)), Centred(w, Disc(5, kLightningColor))},
            0.05f);
    AddLoop(w, "projectileOutro", {Centred(w, Disc(3, kLightningColor))}, 0.1f);
    // The wizard's lightning spell, charging in his hand and flying.
    AddLoop(w, "magicCharge", {Centred(w, Disc(4, kLightningColor)), Centred(w, Disc(5, kLightningColor))}, 0.1f);
    AddLoop(w, "magicActive", {Centred(w, Disc(5, kLightningColor)), Centred(w, Disc(4, kLightningColor))}, 0.1f);
    // The spark table's burst of a ball that ends.
    AddLoop(w, "lightningBallExplosion", {Centred(w, Disc(12, kLightningColor)), Centred(w, Disc(8, kLightningColor))},
            0.05f);
    // The falling sparks of the card match's storm and of the lightning warnings.
    AddLoop(w, "lightningWarn", {Centred(w, Disc(2, kLightningColor)), Centred(w, Disc(1, kLightningColor))}, 0.05f);
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 3.0f, 3.0f));
    return w.Build();
}

/// The death gem: one bouncing gem of the hero's colour.
std::vector<uint8> DeathGemBundle() {
    Writer w;
    AddLoop(w, "idle", {Standing(w, Diamond(12, kDeathGemColor)), Standing(w, Diamond(10, kDeathGemColor))}, 0.12f);
    return w.Build();
}

/// A glass holder: its idle bob, the crack in three stages and the body's rectangle.
std::vector<uint8> HolderBundle(unsigned glass) {
    Writer w;
    AddLoop(w, "idle", {Centred(w, Disc(24, glass)), Centred(w, Disc(23, glass))}, 0.2f);
    std::vector<int32> cracks;
    for (int32 i = 0; i < 3; ++i) cracks.push_back(Centred(w, Writer::SolidPicture(4 + 6 * i, 2, kCrackColor)));
    AddLoop(w, "glassCrack", cracks, 0.1f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 12.0f, 12.0f));
    return w.Build();
}

/// The six wall gems, one frame each, with the short and the tall body.
std::vector<uint8> WallGemsBundle() {
    Writer w;
    std::vector<int32> frames;
    for (int32 k = 0; k < 6; ++k) frames.push_back(Centred(w, Diamond(14, kGemColors[k])));
    AddLoop(w, "gems", frames, 0.1f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 8.0f, 8.0f));
    w.AddBundleNode(Node::Rect("world_collision_tall", 0.0f, 0.0f, 8.0f, 16.0f));
    return w.Build();
}

/// A money bag in three sizes.
std::vector<uint8> BagBundle(unsigned colour) {
    Writer w;
    static constexpr const char* kSizes[3] = {"SMAir", "MDAir", "LGAir"};
    for (int32 size = 0; size < 3; ++size) {
        const int32 px = 12 + 6 * size;
        AddLoop(w, kSizes[size], {Standing(w, Disc(px, colour)), Standing(w, Disc(px - 1, colour))}, 0.15f);
    }
    return w.Build();
}

/// The eleven dishes of the health meal and the rice balls of the regional menu.
std::vector<uint8> FoodBundle() {
    Writer w;
    static constexpr const char* kDishes[] = {"bubbleDragonSteak", "royalFeast",
                                              "stewedFrogLegs",    "rawAngler",
                                              "fairyFricasee",     "crownRoastOfMole",
                                              "dudadiRazSurprise", "peanutButterAndJellyfish",
                                              "chilledDireWolf",   "blackenedBlackGryphonTail",
                                              "braisedWhelpsTail", "riceBalls"};
    unsigned colour = 0xff3060c0u;
    for (const char* dish : kDishes) {
        AddLoop(w, dish, {Standing(w, Disc(14, colour))}, 0.2f);
        colour += 0x00101008u;
    }
    return w.Build();
}

std::vector<uint8> OneLoop(const char* sequence, unsigned colour, int32 size) {
    Writer w;
    AddLoop(w, sequence, {Standing(w, Disc(size, colour))}, 0.2f);
    return w.Build();
}

constexpr uint16 kTypeGem = 137;
constexpr uint16 kTypeMoneyBag = 89, kTypeGemHolder = 302, kTypeWallGem = 373;
/// Spawn points sit 0.8 above the floor, where a resting gem's sprite stands.

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) && tbToolFiles::MakeDir(folder + "/battle", error) &&
           tbToolFiles::MakeDir(folder + "/effects", error) &&
           tbToolFiles::Write(folder + "/" + kGemsPath, GemsBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kGemBattlePath, BattleGemBundle(false), error) &&
           tbToolFiles::Write(folder + "/" + kFlyingGemBattlePath, BattleGemBundle(true), error) &&
           tbToolFiles::Write(folder + "/" + kLeechOrbPath, OrbBundle(kLeechColor, 8), error) &&
           tbToolFiles::Write(folder + "/" + kDarknessOrbPath, OrbBundle(kDarknessColor, 10), error) &&
           tbToolFiles::Write(folder + "/" + kBubblesPath, BubblesBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kLightningBallPath, LightningBallBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kTospelPath, tbSampleTospelFighter::FighterBundle(), error) &&
           WriteDeathDropBundles(folder, error);
}

bool WriteDeathDropBundles(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDir(folder + "/objects", error) || !tbToolFiles::MakeDir(folder + "/player", error))
        return false;
    for (int32 hero = 0; hero < 4; ++hero) {
        if (!tbToolFiles::Write(folder + "/" + kBagPaths[hero], BagBundle(kBagColors[hero]), error)) return false;
    }
    return tbToolFiles::Write(folder + "/" + kDeathGemPath, DeathGemBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kHolderPath, HolderBundle(kGlassColor), error) &&
           tbToolFiles::Write(folder + "/" + kBossHolderPath, HolderBundle(kBossGlassColor), error) &&
           tbToolFiles::Write(folder + "/" + kWallGemsPath, WallGemsBundle(), error) &&
           tbToolFiles::Write(folder + "/objects/food.anb", FoodBundle(), error) &&
           tbToolFiles::Write(folder + "/objects/bloodSkullFinal.anb", OneLoop("idle", 0xff2020c0u, 14), error) &&
           tbToolFiles::Write(folder + "/objects/appleDevedid.anb", OneLoop("idle", 0xff2020a0u, 12), error) &&
           tbToolFiles::Write(folder + "/objects/carrotDevedid.anb", OneLoop("idle", 0xff2080e0u, 12), error) &&
           tbToolFiles::Write(folder + "/objects/chickenDevedid.anb", OneLoop("idle", 0xff80a0e0u, 12), error) &&
           tbToolFiles::Write(folder + "/player/sleepBubble.anb", OneLoop("idle", 0xc0f0e0d0u, 10), error);
}

void AddGems(tbLevelWriter& level, float left, float floorY) {
    for (int32 kind = 0; kind < 6; ++kind) {
        level.AddSpawnPoint(tbSamplePoints::At("gem_" + std::to_string(kind), kTypeGem, left + 1.6f * float(kind),
                                               floorY, {{"TYPE", std::to_string(kind)}, {"GRAVITY", "1"}}));
    }
    const float x = left + 10.0f;
    level.AddSpawnPoint(tbSamplePoints::At("gem_treasure", kTypeGem, x, floorY,
                                           {{"TYPE", "4"}, {"RIROZUDOID", "2"}, {"GRAVITY", "1"}}));
    level.AddSpawnPoint(tbSamplePoints::At("gem_floating", kTypeGem, x + 1.6f, floorY + 2.4f, {{"TYPE", "2"}}));
    level.AddSpawnPoint(tbSamplePoints::At("gem_time_3", kTypeGem, x + 3.2f, floorY,
                                           {{"TYPE", "3"}, {"TIME", "3.0"}, {"GRAVITY", "1"}}));
    level.AddSpawnPoint(tbSamplePoints::At("gem_time_6", kTypeGem, x + 4.8f, floorY,
                                           {{"TYPE", "5"}, {"TIME", "6.0"}, {"GRAVITY", "1"}}));
    // Further along, past the chests: a sparkle-in gem with its warning, one hanging in the air and
    // one that falls to the floor.
    const float far = left + 32.0f;
    level.AddSpawnPoint(
        tbSamplePoints::At("gem_sparkle", kTypeGem, far, floorY,
                           {{"TYPE", "1"}, {"SPARKLEIN", "1"}, {"SPARKLE_WARNING", "1"}, {"GRAVITY", "1"}}));
    level.AddSpawnPoint(tbSamplePoints::At("gem_nograv", kTypeGem, far + 2.0f, floorY + 3.2f,
                                           {{"TYPE", "0"}, {"SPARKLEIN", "1"}, {"NOGRAV", "1"}}));
    level.AddSpawnPoint(
        tbSamplePoints::At("gem_fall", kTypeGem, far + 4.0f, floorY + 4.0f, {{"TYPE", "3"}, {"GRAVITY", "1"}}));
}

void AddItemsAndBags(tbLevelWriter& level, float left, float floorY) {
    // Items of the first stage by their entity types: a small and a large magic pot, a song
    // scroll, an alchemist coin, a skull and a crown coin.
    static constexpr struct {
        const char* name;
        uint16 type;
    } kItems[] = {{"item_magic_small", 31}, {"item_magic_large", 32}, {"item_song", 72},
                  {"item_coin", 196},       {"item_skull", 242},      {"item_crown", 269}};
    float x = left;
    for (const auto& item : kItems) {
        std::vector<tbLevelWriter::Property> keys;
        if (item.type == 72) keys.push_back({"SONG", "3"});
        level.AddSpawnPoint(tbSamplePoints::At(item.name, item.type, x, floorY, keys));
        x += 1.6f;
    }
    // A bag left by an earlier death: 350 of player 0's money.
    tbLevelWriter::SpawnPoint bag = tbSamplePoints::At("bag_kept", kTypeMoneyBag, x + 1.0f, floorY + 1.6f, {});
    bag.param0 = 350.0f;
    bag.param1 = 0.0f;
    level.AddSpawnPoint(bag);
}

void AddWallGemAndHolder(tbLevelWriter& level, float wallGemX, float wallGemY, float holderX, float holderY) {
    // A point spawns its object kPointLift below where it is stored.
    level.AddSpawnPoint(tbSamplePoints::At("gem_holder", kTypeGemHolder, holderX, holderY, {{"LOOTDROP", "GEM"}}));
    level.AddSpawnPoint(
        tbSamplePoints::At("wall_gem", kTypeWallGem, wallGemX, wallGemY, {{"TYPE", "2"}, {"RIROZUDOID", "5"}}));
}

}  // namespace tbSamplePickups
