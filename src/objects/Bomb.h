#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class BGFlash;
class CombatCore;
class CrushDetector;
class WindReceiver;
class tbAnimComponent;
class tbParticleEffectComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// The round lit bomb that lies in levels, is dropped by enemies and bosses, thrown by
/// fighters and handed out by the versus battle's pickups. It rests, gets lit, burns a fuse of
/// a number of loops of its "lit" sequence and explodes; heroes kick it, bounce on it and knock
/// it about before it goes off, and versus battles add their own rules (fizzling, bouncing on
/// fighters, the big bomb with its shared fuse sounds).
class Bomb : public tbActor, public CombatListener, public tbStateListener, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 52;
    enum State : int32 {
        kState_Resting = 0,
        kState_Idle = 1,
        kState_Lit = 2,
        kState_Held = 3,
        kState_Exploding = 4,
        kState_Bubble = 5,
        kState_Basket = 6,
        kState_Fizzling = 7,
    };
    enum Kind : int32 { kKind_Plain = 0, kKind_Big = 1, kKind_Basket = 2, kKind_Light = 3 };

    static constexpr f32 kHalfSize = 0.7995f;
    static constexpr f32 kGravity = -96.0f;
    static constexpr f32 kLightGravity = -64.0f;
    static constexpr uint32 kBodyMask = kPhysMask_Solid;
    static constexpr uint32 kDefenseMask = 4;
    static constexpr int32 kDefaultFuseLoops = 8;
    static constexpr int32 kConstructionFuseLoops = 6;
    static constexpr int32 kBattleFuseLoops = 8;
    static constexpr int32 kOwnedFuseLoops = 4;
    static constexpr int32 kLightFuseLoops = 10;
    static constexpr int32 kBigFuseLoops = 20;
    static constexpr int32 kHazardFuseLoops = 6;
    static constexpr f32 kLitHop = 24.0f;
    static constexpr f32 kBounceSpeed = 18.0f;
    static constexpr f32 kKickFactor = 1.2f;
    static constexpr f32 kKickCap = 80.0f;
    static constexpr f32 kBigKickFactor = 0.7f;
    /// The fuse of a bomb whose "lit" sequence has no frames.
    static constexpr f32 kMissingFuseSeconds = 1.0f;
    static constexpr int32 kMaxBattleBounces = 4;
    static constexpr f32 kBounceWindow = 0.1667f;
    static constexpr f32 kPopTime = 0.1667f;

    static constexpr uint32 kAnswer_Swing = 0x121;
    static constexpr uint32 kAnswer_DashSlash = 0x40121;
    static constexpr uint32 kAnswer_Thrust = 0x41;

    enum Sound : int32 {
        kSound_Explode = 128,
        kSound_Land = 129,
        kSound_BigExplode = 159,
        kSound_BigExplode2 = 201,
        kSound_BigTick = 322,
        kSound_BigTick2 = 323,
        kSound_BigWarn = 326,
        kSound_BigFuse = 829,
        kSound_BigFuse2 = 742,
    };

    /// A factory bomb is built unlit, for no player, of the plain kind.
    Bomb(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool lit, int32 playerIndex, int32 kind);
    ~Bomb() override;

    void Update(float dt) override;

    // What its creators and holders do with it.
    /// The thrower, a value and a point; the bomb counts as thrown.
    void SetOwner(const tbActorRef& thrower, f32 value, const tbVector3& point);
    void Throw(f32 vx, f32 vy, f32 vz);
    /// Still, resting, lighting itself after `delay` seconds.
    void Place(f32 delay);
    /// A falling bomb that blows up on whatever its attack meets.
    void MakeHazard();
    void Detonate();
    /// One step of the fuse: a bomb held in a basket burns down at once, a lit one plays one
    /// loop less; it explodes when the fuse is done.
    void UpdateFuse();
    /// A placed bomb made live: held, armed and shown.
    void Activate();
    /// Lit, popping up out of a pickup.
    void PopUp();
    void EncaseInBubble();
    /// The battle AI's threat test.
    bool IsDangerous() const;
    /// Its poofs or debris, and gone: the battle code's quiet end of a bomb.
    void Explode();
    /// What is left of the fuse: the "lit" frames times the loops still to play.
    f32 GetFuseSeconds() const;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override { OnDamaged(attack); }
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    /// How many big bombs' fuse sounds are running.
    static int32 GetBigFuseSoundCount() { return s_bigFuseSoundCount; }

    int32 GetState() const { return m_state.GetState(); }
    /// The bubble a bubbled bomb floats in, or null.
    tbParticleEffectComponent* GetBubble() const { return m_bubble; }
    int32 GetKind() const { return m_kind; }
    int32 GetFuseLoops() const { return m_fuseLoops; }
    bool IsArmed() const { return m_armed != 0; }
    bool IsStruck() const { return m_struck != 0; }
    bool IsThrown() const { return m_thrown != 0; }
    bool IsHazard() const { return m_hazard != 0; }
    bool IsBlasted() const { return m_blast != 0; }
    bool AreFuseSoundsOn() const { return m_fuseSoundsOn != 0; }
    int32 GetBounceCount() const { return m_bounceCount; }
    tbActor* GetOwner() const { return m_owner.Get(); }
    f32 GetOwnerValue() const { return m_ownerValue; }
    tbVector3 GetVelocity() const;
    void SetVelocity(const tbVector3& velocity);
    void SetLandingOnce(bool on) { m_landingOnce = on ? 1 : 0; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    CombatCore& GetCombat() const { return *m_combat; }
    WindReceiver* GetWind() const { return m_wind; }
    BGFlash* GetFlash() const { return m_flash; }

private:
    bool IsBattle() const;
    bool IsBig() const { return m_kind == kKind_Big; }
    bool IsOnGround() const;
    void SetGravity(f32 gravity);
    void SetAnimDepth(f32 z);
    void Bounce();
    void Light();
    void Stop();
    void StartFuseSounds();
    /// Stops the shared fuse sounds when the last big bomb lets go of them; a bomb that never
    /// held them, or already let go, changes nothing.
    void StopFuseSounds();
    bool IsFuseDone() const;
    void UpdateBattle(f32 dt);
    void UpdateLitInBattle();
    void EnterExploding();
    bool IsOwnerDown() const;

    tbActorRef m_owner;
    f32 m_phase = 0.0f;
    tbAnimComponent* m_pAnim = nullptr;
    int32 m_kind;
    BGFlash* m_flash = nullptr;
    uint8 m_struck = 0;
    uint8 m_armed = 1;
    uint8 m_blast = 0;
    WindReceiver* m_wind = nullptr;
    int32 m_fuseLoops = kDefaultFuseLoops;
    CombatCore* m_combat = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    uint8 m_hazard = 0;
    uint8 m_thrown = 0;
    uint8 m_landingLatch = 0;
    uint8 m_landingOnce = 0;
    tbVector3 m_throwVelocity;
    f32 m_fuseDelay = 0.0f;
    f32 m_popTimer = 0.0f;
    CrushDetector* m_crush = nullptr;
    tbParticleEffectComponent* m_bubble = nullptr;
    int32 m_bounceCount = 0;
    f32 m_bounceTimer = 0.0f;
    uint8 m_fuseSoundsOn = 0;
    f32 m_ownerValue = 0.0f;
    tbVector3 m_ownerPoint;
    /// In battles the fizzle shakes the sprite every other update.
    uint8 m_fizzleTick = 0;

    static int32 s_bigFuseSoundCount;
};
