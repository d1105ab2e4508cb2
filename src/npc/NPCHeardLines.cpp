#include "npc/NPCHeardLines.h"

#include "npc/NPCComponent.h"

namespace NPCHeardLines {

int32 CountLines(const NPCComponent& component) {
    const int32 count = component.GetDialogCount();
    return count < kMaxLines ? count : kMaxLines;
}

bool AllHeard(const NPCComponent& component, uint32 heard) {
    const int32 count = CountLines(component);
    for (int32 i = 0; i < count; ++i) {
        if (!((heard >> i) & 1u)) return false;
    }
    return true;
}

void Pick(NPCComponent& component, uint32 heard) {
    if (AllHeard(component, heard)) {
        component.m_dialogOrder = NPCComponent::kOrder_Random;
        component.OnDialogueEvent(NPCComponent::kEvent_DialogueEnded);
        return;
    }
    int32 line = 0;
    while ((heard >> line) & 1u) ++line;
    component.m_dialogIndex = uint8(line);
    component.SelectDialog(line);
}

bool Mark(NPCComponent& component, uint32& heard, int32 line, bool announce) {
    if (line < 0 || line >= kMaxLines || ((heard >> line) & 1u)) return false;
    heard |= 1u << line;
    if (!AllHeard(component, heard)) return false;
    component.m_dialogOrder = NPCComponent::kOrder_Random;
    if (announce) component.OnDialogueEvent(NPCComponent::kEvent_DialogueEnded);
    return true;
}

}  // namespace NPCHeardLines
