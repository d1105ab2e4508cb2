#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"
#include "scene/tbComponent.h"

/// The hontat and his jokes ("hontat", "hontat2"): one joke of his list per talk, each once,
/// remembered in the slot in one of two sets; a joke counts as heard while his post-talk
/// animation plays. Hearing every joke of the first set earns an achievement.
class HontatBehavior : public NPCBehavior {
    TB_COMPONENT_TYPE(HontatBehavior)

public:
    static constexpr int32 kAchievement = 39;
    static constexpr f32 kAchievementProgress = 0.5f;

    HontatBehavior(const Context& context, uint8 lineSet);

    void Update(float dt) override;

    uint8 GetLineSet() const { return m_lineSet; }

private:
    uint32& HeardLines() const;

    uint8 m_lineSet = 0;
    uint8 m_firstUpdate = 1;
};
