#include "framework/LevelLayerBodies.h"

#include "math/tbVector3.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "world/tbLevel.h"

namespace LevelLayerBodies {

void TakeCharacter(tbPhysicsCharacterBox2D* body) {
    if (!body) return;
    body->SetVelocity(tbVector3());
    if (!body->IsInManager()) body->AddToManager();
}

void ReturnCharacter(tbPhysicsCharacterBox2D* body) {
    if (!body) return;
    body->SetVelocity(tbVector3());
    if (body->IsInManager()) body->RemoveFromManager();
}

tbPhysicsCharacterBox2D* AsCharacter(tbPhysicsComponentBox2D* body) {
    return tbPhysicsCharacterBox2D::IsCharacter(body) ? static_cast<tbPhysicsCharacterBox2D*>(body) : nullptr;
}

bool SilenceLayer(tbLevel* level, const char* name) {
    const int32 layer = level ? level->FindLayerIndex(name) : -1;
    if (layer < 0) return false;
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(layer);
    const uint32 count = level->GetLayerBodyCount(layer);
    for (uint32 i = 0; bodies && i < count; ++i) {
        if (bodies[i]) bodies[i]->SetCollisionFilter(0, 0);
    }
    return true;
}

}  // namespace LevelLayerBodies
