#include "tbSampleTownResidents.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbPakWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"
#include "tbSampleSongs.h"
#include "tbToolFiles.h"

namespace tbSampleTownResidents {
namespace {

using Writer = tbAnbBundleWriter;
using Property = tbLevelWriter::Property;

constexpr uint16 kTypePlayer = 1;
constexpr uint16 kTypeWarp = 2;
constexpr uint16 kTypeBard = 169;
constexpr uint16 kTypeShopSign = 191;
constexpr uint16 kTypeTutorial = 215;
constexpr uint16 kTypeMusician = 222;
constexpr uint16 kTypeShadowKid = 248;
constexpr uint16 kTypeMerchant = 326;
constexpr uint16 kTypeRat = 437;
constexpr uint16 kModePermanent = 3;

struct ResidentSequence {
    const char* name;
    int32 frames;
    float seconds;
    /// A bool node on the frames from `nodeFrom` on (none when null).
    const char* node = nullptr;
    int32 nodeFrom = 0;
};

struct ResidentLook {
    const char* path;
    int32 width, height;
    uint32 colour;
    std::vector<ResidentSequence> sequences;
};

std::vector<uint8> BuildResident(const ResidentLook& look) {
    Writer w;
    int32 shade = 0;
    for (const ResidentSequence& s : look.sequences) {
        const int32 sequence = w.AddSequence(s.name);
        for (int32 i = 0; i < s.frames; ++i) {
            // Each pose a little lighter, so that a sequence can be told apart on screen.
            const uint32 colour = look.colour + uint32((shade++ % 4) * 0x080808);
            const int32 frame = w.AddFrame(Writer::SolidPicture(look.width, look.height, colour), -look.width * 0.5f,
                                           -float(look.height));
            if (s.node && i >= s.nodeFrom) w.AddFrameNode(frame, Writer::Node::Bool(s.node, true));
            w.AddSequenceFrame(sequence, frame, s.seconds);
        }
    }
    const float hx = look.width * 0.5f, hy = look.height * 0.5f;
    w.AddBundleNode(Writer::Node::Point("top", 0.0f, -float(look.height) - 4.0f));
    w.AddBundleNode(Writer::Node::Point("mouth", 2.0f, -float(look.height) + 6.0f));
    w.AddBundleNode(Writer::Node::Point("note_point", 4.0f, -float(look.height) - 2.0f));
    w.AddBundleNode(Writer::Node::Rect("world_collision", 0.0f, hy, hx, hy));
    w.AddBundleNode(Writer::Node::Rect("defense_collision", 0.0f, hy, hx + 2.0f, hy + 2.0f));
    return w.Build();
}

const std::vector<ResidentLook>& Looks() {
    static const std::vector<ResidentLook> looks = {
        {kMusicianPath,
         16,
         28,
         0xff40a060u,
         {{"idle", 2, 0.4f},
          {"talk", 2, 0.2f},
          {"music1", 2, 0.25f},
          {"music2", 2, 0.25f},
          {"music3", 2, 0.25f},
          {"celebrate", 2, 0.2f},
          {"longIdle", 4, 0.2f},
          {"paperGet", 4, 0.1f},
          {"bombGet", 4, 0.1f},
          {"bombExplode", 12, 0.1f, "open", 2}}},
        {"objects/storeSign.anb", 24, 16, 0xff3070b0u, {{"idle", 2, 0.5f}, {"hit", 6, 0.08f}}},
        {"objects/storeSignFancy.anb", 28, 18, 0xff30a0d0u, {{"idleFancy", 2, 0.5f}, {"hitFancy", 6, 0.08f}}},
        {"levels/tilesets/shipHub/animatedTiles/witchBell.anb",
         12,
         16,
         0xff20b0e0u,
         {{"idle", 2, 0.5f}, {"hit", 6, 0.08f}}},
        {"NPCs/ratActor.anb",
         14,
         8,
         0xff606070u,
         {{"idle", 2, 0.3f},
          {"idle2", 2, 0.3f},
          {"idle3", 2, 0.3f},
          {"idle4", 2, 0.3f},
          {"walk", 4, 0.08f},
          {"skid", 3, 0.08f},
          {"jump", 1, 0.2f}}},
        {kMerchantPath,
         16,
         26,
         0xff2090c0u,
         {{"idle", 2, 0.4f},
          {"talk", 2, 0.2f},
          {"cheer", 2, 0.2f},
          {"idleOff", 1, 0.5f},
          {"keySpin", 4, 0.08f},
          {"turnOn", 4, 0.1f},
          {"move", 2, 0.1f},
          {"turn", 2, 0.1f},
          {"phaseIdle", 1, 0.5f},
          {"phaseIn", 4, 0.1f},
          {"phaseOut", 4, 0.1f}}},
        {"NPCs/devoveMinion.anb",
         10,
         14,
         0xffc040b0u,
         {{"idle", 2, 0.4f}, {"throw", 2, 0.1f}, {"jump", 1, 0.2f}, {"bombJump", 1, 0.2f}, {"doubleJump", 4, 0.1f}}},
    };
    return looks;
}

tbLevelWriter::SpawnPoint Point(const char* name, uint16 type, float x, float y, std::vector<Property> properties) {
    tbLevelWriter::SpawnPoint p = tbSamplePoints::At(name, type, x, y, std::move(properties));
    p.mode = kModePermanent;
    p.param0 = 1.0f;
    p.param1 = 1.0f;
    return p;
}

// The relic course's end: one screen, the four merchants and the door at the right.
constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels);
constexpr int32 kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW / 2;
constexpr int32 kTopPixels = -kRoomPixelsH / 2;
constexpr float kLeft = -20.0f, kTop = 12.0f;
constexpr float kRelicGround = -8.8f;
constexpr uint16 kTile = 0x8001;
constexpr uint32 kGroundColour = 0xff506070u, kDoorColour = 0xff2040a0u;
constexpr uint32 kDoorColumn = 23, kDoorTiles = 5;

using tbSamplePoints::Box;

tbLevelWriter RelicLevel() {
    tbLevelWriter w;
    const std::vector<tbLevelWriter::Shape> ground = {Box(kLeft, -kLeft, kRelicGround, kRelicGround - 3.2f)};
    w.AddCollisionLayer({"ground", 0x1, 0x2, ground});
    w.AddCollisionLayer({"rooms", 0, 0x4, {{kLeftPixels, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0}}});
    const float doorX = kLeft + 1.6f * float(kDoorColumn);
    w.AddCollisionLayer(
        {"collision_hard_door", 0x1, 0x2, {Box(doorX, doorX + 1.6f, kRelicGround + 1.6f * kDoorTiles, kRelicGround)}});
    w.AddSpawnPoint(Point("player", kTypePlayer, -16.0f, kRelicGround, {}));
    const std::vector<Property> common = {{"animResource", kMerchantPath},
                                          {"animSequence", "idle"},
                                          {"shop", "relic"},
                                          {"LOOTDROP", kRelicLoot},
                                          {"price", "300"},
                                          {"dialogBuy", "relicGuy_bought_01"},
                                          {"dialogNoBuy", "relicGuy_noBuy_01"}};
    auto merchant = [&](const char* name, float x, std::vector<Property> extra) {
        std::vector<Property> properties = common;
        properties.insert(properties.end(), extra.begin(), extra.end());
        w.AddSpawnPoint(Point(name, kTypeMerchant, x, kRelicGround, properties));
    };
    merchant("merchant", -10.0f, {{"dialog", "relicGuy_greet_01"}});
    merchant("merchantOff", -3.0f, {{"dialogOff", "relicGuy_off_01"}, {"dialog", "relicGuy_on_01"}});
    merchant("merchantGhost", 4.0f, {{"ghost", "TRUE"}, {"dialog", "relicGuy_ghost_01"}});
    merchant("merchantEnd", 11.0f, {{"END", "TRUE"}, {"dialog", "relicGuy_end_01"}});
    // The way out behind the door: only once the bought relic has raised it can the hero reach
    // the exit, which counts the course and goes back to the map.
    w.AddSpawnPoint(Point("exit", kTypeWarp, doorX + 2.4f, kRelicGround + 1.2f, {}));
    return w;
}

tbLayerWriter RelicLayers() {
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 ground = tbSampleArena::AddPlainTile(w, kTilePixels, kGroundColour);
    const uint32 door = tbSampleArena::AddPlainTile(w, kTilePixels, kDoorColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const tbSampleArena::Grid grid = {kTilePixels, kRoomW,     kRoomH,       1,
                                      kLeftPixels, kTopPixels, kLeft + 0.8f, kTop - 0.8f};
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_MAIN", ground, uv,
                                         {Box(kLeft, -kLeft, kRelicGround, kRelicGround - 3.2f)}, kTile));
    const float doorX = kLeft + 1.6f * float(kDoorColumn);
    w.AddLayer(tbSampleArena::SolidLayer(
        grid, "PF_DOOR", door, uv, {Box(doorX, doorX + 1.6f, kRelicGround + 1.6f * kDoorTiles, kRelicGround)}, kTile));
    return w;
}

}  // namespace

