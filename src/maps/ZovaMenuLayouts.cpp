#include "maps/ZovaMenuLayouts.h"

#include "framework/GameStateTable.h"
#include "maps/ZovaMapNodes.h"

namespace {

constexpr uint32 kGlassFlashColours[] = {0xff3b1222u, 0xffc42840u, 0xfffc4868u, 0xfffc789cu};
constexpr int32 kTowerFirstRow = 5;
constexpr int32 kTowerLastRow = 6;

int32 CountStageBits(uint64 progress) { return __builtin_popcountll(progress & ZovaMenuLayouts::kStageBits); }

}  // namespace

int32 ZovaMenuLayouts::GetDestinationCount(uint32 mapReached) {
    return mapReached > uint32(ZovaMapNodes::kDestinationCount) ? ZovaMapNodes::kDestinationCount : int32(mapReached);
}

f32 ZovaMenuLayouts::GetDestinationX(int32 count, int32 index) {
    return f32(4 - count) * kTravelSpacing / 2.0f - 5.8f + kTravelSpacing * f32(index);
}

int32 ZovaMenuLayouts::GetNeighbour(int32 count, int32 index, int32 direction) {
    if (count <= 0) return 0;
    if (direction == 3) return index == 0 ? count - 1 : index - 1;
    return (index + 1) % count;
}

bool ZovaMenuLayouts::IsMirrorRowListed(int32 row, uint64 progress, bool demo) {
    if (row < 0 || row >= kMirrorRows) return false;
    const int32 gameState = ZovaMapNodes::kMirrorStages[row].gameState;
    if (demo) return gameState == GAMESTATE_PLAINS || gameState == GAMESTATE_DERELICT_FRIGATE;
    const bool allStages = CountStageBits(progress) >= 8;
    if (gameState == GAMESTATE_TOWER_OF_END_1) return allStages;
    if (gameState == GAMESTATE_TOWER_OF_END_4) return allStages && (progress & kTowerKeyBit) != 0;
    return true;
}

int32 ZovaMenuLayouts::ListMirrorRows(uint64 progress, bool demo, int32* rows) {
    int32 count = 0;
    for (int32 row = 0; row < kMirrorRows; ++row) {
        if (IsMirrorRowListed(row, progress, demo)) rows[count++] = row;
    }
    return count;
}

f32 ZovaMenuLayouts::GetMirrorItemX(int32 count, int32 index) {
    return f32(11 - count) * kMirrorSpacing / 2.0f - 13.5f + kMirrorSpacing * f32(index);
}

int32 ZovaMenuLayouts::GetMirrorFirstRow(uint32 previousNode, bool demo, int32 lastStage, uint64 progress) {
    int32 row = previousNode < uint32(kMirrorRows) ? int32(previousNode) : -1;
    if (demo) row = kMirrorDemoRow;
    if (lastStage >= 0) row = lastStage;
    if (IsMirrorRowListed(row, progress, demo)) return row;
    if (IsMirrorRowListed(kMirrorDefaultRow, progress, demo)) return kMirrorDefaultRow;
    int32 rows[kMirrorRows];
    return ListMirrorRows(progress, demo, rows) > 0 ? rows[0] : -1;
}

int32 ZovaMenuLayouts::GetMirrorArrival(uint64 progress, bool stageComplete, uint32 dialogueFlags) {
    const int32 stages = CountStageBits(progress);
    if (stages == 6 && !stageComplete && !(dialogueFlags & kDialogue_RadarMet)) return kArrival_Radar;
    if (stages == 3 && !stageComplete && !(dialogueFlags & kDialogue_AcolyteMet)) return kArrival_Acolyte;
    return kArrival_Stage;
}

bool ZovaMenuLayouts::IsTowerRow(int32 row) { return row >= kTowerFirstRow && row <= kTowerLastRow; }

uint32 ZovaMenuLayouts::GetGlassFlashColour(f32 clock) { return kGlassFlashColours[int32(clock * 0.5f) & 3]; }
