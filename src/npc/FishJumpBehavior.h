#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"

/// "fishJump": after a second the NPC leaps up at 12 units a second and falls under gravity for
/// good (the screen culls it once it is gone below).
class FishJumpBehavior : public NPCBehavior {
public:
    static constexpr f32 kWait = 1.0f;
    static constexpr f32 kLeapSpeed = 12.0f;
    static constexpr f32 kGravity = 14.0f;

    explicit FishJumpBehavior(const Context& context) : NPCBehavior(context) {}

    void Update(float dt) override;

    const tbVector3& GetVelocity() const { return m_velocity; }

private:
    f32 m_clock = 0.0f;
    tbVector3 m_velocity{0.0f, kLeapSpeed, 0.0f};
};
