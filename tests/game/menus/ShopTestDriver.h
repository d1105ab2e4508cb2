#pragma once

// Drives the shops the way their menu manager does (select, secondary, the confirmation's
// answer), a frame at a time, over a menu test scope.
#include <SDL.h>

#include "MenuTestScope.h"
#include "menus/ConfirmPrompt.h"
#include "menus/ShopMenu.h"
#include "menus/ShopMenuItem.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace ShopTestDriver {

template <class Menu>
inline void Frames(MenuTestScope& scope, Menu& menu, int32 frames) {
    for (int32 i = 0; i < frames; ++i) {
        scope.Frame();
        menu.Update(MenuTestScope::kStep);
    }
}

/// Opens the shop and runs it into browsing.
template <class Menu>
inline void OpenToBrowsing(MenuTestScope& scope, Menu& menu) {
    menu.Open();
    Frames(scope, menu, 3);
}

/// Answers the open confirmation and runs the frame that acts on it.
template <class Menu>
inline void Answer(MenuTestScope& scope, Menu& menu, bool yes) {
    ConfirmPrompt* prompt = menu.GetConfirm();
    if (!prompt) return;
    tbMenuItem* choice = prompt->GetMenuManager()->FindItemByName(yes ? "yes" : "no");
    prompt->OnSelectAction(choice->GetId());
    Frames(scope, menu, 2);
}

/// Chooses entry `index` of a shop and answers the confirmation.
inline void Buy(MenuTestScope& scope, ShopMenu& shop, int32 index, bool yes = true) {
    ShopMenuItem* entry = shop.GetEntry(index);
    if (!entry) return;
    shop.GetMenuManager()->SetSelection(entry->GetId(), true, false);
    // Past the guard after a message.
    Frames(scope, shop, 8);
    shop.OnSelectAction(entry->GetId());
    Frames(scope, shop, 2);
    Answer(scope, shop, yes);
}

/// Presses and releases a key over a few frames.
template <class Menu>
inline void Tap(MenuTestScope& scope, Menu& menu, int32 key) {
    scope.Key(key, true);
    Frames(scope, menu, 1);
    scope.Key(key, false);
    Frames(scope, menu, 1);
}

/// Waits out a message's guard and dismisses it.
template <class Menu>
inline void Dismiss(MenuTestScope& scope, Menu& menu) {
    Frames(scope, menu, 15);
    Tap(scope, menu, SDL_SCANCODE_K);
    // Past the moment after a message in which select is ignored.
    Frames(scope, menu, 10);
}

}  // namespace ShopTestDriver
