#pragma once

#include "core/tbTypes.h"

class tbComponent;

/// What the areas below the card game (asset manager, pickups, chests) ask of its card data. The game
/// installs them at start; one left null answers as a game without card data.
struct CardDataHooks {
    /// The card with that name; 0 when none has it or no card data is loaded.
    int32 (*findCard)(const char* name) = nullptr;
    /// A card of a group (1 to 4) drawn by rarity; with preferNew only cards the slot never
    /// had. 0 when no card qualifies or no card data is loaded.
    int32 (*pickRandomCard)(int32 group, bool preferNew) = nullptr;
    /// The card battle with that name has been won in the slot; false without card data.
    bool (*isBattleWon)(const char* name) = nullptr;
    /// The card may be owned only once (its unique flag); false without card data.
    bool (*isUniqueCard)(int32 card) = nullptr;
    /// The index of the card battle with that name; -1 when none has it or no card data is loaded.
    int32 (*findBattle)(const char* name) = nullptr;
    /// The speaker key (a hash of the speaker table) of the card battle at an index; 0 when
    /// the card data has no such battle.
    uint32 (*getBattleSpeakerKey)(int32 battleIndex) = nullptr;
    /// Loads the card data unless it is loaded already.
    void (*loadCardData)() = nullptr;
    /// Palettes were reloaded: the card data's resident bundles drop their palette-bound frames.
    void (*dropAnimOverrides)() = nullptr;
    /// The two-player card menu, made and not yet opened; its owner adds it to itself, then
    /// calls `openMultiplayerMenu`. Null without the card game.
    tbComponent* (*createMultiplayerMenu)() = nullptr;
    void (*openMultiplayerMenu)(tbComponent* menu) = nullptr;
    bool (*isMultiplayerMenuClosed)(const tbComponent* menu) = nullptr;

    static CardDataHooks& Get();
};

/// The level marker the king sits down at for a card match; null means "chair". A card table's
/// opponent names its own seat while it talks.
extern const char* g_cardSeatMarkerName;
/// An enemy's card duel is running: giving it up ends the level as a death.
extern bool g_enemyCardDuel;
