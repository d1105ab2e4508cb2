#include "tbSampleStorybookLevels.h"

#include <utility>
#include <vector>

#include "framework/GameStateTable.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleAirshipCrew.h"
#include "tbSampleArena.h"
#include "tbSampleCinemaCast.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleStorybookLevels {

namespace {

constexpr uint32 kTalkTilePixels = 16;
constexpr uint32 kTalkRoomW = 25, kTalkRoomH = 15;
constexpr int32 kTalkRoomPixelsW = int32(kTalkRoomW * kTalkTilePixels);
constexpr int32 kTalkRoomPixelsH = int32(kTalkRoomH * kTalkTilePixels);
constexpr float kTalkLeft = -20.0f, kTalkTop = 12.0f;
constexpr uint16 kTalkTile = 0x8001;
constexpr uint32 kTalkGroundColour = 0xff405060u;
constexpr uint16 kTalkTypeNpc = 90, kTalkTypeController = 367, kTalkTypeWheel = 397;
constexpr uint32 kShipColour = 0xff3060a0u, kFancyColour = 0xff40a0d0u, kStatueColour = 0xff909090u;

struct TalkMember {
    const char* name;
    float x;
};

struct TalkLevel {
    int32 state;
    const char* base;
    std::vector<TalkMember> cast;
};

const std::vector<TalkLevel>& Levels() {
    static const std::vector<TalkLevel> levels = {
        {GAMESTATE_ZVK_DADTALK_VUVAVARUV,
         "levels/coreZova/zvk_dadtalk_vuvavaruv",
         {{"zvk", -6.0f}, {"kp", 4.0f}, {"g1", -10.0f}, {"g2", 8.0f}}},
        {GAMESTATE_ZVK_DADTALK_VEVAVUZU,
         "levels/coreZova/zvk_dadtalk_vevavuzu",
         {{"zvk", -6.0f}, {"tr", 2.0f}, {"tr1", 5.0f}, {"villager", 9.0f}}},
        {GAMESTATE_ZVK_DADTALK_HAWFEL, "levels/coreZova/zvk_dadtalk_hawfel", {{"zvk", -4.0f}, {"hawfel", 4.0f}}},
    };
    return levels;
}

std::vector<tbLevelWriter::Shape> TalkGround() {
    return {tbSamplePoints::Box(kTalkLeft, -kTalkLeft, kFloorTop, kFloorTop - 3.2f)};
}

tbLayerWriter TalkLayers() {
    tbLayerWriter w(kTalkTilePixels, kTalkRoomW, kTalkRoomH);
    const uint32 ground = tbSampleArena::AddPlainTile(w, kTalkTilePixels, kTalkGroundColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const tbSampleArena::Grid grid = {kTalkTilePixels,       kTalkRoomW,       kTalkRoomH,     1, -kTalkRoomPixelsW / 2,
                                      -kTalkRoomPixelsH / 2, kTalkLeft + 0.8f, kTalkTop - 0.8f};
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_MAIN", ground, uv, TalkGround(), kTalkTile));
    return w;
}

tbLevelWriter TalkLevelFile(const TalkLevel& level) {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, TalkGround()});
    w.AddCollisionLayer(
        {"rooms", 0, 0x4, {{-kTalkRoomPixelsW / 2, -kTalkRoomPixelsH / 2, kTalkRoomPixelsW, kTalkRoomPixelsH, 0, 0}}});
    w.AddSpawnPoint(
        tbSampleArena::Permanent(tbSamplePoints::At("storybookController", kTalkTypeController, 0.0f, 0.0f, {}, 0.0f)));
    for (const TalkMember& m : level.cast) {
        const std::vector<tbLevelWriter::Property> keys = {
            {"animResource", tbSampleCinemaCast::kPath}, {"animSequence", "idle"}, {"npcName", m.name}};
        w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At(m.name, kTalkTypeNpc, m.x, kFloorTop, keys)));
    }
    return w;
}

/// A boss introduction's own scenery: a tile layer of one colour over boxes, at a depth.
struct IntroLayer {
    const char* name;
    uint32 colour;
    std::vector<tbLevelWriter::Shape> boxes;
    f32 depth;
};

/// A boss introduction level: its state and file, the scenery its script moves, the collision
/// layers it switches and whether it carries the crew search's odd figures.
struct IntroLevel {
    int32 state;
    const char* base;
    std::vector<IntroLayer> layers;
    std::vector<tbLevelWriter::CollisionLayer> collision;
    bool oddFigures;
};

