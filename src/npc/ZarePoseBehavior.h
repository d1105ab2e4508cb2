#pragma once

#include "app/tbTransitionKind.h"
#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"
#include "scene/tbComponent.h"

/// The zare of the pose scene ("ZarePose"): when a talk with him ends, the game goes to the pose
/// scene, and when it comes back from there he has the heroes stand before him again.
class ZarePoseBehavior : public NPCBehavior {
    TB_COMPONENT_TYPE(ZarePoseBehavior)

public:
    static constexpr int32 kPoseState = 146;
    static constexpr int32 kFadeOut = kTransition_WipeLeftOpen, kFadeIn = kTransition_WipeRightClose;
    static constexpr f32 kGatherX = -3.0f, kGatherY = 1.40075f, kGatherSpacing = 1.5f;

    explicit ZarePoseBehavior(const Context& context) : NPCBehavior(context) {}

    void Update(float dt) override;

    bool IsWaitingForTalk() const { return m_waitTalk != 0; }

private:
    uint8 m_checked = 0;
    uint8 m_waitTalk = 0;
};
