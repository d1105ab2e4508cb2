#pragma once

#include "core/tbTypes.h"
#include "npc/ShipCrewBehavior.h"

/// The king's mother at home ("houseMom"): she greets the king in a short scene on his first
/// visit, reminds him once before he walks off, and cooks after a purchase with the kitchen's
/// own sequences. She is away while she lives on the airship.
class HouseMomBehavior : public ShipCrewBehavior {
public:
    enum State : int32 {
        kState_Stand = 0,
        kState_IntroWait = 1,
        kState_IntroTalk = 2,
        kState_Reminder = 3,
        kState_Cook = 4,
    };

    explicit HouseMomBehavior(const Context& context);
    ~HouseMomBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnEvent(int32 code) override;

private:
    void StandFrame();

    bool m_introPending = false;
};
