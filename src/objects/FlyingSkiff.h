#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class EntitySplineComponent;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A small flying boat heroes ride: it hangs, drifts at a steady speed or swings round an
/// elliptic patrol, sweats and rocks while stood on, and bursts into a grid of poofs when a
/// cannonball or a special strike brings it down. One carries a rooster who looks round and
/// tosses a rose. Entity type 276.
class FlyingSkiff : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 276;
    static constexpr const char* kBundle = "objects/flyingSkiff.anb";
    static constexpr const char* kRoosterBundle = "objects/flyingSkiffRoosterGent.anb";
    static constexpr const char* kSweatBundle = "effects/sweat.anb";
    static constexpr const char* kPoofBundle = "effects/poofs.anb";
    enum Behaviour : int32 { kBehaviour_Hang = 0, kBehaviour_Move = 1, kBehaviour_Patrol = 2 };
    enum State : int32 { kState_InPlace = 0, kState_FlyOff = 1, kState_Destroyed = 2, kState_Parade = 3 };
    static constexpr int32 kParadeGameState = 316;
    static constexpr f32 kDefaultPeriod = 10.0f;
    static constexpr f32 kDefaultWidth = 8.0f;
    static constexpr f32 kPatrolUnit = 1.6f;
    static constexpr f32 kMoveSpeed = 8.0f;
    /// A skiff this near the view's top edge cannot be shot down.
    static constexpr f32 kTopSafeZone = 3.2f;
    static constexpr uint64 kSpecialHitFlag = 16;
    static constexpr int32 kCannonballType = 43;
    static constexpr f32 kRoseWait = 12.5f;
    static constexpr f32 kLookTime = 2.5f;
    static constexpr f32 kMinFallSpeed = -1.65f;
    /// The sky fight's skiffs sink at this speed once its boss is down.
    static constexpr f32 kBossDownFallSpeed = -0.6f;
    static constexpr uint32 kFlyOffMask = kPhysMask_Solid;

    /// The patrol's target t seconds in (phase included): an ellipse round `home`.
    static tbVector3 PatrolTarget(const tbVector3& home, f32 t, f32 periodX, f32 periodY, f32 widthX, f32 widthY);
    /// Whether an attack with those flags from an attacker of that type (0 none) brings the
    /// skiff at `y` down under a view whose top edge is `viewTop`.
    static bool CanBeShot(bool noHit, f32 viewTop, f32 y, uint64 attackFlags, int32 attackerType);

    /// `scale`: a negative x mirrors the skiff, a negative y turns it upside down.
    FlyingSkiff(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~FlyingSkiff() override;

    void OnWrapped(const tbVector3& offset) override { m_home += offset; }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    f32 GetDamageTimeout(uint32, const AttackData&) override { return 0.0f; }
    void OnDamaged(const AttackData& attack) override;

    tbVector3 GetTopPoint() const;
    void AddRooster();
    void SetSpawner(tbActor* spawner) { m_spawner.Set(spawner); }
    tbActor* GetSpawner() const { return m_spawner.Get(); }
    /// Told the skiff's spawner when the skiff is wrecked, so that the spawner counts one fewer
    /// alive; installed by the area that owns the spawners.
    using WreckReportFn = void (*)(tbActor* spawner);
    static void SetWreckReport(WreckReportFn fn) { s_wreckReport = fn; }
    /// The airship fight's controls: no hits, its own culling, and the fly-off it starts.
    void SetNoHit(bool on) { m_noHit = on ? 1 : 0; }
    void SetBossControlled(bool on, bool waitUntilSeen) {
        m_bossControlled = on ? 1 : 0;
        m_waitUntilSeen = waitUntilSeen ? 1 : 0;
    }
    void FlyOff(const tbVector3& velocity, const tbVector3& accel);

    /// What a skiff of the airship boss's sky fight reads of the boss each frame.
    struct SkyScenery {
        /// The skiffs then only sink slowly.
        bool bossDead = false;
        /// The sky's scenery scrolls: skiffs sunk below the camera may be culled.
        bool scrolling = false;
    };
    /// Fills `out` and answers true while a boss of the sky fight lives on the screen; the
    /// bosses install it, as objects may not read them.
    using SkySceneryReader = bool (*)(SkyScenery* out);
    static void SetSkySceneryReader(SkySceneryReader reader);
    static bool ReadSkyScenery(SkyScenery* out);
    /// The sky fight's rise: with `withScenery` the skiff keeps to the boss's sky (it sinks
    /// slowly once he is down, and may be culled below the camera while the scenery scrolls);
    /// with `leaveAbove` it is removed once it has risen past the view.
    void SetSkyRise(bool withScenery, bool leaveAbove) {
        m_riseWithScenery = withScenery ? 1 : 0;
        m_leaveAbove = leaveAbove ? 1 : 0;
    }
    bool RisesWithScenery() const { return m_riseWithScenery != 0; }
    bool LeavesAbove() const { return m_leaveAbove != 0; }
    const tbVector3& GetFlyOffAccel() const { return m_accel; }
    /// Scales the flight's own speed (the boss's death slows the skiffs).
    void ScaleFlightSpeed(f32 factor) { m_velocity = m_velocity * factor; }
    /// A skiff this far above the view has left the sky fight.
    static constexpr f32 kLeaveAboveMargin = 12.0f;
    /// A scene's summons: the skiff no longer waits to be seen before it sets off.
    void ClearStartFlag() { m_waitUntilSeen = 0; }
    bool HasStartFlag() const { return m_waitUntilSeen != 0; }

    int32 GetState() const { return m_state.GetState(); }
    int32 GetBehaviour() const { return m_behaviour; }
    const tbVector3& GetHome() const { return m_home; }
    const EntitySplineComponent* GetPath() const { return m_pSpline; }
    f32 GetPeriodX() const { return m_periodX; }
    f32 GetPeriodY() const { return m_periodY; }
    f32 GetWidthX() const { return m_widthX; }
    f32 GetWidthY() const { return m_widthY; }
    f32 GetPhase() const { return m_phase; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    bool HasRooster() const { return m_rooster != 0; }
    bool IsHit() const { return m_hit != 0; }
    bool IsSweating() const;
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    tbAnimComponent* GetRose() const { return m_pRose; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pPhysics; }

private:
    void MakeSprite(tbSpawnPoint* spawnPoint);
    /// The spawn point's behaviour, patrol and speed keys; the body's collision category.
    uint32 ReadSpawnKeys(tbSpawnPoint* spawnPoint);
    void AttachParts(tbEnv* env, tbSpawnPoint* spawnPoint, uint32 category);
    void LayPath(const tbVector3& position);
    void AddSweat(f32 scaleX);
    void StartParade(tbSpawnPoint* spawnPoint);
    void UpdateRooster(f32 dt);
    void MoveBy(const tbVector3& delta);

    tbPhysicsCharacterBox2D* m_pPhysics = nullptr;
    tbVector3 m_velocity;
    tbVector3 m_accel;
    uint8 m_noHit = 0;
    uint8 m_waitUntilSeen = 0;
    uint8 m_seen = 0;
    uint8 m_bossControlled = 0;
    f32 m_waitTime = 0.0f;
    uint8 m_hideUntilWait = 0;
    uint8 m_hit = 0;
    uint8 m_halfTile = 1;
    uint8 m_notParade = 1;
    uint8 m_rooster = 0;
    uint8 m_riseWithScenery = 0;
    uint8 m_leaveAbove = 0;
    LightningFlashComponent m_lightning;
    tbAnimComponent* m_pAnim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    CombatCore* m_combat = nullptr;
    int32 m_behaviour = kBehaviour_Hang;
    tbVector3 m_home;
    /// Follows the spawn point's path when it names one (owned by the component list).
    EntitySplineComponent* m_pSpline = nullptr;
    f32 m_periodX = kDefaultPeriod;
    f32 m_periodY = kDefaultPeriod;
    f32 m_phase = 0.0f;
    f32 m_widthX = kDefaultWidth;
    f32 m_widthY = kDefaultWidth;
    f32 m_roseTimer = 0.0f;
    f32 m_tossTimer = 0.0f;
    tbAnimComponent* m_pRose = nullptr;
    tbVector3 m_roseVelocity;
    /// The sweat drops either side, shown while something stands on the skiff.
    tbAnimComponent* m_sweat[2] = {};
    tbActorRef m_spawner;
    static inline WreckReportFn s_wreckReport = nullptr;
};
