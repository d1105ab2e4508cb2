#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class Explosion;
class PaletteFlashComponent;
class StickyFuseEffect;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;
class tbPhysicsWorldComponent;
class tbSoundComponent;
class tbSpawnPoint;

/// Every bomb of the alchemist and the special bombs of his arcana: its flight comes from the
/// casing, its timing from the fuse and its blast from the powder (assembled bombs), or all
/// three from its kind (special bombs). It flies, bounces, sticks, rests for a remote command,
/// is batted back and reflected, orbits or is wired round its owner, and bursts into
/// explosions, sparks, floor tracers or a chain.
class RidizoZedoveBomb : public tbActor, public CombatListener, public tbStateListener, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 195;

    enum Kind : int32 { kKind_Assembled = 0, kKind_Big = 1, kKind_Smoke = 2, kKind_Fishing = 3, kKind_Serum = 4 };
    enum Casing : int32 { kCasing_Bounce = 0, kCasing_Float, kCasing_Lob, kCasing_Orbit, kCasing_Drop, kCasing_Wire };
    enum Fuse : int32 { kFuse_Standard = 0, kFuse_Long, kFuse_Quick, kFuse_Impact, kFuse_Remote, kFuse_Sticky };
    enum Powder : int32 {
        kPowder_Black = 0,
        kPowder_Cascade,
        kPowder_Cluster,
        kPowder_Component,
        kPowder_Sparkler,
        kPowder_Tracer,
    };
    enum State : int32 {
        kState_Flight = 0,
        kState_Batted = 1,
        kState_Burst = 2,
        kState_Stuck = 3,
        kState_FlyToPoint = 4,
        kState_Homing = 5,
        kState_RemoteRest = 6,
        kState_FishRun = 7,
        kState_FishHop = 8,
    };
    /// Contact bits of a resting remote bomb.
    enum Rest : uint8 { kRest_Floor = 1, kRest_Ceiling = 2, kRest_WallLeft = 4, kRest_WallRight = 8 };

    static constexpr int32 kComponentCount = 6;
    /// The equipped fuse item a resting remote bomb waits for.
    static constexpr int32 kRemoteFuseItem = 80;
    static constexpr uint32 kLevelMask = kPhysMask_Solid;
    static constexpr f32 kReferenceDepth = 0.7f;
    /// A bomb that meets the ground in flight hops on along it at this speed until it bursts.
    static constexpr f32 kGroundHopAlong = 5.0f;

    /// How a bomb leaves the hand; a bomb never comes from a level's spawn point.
    struct Throw {
        tbVector3 fallback;
        tbVector3 velocity;
        int32 playerIndex = -1;
    };
    /// The three components an assembled bomb is made of.
    struct Recipe {
        int32 casing = 0;
        int32 fuse = 0;
        int32 powder = 0;
    };

    /// A special bomb: no casing, fuse or powder.
    RidizoZedoveBomb(tbEnv* env, const Throw& toss, int32 kind, bool countsStatistic);
    /// An assembled bomb.
    RidizoZedoveBomb(tbEnv* env, const Throw& toss, const Recipe& recipe, bool thrownInAir);
    ~RidizoZedoveBomb() override;

    void Update(float dt) override;

    // What users set.
    void SetOwner(tbActor* owner) { m_owner.Set(owner); }
    /// A fighter's own look: `bundle`'s `sequence` looping, drawn a unit in front of the fighter
    /// whose sprite lies at `ownerDepth` (five more when the sprite's depth was not its own).
    void Dress(const char* bundle, const char* sequence, f32 ownerDepth);
    void SetOrbit(f32 direction, f32 angle);
    void MarkMega() { m_mega = 1; }
    /// A remote bomb in flight or at rest bursts.
    void RemoteDetonate();
    /// The endless flash of an armed remote bomb, once.
    void StartArmedFlash();
    void AddMasks(uint32 attackMask, uint32 defenseMask);
    void SetComponentPiece() { m_componentPiece = 1; }
    void SetHostile() { m_hostile = 1; }
    void SetFuseTime(f32 seconds) { m_fuseTime = seconds; }
    void SetHomeTarget(tbActor* target) { m_homeTarget.Set(target); }
    /// Hidden, still, harmless and out of every collision.
    void Disable();
    /// Re-triggers the first chain that holds the bomb; false when none does.
    bool AbsorbIntoChain();

    tbVector3 GetVelocity() const;
    tbVector3 GetAcceleration() const;
    const tbVector3& GetThrowVelocity() const { return m_throwVelocity; }
    f32 GetTimeToBurst() const;
    /// The two throws a fighter picks from.
    static void GetFighterThrowPresets(tbVector3* first, tbVector3* second);
    /// The size the session's modifier flags draw bombs and what they spawn at: 1, 2 or 4.
    static f32 GetModifierScale();
    /// The seconds to the timed burst of an assembled bomb; 0 for the impact and remote fuses.
    static f32 GetFuseSeconds(int32 casing, int32 fuse);

    int32 GetState() const { return m_state.GetState(); }
    int32 GetKind() const { return m_kind; }
    int32 GetCasing() const { return m_casing; }
    int32 GetFuse() const { return m_fuse; }
    int32 GetPowder() const { return m_powder; }
    f32 GetFuseTime() const { return m_fuseTime; }
    f32 GetGravity() const;
    uint8 GetWallBounces() const { return m_wallBounces; }
    uint8 GetVolleyCount() const { return m_volleyCount; }
    uint8 GetRestContacts() const { return m_restContacts; }
    bool IsBatted() const { return m_batted != 0; }
    bool IsStruck() const { return m_struck != 0; }
    bool IsArmedFlashOn() const { return m_armedFlash != 0; }
    int32 GetAttackId() const;
    tbActor* GetOwner() const { return m_owner.Get(); }
    tbActor* GetHomeTarget() const { return m_homeTarget.Get(); }
    const tbVector3& GetTargetPoint() const { return m_targetPoint; }
    StickyFuseEffect* GetStickyEffect() const { return m_sticky; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    CombatCore& GetCombat() { return m_combat; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnBattleOver() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

protected:
    void Setup(tbSpawnPoint* spawnPoint, const tbVector3& fallback, const tbVector3& velocity, int32 playerIndex);
    // Setup's steps, in the order it runs them.
    void SetupPicture();
    void SetupBody(tbPhysicsWorldComponent* world, const tbVector3& start, const tbVector3& velocity);
    void SetupFall(const tbVector3& velocity);
    void SetupParts(tbPhysicsWorldComponent* world);
    void SetupCombat(int32 playerIndex, const tbVector3& velocity);
    void SetupFuse();
    bool OverlapsLevel(const tbVector3& at) const;
    /// The small box a tracer starts in meets level collision.
    bool OverlapsStart(const tbVector3& at) const;
    f32 Facing() const { return m_throwVelocity.x < 0.0f ? -1.0f : 1.0f; }
    void SetGravity(f32 gravity);
    void SetVelocityXY(f32 x, f32 y);
    void SetFilter(uint32 category, uint32 mask);
    void Remove() { SetFlag(kFlag_DestroyPending); }
    void SetPlayerMasks();
    void Bat(const AttackData& attack);
    void Reflect(bool halve);

    void UpdateFlight(f32 dt);
    void UpdateFlightContacts();
    /// In the village, a bomb that reaches the cauldron splashes into it and bursts.
    bool UpdateCauldronDrop();
    void UpdateOrbitAndWire(f32 dt);
    void UpdateFishRun(f32 dt, bool hop);
    bool IsAtLedge(const tbVector3& from) const;
    bool IsBelowView(f32 lift) const;
    /// A fishing bomb below the view becomes a FishingBomb.
    void HandToFishing();

    // The burst.
    void EnterBurst();
    void UpdateBurst();
    void BurstSpecial();
    void BurstPlain(int32 type, bool sparkler);
    void BurstCluster();
    void BurstCascade();
    void BurstComponent();
    void BurstTracer();
    void KeepDropShell();
    /// Where the tracers start and which way they run; false when the bomb is spent without them.
    bool FindTracerStart(f32 standoff, tbVector3* start, tbVector3* direction, tbVector3* hint, bool* ceiling);
    void SpawnTracers(const tbVector3& start, const tbVector3& direction, const tbVector3& hint, bool ceiling,
                      int32 kind, int32 attackId);
    void SpawnTracerPair();
    /// Four sparks thrown out diagonally; a forced volley ignores the timer and the limit of five.
    void FireSparkVolley(bool forced);
    void UpdateSparks(f32 dt);
    void SpawnExplosionPattern(int32 kind, const tbVector3& at);
    /// A new explosion at the point, its attack id shared with the bomb's group.
    Explosion* MakeExplosion(const tbVector3& at, int32 type, f32 delay);

    f32 m_referenceDepth = kReferenceDepth;
    tbActorRef m_homeTarget;
    uint8 m_hitsPlayers = 1;
    LightningFlashComponent m_flash;
    tbVector3 m_targetPoint;
    tbSoundComponent* m_sound = nullptr;
    uint8 m_batted = 0;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbPhysicsComponentBox2D* m_sensor = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    CombatCore m_combat;
    tbVector3 m_throwVelocity;
    uint8 m_wallBounces = 0;
    uint8 m_mega = 0;
    uint8 m_wireFirstPass = 0;
    uint8 m_burstByHit = 0;
    f32 m_fuseTime = 0.0f;
    f32 m_sparkInterval = 0.15f;
    uint8 m_volleyCount = 0;
    uint8 m_restContacts = 0;
    tbVector3 m_lastFreePosition, m_stickOffset;
    f32 m_orbitAngle = 0.0f, m_orbitDirection = 1.0f;
    tbVector3 m_initialVelocity;
    int32 m_kind = kKind_Assembled;
    int32 m_casing = 0, m_fuse = 0, m_powder = 0;
    tbActorRef m_owner;
    uint8 m_armedFlash = 0;
    uint8 m_thrownInAir = 0;
    uint8 m_countsStatistic = 0;
    uint8 m_componentPiece = 0;
    uint8 m_struck = 0;
    uint32 m_attackMaskAdd = 0, m_defenseMaskAdd = 0;
    uint8 m_hostile = 0;

    StickyFuseEffect* m_sticky = nullptr;
    PaletteFlashComponent* m_paletteFlash = nullptr;
    tbVector3 m_halfExtents;
    int32 m_groupAttackId = 0;
    uint8 m_removedMark = 0;
    uint8 m_dropping = 0;
    uint8 m_shell = 0;
    uint8 m_visibleOnce = 0;
    f32 m_flightTime = 0.0f;
};
