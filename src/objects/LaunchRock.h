#pragma once

#include "anim/tbTween.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class CombatCore;
class LightningFlashComponent;
class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSoundComponent;

/// A springy bush that certain attacks, or a charge into it, send flying straight up and that
/// a strike from above knocks back down; it can serve as a moving step. The alchemist's fire
/// burns it away for good, dropping its money value once.
class LaunchRock : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 5;
    static constexpr const char* kBundle = "objects/bounceBush.anb";
    enum State : int32 {
        kState_Idle = 0,
        kState_Shaken = 1,
        kState_Rise = 2,
        kState_Hop = 3,
        kState_Top = 4,
        kState_Fall = 5,
        kState_Burn = 6,
        kState_Burned = 7,
        kState_Gone = 8,
    };
    static constexpr f32 kHalfSize = 1.0f;
    static constexpr uint32 kBodyMask = kPhysCategory_Level;
    static constexpr uint32 kDefenseMask = 4;
    static constexpr f32 kRiseSpeed = 43.0f;
    static constexpr f32 kKingRiseSpeed = 34.0f;
    static constexpr f32 kHopSpeed = 5.0f;
    static constexpr f32 kLaunchSpeed = 28.0f;
    static constexpr f32 kPopSpeed = 9.0f;
    static constexpr f32 kKnockDownSpeed = -20.0f;
    static constexpr f32 kFallGravityScale = 1.5f;
    static constexpr f32 kRiseTime = 1.0f / 3.0f;
    static constexpr f32 kHopTime = 0.3f;
    static constexpr f32 kRiseTween = 0.25f;

    static constexpr uint32 kAnswer_Swing = 0x121;
    static constexpr uint32 kAnswer_DashSlash = 0x40001;
    static constexpr uint32 kAnswer_Struck = 0x41;
    static constexpr uint32 kFireFlag = 0x4000000;

    enum Sound : int32 { kSound_Launch = 314, kSound_Land = 403, kSound_Spring = 404 };

    LaunchRock(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~LaunchRock() override;

    void Update(float dt) override;

    /// Shaken (state 1, again when already shaken).
    void Shake();
    /// A small hop (state 3).
    void Pop();
    tbVector3 GetVelocity() const;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    f32 GetDamageTimeout(uint32 flags, const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    /// Its one point of health goes with the first whole-point hit: that hit is a hit like
    /// any other, or the bush would ignore every slash.
    void OnKilled(const AttackData& attack) override { OnDamaged(attack); }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbPhysicsComponentBox2D* GetBody() const { return m_pBody; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() const { return *m_combat; }
    bool IsGone() const { return m_gone != 0; }
    bool HoldsX() const { return m_noXMovement != 0; }

private:
    void SetVerticalSpeed(f32 vy);
    void Launch();
    bool IsInAir() const;
    void DropMoneyOnce();

    tbAnimComponent* m_pAnim = nullptr;
    tbStateComponent m_state;
    tbPhysicsComponentBox2D* m_pBody = nullptr;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    LightningFlashComponent* m_lightning = nullptr;
    tbTween m_riseTween;
    uint8 m_landingSound = 0;
    uint8 m_noXMovement = 0;
    tbCameraShakeRandom m_shake;
    tbVector3 m_savedOffset;
    uint8 m_gone = 0;
    /// The body's ground contact of this frame's step, read before the body's update clears it.
    bool m_onGround = false;
};
