#pragma once

#include "npc/ShipCrewBehavior.h"

/// A fan of the king's roll ("rollLover"): watches while the king could set off, cheers for two
/// seconds each time his roll digs into dirt, and after the first talk greets him as a friend.
class RollLoverBehavior : public ShipCrewBehavior {
    TB_COMPONENT_TYPE(RollLoverBehavior)

public:
    static constexpr f32 kCheerSeconds = 2.0f;
    /// The king this much or more above him is out of his sight.
    static constexpr f32 kWatchHeight = 5.0f;

    explicit RollLoverBehavior(const Context& context);
    ~RollLoverBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override {}
    void UpdateState() override;

    f32 GetCheerTimer() const { return m_cheerTimer; }

private:
    void Play(const char* name);

    f32 m_cheerTimer = 0.0f;
    bool m_talked = false;
};