// The door the scripts bash stands a little right of the spot the players walk up to.
constexpr float kDoorLeft = 12.8f, kDoorRight = 14.4f, kDoorTop = kFloorTop + 6.0f;
constexpr uint32 kDoorColour = 0xff6a4020u, kCrackColour = 0xff3a2010u, kChainColour = 0xff808080u;
constexpr uint32 kCastleColour = 0xff505868u, kVineColour = 0xff30a040u, kGlassColour = 0xffa0e0f0u;

tbLevelWriter::Shape DoorBox(float left, float right, float top, float bottom = kFloorTop) {
    return tbSamplePoints::Box(left, right, top, bottom);
}

tbLevelWriter::CollisionLayer Solid(const char* name, std::vector<tbLevelWriter::Shape> boxes) {
    return {name, 0x1, 0x2, std::move(boxes)};
}

const std::vector<IntroLevel>& IntroLevels() {
    const tbLevelWriter::Shape door = DoorBox(kDoorLeft, kDoorRight, kDoorTop);
    static const std::vector<IntroLevel> levels = {
        {GAMESTATE_ZVK_BOSSINTRO_VUVAVARUV,
         "levels/coreZova/zvk_bossintro_vuvavaruv",
         {{"PF_BG_Castle", kCastleColour, {DoorBox(10.4f, 20.0f, kDoorTop + 4.8f)}, 12.0f},
          {"PF_Doorframe_Back", kCastleColour, {DoorBox(12.0f, 15.2f, kDoorTop + 0.8f)}, 11.0f},
          {"PF_DOOR", kDoorColour, {door}, 9.0f},
          {"PF_DoorCrack1", kCrackColour, {DoorBox(13.2f, 14.0f, kDoorTop - 1.6f, kFloorTop + 1.6f)}, 8.5f},
          {"PF_DoorCrack2", kCrackColour, {DoorBox(12.8f, 14.4f, kDoorTop - 3.2f, kFloorTop + 0.8f)}, 8.4f},
          {"chains1", kChainColour, {DoorBox(12.8f, 14.4f, kDoorTop - 2.4f, kDoorTop - 3.2f)}, 8.0f},
          {"chains2", kChainColour, {DoorBox(12.8f, 14.4f, kDoorTop - 4.0f, kDoorTop - 4.8f)}, 8.0f},
          {"PF_Doorframe_Front", kCastleColour, {DoorBox(12.0f, 12.8f, kDoorTop + 0.8f)}, 7.0f}},
         {Solid("no_climb", {door})},
         true},
        {GAMESTATE_ZVK_BOSSINTRO_VEVAVUZU,
         "levels/coreZova/zvk_bossintro_vevavuzu",
         {{"bossTreeDoor", kDoorColour, {door}, 9.0f}},
         {Solid("no_climb", {door})},
         false},
        {GAMESTATE_ZVK_BOSSINTRO_HAWFEL,
         "levels/coreZova/zvk_bossintro_hawfel",
         {{"PF_DOOR_BACK", kCastleColour, {DoorBox(12.0f, 15.2f, kDoorTop + 0.8f)}, 11.0f},
          {"PF_DOOR_L", kDoorColour, {DoorBox(kDoorLeft, 13.6f, kDoorTop)}, 9.0f},
          {"PF_DOOR_R", kDoorColour, {DoorBox(13.6f, kDoorRight, kDoorTop)}, 9.0f},
          {"PFMG_DOOR", kCastleColour, {DoorBox(12.0f, 15.2f, kDoorTop + 1.6f, kDoorTop)}, 8.5f},
          {"vines", kVineColour, {DoorBox(12.4f, 14.8f, kDoorTop - 0.8f, kDoorTop - 2.4f)}, 8.0f},
          {"vines2", kVineColour, {DoorBox(12.4f, 14.8f, kDoorTop - 3.2f, kDoorTop - 4.8f)}, 8.0f}},
         // The castle's hard ground is a ledge over the door, the door frame's top cannot be
         // climbed, and the door itself stays open once the scene has begun.
         {Solid("collision_hard_castle", {DoorBox(10.4f, 20.0f, kDoorTop + 4.0f, kDoorTop + 2.4f)}),
          Solid("no_climb", {DoorBox(12.0f, 15.2f, kDoorTop + 1.6f, kDoorTop)}), Solid("collision_hard_door", {door})},
         false},
        {GAMESTATE_ZVK_BOSSINTRO_HESMALIN,
         "levels/coreZova/zvk_bossintro_hesmalin",
         {{"door", kCastleColour, {DoorBox(18.4f, 20.0f, kDoorTop)}, 6.0f},
          {"door_side", kCastleColour, {DoorBox(17.6f, 18.4f, kDoorTop)}, 6.0f},
          {"PF3_Window", kGlassColour, {DoorBox(kDoorLeft, kDoorRight, kDoorTop + 2.4f, kDoorTop - 0.8f)}, 9.0f},
          {"PF_Window_Right", kGlassColour, {DoorBox(13.6f, kDoorRight, kDoorTop + 2.4f, kDoorTop - 0.8f)}, 9.0f},
          {"PF_Left_Window", kGlassColour, {DoorBox(kDoorLeft, 13.2f, kDoorTop + 2.4f, kDoorTop - 0.8f)}, 9.0f},
          {"PF_WindowR_Cover", kCastleColour, {DoorBox(14.4f, 15.2f, kDoorTop + 2.4f, kDoorTop - 0.8f)}, 7.0f}},
         // The window is a pane above the players' heads, closed behind them once they are in.
         {Solid("collision_hard_window", {DoorBox(kDoorLeft, kDoorRight, kDoorTop + 2.4f, kDoorTop - 0.8f)})},
         false},
    };
    return levels;
}

