#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbList.h"
#include "core/tbTypes.h"
#include "framework/EnemyHitPoint.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CrushDetector;
class ExplodingDeath;
class gkEnv;
class gkEnvPlayer;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;
class tbSoundComponent;
class VelocityFadeComponent;
struct WalkerTurnRule;

/// The base of every enemy and boss. It owns the per-frame flow (hit stop, hurt flash, crush
/// and hazard deaths, the size cheat), the standard reactions to hits, the base states and the
/// defeat with its drops; a subclass makes its sprite and body, sets its enemy flags, calls
/// CombatCore::Init and InitPhysics, and runs its own states from kState_FirstOwn on.
class EnemyEntity : public tbActor, public CombatListener, public tbStateListener, public tbCollisionListener {
public:
    enum State : int32 {
        kState_Stunned = 3,
        kState_Death = 4,
        kState_Display = 5,
        kState_Hanging = 7,
        kState_Dialogue = 14,
        kState_FirstOwn = 15,
    };
    enum EnemyFlag : uint32 {
        kEnemyFlag_Knockback = 0x1,
        kEnemyFlag_DoublePuff = 0x2,
        kEnemyFlag_NoDrops = 0x4,
        kEnemyFlag_AskedPuff = 0x8,
        kEnemyFlag_Silent = 0x10,
        kEnemyFlag_KeepBodyOnDeath = 0x20,
        kEnemyFlag_NoCrush = 0x40,
        kEnemyFlag_HazardProof = 0x80,
        kEnemyFlag_LavaKills = 0x100,
        kEnemyFlag_StrongKnockback = 0x200,
        kEnemyFlag_SpecialOnHit = 0x400,
        kEnemyFlag_SpecialOnKill = 0x800,
        kEnemyFlag_LongDeath = 0x1000,
        kEnemyFlag_WaveStarted = 0x2000,
        kEnemyFlag_FixedDamage = 0x4000,
        kEnemyFlag_NoHitStop = 0x8000,
        kEnemyFlag_MoneyAtOrigin = 0x10000,
        kEnemyFlag_Type29Proof = 0x40000,
        kEnemyFlag_TimeoutsInHitStop = 0x80000,
        kEnemyFlag_Jolts = 0x100000,
        kEnemyFlag_JoltOnCategory200 = 0x200000,
        kEnemyFlag_AlwaysMoney = 0x400000,
        kEnemyFlag_LowerDrops = 0x800000,
    };
    enum DeathFlag : uint32 {
        kDeath_Hazard = 0x1,
        kDeath_Lava = 0x2,
        kDeath_BonusItem = 0x4,
        kDeath_SureItem = 0x8,
        kDeath_BonusMoney = 0x10,
        kDeath_Debris = 0x20,
        kDeath_BeforeDisplay = 0x40,
        kDeath_GemFlag4 = 0x80,
        kDeath_Scatter = 0x100,
        kDeath_Crushed = 0x200,
    };
    /// Palette value that means the enemy has no hurt-flash palette.
    static constexpr uint16 kNoPalette = 1421;
    static constexpr uint16 kHurtPalette = 9;
    static constexpr f32 kDefaultFlashTime = 1.0f / 3.0f;
    static constexpr f32 kDeathRemoveTime = 0.1f;
    enum Sound : int32 { kSound_Jolt = 325, kSound_Hit = 191, kSound_Death = 192 };

