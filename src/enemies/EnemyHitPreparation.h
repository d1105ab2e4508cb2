#pragma once

#include "core/tbTypes.h"

class AttackData;

/// The hit preparation the guards and the tospel share before the base's: an arrow-like
/// blow (attack type 2 with hit flag 0x40000) deals exactly 1.0, whatever it was built with.
struct EnemyHitPreparation {
    static constexpr int32 kFixedType = 2;
    static constexpr uint32 kFixedFlag = 0x40000;
    static constexpr f32 kFixedDamage = 1.0f;
    static void Prepare(AttackData& attack);
};
