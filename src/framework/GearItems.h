#pragma once

#include "core/tbTypes.h"

class tbStringTable;
class tbTextComponent;

/// The gear row of the inventory: which item each of its six slots shows for the current
/// campaign, and the name and description texts of an item.
constexpr int32 kGearSlotCount = 6;

/// The item the gear slot (0 to 5) shows for the current save slot; 0 for an empty slot.
int32 GetGearItem(int32 slot);
/// Writes an item's name into `title` and its description (counted from the save slot for the
/// gear items) into `description`; either may be null. Item 227 writes nothing.
void SetItemTexts(int32 itemType, tbTextComponent* title, tbTextComponent* description, const tbStringTable& strings);
