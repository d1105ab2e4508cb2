#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbSplineFormat;

/// The hero's double carrying a passed-out Ririr ("ririrCarry"). Hidden at first, it waits
/// ("WAIT" seconds), holds at the start of the level's spline "PATH" ("START_WAIT" seconds) and
/// then flies the spline's beziers leg by leg over "TIME" seconds in all. In the village ending it
/// lifts Ririr while the windows light up, then flies off and teleports away as the doors open.
/// Without the spline it stays hidden in its wait.
class RirirCarryBehavior : public NPCBehavior, public tbStateListener {
public:
    enum State : int32 {
        kState_Flying = 0,
        kState_Holding = 1,
        kState_Hidden = 2,
        kState_Lifting = 3,
        kState_FlyingOff = 4,
        kState_Done = 5,
    };
    static constexpr const char* kRirirBundle = "NPCs/ririrPassedOut.anb";
    static constexpr const char* kPathProperty = "PATH";
    static constexpr f32 kDefaultFlightTime = 8.0f;
    /// The animated tiles of the village: windows and doors.
    static constexpr int32 kTileTypeKey = 46;
    static constexpr uint32 kTileMax = 128;
    static constexpr int32 kEndingState = 324;

    explicit RirirCarryBehavior(const Context& context);
    ~RirirCarryBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    int32 GetLeg() const { return m_leg; }
    const tbSplineFormat* GetPath() const { return m_path; }
    tbAnimComponent* GetRirirAnim() const { return m_ririrAnim; }
    bool IsInEnding() const { return m_inEnding; }

private:
    /// The current leg's end points, from the spline.
    void ReadLeg();
    void PlaceOnTweens();
    void ShowBoth(bool shown);
    /// Every village tile playing `from` plays `to` once.
    void TilesPlay(const char* from, const char* to) const;
    /// Every tile whose `once` has finished holds with `hold`.
    void TilesHold(const char* once, const char* hold) const;

    const tbSplineFormat* m_path = nullptr;
    tbTween m_tweenX;
    tbTween m_tweenY;
    tbVector3 m_from;
    tbVector3 m_to;
    tbAnimComponent* m_ririrAnim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    int32 m_leg = 0;
    f32 m_waitTime = 0.0f;
    f32 m_flightTime = kDefaultFlightTime;
    f32 m_startWait = 0.0f;
    bool m_inEnding = false;
};
