#include "npc/NPCComponent.h"

#include <cstdio>

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

void NPCComponent::Init(tbActor* owner, tbAnimComponent* anim) {
    static bool s_told = false;
    tbLogOnce(s_told, "NPCComponent: talking to NPCs is not built; the component keeps its key and talk flag\n");
    m_owner = owner;
    m_anim = anim;
}

void NPCComponent::SetDialogueKey(const char* key) { std::snprintf(m_key, sizeof(m_key), "%s", key ? key : ""); }
