#pragma once

#include "core/tbTypes.h"

class gkEnvPlayer;

/// What the gear menus ask of a player beyond gkEnvPlayer: the tonics' maximum-health
/// bonus, the full-health test and equipping a sub-weapon. The game installs them at start;
/// while a part is null the menus treat the call as one they may not make (a tonic that needs
/// it is refused, a step equips nothing).
struct gkMenuPlayerHooks {
    /// Raises the player's bonus maximum health; `refill` fills the health, `notify` tells
    /// the HUD's health row.
    void (*addMaxHealth)(gkEnvPlayer* player, int32 amount, bool refill, bool notify) = nullptr;
    bool (*isAtFullHealth)(const gkEnvPlayer* player) = nullptr;
    /// Equips a sub-weapon slot or, for the alchemist, an arcana item.
    void (*setSubWeapon)(gkEnvPlayer* player, int32 type, bool check, bool clear, bool notify) = nullptr;

    static gkMenuPlayerHooks& Get();
};
