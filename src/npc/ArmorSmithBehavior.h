#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// The armour smith ("armorSmith"): when the hero came in with the special armour collected,
/// his shop offers item 19 for nothing, set again every frame.
class ArmorSmithBehavior : public NPCBehavior {
public:
    static constexpr uint32 kOfferArmor = 0x80;
    static constexpr int32 kOfferItem = 19;

    explicit ArmorSmithBehavior(const Context& context);

    void Update(float dt) override;

    bool IsOfferPending() const { return m_offerPending != 0; }

protected:
    /// Sets the offer when it is due; true when it was set.
    bool SetOfferIfDue();

    uint8 m_offerPending = 0;
};
