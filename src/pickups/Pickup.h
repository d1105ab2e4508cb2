#pragma once

#include "core/tbTypes.h"
#include "framework/gkEnvPickup.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class BubbleDizadi;
class CrushDetector;
class Player;
class SparkleEffect;
class tbAnimComponent;
class tbGameCamera;
class tbPhysicsComponentBox2D;
class tbSoundComponent;

/// The actor of everything a player collects. The base throws it into the world, lets it fall,
/// land, bob, float in a bubble, drift and time out, and runs the whole path from a player's
/// touch to the collect effect; a subclass grants its reward in ApplyTo, which runs once, at
/// the moment the pickup accepts its collector.
class Pickup : public tbActor, public tbStateListener, public tbCollisionListener, public virtual gkEnvPickup {
public:
    static constexpr int32 kTypeKey = 135;
    enum State : int32 {
        kState_Resting = 0,
        kState_Delayed = 1,
        kState_Airborne = 2,
        kState_Rising = 3,
        kState_Hovering = 4,
        kState_Sliding = 5,
        kState_Bubble = 6,
        kState_Drifting = 7,
        kState_Parked = 8,
        kState_BattleFirst = 9,
        kState_BattleSwoop = 10,
        kState_BattleFly = 11,
        kState_BattleCircle = 12,
        kState_BattleFloat = 13,
        kState_BattleCircleFast = 14,
        kState_BattleWander = 15,
        kState_BattleFlee = 16,
        kState_BattleHop = 17,
        kState_BattleLast = 17,
        kState_OnHook = 18,
        kState_Ring = 19,
        kState_Unearthed = 20,
        kState_Given = 21,
        kState_GivenLand = 22,
        kState_SubclassA = 23,
        kState_SubclassB = 24,
        kState_KnockedLoose = 25,
        kState_Attracted = 26,
        kState_Collected = 27,
        kState_Held = 28,
        kState_Vanishing = 29,
        kState_WaitCarrierDeath = 30,
        kState_GoingHome = 31,
        kState_Stopped = 32,
        kState_HeldBelow = 33,
        kState_Attached = 34,
    };
    enum CollectStyle : int32 {
        kCollect_Sparkle = 0,
        kCollect_RiseBurst = 1,
        kCollect_Carried = 2,
        kCollect_CarriedFinal = 3,
        kCollect_RiseDebris = 4,
        kCollect_Absorb = 5,
        kCollect_WallSlide = 6,
        kCollect_Handed = 7,
        kCollect_BattleWalker = 8,
        kCollect_BattleEgg = 9,
        kCollect_BattleCrack = 10,
        kCollect_BattleAnvil = 11,
        kCollect_Gem = 12,
    };
    enum PickupFlag : int32 {
        kPickup_StopOnStatic = 0x1,
        kPickup_PendingStop = 0x2,
        kPickup_KeepLinks = 0x4,
        kPickup_FallCap34 = 0x8,
        kPickup_FallCap18 = 0x10,
        kPickup_Bouncy = 0x20,
        kPickup_Bounced = 0x40,
        kPickup_WideBubbleDrift = 0x80,
    };
    static constexpr f32 kDropCollectDelay = 0.36666667f;
    static constexpr f32 kGravity = 2.5f;
    static constexpr f32 kRestDepth = 0.75f;
    static constexpr f32 kBehindDepth = 2.5f;
    static constexpr f32 kCollectDepth = -4.5f;
    static constexpr f32 kRestHeight = 0.8f;
    static constexpr uint32 kPlayerCategory = kPhysCategory_Player;
    static constexpr uint32 kSolidMask = kPhysMask_SolidNoGoo | kPhysCategory_SoftCeiling;
    static constexpr uint32 kAirMask = kPhysMask_SolidNoGoo | kPhysCategory_Carrier | kPhysCategory_SoftCeiling;
    static constexpr f32 kBlinkStart = 6.0f, kVanishTime = 8.0f;
    static constexpr f32 kBattleBlinkStart = 22.0f, kBattleVanishTime = 25.0f;
    static constexpr f32 kHoldTime = 1.2f;
    static constexpr f32 kAttractSpeed = 22.0f, kAttractStop = 1.56f;

