#pragma once

#include "core/tbTypes.h"

class tbActor;
class tbPhysicsCharacterBox2D;

// Motion rules shared by the heroes, the versus fighters and the bosses that move like them.

/// The actor stands within 1.0 of the camera view's edge on the side `dx` points to (right for
/// dx > 0, left for dx < 0); false for dx 0, without an actor or without a camera.
bool IsAtScreenEdge(const tbActor* actor, f32 dx);

/// `velocityX` moved toward 0 by `amount` (taken as a size), never past 0.
f32 FrictionTowardZero(f32 velocityX, f32 amount);

/// Brakes the character's horizontal velocity by `amount` toward 0 without crossing it.
void ApplyFrictionX(tbPhysicsCharacterBox2D* character, f32 amount);
