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

    /// The player's money (a second co-op player's is the first one's); without the hook the
    /// shops read the slot's.
    int32 (*getMoney)(const gkEnvPlayer* player) = nullptr;
    /// Lowers the money, never below 0, and writes it to the slot; `popup` shows the falling
    /// number after `delay` seconds.
    void (*spendMoney)(gkEnvPlayer* player, int32 amount, bool popup, f32 delay) = nullptr;
    /// Looks at the slot's collection and unlocks its hero's full-collection achievement when
    /// it is complete.
    void (*checkCompletionAchievements)() = nullptr;

    static gkMenuPlayerHooks& Get();
};
