// The versus stage table: 39 stages, the random stage first, every other one a battle state.
#include <gtest/gtest.h>

#include "framework/GameStateTable.h"
#include "versus/BattleStageTable.h"

namespace BattleStageTableTests {

namespace {

TEST(BattleStageTable, StagesAndTheirSizes) {
    EXPECT_EQ(g_battleStages[0].state, GAMESTATE_BLANK);
    for (int32 i = 1; i < BattleStageTable::kStageCount; ++i) {
        const BattleStage& stage = BattleStageTable::GetStage(i);
        EXPECT_EQ(g_gameStates[stage.state].screenMode, kScreenMode_Battle) << stage.state;
        EXPECT_GE(stage.sizeClass, 0);
        EXPECT_LE(stage.sizeClass, 2);
        EXPECT_STREQ(stage.iconBundle, "menus/battleLevelSelect.anb");
    }
    const struct {
        int32 state, size;
    } cases[] = {{GAMESTATE_BATTLE_CINDER_CITADEL, 2},
                 {GAMESTATE_BATTLE_COLOSSEUM, 0},
                 {GAMESTATE_BATTLE_SKY_GALLEON, 1},
                 {GAMESTATE_PLAINS, -1}};
    for (const auto& c : cases) EXPECT_EQ(BattleStageTable::GetSizeClass(c.state), c.size) << c.state;
    EXPECT_STREQ(BattleStageTable::Find(GAMESTATE_BATTLE_CINDER_CITADEL)->previewAnim, "largeCinderCitadel");
}

}  // namespace

}  // namespace BattleStageTableTests
