#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// A fancy NPC in the way who leaves once he has been paid off ("fancyPayOff"): the talk's
/// trigger takes the money and sets his bit; when the talk is over he walks off to the right,
/// and a later visit finds him gone. "fancyPayOffIndex" 1 to 3 names his bit; without one he
/// counts as paid off from the start.
class FancyPayOffBehavior : public NPCBehavior {
public:
    static constexpr uint32 kPaidBits[3] = {0x10u, 0x20u, 0x40u};
    static constexpr uint32 kDialogue_CatapultSeen = 0x20000000u;
    static constexpr int32 kArrival_Catapult = 5;
    static constexpr f32 kWalkSpeed = 4.0f;

    explicit FancyPayOffBehavior(const Context& context);

    void Update(float dt) override;

    /// The paid-off bit of an index, 0 for any other index.
    static uint32 MaskFor(int32 index);
    bool IsPaidOff() const;
    uint32 GetPayOffMask() const { return m_payOffMask; }

private:
    uint32 m_payOffMask = 0;
};
