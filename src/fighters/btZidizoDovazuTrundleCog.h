#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsShape.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// The pumbis's trundle cog tank. Summoned as a box, it carries its rider (who places it every
/// frame); its attack is live only while the rider comes down. At take-off it splits: the top
/// flies with the rider on rocket fire and the treads drive off alone as a hazard until they
/// hit a wall, have driven 3.0 s, leave the view or are struck. A tank left behind breaks apart.
class btZidizoDovazuTrundleCog : public tbActor,
                                 public CombatListener,
                                 public tbCollisionListener,
                                 public tbStateListener {
public:
    static constexpr int32 kTypeKey = 469;
    enum : int32 {
        kGearStateBox = 3,
        kGearStateRide = 4,
        kGearStateLiftoff = 5,
        kGearStateFlying = 6,
        kGearStateDrop = 7,
        kGearStateAbandoned = 8,
        kGearStateTreads = 9,
        kGearStateDestroy = 10,
    };
    static constexpr const char* kBundle = "battle/btZidizoDovazuTrundleCog.anb";
    static constexpr f32 kBoxTime = 0.4f;
    static constexpr f32 kBreakTime = 0.4f;
    static constexpr f32 kDriveTime = 3.0f;
    static constexpr f32 kDriveSpeed = 16.0f;
    static constexpr f32 kAirDriveSpeed = 9.0f;
    static constexpr f32 kEdgeHop = 19.0f;
    static constexpr f32 kFallLimit = -34.0f;
    static constexpr f32 kTreadsGravity = -64.0f;
    static constexpr f32 kBelowViewMargin = 3.2f;
    static constexpr f32 kFreezeTime = 0.33333334f;
    static const AttackDef kBuildAttack;
    static const AttackDef kRideAttack;
    static const AttackDef kTreadsAttack;

    btZidizoDovazuTrundleCog(tbEnv* env, tbActor* owner, const tbVector3& position, f32 facing);
    ~btZidizoDovazuTrundleCog() override;

    void OffsetStoredPositions(const tbVector3&) override {}
    /// The battle AI's threat velocity of the driving treads.
    tbVector3 GetThreatVelocity() const;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    void OnCollision(const tbCollisionContact&) override {}

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    void RequestState(int32 state) { m_state.SetState(state, true); }
    int32 GetState() const { return m_state.GetState(); }
    void SetThrust(bool on) { m_thrust = on; }
    bool IsAirborne() const { return m_airborne; }
    f32 GetDriveTime() const { return m_driveTime; }
    tbActor* GetOwnerActor() const { return m_owner.Get(); }
    CombatCore& GetCombat() { return m_combatCore; }
    tbAnimComponent* GetMainAnim() const { return m_mainAnim; }
    tbAnimComponent* GetTopAnim() const { return m_topAnim; }
    tbAnimComponent* GetSparksAnim() const { return m_sparksAnim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    /// The treads this tank made when it took off, while they live.
    btZidizoDovazuTrundleCog* GetTreads() const;

private:
    void Play(tbAnimComponent* anim, const char* name, f32 speed, bool restart);
    void StartShake();
    void ShakeSprite(f32 dt);
    void EndShake();
    void AddEffect(tbActor* effect, bool lightning);
    void SpawnPoof(f32 facingSign);
    void SpawnTreads();
    void UpdateRide();
    void UpdateTreads(f32 dt);
    void SetRideAttack();

    tbActorRef m_owner;
    tbVector3 m_restOffset;
    tbAnimComponent* m_topAnim = nullptr;
    tbAnimComponent* m_mainAnim = nullptr;
    tbAnimComponent* m_sparksAnim = nullptr;
    tbStateComponent m_state;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    CombatCore m_combatCore;
    tbSoundComponent m_sound;
    tbTween m_driveTween;
    tbPhysicsShape m_shape;
    tbCameraShakeRandom m_spriteShake;
    tbVector3 m_shakeOffset;
    bool m_airborne = false;
    f32 m_driveTime = 0.0f;
    LightningFlashComponent m_lightningFlash;
    LightningFlashComponent m_topFlash;
    bool m_thrust = false;
    tbVector3 m_lastMovement;
    tbActorRef m_treads;
};
