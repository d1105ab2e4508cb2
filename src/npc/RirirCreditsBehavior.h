#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// A credits figure ("ririrCredits") who takes a combat stance after 10.5 s.
class RirirCreditsBehavior : public NPCBehavior {
public:
    static constexpr f32 kStart = 10.5f;

    explicit RirirCreditsBehavior(const Context& context) : NPCBehavior(context) {}

    void Update(float dt) override;

private:
    f32 m_clock = 0.0f;
    uint8 m_started = 0;
};
