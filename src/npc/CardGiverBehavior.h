#pragma once

#include "npc/ShipCrewBehavior.h"

/// An NPC whose talk hands over a card ("cardGiver"): its spawn point's "dialog" until the card
/// is owned, "dialogPost" from then on.
class CardGiverBehavior : public ShipCrewBehavior {
    TB_COMPONENT_TYPE(CardGiverBehavior)

public:
    explicit CardGiverBehavior(const Context& context);
    ~CardGiverBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override {}
    void UpdateState() override {}

    /// The key of the current behaviour value: "dialog" before, "dialogPost" after.
    const char* GetKey() const;

private:
    f32 Value() const;
    void ChooseKey();
};
