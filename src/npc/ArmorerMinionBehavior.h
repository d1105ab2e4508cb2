#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"
#include "scene/tbComponent.h"

/// The armourer's minion ("armorerMinion"). Until the save has met him he is not there; once
/// called (his spawn point's kept value 0 at 1.0, used once) he runs in from beyond the level
/// marker "marker_lr" to his spot and takes up his idle wandering there.
class ArmorerMinionBehavior : public NPCBehavior {
    TB_COMPONENT_TYPE(ArmorerMinionBehavior)

public:
    static constexpr uint64 kMet = 0x20000000;
    static constexpr f32 kCalled = 1.0f;
    static constexpr uint32 kGonePersistMode = 2;

    explicit ArmorerMinionBehavior(const Context& context);

    void Update(float dt) override;

    bool IsRunning() const { return m_running != 0; }
    const tbVector3& GetHomeSpot() const { return m_homeSpot; }
    const tbVector3& GetRunStart() const { return m_runStart; }

private:
    void StartRun();
    void HoldBody();

    f32 m_savedWanderRange = 0.0f;
    uint8 m_runPending = 0;
    uint8 m_facesLeft = 0;
    tbVector3 m_homeSpot;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
    uint8 m_running = 0;
    tbVector3 m_runStart;
    uint8 m_firstUpdateDone = 0;
};
