#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// The engine's body definition; only x and y of the vectors are used.
struct tbPhysicsBodyDef {
    static constexpr s32 kStatic = 0;
    static constexpr s32 kKinematic = 1;
    static constexpr s32 kDynamic = 2;

    s32 type = kStatic;
    tbVector3 position;
    f32 angle = 0.0f;
    tbVector3 linearVelocity;
    f32 angularVelocity = 0.0f;
    f32 linearDamping = 0.0f;
    f32 angularDamping = 0.0f;
    uint8 allowSleep = 1;
    uint8 awake = 1;
    uint8 fixedRotation = 0;
    uint8 bullet = 0;
    uint8 active = 1;
    void* userData = nullptr;
    f32 gravityScale = 1.0f;
};
