#pragma once

#include "core/tbTypes.h"

/// The airship hub's tile layers by group and style: the hub dresses its playfield and its back
/// layer in one of three styles, and objects lifted out of those layers follow the style.
namespace HubLayerTable {

enum Group : int32 { kGroup_Playfield = 0, kGroup_Back = 1, kGroupCount = 2 };
constexpr int32 kStyleCount = 3;

/// The layer name of a group in a style; null outside the table.
const char* GetLayerName(int32 group, int32 style);
/// The group whose plain style (style 0) is that layer name; -1 for any other name.
int32 FindPlainGroup(const char* layerName);

}  // namespace HubLayerTable
