#include "guests/GuestSectionPlayers.h"

#include "framework/gkEnv.h"
#include "framework/gkEnvChallenge.h"
#include "objects/LevelObjectUtil.h"
#include "player/Player.h"

bool GuestSectionPlayers::AreAllOut(const tbEnv* env) {
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(const_cast<tbEnv*>(env));
    if (!screen || screen->GetActiveCount() == 0) return false;
    for (int32 i = 0; i < screen->GetActiveCount(); ++i) {
        const gkEnvPlayer* player = screen->GetActivePlayer(i);
        if (player && !player->IsInDeathState()) return false;
    }
    return true;
}

void GuestSectionPlayers::SetControl(tbEnv* env, bool on) {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    if (!screen) return;
    for (int32 i = 0; i < screen->GetActiveCount(); ++i)
        if (gkEnvPlayer* player = screen->GetActivePlayer(i)) player->SetInputEnabled(on);
}

bool GuestSectionPlayers::ShowChallengeClear(tbEnv* env) {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    if (!screen || !screen->IsModeChallenge() || !screen->GetChallengeManager()) return false;
    screen->GetChallengeManager()->ShowClear(false);
    if (Player* first = dynamic_cast<Player*>(screen->GetActivePlayer(0))) first->PlayCampaignSound();
    return true;
}
