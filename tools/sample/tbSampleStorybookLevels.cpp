#include "tbSampleStorybookLevels.h"

#include <vector>

#include "framework/GameStateTable.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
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
constexpr uint16 kTalkTypeNpc = 90, kTalkTypeController = 367;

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

}  // namespace

std::string LevelBase(int32 state) {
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
    return true;
}

}  // namespace tbSampleStorybookLevels
