#include "tbSampleSwitchRoom.h"

#include <string>
#include <utility>
#include <vector>

#include "tbSamplePoints.h"

namespace tbSampleSwitchRoom {

namespace {

constexpr uint16 kSwitchRoomLever = 26;
constexpr uint16 kSwitchRoomCountdownBlock = 36;
constexpr uint16 kSwitchRoomDirt = 162;
constexpr uint16 kSwitchRoomDirtBlock = 219;
constexpr uint16 kSwitchRoomBarrel = 217;
constexpr uint16 kSwitchRoomLog = 230;
constexpr uint16 kSwitchRoomButton = 231;
constexpr uint16 kSwitchRoomToggle = 232;
constexpr uint16 kSwitchRoomDig = 362;
constexpr uint16 kSwitchRoomJingle = 468;
constexpr float kSwitchRoomTile = 1.6f;
/// A wall button is turned a quarter.
constexpr float kSwitchRoomTurn = 1.5f;

tbLevelWriter::SpawnPoint SwitchRoomPoint(const std::string& name, uint16 type, float x, float y,
                                          std::vector<tbLevelWriter::Property> keys, float lift = 0.0f) {
    return tbSamplePoints::At(name, type, x, y, std::move(keys), lift);
}

}  // namespace

void AddGymRoom(tbLevelWriter& level, float left, float floorY) {
    const float x = left;
    // Number 1: a floor button and a block button, and the log blocks they hold up.
    level.AddSpawnPoint(SwitchRoomPoint("button_1", kSwitchRoomButton, x + 2.4f, floorY + 0.4f, {{"ID", "1"}}));
    level.AddSpawnPoint(
        SwitchRoomPoint("button_1_block", kSwitchRoomButton, x + 5.6f, floorY, {{"ID", "1"}, {"S", "1"}}));
    tbLevelWriter::SpawnPoint wall =
        SwitchRoomPoint("button_1_wall", kSwitchRoomButton, x + 0.4f, floorY + 3.2f, {{"ID", "1"}});
    wall.param2 = kSwitchRoomTurn;
    level.AddSpawnPoint(wall);
    level.AddSpawnPoint(SwitchRoomPoint("log_1", kSwitchRoomLog, x + 8.0f, floorY + 3.2f, {{"ID", "1"}}));
    level.AddSpawnPoint(
        SwitchRoomPoint("log_1_on", kSwitchRoomLog, x + 9.6f, floorY + 3.2f, {{"ID", "1"}, {"ON", "1"}}));
    level.AddSpawnPoint(SwitchRoomPoint("log_1_wide", kSwitchRoomLog, x + 11.2f, floorY + 4.8f,
                                        {{"ID", "1"}, {"SIZE_X", "3"}, {"SIZE_Y", "2"}}));
    // Number 2: a toggle with the hidden art layer, and its log block.
    level.AddSpawnPoint(SwitchRoomPoint("toggle_2", kSwitchRoomToggle, x + 17.6f, floorY + 0.8f,
                                        {{"ID", "2"}, {"ART_LAYER", "PF_TOGGLE_ON"}}));
    level.AddSpawnPoint(
        SwitchRoomPoint("log_2", kSwitchRoomLog, x + 19.2f, floorY + 3.2f, {{"VERT", "1"}, {"ID", "2"}}));
    // The lever and the blocks of its countdown.
    level.AddSpawnPoint(SwitchRoomPoint("lever", kSwitchRoomLever, x + 22.4f, floorY + 0.8f, {{"TIME_ON", "6"}}));
    for (int i = 0; i < 4; ++i) {
        level.AddSpawnPoint(SwitchRoomPoint("countdown_" + std::to_string(i), kSwitchRoomCountdownBlock,
                                            x + 24.0f + kSwitchRoomTile * float(i), floorY + 2.4f + 0.8f * float(i),
                                            {{"TYPE", std::to_string(i % 4)}}));
    }
    // Secret dirt in the floor: a 2 x 2 block, two groups by "ID", and a barrel's tile.
    const float dirtY = floorY - kSwitchRoomTile;
    level.AddSpawnPoint(SwitchRoomPoint("dirt_block", kSwitchRoomDirtBlock, x + 29.6f, dirtY, {{"LAYER", "PF_MAIN"}}));
    for (int i = 0; i < 2; ++i) {
        level.AddSpawnPoint(SwitchRoomPoint("dirt_a" + std::to_string(i), kSwitchRoomDirt,
                                            x + 33.6f + kSwitchRoomTile * i, dirtY,
                                            {{"LAYER", "PF_MAIN"}, {"ID", "3"}}));
        level.AddSpawnPoint(SwitchRoomPoint("dirt_b" + std::to_string(i), kSwitchRoomDirt,
                                            x + 36.8f + kSwitchRoomTile * i, dirtY,
                                            {{"LAYER", "PF_MAIN"}, {"ID", "5"}}));
    }
    level.AddSpawnPoint(
        SwitchRoomPoint("dirt_barrel", kSwitchRoomDirt, x + 28.0f, dirtY, {{"LAYER", "PF_MAIN"}, {"BARREL", "1"}}));
    level.AddSpawnPoint(tbSamplePoints::At("dirt_barrel_keg", kSwitchRoomBarrel, x + 27.2f, floorY, {}));
    level.AddSpawnPoint(SwitchRoomPoint("secret_jingle", kSwitchRoomJingle, x + 30.4f, floorY - 3.2f, {}));
    // Dig groups of each kind, re-forming after their wait, and a rectangle of dirt.
    const char* const kinds[] = {"", "SAND", "DIRTDOUBLE"};
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 2; ++i) {
            std::vector<tbLevelWriter::Property> keys = {{"ID", std::to_string(10 + k)}, {"respawn", "3"}};
            if (*kinds[k]) keys.push_back({"TYPE", kinds[k]});
            level.AddSpawnPoint(SwitchRoomPoint("dig_" + std::to_string(k) + "_" + std::to_string(i), kSwitchRoomDig,
                                                x + 2.4f + 4.8f * float(k) + kSwitchRoomTile * float(i), floorY + 8.0f,
                                                std::move(keys)));
        }
    }
    tbLevelWriter::SpawnPoint rect =
        SwitchRoomPoint("dig_rect", kSwitchRoomDig, x + 18.4f, floorY + 8.8f, {{"RECT", "1"}, {"respawn", "3"}});
    rect.param0 = 48.0f;
    rect.param1 = 32.0f;
    level.AddSpawnPoint(rect);
}

}  // namespace tbSampleSwitchRoom
