#include "framework/HubLayerTable.h"

#include <cstring>
#include <initializer_list>

#include "core/tbAssert.h"

namespace HubLayerTable {
namespace {

constexpr const char* kNames[kGroupCount][kStyleCount] = {
    {"PF_ATTACK", "PF_ATTACK_FANCY", "PF_ATTACK_FANCY2"},
    {"PF", "PF_fancy", "PF_fancy2"},
    {"SOFT PLATFORMS", "SOFT PLATFORMS_FANCY", "SOFT PLATFORMS_FANCY2"},
    {"PF_BG0", "PF_BG0_Fancy", "PF_BG0_Fancy2"},
    {"PF_BG", "PF_BG_fancy", "PF_BG_fancy2"},
};

}  // namespace

const char* GetLayerName(int32 group, int32 style) {
    if (group < 0 || group >= kGroupCount || style < 0 || style >= kStyleCount) {
        tbLog("HubLayerTable: no platform layer for group %i style %i\n", group, style);
        return nullptr;
    }
    return kNames[group][style];
}

int32 FindPlainGroup(const char* layerName) {
    if (!layerName) return -1;
    // Only the playfield and its back layer hold lifted blocks.
    for (int32 group : {int32(kGroup_Playfield), int32(kGroup_Back)}) {
        if (std::strcmp(kNames[group][0], layerName) == 0) return group;
    }
    return -1;
}

}  // namespace HubLayerTable
