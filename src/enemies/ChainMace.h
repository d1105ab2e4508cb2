#pragma once

#include <string>

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class EnemyEntity;
class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbTransformComponent;
struct AttackDef;

/// A spiked ball on a chain turning in a full circle about a pivot: a level hazard, the mace
/// knight's weapon, and (variants 1 and 2) the chain a bird platform hangs from. The ball hurts
/// on contact, a blow turns it the other way, and a broken mace scatters its links. Entity
/// type 252.
class ChainMace : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 252;
    enum State : int32 { kState_Swing = 0, kState_Scatter = 1 };
    enum Variant : int32 { kVariant_Mace = 0, kVariant_Herder = 1, kVariant_Platform = 2 };
    static constexpr int32 kScatterLinks = 20;
    static constexpr f32 kScatterTime = 6.0f;
    static constexpr f32 kDefaultLength = 6.4f, kDefaultSwingSpeed = 3.75f, kDefaultLinkDepth = -0.3f;
    static constexpr const char* kMaceBundle = "enemies/ironRuzezeMace.anb";
    static constexpr const char* kHerderBundle = "enemies/hawfelHerder.anb";
    static constexpr const char* kPlatformBundle = "enemies/hawfelPlatform.anb";
    static constexpr const char* kBattleBundle = "objects/maceBallBattle.anb";
    static const AttackDef kMaceAttack;

    /// How a hanging bird platform is made and driven; the level objects install it, as the
    /// platform is theirs. Without it variants 1 and 2 hang nothing (logged once).
    struct PlatformHooks {
        EnemyEntity* (*make)(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, const tbVector3& scale);
        void (*hold)(EnemyEntity* platform, tbActor* mace);
        void (*place)(EnemyEntity* platform, const tbVector3& point);
        void (*release)(EnemyEntity* platform);
        /// The platform still hangs from the mace that holds it.
        bool (*isHeld)(const EnemyEntity* platform);
        tbPhysicsComponentBox2D* (*body)(const EnemyEntity* platform);
    };
    static void SetPlatformHooks(const PlatformHooks* hooks) { s_platformHooks = hooks; }

    /// Told when its mace has lost its platform.
    class Owner {
    public:
        virtual void OnPlatformLost() = 0;

    protected:
        ~Owner() = default;
    };

    struct Def {
        tbVector3 offset;
        f32 swingDir = 0.0f;
        f32 startAngle = 0.0f;
        f32 length = 0.0f;
        f32 swingSpeed = 0.0f;
        int32 variant = 0;
    };
    /// A knight's mace: turns about `pivot` (the owner's transform) at `offset`.
    ChainMace(tbEnv* env, tbTransformComponent* pivot, const Def& def);
    /// A level mace (entity type 252).
    ChainMace(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~ChainMace() override;

    /// Before Init: the plain ball and chain that blows do not turn.
    void SetUnspiked();
    void Init(int32 palette);
    void SetOwner(Owner* owner) { m_owner = owner; }
    /// The owner's spawn point, read while Init sets up the hanging platform.
    void LendSpawnPoint(tbSpawnPoint* point) { m_lentSpawn = point; }

    void Break();
    /// The hanging platform died: forget it and scatter.
    void DetachPlatform();
    /// Where the ball will be `t` seconds on.
    tbVector3 GetBallPositionAt(f32 t) const;
    tbVector3 GetMountOffset();

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;

    uint32 GetLinkCount() const { return m_linkCount; }
    f32 GetLength() const { return m_length; }
    f32 GetAngle() const { return m_angle; }
    void SetAngle(f32 angle) { m_angle = angle; }
    f32 GetSwingDir() const { return m_swingDir; }
    f32 GetSwingSpeed() const { return m_swingSpeed; }
    int32 GetVariant() const { return m_variant; }
    bool IsSpiked() const { return m_spiked; }
    bool IsNoReverse() const { return m_noReverse; }
    f32 GetLinkDepth() const { return m_linkDepth; }
    f32 GetLengthFactor() const { return m_lengthFactor; }
    const tbVector3& GetBallPosition() const { return m_ballPosition; }
    bool IsWallLeft() const { return m_wallLeft; }
    bool IsWallRight() const { return m_wallRight; }
    EnemyEntity* GetPlatform() const;
    tbAnimComponent* GetBallAnim() const { return m_pBallAnim; }
    tbAnimComponent* GetLink(uint32 i) const { return i < m_linkCount ? m_ppLinks[i] : nullptr; }
    tbStateComponent& GetStateComponent() { return m_stateMachine; }
    CombatCore& GetCombat() { return m_combatCore; }
    /// The named moving platform was looked for in vain and is no longer looked for.
    bool HasGivenUpPlatform() const { return m_platformMissing; }
    /// Turns the chain (as the swing does each update) without moving on.
    void UpdateChain();
    /// From now on the chain hangs from the mace's own transform, where it is drawn now: for a
    /// mace that outlives what it turned about.
    void FollowOwnTransform();

private:
    void FindNamedPlatform();
    void LosePlatform();
    void PlaceChain(f32 length, f32 angle, const tbVector3& base);
    bool InBattle() const;
    /// One contact check of the hanging platform: the chain shortens as the turn would push
    /// the platform into the level (`withSine` for walls, else the ground).
    void CheckPush(f32 dt, bool withSine, bool greater, f32 pushValue, f32& push);

    static inline const PlatformHooks* s_platformHooks = nullptr;

    tbStateComponent m_stateMachine;
    tbAnimComponent* m_pBallAnim = nullptr;
    CombatCore m_combatCore;
    tbTransformComponent* m_pPivot = nullptr;
    tbAnimComponent** m_ppLinks = nullptr;
    uint32 m_linkCount = 0;
    tbVector3 m_scatterVelocities[kScatterLinks];
    tbVector3 m_offset;
    f32 m_length = kDefaultLength;
    f32 m_angle = 0.0f;
    f32 m_swingDir = 1.0f;
    f32 m_swingSpeed = kDefaultSwingSpeed;
    bool m_noReverse = false;
    int32 m_variant = kVariant_Mace;
    tbActorRef m_platformActor;
    std::string m_platformName;
    bool m_platformMissing = false;
    bool m_platformFound = false;
    tbActorRef m_angleBouncer;
    tbVector3 m_ballPosition;
    f32 m_lengthFactor = 1.0f;
    bool m_usePreviousPose = false;
    f32 m_linkDepth = kDefaultLinkDepth;
    f32 m_prevLengthFactor = 1.0f;
    f32 m_prevLength = kDefaultLength;
    f32 m_prevAngle = 0.0f;
    tbVector3 m_mountPoint;
    bool m_spiked = true;
    bool m_wallLeft = false;
    bool m_wallRight = false;
    Owner* m_owner = nullptr;
    tbSpawnPoint* m_lentSpawn = nullptr;
};