    EnemyEntity(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~EnemyEntity() override;

    // tbActor.
    void Update(float dt) override;

    // Own virtual operations.
    virtual void Jolt(f32 strength, f32 seconds);
    virtual void OnWaveStart() {}
    virtual int32 GetDropFlags() { return 0; }
    virtual bool CanSpawnHeart(f32* direction, tbVector3* position, int32 reason);
    virtual gkEnvPlayer* GetTarget(bool option = false);
    virtual void OnDefeated(f32 direction, bool fewerItems);
    virtual bool HasPersistentSpawn() const;
    virtual bool ApplySizeCheat();
    virtual void UndoSizeCheat(bool applied);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener: the base states; subclasses pass the states they do not handle.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    // Set-up.
    /// After the subclass made m_pBody: the crush detector, the velocity fade and the hazard sensor.
    void InitPhysics();
    void SetTouchAttack(bool damageOne);
    tbPhysicsComponentBox2D* GetPhysicsCharacter() const { return m_pBody; }

    // Reactions.
    void ApplyKnockback(const AttackData& attack);
    /// A kind that starts its own push when it is hit answers true: the common push, with its
    /// common values, then stays out of the hit instead of restarting that push.
    virtual bool PushesItselfWhenHit() const { return false; }
    /// A kind without a push component that throws itself back from a blow before the enemy
    /// base's hit runs answers true: the base then sets no velocity of its own over that throw.
    virtual bool ThrowsItselfWhenHit() const { return false; }
    void StartHitStop(f32 seconds);
    void StartHitStopSaved(f32 seconds);
    void StartHurtFlash(f32 seconds, int32 palette = -1);
    void ApplyDifficulty();
    void TargetAttacker(const AttackData& attack);

    // Targets.
    void SetTarget(gkEnvPlayer* player);
    void SetTargetLockTime(f32 seconds) { m_fTargetLockTime = seconds; }
    f32 GetTargetDistance();
    tbVector3 GetVectorFromTarget();
    tbVector3 GetOffsetFromTarget(const tbVector3& point);
    tbVector3 GetTargetPosition();
    bool IsTargetFacingRight();
    bool IsFacingTarget();
    void FaceTarget(f32 distance);
    f32 GetDirectionToTarget();
    bool IsBelowTarget(f32 offset);
    bool IsAboveTarget(f32 offset);
    bool IsTargetInRangeX(f32 range, bool isSigned);
    bool IsTargetInRangeY(f32 range);
    bool IsTargetInRangeXY(f32 rangeX, f32 rangeY);
    bool IsTargetNearSpawn(f32 range, bool isSigned);
    /// The x of the target's last movement when it moves toward the enemy's side (the same sign
    /// as own x minus the target's), else 0.
    f32 GetTargetMoveX();
    /// The enemy stands on the side of the target that the sign of `direction` names.
    bool IsOnSideOfTarget(f32 direction);
    bool IsTargetFalling();
    bool IsTargetMovingVertically();
    bool IsTargetOnGround();
    /// The target entered its jump less than 0.2 s ago.
    bool IsTargetJumpStarting();
    bool IsTargetAttackStarting();
    /// Every active player standing on ground is stunned, in index order.
    void StunAllPlayers();
    /// Every active player takes a quake hit (hit flag 8, no damage) through its own hit answer.
    void QuakePlayers();
    /// Every active player is in a death state (true with none).
    bool AreAllPlayersPassing() const;
    void FaceScreenCenter();
    void FaceAwayFromScreenCenter();
    bool IsFacingScreenCenter() const;
    /// The game camera's position (zero without a camera).
    tbVector3 GetCameraPosition() const;
    bool IsOnScreen(f32 margin) const;
    /// The camera reports the enemy's position above its view.
    bool IsAboveView(f32 margin) const;

    // Defeat and drops.
    void RecordKill();
    void SpawnDeathEffect();
    bool IsDeathFinished(int32 kind);
    bool SuppressesDrops() const;
    /// A boss beaten at the round table stays there, in front of the table's scenery: its main
    /// sprite moves toward the camera and draws before what shares its depth.
    void SetArenaDeathValues();
    static constexpr f32 kArenaDeathOffsetZ = -7.5f;
    static constexpr f32 kArenaDeathDrawDepth = -2.0f;
    void OnHitExtras(const AttackData& attack);
    void OnKillExtras(const AttackData& attack);
    void DropMoneyShower(f32 direction);
    /// The item pickups a defeat drops: the rare one on a lucky roll, the common one, and the
    /// bonus one a strike may ask for.
    static constexpr int32 kDropItem_Rare = 5, kDropItem_Common = 4, kDropItem_Bonus = 1;
    static constexpr f32 kDropItemSpeedX = 1.5f, kDropItemSpeedY = 24.0f;
    /// Drops item `item` at `at`, thrown up and to the side of `direction` (straight up for 0).
    void DropItem(int32 item, const tbVector3& at, f32 direction);
    /// The king's heart, thrown out sideways by `direction`, or (`rising`) rising and healing the
    /// first player at once.
    void SpawnHeart(tbEnv* screen, const tbVector3& position, f32 direction, bool rising = false);
    void SpawnEssence();
    /// Sets off the carried essence the first time; the orb, or null without one.
    tbActor* TriggerEssence();
    tbActor* GetEssence() const { return m_essence.Get(); }
    int32 TakeMoneyValue();
    int32 GetMoneyValue() const;
    struct ExplodingDeathDef {
        f32 seconds = 0.0f;
        f32 drop = 0.0f;
        int32 dropKind = 0;
        f32 halfWidth = 0.0f;
        f32 halfHeight = 0.0f;
        f32 count = 0.0f;
        f32 interval = 0.0f;
    };
    /// The death of a large enemy: the core dead and disarmed, a hurt flash of `seconds`, the kill
    /// recorded and an exploding death (owned) at the position lowered by `drop`, its burst box
    /// 3 above that, paying the enemy's money and dropping `dropKind`. The enemy stays until its
    /// flash has run out.
    ExplodingDeath* StartExplodingDeath(const ExplodingDeathDef& def);

    /// The wave spawner that adopted the enemy (a `BattleBarSpawner`), null for none.
    void* GetWaveOwner() const { return m_pWave; }
    void SetWaveOwner(void* spawner) { m_pWave = spawner; }
    /// Hands the wave spawner's slot back (it forgets the enemy) and drops the link.
    void ReleaseWaveOwner();

    // What tests and subclasses read.
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() { return m_combat; }
    uint32 GetEnemyFlags() const { return m_uEnemyFlags; }
    void SetEnemyFlags(uint32 flags) { m_uEnemyFlags = flags; }
    void AddEnemyFlags(uint32 flags) { m_uEnemyFlags |= flags; }
    uint32 GetDeathFlags() const { return m_uDeathFlags; }
    f32 GetDeathDirection() const { return m_fDeathDirection; }
    int32 GetLastAttacker() const { return m_iLastAttacker; }
    f32 GetHitStopTime() const { return m_fHitStopTime; }
    f32 GetHurtFlashTime() const { return m_fHurtFlashTime; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    /// The sequence has run its loops out, or there is no sprite.
    bool AnimEnded() const;
    /// The second sprite (the seat sprite a boss shows at the round table), null without one.
    tbAnimComponent* GetSeatSprite() const { return m_pAltAnim; }
    /// Puts the seated idle's next "timeOut" off by `seconds`.
    void DelayIdleTimeout(f32 seconds) { m_fStateTimer += seconds; }
    /// Drops the main sprite for good (removed and deleted); the enemy is then shown by its
    /// seat sprite alone.
    void DiscardMainSprite();
    int32 GetShownPalette() const { return m_shownPalette; }
    void SetBoss(bool boss) { m_bIsBoss = boss; }
    void SetPalette(uint16 palette) { m_uPalette = palette; }
    /// The palette the main sprite takes (kNoPalette for its own).
    uint16 GetSpritePalette() const { return m_uPalette; }
    void SetStateAfterDialogue(int32 state) { m_iStateAfterDialogue = state; }
    /// While set (from construction) the players celebrate the enemy's defeat; a scene that
    /// stages the end of its fight otherwise clears it.
    void SetCelebratesDefeat(bool on) { m_bCelebratesDefeat = on; }
    bool CelebratesDefeat() const { return m_bCelebratesDefeat; }
    f32 GetHeartThreshold() const { return m_fHeartThreshold; }

    // Probes of the walking enemies: the camera's room bounds, the screen edges, the level
    // next to the body and the players around.
    /// The body's leading edge on the side of `direction`'s sign (0 counts as right), at the
    /// height of the bounds' centre, lies outside the camera's bounds override.
    bool IsLeavingCameraBounds(f32 direction) const;
    /// The camera holds to its bounds override and the enemy is below its bottom.
    bool IsBelowCameraBounds() const;
    /// True when a ray `depth` long (down; up for a negative depth), starting `offsetX` from the
    /// body's centre (signed; 0 means 1.0 ahead) and 0.2 inside its bottom (top), meets nothing
    /// of the body's mask: a drop or an opening.
    bool TestCollisionAt(f32 depth, f32 offsetX) const;
    /// TestCollisionAt on the side the enemy faces (`offset` 0 means 1.0).
    bool TestCollisionAhead(f32 depth, f32 offset) const;
    /// True when a ray from the position `distance` up (down for a negative distance) meets
    /// nothing of the body's mask.
    bool TestCollisionDown(f32 distance) const;
    bool IsPastScreenEdge(f32 direction, f32 margin) const;
    bool IsPastScreenEdgeY(f32 direction, f32 margin) const;
    /// An active player within `range` horizontally (one sided: only on the side of its sign).
    bool IsAnyPlayerNear(f32 range, bool oneSided = false) const;
    /// A ground walker's turn by its rule: no ground under the ledge probe ahead, a wall on the
    /// facing side, or (with `keepToRoom` and a bound step) the camera's bounds ahead.
    bool IsWalkTurnDue(const WalkerTurnRule& rule, bool keepToRoom) const;
    /// Brakes the character on each axis whose deceleration is not 0, stopping it below 1.0.
    void ApplyDrag(f32 decelerationX, f32 decelerationY);
    /// The rules of a walking enemy in the air: its launch repeated while it is in water early
    /// in the jump, its fall capped (softer in water), its rise capped under a ceiling, and its
    /// death below the camera's bounds.
    struct AirborneRules {
        f32 relaunchTime;
        f32 fallCap;
        f32 waterFallCap;
        f32 ceilingCap;
    };
    static const AirborneRules kAirborneRules;
    /// Caps the fall and the rise by the rules; true when the enemy has fallen below the
    /// camera's bounds (the caller's death).
    bool ApplyAirborneRules(bool inWater, const AirborneRules& rules = kAirborneRules);
    /// A launch is repeated in water until the relaunch time has passed.
    static bool IsRelaunching(bool inWater, f32 timeInState, const AirborneRules& rules = kAirborneRules) {
        return inWater && timeInState < rules.relaunchTime;
    }
    /// A boss takes its reworked form in the reaper's and the king's campaigns.
    bool IsAltCampaignBoss() const;
    /// The save slot's hero is the reaper or the king, for the shots and props of such bosses.
    static bool IsAltCampaignSlot();
    /// For listener tables that name the kill by another slot.
    void OnKilledForward(const AttackData& attack) { OnKilled(attack); }
    /// A jolting enemy standing on a lilypad bounces it and is jolted by it; false when it
    /// stands on none (or on one that gives no jolt).
    bool LaunchFromLilypad();
    /// A jolting enemy standing on a carrier that jolts (a lilypad, a spring) takes its push;
    /// false when it stands on none.
    bool ApplyCarrierJolt();
    /// Nothing of the level within `height` above the head.
    bool IsClearAbove(f32 height) const;
    static constexpr int32 kLilypadTypeKey = 339;
    /// What the body last stood on (null once it is gone).
    tbActor* GetStandingOn() const { return m_standingOn.Get(); }
    /// The body as a walking character, null when the enemy has none or another kind.
    tbPhysicsCharacterBox2D* GetCharacter() const;
    /// The character's velocity (zero without one).
    tbVector3 GetVelocity() const;

protected:
    /// The gameplay screen when the enemy lives on it, else null.
    gkEnv* GetScreen() const;
    bool IsBattleScreen() const;
    void PlaySound(int32 event, f32 volume = -1.0f);
    void EndHitStop();
    void EndHurtFlash();
    void UpdateHitStop(f32 dt);
    void UpdateHurtFlash(f32 dt);
    void SetDeathFlagsFrom(const AttackData& attack);
    void Kill(uint32 deathFlag);
    /// Faces the sign of `dx`; 0 keeps the facing.
    void TurnToward(f32 dx);

    // Set-up and motion shared by the walking enemies.
    /// The collision mask of walking bodies: the level and what they stand on.
    static constexpr uint32 kWalkerMask = kPhysMask_Solid;
    /// The main sprite: `bundle` following the actor's position and scale at `offset`.
    tbAnimComponent* MakeSprite(const char* bundle, const tbVector3& offset);
    /// A walking character at `feet`: from the main sprite's "world_collision" rectangle, or a
    /// box of `half` when given; collision filter (category, kWalkerMask), contacts reported to
    /// this enemy, attached as the enemy's body. Null (logged) when it cannot be made.
    tbPhysicsCharacterBox2D* MakeCharacter(const tbVector3& feet, const tbVector3* half, f32 gravityFactor,
                                           uint32 priority, uint32 category = 0);
    void SetVelocity(const tbVector3& velocity);
    void SetVelocityX(f32 x);
    void SetVelocityY(f32 y);
    void SetGravity(f32 accelerationY);
    bool IsOnGround() const;
    bool IsTouchingWallAhead() const;
    /// Plays a sound event at a volume and pitch (volume below 0 keeps the event's own).
    void PlaySoundPitched(int32 event, f32 volume, f32 pitch);

    f32 m_fStateTimer = 0.0f;
    tbListNode m_envNode;
    tbStateComponent m_state;
    tbPhysicsComponentBox2D* m_pBody = nullptr;
    CrushDetector* m_pCrushDetector = nullptr;
    tbPhysicsComponentBox2D* m_pHazardSensor = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_pAnim = nullptr;
    tbAnimComponent* m_pAltAnim = nullptr;
    void* m_pWave = nullptr;
    CombatCore m_combat;
    int32 m_iTargetIndex = -1;
    f32 m_fTargetLockTime = 0.0f;
    uint16 m_uPalette = kNoPalette;
    f32 m_fHurtFlashTime = 0.0f;
    bool m_bSavedAttackEnabled = true;
    uint32 m_uEnemyFlags = 0;
    int32 m_iLastAttacker = -1;
    f32 m_fDeathDirection = 1.0f;
    f32 m_fHeartCounter = 0.0f;
    uint32 m_uDeathFlags = 0;
    bool m_bDropsEssence = false;
    bool m_bIsBoss = false;
    bool m_bCelebratesDefeat = true;
    bool m_bKeepAttackWhenHurt = false;
    bool m_bShowcaseReady = false;
    bool m_bHitStopDisablesAttack = true;
    f32 m_fHitStopTime = 0.0f;
    tbVector3 m_vSavedAnimOffset;
    tbVector3 m_vSavedPosition;
    int32 m_iVariant = 0;
    int32 m_iStateAfterDialogue = 0;
    f32 m_fHeartThreshold = 4.0f;
    f32 m_fSavedHitStopTime = 0.0f;
    f32 m_fJoltFactor = 1.0f;
    VelocityFadeComponent* m_velocityFade = nullptr;
    /// The palette the main animation shows (kNoPalette for its own).
    int32 m_shownPalette = -1;
    bool m_bHitStopShaking = false;
    bool m_bChallengeCounted = false;
    bool m_bChallengeKill = false;
    tbActorRef m_standingOn;
    /// The essence orb this boss carries; empty once the orb is gone.
    tbActorRef m_essence;
};
