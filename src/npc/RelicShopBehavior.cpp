#include "npc/RelicShopBehavior.h"

#include "framework/DevoveItemTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "menus/ShopMenu.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"

const RelicShopBehavior::StockRow RelicShopBehavior::kFirstHeroStock[] = {
    {0, false, 0x0}, {1, true, 0x2},   {2, true, 0x80}, {3, true, 0x8}, {4, true, 0x10}, {5, true, 0x20},
    {6, true, 0x40}, {7, true, 0x100}, {8, true, 0x4},  {9, true, 0x0}, {10, true, 0x0},
};
const int32 RelicShopBehavior::kFirstHeroStockCount = int32(sizeof(kFirstHeroStock) / sizeof(kFirstHeroStock[0]));

const RelicShopBehavior::StockRow RelicShopBehavior::kReaperStock[] = {
    {13, true, 0x0},  {14, true, 0x100}, {15, true, 0x0}, {16, true, 0x0}, {17, true, 0x40}, {18, true, 0x2},
    {19, true, 0x20}, {20, true, 0x10},  {21, true, 0x4}, {22, true, 0x8}, {23, true, 0x80}, {24, true, 0x0},
    {25, true, 0x0},  {26, true, 0x0},   {27, true, 0x0}, {28, true, 0x0}, {29, true, 0x0},  {30, true, 0x0},
    {31, true, 0x0},  {32, true, 0x0},   {33, true, 0x0}, {34, true, 0x0}, {35, false, 0x0}, {36, false, 0x0},
};
const int32 RelicShopBehavior::kReaperStockCount = int32(sizeof(kReaperStock) / sizeof(kReaperStock[0]));

const RelicShopBehavior::DevoveStockRow RelicShopBehavior::kDevoveStock[] = {
    {93, 0x2}, {99, 0x80}, {100, 0x20}, {96, 0x10}, {94, 0x8}, {97, 0x40}, {101, 0x4}, {98, 0x100},
};
const int32 RelicShopBehavior::kDevoveStockCount = int32(sizeof(kDevoveStock) / sizeof(kDevoveStock[0]));

namespace {

constexpr uint32 kRelicShopDevove = 1, kRelicShopReaper = 2;
constexpr int32 kRelicShopFirstHeroComplete = 10;
constexpr int32 kRelicShopReaperComplete = 12;

bool RelicShopStageCleared(uint64 stage) {
    const uint64 low = g_saveSlot.uProgressFlags & 0xFFFFFFFFu;
    return (low & stage) == stage;
}

}  // namespace

RelicShopBehavior::RelicShopBehavior(const Context& context) : NPCBehavior(context) {
    TakeSnapshot();
    UpdateStock();
    if (g_sessionManager.IsFlagSet(kRemoveFlag)) GetNPC()->Destroy();
}

void RelicShopBehavior::Snapshot(uint32 out[2]) const {
    if (g_saveSlot.uPlayerType == kRelicShopDevove) {
        out[0] = uint32(DevoveItemTable::CountCollected());
        out[1] = 0;
        return;
    }
    out[0] = uint32(g_saveSlot.uSubWeaponCollected);
    out[1] = uint32(g_saveSlot.uSubWeaponCollected >> 32);
}

void RelicShopBehavior::TakeSnapshot() { Snapshot(m_ownedSnapshot); }

bool RelicShopBehavior::HasOwnedChanged() const {
    uint32 now[2];
    Snapshot(now);
    return now[0] != m_ownedSnapshot[0] || now[1] != m_ownedSnapshot[1];
}

void RelicShopBehavior::UpdateStock() {
    NPCComponent* component = GetNPCComponent();
    int32 owned = 0;
    bool stocked = false;
    const char* complete = "NPC_relicGuy_complete_01";
    const char* out = "NPC_relicGuy_out_01";
    int32 completeAt = kRelicShopFirstHeroComplete;
    if (g_saveSlot.uPlayerType == kRelicShopDevove) {
        for (int32 i = 0; i < kDevoveStockCount; ++i) {
            const DevoveStockRow& row = kDevoveStock[i];
            if (DevoveItemTable::IsOwnedByCurrentSave(row.item)) {
                ++owned;
            } else if (RelicShopStageCleared(row.stage) || g_sessionManager.IsFlagSet(kAllStockFlag)) {
                stocked = true;
            }
        }
        // The alchemist's seller judges his stock only while meals are owed.
        if (g_saveSlot.uMealsToServe == 0) return;
        completeAt = kDevoveStockCount;
    } else {
        const bool reaper = g_saveSlot.uPlayerType == kRelicShopReaper;
        const StockRow* rows = reaper ? kReaperStock : kFirstHeroStock;
        const int32 count = reaper ? kReaperStockCount : kFirstHeroStockCount;
        for (int32 i = 0; i < count; ++i) {
            const StockRow& row = rows[i];
            const bool has = (g_saveSlot.uSubWeaponCollected >> row.relic) & 1u;
            if (has) ++owned;
            if (row.sold && !has && RelicShopStageCleared(row.stage)) stocked = true;
        }
        if (reaper) {
            complete = "curioShop_complete_01";
            out = "curioShop_out_01";
            completeAt = kRelicShopReaperComplete;
        }
    }
    if (owned >= completeAt) {
        component->SetDialogueKey(complete);
        component->m_shopAvailable = false;
    } else if (!stocked) {
        component->SetDialogueKey(out);
        component->m_shopAvailable = false;
    }
}

void RelicShopBehavior::Update(float dt) {
    (void)dt;
    ShopMenu* shop = GetNPCComponent()->GetShop();
    if (!shop || !shop->IsClosed() || !HasOwnedChanged()) return;
    TakeSnapshot();
    UpdateStock();
}
