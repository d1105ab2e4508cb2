#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;

/// One fighter's large portrait in the story run's VS introduction: it slides in from its side
/// of the screen, bobs while it waits, shakes when struck, steps back, dashes, jumps and leaves.
/// Every move is a tween from a start to an end point.
class BattleArcadeBigAnim : public tbComponent, public tbComponentContainer, public tbStateListener {
    TB_COMPONENT_TYPE(BattleArcadeBigAnim)

public:
    enum State : int32 {
        kState_Waiting = 0,
        kState_Enter = 1,
        kState_Return = 2,
        kState_Drift = 3,
        kState_KnockedOff = 4,
        kState_StepBack = 5,
        kState_Dash = 6,
        kState_Leave = 7,
        kState_Jump = 8,
        kState_Land = 9,
        kState_Home = 10,
    };
    static constexpr f32 kOffscreen = 22.0f;
    static constexpr f32 kShakeTime = 1.1f;

    /// `side` +1 for the players' side (facing right), -1 for the opponents'.
    BattleArcadeBigAnim(f32 x, f32 y, f32 z, int32 side, int32 index);
    ~BattleArcadeBigAnim() override;
    BattleArcadeBigAnim(const BattleArcadeBigAnim&) = delete;
    BattleArcadeBigAnim& operator=(const BattleArcadeBigAnim&) = delete;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    void SetAnimation(const char* bundle, int32 side);
    void SetBundle(const char* bundle);
    void Enter(bool delayed);
    /// Slides in from where `other` stands to its home, mirrored, and turns about near the end.
    void EnterFrom(const BattleArcadeBigAnim& other);
    void Return(bool snap);
    void Drift();
    /// Requests the return, replacing any request still pending.
    void ForceReturn();
    void Jump(f32 height);
    void SetState(int32 state) { m_state.SetState(state); }

    /// A new home (its off-screen point moves along with it); the figure stays where it is.
    void SetHome(const tbVector3& home);
    void SetFollower(bool follower) { m_follower = follower; }
    bool IsFollower() const { return m_follower; }
    int32 GetState() const { return m_state.GetState(); }
    int32 GetSide() const { return m_side; }
    const tbVector3& GetHome() const { return m_home; }
    tbVector3 GetPosition() const;
    f32 GetTweenTime() const { return m_duration; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    void Start(uint32 curve, f32 seconds, const tbVector3& to);
    void SetPosition(const tbVector3& at);

    tbStateComponent m_state;
    tbAnimComponent* m_anim = nullptr;
    tbVector3 m_home, m_offscreen;
    int32 m_side;
    int32 m_index;
    bool m_follower = false;
    bool m_flipPending = false;
    bool m_flipArmed = false;
    bool m_afterDrift = false;
    tbTween m_tween;
    f32 m_duration = 0.0f;
    tbVector3 m_from, m_to;
    tbVector3 m_savedScale{1.0f, 1.0f, 1.0f};
    f32 m_jumpHeight = 0.0f;
    tbCameraShakeRandom m_shake;
};
