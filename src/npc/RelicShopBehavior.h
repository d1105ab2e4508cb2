#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// The relic seller ("relicShop"): says he is sold out, or that the hero owns every relic, and
/// shuts his shop once nothing he sells is left; he judges his stock again only after his shop
/// menu closed with a changed set of owned relics, and never reopens a closed shop.
class RelicShopBehavior : public NPCBehavior {
public:
    static constexpr int32 kRemoveFlag = 94;
    /// With it the alchemist's relics are on offer before their stages are cleared.
    static constexpr int32 kAllStockFlag = 97;

    /// A relic as the shop sees it: sold or not, and the stages it waits for (0: none).
    struct StockRow {
        int32 relic;
        bool sold;
        uint64 stage;
    };
    /// The alchemist's eight relics: the devove item key and its stage bit.
    struct DevoveStockRow {
        int32 item;
        uint64 stage;
    };
    static const StockRow kFirstHeroStock[];
    static const int32 kFirstHeroStockCount;
    static const StockRow kReaperStock[];
    static const int32 kReaperStockCount;
    static const DevoveStockRow kDevoveStock[];
    static const int32 kDevoveStockCount;

    explicit RelicShopBehavior(const Context& context);

    void Update(float dt) override;

    void TakeSnapshot();
    bool HasOwnedChanged() const;
    void UpdateStock();

private:
    void Snapshot(uint32 out[2]) const;

    uint32 m_ownedSnapshot[2] = {0, 0};
};
