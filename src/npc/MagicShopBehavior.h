#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// The magic seller ("magicShop"): his shop opens once a relic is owned and shuts for good when
/// the magic upgrades reach their limit.
class MagicShopBehavior : public NPCBehavior {
public:
    static constexpr int32 kRemoveFlag = 93;
    /// The shared limit of magic upgrades.
    static constexpr uint32 kMaxMagicLevel = 7;

    explicit MagicShopBehavior(const Context& context);

    void Update(float dt) override;

    bool IsWaitingForRelic() const { return m_waitRelic != 0; }

private:
    void CloseComplete();

    uint8 m_magicLevel = 0;
    uint8 m_waitRelic = 0;
};
