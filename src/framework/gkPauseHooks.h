#pragma once

#include "core/tbTypes.h"

class tbComponent;
class tbEnv;

/// Set while the game should hold everything (sound paused) when the window loses its focus
/// and the "pause on lost focus" option is on; cleared while a pause menu can open by itself
/// on the focus loss instead.
extern bool g_holdOnFocusLoss;

/// What the screens that run play take from the menus above the framework: the pause menu
/// they own, and the achievements checklist the pause menu opens. The game installs them at
/// start; a part left null is one the program lacks (a test without menus).
struct gkPauseHooks {
    /// A pause menu for `context` (0 a stage's HUD, 1 a level map, 2 a stage-exit warp, 3 and 4
    /// versus, 5 and 6 card matches); the owner updates it as a component.
    tbComponent* (*createPauseMenu)(int32 context, bool allowExitToMap) = nullptr;
    /// Whether a pause menu made there has closed (a stage-exit prompt that was answered).
    bool (*isPauseMenuClosed)(const tbComponent* menu) = nullptr;
    /// The inventory a stage's HUD owns; it listens for its own input while closed.
    tbComponent* (*createInventoryMenu)() = nullptr;
    /// The achievements checklist as reached from the pause menu.
    tbEnv* (*createAchievements)() = nullptr;
    /// Whether that checklist has been left.
    bool (*isAchievementsExiting)(const tbEnv* env) = nullptr;
    /// The body-swap settings shown over play; the pause menu updates the screen by hand.
    tbEnv* (*createBodySwap)() = nullptr;
    /// Whether that screen has closed, and whether its settings differ from the stored slot's.
    bool (*isBodySwapClosed)(const tbEnv* env) = nullptr;
    bool (*hasBodySwapChanged)(const tbEnv* env) = nullptr;

    /// The item information prompt of an item, opening after `delay` seconds; the HUD keeps
    /// it as a component until it reports finished.
    tbComponent* (*createItemInfoPrompt)(int32 itemType, f32 delay) = nullptr;
    bool (*isItemInfoPromptFinished)(const tbComponent* prompt) = nullptr;

    /// The versus sub-menus of a match's pause menu: the moves list, the practice menu (which
    /// asks both players for a pad with `joinBoth`), and the pause options (`openState` 3
    /// reviews the rules, 4 runs a controller sync). The pause menu keeps them as components.
    tbComponent* (*createBattleMoves)(int32 player) = nullptr;
    tbComponent* (*createBattlePractice)(int32 player, bool joinBoth) = nullptr;
    tbComponent* (*createBattleOptions)(int32 player, int32 openState, bool cancelToResume) = nullptr;
    /// The state of one of those sub-menus (0 once it has ended) and its leave request (the
    /// index of the player who asked to leave, 0 none).
    int32 (*getBattleMenuState)(const tbComponent* menu) = nullptr;
    int32 (*getBattleLeaveRequest)(const tbComponent* menu) = nullptr;
    /// Sends the practice menu's remembered selection back to its first row; every new pause
    /// menu calls it, so a practice menu opens on its resume row.
    void (*resetBattlePracticeSelection)() = nullptr;

    static gkPauseHooks& Get();
};
