#include "objects/MacePlatformHooks.h"

#include <new>

#include "enemies/ChainMace.h"
#include "objects/AngleBouncer.h"
#include "physics/tbPhysicsCharacterBox2D.h"

namespace {

EnemyEntity* Make(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, const tbVector3& scale) {
    // The bouncer's facing vector reads x above 0 as left; the mace's scale reads it as right.
    const tbVector3 facing(scale.x < 0.0f ? 1.0f : -1.0f, scale.y, scale.z);
    return new (std::nothrow) AngleBouncer(env, point, position, facing, false);
}
void Hold(EnemyEntity* platform, tbActor* mace) { static_cast<AngleBouncer*>(platform)->AttachToHolder(mace); }
void Place(EnemyEntity* platform, const tbVector3& point) {
    static_cast<AngleBouncer*>(platform)->PlaceOnHolder(point);
}
void Release(EnemyEntity* platform) { static_cast<AngleBouncer*>(platform)->Release(); }
bool IsHeld(const EnemyEntity* platform) {
    // Held from the moment it is attached, though its state changes on its next update.
    auto& state = const_cast<EnemyEntity*>(platform)->GetStateComponent();
    if (state.IsStatePending()) return state.GetPendingState() == AngleBouncer::kState_Held;
    return state.GetState() == AngleBouncer::kState_Held;
}
tbPhysicsComponentBox2D* Body(const EnemyEntity* platform) {
    return static_cast<const AngleBouncer*>(platform)->GetBody();
}

constexpr ChainMace::PlatformHooks kHooks = {&Make, &Hold, &Place, &Release, &IsHeld, &Body};

}  // namespace

void MacePlatformHooks::Install() { ChainMace::SetPlatformHooks(&kHooks); }
