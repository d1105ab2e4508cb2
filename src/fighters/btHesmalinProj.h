#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class LightningFlashComponent;
class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// The floating sorceress's energy ball: it flies straight at the speed it was given, turned to
/// its way, and bursts on any contact, at one second of age or off the view. A reflecting blow
/// sends it back faster for the striker's side, for another full second.
class btHesmalinProj : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 168;
    enum : int32 { kState_Flying = 0, kState_Burst = 1, kState_Reflected = 2 };
    static constexpr const char* kBundle = "battle/btHesmalinEnergyBall.anb";
    static constexpr f32 kLifeTime = 1.0f;
    /// What stops a ball: the level and the bodies it bursts on (fighters are struck, not met).
    static constexpr uint32 kBodyMask = 0x2C7;
    /// Below this speed on one axis the diagonal look turns straight, for good.
    static constexpr f32 kStraightenSpeed = 3.0f;
    static constexpr f32 kReflectSpeedUp = 1.15f;
    /// The hit flag a fresh ball keeps for its first moments and a reflected one loses.
    static constexpr uint64 kFreshFlag = 0x20000000ull;
    static constexpr f32 kFreshTime = 0.05f;
    static constexpr uint64 kReflectedFlag = 0x80000ull;
    static constexpr f32 kHarmlessAfter = 0.2f;
    static constexpr f32 kOffViewMargin = 3.0f;
    static const AttackDef kAttack;

    /// `fallback` (the shooter's place) is where the ball starts when `position` lies inside
    /// the level; when that is blocked too it bursts at once.
    btHesmalinProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity, const tbVector3& acceleration,
                   const tbVector3& fallback, int32 palette);
    ~btHesmalinProj() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnBattleOver() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// The look's turn for a velocity: the diagonal look by quadrant, the straight one by the
    /// faster axis.
    static f32 GetRotation(bool angled, const tbVector3& velocity);

    int32 GetState() const { return m_state.GetState(); }
    void RequestState(int32 state) { m_state.SetState(state, true); }
    bool IsAngled() const { return m_angled; }
    f32 GetAge() const { return m_age; }
    CombatCore& GetCombat() { return m_core; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    /// The battle AI's threat tracker reads these.
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    void GetVelocity(tbVector3* out) const;
    f32 GetTimeLeft() const { return kLifeTime - m_age; }

private:
    void ApplyLook();

    bool m_angled = true;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    CombatCore m_core;
    LightningFlashComponent* m_lightning = nullptr;
    f32 m_age = 0.0f;
};
