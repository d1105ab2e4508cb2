#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbPhysicsComponentBox2D;

/// A one-tile block of packed snow hanging in the level. A player's touch or an attack of type
/// 18 drops it: on spikes it covers them and stays as a solid tile (with "STAY_DOWN", across
/// respawns too), on ground or a plain platform it shatters, and on a moving platform it leaves
/// a snow piece riding that platform. Entity type 140.
class SnowFall : public tbActor, public tbCollisionListener, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 140;
    static constexpr const char* kBundle = "objects/snowFalls.anb";
    enum State : int32 { kState_Hanging = 0, kState_Falling = 1, kState_OnSpikes = 2, kState_Shattering = 3 };
    static constexpr f32 kHalfSize = 0.79f;
    static constexpr f32 kFallSpeed = -34.0f;
    static constexpr int32 kFallSound = 392;
    static constexpr int32 kLandSound = 391;
    static constexpr int32 kStrikeAttackType = 18;
    /// Kept values of the spawn point: whether a landing is kept, and its height.
    static constexpr uint32 kKeptLanded = 0;
    static constexpr uint32 kKeptHeight = 1;

    /// (screen, spawn point, position, the spawn box's size: a negative width faces it left).
    SnowFall(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents);
    ~SnowFall() override;

    void OnCollision(const tbCollisionContact& contact) override;
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// Where a block that lands at `at` settles over spikes: the tile's centre, truncating
    /// towards zero.
    static tbVector3 SpikeSnap(const tbVector3& at);
    /// What a falling block does on ground of these categories: 2 covers spikes, 3 shatters, -1
    /// keeps falling.
    static int32 LandingStateFor(uint32 groundCategories);

    int32 GetState() const { return m_state.GetState(); }
    tbPhysicsComponentBox2D* GetBody() const { return m_body; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbActor* GetPlatform() const { return m_platform.Get(); }

private:
    bool IsHanging() const;

    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbPhysicsComponentBox2D* m_body = nullptr;
    uint8 m_onPlatform = 0;
    tbActorRef m_platform;
    tbSoundComponent m_sound;
    CombatCore m_combat;
    uint8 m_stayDown = 0;
    /// Categories of what the falling block met below it.
    uint32 m_landCategories = 0;
};

/// The snow a block leaves on a moving platform: a solid tile riding on top of it that removes
/// itself once the platform has gone.
class SnowFallPiece : public tbActor {
public:
    /// (screen, the platform, where the block landed, its scale).
    SnowFallPiece(tbEnv* env, tbActor* platform, const tbVector3& position, const tbVector3& scale);

    void Update(float dt) override;

    tbPhysicsComponentBox2D* GetBody() const { return m_body; }
    const tbVector3& GetOffset() const { return m_offset; }
    tbActor* GetPlatform() const { return m_platform.Get(); }

private:
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsComponentBox2D* m_body = nullptr;
    tbVector3 m_offset;
    tbActorRef m_platform;
};