void AddSquare(tbLevelWriter& w, float centreX, float groundY) {
    w.AddSpawnPoint(Point("bard", kTypeBard, centreX - 12.0f, groundY,
                          {{"animResource", tbSampleSongs::kBardPath}, {"animSequence", "idle"}, {"npcName", "bard"}}));
    w.AddSpawnPoint(Point("shopSign", kTypeShopSign, centreX - 6.0f, groundY + 4.0f, {}));
    w.AddSpawnPoint(Point("bellSign", kTypeShopSign, centreX + 6.0f, groundY + 4.0f, {{"WITCH", "TRUE"}}));
    w.AddSpawnPoint(Point("rat", kTypeRat, centreX - 2.0f, groundY, {}));
    w.AddSpawnPoint(Point("ratTop", kTypeRat, centreX + 2.0f, groundY, {{"TOP", "TRUE"}}));
    w.AddSpawnPoint(Point("sepiaKid", kTypeShadowKid, centreX + 10.0f, groundY, {{"SEPIA", "TRUE"}}));
    w.AddSpawnPoint(Point("runningKid", kTypeShadowKid, centreX + 14.0f, groundY,
                          {{"runAround", "TRUE"}, {"animSequence", "run2"}}));
}

void AddMusician(tbLevelWriter& w, float x, float groundY) {
    w.AddSpawnPoint(
        Point("vivavo", kTypeMusician, x, groundY,
              {{"animResource", kMusicianPath}, {"animSequence", "idle"}, {"npcName", "vivavo"}, {"SONG", "5"}}));
}

void AddTutorial(tbLevelWriter& w, float x, float groundY) {
    w.AddSpawnPoint(Point("tutorial", kTypeTutorial, x, groundY, {}));
}

bool Write(const std::string& folder, std::string* error) {
    for (const ResidentLook& look : Looks()) {
        if (!tbToolFiles::MakeDirsFor(folder + "/" + look.path, error) ||
            !tbToolFiles::Write(folder + "/" + look.path, BuildResident(look), error))
            return false;
    }
    const std::vector<uint8> layers = RelicLayers().Build(error);
    if (layers.empty()) return false;
    // The alchemist reads the course from files of her own; its merchants are the same.
    const std::vector<uint8> level = RelicLevel().Build();
    tbPakWriter pak, alchemist;
    return pak.AddFile(kRelicLevelPath, level, false, error) && pak.AddFile(kRelicLayerPath, layers, false, error) &&
           pak.WriteFile(folder + "/" + kRelicPak, error) &&
           alchemist.AddFile("levels/event/relic_1_devove.lvb", level, false, error) &&
           alchemist.AddFile("levels/event/relic_1_devove.ltb", layers, false, error) &&
           alchemist.WriteFile(folder + "/relic_1_devove.pak", error);
}

}  // namespace tbSampleTownResidents
