#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/ShipCrewBehavior.h"

class AirshipWheel;

/// A member of the king's crew standing in a versus stage ("battleRecruit"). Which of them stay
/// depends on the stage's random variant; the helmsman steers the ship's wheel, the ghost vicar
/// idles, the others run about in panic.
class BattleRecruitBehavior : public ShipCrewBehavior {
    TB_COMPONENT_TYPE(BattleRecruitBehavior)

public:
    enum State : int32 { kState_Idle = 0, kState_Panic = 1, kState_Steer = 2, kState_FindWheel = 3 };
    static constexpr int32 kRow_Helmsman = 1;
    /// The ghost vicar has no row of the crew table; he counts as row 19.
    static constexpr int32 kRow_GhostVicar = 19;
    static constexpr const char* kGhostVicarBundle = "NPCs/ghostVicar.anb";
    static constexpr int32 kWheelTypeKey = 397;

    explicit BattleRecruitBehavior(const Context& context);
    ~BattleRecruitBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// Whether a crew row (or -1 for none) stays in a stage of that variant.
    static bool StaysFor(int32 row, int32 variant);
    int32 GetRecruit() const { return m_recruit; }
    int32 GetState() const { return m_state.GetState(); }
    f32 GetWanderRange() const { return m_wanderRange; }
    bool IsActive() const { return m_active; }

private:
    AirshipWheel* FindWheel() const;

    tbVector3 m_home;
    int32 m_recruit = -1;
    f32 m_wanderRange = 3.5f;
    f32 m_turnTimeMax = 0.3f;
    f32 m_walkSpeed = 6.0f;
    f32 m_turnTimer = 0.0f;
    AirshipWheel* m_wheel = nullptr;
    bool m_active = false;
};
