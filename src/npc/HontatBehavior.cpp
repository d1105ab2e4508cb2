#include "npc/HontatBehavior.h"

#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCHeardLines.h"
#include "system/tbAchievements.h"

HontatBehavior::HontatBehavior(const Context& context, uint8 lineSet) : NPCBehavior(context), m_lineSet(lineSet) {}

uint32& HontatBehavior::HeardLines() const {
    return m_lineSet == 0 ? g_saveSlot.uHontatLinesHeard : g_saveSlot.uHontatLinesHeard2;
}

void HontatBehavior::Update(float dt) {
    (void)dt;
    NPCComponent& component = *GetNPCComponent();
    if (m_firstUpdate) {
        m_firstUpdate = 0;
        NPCHeardLines::Pick(component, HeardLines());
    }
    if (!component.m_postAnimPlaying) return;
    const bool completed = NPCHeardLines::Mark(component, HeardLines(), component.m_dialogIndex, false);
    if (completed && m_lineSet == 0 && tbAchievements::Exists())
        tbAchievements::GetInstance()->Unlock(kAchievement, kAchievementProgress, false);
}
