#include "towns/AirshipHatshopDirt.h"

#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SessionManager.h"

namespace {

bool HatshopDirtRiderHangs() { return g_sessionManager.GetHatRopeFlag() == 1; }

}  // namespace

AirshipHatshopDirt::AirshipHatshopDirt(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                       const tbVector3& extents, int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex) {
    const int32 state = tbGameFlow::GetState();
    if (state != GAMESTATE_ZVK_BALLOON_HAWFEL && state != GAMESTATE_CINEMA_ENDING_ARMORY && !HatshopDirtRiderHangs())
        SetFlag(kFlag_DestroyPending);
}

AirshipHatshopDirt::~AirshipHatshopDirt() = default;

void AirshipHatshopDirt::Update(float dt) {
    AnimTile::Update(dt);
    if (!HatshopDirtRiderHangs() && tbGameFlow::GetState() != GAMESTATE_CINEMA_ENDING_ARMORY &&
        GetClock() > 1.0f / 60.0f)
        SetFlag(kFlag_DestroyPending);
}
