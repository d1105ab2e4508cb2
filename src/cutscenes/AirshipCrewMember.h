#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class NPCEntity;
class gkEnv;
class tbActor;
class tbAnimComponent;

/// One NPC of the king's airship crew in a storybook scene: it rides with the "Airship" layer
/// (its position is the layer's offset plus its own offset) and plays the crew's gestures:
/// idle, wave, cheer, walking off, running to the wheel and steering it. Owned by its NPC.
class AirshipCrewMember : public tbComponent, public tbStateListener {
    TB_COMPONENT_TYPE(AirshipCrewMember)

public:
    enum Gesture : int32 {
        kState_Idle = 0,
        kState_Wave = 1,
        kState_Cheer = 2,
        kState_WalkOff = 3,
        kState_RunToWheel = 4,
        kState_Steering = 5,
    };
    static constexpr int32 kWheelTypeKey = 397;
    static constexpr f32 kWalkFrom = 0.5f;
    static constexpr f32 kWalkUntil = 2.2f;
    static constexpr f32 kWalkSpeed = 8.0f;
    static constexpr f32 kRunSpeed = 10.0f;
    /// How far left of the wheel the steering member stands.
    static constexpr f32 kWheelGap = 3.2f;
    static constexpr int32 kPainterPayoutLimit = 3;

    /// Unmet rows take the NPC's "animResource2" look, or send it away (see the painter rule).
    AirshipCrewMember(NPCEntity* npc, tbAnimComponent* anim, gkEnv* env, int32 row, int32 order);
    ~AirshipCrewMember() override;

    /// Runs the gestures' state machine with dt.
    void Update(float dt) override;

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;

    tbStateComponent& GetStateMachine() { return m_state; }
    int32 GetGesture() const { return m_state.GetState(); }
    int32 GetRow() const { return m_row; }
    int32 GetOrder() const { return m_order; }
    int32 GetLayer() const { return m_layer; }
    const tbVector3& GetOffset() const { return m_offset; }
    NPCEntity* GetNpc() const { return m_npc; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbActor* GetWheel() const { return m_wheel; }

private:
    void Play(const char* sequence, int32 loops);
    tbVector3 LayerOffset() const;
    void FindWheel();

    NPCEntity* m_npc;
    tbAnimComponent* m_anim;
    gkEnv* m_env;
    tbStateComponent m_state;
    int32 m_row;
    int32 m_layer = -1;
    tbVector3 m_offset;
    tbActor* m_wheel = nullptr;
    int32 m_order;
};
