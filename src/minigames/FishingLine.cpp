#include "minigames/FishingLine.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

namespace {
bool s_fishingLineLogged = false;
}

FishingLine::FishingLine(tbEnv* screen, tbActor*, tbAnimComponent*, const tbVector3& origin, int32 player)
    : tbActor(screen, nullptr), m_player(player) {
    SetPosition(origin);
    tbLogOnce(s_fishingLineLogged, "FishingLine: fishing is not built; the line comes back empty\n");
}

void FishingLine::Update(float dt) {
    tbActor::Update(dt);
    if (!IsDestroyPending()) Destroy();
}
