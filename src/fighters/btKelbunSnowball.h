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

class LightningFlashComponent;
class btVezadIzivav;
class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// The spade knight's snowball: kicked along the ground it rolls, bounces off the first wall and
/// bursts on the second. A spade knight's dash carries it and lets it go along the ground or, in a
/// dig slash's scooping frames, flings it upward; his dig slash knocks a rolling one back; any
/// other blow turns it round for the striker's side.
class btKelbunSnowball : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 301;
    enum : int32 { kState_Rolling = 0, kState_Held = 1, kState_ThrownUp = 2, kState_Burst = 3 };
    static constexpr const char* kBundle = "battle/btVezadIzivavSnowball.anb";
    static constexpr f32 kStrikeGuard = 0.2f;
    static constexpr int32 kPickupGuard = 2;
    static constexpr f32 kRaise = 1.6f;
    static constexpr f32 kGravity = -64.0f;
    static constexpr f32 kCarryAhead = 4.4f, kThrowAhead = 5.2f, kFlingAhead = 6.0f;
    static constexpr f32 kThrowSpeed = 25.0f, kFlingSpeedX = 18.0f, kFlingSpeedY = 30.0f, kDashPush = 24.0f;
    static const AttackDef kAttack;

    /// Starts at `fallback` (raised) when `position` lies inside the level, and bursts at once
    /// when that is blocked too.
    btKelbunSnowball(tbEnv* env, const tbVector3& position, const tbVector3& velocity, const tbVector3& fallback);
    ~btKelbunSnowball() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnBattleOver() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// What an attack of `type` (with the high hit-flag bit 0x20 when `passBit`) does to it.
    static uint32 HitFlagsFor(int32 type, bool passBit);
    /// An attack that bursts it outright: a knock-out hit (0x400, not type 5) or a blow type.
    static bool BurstsOn(int32 type, bool knockOutHit);

    int32 GetState() const { return m_state.GetState(); }
    void RequestState(int32 state) { m_state.SetState(state, true); }
    btVezadIzivav* GetHolder() const;
    f32 GetStrikeGuard() const { return m_strikeGuard; }
    int32 GetWallBounces() const { return m_wallBounces; }
    tbVector3 GetVelocity() const;
    CombatCore& GetCombat() { return m_core; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }

private:
    void PickUp(btVezadIzivav* knight, int32 guard, bool upSide);
    void CheckKnights();
    void UpdateHeld();
    void SetVelocityX(f32 x);

    tbStateComponent m_state;
    tbActorRef m_holder;
    f32 m_strikeGuard = kStrikeGuard;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent m_sound;
    CombatCore m_core;
    int32 m_wallBounces = 0;
    int32 m_pickupGuard = kPickupGuard;
    bool m_upSide = false;
    LightningFlashComponent* m_lightning = nullptr;
    tbVector3 m_half;
};
