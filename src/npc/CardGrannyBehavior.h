#pragma once

#include "npc/ShipCrewBehavior.h"

/// An old card player ("cardGranny"): with a line of defeat once the third card house's
/// champion battle is won, excited while the king comes back from a won match, and wandering a
/// little farther after a talk.
class CardGrannyBehavior : public ShipCrewBehavior {
    TB_COMPONENT_TYPE(CardGrannyBehavior)

public:
    static constexpr int32 kThirdHouse = 2;
    static constexpr f32 kWanderAfterTalk = 4.8f;

    explicit CardGrannyBehavior(const Context& context);
    ~CardGrannyBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override {}
    void UpdateState() override {}
};
