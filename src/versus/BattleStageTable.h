#pragma once

#include "core/tbTypes.h"

/// One versus stage: its game state, its size and how the stage menus show it.
struct BattleStage {
    /// GAMESTATE_BLANK marks the random stage.
    int32 state;
    /// 0 small, 1 medium, 2 large.
    int32 sizeClass;
    const char* nameKey;
    const char* iconBundle;
    const char* iconAnim;
    /// -1 lets the icon anim play.
    int32 iconFrame;
    /// A sequence of the preview bundle.
    const char* previewAnim;
    const char* previewBundle;
    /// The stage's battle data file (its navigation and respawn layout for the battle core);
    /// null for the records that are no menu stage.
    const char* battleData;
    /// 1 when the random stage may draw it (`BattleSettings::PickRandomStage`'s first filter).
    uint8 filterA;
    /// 1 when the story run may play it (the second filter).
    uint8 filterB;
};

namespace BattleStageTable {
constexpr int32 kStageCount = 39;
enum SizeClass : int32 { kSize_Small = 0, kSize_Medium = 1, kSize_Large = 2 };

const BattleStage& GetStage(int32 index);
/// The first stage of that game state, null for any other state.
const BattleStage* Find(int32 state);
/// -1 for a state that is no versus stage.
int32 GetSizeClass(int32 state);
}  // namespace BattleStageTable

/// The stages in menu order; record 0 is the random stage.
extern const BattleStage g_battleStages[BattleStageTable::kStageCount];
