#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// The giant crown that falls at the end of the hesmalin's king ending: it hangs for a while
/// shedding debris, hops up and falls through everything, and removes itself after falling for
/// long enough. A pure visual: no combat core, and its body collides with nothing.
class GigaZovaCrown final : public tbActor, public tbStateListener {
public:
    enum State : int32 { kState_Hang = 0, kState_Fall = 1 };
    static constexpr const char* kBundle = "enemies/gigaZova.anb";
    static constexpr f32 kHangTime = 2.0f;
    static constexpr f32 kFallLife = 8.0f;
    static constexpr f32 kFallGravity = -96.0f;
    static constexpr f32 kHopSpeed = 20.0f;
    static constexpr f32 kFallSpeedCap = -34.0f;
    /// From this far into the fall no more debris is shed.
    static constexpr f32 kDebrisEndTime = 2.65f;
    static constexpr f32 kFirstDebrisDelay = 0.3f;
    static constexpr f32 kDebrisInterval = 1.0f / 12.0f;

    GigaZovaCrown(tbEnv* env, const tbVector3& position);
    ~GigaZovaCrown() override;

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    f32 GetDebrisTimer() const { return m_debrisTimer; }

private:
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbAnimComponent* m_pAnim = nullptr;
    tbStateComponent m_state;
    f32 m_debrisTimer = 0.0f;
    f32 m_frameTime = 0.0f;
};
