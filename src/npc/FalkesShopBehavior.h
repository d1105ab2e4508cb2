#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// The falkes ("falkesShop"): introduces himself at the first visit ever, then banters.
class FalkesShopBehavior : public NPCBehavior {
public:
    static constexpr uint32 kIntroduced = 0x200000;

    explicit FalkesShopBehavior(const Context& context);

    void Update(float dt) override;

private:
    uint8 m_introPending = 0;
};
