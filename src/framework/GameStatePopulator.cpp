#include "framework/GameStatePopulator.h"

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/GameStateTable.h"
#include "framework/MenuWorld.h"

namespace {

constexpr int32 kBuilderSlots = 6;
GameStatePopulator::WorldBuilder s_builders[kBuilderSlots] = {};

}  // namespace

void GameStatePopulator::SetWorldBuilder(int32 worldType, WorldBuilder builder) {
    TB_ASSERT(worldType >= 0 && worldType < kBuilderSlots, "world type %i", worldType);
    if (worldType == kWorldType_Menu) return;
    s_builders[worldType] = builder;
}

GameStatePopulator::WorldBuilder GameStatePopulator::GetWorldBuilder(int32 worldType) {
    if (worldType < 0 || worldType >= kBuilderSlots) return nullptr;
    return s_builders[worldType];
}

tbWorld* GameStatePopulator::CreateWorld(int32 worldType, const char* levelPath, int32 screenMode) {
    ControllerLight::SetAllPriorities(ControllerLight::kPriority_Reset);
    switch (worldType) {
        case kWorldType_Gameplay:
        case kWorldType_DevMenu: {
            WorldBuilder builder = GetWorldBuilder(worldType);
            if (!builder) {
                tbLog("No world is registered for world type %d\n", worldType);
                return nullptr;
            }
            return builder(levelPath, screenMode);
        }
        case kWorldType_Menu: return new MenuWorld(0);
        default: return nullptr;
    }
}

tbWorld* GameStatePopulator::CreateWorldForState(int32 previousState, int32 newState) {
    (void)previousState;
    tbLog("World for game state %d\n", newState);
    AssetManager::GetInstance()->LoadBattleAssets(newState);
    TB_ASSERT(newState >= 0 && newState < kGameStateCount, "game state %i", newState);
    const GameStateDef& row = g_gameStates[newState];
    tbWorld* world = CreateWorld(row.worldType, row.levelPath, row.screenMode);
    if (!world) {
        TB_ASSERT_TEXT("pWorld", "game state %i (%s) builds no world", newState, row.enumName);
        return nullptr;
    }
    tbGameFlow::AddWorld(world);
    return world;
}