/// The introductions' ground reaches past the door, so that the players walk on through it.
std::vector<tbLevelWriter::Shape> IntroGround() {
    return {tbSamplePoints::Box(-24.0f, 48.0f, kFloorTop, kFloorTop - 3.2f)};
}

/// The airship's six layers, each a band of the deck with its own depth, and the level's scenery.
tbLayerWriter BossIntroLayers(const IntroLevel& level) {
    tbLayerWriter w(kTalkTilePixels, kTalkRoomW, kTalkRoomH);
    const uint32 ground = tbSampleArena::AddPlainTile(w, kTalkTilePixels, kTalkGroundColour);
    const uint32 ship = tbSampleArena::AddPlainTile(w, kTalkTilePixels, kShipColour);
    const uint32 fancy = tbSampleArena::AddPlainTile(w, kTalkTilePixels, kFancyColour);
    const uint32 statue = tbSampleArena::AddPlainTile(w, kTalkTilePixels, kStatueColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const tbSampleArena::Grid grid = {kTalkTilePixels,       kTalkRoomW,       kTalkRoomH,     1, -kTalkRoomPixelsW / 2,
                                      -kTalkRoomPixelsH / 2, kTalkLeft + 0.8f, kTalkTop - 0.8f};
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_MAIN", ground, uv, IntroGround(), kTalkTile));
    const std::vector<tbLevelWriter::Shape> deck = {
        tbSamplePoints::Box(-8.0f, 8.0f, kFloorTop + 4.0f, kFloorTop + 2.4f)};
    w.AddLayer(tbSampleArena::SolidLayer(grid, "Airship", ship, uv, deck, kTalkTile, 3.0f));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "AirshipWheel", ship, uv, {}, kTalkTile, 2.5f));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "Airship_fancy1", fancy, uv, deck, kTalkTile, 3.0f));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "Airship_fancy2", fancy, uv, deck, kTalkTile, 3.0f));
    const std::vector<tbLevelWriter::Shape> statues = {
        tbSamplePoints::Box(-6.0f, -4.4f, kFloorTop + 8.0f, kFloorTop + 4.0f)};
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_BG0_STATUE_CARD", statue, uv, statues, kTalkTile, 6.0f));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_BG0_STATUE_MERIT", statue, uv, statues, kTalkTile, 6.5f));
    for (const IntroLayer& layer : level.layers) {
        const uint32 image = tbSampleArena::AddPlainTile(w, kTalkTilePixels, layer.colour);
        w.AddLayer(tbSampleArena::SolidLayer(grid, layer.name, image, uv, layer.boxes, kTalkTile, layer.depth));
    }
    return w;
}

