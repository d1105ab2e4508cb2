#pragma once

#include "scene/tbComponent.h"

/// Marks an explosion chain as the alchemist girl's hazard: the chain of one of her strongest
/// potions that an opponent struck back. It does nothing; its presence is the mark.
class PotionHazardTag : public tbComponent {
    TB_COMPONENT_TYPE(PotionHazardTag)

public:
    PotionHazardTag() = default;
    ~PotionHazardTag() override;
    void Update(float dt) override { (void)dt; }
};
