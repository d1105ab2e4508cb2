#include "game/MenuPlayerLinks.h"

#include "framework/gkMenuPlayerHooks.h"
#include "player/Player.h"

namespace {

// Every gameplay player is on the player base.
Player* AsPlayer(gkEnvPlayer* player) { return static_cast<Player*>(player); }

void AddMaxHealth(gkEnvPlayer* player, int32 amount, bool refill, bool notify) {
    if (player) AsPlayer(player)->AddMaxHealth(amount, refill, notify);
}

bool IsAtFullHealth(const gkEnvPlayer* player) {
    return player && static_cast<const Player*>(player)->IsAtFullHealth();
}

void SetSubWeapon(gkEnvPlayer* player, int32 type, bool check, bool clear, bool notify) {
    if (player) AsPlayer(player)->SetSubWeapon(type, check, clear, notify);
}

}  // namespace

void MenuPlayerLinks::Install() {
    gkMenuPlayerHooks& hooks = gkMenuPlayerHooks::Get();
    hooks.addMaxHealth = &AddMaxHealth;
    hooks.isAtFullHealth = &IsAtFullHealth;
    hooks.setSubWeapon = &SetSubWeapon;
}
