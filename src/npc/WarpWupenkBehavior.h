#pragma once

#include "core/tbTypes.h"
#include "npc/KingBehavior.h"

class TornadoWarp;

/// A horn player of the overworld ("warpWupenk"): when the king holds his proclamation for a
/// second he blows his horn and opens the nearest whirlwind; when the king comes back out of it
/// he plays it shut again.
class WarpWupenkBehavior : public KingBehavior {
    TB_COMPONENT_TYPE(WarpWupenkBehavior)

public:
    enum State : int32 { kState_Idle = 0, kState_Horn = 1 };
    static constexpr int32 kWarpSearch = 5;
    /// The king arrived by whirlwind: the horn still has to play him out.
    static constexpr f32 kArrivalPending = 2.4f;
    /// The king is out; the horn plays the whirlwind shut.
    static constexpr f32 kLeavingPending = 1.0f;

    explicit WarpWupenkBehavior(const Context& context);
    ~WarpWupenkBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    TornadoWarp* GetWarp() const { return m_warp; }
    f32 GetWarpOutPending() const { return m_warpOutPending; }

private:
    void ActivateWarp();
    void HornBlast();

    TornadoWarp* m_warp = nullptr;
    f32 m_warpOutPending = 0.0f;
};
