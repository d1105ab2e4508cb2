#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// The shield fighter's thrown shield: it flies out braking along its throw, bounces off walls,
/// floor and ceiling with a spark that hurts, hovers a moment (at the view's edge when it gets
/// there first), then flies home through the level and is caught near its thrower. A blow from
/// another player sends it home early; a thrower that dies or leaves ends it in a puff.
class btReriruVovadeDizadi : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 423;
    enum State : int32 { kState_Active = 0, kState_Caught = 1, kState_Gone = 2 };
    enum Mode : int32 { kMode_Out = 0, kMode_Home = 2, kMode_Hover = 3 };
    static constexpr const char* kBundle = "battle/btReriruVovade.anb";
    static constexpr f32 kBrake = 1.7f;
    static constexpr f32 kOutTime = 0.6f;
    static constexpr f32 kHoverTime = 0.28333333f;
    static constexpr f32 kHomeAcceleration = 100.0f, kHomeMaximum = 50.0f;
    static constexpr f32 kCatchDistanceSq = 4.8f;
    /// How far inside the view's sides and its top and bottom the shield stops to hover.
    static constexpr f32 kSideMargin = 0.6f, kEdgeMargin = 0.2f;
    static constexpr f32 kBlockedBack = 0.35f;
    static const AttackDef kAttack;

    /// `owner` the thrower; `palette` its sprite palette (0 for none).
    btReriruVovadeDizadi(tbEnv* env, tbActor* owner, const tbVector3& position, const tbVector3& velocity, int32 mode,
                         int32 palette);
    ~btReriruVovadeDizadi() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnBattleOver() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    void OffsetStoredPositions(const tbVector3& offset) override;

    /// A point to home to instead of the thrower (after a screen wrap); it counts as set from
    /// the moment it is given, wherever it lies.
    void SetReturnAnchor(const tbVector3& point) {
        m_anchor = point;
        m_anchorSet = true;
    }
    bool HasReturnAnchor() const { return m_anchorSet; }
    const tbVector3& GetReturnAnchor() const { return m_anchor; }

    // The battle AI's threat accessors.
    tbVector3 GetThreatVelocity() const;
    f32 GetThreatTime() const;

    int32 GetState() const { return m_state.GetState(); }
    int32 GetMode() const { return m_mode; }
    f32 GetModeTime() const { return m_modeTime; }
    bool WasStruck() const { return m_struck; }
    tbActor* GetOwner() const { return m_owner.Get(); }
    CombatCore& GetCombat() { return m_core; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    void RequestState(int32 state) { m_state.SetState(state, true); }

private:
    void BeginHoming();
    /// Sent home by a blow: the wobble, a spark and no more hits for `invulnerable` seconds.
    void Knock(f32 invulnerable, bool sound);
    void ThrowSpark(const tbVector3& at, f32 angle);
    void Wobble(int32 loops);
    void Bounce();
    void UpdateOut(f32 dt);
    void UpdateHover();
    void UpdateHome(f32 dt);
    tbVector3 HomeTarget() const;
    void SetVelocity(const tbVector3& v);
    void SetAcceleration(const tbVector3& a);
    f32 InvulnerabilityAgainst(const CombatCore* target) const;

    tbStateComponent m_state;
    tbSoundComponent m_sound;
    CombatCore m_core;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    /// The thrower, watched: a thrower deleted mid-flight ends the shield.
    tbActorRef m_owner;
    int32 m_mode;
    f32 m_modeTime = 0.0f;
    f32 m_speed = 0.0f;
    tbVector3 m_direction;
    f32 m_homeSpeed = 0.0f, m_homeAcceleration = 0.0f, m_homeMaximum = 0.0f;
    tbVector3 m_anchor;
    bool m_anchorSet = false;
    bool m_struck = false;
    bool m_hadOwner = false;
};
