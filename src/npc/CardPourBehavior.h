#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// A background figure whose sprite pours ("cardPour"): each frame that carries the "pour" node
/// throws pour debris in front of it. A spawn property "offset" other than 0 starts the sprite
/// at that frame, so that neighbours do not pour in step.
class CardPourBehavior : public NPCBehavior {
    TB_COMPONENT_TYPE(CardPourBehavior)

public:
    explicit CardPourBehavior(const Context& context);
    ~CardPourBehavior() override;

    void Update(float dt) override;
};
