#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// "hover": the NPC's sprite bobs up and down on a sine, from the phase its spawn point's
/// "offset" gives, so that hovering figures side by side bob out of step.
class HoverBehavior : public NPCBehavior {
public:
    static constexpr f32 kAmplitude = 0.7f;

    explicit HoverBehavior(const Context& context);

    void Update(float dt) override;

    f32 GetPhase() const { return m_phase; }

private:
    f32 m_phase = 0.0f;
};
