#include "tbSampleStorybookLevels.h"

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
    const tbSampleArena::Grid grid = {kTalkTilePixels, kTalkRoomW,      kTalkRoomH,       1,
                                      -kTalkRoomPixelsW / 2, -kTalkRoomPixelsH / 2, kTalkLeft + 0.8f, kTalkTop - 0.8f};
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_MAIN", ground, uv, TalkGround(), kTalkTile));
    return w;
}

tbLevelWriter TalkLevelFile(const TalkLevel& level) {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, TalkGround()});
    w.AddCollisionLayer({"rooms", 0, 0x4, {{-kTalkRoomPixelsW / 2, -kTalkRoomPixelsH / 2, kTalkRoomPixelsW,
                                            kTalkRoomPixelsH, 0, 0}}});
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("storybookController", kTalkTypeController, 0.0f, 0.0f, {}, 0.0f)));
    for (const TalkMember& m : level.cast) {
        const std::vector<tbLevelWriter::Property> keys = {
            {"animResource", tbSampleCinemaCast::kPath}, {"animSequence", "idle"}, {"npcName", m.name}};
        w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At(m.name, kTalkTypeNpc, m.x, kFloorTop, keys)));
    }
    return w;
}

/// The airship's six layers, each a band of the deck with its own depth.
tbLayerWriter BossIntroLayers() {
    tbLayerWriter w(kTalkTilePixels, kTalkRoomW, kTalkRoomH);
    const uint32 ground = tbSampleArena::AddPlainTile(w, kTalkTilePixels, kTalkGroundColour);
    const uint32 ship = tbSampleArena::AddPlainTile(w, kTalkTilePixels, kShipColour);
    const uint32 fancy = tbSampleArena::AddPlainTile(w, kTalkTilePixels, kFancyColour);
    const uint32 statue = tbSampleArena::AddPlainTile(w, kTalkTilePixels, kStatueColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const tbSampleArena::Grid grid = {kTalkTilePixels, kTalkRoomW,      kTalkRoomH,       1,
                                      -kTalkRoomPixelsW / 2, -kTalkRoomPixelsH / 2, kTalkLeft + 0.8f, kTalkTop - 0.8f};
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_MAIN", ground, uv, TalkGround(), kTalkTile));
    const std::vector<tbLevelWriter::Shape> deck = {tbSamplePoints::Box(-8.0f, 8.0f, kFloorTop + 4.0f, kFloorTop + 2.4f)};
    w.AddLayer(tbSampleArena::SolidLayer(grid, "Airship", ship, uv, deck, kTalkTile, 3.0f));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "AirshipWheel", ship, uv, {}, kTalkTile, 2.5f));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "Airship_fancy1", fancy, uv, deck, kTalkTile, 3.0f));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "Airship_fancy2", fancy, uv, deck, kTalkTile, 3.0f));
    const std::vector<tbLevelWriter::Shape> statues = {tbSamplePoints::Box(-6.0f, -4.4f, kFloorTop + 8.0f, kFloorTop + 4.0f)};
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_BG0_STATUE_CARD", statue, uv, statues, kTalkTile, 6.0f));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_BG0_STATUE_MERIT", statue, uv, statues, kTalkTile, 6.5f));
    return w;
}

/// One figure standing on the airship's deck, with its bundle and, for a stand-in, its other look.
tbLevelWriter::SpawnPoint DeckFigure(const char* name, float x, const char* bundle, const char* altLook = nullptr) {
    std::vector<tbLevelWriter::Property> keys = {{"animResource", bundle}, {"animSequence", "idle"}, {"npcName", name}};
    if (altLook) keys.push_back({"animResource2", altLook});
    return tbSampleArena::Permanent(tbSamplePoints::At(name, kTalkTypeNpc, x, kFloorTop + 4.0f, keys));
}

/// The first boss introduction: the storybook controller over the airship with its wheel and a
/// crew of every kind the crew search meets: the helmsman and the rooster gentleman (rows 1 and
/// 2), an absent recruit with a stand-in look, one whose stand-in is the painter, and a figure
/// of no crew row.
tbLevelWriter BossIntroLevelFile() {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, TalkGround()});
    w.AddCollisionLayer({"rooms", 0, 0x4, {{-kTalkRoomPixelsW / 2, -kTalkRoomPixelsH / 2, kTalkRoomPixelsW,
                                            kTalkRoomPixelsH, 0, 0}}});
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("storybookController", kTalkTypeController, 0.0f, 0.0f, {}, 0.0f)));
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At(
        "wheel", kTalkTypeWheel, -2.0f, kFloorTop + 4.0f, {{"animResource", tbSampleAirshipCrew::kPath}})));
    // The players ride in on the deck.
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("player", 1, 1.0f, kFloorTop + 6.0f, {})));
    w.AddSpawnPoint(DeckFigure("helmsman", -1.0f, "NPCs/airshipHelmsman.anb"));
    w.AddSpawnPoint(DeckFigure("rooster", 5.0f, "NPCs/roosterGentZova.anb"));
    w.AddSpawnPoint(DeckFigure("pelmek", 2.0f, "NPCs/pelmek.anb", tbSampleAirshipCrew::kPath));
    w.AddSpawnPoint(DeckFigure("ghost", 3.0f, "NPCs/ghostDuelist.anb", "NPCs/painter.anb"));
    w.AddSpawnPoint(DeckFigure("passenger", 6.5f, tbSampleCinemaCast::kPath));
    return w;
}

constexpr const char* kBossIntroBase = "levels/coreZova/zvk_bossintro_vuvavaruv";

}  // namespace

std::string LevelBase(int32 state) {
    if (state == GAMESTATE_ZVK_BOSSINTRO_VUVAVARUV) return kBossIntroBase;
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
    const std::string boss = folder + "/" + kBossIntroBase;
    return BossIntroLevelFile().WriteFile(boss + ".lvb", error) && BossIntroLayers().WriteFile(boss + ".ltb", error);
}

}  // namespace tbSampleStorybookLevels