    Pickup(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~Pickup() override;

    /// Every subclass constructor calls it once: the sprite, the body, the crush detector and
    /// how a spawn point starts the pickup.
    void Setup(const char* animPath, const char* sequence, const tbVector3& halfExtents, int32 frame,
               bool withCrushDetector, bool dropFromSpawn);

    // tbActor.
    void Update(float dt) override;

    // Own virtual operations.
    virtual void ShowCollectPrompt(f32 seconds) { (void)seconds; }
    virtual void Disappear();
    virtual void UpdateTimeout();
    /// Grants the reward and answers true, or refuses with false (nothing is granted then).
    virtual bool ApplyTo(Player* collector) = 0;
    virtual int32 GetItemId() const { return 0; }
    virtual void OnReturned(tbActor* collector) { (void)collector; }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void UpdateRising();
    void UpdateRing(const f32 t);
    void UpdateUnearthed(const f32 t);
    void UpdateGiven(const f32 t);
    void UpdateGivenLand(const f32 t);
    void UpdateKnockedLoose(const f32 t);
    void UpdateAttracted();
    void UpdateHeld(const f32 t);
    void UpdateAttached(const f32 t);
    void OnExitState() override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;
    void OnCollisionEnd(const tbCollisionContact& contact) override;
    bool CanCollide(const tbCollisionContact& contact) override;

    // gkEnvPickup.
    tbActor* GetActor() override { return this; }
    void OnTouchedBy(gkEnvPlayer* player, bool forced) override;
    void TryCollectBy(gkEnvPlayer* player) override { TryCollectBy(player, false); }
    void SetHolder(gkEnvPlayer* player, const tbVector3& point) override;
    void Detach() override;
    int32 GetPickupState() const override { return m_state.GetState(); }
    void SetValue(int32 value) override { (void)value; }
    void SetExtra(int32 extra) override { (void)extra; }

    // Movement requests.
    void Launch(const tbVector3& velocity, bool behind = false);
    void LaunchDelayed(f32 delay);
    void LaunchToHeight(const tbVector3& velocity, f32 targetHeight, f32 delay);
    void LaunchSliding(const tbVector3& velocity, bool behind = false);
    void LaunchInBubble(const tbVector3& velocity);
    /// A launch under water: the pickup floats up in its bubble at once.
    void LaunchInWater(const tbVector3& velocity) { LaunchInBubble(velocity); }
    void LaunchDrifting(const tbVector3& velocity);
    void LaunchInRing(const tbVector3& centre, int32 index, int32 count);
    /// The pickup hangs on a fishing hook's body until the hook lets go (state 18); `facing`
    /// is the hook's facing sign; with `collisionOff` the body collides with nothing meanwhile.
    /// Without a hook link to hold it the pickup falls again.
    void HangOnHook(tbPhysicsComponentBox2D* hookBody, f32 facing, bool collisionOff = false);
    /// While a hook link holds the pickup.
    bool IsOnHook() const;
    /// 1 when the hook held the pickup on its left side.
    uint8 GetHookSide() const;
    void Unearth();
    // Versus battle items: released from a bubble or basket, then alive until taken.
    void BurstOut();
    void HopOut();
    void VanishFromBubble();
    /// The collect and idle styles of the battle item the pickup reports.
    void SetBattleItemStyle();
    static bool IsBattleState(int32 state);
    void GiveTo(const tbVector3& velocity, int32 playerIndex);
    void GiveToAndLand(const tbVector3& velocity, int32 playerIndex);

    // Collection.
    void Hold();
    void HoldBobbing();
    void Stop() { m_state.SetState(kState_Stopped); }
    bool AttractTo(tbActor* actor, bool force);
    void TryCollectBy(gkEnvPlayer* player, bool force);
    void AbsorbInto(gkEnvPlayer* player, bool force);
    void CollectNow(tbActor* collector);
    void AttachTo(tbActor* actor);
    void SetTimed(bool timed) { m_timed = timed; }
    /// The gravity scale of its body (nothing without one).
    void SetGravity(f32 scale);
    bool IsTimed() const { return m_timed; }
    void SetCollectDelay(f32 seconds);
    f32 GetCollectDelay() const { return m_collectDelay; }
    void SetVisible(bool visible);
    /// Drawn at `depth` and colliding only with what `mask` names (a catch thrown over the art).
    void SetDepthAndMask(f32 depth, uint32 mask) {
        SetDepth(depth);
        SetFilter(0, mask);
    }
    bool CanBeTouched() const;
    bool IsAvailable() const;

    // What subclasses, droppers and tests read and set.
    int32 GetState() const { return m_state.GetState(); }
    bool IsStatePending(int32 state) const { return m_state.IsStatePending() && m_state.GetPendingState() == state; }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbPhysicsComponentBox2D* GetPhysics() const { return m_pPhysics; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbActor* GetCollector() const { return m_collector.Get(); }
    tbActor* GetReleasedObject() const { return m_releasedObject.Get(); }
    BubbleDizadi* GetBubble() const { return m_bubble; }
    int32 GetCollectStyle() const { return m_collectStyle; }
    void SetCollectStyle(int32 style) { m_collectStyle = style; }
    int32 GetIdleStyle() const { return m_idleStyle; }
    void SetIdleStyle(int32 style) { m_idleStyle = style; }
    int32 GetPickupFlags() const { return m_pickupFlags; }
    void AddPickupFlags(int32 flags) { m_pickupFlags |= flags; }
    f32 GetRingReleaseTime() const { return m_timer; }
    /// The side a wall-slide collection moves the pickup to (+1 right, -1 left).
    void SetSlideDirection(f32 direction) { m_slideDirection = direction; }
    const tbVector3& GetStoredVelocity() const { return m_velocity; }

protected:
    // The battle item states 9 to 17 (PickupBattleStates.cpp).
    void Release(const tbVector3& velocity);
    void EnterBattleState(int32 state);
    void UpdateBattleState(int32 state);
    void ExitBattleState(int32 state);
    /// A resting egg hops and a resting walker walks; true when the resting update is done.
    bool UpdateBattleResting();
    /// The flying chicken takes off from states 2 and 3; true when it did.
    bool UpdateFlyingChickenStart();
    /// Loose treasure (gems, money bags): the level's pushing areas and wall pieces move the body.
    void AddAreaDisplacer();
    bool IsBattle() const;
    /// The link a fishing hook holds the body by, made once (owned); null without one.
    tbComponent* AddHookLink(bool collisionOff);
    /// The three tests of every player path, then the reward: true when the pickup was taken.
    bool Accept(Player* collector);
    /// The common part of states 27 and 29: hidden, no collision, body stopped.
    void MakeIntangible(bool hide);
    void StopBody();
    void SetFilter(uint32 category, uint32 mask);
    void SetDepth(f32 depth);
    void UpdateResting();
    void UpdateLanding();
    void UpdateFloating();
    void UpdateCollected();
    /// Handed over or slid off a wall: it rises or slides a moment, then sparkles and goes.
    void UpdateHandedCollect(f32 t);
    /// A battle egg cracks, rises, bursts into shards and leaves a puff behind.
    void UpdateEggCrack(f32 t);
    /// Absorbed by its collector: its gift applies as the absorb ends, a sparkle follows.
    void UpdateAbsorbCollect(f32 t);
    void UpdateHovering();
    void UpdateGoingHome();
    /// Hidden until its appear delay, which adds to the collect delay.
    void EnterDelayed();
    /// Floats in a bubble, made the first time.
    void EnterBubble();
    void EnterUnearthed();
    /// Given and falling at its stored speed, unattracted for a while, with a short random delay.
    void EnterGivenLand();
    /// Knocked loose from a hold; one that was being attracted stays unattracted and solid.
    void EnterKnockedLoose();
    void EnterHeld();
    void EnterWaitCarrierDeath();
    /// Back at its collector's place, handed back to it.
    void EnterGoingHome();
    void EnterCollected();
    void EnsureSparkle(const tbVector3& size, uint8 count, f32 depth, const tbVector3& at);
    void PlayCollectSound();
    Player* CollectorPlayer() const;

    tbActorRef m_collector;
    f32 m_launchScale = 1.0f;
    f32 m_solidDelay = 0.0f;
    f32 m_riseTargetY = 0.0f;
    tbStateComponent m_state;
    tbPhysicsComponentBox2D* m_pPhysics = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbAnimComponent* m_anim2 = nullptr;
    BubbleDizadi* m_bubble = nullptr;
    f32 m_collectDelay = 0.0f;
    f32 m_blinkTimer = 0.0f;
    uint8 m_sparkleCount = 1;
    SparkleEffect* m_sparkle = nullptr;
    bool m_randomSide = false;
    tbSoundComponent* m_sound = nullptr;
    int32 m_collectSound = -1;
    int32 m_idleStyle = 0;
    bool m_timed = false;
    f32 m_delay = 0.0f;
    tbVector3 m_velocity;
    CrushDetector* m_crushDetector = nullptr;
    tbActorRef m_attractor;
    f32 m_timer = 0.0f;
    tbVector3 m_offset;
    f32 m_angle = 0.0f;
    bool m_noAttract = false;
    bool m_landSound = false;
    int32 m_collectStyle = kCollect_Sparkle;
    int32 m_touchFlags = 0;
    int32 m_pickupFlags = kPickup_StopOnStatic;
    bool m_returnAfterHold = false;
    tbVector3 m_spriteOffset;
    f32 m_slideDirection = 0.0f;
    f32 m_appearDelay = 0.0f;
    f32 m_jitterTimer = 0.0f;
    tbVector3 m_lastVelocity;
    bool m_forceHold = false;
    bool m_hiddenAfterHold = false;
    bool m_battleCrackStarted = false;
    bool m_battleShardsDone = false;
    /// What a battle collect style released (the anvil).
    tbActorRef m_releasedObject;
    // The battle egg's crack: pieces on the touch, shards at 0.7 s, the rise until 0.8 s.
    static constexpr int32 kBattleEggEntryPieces = 4, kBattleEggShards = 10;
    static constexpr int32 kBattleEggDebris = 123, kBattleCrackDebris = 131, kBattleEggPuff = 27;
    static constexpr f32 kBattleEggShardTime = 0.7f, kBattleEggRiseEnd = 0.8f;
    static constexpr f32 kBattleEggRiseSpeed = 20.0f, kBattleEggRiseTime = 0.6f;
    int32 BattleEggDebrisType() const {
        return m_collectStyle == kCollect_BattleEgg ? kBattleEggDebris : kBattleCrackDebris;
    }
    bool m_hoverDropped = false;
    tbComponent* m_hookLink = nullptr;

private:
    void UpdateBattleFirst(f32 t, const tbGameCamera* camera, const tbVector3& at, const tbVector3& v);
    void UpdateBattleFly(f32 t, f32 step, const tbGameCamera* camera, const tbVector3& at);
    void UpdateBattleWander(f32 step, const tbGameCamera* camera, const tbVector3& at);
    void UpdateBattleFlee(f32 t, const tbGameCamera* camera, const tbVector3& at);
};
