#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/KingBehavior.h"

/// A child of the card house who wanders about ("runningKidZova") until his talk reaches
/// "TriggerKidToChair": he runs to his chair, the king sits down opposite him and they play.
class RunningKidBehavior : public KingBehavior {
    TB_COMPONENT_TYPE(RunningKidBehavior)

public:
    enum State : int32 { kState_Wander = 0, kState_Run = 1, kState_Seated = 2 };
    static constexpr f32 kRunSpeed = 6.0f;
    static constexpr const char* kTalk = "NPC_playKid_03";

    explicit RunningKidBehavior(const Context& context);
    ~RunningKidBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    const tbVector3& GetChair() const { return m_chair; }

private:
    tbVector3 m_chair;
    bool m_hasChair = false;
    f32 m_talkWait = 0.0f;
};
