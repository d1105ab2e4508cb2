#include "objects/ThrowerObjectHooks.h"

#include <new>

#include "enemies/CrowBomberPotion.h"
#include "enemies/LizardManEnemy.h"
#include "objects/Bomb.h"
#include "objects/ConveyorBelt.h"

namespace {

/// A lit plain bomb of no player, thrown from the point.
tbActor* MakeDeathBomb(tbEnv* env, const tbVector3& position, const tbVector3& velocity) {
    auto* bomb = new (std::nothrow) Bomb(env, nullptr, position, true, -1, Bomb::kKind_Plain);
    if (bomb) bomb->Throw(velocity.x, velocity.y, velocity.z);
    return bomb;
}

f32 BeltSpeed(tbActor* belt) {
    const auto* conveyor = dynamic_cast<const ConveyorBelt*>(belt);
    return conveyor ? conveyor->GetSurfaceSpeed() : 1.0f;
}

}  // namespace

void ThrowerObjectHooks::Install() {
    LizardManEnemy::SetDeathBombHook(&MakeDeathBomb);
    CrowBomberPotion::SetBeltSpeedHook(&BeltSpeed);
}
