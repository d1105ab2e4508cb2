#include "minigames/FishingLine.h"

#include "core/tbAssert.h"

namespace {
bool s_logged = false;
}

FishingLine::FishingLine(tbEnv* screen, tbActor*, tbAnimComponent*, const tbVector3& origin, int32 player)
    : tbActor(screen, nullptr), m_player(player) {
    SetPosition(origin);
    if (!s_logged) {
        s_logged = true;
        tbLog("FishingLine: fishing is not built; the line comes back empty\n");
    }
}

void FishingLine::Update(float dt) {
    tbActor::Update(dt);
    if (!IsDestroyPending()) Destroy();
}
