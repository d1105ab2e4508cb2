#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// The meal-ticket seller ("shopMealTicket"): sold out once every ticket he can still sell is
/// collected; a ticket whose stages are not all cleared yet does not hold him back.
class MealTicketShopBehavior : public NPCBehavior {
public:
    explicit MealTicketShopBehavior(const Context& context) : NPCBehavior(context) {}

    void Update(float dt) override;

    /// Every ticket the save's progress lets him sell is collected.
    static bool IsSoldOut();
    bool HasSoldOut() const { return m_soldOut != 0; }

private:
    uint8 m_soldOut = 0;
};
