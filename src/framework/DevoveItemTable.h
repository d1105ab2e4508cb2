#pragma once

#include "core/tbTypes.h"

struct SaveData;

/// The alchemist's equipment: bomb casings, powders, fuses, bursts, the tonic and the arcana,
/// with their recipe columns, recipe levels and prices, and the ownership and "seen" marks
/// they keep in the save slot.
class DevoveItemTable {
public:
    enum Kind : int32 { kKind_Casing = 0, kKind_Powder = 1, kKind_Fuse = 2, kKind_Burst = 3, kKind_Arcana = 4, kKind_Tonic = 5 };
    static constexpr int32 kRecipeColumn_None = 6;
    /// Recipe levels: owned from the start, every arcana, the tonic.
    static constexpr int8 kLevel_Starting = -1;
    static constexpr int8 kLevel_Arcana = 99;
    static constexpr int8 kLevel_Tonic = 100;
    static constexpr int32 kRowCount = 33;
    static constexpr int32 kTonicItem = 62;

    struct Row {
        int32 item;
        int32 kind;
        int32 variant;  ///< the component index within the kind
        int32 recipeColumn;
        int8 recipeLevel;
        int32 price;
    };

    static const Row& GetRow(int32 index);
    /// The row of an item; a sentinel row (item 0, no kind) when the item is not in the table.
    static const Row& FindRow(int32 item);
    static int32 FindRowIndex(int32 item);
    static bool IsOwned(const SaveData& record, int32 item);
    static bool IsOwnedByCurrentSave(int32 item);
    static void SetOwned(SaveData& record, int32 item);
    static void MarkSeen(int32 item);
    static bool IsSeen(int32 item);
    static bool HasUnseenOfKind(int32 kind);
    /// The next owned item of the kind after `after`, wrapping to the first owned; the first
    /// owned for 0; 0 when none is owned or `after` is not in the table.
    static int32 GetNextOwned(int32 kind, int32 after);
    static int32 GetPreviousOwned(int32 kind, int32 before);
};
