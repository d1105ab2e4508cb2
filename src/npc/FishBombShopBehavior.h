#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// The fishing minion's shop ("fishBombShop"): sold out once the alchemist owns its item.
class FishBombShopBehavior : public NPCBehavior {
public:
    /// The devove item it sells (the underscore's character code).
    static constexpr int32 kItem = 95;

    explicit FishBombShopBehavior(const Context& context);

    void Update(float dt) override;

    bool IsSoldOut() const { return m_soldOut != 0; }

private:
    uint8 m_soldOut = 0;
};
