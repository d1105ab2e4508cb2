#pragma once

#include "combat/AttackData.h"
#include "core/tbTypes.h"

class gkEnv;

/// What the dig-object tests share: the bundles they read, hits as a hero's attacks would
/// carry them, and the money lying on a screen as gems.
namespace DigTestKit {

/// The dig slash's protection time in these tests: the dig comes when it runs out.
constexpr f32 kSlashProtection = 0.2f;

/// Writes the struck objects' (the grave), the dig objects' and the gems' bundles into the
/// working folder.
void WriteBundles();
/// A hit of that type and those flags, one point of damage, knocked back right and up, with a
/// protection time.
AttackData Hit(int32 type, uint64 flags = 0, f32 protection = kSlashProtection);
/// The value of every gem on the screen.
int32 GemTotal(gkEnv& env);

}  // namespace DigTestKit
