#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class tbAnimComponent;
class tbEnv;

/// The platform a respawning fighter stands on while it waits to drop back in: it sits under the
/// fighter's feet and follows it until the fighter leaves it (the platform is then dismissed) or
/// is gone. In this least form it is a sprite and no solid: the teleport that carries its rider
/// is not built.
class TeleportPlatform : public tbActor {
public:
    static constexpr const char* kBundle = "battle/teleportPlatform.anb";
    static constexpr const char* kSequence = "idle";
    /// Below the rider's middle by its half height and this much, behind it.
    static constexpr f32 kBelowFeet = 0.1f;
    static constexpr f32 kDepth = 0.5f;

    /// `riderHalfHeight`: from the rider's middle to its feet.
    TeleportPlatform(tbEnv* env, tbActor* rider, f32 riderHalfHeight);
    void Update(float dt) override;
    tbActor* GetRider() const { return m_rider.Get(); }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    void FollowRider();
    tbActorRef m_rider;
    tbAnimComponent* m_anim = nullptr;
    f32 m_riderHalfHeight = 0.0f;
};
