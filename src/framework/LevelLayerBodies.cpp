#include "framework/LevelLayerBodies.h"

#include "math/tbVector3.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"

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

}  // namespace LevelLayerBodies
