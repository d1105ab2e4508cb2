#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSpawnPoint;

/// A bounce pad on the floor: a solid slab of the spring category with its bounce speed
/// ("bounceHeight" x 6.5 + 9.5, 42 without one), which what lands on it reads. The pad's own
/// spin and its launch of heroes come with the spinning level objects; it says so once.
/// Entity type 268.
class SpinPad : public tbActor {
public:
    static constexpr int32 kTypeKey = 268;
    static constexpr const char* kBundle = "objects/spinPad.anb";
    static constexpr f32 kDefaultBounceSpeed = 42.0f;
    static constexpr f32 kBounceHeightScale = 6.5f;
    static constexpr f32 kBounceHeightBase = 9.5f;
    /// The slab, centred half its height above the point.
    static constexpr f32 kHalfWidth = 1.2f, kHalfHeight = 0.3f;

    SpinPad(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);

    f32 GetBounceSpeed() const { return m_bounceSpeed; }
    tbPhysicsComponentBox2D* GetBody() const { return m_body; }
    /// The bounce speed of a pad with that "bounceHeight".
    static f32 BounceSpeedFor(f32 bounceHeight) { return bounceHeight * kBounceHeightScale + kBounceHeightBase; }

private:
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsComponentBox2D* m_body = nullptr;
    f32 m_bounceSpeed = kDefaultBounceSpeed;
};
