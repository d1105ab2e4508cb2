#include "npc/HearAllBehavior.h"

#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCHeardLines.h"

HearAllBehavior::HearAllBehavior(const Context& context)
    : NPCBehavior(context), m_heardLines(&g_saveSlot.uSambisLinesHeard) {}

void HearAllBehavior::PickFirst() { NPCHeardLines::Pick(*GetNPCComponent(), *m_heardLines); }

void HearAllBehavior::MarkFinishedLine() {
    NPCComponent& component = *GetNPCComponent();
    NPCHeardLines::Mark(component, *m_heardLines, component.m_prevDialogIndex, true);
}

void HearAllBehavior::OnTalkEnded() { MarkFinishedLine(); }

void HearAllBehavior::Update(float dt) {
    (void)dt;
    NPCComponent* component = GetNPCComponent();
    if (m_firstUpdate) {
        m_firstUpdate = 0;
        PickFirst();
    }
    if (m_wasTalking && !component->IsTalking()) OnTalkEnded();
    m_wasTalking = component->IsTalking() ? 1 : 0;
}
