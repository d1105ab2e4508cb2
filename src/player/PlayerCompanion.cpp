#include "player/PlayerCompanion.h"

#include "core/tbList.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"

PlayerCompanion::CreateFn PlayerCompanion::s_create = nullptr;

int32 PlayerCompanion::FindKind(gkEnv* screen, int32 playerIndex) {
    if (!screen) return -1;
    tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_Fairies));
    while (PlayerCompanion* companion = it.NextItem<PlayerCompanion>()) {
        if (companion->GetOwnerIndex() == playerIndex) return companion->GetCompanionKind();
    }
    return -1;
}

void PlayerCompanion::DismissAll(gkEnv* screen, int32 playerIndex) {
    if (!screen) return;
    tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_Fairies));
    while (PlayerCompanion* companion = it.NextItem<PlayerCompanion>()) {
        if (playerIndex < 0 || companion->GetOwnerIndex() == playerIndex) companion->Dismiss();
    }
}

void PlayerCompanion::FollowIntoMirror(gkEnv* screen) {
    if (!screen) return;
    tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_Fairies));
    while (PlayerCompanion* companion = it.NextItem<PlayerCompanion>()) {
        const gkEnvPlayer* owner = screen->GetActivePlayer(companion->GetOwnerIndex());
        if (owner && owner->IsActive()) companion->OnMirrorReady();
    }
}
