#include "menus/AlchemyTonic.h"

#include "app/tbGameFlow.h"
#include "framework/DevoveItemTable.h"
#include "framework/MenuSound.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkMenuPlayerHooks.h"
#include "framework/gkWorld.h"

namespace AlchemyTonic {
namespace {

constexpr int32 kBubble = 2;

bool IsFull(const gkEnvPlayer* player) {
    const gkMenuPlayerHooks& hooks = gkMenuPlayerHooks::Get();
    if (hooks.isAtFullHealth) return hooks.isAtFullHealth(player);
    return player->GetCombatHealth() >= f32(player->GetMaxHealth());
}

void RefreshHud(const gkEnvPlayer* player) {
    gkEnv* env = gkWorld::Exists() ? gkWorld::GetInstance()->GetEnv() : nullptr;
    gkEnvHud* hud = env && player ? env->GetHud(player->GetPlayerIndex()) : nullptr;
    if (hud) hud->Refresh();
}

void UseOne(SaveData& slot) {
    // Guarded here too: the count is unsigned and must never wrap.
    if (slot.uPlayerPotion > 0) --slot.uPlayerPotion;
    g_sessionManager.GetLevelState().m_newItem = true;
    ++slot.rStats[kTonicStatistic];
}

}  // namespace

int32 GetMaxHealth() {
    const SaveData& slot = SaveManager::GetSaveSlot();
    return 8 + kBubble * int32(slot.uPlayerHealthUpgrade + slot.uPlayerHealthSpecial);
}

bool IsAllowed(const gkEnvPlayer* player) {
    if (!player || player->IsInDeathState() || !gkWorld::Exists()) return false;
    const gkWorld* world = gkWorld::GetInstance();
    return world->GetEnv() && (world->IsPauseAllowed() || world->IsInventoryForced()) && world->IsMenuGateOpen() &&
           !tbGameFlow::HasTransition();
}

Result Drink(gkEnvPlayer* player, tbSoundComponent& sound, int32 refusalScene) {
    SaveData& slot = SaveManager::GetSaveSlot();
    if (slot.uPlayerPotion == 0) {
        MenuSound::Play(sound, kSound_Refused, refusalScene);
        return kResult_NoneHeld;
    }
    if (!IsAllowed(player)) {
        MenuSound::Play(sound, kSound_Refused, refusalScene);
        DevoveItemTable::MarkSeen(kTonicItem);
        return kResult_NotNow;
    }
    if (GetMaxHealth() < kMaxHealthLimit) {
        UseOne(slot);
        ++slot.uPlayerHealthSpecial;
        DevoveItemTable::MarkSeen(kTonicItem);
        const gkMenuPlayerHooks& hooks = gkMenuPlayerHooks::Get();
        if (hooks.addMaxHealth) hooks.addMaxHealth(player, kBubble, false, true);
        RefreshHud(player);
        MenuSound::Play(sound, kSound_Drunk, MenuSound::kScene_Interface);
        return kResult_MaxHealthRaised;
    }
    if (IsFull(player)) {
        MenuSound::Play(sound, kSound_Refused, MenuSound::kScene_Interface);
        return kResult_FullHealth;
    }
    player->Heal(kBubble);
    UseOne(slot);
    MenuSound::Play(sound, kSound_Drunk, MenuSound::kScene_Interface);
    RefreshHud(player);
    return kResult_Healed;
}

}  // namespace AlchemyTonic
