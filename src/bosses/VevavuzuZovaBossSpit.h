#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class tbAnimComponent;
class tbParticleEffectComponent;
class tbSoundComponent;

/// The blob of ichor the fish king spits at a player: it flies a ballistic arc chosen at launch,
/// passes through the level, hurts the player it touches and bursts into a small spark. It can
/// never be hit. Spat by the versus-stage king it does no damage, leaves under a weaker gravity
/// and wears another palette.
class VevavuzuZovaBossSpit final : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 364;
    static constexpr const char* kBundle = "effects/spitDrop.anb";
    static constexpr int32 kPalette = 75, kVersusPalette = 964;
    static constexpr f32 kGravity = -64.0f, kVersusLaunchGravity = -40.0f;
    static constexpr f32 kMaxUpSpeed = 48.0f;
    /// Below this gap between the view's top and the target the arc takes no extra lift.
    static constexpr f32 kMinGap = 5.0f;
    static constexpr f32 kLift = 24.0f;
    static constexpr int32 kSound_Goop = 440;

    enum State : int32 { kState_Flying = 0, kState_Goop = 1, kState_Burst = 2 };

    /// The least upward speed of the launch for a view top `gap` above the target.
    static f32 MinUpSpeed(f32 gap, f32 heightBonus);

    struct Def {
        tbVector3 origin;
        tbVector3 target;
        int32 gooValue = 0;
        int32 owner = 0;
        f32 heightBonus = 0.0f;
        bool versus = false;
    };
    VevavuzuZovaBossSpit(tbEnv* env, const Def& def);
    ~VevavuzuZovaBossSpit() override;

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    // CombatListener: the blob can never be hit.
    uint32 GetHitFlags(const AttackData&) override { return 0; }
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetAcceleration() const { return m_acceleration; }
    const tbVector3& GetTarget() const { return m_target; }
    int32 GetState() const { return m_state.GetState(); }
    bool IsVersus() const { return m_versus; }
    CombatCore* GetCombat() const { return m_core; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    void RequestState(int32 state) { m_state.SetState(state, true); }

private:
    tbParticleEffectComponent* m_particles = nullptr;
    int32 m_owner = 0;
    tbVector3 m_target;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    int32 m_gooValue = 0;
    CombatCore* m_core = nullptr;
    bool m_versus = false;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
};
