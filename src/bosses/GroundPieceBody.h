#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbActor;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// The body of a piece of ground that a boss fight moves (the king's floor, the giant
/// hesmalin's pillars): a character from its sprite's "world_collision" box, or a plain box of
/// `fallbackHalf` without one, in `category` with an empty mask, carrying whoever stands on it.
namespace GroundPieceBody {

/// Makes and attaches the body at `*position`, which it lowers by what the box's offset moved
/// the sprite, so that the picture stays put; `*half` (when given) gets the box's half extents.
/// Null without a physics world.
tbPhysicsCharacterBox2D* Make(tbActor* owner, tbAnimComponent* anim, tbVector3* position, const tbVector3& fallbackHalf,
                              uint32 category, tbVector3* half);

}  // namespace GroundPieceBody
