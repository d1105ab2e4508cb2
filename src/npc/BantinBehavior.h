#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"
#include "sound/tbSoundComponent.h"

/// The nugget seller ("bantin"): each time his dialogue ends on the trigger "crunchTime" he
/// hands the main player a crown coin, which the slot counts.
class BantinBehavior : public NPCBehavior {
public:
    static constexpr int32 kCoinItem = 184;
    static constexpr f32 kCoinHeight = 2.4f;
    static constexpr const char* kTrigger = "crunchTime";

    explicit BantinBehavior(const Context& context) : NPCBehavior(context) {}

    void Update(float dt) override;

private:
    tbSoundComponent m_sound;
};
