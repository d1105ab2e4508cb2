#include "game/PauseScreens.h"

#include <new>

#include "devscreens/AchievementsEnv.h"
#include "framework/gkEnv.h"
#include "framework/gkPauseHooks.h"
#include "frontend/BattleMovesMenu.h"
#include "frontend/BattlePauseOptions.h"
#include "frontend/BattlePracticeMenu.h"
#include "frontend/BattleUnlocksEnv.h"
#include "frontend/BodySwapEnv.h"
#include "menus/ItemInfoPrompt.h"
#include "menus/InventoryMenu.h"
#include "menus/PauseMenu.h"

namespace {

tbComponent* CreatePauseMenu(int32 context, bool allowExitToMap) {
    return new (std::nothrow) PauseMenu(context, allowExitToMap);
}

bool IsPauseMenuClosed(const tbComponent* menu) { return !static_cast<const PauseMenu*>(menu)->IsOpen(); }

tbComponent* CreateInventoryMenu() { return new (std::nothrow) InventoryMenu(); }

// In a versus match the pause menu's checklist entry opens the versus unlocks list instead.
tbEnv* CreateAchievements() {
    if (g_currentEnv && g_currentEnv->IsModeBattle()) return new (std::nothrow) BattleUnlocksEnv(true);
    return new (std::nothrow) AchievementsEnv(true);
}

bool IsAchievementsExiting(const tbEnv* env) {
    if (const auto* unlocks = dynamic_cast<const BattleUnlocksEnv*>(env)) return unlocks->IsLeaving();
    return static_cast<const AchievementsEnv*>(env)->IsExiting();
}

tbEnv* CreateBodySwap() { return BodySwapEnv::Create(true, true); }

bool IsBodySwapClosed(const tbEnv* env) { return static_cast<const BodySwapEnv*>(env)->IsClosed(); }

bool HasBodySwapChanged(const tbEnv* env) { return static_cast<const BodySwapEnv*>(env)->HasChanged(); }

tbComponent* CreateItemInfoPrompt(int32 itemType, f32 delay) {
    ItemInfoPrompt* prompt =
        new (std::nothrow) ItemInfoPrompt(tbVector3(0.0f, 0.0f, 0.0f), itemType, 0, delay, false, -1);
    // A caller that asks for no delay gets the short one.
    if (prompt && delay <= 0.0f) prompt->SetShortDelay();
    return prompt;
}

bool IsItemInfoPromptFinished(const tbComponent* prompt) {
    return static_cast<const ItemInfoPrompt*>(prompt)->IsFinished();
}

tbComponent* CreateBattleMoves(int32 player) { return new (std::nothrow) BattleMovesMenu(false, player, 3); }

tbComponent* CreateBattlePractice(int32 player, bool joinBoth) {
    auto* practice = new (std::nothrow) BattlePracticeMenu(true, player, 3);
    if (!practice) return nullptr;
    practice->SetJoinBoth(joinBoth);
    practice->Update(0.0f);
    return practice;
}

tbComponent* CreateBattleOptions(int32 player, int32 openState, bool cancelToResume) {
    auto* options = new (std::nothrow) BattlePauseOptions(false, player, openState);
    if (options) options->SetCancelToResume(cancelToResume);
    return options;
}

int32 GetBattleMenuState(const tbComponent* menu) {
    if (auto* options = dynamic_cast<const BattlePauseOptions*>(menu))
        return options->IsIdle() ? 0 : options->GetState();
    if (auto* moves = dynamic_cast<const BattleMovesMenu*>(menu)) return moves->IsIdle() ? 0 : moves->GetState();
    if (auto* practice = dynamic_cast<const BattlePracticeMenu*>(menu))
        return practice->IsIdle() ? 0 : practice->GetState();
    return 0;
}

int32 GetBattleLeaveRequest(const tbComponent* menu) {
    if (auto* options = dynamic_cast<const BattlePauseOptions*>(menu)) return options->GetLeaveRequest();
    return 0;
}

}  // namespace

void PauseScreens::Install() {
    gkPauseHooks& hooks = gkPauseHooks::Get();
    hooks.createPauseMenu = &CreatePauseMenu;
    hooks.isPauseMenuClosed = &IsPauseMenuClosed;
    hooks.createInventoryMenu = &CreateInventoryMenu;
    hooks.createAchievements = &CreateAchievements;
    hooks.isAchievementsExiting = &IsAchievementsExiting;
    hooks.createBodySwap = &CreateBodySwap;
    hooks.isBodySwapClosed = &IsBodySwapClosed;
    hooks.hasBodySwapChanged = &HasBodySwapChanged;
    hooks.createItemInfoPrompt = &CreateItemInfoPrompt;
    hooks.isItemInfoPromptFinished = &IsItemInfoPromptFinished;
    hooks.createBattleMoves = &CreateBattleMoves;
    hooks.createBattlePractice = &CreateBattlePractice;
    hooks.createBattleOptions = &CreateBattleOptions;
    hooks.getBattleMenuState = &GetBattleMenuState;
    hooks.getBattleLeaveRequest = &GetBattleLeaveRequest;
    hooks.resetBattlePracticeSelection = &BattlePracticeMenu::ResetLastSelection;
}