/// One figure standing on the airship's deck, with its bundle and, for a stand-in, its other look.
tbLevelWriter::SpawnPoint DeckFigure(const char* name, float x, const char* bundle, const char* altLook = nullptr) {
    std::vector<tbLevelWriter::Property> keys = {{"animResource", bundle}, {"animSequence", "idle"}, {"npcName", name}};
    if (altLook) keys.push_back({"animResource2", altLook});
    return tbSampleArena::Permanent(tbSamplePoints::At(name, kTalkTypeNpc, x, kFloorTop + 4.0f, keys));
}

/// A boss introduction: the storybook controller over the airship with its wheel, the player's
/// point on the deck, the helmsman and the rooster gentleman (crew rows 1 and 2), the door's
/// marker and collision; the first one also carries an absent recruit with a stand-in look, one
/// whose stand-in is the painter, and a figure of no crew row.
tbLevelWriter BossIntroLevelFile(const IntroLevel& level) {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, IntroGround()});
    for (const tbLevelWriter::CollisionLayer& layer : level.collision) w.AddCollisionLayer(layer);
    w.AddCollisionLayer(
        {"rooms", 0, 0x4, {{-kTalkRoomPixelsW / 2, -kTalkRoomPixelsH / 2, kTalkRoomPixelsW, kTalkRoomPixelsH, 0, 0}}});
    w.AddSpawnPoint(
        tbSampleArena::Permanent(tbSamplePoints::At("storybookController", kTalkTypeController, 0.0f, 0.0f, {}, 0.0f)));
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("wheel", kTalkTypeWheel, -2.0f, kFloorTop + 4.0f,
                                                                {{"animResource", tbSampleAirshipCrew::kPath}})));
    // The players ride in on the deck.
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("player", 1, 1.0f, kFloorTop + 6.0f, {})));
    w.AddSpawnPoint(DeckFigure("helmsman", -1.0f, "NPCs/airshipHelmsman.anb"));
    w.AddSpawnPoint(DeckFigure("rooster", 5.0f, "NPCs/roosterGentZova.anb"));
    if (level.oddFigures) {
        w.AddSpawnPoint(DeckFigure("pelmek", 2.0f, "NPCs/pelmek.anb", tbSampleAirshipCrew::kPath));
        w.AddSpawnPoint(DeckFigure("ghost", 3.0f, "NPCs/ghostDuelist.anb", "NPCs/painter.anb"));
        w.AddSpawnPoint(DeckFigure("passenger", 6.5f, tbSampleCinemaCast::kPath));
    }
    w.AddMarker(tbSamplePoints::At("door_pos", 0, 0.5f * (kDoorLeft + kDoorRight), kFloorTop, {}, 0.0f));
    return w;
}

}  // namespace

std::string LevelBase(int32 state) {
    for (const IntroLevel& level : IntroLevels()) {
        if (level.state == state) return level.base;
    }
    for (const TalkLevel& level : Levels()) {
        if (level.state == state) return level.base;
    }
    return std::string();
}

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    std::string longTalk;
    for (int32 line = 1; line <= 24; ++line) {
        if (line > 1) longTalk += "\n";
        longTalk += "Line " + std::to_string(line) + " of the hawfel talk.";
    }
    return {
        {"zova_dtalk_vuvavaruv_1", "Well done, my boy.\nThe kingdom is proud.\nNow fly on to the pond!"},
        {"zova_dtalk_vevavuzu_1", "The pond is free again.\nThe townsfolk cheer for you.\nOn to the ruins!"},
        {"zova_dtalk_hawfel_1", longTalk},
        {"zova_dtalk_1", "A king's work is never done."},
    };
}

bool Write(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/levels/coreZova", error) || !tbSampleCinemaCast::Write(folder, error)) {
        return false;
    }
    const tbLayerWriter layers = TalkLayers();
    for (const TalkLevel& level : Levels()) {
        const std::string base = folder + "/" + level.base;
        if (!TalkLevelFile(level).WriteFile(base + ".lvb", error) || !layers.WriteFile(base + ".ltb", error)) {
            return false;
        }
    }
    for (const IntroLevel& level : IntroLevels()) {
        const std::string base = folder + "/" + level.base;
        if (!BossIntroLevelFile(level).WriteFile(base + ".lvb", error) ||
            !BossIntroLayers(level).WriteFile(base + ".ltb", error)) {
            return false;
        }
    }
    return true;
}

}  // namespace tbSampleStorybookLevels
