#include "tbSampleReaperEndingLevels.h"

#include <vector>

#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/gkWorld.h"
#include "tbSampleArena.h"
#include "tbSampleEndingLevels.h"
#include "tbSamplePoints.h"

namespace tbSampleReaperEndingLevels {

namespace {

using tbSampleEndingLevels::EndLevel;
using tbSampleEndingLevels::kEndTypeNpc;
using tbSampleEndingLevels::kFloorTop;

constexpr uint16 kReaperTypeSkiff = 276, kReaperTypeStorm = 126, kReaperTypeGiant = 128, kReaperTypeGhost = 136,
                 kReaperTypeMirror = 243;
/// The storm covers the whole street: three rooms of 25 x 15 tiles of 16 pixels.
constexpr float kReaperStormW = 1200.0f, kReaperStormH = 240.0f;

tbLevelWriter::SpawnPoint Storm() {
    tbLevelWriter::SpawnPoint storm = tbSampleArena::Permanent(
        tbSamplePoints::At("storm", kReaperTypeStorm, 0.0f, 0.0f, {{"NOSTARTSTRIKE", "1"}}, 0.0f));
    storm.param0 = kReaperStormW;
    storm.param1 = kReaperStormH;
    return storm;
}

tbLevelWriter::SpawnPoint Skiff(const char* name, float x, float y) {
    return tbSampleArena::Permanent(tbSamplePoints::At(
        name, kReaperTypeSkiff, x, y,
        {{"BEHAVIOR", "PATROL"}, {"PATROL_X", "2"}, {"PATROL_Y", "1"}, {"TIME_X", "5"}, {"TIME_Y", "3"}}));
}

const std::vector<EndLevel>& Levels() {
    static const std::vector<EndLevel> levels = {
        // The magic mirror's house: the mirror and its crack tile in the middle, windows either
        // side (those left of the mirror turned round by the scene), the mirror's glass layers.
        {GAMESTATE_CINEMA_ENDING_FLYBY_START,
         "levels/ending/credits_towerHub_devedid",
         {{"mirror", 0.0f, kReaperTypeMirror}},
         {},
         {{"magic_mirror", 0.0f}},
         {},
         {{"crack", "crack1", 0.8f, kFloorTop + 2.4f},
          {"window_a", "window1", -20.0f, kFloorTop + 3.2f},
          {"window_b", "window2", -10.0f, kFloorTop + 3.2f},
          {"window_c", "window3", 12.0f, kFloorTop + 3.2f},
          {"window_d", "window1", 24.0f, kFloorTop + 3.2f}},
         {"mirrorGlass1", "mirrorDepth1", "mirrorDepth2", "mirrorDepth3", "mirrorDepth4", "mirrorGlassCrack"}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_PR, "levels/ending/credits_flybyPr_devedid", {{"zvk", 4.0f}}, {}},
        // The lab hands pace inside the band the camera's path sweeps; the knight floats up
        // behind the alchemist.
        // The villagers come first: the scene looks for them among the level's first six NPCs.
        // The company marches in from the right onto the village; the giant and the ghosts
        // wait among them.
        {GAMESTATE_CINEMA_ENDING_FLYBY_DV,
         "levels/ending/credits_flybyDv_devedid",
         {{"npc0", -4.0f},
          {"npc1", -2.0f},
          {"npc2", 0.0f},
          {"npc3", 2.0f},
          {"npc4", 4.0f},
          {"npc5", 6.0f},
          {"groom", -14.0f},
          {"bride", -12.0f},
          {"giant", 30.0f, kReaperTypeGiant},
          {"ghost_0", 20.0f, kReaperTypeGhost, kFloorTop + 4.0f},
          {"ghost_1", 24.0f, kReaperTypeGhost, kFloorTop + 6.0f},
          {"ghost_2", 28.0f, kReaperTypeGhost, kFloorTop + 4.0f}},
         {},
         {{"enemies_low", 22.0f},
          {"enemies_high", 34.0f, kFloorTop + 2.0f},
          {"enemies_chase", 10.0f},
          {"house_wall", -12.0f, kFloorTop + 2.0f}}},
        // The queue stands left of the counter, the treasurer behind it.
        {GAMESTATE_CINEMA_ENDING_FLYBY_IW,
         "levels/ending/credits_flybyIw_devedid",
         {{"moneyLine", -8.0f},
          {"nelibKid", -6.0f},
          {"nelib", -4.0f},
          {"moneyLine", -2.0f},
          {"moneyFront", 0.0f},
          {"rirozudo", 11.5f}},
         {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_AL,
         "levels/ending/credits_flybyAl_devedid",
         {{"book", -24.0f},
          {"fat", -12.0f},
          {"girl", 0.0f},
          {"standard", 12.0f},
          {"devove", 20.0f},
          {"miniGameRuzeze", 24.0f}},
         {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_FM,
         "levels/ending/credits_flybyFm_devedid",
         {{"wmK", 8.0f, kEndTypeNpc, kFloorTop + 2.0f}, {"edge", 24.0f}},
         {},
         {},
         {},
         {},
         {},
         {Skiff("skiff_0", -4.0f, kFloorTop + 10.0f), Skiff("skiff_1", 16.0f, kFloorTop + 13.0f)}},
        // The village in panic: people at the windows above the street, street people pacing
        // along it (the last ones beyond the first view), the hesmalin's place over the roofs.
        {GAMESTATE_CINEMA_ENDING_ARMORY,
         "levels/ending/credits_armory_devedid",
         {{"windowFreak", -18.0f, kEndTypeNpc, kFloorTop + 4.0f},
          {"windowFreak", -6.0f, kEndTypeNpc, kFloorTop + 4.0f},
          {"windowFreak", 8.0f, kEndTypeNpc, kFloorTop + 4.0f},
          {"panic", -30.0f},
          {"panic", -14.0f},
          {"panic", 2.0f},
          {"panic", 36.0f}},
         {},
         {{"hesmalin_spawn", 20.0f, kFloorTop + 8.0f}},
         {},
         {},
         {"PF", "PF_BGClose", "CLOSE HOUSES", "MG1 CLOSETREES", "MG2", "MG3", "BG", "windows"}},
        // The dream by the camp fire: the fire burns where the camera's path begins, the reaper
        // rests beside it and the storm waits for his summons.
        {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE,
         "levels/ending/credits_devedidroom",
         {{"devedid", tbSampleEndingLevels::kPathLeft + 4.0f}},
         {},
         {},
         {},
         {},
         {},
         {Storm()}},
        // The reaper's room: he teleports in under a lightning strike and sits by the water.
        {GAMESTATE_CINEMA_ENDING_LOCKET,
         "levels/ending/credits_locket",
         {{"devedid", 0.0f}},
         {},
         {},
         {},
         {},
         {"waterFG", "PF", "ladder", "TORCH", "devedidRoom1", "devedidRoom2", "devedidRoomback", "PF_BG", "deepWater",
          "deepWaterBack", "fog", "mg1", "mg2", "BG"},
         {Storm()}},
        {GAMESTATE_CINEMA_ENDING_CORONATION,
         "levels/ending/credits_coronation_devedid",
         {{"towerRuzezeing", -14.0f},
          {"towerRuzezeing", -11.0f},
          {"towerRuzezeing", -8.0f},
          {"towerRuzezeing", 14.0f},
          {"towerRuzezeing", 17.0f},
          {"devedid", 0.0f},
          {"hesmalin", 6.0f, kEndTypeNpc, kFloorTop + 2.4f}},
         {},
         {},
         {},
         {},
         {},
         {Storm()}},
    };
    return levels;
}

}  // namespace

std::string LevelBase(int32 state) {
    for (const EndLevel& level : Levels()) {
        if (level.state == state) return level.base;
    }
    return std::string();
}

bool Write(const std::string& folder, std::string* error) {
    for (const EndLevel& level : Levels()) {
        // The name must be the one the gameplay world loads for the reaper, or the level is dead
        // data.
        const GameStateDef& row = g_gameStates[level.state];
        gkWorld::FileNames names = {};
        if (!gkWorld::MakeFileNames(level.state, row.levelPath, row.shortName, kPlayerType_Devedid, &names) ||
            std::string(names.levelFile) != std::string(level.base) + ".lvb") {
            if (error) *error = std::string("the reaper's level ") + level.base + " is not the one his world loads";
            return false;
        }
        if (!tbSampleEndingLevels::WriteLevel(folder, level.base, level, error)) return false;
    }
    return true;
}

}  // namespace tbSampleReaperEndingLevels
