#include "framework/HubLayerTable.h"

#include <cstring>

namespace HubLayerTable {
namespace {

constexpr const char* kNames[kGroupCount][kStyleCount] = {
    {"PF", "PF_fancy", "PF_fancy2"},
    {"PF_BG0", "PF_BG0_Fancy", "PF_BG0_Fancy2"},
};

}  // namespace

const char* GetLayerName(int32 group, int32 style) {
    if (group < 0 || group >= kGroupCount || style < 0 || style >= kStyleCount) return nullptr;
    return kNames[group][style];
}

int32 FindPlainGroup(const char* layerName) {
    if (!layerName) return -1;
    for (int32 group = 0; group < kGroupCount; ++group) {
        if (std::strcmp(kNames[group][0], layerName) == 0) return group;
    }
    return -1;
}

}  // namespace HubLayerTable
