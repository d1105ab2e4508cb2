#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbParticleEffectComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;
class tbSpawnPoint;

/// The anchor that breaks loose when the rirozudo boss is beaten: it spins up, hovers over the
/// first hero while the hero is near, and drops to rest.
class RirozudoRuzezeBrokenAnchor final : public tbActor, public tbStateListener {
public:
    enum State : int32 { kState_Flying = 0, kState_Hovering = 1, kState_Dropping = 2, kState_Resting = 3 };
    static constexpr f32 kSpinStep = 0.2f;
    static constexpr f32 kHoverRange = 2.4f;
    static constexpr f32 kHoverTime = 0.6f;
    static constexpr f32 kGravity = -32.0f, kDropGravity = -64.0f;

    struct Def {
        tbVector3 velocity;
        f32 angle = 0.0f;
        bool arena = false;
        const char* bundle = nullptr;
    };
    RirozudoRuzezeBrokenAnchor(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def);
    ~RirozudoRuzezeBrokenAnchor() override;

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    const tbVector3& GetStartPoint() const { return m_start; }
    /// The dust thrown up where it landed (owned), or null before it lands or in the arena.
    tbParticleEffectComponent* GetDust() const { return m_dust; }

private:
    /// The first active hero's horizontal distance, or a negative value without one.
    f32 DistanceToHero() const;
    void Turn();
    void BounceOffWalls(tbVector3& v) const;

    tbStateComponent m_state;
    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbParticleEffectComponent* m_dust = nullptr;
    tbVector3 m_start;
    f32 m_spin = kSpinStep;
    f32 m_frameTime = 0.0f;
    bool m_arena;
};
