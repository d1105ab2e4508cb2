#pragma once

#include "core/tbTypes.h"

struct SaveData;

/// The alchemist's equipment: bomb casings, powders, fuses, burst detonations, the health
/// potion and the arcana, with their component indices, tiers and prices, and the ownership
/// and "seen" marks they keep in the save slot.
class DevoveItemTable {
public:
    enum Category : int32 {
        kCategory_Casing = 0,
        kCategory_Powder = 1,
        kCategory_Fuse = 2,
        kCategory_Detonation = 3,
        kCategory_Arcana = 4,
        kCategory_Potion = 5,
    };
    /// The group the potion and the arcana share.
    static constexpr int32 kGroup_Other = 6;
    /// Tiers: owned from the start, the potion, every arcana.
    static constexpr uint8 kTier_Starting = 255;
    static constexpr uint8 kTier_Potion = 100;
    static constexpr uint8 kTier_Arcana = 99;
    /// Rows of this tier or above are always seen.
    static constexpr uint8 kTier_AlwaysSeen = 128;
    static constexpr int32 kRowCount = 33;
    static constexpr int32 kPotionItem = 62;

    struct Row {
        int32 item;
        int32 category;
        int32 variant;  ///< the component index the bombs and bursts use
        int32 group;
        uint8 tier;
        int32 price;
    };

    /// Row `index` of the table; a sentinel row (item 0, category -1) outside it.
    static const Row& GetRow(int32 index);
    /// The row of an item; the sentinel row when the item is not in the table, so that a
    /// stray id never reads as the starting casing.
    static const Row& FindRow(int32 item);
    /// The item's index among the rows of its group, in table order; -1 when absent.
    static int32 GetGroupIndex(int32 item);

    static bool IsCollected(const SaveData& slot, int32 item);
    static bool IsOwnedByCurrentSave(int32 item);
    static void SetCollected(SaveData& slot, int32 item);
    static void SetCollectedCurrent(int32 item);
    /// Every row of the tier or below collected in the current slot.
    static void SetCollectedUpToTier(uint8 tier);

    static void MarkSeen(int32 item);
    static bool IsSeen(int32 item);
    static bool HasUnseenInCategory(int32 category);

    /// Every row but the potion collected in the current slot.
    static bool AllCollected();
    static bool AllCollectedUpToTier(uint8 tier);
    /// The collected rows but the potion, and one more for the served meal.
    static int32 CountCollected();
    static int32 CountCollected(const SaveData& slot);

    /// The next collected item of the category after `current`, wrapping to the first; the
    /// first for 0; 0 when none is collected or `current` is not in the table.
    static int32 NextCollected(int32 category, int32 current);
    static int32 PrevCollected(int32 category, int32 current);

    // The names the menus, chests and hero tables call these by.
    static bool IsOwned(const SaveData& slot, int32 item) { return IsCollected(slot, item); }
    static void SetOwned(SaveData& slot, int32 item) { SetCollected(slot, item); }
    static void SetOwnedInCurrentSave(int32 item) { SetCollectedCurrent(item); }
    static bool IsAllOwnedInCurrentSave() { return AllCollected(); }
    static bool HasUnseenOfKind(int32 category) { return HasUnseenInCategory(category); }
    static int32 GetNextOwned(int32 category, int32 after) { return NextCollected(category, after); }
    static int32 GetPreviousOwned(int32 category, int32 before) { return PrevCollected(category, before); }
};
