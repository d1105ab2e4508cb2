#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/ShipCrewBehavior.h"

/// The stat keeper who flies on a broom ("grandmaWitch"). She arrives when the hub is settled,
/// hovers and talks, flies off a while after the last talk and comes back 5 s later; in the
/// ending fly-by she crosses the screen, drops fire and dives away in a zig-zag.
class GrandmaWitchBehavior : public ShipCrewBehavior {
public:
    enum State : int32 {
        kState_Away = 0,
        kState_Arrive = 1,
        kState_Pause = 2,
        kState_Leave = 3,
        kState_Hover = 4,
        kState_FlyByWait = 5,
        kState_FlyByArrive = 6,
        kState_FlyByPause = 7,
        kState_FlyByLeave = 8,
        kState_FireDive = 9,
    };

    explicit GrandmaWitchBehavior(const Context& context);
    ~GrandmaWitchBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// She may come: the hub is settled (or there is none).
    static bool MayArrive();

private:
    void StartFlight(const tbVector3& from, const tbVector3& to, uint32 curveX, f32 secondsX, uint32 curveY,
                     f32 secondsY);
    /// Places her along the two tweens, then advances them.
    void Fly(f32 dt, bool advance = true);
    void DebrisTrail();
    void SetZ(f32 z);

    tbVector3 m_start;
    tbVector3 m_end;
    tbVector3 m_rest;
    tbTween m_tweenX;
    tbTween m_tweenY;
    f32 m_wait = 0.0f;
};
