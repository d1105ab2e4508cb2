#include "npc/DarkBarkeepBehavior.h"

#include "anim/tbAnimComponent.h"
#include "npc/NPCEntity.h"
#include "npc/TowerFlags.h"

namespace {

/// The first stage count of each line, in order.
constexpr struct {
    uint32 fromCleared;
    const char* key;
} kDarkBarkeepLines[] = {
    {8, "DarkJuiceMaid_04"},
    {4, "DarkJuiceMaid_03"},
    {2, "DarkJuiceMaid_02"},
    {0, "DarkJuiceMaid_01"},
};

}  // namespace

const char* DarkBarkeepBehavior::KeyFor(uint32 cleared) {
    for (const auto& line : kDarkBarkeepLines) {
        if (cleared >= line.fromCleared) return line.key;
    }
    return kDarkBarkeepLines[0].key;
}

DarkBarkeepBehavior::DarkBarkeepBehavior(const Context& context) : NPCBehavior(context) {
    SetKey(KeyFor(TowerFlags::CountClearedStages()));
    if (context.npc) {
        context.npc->SetIdleTimeScale(kIdleTimeScale);
        context.npc->SetStereoDepth(kStereoDepth);
    }
    if (context.anim) {
        tbVector3 offset = context.anim->GetOffset();
        offset.z = kDrawDepth;
        context.anim->SetOffset(offset);
    }
}
