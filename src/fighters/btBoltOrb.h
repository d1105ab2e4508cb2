#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbEnv;

/// The lightning sorcerer's lightning ball: it flies ahead, hovers in a slow circle and strikes
/// whatever it touches. Its owner steers its height while it flies and hands it its attack.
/// It has no body: it collides with nothing and moves where its states put it.
class btBoltOrb : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 450;
    enum : int32 { kState_Travel = 0, kState_Hover = 1, kState_Struck = 2, kState_Dissipate = 3 };
    static constexpr const char* kBundle = "battle/btBolt.anb";
    static constexpr f32 kTravelDistance = 7.2000003f;
    static constexpr f32 kTravelTime = 0.6666667f;
    static constexpr f32 kHoverTime = 3.0f;
    static constexpr f32 kHoverTurnRate = 2.2f;
    static constexpr f32 kHoverHeight = 1.4f;
    static constexpr f32 kStruckTime = 0.53333336f;
    static constexpr f32 kBlinkTime = 1.0f / 30.0f;
    static const AttackDef kAttack;

    btBoltOrb(tbEnv* env, const tbVector3& position, const tbVector3& velocity);
    ~btBoltOrb() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    bool CanBeHit(const AttackData& attack) override;
    void OnBattleOver() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    void RequestState(int32 state) { m_state.SetState(state, true); }
    int32 GetState() const { return m_state.GetState(); }
    CombatCore& GetCombat() { return m_core; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    void SetVelocity(const tbVector3& v) { m_velocity = v; }
    void SetVerticalSpeed(f32 vy) { m_velocity.y = vy; }
    /// The battle AI's threat time: how long the ball stays dangerous where it is.
    f32 GetThreatTime() const;
    /// The owner's battle colour, while the owner's slot is in play.
    void SetOwnerTint(int32 playerIndex) { m_ownerIndex = playerIndex; }
    /// Whether the point lies inside the camera's view by more than `margin` on every side (a
    /// screen without a camera sees everything).
    static bool IsOnScreen(tbEnv* env, const tbVector3& point, f32 margin);
    /// What both of the sorcerer's balls start as: out of the view's culling, typed, turned to
    /// their flight, with their look (the bundle's `first` sequence played `loops` times) drawn
    /// in front of the fighters. The look is returned, owned by the ball.
    static tbAnimComponent* SetUpBall(tbActor& ball, int32 typeKey, f32 velocityX, const char* bundle,
                                      const char* first, int32 loops);

private:
    void ApplyTint();

    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    CombatCore m_core;
    tbVector3 m_travelStart;
    tbVector3 m_travelEnd;
    tbTween m_travel;
    f32 m_hoverAngle = 0.0f;
    f32 m_blinkTime = kBlinkTime;
    tbVector3 m_velocity;
    int32 m_ownerIndex = -1;
};
