#pragma once

#include "core/tbTypes.h"

/// The airship hub's platform layers by group and style: the hub dresses each group of its
/// platforms in one of three styles (plain, first upgrade, second upgrade), and objects lifted
/// out of those layers (the breakable blocks) follow the style.
namespace HubLayerTable {

enum Group : int32 {
    kGroup_Attack = 0,  ///< the platforms only the flying ship shows
    kGroup_Playfield = 1,
    kGroup_Soft = 2,
    kGroup_Back = 3,
    kGroup_FarBack = 4,
    kGroupCount = 5
};
constexpr int32 kStyleCount = 3;

/// The layer name of a group in a style; null outside the table (logged).
const char* GetLayerName(int32 group, int32 style);
/// The playfield or back group whose plain style (style 0) is that layer name, the layers that
/// hold lifted blocks; -1 for any other name.
int32 FindPlainGroup(const char* layerName);

}  // namespace HubLayerTable
