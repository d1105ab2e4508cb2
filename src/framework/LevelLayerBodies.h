#pragma once

#include "core/tbTypes.h"

class tbLevel;
class tbPhysicsComponentBox2D;
class tbPhysicsCharacterBox2D;

/// The bodies of a level's collision layers as the objects that move whole layers borrow them:
/// a walk over the listed layers, and the hand-over of a layer's character body (the level keeps
/// them out of the character pass) to the pass and back.
namespace LevelLayerBodies {

/// Calls `visit(list, body, bodyIndex)` for every body of every listed layer of `level`, in the
/// list's order; entries below 0 and missing bodies are skipped, as is everything without a level.
template <typename Visit>
void ForEach(tbLevel* level, const int32* layers, int32 count, Visit&& visit);

/// The character body is stopped and moved by the character pass from now on.
void TakeCharacter(tbPhysicsCharacterBox2D* body);
/// The character body is stopped and left to the level again.
void ReturnCharacter(tbPhysicsCharacterBox2D* body);
/// The body as a character, or null when it is a plain body.
tbPhysicsCharacterBox2D* AsCharacter(tbPhysicsComponentBox2D* body);
/// Every body of the level's layer `name` stops colliding (filter 0, 0); false when there is no
/// level or no layer of that name.
bool SilenceLayer(tbLevel* level, const char* name);

}  // namespace LevelLayerBodies

#include "world/tbLevel.h"

template <typename Visit>
void LevelLayerBodies::ForEach(tbLevel* level, const int32* layers, int32 count, Visit&& visit) {
    if (!level || !layers) return;
    for (int32 list = 0; list < count; ++list) {
        const int32 index = layers[list];
        if (index < 0) continue;
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(index);
        const uint32 bodyCount = level->GetLayerBodyCount(index);
        for (uint32 b = 0; bodies && b < bodyCount; ++b) {
            if (bodies[b]) visit(list, bodies[b], b);
        }
    }
}
