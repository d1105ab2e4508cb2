#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbPhysicsCharacterBox2D;

/// The reaper campaign's credits figure of "boltCredits": after a wait he teleports in with a
/// flash, drops to the ground, thrusts twice and walks off backwards.
class BoltCreditsReaperBehavior : public NPCBehavior, public tbStateListener {
public:
    enum State : int32 {
        kState_Wait = 0,
        kState_TeleportIn = 1,
        kState_Thrust = 2,
        kState_Stance = 3,
        kState_Walk = 4
    };
    static constexpr f32 kEnterSeconds = 8.2f;
    static constexpr const char* kFlashBundle = "enemies/boltEndingDevedid.anb";

    explicit BoltCreditsReaperBehavior(const Context& context);
    ~BoltCreditsReaperBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }

private:
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbStateComponent m_state;
    tbTween m_tweenX;
};
