#pragma once

#include "core/tbTypes.h"

class ShopMenu;
class TabPage;
class tbComponent;
class tbRenderPass;
struct tbVector3;

/// What the pause screen's menus make of the card game, which lies above them: the deck
/// editor, the card page of the tab menu and a card to show. The game installs them at
/// start; a menu finds them null only in a program without the card game.
struct CardMenuHooks {
    /// A deck editor for the pause screen: the other passes hidden, the default pass, cancel
    /// off until its creator allows it; opened on `focusCardId` (-1 none).
    tbComponent* (*createDeckEditor)(int32 focusCardId) = nullptr;
    bool (*isDeckEditorDone)(const tbComponent* editor) = nullptr;
    void (*setDeckEditorCancel)(tbComponent* editor, bool allow) = nullptr;
    /// The card page; `component` receives the same object as the component its owner adds.
    TabPage* (*createCardTab)(tbRenderPass* pass, void* owner, tbComponent** component) = nullptr;
    /// A card object of the card game at a place, shown or hidden; null for an id it has not.
    tbComponent* (*createCard)(int32 cardId, tbRenderPass* pass, const tbVector3& at, bool visible) = nullptr;
    void (*showCard)(tbComponent* card, bool visible) = nullptr;
    /// The card merchant's shop, closed; with allStock every pack group is shown and unlocked.
    ShopMenu* (*createCardShop)(bool allStock) = nullptr;

    static CardMenuHooks& Get();
};
