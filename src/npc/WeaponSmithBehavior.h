#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// The weapon smith ("weaponSmith"): once the three sword upgrades are owned he says so and his
/// shop stays shut.
class WeaponSmithBehavior : public NPCBehavior {
public:
    static constexpr uint32 kAllUpgrades = 0x7;

    explicit WeaponSmithBehavior(const Context& context);

    void Update(float dt) override;

private:
    void CheckComplete();

    uint8 m_upgrades = 0;
};
