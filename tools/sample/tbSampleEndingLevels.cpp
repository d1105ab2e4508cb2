#include "tbSampleEndingLevels.h"

#include <vector>

#include "framework/GameStateTable.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSampleCinemaCast.h"
#include "tbSamplePoints.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSampleEndingLevels {

namespace {

constexpr uint32 kEndTilePixels = 16;
constexpr uint32 kEndRoomW = 25, kEndRoomH = 15, kEndRooms = 3;
constexpr int32 kEndRoomPixelsW = int32(kEndRoomW * kEndTilePixels);
constexpr int32 kEndRoomPixelsH = int32(kEndRoomH * kEndTilePixels);
constexpr int32 kEndLeftPixels = -int32(kEndRooms) * kEndRoomPixelsW / 2;
constexpr int32 kEndTopPixels = -kEndRoomPixelsH / 2;
constexpr float kEndLeft = -60.0f, kEndTop = 12.0f;
constexpr uint16 kEndTile = 0x8001;
constexpr uint32 kEndGroundColour = 0xff506070u, kEndLadderColour = 0xff8060a0u;
constexpr uint16 kEndTypeChest = 20, kEndTypeNpc = 90, kEndTypeController = 166, kEndTypeCatapult = 178;

/// One member of a level's cast: by NPC name and spawn name alike, or an object of its own type.
struct EndMember {
    const char* name;
    float x;
    uint16 type = kEndTypeNpc;
};

struct EndLevel {
    int32 state;
    const char* base;
    std::vector<EndMember> cast;
    std::vector<const char*> markers;
};

const std::vector<EndLevel>& Levels() {
    static const std::vector<EndLevel> levels = {
        {GAMESTATE_CINEMA_ENDING_FLYBY_START, "levels/ending/credits_village", {}, {"wiltop"}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_PR,
         "levels/ending/credits_flybyPr",
         {{"zvk", -6.0f}, {"vudi", -2.0f}, {"zova", 2.0f}, {"devove", 6.0f}},
         {}},
        // A flyby with no scene of these heroes: the camera only flies.
        {GAMESTATE_CINEMA_ENDING_FLYBY_TR, "levels/ending/credits_flybyTr", {}, {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_DV,
         "levels/ending/credits_flybyDv",
         {{"gk", -20.0f}, {"vudi", 10.0f}, {"ss", 14.0f}, {"gs", 18.0f}, {"chest", 4.0f, kEndTypeChest},
          {"devedid", -10.0f}},
         {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_IW,
         "levels/ending/credits_flybyIw",
         {{"bag", -8.0f}, {"fish", -4.0f}, {"vudi", 0.0f}, {"rirozudo", 4.0f}, {"devove", 8.0f}},
         {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_AL,
         "levels/ending/credits_flybyAl",
         {{"magicGal", -12.0f}, {"devove", -8.0f}, {"potionMaster", -4.0f}, {"fiposk", 0.0f}, {"clone", -4.0f},
          {"zidev", 6.0f}, {"falkes", 12.0f}, {"catapult", 18.0f, kEndTypeCatapult}, {"launch_1", 20.0f},
          {"launch_2", 24.0f}, {"operator", 27.0f}},
         {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_LC,
         "levels/ending/credits_flybyLc",
         {{"sfk", -16.0f}, {"celebrate", -20.0f}, {"adventurer", -22.0f}, {"sunfel", 10.0f}, {"devove", 4.0f},
          {"vudi", 2.0f}},
         {}},
        {GAMESTATE_CINEMA_ENDING_D4D,
         "levels/ending/credits_d4d",
         {{"first", -6.0f}, {"second", 0.0f}, {"third", 6.0f}, {"ririr", 12.0f}},
         {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_FM,
         "levels/ending/credits_flybyFm",
         {{"flower", -8.0f}, {"lady", -5.0f}, {"hifen", -2.0f}, {"sambis", 1.0f}, {"horse", 4.0f}, {"dvk", 8.0f},
          {"table", 11.0f}},
         {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_CT,
         "levels/ending/credits_flybyCt",
         {{"boy", -10.0f}, {"girl", -8.0f}, {"armorer", -4.0f}, {"gorvin", -2.0f}, {"pumbis", 2.0f},
          {"pumbisBot", 2.0f}, {"devove", 24.0f}, {"vudi", -20.0f}},
         {}},
        {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, "levels/ending/credits_campfirePre", {}, {}},
        {GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, "levels/ending/credits_campfirePost", {}, {}},
    };
    return levels;
}

std::vector<tbLevelWriter::Shape> EndGround() {
    return {tbSamplePoints::Box(kEndLeft, -kEndLeft, kFloorTop, kFloorTop - 3.2f)};
}

tbLayerWriter EndLayers() {
    tbLayerWriter w(kEndTilePixels, kEndRoomW, kEndRoomH);
    const uint32 ground = tbSampleArena::AddPlainTile(w, kEndTilePixels, kEndGroundColour);
    const uint32 ladder = tbSampleArena::AddPlainTile(w, kEndTilePixels, kEndLadderColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const tbSampleArena::Grid grid = {kEndTilePixels, kEndRoomW,      kEndRoomH,       kEndRooms,
                                      kEndLeftPixels, kEndTopPixels, kEndLeft + 0.8f, kEndTop - 0.8f};
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_MAIN", ground, uv, EndGround(), kEndTile));
    // The citadel's ladder, lowered by its scene; the village's castle.
    w.AddLayer(tbSampleArena::SolidLayer(grid, "LADDER", ladder, uv,
                                         {tbSamplePoints::Box(20.0f, 21.6f, 8.0f, kFloorTop)}, kEndTile,
                                         tbSampleArena::kBehindHeroDepth));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "CASTLE", ladder, uv, {}, kEndTile, tbSampleArena::kBehindHeroDepth));
    return w;
}

tbLevelWriter EndLevelFile(const EndLevel& level) {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, EndGround()});
    std::vector<tbLevelWriter::Shape> rooms;
    for (uint32 r = 0; r < kEndRooms; ++r) {
        rooms.push_back({kEndLeftPixels + int32(r) * kEndRoomPixelsW, kEndTopPixels, kEndRoomPixelsW,
                         kEndRoomPixelsH, 0, 0});
    }
    w.AddCollisionLayer({"rooms", 0, 0x4, rooms});
    w.AddSpline(tbSplineWriter::Build(kPathName, {tbSplineWriter::Line(tbVector3(kPathLeft, kPathY, 0.0f),
                                                                       tbVector3(kPathRight, kPathY, 0.0f))}));
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At(
        "cameraController", kEndTypeController, kPathLeft, kPathY, {{"PATH", kPathName}, {"TIME", "16"}}, 0.0f)));
    for (const EndMember& m : level.cast) {
        std::vector<tbLevelWriter::Property> keys;
        if (m.type == kEndTypeNpc) {
            keys = {{"animResource", tbSampleCinemaCast::kPath}, {"animSequence", "idle"}, {"npcName", m.name}};
        }
        w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At(m.name, m.type, m.x, kFloorTop, keys)));
    }
    for (const char* marker : level.markers) {
        w.AddMarker(tbSampleArena::Permanent(tbSamplePoints::At(marker, 0, 0.0f, kFloorTop, {})));
    }
    return w;
}

}  // namespace

std::string LevelBase(int32 state) {
    for (const EndLevel& level : Levels()) {
        if (level.state == state) return level.base;
    }
    return std::string();
}

bool Write(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/levels/ending", error) || !tbSampleCinemaCast::Write(folder, error)) {
        return false;
    }
    const tbLayerWriter layers = EndLayers();
    for (const EndLevel& level : Levels()) {
        const std::string base = folder + "/" + level.base;
        if (!EndLevelFile(level).WriteFile(base + ".lvb", error) || !layers.WriteFile(base + ".ltb", error)) {
            return false;
        }
        // The alchemist's ending loads its own copy of the flyby levels; each copy holds both
        // heroes' casts, and each scene finds only its own.
        const bool alchemistCopy = level.state >= GAMESTATE_CINEMA_ENDING_FLYBY_PR &&
                                   level.state <= GAMESTATE_CINEMA_ENDING_FLYBY_END &&
                                   level.state != GAMESTATE_CINEMA_ENDING_FLYBY_TR;
        if (alchemistCopy && (!EndLevelFile(level).WriteFile(base + "_devove.lvb", error) ||
                              !layers.WriteFile(base + "_devove.ltb", error))) {
            return false;
        }
    }
    return true;
}

}  // namespace tbSampleEndingLevels
