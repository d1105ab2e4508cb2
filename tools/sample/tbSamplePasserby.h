#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The street's passers-by: "dialogue/passerby.stb" with its header row, the village's two
/// groups (rows "a1", "a2" and the fish head "a3"; "b1" the spear viking), the reaper's group
/// ("S_ID1", "S_ID29", "S_ID30") and the king's ("L_ID1", "L_ID7"), each row one line of
/// "loctext/dialogue.stb"; and the bundles their speakers name, each with "idle", "walk" and a
/// "world_collision" box (the second villager's walk bobs with "sineY"; the spear viking has "duh").
namespace tbSamplePasserby {

constexpr const char* kTablePath = "dialogue/passerby.stb";
constexpr const char* kVillagerA = "NPCs/passerbyA.anb";
constexpr const char* kVillagerB = "NPCs/passerbyB.anb";
constexpr const char* kFishHead = "NPCs/fishHead.anb";
constexpr const char* kSpearViking = "NPCs/spearViking.anb";
/// The passers-by's width in pixels (tenths of a unit); their feet stand at the origin.
constexpr int32 kWidth = 10, kHeight = 18;
/// Walking speeds of rows "a1", "a2" and "b1" in units per second.
constexpr f32 kSpeedA1 = 2.0f, kSpeedA2 = 1.5f, kSpeedB1 = 2.0f;

/// One row of the table and the speaker row it names.
struct Row {
    const char* id;
    const char* speaker;
    const char* text;
    const char* speed;
    const char* animSpeed;
    const char* palette;
};
const std::vector<Row>& Rows();
/// (speaker key, bundle) of the speakers the rows name.
const std::vector<std::pair<std::string, std::string>>& Speakers();

std::vector<uint8> Table();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSamplePasserby
