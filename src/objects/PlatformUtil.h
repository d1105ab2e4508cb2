#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"

class gkEnvPlayer;
class tbActor;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;

/// What the riding platforms share: their body, built from the sprite's "world_collision"
/// rectangle as a moving solid that heroes and enemies stand on, and the test whether a player
/// stands on one.
namespace PlatformUtil {

/// Moving solids: heroes and enemies stand on them.
constexpr uint32 kCategory_Moving = kPhysCategory_Platform;
/// Other bodies pass these from below.
constexpr uint32 kCategory_OneWay = kPhysCategory_Ladder;
/// How far a player's feet may lie from a platform's top and still stand on it.
constexpr f32 kStandTolerance = 0.15f;

/// A character from the anim's "world_collision" rectangle at `position`, carrying what stands
/// on it, without gravity, filtered `category` / `mask`, attached to the owner (owned). Null,
/// logged, without a physics world or without the rectangle.
tbPhysicsCharacterBox2D* AttachAnimBody(tbActor* owner, tbAnimComponent* anim, const tbVector3& position,
                                        uint32 category, uint32 mask, const char* who);
/// The extents the physics reports for a body carry this margin around its box.
constexpr f32 kBoxMargin = 0.1f;

/// The top edge of a body's box.
f32 GetTop(const tbPhysicsComponentBox2D* body);
/// The player is on the ground with its feet on the body's top, within its width.
bool StandsOn(gkEnvPlayer* player, const tbPhysicsComponentBox2D* body);

}  // namespace PlatformUtil
