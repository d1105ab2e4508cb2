#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbSoundComponent;
class tbSpawnPoint;

/// A flame of the giant acolyte's redemption: it waits, glides onto a point that circles where
/// it was made, flies to its place in a row along the bottom of the view, burns there in step
/// with the giant's frame counter and bursts when he orders it. A spark flame (put straight
/// into its spark state) only streams to its end point and goes.
class RedemptionFlame final : public tbActor, public tbStateListener {
public:
    static constexpr const char* kBundle = "effects/redemptionFlames.anb";
    static constexpr f32 kOrbitRadius = 2.4f;
    enum State : int32 {
        kState_Wait = 0,
        kState_Circle = 1,
        kState_Fly = 2,
        kState_Burn = 3,
        kState_Burst = 4,
        kState_Spark = 5,
        kState_Gone = 6,
    };

    struct Def {
        tbVector3 start;
        tbVector3 orbitPoint;
        tbVector3 end;
        f32 wait = 0.0f;
        f32 orbitTime = 0.0f;
        f32 angle = 0.0f;
    };
    RedemptionFlame(tbEnv* env, tbSpawnPoint* spawnRecord, const Def& def);
    ~RedemptionFlame() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    void RequestState(int32 state) { m_state.SetState(state); }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbAnimComponent* GetSprite() const { return m_sprite; }
    const tbVector3& GetOrbitPoint() const { return m_p1; }
    /// Where it flies to; a flying flame has it as its goal too.
    const tbVector3& GetEndPoint() const { return m_p2; }
    f32 GetWait() const { return m_wait; }
    f32 GetAngle() const { return m_angle; }
    const tbTween& GetTweenA() const { return m_tweenA; }
    const tbTween& GetTweenB() const { return m_tweenB; }

private:
    void Orbit(f32 oldAngle);
    void Flight();

    tbAnimComponent* m_sprite = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbVector3 m_p0, m_p1, m_p2;
    tbTween m_tweenA, m_tweenB;
    tbStateComponent m_state;
    f32 m_wait = 0.0f, m_orbitTime = 0.0f, m_angle = 0.0f;
};
