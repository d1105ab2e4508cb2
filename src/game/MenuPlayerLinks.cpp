#include "game/MenuPlayerLinks.h"

#include "framework/gkMenuPlayerHooks.h"
#include "pickups/ItemPickup.h"
#include "player/Player.h"

namespace {

// Every gameplay player is on the player base.
Player* MenuPlayerLinksAsPlayer(gkEnvPlayer* player) { return static_cast<Player*>(player); }

void AddMaxHealth(gkEnvPlayer* player, int32 amount, bool refill, bool notify) {
    if (player) MenuPlayerLinksAsPlayer(player)->AddMaxHealth(amount, refill, notify);
}

bool IsAtFullHealth(const gkEnvPlayer* player) {
    return player && static_cast<const Player*>(player)->IsAtFullHealth();
}

void SetSubWeapon(gkEnvPlayer* player, int32 type, bool check, bool clear, bool notify) {
    if (player) MenuPlayerLinksAsPlayer(player)->SetSubWeapon(type, check, clear, notify);
}

int32 GetMoney(const gkEnvPlayer* player) { return player ? static_cast<const Player*>(player)->GetSharedMoney() : 0; }

// The falling number shows at once: no caller asks for a delay.
void SpendMoney(gkEnvPlayer* player, int32 amount, bool popup, f32) {
    if (player) MenuPlayerLinksAsPlayer(player)->SpendMoney(amount, popup);
}

}  // namespace

void MenuPlayerLinks::Install() {
    gkMenuPlayerHooks& hooks = gkMenuPlayerHooks::Get();
    hooks.addMaxHealth = &AddMaxHealth;
    hooks.isAtFullHealth = &IsAtFullHealth;
    hooks.setSubWeapon = &SetSubWeapon;
    hooks.getMoney = &GetMoney;
    hooks.spendMoney = &SpendMoney;
    hooks.checkCompletionAchievements = [] { ItemPickup::CheckFullUpgrades(false); };
}
