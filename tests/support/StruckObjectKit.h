#pragma once

#include "combat/AttackData.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"

class ObjectTestScreen;
class tbActor;
class tbEnv;

/// What the struck-object tests share: attacks as a hero's would reach an object, static
/// solids to stand on and bounce off, and frames run for a while.
namespace StruckObjectKit {

constexpr f32 kFrame = 1.0f / 60.0f;
/// The category of level solids.
constexpr uint32 kLevelSolid = 1;

struct AttackSpec {
    int32 type = 5;
    tbVector3 knockback{1.0f, 1.0f, 0.0f};
    f32 force = 20.0f;
    uint64 flags = 0;
    int32 player = -1;
    tbActor* attacker = nullptr;
    tbVector3 origin;
};

/// An attack record of that type with its knockback, force, flags, player and origin.
AttackData Attack(const AttackSpec& spec);
AttackData Attack(int32 type);

/// A static box of the category from x0 to x1 whose top is at `top`, one unit thick.
tbActor* AddSolid(tbEnv* env, f32 x0, f32 x1, f32 top, uint32 category = kLevelSolid, f32 height = 1.0f);

/// Frames of 1/60 s for about `seconds`.
void RunFor(ObjectTestScreen& screen, f32 seconds);

/// Writes the sample data's object bundles into the working folder.
void WriteBundles();

}  // namespace StruckObjectKit
