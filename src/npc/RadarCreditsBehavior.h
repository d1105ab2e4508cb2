#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// A credits guest ("radarCredits") who powers up after 11.5 s, shivering while he charges; in
/// the alchemist's ending (once her campaign has reached it) he wears her look and poses instead.
class RadarCreditsBehavior : public NPCBehavior {
public:
    static constexpr f32 kStart = 11.5f;
    static constexpr f32 kShiver = 0.25f;
    static constexpr uint32 kAlchemistCampaign = 1;
    static constexpr uint64 kAlchemistEnding = 0x400000;

    explicit RadarCreditsBehavior(const Context& context);

    void Update(float dt) override;

    bool HasAlchemistLook() const { return m_devoveLook != 0; }

private:
    void SetLocalX(f32 x);

    f32 m_clock = 0.0f;
    uint8 m_devoveLook = 0;
    uint8 m_started = 0;
};
