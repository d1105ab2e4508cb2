#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;

/// A research coin of the alchemist's host: in an ordinary research it gathers with its group
/// in a grid above the hero, flies to the host and circles her, passing in front of and behind
/// her; in the final research it spirals in toward the middle of the view and bursts. The host
/// finds the coins by their type key to release them and to replace them by debris.
class OrbitCoin : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 224;
    static constexpr const char* kBundle = "objects/devoveCoin.anb";
    enum State : int32 { kState_Gather = 0, kState_Fly = 1, kState_Orbit = 2, kState_Spiral = 3, kState_Unused = 4 };
    static constexpr f32 kDepth = 1.5999999f;
    /// The two depths an orbiting coin switches between, behind and in front of a host at 1.8.
    static constexpr f32 kDepthFront = 1.78f;
    static constexpr f32 kDepthBack = 1.82f;
    static constexpr f32 kSpiralLife = 4.8f;

    OrbitCoin(tbEnv* env, const tbVector3& position, tbActor* centre, int32 index, int32 count);
    ~OrbitCoin() override;

    /// Off to the centre, then around it.
    void Release() { m_state.SetState(kState_Fly); }
    /// The final research's spiral.
    void Burst() { m_state.SetState(kState_Spiral); }

    int32 GetState() const { return m_state.GetState(); }
    int32 GetIndex() const { return m_index; }
    int32 GetCount() const { return m_count; }
    f32 GetDirection() const { return m_direction; }
    f32 GetDepth() const { return m_depth; }
    f32 GetAngle() const { return m_angle; }
    const tbVector3& GetTarget() const { return m_target; }
    const tbVector3& GetStart() const { return m_start; }
    tbAnimComponent* GetAnim() const { return m_anim; }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

private:
    void MoveAlongTween(f32 dt);

    tbVector3 m_start;
    tbVector3 m_target;
    tbVector3 m_up;
    tbTween m_tween;
    f32 m_angle = 0.0f;
    tbActorRef m_centre;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    f32 m_direction = 1.0f;
    f32 m_depth = kDepth;
    uint8 m_index = 0;
    uint8 m_count = 0;
};
