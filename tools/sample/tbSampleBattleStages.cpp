#include "tbSampleBattleStages.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "framework/GameStateTable.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"
#include "versus/BattleStageTable.h"

namespace tbSampleBattleStages {
namespace {

/// The floor colours the stages take in turn, so that two stages do not look alike side by side.
constexpr uint32 kBattleStagesColours[] = {0xff7a6a58u, 0xff58707au, 0xff6a7a58u, 0xff7a5870u, 0xff807050u};

tbLevelWriter BattleStagesLevel() {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, tbSampleArena::OneRoomSolids(kFloorTop)});
    w.AddCollisionLayer({"rooms", 0, 0x4, {tbSampleArena::OneRoomRect()}});
    for (int i = 0; i < 4; ++i) {
        tbLevelWriter::SpawnPoint marker = tbSamplePoints::At("RESPAWNER" + std::to_string(i + 1), 0, kRespawnerX[i],
                                                              kFloorTop + kRespawnerRise, {}, 0.0f);
        marker.param0 = kRespawnerX[i] < 0.0f ? 1.0f : -1.0f;
        w.AddMarker(tbSampleArena::Permanent(marker));
    }
    return w;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    const tbLevelWriter level = BattleStagesLevel();
    int32 written = 0;
    for (int32 i = 0; i < BattleStageTable::kStageCount; ++i) {
        const int32 state = BattleStageTable::GetStage(i).state;
        if (state < 0 || state >= kGameStateCount) continue;
        const GameStateDef& def = g_gameStates[state];
        if (!def.shortName[0] || !def.levelPath[0]) continue;
        // A stage another writer made (or one of the table's repeated states) stays as it is.
        const std::string pak = std::string(def.shortName) + ".pak";
        struct stat info;
        if (stat((folder + "/" + pak).c_str(), &info) == 0) continue;
        const std::string levelPath = std::string(def.levelPath) + ".lvb";
        const std::string layerPath = std::string(def.levelPath) + ".ltb";
        const uint32 colour = kBattleStagesColours[uint32(written++) % TB_ARRAY_SIZE(kBattleStagesColours)];
        if (!tbSampleArena::WritePak(folder, pak.c_str(), levelPath.c_str(), level, layerPath.c_str(),
                                     tbSampleArena::OneRoomLayers(kFloorTop, colour), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace tbSampleBattleStages
