#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "player/WindReceiver.h"

class tbEnv;
class tbSpawnPoint;

/// The devove rat: a small, fast rat that runs along the ground, turns at ledges, walls and the
/// room's bounds, and leaps at a hero it faces close by. One hit kills it: most blows knock it
/// flying backward and it bursts where it lands. The flying rat king throws them.
class DudadiRaz final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 95;
    static constexpr const char* kBundle = "enemies/dudadiRaz.anb";
    enum : int32 {
        kState_Run = EnemyEntity::kState_FirstOwn,
        kState_Leap,
        kState_Knocked,
        kState_Fall,
    };

    /// What a killing blow does to the rat: the state it is sent to, its new velocity (x along
    /// the facing it takes), the facing it takes and the death flags it adds.
    struct Reaction {
        int32 state;
        bool setVelocity;
        tbVector3 velocity;
        /// -1 faces left, 1 faces right, 0 keeps the facing.
        int32 face;
        uint32 deathFlags;
    };
    /// The reaction to a killing blow of `attackType` and `subKind` knocked toward `knockX`.
    static Reaction ReactionFor(int32 attackType, int32 subKind, f32 knockX);

    DudadiRaz(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~DudadiRaz() override;

    /// Hurls the rat: it flies at `velocity` as struck and bursts where it lands.
    void Throw(const tbVector3& velocity);

    void OnKilled(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // What tests read.
    bool UpdatesSpawn() const { return m_updateSpawn; }
    bool KeepsToRoom() const { return m_roomLock; }
    f32 GetTurnCooldown() const { return m_turnCooldown; }

private:
    bool IsHeroInLeapReach();
    bool IsKingCampaign() const;

    LightningFlashComponent m_lightningFlash;
    WindReceiver m_wind;
    f32 m_turnCooldown = 0.0f;
    bool m_updateSpawn = false;
    bool m_roomLock = true;
};
