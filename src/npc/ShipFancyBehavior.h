#pragma once

#include "core/tbTypes.h"
#include "npc/ShipCrewBehavior.h"

/// The airship's hat seller ("shipFancy"). After he sells the family portrait he tells its
/// story a second after his shop closed; in the ending fly-by he stands a while, then runs about.
class ShipFancyBehavior : public ShipCrewBehavior {
public:
    enum State : int32 { kState_Serve = 0, kState_FlyByRun = 1 };
    /// The seconds between the shop's close and the portrait's story.
    static constexpr f32 kPortraitDelay = 1.0f;
    /// How long he stands at the start of the fly-by.
    static constexpr f32 kFlyByStand = 20.0f;

    explicit ShipFancyBehavior(const Context& context);
    ~ShipFancyBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    f32 GetPortraitTimer() const { return m_portraitTimer; }

private:
    f32 m_portraitTimer = 0.0f;
};
